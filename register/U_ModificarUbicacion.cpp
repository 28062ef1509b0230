/*
 * Lets the user move an asset to another location, by typed code or through a picker. Each showing
 * loads the present location from the card's balance data into two labels, leaving the code box
 * refreshes the name beside it, and accepting passes the typed code to
 * UModificarBien::CambiarUbicacion, which decides whether the dialog closes.
 */
#include "register/U_ModificarUbicacion.h"

#include "platform/ui/DBControls.h"
#include "register/U_MarcoDialogo.h"
#include "register/U_ReglasModificarBien.h"

#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

// EdUbicacion is an alias of the box inside Ubicacion, so Ubicacion must stay declared before it
// in the class: members are initialised in declaration order, and the reverse would read Caja
// before it exists.
TModificarUbicacion::TModificarUbicacion(TGlobalC& global, TBienTarjeta tarjeta, QWidget* parent)
    : QDialog(parent), interaction::WidgetView(static_cast<QWidget&>(*this)),
      Ubicacion(this, "EdUbicacion", "btnubicacion", "LbNomUbicacion", 20,
                {.catalogo = QStringLiteral("TUbicacion"),
                 .tabla = QStringLiteral("UBICACION"),
                 .id = QStringLiteral("UBICACIONID"),
                 .codigo = QStringLiteral("CODUBICA"),
                 .nombre = QStringLiteral("NOMUBICA"),
                 .columna = QStringLiteral("UBICACIONID")}),
      EdUbicacion(Ubicacion.Caja), m_global(global), m_tarjeta(tarjeta) {
    setObjectName(QStringLiteral("TModificarUbicacion"));
    setWindowTitle(QStringLiteral("Modificar Ubicacion"));
    ui::makeUpperCase(EdUbicacion);
    auto* marco = new QGroupBox(QStringLiteral("Cambiar Ubicacion"), this);
    auto* campos = new QFormLayout(marco);
    campos->addRow(QStringLiteral("Ubicacion"), Ubicacion.Fila(marco));
    LbCodActual = new QLabel(marco);
    LbCodActual->setObjectName(QStringLiteral("LbCodActual"));
    LbNomActual = new QLabel(marco);
    LbNomActual->setObjectName(QStringLiteral("LbNomActual"));
    campos->addRow(QStringLiteral("Codigo Ubicacion Actual"), LbCodActual);
    campos->addRow(QStringLiteral("Nombre Ubicacion"), LbNomActual);
    const TBotonesDialogo botones = MarcoConBotones(*this, marco, "BtnAceptar", "Btncancelar");
    BtnAceptar = botones.Aceptar;
    Btncancelar = botones.Cancelar;
    auto* teclas = new TTeclasDialogo(*this);
    // Shared by the key handling and the picker button, so both open the same selector;
    // ArgumentosCodigo() is evaluated at each opening, not once here.
    const auto elegir = [this] { Ubicacion.AbrirSelector(m_global, Ubicacion.ArgumentosCodigo()); };
    teclas->Campo(EdUbicacion, BtnAceptar, elegir);
    EdUbicacion->installEventFilter(this);
    connect(Ubicacion.Boton, &QToolButton::clicked, this, elegir);
    connect(BtnAceptar, &QPushButton::clicked, this, &TModificarUbicacion::BtnAceptarClick);
}

void TModificarUbicacion::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    const UModificarBien::TUbicacion actual = UModificarBien::UbicacionActual(m_global, m_tarjeta.Salajustes);
    LbCodActual->setText(actual.Codigo);
    LbNomActual->setText(actual.Nombre);
    EdUbicacion->setFocus();
}

bool TModificarUbicacion::eventFilter(QObject* watched, QEvent* event) {
    // The name is refreshed on leaving the box, not at each keystroke. The event still goes on to
    // the base class, because returning true here would keep the box from handling its own loss of
    // focus.
    if (watched == EdUbicacion && event->type() == QEvent::FocusOut)
        Ubicacion.ActualizarEtiqueta(m_global);
    return QDialog::eventFilter(watched, event);
}

void TModificarUbicacion::BtnAceptarClick() {
    // The code is taken from the box itself, not from the name label, and a false result leaves
    // the dialog open.
    if (UModificarBien::CambiarUbicacion(m_global, m_tarjeta, EdUbicacion->text(), this, EdUbicacion->objectName()))
        accept();
}
