#pragma once

#include "exchange/U_ImportacionNomina.h"

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TGlobalC;

namespace interaction {
class ModalWindows;
}

// "Importar Datos Nomina": the payroll's employees as third parties, added or updated. "Terceros"
// enables the joining-date range (Space too); Return or Enter walks to "&Importar"; Esc closes.
// Each showing starts with "Terceros" cleared and the focus on it.
class TImportarDatosNomina : public QDialog {
    Q_OBJECT
public:
    explicit TImportarDatosNomina(TGlobalC& global, QWidget* parent = nullptr);

    QLabel* lservidor;
    QLabel* larchivo;
    QCheckBox* ChkTerceros;
    QGroupBox* GroupBox5;
    QLineEdit* Edfechaini;
    QLineEdit* Edfechafin;
    QRadioButton* optadicionar;
    QRadioButton* optactualizar;
    QPushButton* btnImportar;
    QPushButton* btnCancelar;

    TOpcionesImportarNomina Opciones() const;
    void FormShow();
    void btnImportarClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TGlobalC& m_global;
};

// Registers the dialog under "TImportarDatosNomina", created on first use and kept.
void RegistrarImportarDatosNomina(interaction::ModalWindows& ventanas, TGlobalC& global);
