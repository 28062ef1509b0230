#pragma once

#include "purchases/U_TotalesCompra.h"

#include <QDialog>
#include <QVariantMap>

class QLineEdit;
class QPushButton;
class TGlobalC;
class TMotorCompras;

// "Confirmar Valores": the base and VAT of a purchase invoice as computed, confirmed or typed anew
// before it is posted. Accepting stores the differences as the invoice's adjustments with the
// withholdings they change and one audit row; Esc closes it with nothing changed.
class TConfBaseCompra : public QDialog {
    Q_OBJECT
public:
    TConfBaseCompra(TGlobalC& global, const TMotorCompras& motor, QWidget* parent = nullptr);

    // Before each showing: {"kardexid": the invoice's id}.
    void Preparar(const QVariantMap& argumentos);

    QLineEdit* Edbase;
    QLineEdit* Ediva;
    QPushButton* BtnAceptar;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void FormShow();
    void BtnAceptarClick();

    TGlobalC& m_global;
    const TMotorCompras& m_motor;
    TBaseCompra m_leida;
};

// Registers "TConfBaseCompra", whatever the company's confirmation setting, so that the posting
// finds it whenever it asks for it.
namespace interaction {
class ModalWindows;
}
void RegistrarConfBaseCompra(interaction::ModalWindows& ventanas, TGlobalC& global, const TMotorCompras& motor);
