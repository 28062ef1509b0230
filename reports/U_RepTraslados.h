#pragma once

#include "reports/U_RepSalidas.h"

// "Relación de Traslados": the posted transfers between services, one line per document or, with
// "Detallado", per document line.
class TRepTraslados : public TRepRelacion {
    Q_OBJECT
public:
    explicit TRepTraslados(TGlobalC& global, QWidget* parent = nullptr)
        : TRepRelacion(global, UDatosRelaciones::TRelacion::Traslados, parent) {}
};

void RegistrarRepTraslados(interaction::ModalWindows& ventanas, TGlobalC& global);
