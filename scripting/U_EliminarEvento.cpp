/*
 * Deletes one stored event chosen by name. The name comes from typing or from BuscarEvento, and
 * BtnAceptarClick checks that it exists, deletes the row, resets the shared current event and only
 * then accepts, which is the result the event editor waits for before it empties itself.
 */
#include "scripting/U_EliminarEvento.h"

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

TEliminarEvento::TEliminarEvento(TGlobalC& global, QWidget* parent) : QDialog(parent), m_global(global) {
    setObjectName(QStringLiteral("EliminarEvento"));
    setWindowTitle(QStringLiteral("Eliminar Evento Personalizado"));
    auto* raiz = new QVBoxLayout(this);
    const TCampoEvento nombre =
        CampoEvento(*this, *raiz, "Ednomeven", "BtnAbrir", QStringLiteral("Código Personalizado"));
    Ednomeven = nombre.Campo;
    BtnAbrir = nombre.Buscar;
    const TBotonesAceptar botones = BotonesAceptar(*this, *raiz);
    BtnAceptar = botones.Aceptar;
    BtnCancelar = botones.Cancelar;
    BtnAceptar->setText(QStringLiteral("Aceptar"));
    auto* teclas = new TTeclasDialogo(*this);
    // One search serves both the key handling of the field and the button, so the two cannot drift
    // apart.
    const auto buscar = [this] { BuscarEvento(m_global, *Ednomeven, QStringLiteral("Nombre Script")); };
    teclas->Campo(Ednomeven, BtnAceptar, buscar);
    connect(BtnAbrir, &QPushButton::clicked, this, buscar);
    connect(BtnAceptar, &QPushButton::clicked, this, [this] {
        // The wrapper takes a callable with a result, while BtnAceptarClick has none, hence the
        // fixed true. Errors from the database calls pass through it.
        EjecutarMostrandoError([this] {
            BtnAceptarClick();
            return true;
        });
    });
    setMinimumWidth(380);
}

void TEliminarEvento::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The window is kept between uses; without this the name deleted last time would still be in
    // the field.
    Ednomeven->clear();
    Ednomeven->setFocus();
}

void TEliminarEvento::BtnAceptarClick() {
    const QString nombre = Ednomeven->text();
    // Trimming serves this test only: a name of blanks does nothing, and any other goes on with
    // its blanks intact.
    if (nombre.trimmed().isEmpty())
        return;
    interaction::Service& ui = interaction::service();
    const TEventosGuardados eventos(m_global.Datos().BDActual);
    // The name exactly as typed: names are stored in capitals.
    if (!eventos.Existe(nombre)) {
        ui.warning(QStringLiteral("Nombre del Evento Personalizado no Existe"));
        Ednomeven->setFocus();
        return;
    }
    // Borrar does not tell whether a row was removed, which is why Existe is asked first.
    eventos.Borrar(nombre);
    // With no current event the editor's next Guardar opens the save dialog instead of updating a
    // row.
    m_global.EventoActual.clear();
    ui.information(QStringLiteral("Proceso Finalizado con Exito"));
    accept();
}

void RegistrarEliminarEvento(interaction::ModalWindows& ventanas, TGlobalC& global) {
    ventanas.addDialog<TEliminarEvento>(QStringLiteral("TEliminarEvento"),
                                        [&global] { return std::make_unique<TEliminarEvento>(global); }, {}, {});
}
