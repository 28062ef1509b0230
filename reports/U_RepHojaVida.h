#pragma once

#include "reports/U_RepHojaVidaClase.h"

// "Hoja de Vida": the technology assets with their computer items, software and peripherals.
class TRepHojaVida : public TDialogoHojaVida {
    Q_OBJECT
public:
    explicit TRepHojaVida(TGlobalC& global);

private:
    bool Abrir(const UDatosHojaVida::TOpciones& opciones) override;
    void Imprimir(const UDatosHojaVida::TOpciones& opciones) override;
    UDatosHojaVida::TItemsListados m_items;
};

void RegistrarRepHojaVida(interaction::ModalWindows& ventanas, TGlobalC& global);
