#include "catalogs/U_ReglasUnificar.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Error.h"
#include "platform/interaction/Service.h"

namespace {

const QString kBodegaPrincipal = QStringLiteral("GAF_SERBODEGA");

// A row looked up by the code typed: its id (empty when no row has that code) and, for
// services, its warehouse flag, an empty one counting as "N".
struct TFila {
    QString id;
    QString bodega;
};

TFila Buscar(const TGlobalC& global, const TUnificacion& u, const QString& codigo) {
    TFila f{global.BuscarCampo(codigo, u.tabla, u.id, u.codigo).trimmed(), {}};
    if (u.bodegas && !f.id.isEmpty()) {
        f.bodega = global.BuscarCampo(codigo, u.tabla, QStringLiteral("BODEGA"), u.codigo).trimmed();
        if (f.bodega.isEmpty())
            f.bodega = QStringLiteral("N");
    }
    return f;
}

// The refusals before anything is written, in their order; the box of the first one that
// applies, after its warning.
std::optional<TCajaUnificar> Rechazo(const TGlobalC& global, const TUnificacion& u, const QString& viejo,
                                     const QString& nuevo, TFila& anterior, TFila& siguiente) {
    interaction::Service& ui = interaction::service();
    const QString sistema = u.nombre + QStringLiteral(" 00 no se puede Unificar!!");
    anterior = Buscar(global, u, viejo);
    if (anterior.id.isEmpty()) {
        ui.warning(QStringLiteral("Código de ") + u.nombre + QStringLiteral(" Anterior No Existe!!!"));
        return TCajaUnificar::Reemplazar;
    }
    if (viejo.trimmed() == u"00") {
        ui.warning(sistema);
        return TCajaUnificar::Reemplazar;
    }
    siguiente = Buscar(global, u, nuevo);
    if (siguiente.id.isEmpty()) {
        ui.warning(QStringLiteral("Código de ") + u.nombre + QStringLiteral(" Nuevo No Existe!!!"));
        return TCajaUnificar::Nuevo;
    }
    if (nuevo.trimmed() == u"00") {
        ui.warning(sistema);
        return TCajaUnificar::Nuevo;
    }
    // Merging a row into itself would delete the row that must stay.
    if (anterior.id == siguiente.id) {
        ui.warning(QStringLiteral("Código Nuevo debe ser diferente al Código a Reemplazar!!"));
        return TCajaUnificar::Nuevo;
    }
    if (u.bodegas && anterior.bodega != siguiente.bodega) {
        ui.warning(QStringLiteral("Los Servicios deben ser los dos bodega o los dos servicio!!"));
        return TCajaUnificar::Nuevo;
    }
    return std::nullopt;
}

} // namespace

TUnificacion UnificacionTerceros(TGlobalC& global) {
    return {QStringLiteral("A58"),     QStringLiteral("TERCEROS"),
            QStringLiteral("TERID"),   QStringLiteral("NIT"),
            QStringLiteral("Tercero"), QStringLiteral("Unificando Terceros "),
            &global.Datos().TTerceros, false};
}

TUnificacion UnificacionServicios(data::ClientDataSet& servicios) {
    // The merge has no right of its own: it deletes a service, so it takes the services' delete right.
    return {QStringLiteral("064"),
            QStringLiteral("SERVICIO"),
            QStringLiteral("SERVICIOID"),
            QStringLiteral("CODSERVI"),
            QStringLiteral("Servicio"),
            QStringLiteral("Unificando Servicio "),
            &servicios,
            true};
}

std::optional<TCajaUnificar> Unificar(TGlobalC& global, const TUnificacion& u, const QString& viejo,
                                      const QString& nuevo) {
    interaction::Service& ui = interaction::service();
    const QString nombres = viejo + QStringLiteral(" al nuevo codigo :") + nuevo;
    const QString fallo = QStringLiteral("No se pudo Unificar el ") + u.nombre;
    try {
        if (!global.TienePermiso(u.permiso))
            return std::nullopt;
        TFila anterior, siguiente;
        if (const auto caja = Rechazo(global, u, viejo, nuevo, anterior, siguiente))
            return caja;

        TPasosReemplazo pasos{u.progreso, QStringLiteral("Un momento por favor..."), {}};
        if (u.bodegas)
            // The main warehouse is named by its code, which no key can declare.
            pasos.escriturasPropias = [&global, viejo, nuevo](db::Transaction& tr) {
                if (global.LeeVariable(kBodegaPrincipal).trimmed() == viejo.trimmed())
                    global.GrabaVariable(tr, kBodegaPrincipal, nuevo.trimmed());
            };
        const TReemplazoLlave r = global.ReemplazarLlave(anterior.id.toLongLong(), siguiente.id.toLongLong(), u.id,
                                                         u.tabla, nuevo, viejo, pasos);
        if (!r) {
            global.GrabarLog({}, fallo + u' ' + nombres);
            ui.error(fallo + u'\n' + r.mensaje);
            return std::nullopt;
        }
        global.GrabarLog({}, QStringLiteral("Unificar ") + u.nombre + u' ' + nombres);
        if (u.lista && u.lista->isActive())
            u.lista->refresh();
        ui.information(QStringLiteral("Cambios Realizados con Exito!!!"));
    } catch (const db::Error& e) {
        ui.error(e.message());
    }
    return std::nullopt;
}
