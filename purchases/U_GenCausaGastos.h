#pragma once

#include <QDialog>

class QComboBox;
class QGroupBox;
class QPushButton;
class TGlobalC;

namespace interaction {
class ModalWindows;
}

// "Causaciónn de Gastos": the month whose accrual voucher of the posted expense provisions is
// generated, chosen in the group "Periodo"; "Aceptar" generates it (TGlobalI::GenerarCausacionGastos)
// and closes the dialog when it was written, "&Cancelar" closes it. It keeps the month chosen.
class TGenCausaGastos : public QDialog {
    Q_OBJECT
public:
    explicit TGenCausaGastos(TGlobalC& global, QWidget* parent = nullptr);

    // The month chosen, "01" to "12"; "01" while none is.
    QString Periodo() const;

    QGroupBox* gbPeriodo;
    QComboBox* cmbPeriodo;
    QPushButton* BtnAceptar;
    QPushButton* btnCancelar;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BtnAceptarClick();

    TGlobalC& m_global;
};

// Registers "TGenCausaGastos", created on first use, opened modally from the movements menu.
void RegistrarGenCausaGastos(interaction::ModalWindows& ventanas, TGlobalC& global);
