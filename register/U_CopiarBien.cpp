/*
 * Asks for a start code and a quantity and passes both to UCopiarBien::Copiar, which does the
 * copying. The constructor builds the fields and buttons and sets the key path from code to
 * quantity to accept. An event filter checks the quantity when focus leaves it, and the accept
 * button starts the copy on the asset card handed over.
 */
#include "register/U_CopiarBien.h"

#include "register/U_MarcoDialogo.h"
#include "register/U_ReglasCopiarBien.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

TCopiarBien::TCopiarBien(TGlobalC& global, TBienTarjeta tarjeta, QWidget* parent)
    : QDialog(parent), interaction::WidgetView(static_cast<QWidget&>(*this)), m_global(global), m_tarjeta(tarjeta) {
    setObjectName(QStringLiteral("TCopiarBien"));
    setWindowTitle(QStringLiteral("Copiar Artículo como..."));
    auto* marco = new QGroupBox(this);
    auto* campos = new QFormLayout(marco);
    EdCodigo = new QLineEdit(marco);
    EdCodigo->setObjectName(QStringLiteral("EdCodigo"));
    Edcantidad = new QLineEdit(marco);
    Edcantidad->setObjectName(QStringLiteral("Edcantidad"));
    campos->addRow(QStringLiteral("Codigo inicial"), EdCodigo);
    campos->addRow(QStringLiteral("Cantidad"), Edcantidad);
    // The buttons must exist before the key path below, which leads from the quantity to
    // Btnaceptar.
    const TBotonesDialogo botones = MarcoConBotones(*this, marco, "Btnaceptar", "Btncancelar");
    Btnaceptar = botones.Aceptar;
    Btncancelar = botones.Cancelar;
    auto* teclas = new TTeclasDialogo(*this);
    teclas->Campo(EdCodigo, Edcantidad);
    teclas->Campo(Edcantidad, Btnaceptar);
    Edcantidad->installEventFilter(this);
    connect(Btnaceptar, &QPushButton::clicked, this, &TCopiarBien::BtnaceptarClick);
}

void TCopiarBien::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Set on each show, so a reused dialog starts again at quantity 1, while the code keeps its
    // last text.
    Edcantidad->setText(QStringLiteral("1"));
    EdCodigo->setFocus();
}

bool TCopiarBien::eventFilter(QObject* watched, QEvent* event) {
    // Leaving a quantity that is not a whole number keeps the focus in it; a box shown over the
    // dialog or the dialog closing is no leaving.
    if (watched == Edcantidad && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason razon = static_cast<QFocusEvent*>(event)->reason();
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason &&
            !UCopiarBien::ValidarCantidad(Edcantidad->text()))
            Edcantidad->setFocus();
    }
    // The event is passed on even when the focus was taken back, so the edit box still handles its
    // own focus loss.
    return QDialog::eventFilter(watched, event);
}

void TCopiarBien::BtnaceptarClick() {
    // Only a successful copy closes the dialog; otherwise it stays open with what was typed.
    if (UCopiarBien::Copiar(m_global, m_tarjeta, EdCodigo->text(), Edcantidad->text(), this, EdCodigo->objectName(),
                            Edcantidad->objectName()))
        accept();
}
