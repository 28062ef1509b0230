/*
 * Builds the depreciation voucher dialog and passes its fields to and from the rules object.
 * FormShow fills the prefix and number from the rules, and the accept button hands both back
 * together with the check box. RegistrarComprobanDepre ties creation and showing to the window
 * registry.
 */
#include "posting/U_ComprobanDepre.h"

#include "app/U_TeclasDialogo.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "posting/U_CierrePeriodo.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tcomprodepre::Tcomprodepre(TComprobanteDepreciacion& reglas, QWidget* parent) : QDialog(parent), m_reglas(reglas) {
    setObjectName(QStringLiteral("Tcomprodepre"));
    setWindowTitle(QStringLiteral("Comprobante de Depreciacion"));
    auto* disposicion = new QVBoxLayout(this);
    auto* grupo = new QGroupBox(QStringLiteral("Datos Comprobante de Depreciacion"), this);
    auto* campos = new QFormLayout(grupo);
    Edcodprefijo = new QLineEdit(grupo);
    Edcodprefijo->setObjectName(QStringLiteral("Edcodprefijo"));
    Edcodprefijo->setMaxLength(2);
    campos->addRow(QStringLiteral("Prefijo"), Edcodprefijo);
    EdNumero = new QLineEdit(grupo);
    EdNumero->setObjectName(QStringLiteral("EdNumero"));
    EdNumero->setMaxLength(8);
    campos->addRow(QStringLiteral("Numero"), EdNumero);
    ChkExportar = new QCheckBox(QStringLiteral("Generar Archivo Plano"), grupo);
    ChkExportar->setObjectName(QStringLiteral("ChkExportar"));
    campos->addRow(ChkExportar);
    disposicion->addWidget(grupo);
    const TBotonesAceptar botones = BotonesAceptar(*this, *disposicion);
    BtnAceptar = botones.Aceptar;
    BtnCancelar = botones.Cancelar;
    connect(BtnAceptar, &QPushButton::clicked, this, [this] { BtnAceptarClick(); });
    // Wide enough for its title beside the title bar's buttons.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 160);
}

// The dialog is kept between showings, so both edits are overwritten here; otherwise the last
// typed prefix and number would reappear.
void Tcomprodepre::FormShow() {
    Edcodprefijo->setText(TComprobanteDepreciacion::PrefijoInicial());
    EdNumero->setText(m_reglas.NumeroInicial());
    Edcodprefijo->setFocus();
}

// When the rules return false the dialog stays open with what was typed, so the user can correct
// it and try again.
void Tcomprodepre::BtnAceptarClick() {
    if (m_reglas.Aceptar(Edcodprefijo->text(), EdNumero->text(), ChkExportar->isChecked()))
        accept();
}

void RegistrarComprobanDepre(interaction::ModalWindows& ventanas, TComprobanteDepreciacion& reglas) {
    // The factory captures reglas by reference and may run much later, so the rules must outlive
    // the registration.
    ventanas.addDialog<Tcomprodepre>(
        QStringLiteral("Tcomprodepre"), [&reglas] { return std::make_unique<Tcomprodepre>(reglas); },
        [](Tcomprodepre& dialogo, const QVariantMap&) { dialogo.FormShow(); }, {});
}
