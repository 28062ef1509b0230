/*
 * Shows the console's main window and turns its buttons into calls on the console or into nested
 * modal windows. The users and audit windows open when AccesoAdmin returns true. The handlers that
 * call the console catch database errors and show them, so the window stays usable, and after each
 * command but leaving, Retomar makes it the active window again. The global data and the console
 * are held by reference and must outlive it.
 */
#include "console/U_Principal.h"

#include "app/U_GlobalC.h"
#include "console/U_BaseDatos.h"
#include "console/U_BotonConsola.h"
#include "console/U_Consola.h"
#include "console/U_MenuAuditoria.h"
#include "console/U_Usuario.h"
#include "platform/db/Error.h"
#include "platform/interaction/Service.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kTitulo = QStringLiteral("Corvana Dozaviv Izuvi ");

} // namespace

TPrincipal::TPrincipal(TGlobalC& global, TConsola& consola, QWidget* parent)
    : QWidget(parent), m_global(global), m_consola(consola) {
    setObjectName(QStringLiteral("Principal"));
    setWindowTitle(kTitulo);
    auto* raiz = new QHBoxLayout(this);
    // The label runs down the window, one letter under the other.
    const QString texto = QStringLiteral("ADMINISTRACION");
    // The iterator pair makes one list entry per character, so the join puts a line break between
    // letters: "ADM" would become three lines.
    lblAdministracion = new QLabel(QStringList(texto.begin(), texto.end()).join(u'\n'), this);
    lblAdministracion->setObjectName(QStringLiteral("lblAdministracion"));
    lblAdministracion->setAlignment(Qt::AlignCenter);
    lblAdministracion->setStyleSheet(
        QStringLiteral("QLabel { font-weight: bold; color: white; background: #1f3c5a; padding: 6px; }"));
    raiz->addWidget(lblAdministracion);
    // Has to exist before the first call of Boton, which adds the button to it.
    m_botones = new QVBoxLayout;
    raiz->addLayout(m_botones, 1);
    // The ampersand marks the shortcut letter. B, U, L, E and S are all different, so
    // "Seleccionar" takes its second letter.
    BtnBaseDatos = Boton("BtnBaseDatos", QStringLiteral("&Base de Datos"), QStyle::SP_DriveHDIcon);
    BtnUsuarios = Boton("BtnUsuarios", QStringLiteral("&Usuarios"), QStyle::SP_FileDialogContentsView);
    btnAuditoria = Boton("btnAuditoria", QStringLiteral("&LOG y Configuración"), QStyle::SP_FileDialogDetailedView);
    btnEmpresa = Boton("btnEmpresa", QStringLiteral("S&eleccionar Empresa"), QStyle::SP_DirOpenIcon);
    BtnSalir = Boton("BtnSalir", QStringLiteral("&Salir"), QStyle::SP_DialogCloseButton);
    m_botones->addStretch(1);
    connect(BtnBaseDatos, &QToolButton::clicked, this, [this] { BtnBaseDatosClick(); });
    connect(BtnUsuarios, &QToolButton::clicked, this, [this] { BtnUsuariosClick(); });
    connect(btnAuditoria, &QToolButton::clicked, this, [this] { btnAuditoriaClick(); });
    connect(btnEmpresa, &QToolButton::clicked, this, [this] { btnEmpresaClick(); });
    connect(BtnSalir, &QToolButton::clicked, this, [this] { BtnSalirClick(); });
    setFixedSize(360, 300);
}

QToolButton* TPrincipal::Boton(const char* nombre, const QString& texto, QStyle::StandardPixmap icono) {
    QToolButton* b = BotonConsola(this, nombre, texto, icono);
    m_botones->addWidget(b);
    return b;
}

void TPrincipal::Centrar() {
    CentrarEnPantalla(*this);
}

void TPrincipal::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Restoring the minimised window arrives as a spontaneous event and neither centres it again
    // nor repeats UbicarAdmin.
    if (event->spontaneous())
        return;
    Centrar();
    try {
        m_consola.UbicarAdmin();
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
    }
}

// A plain QWidget does not close on Esc as a QDialog does, so the key is sent through the handler
// of the "Salir" button.
void TPrincipal::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        BtnSalirClick();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TPrincipal::Retomar() {
    activateWindow();
}

void TPrincipal::BtnBaseDatosClick() {
    {
        // The inner block destroys the nested window before Retomar activates this one. exec runs
        // its own event loop, so the local object lives as long as the window is open.
        TBaseDatos ventana(m_global, this);
        // The offset is taken from this window's present position: from (100, 100) the nested one
        // opens at (161, 130).
        ventana.move(pos() + QPoint(61, 30));
        ventana.exec();
    }
    Retomar();
}

void TPrincipal::BtnUsuariosClick() {
    try {
        // When AccesoAdmin returns false nothing opens. The window is created inside the try, so a
        // database error that leaves its constructor is shown here too.
        if (m_consola.AccesoAdmin()) {
            TUsuario ventana(m_global, m_consola.Datos(), this);
            ventana.exec();
        }
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
    }
    Retomar();
}

void TPrincipal::btnAuditoriaClick() {
    try {
        if (m_consola.AccesoAdmin()) {
            TAuditoria menu(this);
            menu.move(pos() + QPoint(61, 30));
            menu.exec();
        }
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
    }
    Retomar();
}

void TPrincipal::btnEmpresaClick() {
    try {
        m_consola.CambiarEmpresa();
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
    }
    // Set after the attempt, even a failed one, from the name the global data holds by then.
    setWindowTitle(QStringLiteral("Administración - ") + m_global.EmpresaNombre);
    Retomar();
}

void TPrincipal::BtnSalirClick() {
    try {
        m_consola.Salir();
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
    }
    // Placed after the catch, so a database error while leaving does not keep the user in the
    // program.
    close();
}
