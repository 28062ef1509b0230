/*
 * Lets the user pick a company's database file and puts the path into the record being edited. The
 * current ARCHIVO only decides where the dialog opens.
 */
#include "app/U_ArchivoEmpresa.h"

#include "app/U_GlobalC.h"
#include "platform/data/ClientDataSet.h"
#include "platform/interaction/Service.h"

#include <QFileInfo>

namespace UEmpresas {

bool ElegirArchivo(TGlobalC& global, data::ClientDataSet& empresas) {
    if (empresas.state() != data::State::Edit && empresas.state() != data::State::Insert)
        return false;
    interaction::FileRequest pedido;
    pedido.mode = interaction::FileMode::Open;
    pedido.title = QStringLiteral("Abrir Archivo de la Base de Datos");
    pedido.filters = {QStringLiteral("Archivos Base de Datos (*.gdb)"), QStringLiteral("Todos los Archivos (*.*)")};
    const QString archivo = empresas.value(u"ARCHIVO").toString().trimmed();
    if (archivo.isEmpty()) {
        pedido.folder = global.Rutas.Datos();
    } else {
        const QFileInfo actual(global.Rutas.Ruta(archivo));
        pedido.folder = actual.absolutePath();
        pedido.fileName = actual.fileName();
    }
    const std::optional<QString> elegido = interaction::service().chooseFile(pedido);
    // Cancelling leaves ARCHIVO untouched.
    if (!elegido)
        return false;
    // The path is stored as chosen, not mapped back through Rutas, and the record is not posted
    // here, so saving stays with the caller.
    empresas.setValue(u"ARCHIVO", *elegido);
    return true;
}

} // namespace UEmpresas
