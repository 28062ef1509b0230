/*
 * Builds a customer service dialog whose link buttons open fixed web pages. Each address comes
 * from a static function and is bound to its button at construction; a click hands it to Abrir,
 * which passes it to the interaction service. The dialog takes no data and returns none.
 */
#include "app/U_AsesoresZarn.h"

#include "platform/interaction/Service.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {
// Built during static initialisation, so the page functions that use it must not be called from
// another source file's static initialisers.
const QString kServidorServicio = QStringLiteral("https://servicio.zarn.example");
} // namespace

QString TAsesoresZarn::SitioWeb() {
    return QStringLiteral("https://www.zarn.example");
}

QString TAsesoresZarn::PaginaSoporte() {
    return kServidorServicio + QStringLiteral("/CRM2/solicitud.php?area=2&modulo=PaginaWeb");
}

QString TAsesoresZarn::PaginaCotizacion() {
    return kServidorServicio + QStringLiteral("/cotizacion2/index.php");
}

QString TAsesoresZarn::PaginaActualizaciones() {
    // This page hangs from the public site, not from the service host that the support and
    // quotation pages share.
    return SitioWeb() + QStringLiteral("/actualizacionesPrivado.html");
}

void TAsesoresZarn::Abrir(const QString& direccion) {
    try {
        // A start failure is caught here because Abrir runs from click handlers, and exceptions
        // must not pass through Qt's signal delivery.
        interaction::service().open(interaction::ProgramRole::Browser, direccion);
    } catch (const interaction::StartError& e) {
        interaction::service().error(e.message());
    }
}

TAsesoresZarn::TAsesoresZarn(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TAsesoresZarn"));
    setWindowTitle(QStringLiteral("Servicio al Cliente Zarn"));
    setStyleSheet(QStringLiteral("QDialog { background: white; }"));
    auto* rejilla = new QGridLayout(this);
    auto* cabecera = new QLabel(QStringLiteral("<h2>Servicio al Cliente</h2>Bienvenido a nuestro servicio en línea: "
                                               "solicite aquí soporte técnico y cotizaciones."),
                                this);
    cabecera->setObjectName(QStringLiteral("imgCabecera"));
    cabecera->setWordWrap(true);
    rejilla->addWidget(cabecera, 0, 0, 1, 2);
    const auto boton = [this](const char* nombre, const QString& texto, const QString& direccion) {
        auto* b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nombre));
        // The address is captured by value: the parameter is a reference to a temporary that is
        // gone long before the first click.
        connect(b, &QPushButton::clicked, this, [direccion] { Abrir(direccion); });
        return b;
    };
    rejilla->addWidget(boton("btnSoporte", QStringLiteral("Solicitar Soporte Técnico"), PaginaSoporte()), 1, 0);
    rejilla->addWidget(boton("btnCotizacion", QStringLiteral("Solicitar Cotización"), PaginaCotizacion()), 1, 1);
    auto* cotizaciones = new QLabel(QStringLiteral("Cotizaciones: (601) 555 0100"), this);
    cotizaciones->setObjectName(QStringLiteral("lblCotizaciones"));
    rejilla->addWidget(cotizaciones, 2, 0, 1, 2);
    auto* mensajeria = new QLabel(
        QStringLiteral("Déjenos su mensaje y un asesor le devolverá la llamada por mensajería instantánea."), this);
    mensajeria->setObjectName(QStringLiteral("lblMensajeria"));
    mensajeria->setWordWrap(true);
    rejilla->addWidget(mensajeria, 3, 0, 1, 2);
    // The site's address serves as both the button's text and its target, so the two cannot drift
    // apart.
    rejilla->addWidget(boton("btnSitio", SitioWeb(), SitioWeb()), 4, 0, 1, 2);
    rejilla->addWidget(
        boton("btnActualizaciones", QStringLiteral("Actualizaciones y Software"), PaginaActualizaciones()), 5, 0);
    // Complaints go to the same page as support requests; changing PaginaSoporte moves both
    // buttons.
    rejilla->addWidget(boton("btnQuejas", QStringLiteral("Quejas y Reclamos"), PaginaSoporte()), 5, 1);
    auto* continuar = new QPushButton(QStringLiteral("Continuar"), this);
    continuar->setObjectName(QStringLiteral("btnContinuar"));
    connect(continuar, &QPushButton::clicked, this, &QDialog::accept);
    rejilla->addWidget(continuar, 6, 1);
    // The notice is read and passed: the focus and Return are on "Continuar".
    continuar->setDefault(true);
    continuar->setFocus();
    // The size is fixed last, once every row is in the grid, so that the hint takes them all into
    // account.
    setFixedSize(sizeHint());
}

void RegistrarAsesoresZarn(interaction::ModalWindows& ventanas) {
    // One kept dialog can serve every showing because its contents do not depend on the open
    // company or the user.
    ventanas.addDialog<TAsesoresZarn>(QStringLiteral("TAsesoresZarn"), [] { return std::make_unique<TAsesoresZarn>(); },
                                      {}, {});
}
