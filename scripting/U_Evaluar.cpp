/*
 * Evaluates a typed expression through the shared TEjecucionScript and shows the answer beside it.
 * There is no button: the event filter on the expression field catches Return and does the work.
 */
#include "scripting/U_Evaluar.h"

#include "scripting/U_EjecucionScript.h"

#include "platform/interaction/qt/ModalWindows.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShowEvent>

TEvaluar::TEvaluar(TEjecucionScript& ejecucion, QWidget* parent) : QDialog(parent), m_ejecucion(ejecucion) {
    setObjectName(QStringLiteral("Evaluar"));
    setWindowTitle(QStringLiteral("Evaluar"));
    // This call replaces the whole set of flags, so a title bar button not listed here is not
    // asked for.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* campos = new QFormLayout(this);
    EdExpresion = new QLineEdit(this);
    EdExpresion->setObjectName(QStringLiteral("EdExpresion"));
    EdResultado = new QLineEdit(this);
    EdResultado->setObjectName(QStringLiteral("EdResultado"));
    EdResultado->setReadOnly(true);
    campos->addRow(QStringLiteral("Expresión"), EdExpresion);
    campos->addRow(QStringLiteral("Resultado"), EdResultado);
    EdExpresion->installEventFilter(this);
    setMinimumWidth(360);
}

void TEvaluar::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The old result may no longer hold at the next show, so it goes; the expression stays and is
    // selected, ready to be repeated or typed over.
    EdResultado->clear();
    EdExpresion->setFocus();
    EdExpresion->selectAll();
}

bool TEvaluar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == EdExpresion && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the keypad.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            EdResultado->setText(m_ejecucion.Evaluar(EdExpresion->text()));
            EdExpresion->selectAll();
            // Returning true consumes the key, so neither the field nor the dialog handles it
            // again.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RegistrarEvaluar(interaction::ModalWindows& ventanas, TEjecucionScript& ejecucion) {
    ventanas.addDialog<TEvaluar>(QStringLiteral("TEvaluar"),
                                 [&ejecucion] { return std::make_unique<TEvaluar>(ejecucion); }, {}, {});
}
