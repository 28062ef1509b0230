/*
 * Asks what to do after an update that logged errors, and turns the answer into the dialog's
 * result: accepted means repair, rejected means do not. Viewing the log gives no result, so the
 * user can read it and then choose.
 */
#include "console/U_Errores.h"

#include "app/U_ArchivoTexto.h"
#include "app/U_GlobalC.h"
#include "platform/db/Error.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QRadioButton>

// The base is constructed before the members, so its buttons exist when Opcion is called here.
// Positions 0, 1 and 2 follow the list above and must change with it.
TErrores::TErrores(TGlobalC& global, QString archivo, QWidget* parent)
    : TDialogoOpciones("Errores", QStringLiteral("Advertencia!!!"),
                       QStringLiteral("Se produjeron Errores al Actualizar la Base de Datos.  Posiblemente no se haya "
                                      "trasladado toda la información. Seleccione que desea hacer:"),
                       {{"rbVer", QStringLiteral("Ver Listado de Errores")},
                        {"rbIgnorar", QStringLiteral("Ignorar Errores y Reparar")},
                        {"rbNoReparar", QStringLiteral("No Reparar")}},
                       parent),
      rbVer(Opcion(0)), rbIgnorar(Opcion(1)), rbNoReparar(Opcion(2)), m_global(global), m_archivo(std::move(archivo)) {}

void TErrores::btnAceptarClick() {
    interaction::Service& ui = interaction::service();
    if (rbVer->isChecked()) {
        UArchivoTexto::Mostrar(m_archivo);
        return;
    }
    if (rbNoReparar->isChecked()) {
        reject();
        return;
    }
    // Reached only with rbIgnorar selected, as the other two choices have returned. An answer
    // other than Yes leaves the dialog open.
    if (!ui.confirm(QStringLiteral("ADVERTENCIA!!!\n\nSi selecciona Reparar, el sistema ignorará los Errores causados "
                                   "al momento de Actualizar la base de datos y se perderá parte de la información "
                                   "actual.\n\nConfirma que desea Reparar la Base de Datos?"),
                    interaction::Button::No))
        return;
    // The audit row comes before accept(): if the database refuses it, the dialog stays open and
    // no repair is accepted without its record.
    try {
        m_global.GrabarLog(QStringLiteral("989"), QStringLiteral("Ignora Errores y Repara Base de Datos"));
    } catch (const db::Error& e) {
        ui.error(e.message());
        return;
    }
    accept();
}

void RegistrarErrores(interaction::ModalWindows& ventanas, TGlobalC& global) {
    // The handler keeps a reference to global, which must outlive the registration. A missing
    // "archivo" arrives as an empty name.
    ventanas.add(QStringLiteral("TErrores"), [&global](const QVariantMap& argumentos) {
        TErrores dialogo(global, argumentos.value(QStringLiteral("archivo")).toString());
        return interaction::ModalResult{.accepted = dialogo.exec() == QDialog::Accepted, .values = {}};
    });
}
