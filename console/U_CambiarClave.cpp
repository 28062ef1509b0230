#include "console/U_CambiarClave.h"

#include "app/U_GlobalC.h"
#include "app/U_Ventanas.h"
#include "console/U_ClaveSupervisor.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TCambiarClave::TCambiarClave(TGlobalC& global, QWidget* parent) : QDialog(parent), m_global(global) {
    setObjectName(QStringLiteral("CambiarClave"));
    setWindowTitle(QStringLiteral("Cambiar Contraseña Supervisor"));
    auto* raiz = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    const auto campo = [this](const char* nombre) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nombre));
        e->setEchoMode(QLineEdit::Password);
        e->installEventFilter(this);
        return e;
    };
    EdClave = campo("EdClave");
    EdConfirmar = campo("EdConfirmar");
    campos->addRow(QStringLiteral("CONTRASEÑA"), EdClave);
    campos->addRow(QStringLiteral("CONFIRMAR CONTRASEÑA"), EdConfirmar);
    raiz->addLayout(campos);
    auto* botones = new QHBoxLayout;
    BtnAceptar = BotonDialogo(this, botones, "BtnAceptar", QStringLiteral("Aceptar"));
    BtnCancelar = BotonDialogo(this, botones, "BtnCancelar", QStringLiteral("Cancelar"));
    raiz->addLayout(botones);
    connect(BtnAceptar, &QPushButton::clicked, this, [this] { BtnAceptarClick(); });
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(360);
}

void TCambiarClave::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    EdClave->setFocus();
}

void TCambiarClave::BtnAceptarClick() {
    if (UClaveSupervisor::Cambiar(m_global, EdClave->text(), EdConfirmar->text())) {
        accept();
        return;
    }
    EdClave->setFocus();
}

bool TCambiarClave::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (watched == EdClave)
                EdConfirmar->setFocus();
            else if (watched == EdConfirmar)
                BtnAceptarClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RegistrarCambiarClave(interaction::ModalWindows& ventanas, TGlobalC& global) {
    ventanas.add(QStringLiteral("TCambiarClave"), [&global](const QVariantMap&) {
        TCambiarClave ventana(global);
        return interaction::ModalResult{ventana.exec() == QDialog::Accepted, {}};
    });
}
