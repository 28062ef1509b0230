/*
 * Asks how much of the audit log to keep and purges the log database accordingly. The base class
 * lays out the options, and the accept handler turns the checked one into a TDepuracion for
 * DepurarLog.
 */
#include "console/U_BorraLog.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "console/U_Optimizacion.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QRadioButton>

#include <QRadioButton>

// The indexes given to Opcion follow the order of the list above them; reordering the options
// means changing both.
TBorraLog::TBorraLog(TGlobalC& global, const QString& texto, QWidget* parent)
    : TDialogoOpciones("BorraLog", QStringLiteral("Actualizar Base de Datos"), texto,
                       {{"rbMantener", QStringLiteral("Mantener todo el Log")},
                        {"rbUltimoMes", QStringLiteral("Dejar solo el último mes")},
                        {"rbBorrar", QStringLiteral("Borrar Todo el Log")}},
                       parent),
      rbMantener(Opcion(0)), rbUltimoMes(Opcion(1)), rbBorrar(Opcion(2)), m_global(global) {}

void TBorraLog::btnAceptarClick() {
    using UOptimizacion::TDepuracion;
    // Conservar is the fallback, so rows can go only when one of the other two is checked.
    const TDepuracion opcion = rbBorrar->isChecked()      ? TDepuracion::Vaciar
                               : rbUltimoMes->isChecked() ? TDepuracion::UltimoMes
                                                          : TDepuracion::Conservar;
    // The purge comes before accept, so an exception from it would leave the dialog unaccepted.
    UOptimizacion::DepurarLog(m_global.Datos().BDLog, opcion);
    accept();
}

void RegistrarBorraLog(interaction::ModalWindows& ventanas, TGlobalC& global) {
    ventanas.add(QStringLiteral("TBorraLog"), [&global](const QVariantMap& argumentos) {
        // Without a "texto" argument the text is empty.
        TBorraLog dialogo(global, argumentos.value(QStringLiteral("texto")).toString());
        return interaction::ModalResult{.accepted = dialogo.exec() == QDialog::Accepted, .values = {}};
    });
}
