/*
 * Offers the database tasks of the console as a column of buttons. Each handler runs its task to
 * the end and then calls Retomar, which returns activation and focus to the window. The work
 * itself is done elsewhere, all of it on the one TGlobalC passed in, which must outlive the
 * window.
 */
#include "console/U_BaseDatos.h"

#include "app/U_GlobalC.h"
#include "console/U_ActualizarBD.h"
#include "console/U_BotonConsola.h"
#include "console/U_OCopia.h"
#include "console/U_Optimizacion.h"
#include "platform/interaction/Service.h"

#include <QToolButton>
#include <QVBoxLayout>

TBaseDatos::TBaseDatos(TGlobalC& global, QWidget* parent) : QDialog(parent), m_global(global) {
    setObjectName(QStringLiteral("BaseDatos"));
    setWindowTitle(QStringLiteral("Base de Datos"));
    auto* capa = new QVBoxLayout(this);
    btnActualizar =
        BotonConsola(this, "btnActualizar", QStringLiteral("Actualizar Base de Datos"), QStyle::SP_BrowserReload);
    btnCopia = BotonConsola(this, "btnCopia", QStringLiteral("&Copia de Seguridad"), QStyle::SP_DialogSaveButton);
    btnbackuprestore =
        BotonConsola(this, "btnbackuprestore", QStringLiteral("Backup/Restore "), QStyle::SP_DriveHDIcon);
    btnReparar =
        BotonConsola(this, "btnReparar", QStringLiteral("Optimizar Base de Datos"), QStyle::SP_DialogResetButton);
    BtnSalir = BotonConsola(this, "BtnSalir", QStringLiteral("Retornar"), QStyle::SP_ArrowBack);
    for (QToolButton* b : {btnActualizar, btnCopia, btnbackuprestore, btnReparar, BtnSalir})
        capa->addWidget(b);
    // The stretch takes the spare height, so the buttons stay together at the top.
    capa->addStretch(1);
    connect(btnActualizar, &QToolButton::clicked, this, [this] { btnActualizarClick(); });
    connect(btnCopia, &QToolButton::clicked, this, [this] { btnCopiaClick(); });
    connect(btnbackuprestore, &QToolButton::clicked, this, [this] { btnbackuprestoreClick(); });
    connect(btnReparar, &QToolButton::clicked, this, [this] { btnRepararClick(); });
    connect(BtnSalir, &QToolButton::clicked, this, &QDialog::reject);
    setMinimumWidth(300);
}

// The tasks may open windows of their own, so the window is activated before the button that
// started the task gets the focus.
void TBaseDatos::Retomar(QToolButton* boton) {
    activateWindow();
    boton->setFocus();
}

void TBaseDatos::btnActualizarClick() {
    // The result is not used: the focus returns the same way whether the update ran to its end or
    // not.
    ActualizarBaseDatos(m_global);
    Retomar(btnActualizar);
}

void TBaseDatos::btnCopiaClick() {
    {
        // The inner block destroys the menu before Retomar runs. With this window at (200, 100)
        // the menu opens at (261, 130).
        TOCopia menu(m_global, this);
        menu.move(pos() + QPoint(61, 30));
        menu.exec();
    }
    Retomar(btnCopia);
}

void TBaseDatos::btnbackuprestoreClick() {
    // Shown by name, so RegistrarBackupRestore must have registered it before.
    interaction::service().showModal(QStringLiteral("TBackupRestore"));
    Retomar(btnbackuprestore);
}

void TBaseDatos::btnRepararClick() {
    UOptimizacion::Optimizar(m_global);
    Retomar(btnReparar);
}
