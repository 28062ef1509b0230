#include "console/U_BaseDatos.h"

#include "app/U_GlobalC.h"
#include "console/U_ActualizarBD.h"
#include "console/U_BotonConsola.h"

#include <QToolButton>
#include <QVBoxLayout>

TBaseDatos::TBaseDatos(TGlobalC& global, QWidget* parent) : QDialog(parent), m_global(global) {
    setObjectName(QStringLiteral("BaseDatos"));
    setWindowTitle(QStringLiteral("Base de Datos"));
    auto* capa = new QVBoxLayout(this);
    btnActualizar =
        BotonConsola(this, "btnActualizar", QStringLiteral("Actualizar Base de Datos"), QStyle::SP_BrowserReload);
    BtnSalir = BotonConsola(this, "BtnSalir", QStringLiteral("Retornar"), QStyle::SP_ArrowBack);
    capa->addWidget(btnActualizar);
    capa->addWidget(BtnSalir);
    capa->addStretch(1);
    connect(btnActualizar, &QToolButton::clicked, this, [this] { btnActualizarClick(); });
    connect(BtnSalir, &QToolButton::clicked, this, &QDialog::reject);
    setMinimumWidth(300);
}

void TBaseDatos::btnActualizarClick() {
    ActualizarBaseDatos(m_global);
    activateWindow();
    btnActualizar->setFocus();
}
