/*
 * Lets the user change an asset's condition in a modal form. The constructor fills the list from
 * UModificarBien::Estados(), every showing reads the current condition afresh, and accepting hands
 * the choice to UModificarBien::CambiarEstado.
 */
#include "register/U_ModificarEstado.h"

#include "register/U_MarcoDialogo.h"
#include "register/U_ReglasModificarBien.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

TModificarEstado::TModificarEstado(TGlobalC& global, TBienTarjeta tarjeta, QWidget* parent)
    : QDialog(parent), interaction::WidgetView(static_cast<QWidget&>(*this)), m_global(global), m_tarjeta(tarjeta) {
    setObjectName(QStringLiteral("TModificarEstado"));
    setWindowTitle(QStringLiteral("Modificar Estado"));
    auto* marco = new QGroupBox(QStringLiteral("Cambiar Estado"), this);
    auto* campos = new QFormLayout(marco);
    cmbestado = new QComboBox(marco);
    cmbestado->setObjectName(QStringLiteral("cmbestado"));
    // List row n must stay Estados()[n]: showEvent selects by that index and BtnAceptarClick
    // passes the row number on, so sorting the list or adding a heading row would change the wrong
    // condition.
    for (const UModificarBien::TEstado& e : UModificarBien::Estados())
        cmbestado->addItem(QLatin1String(e.Item));
    campos->addRow(QStringLiteral("Estado"), cmbestado);
    LbEstadoActual = new QLabel(marco);
    LbEstadoActual->setObjectName(QStringLiteral("LbEstadoActual"));
    campos->addRow(QStringLiteral("Estado Actual"), LbEstadoActual);
    const TBotonesDialogo botones = MarcoConBotones(*this, marco, "BtnAceptar", "Btncancelar");
    BtnAceptar = botones.Aceptar;
    Btncancelar = botones.Cancelar;
    (new TTeclasDialogo(*this))->Campo(cmbestado, BtnAceptar);
    connect(BtnAceptar, &QPushButton::clicked, this, &TModificarEstado::BtnAceptarClick);
}

void TModificarEstado::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const std::optional<TBienActual> bien = BienActual(m_tarjeta.Material);
    // Without a current asset no condition is looked up. If either step yields nothing, row 0 is
    // selected and the label stays empty; a result of 2 selects row 2 and shows the Palabra of
    // Estados()[2].
    const std::optional<int> actual = bien ? UModificarBien::EstadoActual(m_global, bien->MatId) : std::nullopt;
    cmbestado->setCurrentIndex(actual.value_or(0));
    LbEstadoActual->setText(actual ? QLatin1String(UModificarBien::Estados()[static_cast<size_t>(*actual)].Palabra)
                                   : QString());
    cmbestado->setFocus();
}

void TModificarEstado::BtnAceptarClick() {
    // On false the dialog stays open.
    if (UModificarBien::CambiarEstado(m_global, m_tarjeta, cmbestado->currentIndex(), LbEstadoActual->text()))
        accept();
}
