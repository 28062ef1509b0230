#pragma once

#include "app/U_Catalogo.h"

class QComboBox;
class TDatosAc;
class TReglasPaag;

// The inflation-adjustment factors of the working year, on TDatosAc.TPaag: the year, the month
// list (not bound: the rules read it when a row is saved) and the factor. As a picker it answers
// the chosen row's factor ("codigo").
class TPaag : public TfrmCatalogo {
    Q_OBJECT
public:
    TPaag(TGlobalC& global, TDatosAc& datosAc, QWidget* parent = nullptr);
    ~TPaag() override;

    ui::DBEdit* DBano;
    QComboBox* cmbmes;
    ui::DBEdit* DBFactor;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Registers "TPaag", opened by the menu item "Tabla PAAG".
void RegistrarPaag(interaction::ModalWindows& ventanas, TGlobalC& global, TDatosAc& datosAc);
