/*
 * Selects one month's asset balances, opens them in QGeneral and prints them grouped by account.
 * Abrir has to run before Imprimir, which reads the rows QGeneral already holds and never runs the
 * statement itself. Both need the same options, since the title and filter text are rebuilt from
 * them and not from the rows. The money figures are worked out row by row while printing, not in
 * the SQL.
 */
#include "reports/U_DatosContraloria.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/report/DataSource.h"

namespace UDatosContraloria {

namespace {

// A column the row set lacks counts as 0, so a misspelt name gives a wrong sum and no error.
double Numero(const report::DataSource& fila, const char* campo) {
    const int f = fila.fieldIndex(QString::fromLatin1(campo));
    return f < 0 ? 0 : fila.value(f).toDouble();
}

} // namespace

TSentencia Sentencia(TGlobalC& global, const TOpcionesReporte& o) {
    const TCondicionesReporte c(global, o);
    TSentencia s;
    s.agregar(QStringLiteral("SELECT pc.CODIGO codcuenta, pc.NOMBRE cuenta, m.CODIGO codigo, m.MATID mid, m.DESMAT "
                             "desmat, s.*,"));
    // s.* already brings VALORCOMP; a value held in another column is aliased to that name,
    // because Valores reads only valorcomp.
    if (c.ColumnaValor() != u"VALORCOMP")
        s.agregar(QStringLiteral(" s.") + c.ColumnaValor() + QStringLiteral(" valorcomp,"));
    // The left joins keep assets that have no group or account. The year and month are the first
    // two bound values, so later conditions must add theirs after them.
    s.agregar(QStringLiteral(" m.FECCOMPRA, m.EXISTENCIA, m.MARCA marca, m.MODELO modelo, m.SERIAL serial,"
                             " (SELECT FIRST 1 t.NOMBRE FROM TERCEROS t WHERE t.TERID = m.PROVEEDOR) proveedor"
                             " FROM MATERIAL m INNER JOIN ") +
                  c.Tabla() +
                  QStringLiteral(" s ON s.MATID = m.MATID AND s.ANO = ? AND s.MES = ?"
                                 " LEFT JOIN GCMAT g ON g.GCMATID = s.GCMATID"
                                 " LEFT JOIN PLANCUENTAS pc ON pc.PUCID = g.CTA_INV"
                                 " LEFT JOIN SERVICIO se ON se.SERVICIOID = s.SERVICIOID"
                                 " WHERE m.FEC_BAJA IS NULL AND m.CODIGO <> '00'"),
              {global.AnoTrabajo.toInt(), TLib::CerosIzq(o.mes, 2)});
    c.Permitidos(s);
    c.Tipo(s);
    TCondicionesReporte::Rango(s, QStringLiteral("pc.CODIGO"), o.cuentaIni, o.cuentaFin, true);
    TCondicionesReporte::Rango(s, QStringLiteral("se.CODSERVI"), o.servicioIni, o.servicioFin, true);
    TCondicionesReporte::Rango(s, QStringLiteral("m.CODIGO"), o.articuloIni, o.articuloFin, true);
    return s;
}

// The asset range is built apart so that it can follow the type piece; chop removes the eight
// trailing characters that would otherwise pad the end of the line.
QString Filtros(const TOpcionesReporte& o) {
    QString bienes = TextoFiltros({{QStringLiteral("Bienes: "), o.articuloIni, o.articuloFin}}, std::nullopt);
    bienes.chop(8);
    return TextoFiltros({{QStringLiteral("Codigo Contable: "), o.cuentaIni, o.cuentaFin},
                         {QStringLiteral("Servicio: "), o.servicioIni, o.servicioFin}},
                        o.tipo) +
           QString(7, u' ') + bienes;
}

// Asks for the same table Sentencia reads, so the heading agrees with the books listed.
QString Titulo(TGlobalC& global, const TOpcionesReporte& o) {
    const bool niif = TCondicionesReporte(global, o).Tabla() != u"SALAJUSTES";
    return niif ? QStringLiteral("INFORME NIIF CONTRALORIA  ") : QStringLiteral("INFORME CONTRALORIA  ");
}

// With valorcomp 1000, saajustexinf 50, saaumento 200 and sadisminucion 100, anterior is 1150;
// aumento 50 makes it 1200. Depreciation of 300 + 20 before and 5 + 75 now gives 400, so the net
// cost is 800.
TValoresFila Valores(const report::DataSource& fila) {
    const double anterior = Numero(fila, "valorcomp") + Numero(fila, "saajustexinf") + Numero(fila, "saaumento") -
                            Numero(fila, "sadisminucion");
    const double ajustado =
        anterior + Numero(fila, "ajustexinf") + Numero(fila, "aumento") - Numero(fila, "disminucion");
    const double depAnterior = Numero(fila, "sadepreciacion") + Numero(fila, "saajusteadep");
    const double acumulada = depAnterior + Numero(fila, "ajusteadep") + Numero(fila, "depreciacion");
    return {.valorAjustado = ajustado, .depreciacionAcumulada = acumulada, .costoNeto = ajustado - acumulada};
}

// The sort names are aliases from Sentencia; account comes first so that each account's rows stay
// together for the grouping in Imprimir.
bool Abrir(TGlobalC& global, const TOpcionesReporte& opciones) {
    return AbrirReporte(global.Datos().QGeneral, Sentencia(global, opciones),
                        QStringLiteral("codcuenta;cuenta;codigo"));
}

bool Imprimir(TGlobalC& global, const TOpcionesReporte& o, const TDestinoReporte& destino) {
    // Works on a copy so that grouping by account holds whatever the caller chose.
    TOpcionesReporte opciones = o;
    opciones.agrupacion = TAgrupacion::Cuenta;
    const TVariablesReporte reporte{.tituloPropio = Titulo(global, o), .filtros = Filtros(o)};
    TDatasetReporte filas(global.Datos().QGeneral);
    TFilaActual detalle(filas);
    const bool conDetalle = o.detalle;
    // Holds filas by reference, so it must not outlive this call; each request computes from the
    // row filas stands on at that moment.
    report::VariableHandler propias = [&filas, conDetalle](const QString& nombre) -> std::optional<QVariant> {
        if (nombre == u"vdetalle")
            return conDetalle;
        if (nombre == u"vcostoneto1")
            return 0;
        if (nombre == u"vvalorajustado")
            return Valores(filas).valorAjustado;
        if (nombre == u"vdepacumulada")
            return Valores(filas).depreciacionAcumulada;
        if (nombre == u"vcostoneto")
            return Valores(filas).costoNeto;
        return std::nullopt;
    };
    return ImprimirArchivoReporte(global, {.archivo = kLayout},
                                  {{QStringLiteral("Data"), &filas}, {QStringLiteral("Detalle"), &detalle}},
                                  VariablesComunes(global, opciones, reporte, filas, std::move(propias)), destino);
}

} // namespace UDatosContraloria
