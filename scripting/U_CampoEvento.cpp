/*
 * Builds the labelled name field with its search button, and runs the search that fills it.
 * CampoEvento only creates the widgets; the calling dialog connects the button to BuscarEvento.
 * The choice comes back through the shared CodigoSeleccionado, which is why it is cleared before
 * the list and read after it.
 */
#include "scripting/U_CampoEvento.h"

#include "scripting/U_EventosScript.h"

#include "app/U_GlobalC.h"

#include <QBoxLayout>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

TCampoEvento CampoEvento(QDialog& dialogo, QBoxLayout& capa, const char* nombreCampo, const char* nombreBoton,
                         const QString& etiqueta) {
    auto* fila = new QHBoxLayout;
    auto* rotulo = new QLabel(etiqueta, &dialogo);
    auto* campo = new QLineEdit(&dialogo);
    campo->setObjectName(QString::fromLatin1(nombreCampo));
    // The limit holds for a name put in by setText as well as for typed ones.
    campo->setMaxLength(20);
    rotulo->setBuddy(campo);
    auto* buscar = new QPushButton(&dialogo);
    buscar->setObjectName(QString::fromLatin1(nombreBoton));
    buscar->setIcon(dialogo.style()->standardIcon(QStyle::SP_DirOpenIcon));
    buscar->setToolTip(QStringLiteral("Buscar (Espacio)"));
    // Without auto-default and focus the button is not pressed by Return, and Tab skips it.
    buscar->setAutoDefault(false);
    buscar->setFocusPolicy(Qt::NoFocus);
    fila->addWidget(rotulo);
    fila->addWidget(campo, 1);
    fila->addWidget(buscar);
    capa.addLayout(fila);
    return {campo, buscar};
}

void BuscarEvento(TGlobalC& global, QLineEdit& campo, const QString& tituloNombre) {
    global.CodigoSeleccionado.clear();
    EjecutarMostrandoError([&] {
        global.MostrarSeleccion(QStringLiteral("SCRIPTS"), QStringLiteral("Eventos Personalizados"),
                                QStringLiteral("NOMSCRIPT"), QStringLiteral("CONCEPTO"), QString(), tituloNombre,
                                QStringLiteral("Descripción"), QString());
        return true;
    });
    // Still empty when nothing was chosen or the list failed; the typed text then stays.
    if (!global.CodigoSeleccionado.isEmpty())
        campo.setText(global.CodigoSeleccionado);
    campo.window()->activateWindow();
    campo.setFocus();
}
