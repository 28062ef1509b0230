/*
 * Builds a column of three buttons and ties each one to its action. The handlers open other
 * dialogs by their registered names through the interaction service, wait for them to close and
 * then give the activation and the focus back to the button that was used.
 */
#include "console/U_MenuAuditoria.h"

#include "console/U_BotonConsola.h"
#include "platform/interaction/Service.h"

#include <QToolButton>
#include <QVBoxLayout>

TAuditoria::TAuditoria(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Auditoria"));
    setWindowTitle(QStringLiteral("Auditoria"));
    auto* capa = new QVBoxLayout(this);
    BtnClaveSupervisor = BotonConsola(this, "BtnClaveSupervisor", QStringLiteral("Contraseña Super&visor"),
                                      QStyle::SP_DialogApplyButton);
    BtnScript =
        BotonConsola(this, "BtnScript", QStringLiteral("Evento Personalizado"), QStyle::SP_FileDialogContentsView);
    BtnSalir = BotonConsola(this, "BtnSalir", QStringLiteral("Retornar"), QStyle::SP_ArrowBack);
    capa->addWidget(BtnClaveSupervisor);
    capa->addWidget(BtnScript);
    capa->addWidget(BtnSalir);
    capa->addStretch(1);
    connect(BtnClaveSupervisor, &QToolButton::clicked, this, [this] { BtnClaveSupervisorClick(); });
    connect(BtnScript, &QToolButton::clicked, this, [this] { BtnScriptClick(); });
    // Wired straight to reject, where Esc also ends, so both ways out give the caller the same
    // result.
    connect(BtnSalir, &QToolButton::clicked, this, &QDialog::reject);
    setMinimumWidth(300);
}

void TAuditoria::BtnClaveSupervisorClick() {
    interaction::Service& ui = interaction::service();
    // The second dialog opens only when the first one returns accepted; after a cancel the code
    // falls through to the focus lines.
    if (ui.showModal(QStringLiteral("TClaveSv")).accepted)
        ui.showModal(QStringLiteral("TCambiarClave"));
    activateWindow();
    BtnClaveSupervisor->setFocus();
}

void TAuditoria::BtnScriptClick() {
    hide();
    interaction::service().showModal(QStringLiteral("TFastScript"));
    show();
    activateWindow();
    BtnScript->setFocus();
}
