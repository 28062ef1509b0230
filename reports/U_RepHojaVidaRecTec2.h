#pragma once

#include "reports/U_RepHojaVidaClase.h"

// "Hoja de Vida Recurso Tecnológico 2": the life sheet of technology equipment by its type's kind,
// "Todos" or one of the sixteen.
class TRepHojaVidaRecTec2 : public TDialogoHojaVida {
    Q_OBJECT
public:
    explicit TRepHojaVidaRecTec2(TGlobalC& global);

private:
    bool Abrir(const UDatosHojaVida::TOpciones& opciones) override;
    void Imprimir(const UDatosHojaVida::TOpciones& opciones) override;
};

void RegistrarRepHojaVidaRecTec2(interaction::ModalWindows& ventanas, TGlobalC& global);
