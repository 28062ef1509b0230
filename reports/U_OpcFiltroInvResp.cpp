/*
 * Asks in a small dialog whether to list only the mails not yet sent or all of them, and registers
 * that dialog with the modal window service, which gets the choice back as the number "opcion".
 */
#include "reports/U_OpcFiltroInvResp.h"

#include "reports/U_DatosEnvioInvResp.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TOpcFiltroInvResp::TOpcFiltroInvResp(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TOpcFiltroInvResp"));
    setWindowTitle(QStringLiteral("Filtrar"));
    auto* caja = new QGroupBox(QStringLiteral("Filtrar"), this);
    m_periodo = new QRadioButton(QString::fromUtf8("Correos no Enviados a Fecha Envío Menor"), caja);
    m_periodo->setObjectName(QStringLiteral("rbperiodoact"));
    m_todos = new QRadioButton(QStringLiteral("Todos"), caja);
    m_todos->setObjectName(QStringLiteral("rbtodos"));
    // Matches result 2. Both buttons have the group box as parent, so Qt unchecks this one when
    // the other is chosen.
    m_todos->setChecked(true);
    auto* opciones = new QVBoxLayout(caja);
    opciones->addWidget(m_periodo);
    opciones->addWidget(m_todos);
    auto* aceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    aceptar->setObjectName(QStringLiteral("BtnAceptar"));
    aceptar->setDefault(true);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    botones->addWidget(aceptar);
    auto* marco = new QVBoxLayout(this);
    marco->addWidget(caja);
    marco->addLayout(botones);
    connect(aceptar, &QPushButton::clicked, this, [this] {
        // Stored before accept(), so the choice is in place when the dialog ends.
        m_resultado = m_periodo->isChecked() ? 1 : 2;
        accept();
    });
}

void RegistrarOpcFiltroInvResp(interaction::ModalWindows& ventanas) {
    // Reiniciar belongs to the preparing step, and the result is read through Resultado: 1 for
    // unsent mails, 2 for all.
    ventanas.addDialog<TOpcFiltroInvResp>(
        UDatosEnvioInvResp::kFiltro, [] { return std::make_unique<TOpcFiltroInvResp>(); },
        [](TOpcFiltroInvResp& d, const QVariantMap&) { d.Reiniciar(); },
        [](TOpcFiltroInvResp& d) {
            return QVariantMap{{QStringLiteral("opcion"), d.Resultado()}};
        });
}
