#include "console/U_MenuAuditoria.h"

#include "console/U_BotonConsola.h"
#include "platform/interaction/Service.h"

#include <QToolButton>
#include <QVBoxLayout>

TAuditoria::TAuditoria(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("Auditoria"));
    setWindowTitle(QStringLiteral("Auditoria"));
    auto* capa = new QVBoxLayout(this);
    BtnLog = BotonConsola(this, "BtnLog", QStringLiteral("&Log de Empresa"), QStyle::SP_FileDialogDetailedView);
    BtnClaveSupervisor = BotonConsola(this, "BtnClaveSupervisor", QStringLiteral("Contraseña Super&visor"),
                                      QStyle::SP_DialogApplyButton);
    btnConsultaSQL =
        BotonConsola(this, "btnConsultaSQL", QStringLiteral("Consultas SQL"), QStyle::SP_FileDialogListView);
    BtnScript =
        BotonConsola(this, "BtnScript", QStringLiteral("Evento Personalizado"), QStyle::SP_FileDialogContentsView);
    btnConfigurar = BotonConsola(this, "btnConfigurar", QStringLiteral("Configuración"), QStyle::SP_FileDialogInfoView);
    BtnSalir = BotonConsola(this, "BtnSalir", QStringLiteral("Retornar"), QStyle::SP_ArrowBack);
    for (QToolButton* b : {BtnLog, BtnClaveSupervisor, btnConsultaSQL, BtnScript, btnConfigurar, BtnSalir})
        capa->addWidget(b);
    capa->addStretch(1);
    connect(BtnLog, &QToolButton::clicked, this, [this] {
        Mostrar(QStringLiteral("TConsultarLog"), BtnLog,
                {{QStringLiteral("menu"), QVariant::fromValue(static_cast<QObject*>(this))}});
    });
    connect(BtnClaveSupervisor, &QToolButton::clicked, this, [this] { BtnClaveSupervisorClick(); });
    connect(btnConsultaSQL, &QToolButton::clicked, this,
            [this] { Mostrar(QStringLiteral("TConsultaSQL"), btnConsultaSQL); });
    connect(BtnScript, &QToolButton::clicked, this, [this] { BtnScriptClick(); });
    connect(btnConfigurar, &QToolButton::clicked, this,
            [this] { Mostrar(QStringLiteral("TConfigurar"), btnConfigurar); });
    connect(BtnSalir, &QToolButton::clicked, this, &QDialog::reject);
    setMinimumWidth(300);
}

void TAuditoria::BtnClaveSupervisorClick() {
    interaction::Service& ui = interaction::service();
    if (ui.showModal(QStringLiteral("TClaveSv")).accepted)
        ui.showModal(QStringLiteral("TCambiarClave"));
    activateWindow();
    BtnClaveSupervisor->setFocus();
}

void TAuditoria::Mostrar(const QString& ventana, QToolButton* boton, const QVariantMap& argumentos) {
    interaction::service().showModal(ventana, argumentos);
    activateWindow();
    boton->setFocus();
}

void TAuditoria::BtnScriptClick() {
    // Hidden as a widget: hiding the dialog itself would end its modal run.
    QWidget::setVisible(false);
    interaction::service().showModal(QStringLiteral("TFastScript"));
    QWidget::setVisible(true);
    activateWindow();
    BtnScript->setFocus();
}
