/*
 * Produces the monthly depreciation summary by debit account, reusing the statement, sort and
 * filter text of UDatosResumenDepre with its own terms, layouts and title. Abrir, Sentencia and
 * Imprimir first pass the options through Propias, so all three work on the same settings.
 * Imprimir prints the rows that Abrir left in QGeneral.
 */
#include "reports/U_DatosResumenDepreGasto.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"

namespace UDatosResumenDepreGasto {

namespace {
// The dialog offers neither grouping, type, book nor title: by account, every type, the main book.
TOpcionesReporte Propias(TOpcionesReporte o) {
    // Overwrites choices that could arrive set in the options; repeating it is harmless, as when
    // Abrir calls Sentencia.
    o.agrupacion = TAgrupacion::Cuenta;
    o.tipo = TTipoBien::Todos;
    o.niif = false;
    o.titulo.clear();
    o.excluirCostoCero = false;
    o.excluirDepreciados = false;
    return o;
}
} // namespace

TTerminosResumen Terminos(TGlobalC& global, const TOpcionesReporte& o) {
    TTerminosResumen t;
    t.ano = global.AnoTrabajo.toInt();
    t.mesInicial = t.mesFinal = o.mes;
    t.cuenta = UDatosResumenDepre::CuentaDebito();
    // Without this column and the two filters below, the statement is shorter than the monthly
    // one.
    t.parcial = false;
    t.costoCero = false;
    t.tipo = false;
    // The reverse of the default terms: the detail starts from the asset's purchase value, the
    // totals from the balance row's.
    t.bajaDetalleDelActivo = true;
    t.bajaTotalesDelActivo = false;
    return t;
}

TSentencia Sentencia(TGlobalC& global, const TOpcionesReporte& opciones) {
    const TOpcionesReporte o = Propias(opciones);
    return UDatosResumenDepre::SentenciaResumen(global, o, Terminos(global, o));
}

bool Abrir(TGlobalC& global, const TOpcionesReporte& opciones) {
    const TOpcionesReporte o = Propias(opciones);
    // The sort needs the adjusted options too, or it could follow a grouping the statement does
    // not use.
    return AbrirReporte(global.Datos().QGeneral, Sentencia(global, o), UDatosResumenDepre::Orden(o));
}

bool Imprimir(TGlobalC& global, const TOpcionesReporte& opciones, const TDestinoReporte& destino) {
    const TOpcionesReporte o = Propias(opciones);
    const QString archivo = o.detalle ? kLayoutDetalle : kLayoutResumen;
    const TVariablesReporte variables{.tituloPropio = kTitulo, .filtros = UDatosResumenDepre::Filtros(o, false)};
    return ImprimirReporte(
        global, global.Datos().QGeneral,
        {.archivo = archivo, .nombre = QStringLiteral("Resumen de Depreciaciones - ") + archivo},
        [&](const report::DataSource& fila) { return VariablesComunes(global, o, variables, fila); },
        QStringLiteral("Data"), destino);
}

} // namespace UDatosResumenDepreGasto
