/*
 * Offers the backup and the recovery dialog through one template that runs the chosen one and
 * gives the focus back to its button. Closing the menu passes through done, which resets the
 * current folder.
 */
#include "console/U_OCopia.h"

#include "app/U_GlobalC.h"
#include "console/U_BotonConsola.h"
#include "console/U_HacerCopia.h"
#include "console/U_RecuperarCopia.h"

#include <QDir>
#include <QToolButton>
#include <QVBoxLayout>

TOCopia::TOCopia(TGlobalC& global, QWidget* parent) : QDialog(parent), m_global(global) {
    setObjectName(QStringLiteral("OCopia"));
    setWindowTitle(QStringLiteral("Copia de Seguridad"));
    auto* capa = new QVBoxLayout(this);
    btnRealizar = BotonConsola(this, "btnRealizar", QStringLiteral("Realizar Copia "), QStyle::SP_DialogSaveButton);
    btnRecuperar = BotonConsola(this, "btnRecuperar", QStringLiteral("Recuperar Copia "), QStyle::SP_DialogOpenButton);
    BtnSalir = BotonConsola(this, "BtnSalir", QStringLiteral("Retornar"), QStyle::SP_ArrowBack);
    for (QToolButton* b : {btnRealizar, btnRecuperar, BtnSalir})
        capa->addWidget(b);
    capa->addStretch(1);
    connect(btnRealizar, &QToolButton::clicked, this, [this] { Mostrar<THacerCopia>(btnRealizar); });
    connect(btnRecuperar, &QToolButton::clicked, this, [this] { Mostrar<TRecuperarCopia>(btnRecuperar); });
    connect(BtnSalir, &QToolButton::clicked, this, &QDialog::reject);
    setMinimumWidth(300);
}

// The template can be defined here because it is private and both uses are in this file.
template <class Dialogo> void TOCopia::Mostrar(QToolButton* boton) {
    {
        // The inner braces destroy the dialog before the menu is activated again.
        Dialogo dialogo(m_global, this);
        dialogo.exec();
    }
    activateWindow();
    boton->setFocus();
}

void TOCopia::done(int resultado) {
    // The current folder belongs to the whole process; it is set before the base call closes the
    // window, so the caller resumes with it in place.
    QDir::setCurrent(m_global.Rutas.Instalacion());
    QDialog::done(resultado);
}
