/*
 * Offers the kinds of stock movement that can be loaded in bulk from a file and starts the import
 * of the chosen one. The constructor adds one radio button for each kind to the options area of
 * TDialogoImportacion, Tipo translates the checked button, and ImportarMovimientos passes it on
 * with the file's path. The registration keeps a single dialog for later openings.
 */
#include "exchange/U_InsertaSalidaExcel.h"

#include "platform/interaction/qt/ModalWindows.h"

#include <QButtonGroup>
#include <QLineEdit>
#include <QRadioButton>

#include <memory>

TInsertaSalidaExcel::TInsertaSalidaExcel(TGlobalC& global, QWidget* parent)
    : TDialogoImportacion(QStringLiteral("TInsertaSalidaExcel"), QStringLiteral("Inserción Masiva de Movimientos"),
                          parent),
      m_global(global) {
    // The button group makes the choices exclusive, so at most one button is checked.
    auto* grupo = new QButtonGroup(this);
    const auto opcion = [&](const char* nombre, const char* titulo) {
        auto* r = new QRadioButton(QString::fromUtf8(titulo), Opciones);
        r->setObjectName(QString::fromLatin1(nombre));
        grupo->addButton(r);
        return r;
    };
    rdbSalidas = opcion("rdbSalidas", "Salidas");
    rdbReintegros = opcion("rdbReintegros", "Reintegros");
    RbTraslados = opcion("RbTraslados", "Traslados Servicios");
    rbTrasladosBod = opcion("rbTrasladosBod", "Traslado Bodegas");
    RbValorDeter = opcion("RbValorDeter", "Valorizaciones/Deterioros");
    RbEntradas = opcion("RbEntradas", "Entradas");
    RbReclasificacion = opcion("RbReclasificacion", "Reclasificación");
    RbAvaluo = opcion("RbAvaluo", "Avalúos");
    AgregarOpciones({rdbSalidas, rdbReintegros, RbTraslados, rbTrasladosBod, RbValorDeter, RbEntradas,
                     RbReclasificacion, RbAvaluo});
}

// Gives Ninguno while no button is checked. A new kind needs its button in the constructor and its
// pair here, or choosing it would also give Ninguno.
TTipoImportacion TInsertaSalidaExcel::Tipo() const {
    const std::pair<QRadioButton*, TTipoImportacion> tipos[] = {{rdbSalidas, TTipoImportacion::Salidas},
                                                                {rdbReintegros, TTipoImportacion::Reintegros},
                                                                {RbTraslados, TTipoImportacion::Traslados},
                                                                {rbTrasladosBod, TTipoImportacion::TrasladosBodega},
                                                                {RbValorDeter, TTipoImportacion::ValorDeter},
                                                                {RbEntradas, TTipoImportacion::Entradas},
                                                                {RbReclasificacion, TTipoImportacion::Reclasificacion},
                                                                {RbAvaluo, TTipoImportacion::Avaluo}};
    for (const auto& [boton, tipo] : tipos)
        if (boton->isChecked())
            return tipo;
    return TTipoImportacion::Ninguno;
}

void TInsertaSalidaExcel::ImportarMovimientos() {
    ::ImportarMovimientos(m_global, EdArchivo->text().trimmed(), Tipo());
}

void RegistrarInsertaSalidaExcel(interaction::ModalWindows& ventanas, TGlobalC& global) {
    // The dialog lives in a shared holder because a lambda that owned a unique_ptr directly could
    // not be copied, as a std::function requires; copies of the handler thus share one dialog.
    auto kept = std::make_shared<std::unique_ptr<TInsertaSalidaExcel>>();
    ventanas.add(QStringLiteral("TInsertaSalidaExcel"), [kept, &global](const QVariantMap&) {
        interaction::ModalResult r;
        // The first opening creates the dialog and shows it without waiting, so the result
        // returned is the default one and says nothing of the user's answer. Later openings run
        // exec, which waits until the dialog closes and reports whether it was accepted.
        if (!*kept) {
            *kept = std::make_unique<TInsertaSalidaExcel>(global);
            (*kept)->show();
            return r;
        }
        r.accepted = (*kept)->exec() == QDialog::Accepted;
        return r;
    });
}
