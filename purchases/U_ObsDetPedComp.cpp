/*
 * Edits the observation of one order line in a modal dialog. Preparar must run before each
 * showing: it keeps the line's key, posting date and document word, then FormShow loads the stored
 * text into the memo. While typing, eventFilter catches the dot and lets InsObsArt expand a code.
 * Accepting writes the text back through GuardarObservacionLinea and closes the dialog once that
 * has succeeded.
 */
#include "purchases/U_ObsDetPedComp.h"

#include "purchases/U_ObservacionesPedido.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Error.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

TObsDetPedComp::TObsDetPedComp(TGlobalC& global, QWidget* parent) : QDialog(parent), m_global(global) {
    setObjectName(QStringLiteral("TObsDetPedComp"));
    auto* raiz = new QVBoxLayout(this);
    GroupBox1 = new QGroupBox(QStringLiteral("Observaciones  "), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* marco = new QVBoxLayout(GroupBox1);
    EdObserva = new QTextEdit(GroupBox1);
    EdObserva->setObjectName(QStringLiteral("EdObserva"));
    EdObserva->setAcceptRichText(false);
    EdObserva->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The column count itself is set in FormShow, from the setting. WrapAnywhere breaks a line
    // exactly at that column, even inside a word.
    EdObserva->setLineWrapMode(QTextEdit::FixedColumnWidth);
    EdObserva->setWordWrapMode(QTextOption::WrapAnywhere);
    EdObserva->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    EdObserva->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    EdObserva->installEventFilter(this);
    const QFontMetrics metricas(EdObserva->font());
    EdObserva->setMinimumSize(metricas.horizontalAdvance(QString(52, u'M')), metricas.lineSpacing() * 8);
    marco->addWidget(EdObserva);
    raiz->addWidget(GroupBox1, 1);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    for (QPushButton* b : {BtnAceptar, BtnCancelar}) {
        // In a QDialog, push buttons are auto-default unless told otherwise, and Enter could then
        // press one of them.
        b->setAutoDefault(false);
        botones->addWidget(b);
    }
    raiz->addLayout(botones);
    connect(BtnAceptar, &QPushButton::clicked, this, [this] { BtnAceptarClick(); });
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TObsDetPedComp::Preparar(const QVariantMap& a) {
    m_linea = a.value(QStringLiteral("dekardexid"));
    m_asentada = a.value(QStringLiteral("fecasentad")).toString().trimmed();
    m_documento = a.value(QStringLiteral("documento")).toString();
    setWindowTitle(a.value(QStringLiteral("titulo")).toString());
    // Read-only also switches off the dot expansion in eventFilter.
    EdObserva->setReadOnly(a.value(QStringLiteral("solo_lectura")).toBool());
    FormShow();
}

void TObsDetPedComp::FormShow() {
    // The width is read again at each showing, so one dialog can follow a changed setting.
    EdObserva->setLineWrapColumnOrWidth(AnchoObservacion(m_global.LeeVariable(QStringLiteral("GNUMCAROBS"))));
    EdObserva->setPlainText(LeerObservacionLinea(m_global.Datos().BDActual, m_linea));
    EdObserva->setFocus();
}

bool TObsDetPedComp::InsObsArt() {
    db::Attachment& base = m_global.Datos().BDActual;
    const std::optional<QString> nuevo = ExpandirObservacion(
        EdObserva->toPlainText(), [&base](const QString& codigo) { return ObservacionPredefinida(base, codigo); });
    // Nothing has been touched yet at this point, so the caller can let the dot be typed as usual.
    if (!nuevo)
        return false;
    EdObserva->setPlainText(*nuevo);
    // The caret to the end of the text, the clipboard left alone.
    EdObserva->moveCursor(QTextCursor::End);
    return true;
}

bool TObsDetPedComp::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == EdObserva && evento->type() == QEvent::KeyPress && !EdObserva->isReadOnly()) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        // True swallows the key: the dot asked for the expansion and must not land in the text.
        // When InsObsArt finds nothing, the event goes on and the dot is typed.
        if (tecla->text() == u"." && InsObsArt())
            return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TObsDetPedComp::BtnAceptarClick() {
    if (!m_asentada.isEmpty()) {
        // The dialog stays open after this warning, as it does after a database error below, so
        // the typed text is not lost.
        interaction::service().warning(m_documento + QStringLiteral(" Asentada. No se puede modificar."));
        return;
    }
    try {
        GuardarObservacionLinea(m_global.Datos().BDActual, m_linea, EdObserva->toPlainText());
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
        return;
    }
    accept();
}

void RegistrarObsDetPedComp(interaction::ModalWindows& ventanas, TGlobalC& global) {
    // The factory captures global by reference, so it has to outlive the registration.
    ventanas.addDialog<TObsDetPedComp>(
        QStringLiteral("TObsDetPedComp"), [&global] { return std::make_unique<TObsDetPedComp>(global); },
        [](TObsDetPedComp& ventana, const QVariantMap& argumentos) { ventana.Preparar(argumentos); }, {});
}
