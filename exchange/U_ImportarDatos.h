#pragma once

#include "exchange/U_ImportacionDatos.h"

#include <QDialog>
#include <QHash>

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

// "Importar Datos": the master data to copy from the sibling product's database (third parties,
// chart of accounts) and from the accounting database (the groups "Otros" and "Hoja de Vida"),
// added or updated. Each group's check box enables its box of options (Space too); Return or Enter
// walks the checked groups' options down to "&Importar"; Esc closes. Each showing starts with the
// groups cleared, the code range "" to "99" and the focus on "Terceros".
class TImportarDatos : public QDialog {
    Q_OBJECT
public:
    explicit TImportarDatos(TGlobalC& global, QWidget* parent = nullptr);

    QLabel* lservidor;
    QLabel* larchivo;
    QCheckBox* ChkTerceros;
    QGroupBox* GroupBox5;
    QCheckBox* chkcliente;
    QCheckBox* chkEmpleado;
    QCheckBox* chkproveedor;
    QLineEdit* Edfechaini;
    QLineEdit* Edfechafin;
    QCheckBox* chkPUC;
    QGroupBox* GroupBox4;
    QLineEdit* Edcodinicial;
    QLineEdit* Edcodfinal;
    QCheckBox* chkotros;
    QGroupBox* GroupBox1;
    QCheckBox* chkHojaVida;
    QGroupBox* GroupBox6;
    QRadioButton* optadicionar;
    QRadioButton* optactualizar;
    QPushButton* btnImportar;
    QPushButton* btnCancelar;
    // The check box of a catalogue of the accounting database, by its name ("chkservicios").
    QCheckBox* Casilla(const QString& nombre) const { return m_casillas.value(nombre); }

    // What the controls ask of the import.
    TOpcionesImportarDatos Opciones() const;
    void FormShow();
    void btnImportarClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    TGlobalC& m_global;
    QHash<QString, QCheckBox*> m_casillas;
};

// Registers the dialog under "TImportarDatos", created on first use and kept.
void RegistrarImportarDatos(interaction::ModalWindows& ventanas, TGlobalC& global);
