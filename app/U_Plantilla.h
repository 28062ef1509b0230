#pragma once

#include "app/U_Catalogo.h"

class TDatosAc;

namespace ui {
class DBMemo;
}

// The mail templates "Plantillas": code, description and the several lines of the text a mail
// takes as its body. As a picker it answers the code ("codigo") and the whole text ("nombre").
class TPlantilla : public TfrmCatalogo {
    Q_OBJECT
public:
    TPlantilla(TGlobalC& global, TDatosAc& datosAc, TReglasCatalogo& reglas, QWidget* parent = nullptr);

    ui::DBMemo* DBcontenido;

protected:
    bool CampoKeyDown(QWidget* campo, QKeyEvent* tecla) override;
    void btnExportaClick() override;

private:
    TGlobalC& m_global;
    TDatosAc& m_datosAc;
};

// Registers the window "TPlantilla", created on first use and kept, with the rules of its dataset.
void RegistrarPlantilla(interaction::ModalWindows& ventanas, TGlobalC& global, TDatosAc& datosAc);
