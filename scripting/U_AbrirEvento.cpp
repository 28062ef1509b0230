/*
 * Looks a typed event name up among the stored ones and hands back its text. The search button
 * fills the field from the list, and Aceptar then asks TEventosGuardados for the name. Only a name
 * that is found fills m_valores and closes the dialog accepted; the registration at the end reads
 * that map as the dialog's answer.
 */
#include "scripting/U_AbrirEvento.h"

#include "scripting/U_CampoEvento.h"
#include "scripting/U_EventosGuardados.h"
#include "scripting/U_EventosScript.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_TeclasDialogo.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TAbrirEvento::TAbrirEvento(TGlobalC& global, QWidget* parent) : QDialog(parent), m_global(global) {
    setObjectName(QStringLiteral("AbrirEvento"));
    setWindowTitle(QStringLiteral("Abrir Eventos Personalizados"));
    auto* raiz = new QVBoxLayout(this);
    const TCampoEvento nombre = CampoEvento(*this, *raiz, "EdNombre", "BtnBuscar", QStringLiteral("Nombre Evento"));
    EdNombre = nombre.Campo;
    BtnBuscar = nombre.Buscar;
    const TBotonesAceptar botones = BotonesAceptar(*this, *raiz);
    BtnAceptar = botones.Aceptar;
    BtnCancelar = botones.Cancelar;
    BtnAceptar->setText(QStringLiteral("Aceptar"));
    auto* teclas = new TTeclasDialogo(*this);
    const auto buscar = [this] { BuscarEvento(m_global, *EdNombre, QStringLiteral("Nombre Script")); };
    teclas->Campo(EdNombre, BtnAceptar, buscar);
    connect(BtnBuscar, &QPushButton::clicked, this, buscar);
    // The lookup runs inside EjecutarMostrandoError so that an error it raises is shown; the true
    // only reports that nothing was thrown, also when the name was not found.
    connect(BtnAceptar, &QPushButton::clicked, this, [this] {
        EjecutarMostrandoError([this] {
            BtnAceptarClick();
            return true;
        });
    });
    setMinimumWidth(380);
}

void TAbrirEvento::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The dialog object is kept between showings, so the last answer is dropped here; a cancelled
    // showing then leaves an empty map.
    m_valores.clear();
    EdNombre->setFocus();
}

void TAbrirEvento::BtnAceptarClick() {
    // The lookup, the current event and the answer all use this form: " alta " becomes "ALTA".
    const QString nombre = EdNombre->text().trimmed().toUpper();
    const std::optional<QString> texto = TEventosGuardados(m_global.Datos().BDActual).Texto(nombre);
    if (!texto) {
        interaction::service().warning(QStringLiteral("Nombre del Evento Personalizado no Existe"));
        EdNombre->setFocus();
        return;
    }
    // Set only after the name is found, so a wrong name leaves the earlier event current.
    m_global.EventoActual = nombre;
    m_valores = {{QStringLiteral("nombre"), nombre}, {QStringLiteral("texto"), *texto}};
    accept();
}

void RegistrarAbrirEvento(interaction::ModalWindows& ventanas, TGlobalC& global) {
    ventanas.addDialog<TAbrirEvento>(
        QStringLiteral("TAbrirEvento"), [&global] { return std::make_unique<TAbrirEvento>(global); }, {},
        [](TAbrirEvento& d) { return d.Valores(); });
}
