/*
 * Builds the form for a new password and its confirmation, and leaves checking and storing them to
 * the derived dialog. The Aceptar button and Return in the second field both end in the virtual
 * BtnAceptarClick, so a derived class has a single place for its command.
 */
#include "console/U_DialogoClaves.h"

#include "app/U_Ventanas.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TDialogoClaves::TDialogoClaves(const QString& titulo, const QString& grupo, const QString& etiquetaClave,
                               const QString& etiquetaConfirmar, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(titulo);
    auto* raiz = new QVBoxLayout(this);
    // Parent of the two fields: the dialog itself, or the group box when there is a caption, so
    // that it agrees with the layout holding them.
    QWidget* marco = this;
    auto* campos = new QFormLayout;
    if (grupo.isEmpty()) {
        raiz->addLayout(campos);
    } else {
        auto* caja = new QGroupBox(grupo, this);
        caja->setObjectName(QStringLiteral("GroupBox1"));
        caja->setLayout(campos);
        raiz->addWidget(caja);
        marco = caja;
    }
    const auto campo = [this, marco](const char* nombre) {
        auto* e = new QLineEdit(marco);
        e->setObjectName(QString::fromLatin1(nombre));
        e->setEchoMode(QLineEdit::Password);
        e->installEventFilter(this);
        return e;
    };
    EdClave = campo("EdClave");
    EdConfirmar = campo("EdConfirmar");
    campos->addRow(etiquetaClave, EdClave);
    campos->addRow(etiquetaConfirmar, EdConfirmar);
    auto* botones = new QHBoxLayout;
    BtnAceptar = BotonDialogo(this, botones, "BtnAceptar", QStringLiteral("Aceptar"));
    BtnCancelar = BotonDialogo(this, botones, "BtnCancelar", QStringLiteral("Cancelar"));
    raiz->addLayout(botones);
    connect(BtnAceptar, &QPushButton::clicked, this, [this] { BtnAceptarClick(); });
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(380);
}

void TDialogoClaves::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Cleared at each showing, so a dialog object shown again does not bring back the password
    // typed before.
    EdClave->clear();
    EdConfirmar->clear();
    EdClave->setFocus();
}

bool TDialogoClaves::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (watched == EdClave)
                EdConfirmar->setFocus();
            else if (watched == EdConfirmar)
                BtnAceptarClick();
            // The key stops here. Passed on, it could reach QDialog, which presses its default
            // button on Return, and Aceptar might run too soon or twice.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
