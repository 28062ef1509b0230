/*
 * Lets the user store a script text under a name of their choosing. The caller hands the text to
 * Preparar, showing the window empties both fields, and the save button runs BtnGuardarClick,
 * which checks the name, writes description and text through TEventosGuardados and accepts. The
 * name then travels back through Valores(), which the registration at the end reads. One window
 * serves many uses, so what a use leaves behind has to be reset before the next.
 */
#include "scripting/U_GuardarEvento.h"

#include "scripting/U_EventosGuardados.h"
#include "scripting/U_EventosScript.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_TeclasDialogo.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TGuardarEvento::TGuardarEvento(TGlobalC& global, QWidget* parent) : QDialog(parent), m_global(global) {
    setObjectName(QStringLiteral("GuardarEvento"));
    setWindowTitle(QStringLiteral("Guardar Evento Personalizado"));
    auto* raiz = new QVBoxLayout(this);
    auto* campos = new QFormLayout;
    EdNombre = new QLineEdit(this);
    EdNombre->setObjectName(QStringLiteral("EdNombre"));
    EdNombre->setMaxLength(20);
    EdDescripcion = new QLineEdit(this);
    EdDescripcion->setObjectName(QStringLiteral("EdDescripcion"));
    campos->addRow(QStringLiteral("Nombre Evento"), EdNombre);
    campos->addRow(QStringLiteral("Descripción"), EdDescripcion);
    raiz->addLayout(campos);
    const TBotonesAceptar botones = BotonesAceptar(*this, *raiz);
    BtnGuardar = botones.Aceptar;
    BtnCancelar = botones.Cancelar;
    BtnGuardar->setObjectName(QStringLiteral("BtnGuardar"));
    BtnGuardar->setText(QStringLiteral("&Guardar"));
    auto* teclas = new TTeclasDialogo(*this);
    teclas->Cadena({EdNombre, EdDescripcion}, BtnGuardar);
    connect(BtnGuardar, &QPushButton::clicked, this, [this] {
        EjecutarMostrandoError([this] {
            BtnGuardarClick();
            return true;
        });
    });
    setMinimumWidth(420);
}

void TGuardarEvento::Preparar(const QVariantMap& argumentos) {
    m_texto = argumentos.value(QStringLiteral("texto")).toString();
    // Drops the name left by an earlier save; without this a cancelled use would still answer with
    // it.
    m_valores.clear();
}

void TGuardarEvento::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    EdNombre->clear();
    EdDescripcion->clear();
    EdNombre->setFocus();
}

void TGuardarEvento::BtnGuardarClick() {
    interaction::Service& ui = interaction::service();
    // " mi evento " becomes "MI EVENTO", and a name of blanks alone becomes empty and is refused
    // below.
    const QString nombre = EdNombre->text().trimmed().toUpper();
    if (nombre.isEmpty()) {
        ui.warning(QStringLiteral("Debe asignar Nombre al Evento Personalizado"));
        EdNombre->setFocus();
        return;
    }
    const TEventosGuardados eventos(m_global.Datos().BDActual);
    // Existe is asked first, so a new name is stored without a question. Returning here leaves
    // EventoActual, m_valores and the stored event untouched.
    if (eventos.Existe(nombre) &&
        !ui.confirm(QStringLiteral("Desea Sobre Escribir el Archivo Personalizado"), interaction::Button::No))
        return;
    m_global.EventoActual = nombre;
    // The field has no length limit of its own, so the description is cut here.
    eventos.GuardarConcepto(nombre, EdDescripcion->text().left(40));
    eventos.GuardarTexto(nombre, m_texto);
    // Filled after both writes, so a failure that throws out of them leaves no name to answer
    // with.
    m_valores = {{QStringLiteral("nombre"), nombre}};
    ui.information(QStringLiteral("Proceso Finalizado con Exito"));
    accept();
}

void RegistrarGuardarEvento(interaction::ModalWindows& ventanas, TGlobalC& global) {
    ventanas.addDialog<TGuardarEvento>(
        QStringLiteral("TGuardarEvento"), [&global] { return std::make_unique<TGuardarEvento>(global); },
        [](TGuardarEvento& d, const QVariantMap& a) { d.Preparar(a); }, [](TGuardarEvento& d) { return d.Valores(); });
}
