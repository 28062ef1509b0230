#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class TComprobanteDepreciacion;

namespace interaction {
class ModalWindows;
}

// The dialog "Comprobante de Depreciacion": the voucher's prefix and number, and the switch that
// writes the export file instead. "&Aceptar" runs the voucher of the dialog's mode; the check box
// keeps its state from one showing to the next.
class Tcomprodepre : public QDialog {
    Q_OBJECT
public:
    explicit Tcomprodepre(TComprobanteDepreciacion& reglas, QWidget* parent = nullptr);

    // At each showing: the prefix and number of the mode, the focus on the prefix.
    void FormShow();

private:
    void BtnAceptarClick();

    TComprobanteDepreciacion& m_reglas;
    QLineEdit* Edcodprefijo = nullptr;
    QLineEdit* EdNumero = nullptr;
    QCheckBox* ChkExportar = nullptr;
    QPushButton* BtnAceptar = nullptr;
    QPushButton* BtnCancelar = nullptr;
};

// Registers the dialog under "Tcomprodepre", created on first use and kept.
void RegistrarComprobanDepre(interaction::ModalWindows& ventanas, TComprobanteDepreciacion& reglas);
