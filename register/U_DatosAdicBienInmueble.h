#pragma once

#include "register/U_DialogoFicha.h"

class QComboBox;
class QLineEdit;

// The real-estate data of the current asset, on seven pages; a save closes the dialog. The kind
// "Terreno" disables the code of the land asset a construction stands on (its text is kept and
// saved); the land asset is picked with the button beside it or Space.
class TDatosAdicBienInmueble : public TDialogoFicha {
    Q_OBJECT
public:
    TDatosAdicBienInmueble(TGlobalC& global, TDatosAc& datosAc, QWidget* parent = nullptr);

protected:
    void FormShow() override;
    bool CampoKeyDown(QWidget* campo, QKeyEvent* tecla) override;

private:
    void CmbTipoClick();
    void BtnArticuloIniClick();

    QComboBox* m_tipo;
    QLineEdit* m_codigoMat;
};
