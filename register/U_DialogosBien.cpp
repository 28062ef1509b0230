#include "register/U_DialogosBien.h"

#include "app/U_Ventanas.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "register/U_CopiarBien.h"
#include "register/U_InformacionComodato.h"
#include "register/U_ModificarEstado.h"
#include "register/U_ModificarUbicacion.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TTeclasDialogo::TTeclasDialogo(QDialog& dialogo) : QObject(&dialogo), m_dialogo(dialogo) {}

void TTeclasDialogo::Campo(QWidget* campo, QWidget* siguiente, std::function<void()> espacio) {
    m_campos.push_back({campo, siguiente, std::move(espacio)});
    campo->installEventFilter(this);
}

bool TTeclasDialogo::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto c =
        std::find_if(m_campos.begin(), m_campos.end(), [watched](const TCampo& t) { return t.campo == watched; });
    if (c == m_campos.end())
        return false;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Escape:
        m_dialogo.reject();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        c->siguiente->setFocus();
        return true;
    case Qt::Key_Space:
        if (!c->espacio)
            return false;
        c->espacio();
        return true;
    default:
        return false;
    }
}

TBotonesDialogo MarcoConBotones(QDialog& dialogo, QWidget* marco, const char* aceptar, const char* cancelar) {
    auto* fila = new QHBoxLayout;
    fila->addStretch();
    TBotonesDialogo botones{BotonDialogo(&dialogo, fila, aceptar, QStringLiteral("&Aceptar")),
                            BotonDialogo(&dialogo, fila, cancelar, QStringLiteral("&Cancelar"))};
    botones.Aceptar->setDefault(true);
    QObject::connect(botones.Cancelar, &QPushButton::clicked, &dialogo, &QDialog::reject);
    auto* capa = new QVBoxLayout(&dialogo);
    capa->addWidget(marco);
    capa->addLayout(fila);
    return botones;
}

namespace {

// A dialog made for one showing with its caption and freed when it closes.
template <class Dialogo>
void RegistrarPorUso(interaction::ModalWindows& ventanas, TGlobalC& global, TBienTarjeta tarjeta) {
    const QString nombre = Dialogo::staticMetaObject.className();
    ventanas.add(nombre, [&global, tarjeta](const QVariantMap& argumentos) {
        Dialogo dialogo(global, tarjeta);
        dialogo.setWindowTitle(argumentos.value(QStringLiteral("titulo")).toString());
        interaction::ModalResult resultado;
        resultado.accepted = dialogo.exec() == QDialog::Accepted;
        return resultado;
    });
}

} // namespace

void RegistrarDialogosBien(interaction::ModalWindows& ventanas, TGlobalC& global, TBienTarjeta tarjeta) {
    ventanas.addDialog<TCopiarBien>(
        QStringLiteral("TCopiarBien"), [&global, tarjeta] { return std::make_unique<TCopiarBien>(global, tarjeta); },
        [](TCopiarBien& d, const QVariantMap& a) { d.EdCodigo->setText(a.value(QStringLiteral("codigo")).toString()); },
        {});
    RegistrarPorUso<TModificarUbicacion>(ventanas, global, tarjeta);
    RegistrarPorUso<TModificarEstado>(ventanas, global, tarjeta);
    ventanas.addDialog<TInformacionComodato>(
        QStringLiteral("TInformacionComodato"),
        [&global, tarjeta] { return std::make_unique<TInformacionComodato>(global, tarjeta); },
        [](TInformacionComodato& d, const QVariantMap& a) {
            d.Preparar({a.value(QStringLiteral("documento")).toString(), a.value(QStringLiteral("fechaini")).toString(),
                        a.value(QStringLiteral("fechafin")).toString()});
        },
        {});
}
