#pragma once

#include <QDialog>

class TGlobalC;
namespace interaction {
class ModalWindows;
}

// "Servicio al Cliente Zarn": how to reach the maker's customer service, with buttons that open
// its pages in the browser.
class TAsesoresZarn : public QDialog {
    Q_OBJECT
public:
    explicit TAsesoresZarn(QWidget* parent = nullptr);

    // The maker's web site and the pages the window opens.
    static QString SitioWeb();
    static QString PaginaSoporte();
    static QString PaginaCotizacion();
    static QString PaginaActualizaciones();
    // Opens the address in the browser; a browser that cannot be started is reported.
    static void Abrir(const QString& direccion);
};

// Registers the window as the modal window "TAsesoresZarn" (created on first use and kept).
void RegistrarAsesoresZarn(interaction::ModalWindows& ventanas);
