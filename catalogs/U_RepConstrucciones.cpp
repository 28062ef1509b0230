/*
 * A modal dialog gathers a date range and an optional construction code and hands the three texts,
 * unparsed, to UDatosConstrucciones::Imprimir. That call answers with the object name of a box,
 * and the dialog puts the cursor there, so the names given to the date boxes are part of the
 * contract. An event filter on the three boxes takes over Escape, Return and Space.
 * RegistrarRepConstrucciones supplies the factory that builds the dialog.
 */
#include "catalogs/U_RepConstrucciones.h"

#include "app/U_GlobalC.h"
#include "app/U_Ventanas.h"
#include "catalogs/U_DatosConstrucciones.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The mask keeps both slashes in place, so text() includes them even when digits are missing.
// Unfilled positions do not block reading the box, and such a partial date reaches Imprimir as it
// stands.
QLineEdit* CajaFecha(QWidget* padre, const char* nombre, const QString& texto) {
    auto* caja = new QLineEdit(padre);
    caja->setObjectName(QString::fromLatin1(nombre));
    caja->setInputMask(QStringLiteral("99/99/9999;_"));
    caja->setText(texto);
    return caja;
}
} // namespace

TRepConstrucciones::TRepConstrucciones(TGlobalC& global, QWidget* parent) : QDialog(parent), m_global(global) {
    setObjectName(QStringLiteral("TRepConstrucciones"));
    setWindowTitle(QStringLiteral("Construcciones"));
    auto* grupo = new QGroupBox(QStringLiteral("Rango a Imprimir"), this);
    auto* campos = new QFormLayout(grupo);
    // Padding to four digits fills every year position of the mask: 2024 gives "01/01/2024", and
    // 987 gives "01/01/0987".
    const QString ano = QString::number(global.AnoFiscal).rightJustified(4, u'0');
    edFecInicial = CajaFecha(grupo, "edFecInicial", QStringLiteral("01/01/") + ano);
    edFecFinal = CajaFecha(grupo, "edFecFinal", QStringLiteral("31/12/") + ano);
    campos->addRow(QStringLiteral("Fecha Inicial"), edFecInicial);
    campos->addRow(QStringLiteral("Fecha Final"), edFecFinal);
    auto* construccion = new QWidget(grupo);
    auto* fila = new QHBoxLayout(construccion);
    fila->setContentsMargins(0, 0, 0, 0);
    EdConstruccion = new QLineEdit(construccion);
    EdConstruccion->setObjectName(QStringLiteral("EdConstruccion"));
    // textEdited fires for typing only, so the setText inside does not call this handler again.
    // setText moves the cursor to the end, hence the saved position: typing "b" between "A" and
    // "C" leaves "ABC" with the cursor still after the B.
    connect(EdConstruccion, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int cursor = EdConstruccion->cursorPosition();
        EdConstruccion->setText(t.toUpper());
        EdConstruccion->setCursorPosition(cursor);
    });
    BtnConstruccion = new QToolButton(construccion);
    BtnConstruccion->setObjectName(QStringLiteral("BtnConstruccion"));
    BtnConstruccion->setText(QStringLiteral("..."));
    fila->addWidget(EdConstruccion);
    fila->addWidget(BtnConstruccion);
    campos->addRow(QStringLiteral("Construcciones"), construccion);

    auto* botones = new QHBoxLayout;
    BtnImprimir = BotonDialogo(this, botones, "BtnImprimir", QStringLiteral("Imprimir"));
    BtnCancelar = BotonDialogo(this, botones, "BtnCancelar", QStringLiteral("Cancelar"));
    auto* marco = new QVBoxLayout(this);
    marco->addWidget(grupo);
    marco->addLayout(botones);

    for (QLineEdit* caja : {edFecInicial, edFecFinal, EdConstruccion})
        caja->installEventFilter(this);
    connect(BtnImprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnConstruccion, &QToolButton::clicked, this, [this] { BtnConstruccionClick(); });
}

void TRepConstrucciones::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    edFecInicial->setFocus();
}

// Returning true consumes the key. Without that, Return would go on to QDialog, which clicks its
// default button if it has one.
bool TRepConstrucciones::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int tecla = static_cast<QKeyEvent*>(event)->key();
    if (tecla == Qt::Key_Escape) {
        reject();
        return true;
    }
    // Return only moves the focus and does not print: first date to second, second to
    // construction, and construction back to the second date.
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        (watched == edFecInicial ? edFecFinal : watched == edFecFinal ? EdConstruccion : edFecFinal)->setFocus();
        return true;
    }
    // Space opens the picker, so it cannot be typed into the construction code; in the date boxes
    // it goes through to the mask.
    if (tecla == Qt::Key_Space && watched == EdConstruccion) {
        BtnConstruccionClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// An empty answer from the picker keeps the code already typed. A chosen code is stored exactly as
// received, because setText does not trigger the uppercase handler.
void TRepConstrucciones::BtnConstruccionClick() {
    const QString codigo = UDatosConstrucciones::ElegirLiquidada(m_global);
    EdConstruccion->setFocus();
    if (!codigo.isEmpty())
        EdConstruccion->setText(codigo);
}

// An answer that matches neither date box, an empty one included, leaves the focus where it is.
void TRepConstrucciones::BtnImprimirClick() {
    const QString caja =
        UDatosConstrucciones::Imprimir(m_global, edFecInicial->text(), edFecFinal->text(), EdConstruccion->text());
    if (caja == edFecInicial->objectName())
        edFecInicial->setFocus();
    else if (caja == edFecFinal->objectName())
        edFecFinal->setFocus();
}

// The factory keeps a reference to `global`, which must outlive the registration.
void RegistrarRepConstrucciones(interaction::ModalWindows& ventanas, TGlobalC& global) {
    ventanas.addDialog<TRepConstrucciones>(QStringLiteral("TRepConstrucciones"),
                                           [&global] { return std::make_unique<TRepConstrucciones>(global); }, {}, {});
}
