/*
 * Asks for the code and description of a copy of an accounting group and leaves the copying itself
 * to CopiarGrupoContable. Preparar fills both boxes before a showing, the event filter moves the
 * focus with the keyboard, and Btnaceptar starts the copy. The dialog closes as accepted only when
 * the copy answers true.
 */
#include "catalogs/U_CopiarGrupoContable.h"

#include "app/U_DatosAc.h"
#include "app/U_Ventanas.h"
#include "catalogs/U_ReglasGcmat.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "platform/ui/TitleRoom.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TCopiarGrupoContable::TCopiarGrupoContable(TDatosAc& datos, QWidget* parent)
    : QDialog(parent), interaction::WidgetView(static_cast<QWidget&>(*this)), m_datos(datos) {
    setObjectName(QStringLiteral("TCopiarGrupoContable"));
    setWindowTitle(QStringLiteral("Copiar Grupo Contable como..."));
    ui::makeRoomForTitle(*this);
    auto* grupo = new QGroupBox(QStringLiteral("Copiar Como "), this);
    auto* campos = new QFormLayout(grupo);
    EdCodigo = new QLineEdit(grupo);
    EdCodigo->setObjectName(QStringLiteral("EdCodigo"));
    Eddescrip = new QLineEdit(grupo);
    Eddescrip->setObjectName(QStringLiteral("Eddescrip"));
    campos->addRow(QStringLiteral("Codigo"), EdCodigo);
    campos->addRow(QStringLiteral("Descripcion"), Eddescrip);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    Btnaceptar = BotonDialogo(this, botones, "Btnaceptar", QStringLiteral("&Aceptar"));
    Btncancelar = BotonDialogo(this, botones, "Btncancelar", QStringLiteral("&Cancelar"));
    auto* capa = new QVBoxLayout(this);
    capa->addWidget(grupo);
    capa->addLayout(botones);
    // Both boxes are watched so that Enter and Escape reach eventFilter before the box or the
    // dialog handles them.
    EdCodigo->installEventFilter(this);
    Eddescrip->installEventFilter(this);
    connect(Btnaceptar, &QPushButton::clicked, this, &TCopiarGrupoContable::BtnaceptarClick);
    connect(Btncancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TCopiarGrupoContable::Preparar(const QString& codigo) {
    EdCodigo->setText(codigo);
    const data::ClientDataSet& ds = m_datos.TGcmat;
    // The description comes from the row that is current in TGcmat at this moment, not from the
    // caller; with a closed or empty dataset the box is emptied, so no text of an earlier showing
    // remains.
    Eddescrip->setText(ds.isActive() && !ds.isEmpty() ? ds.value(u"DESCRIP").toString() : QString());
    EdCodigo->setFocus();
}

void TCopiarGrupoContable::BtnaceptarClick() {
    // The code box's name goes along with the texts, as does this window. On false the dialog
    // stays open with what was typed.
    if (CopiarGrupoContable(m_datos, EdCodigo->text(), Eddescrip->text(), this, EdCodigo->objectName()))
        accept();
}

bool TCopiarGrupoContable::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || (watched != EdCodigo && watched != Eddescrip))
        return QDialog::eventFilter(watched, event);
    const int tecla = static_cast<QKeyEvent*>(event)->key();
    if (tecla == Qt::Key_Escape) {
        reject();
        return true;
    }
    // Enter goes from the code to the description and from there to the accept button. It only
    // gives that button the focus, so the copy needs one more key press or a click.
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        (watched == EdCodigo ? static_cast<QWidget*>(Eddescrip) : Btnaceptar)->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void RegistrarCopiarGrupoContable(interaction::ModalWindows& ventanas, TDatosAc& datos) {
    // The last argument is empty because this dialog has no values to hand back.
    ventanas.addDialog<TCopiarGrupoContable>(
        QStringLiteral("TCopiarGrupoContable"), [&datos] { return std::make_unique<TCopiarGrupoContable>(datos); },
        [](TCopiarGrupoContable& d, const QVariantMap& a) { d.Preparar(a.value(QStringLiteral("codigo")).toString()); },
        {});
}
