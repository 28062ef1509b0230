#pragma once

#include "console/U_Configuracion.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TGlobalC;

namespace interaction {
class ModalWindows;
}

// The module configuration "Configuración", created on first use and kept: the switches of the
// asset module, the company type and the backup policy of the open company, filled from their
// settings at each showing; "Aceptar" stores them, "Cancelar" (also Esc) closes storing nothing.
class TConfigurar : public QDialog {
    Q_OBJECT
public:
    explicit TConfigurar(TGlobalC& global, QWidget* parent = nullptr);

    QCheckBox* chkAjusteInflacion;
    QCheckBox* chkCompDepre;
    QCheckBox* chkTrasladoComodato;
    QCheckBox* chkCostosUso;
    QCheckBox* chkCircular030;
    QRadioButton* rbPrivado;
    QRadioButton* rbEstado;
    QRadioButton* rbGobierno;
    QRadioButton* rbWinzip;
    QRadioButton* rbFirebird;
    QLineEdit* EdRutaCopias;
    QLineEdit* EdDiasAdv;
    QLineEdit* EdDiasCopAu;
    QGroupBox* gbBloqueo;
    QLineEdit* EdAnoBloqueado;
    QComboBox* cboPeriodoBloqueado;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Mostrar(const UConfiguracion::TConfiguracion& c);
    UConfiguracion::TConfiguracion Tomar() const;
    void BtnAceptarClick();

    TGlobalC& m_global;
};

// Registers "TConfigurar", kept from its first showing; accepted when the settings were stored.
void RegistrarConfigurar(interaction::ModalWindows& ventanas, TGlobalC& global);
