/*
 * Builds the SQL of the depreciation summary from small text pieces, each carrying the values of
 * its own question marks, opens it in the shared QGeneral dataset, and then prints those rows or
 * writes them to a workbook. The options become terms (months, book, account, optional columns),
 * and SentenciaResumen turns options and terms into a detail or a summary statement; sibling
 * reports enter there with terms of their own. Abrir has to run before Imprimir or CreaExcel, with
 * the same options, because both read whatever rows QGeneral holds. Pieces must be appended in the
 * order their text is read, since the values are matched to the marks by position.
 */
#include "reports/U_DatosResumenDepre.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/data/ClientDataSet.h"
#include "reports/U_LibroReporte.h"

#include <QDateTime>

#include <array>

namespace UDatosResumenDepre {

namespace {

// Gives midnight at the start of the day, so every date bound by this statement carries the same
// time of day.
QDateTime Dia(const QDate& fecha) {
    return QDateTime(fecha, QTime(0, 0));
}

// Wraps a column so that a null counts as 0; without it one null term would make a whole SQL sum
// null.
QString Cero(const QString& columna) {
    return QStringLiteral("COALESCE(") + columna + QStringLiteral(", 0)");
}

// The dates the statement compares, from the terms' months.
struct TFechas {
    // The last one, a year after the final month, stands in for an empty exclusion or disposal
    // date so that such an asset passes the tests in Seleccion.
    QDateTime primeroInicial, ultimoInicial, primeroFinal, ultimoFinal, ultimoFinalSiguiente;
};

// For months 3 to 5 of 2024 this gives 1 March, 31 March, 1 May, 31 May and 31 May 2025. For a
// single month the initial and final pairs are equal.
TFechas Fechas(const TTerminosResumen& t) {
    return {.primeroInicial = Dia(TLib::PrimerDiaMes(t.mesInicial, t.ano)),
            .ultimoInicial = Dia(TLib::UltimoDiaMes(t.mesInicial, t.ano)),
            .primeroFinal = Dia(TLib::PrimerDiaMes(t.mesFinal, t.ano)),
            .ultimoFinal = Dia(TLib::UltimoDiaMes(t.mesFinal, t.ano)),
            .ultimoFinalSiguiente = Dia(TLib::UltimoDiaMes(t.mesFinal, t.ano + 1))};
}

// Month 3 becomes "03". MES is compared as text, and the padding makes "03" to "11" sort as the
// numbers do in the range test of Acumulados.
QString Mes(int mes) {
    return TLib::CerosIzq(mes, 2);
}

// The joins of a balance row: its asset, accounting group, service and depreciation account, the
// supplier and the asset group.
QString Uniones(const TTerminosResumen& t, bool cuentaExterna) {
    // The aliases given here (s, m, g, p, t) are used by the account expressions, the column lists
    // and the filters, so renaming one breaks those pieces. With the inner join a balance row
    // whose account is not in PLANCUENTAS is dropped; cuentaExterna keeps it, with a null account.
    return QStringLiteral(" FROM ") + t.tabla +
           QStringLiteral(" s INNER JOIN MATERIAL m ON m.MATID = s.MATID"
                          " INNER JOIN GCMAT g ON g.GCMATID = s.GCMATID"
                          " INNER JOIN SERVICIO se ON se.SERVICIOID = s.SERVICIOID") +
           (cuentaExterna ? QStringLiteral(" LEFT JOIN") : QStringLiteral(" INNER JOIN")) +
           QStringLiteral(" PLANCUENTAS p ON p.PUCID = ") + t.cuenta +
           QStringLiteral(" LEFT JOIN TERCEROS t ON t.TERID = m.PROVEEDOR"
                          " LEFT JOIN GRUPMAT gm ON gm.GRUPMATID = m.GRUPMATID");
}

// The accumulated depreciation of the range and before it, for every asset at once.
TSentencia Acumulados(const TTerminosResumen& t) {
    // Two joins: `da` adds up DEPRECIACION per asset over the range, and `sa` is the asset's row
    // of the initial month, whose SADEPRECIACION is shown as the depreciation before the range.
    // For months 3 to 5 of 2024 the values are 2024, "03", "05", 2024, "03". Grouping `da` by
    // MATID keeps it to one row per asset, so it does not multiply the balance rows.
    return {QStringLiteral(" LEFT JOIN (SELECT MATID, SUM(DEPRECIACION) depreaco FROM ") + t.tabla +
                QStringLiteral(" WHERE ANO = ? AND MES >= ? AND MES <= ? GROUP BY MATID) da ON da.MATID = s.MATID"
                               " LEFT JOIN ") +
                t.tabla + QStringLiteral(" sa ON sa.MATID = s.MATID AND sa.ANO = ? AND sa.MES = ?"),
            {t.ano, Mes(t.mesInicial), Mes(t.mesFinal), t.ano, Mes(t.mesInicial)}};
}

// The balance rows of the month that the report lists, with the filters of the options.
TSentencia Seleccion(const TOpcionesReporte& o, const TCondicionesReporte& c, const TTerminosResumen& t, int mes) {
    // The date tests depend on the terms alone and not on `mes`, so the totals of the initial
    // month and the rows of the final month are filtered by the same dates.
    const TFechas f = Fechas(t);
    TSentencia s;
    // This opens the WHERE, so it has to come before the conditions added below and after the
    // joins.
    s.agregar(QStringLiteral(" WHERE s.ANO = ? AND s.MES = ?"), {t.ano, Mes(mes)});
    s.y(QStringLiteral("COALESCE(m.PRINCIPAL, 'N') <> 'S' AND m.CODIGO <> '00'"));
    c.Permitidos(s);
    s.y(QStringLiteral("m.EXISTENCIA > 0"));
    // Year and month become one number to compare: for March 2024 the limit is 202403, so an asset
    // starting in 202404 is left out. If either part is null the sum is null, becomes 0 and
    // passes.
    s.y(QStringLiteral("COALESCE(m.ANOINI * 100 + CAST(m.MESINI AS INTEGER), 0) <= ?"), {t.ano * 100 + t.mesFinal});
    if (t.entrePeriodos) {
        // In these three tests an empty purchase or disposal date is replaced by one that
        // satisfies the comparison, so a missing date does not drop the asset. A disposal before
        // the first day of the initial month does.
        s.y(QStringLiteral("COALESCE(m.FECCOMPRA, ?) <= ?"), {f.ultimoFinal, f.ultimoFinal});
        s.y(QStringLiteral("m.FECEXCLUSION IS NULL"));
        s.y(QStringLiteral("COALESCE(m.FEC_BAJA, ?) >= ?"), {f.ultimoFinal, f.primeroInicial});
    } else {
        // The same idea for a single month, where an exclusion date is allowed if it is not
        // earlier than the month's last day. For March 2024 an asset disposed of on 10 March
        // stays, so its disposal can be shown, and one disposed of on 28 February goes.
        s.y(QStringLiteral("COALESCE(m.FECCOMPRA, ?) <= ?"), {f.primeroFinal, f.ultimoFinal});
        s.y(QStringLiteral("COALESCE(m.FECEXCLUSION, ?) >= ?"), {f.ultimoFinalSiguiente, f.ultimoFinal});
        s.y(QStringLiteral("COALESCE(m.FEC_BAJA, ?) >= ?"), {f.ultimoFinalSiguiente, f.primeroFinal});
    }
    // Needs both the report's terms and the user's option. The test is on the balance brought into
    // the month: 100 of value less 100 of SADISMINUCION gives 0 and the row is dropped.
    if (t.costoCero && o.excluirCostoCero)
        s.y(Cero(QStringLiteral("s.") + t.valor) +
            QStringLiteral(" + COALESCE(s.SAAJUSTEXINF, 0) + COALESCE(s.SAAUMENTO, 0) - COALESCE(s.SADISMINUCION, 0)"
                           " <> 0"));
    c.Articulos(s);
    c.Cuentas(s);
    // A report whose terms switch this off lists the assets whatever type the options hold.
    if (t.tipo)
        c.Tipo(s);
    c.Bodega(s);
    // Drops assets whose FEC_DEPRE is before the initial month: for March, 28 February goes and 1
    // March stays. An empty date is read as the month's last day and stays.
    if (o.excluirDepreciados)
        s.y(QStringLiteral("COALESCE(m.FEC_DEPRE, ?) >= ?"), {f.ultimoInicial, f.primeroInicial});
    return s;
}

// A value that counts only when the asset was disposed of within the months.
TSentencia EnBaja(const TTerminosResumen& t, const QString& valor) {
    // The two dates are the only values supplied, so `valor` must not contain question marks of
    // its own. An empty FEC_BAJA fails the comparison and falls to ELSE, giving 0.
    const TFechas f = Fechas(t);
    return {QStringLiteral("CASE WHEN m.FEC_BAJA >= ? AND m.FEC_BAJA <= ? THEN ") + valor +
                QStringLiteral(" ELSE 0 END"),
            {f.primeroInicial, f.ultimoFinal}};
}

// The depreciation a disposal takes away: the month's and the accumulated depreciation, plus both
// adjustments to it.
QString ValorDepre() {
    return QStringLiteral("COALESCE(s.DEPRECIACION, 0) + COALESCE(s.SADEPRECIACION, 0) + COALESCE(s.AJUSTEADEP, 0)"
                          " + COALESCE(s.SAAJUSTEADEP, 0)");
}

// The disposal value from a purchase value: the row's own or the asset's.
QString ValorBaja(const TTerminosResumen& t, bool delActivo) {
    // Only the starting purchase value changes between asset and balance row; the increases,
    // decreases and adjustments come from the balance row either way. The column named in t.valor
    // therefore has to exist in both tables.
    return Cero((delActivo ? QStringLiteral("m.") : QStringLiteral("s.")) + t.valor) +
           QStringLiteral(" + COALESCE(s.SAAUMENTO, 0) + COALESCE(s.AUMENTO, 0)"
                          " - COALESCE(s.SADISMINUCION, 0) - COALESCE(s.DISMINUCION, 0)"
                          " + COALESCE(s.SAAJUSTEXINF, 0) - COALESCE(s.SAAJUSTEADEP, 0)");
}

// The month's movements and accumulated values, read as numbers.
constexpr std::array kMovimientos{"AUMENTO",       "DISMINUCION", "DETERIORO",    "DEPRECIACION",
                                  "AJUSTEXINF",    "AJUSTEADEP",  "SAAUMENTO",    "SADEPRECIACION",
                                  "SADISMINUCION", "SADETERIORO", "SAAJUSTEADEP", "SAAJUSTEXINF"};

// The three disposal values, each under its name.
void Bajas(TSentencia& s, const TTerminosResumen& t, bool delActivo, bool sumados) {
    // In the grouped totals each value has to sit inside SUM; in the detail the same expressions
    // are plain columns and both wrappers are empty.
    const QString abre = sumados ? QStringLiteral("SUM(") : QString();
    const QString cierra = sumados ? QStringLiteral(")") : QString();
    // The text starts with a comma, so at least one column must already be in the select list.
    // Each EnBaja adds two dates, six in all, ahead of the values of the joins and filters.
    s.agregar(QStringLiteral(", ") + abre);
    s.agregar(EnBaja(t, ValorDepre()));
    s.agregar(cierra + QStringLiteral(" valdepre, ") + abre);
    s.agregar(EnBaja(t, ValorBaja(t, delActivo)));
    s.agregar(cierra + QStringLiteral(" valbaja, ") + abre);
    s.agregar(EnBaja(t, QStringLiteral("COALESCE(m.BAJA_VAL, 0)")));
    s.agregar(cierra + QStringLiteral(" valbaja2"));
}

// One row per balance row of the final month, with the account, asset and supplier data beside the
// amounts.
TSentencia Detalle(const TOpcionesReporte& o, const TCondicionesReporte& c, const TTerminosResumen& t) {
    TSentencia s;
    // The first three columns are account code, account name and asset code, and ORDER BY 1, 2, 3
    // below relies on that order. An asset A10 with CODIGOCOMP 2 shows as A10-2; without one it
    // shows as A10.
    s.agregar(QStringLiteral("SELECT ") + t.codigo + QStringLiteral(" codcuenta, ") + t.nombre +
              QStringLiteral(" cuenta, m.CODIGO || CASE WHEN m.CODIGOCOMP IS NULL THEN '' ELSE '-' || m.CODIGOCOMP END"
                             " codigo, g.CODIGO grupo, g.DESCRIP grupodesc"));
    if (t.parcial)
        s.agregar(QStringLiteral(", COALESCE(s.DEPREPARCIAL, 0) depreparcial"));
    s.agregar(QStringLiteral(", m.MATID, m.CODIGO, m.DESCRIP, m.DESMAT, m.OBSMAT, m.GRUPMATID, m.OBSERV, m.CENID,"
                             " m.PRECIO, m.COSTO, m.UNIDAD, m.FECCOMPRA, s.") +
              t.valor +
              QStringLiteral(" VALORCOMP, m.RECURSO, m.MODELO, m.MARCA, m.SERIAL, m.TADQUISICION, m.NROCOMPRA,"
                             " m.PROVEEDOR, m.TIPOBIEN, m.EXISTENCIA, m.FECCREACION, m.FECACTUALIZA, m.FECEXCLUSION,"
                             " m.FEC_BAJA, m.TGARANTIA, m.ANOINI, m.MESINI, m.FEC_DEPRE, m.BAJA_VAL, m.FECTRASPASO,"
                             " m.DELSISTEMA, m.CODBARRAS, m.VRCOMERCIAL, m.RIESGO, m.FEC_DONA, m.TIPOHOJAVIDA,"
                             " m.FEC_DEPRENIIF, m.TIPOEQUIPOID, m.SERIAL2"));
    for (const char* columna : kMovimientos)
        s.agregar(QStringLiteral(", COALESCE(s.%1, 0) %1").arg(QString::fromLatin1(columna)));
    // These columns read `da` and `sa`, which exist only when Acumulados is joined below under the
    // same flag; the two conditions must change together.
    if (t.entrePeriodos)
        s.agregar(QStringLiteral(", COALESCE(da.depreaco, 0) depreaco, sa.SADEPRECIACION depreant"));
    s.agregar(QStringLiteral(", m.*, s.*, t.NIT nitprovee, t.NOMBRE nomprovee"));
    Bajas(s, t, t.bajaDetalleDelActivo, false);
    s.agregar(Uniones(t, false));
    if (t.entrePeriodos)
        s.agregar(Acumulados(t));
    s.agregar(Seleccion(o, c, t, t.mesFinal));
    s.agregar(o.agrupacion == TAgrupacion::Grupo ? QStringLiteral(" ORDER BY g.CODIGO, m.CODIGO")
                                                 : QStringLiteral(" ORDER BY 1, 2, 3"));
    return s;
}

// Works at two levels: a subquery `k` takes purchase value and disposals per key from the initial
// month, and the outer query sums the movements of the final month's rows per account or group and
// attaches the totals of `k`.
TSentencia Resumen(TGlobalC& global, const TOpcionesReporte& o, const TCondicionesReporte& c,
                   const TTerminosResumen& t) {
    const bool porGrupo = o.agrupacion == TAgrupacion::Grupo;
    // The key that groups the subquery and joins it to the outer rows, while code and name are
    // only what is shown for it.
    const QString clave = porGrupo ? QStringLiteral("s.GCMATID") : t.cuenta;
    const QString codigo = porGrupo ? QStringLiteral("g.CODIGO") : t.codigo;
    const QString nombre = porGrupo ? QStringLiteral("g.DESCRIP") : t.nombre;

    // The totals of each account or group over all its listed balance rows of the initial month.
    TSentencia totales;
    totales.agregar(QStringLiteral("SELECT ") + clave + QStringLiteral(" clave, SUM(") +
                    Cero(QStringLiteral("s.") + t.valor) + QStringLiteral(") valorcomp"));
    Bajas(totales, t, t.bajaTotalesDelActivo, true);
    totales.agregar(Uniones(t, true));
    totales.agregar(Seleccion(o, c, t, t.mesInicial));
    totales.agregar(QStringLiteral(" GROUP BY ") + clave);

    // No question mark occurs in this select list, so the values start with those of Acumulados,
    // followed by the subquery's and the outer filter's, in the order the pieces are appended.
    TSentencia s;
    s.agregar(QStringLiteral("SELECT ") + codigo + QStringLiteral(" codigo, ") + nombre +
              QStringLiteral(" nombre, k.valorcomp, k.valbaja, k.valbaja2, k.valdepre"));
    if (t.parcial)
        s.agregar(QStringLiteral(", SUM(COALESCE(s.DEPREPARCIAL, 0)) depreparcial"));
    for (const char* columna : kMovimientos)
        s.agregar(QStringLiteral(", SUM(COALESCE(s.%1, 0)) %2")
                      .arg(QString::fromLatin1(columna), QString::fromLatin1(columna).toLower()));
    if (t.entrePeriodos)
        s.agregar(QStringLiteral(", SUM(COALESCE(da.depreaco, 0)) depreaco, SUM(COALESCE(sa.SADEPRECIACION, 0))"
                                 " depreant"));
    s.agregar(Uniones(t, false));
    if (t.entrePeriodos)
        s.agregar(Acumulados(t));
    s.agregar(QStringLiteral(" INNER JOIN ("));
    s.agregar(totales);
    // An inner join, so a key without listed rows in the initial month gives no line, and neither
    // does a null key, because null never equals null in SQL.
    s.agregar(QStringLiteral(") k ON k.clave = ") + clave);
    s.agregar(Seleccion(o, c, t, t.mesFinal));
    // Only rows held for sale as they are in the working period.
    const QDateTime sinVenta = Dia(QDate(1000, 1, 1));
    // Both sides turn an empty date into 1 January 1000, so two empty dates match. If the asset
    // has no row for the working period the subquery is null, the comparison is not true and the
    // row is left out.
    s.y(QStringLiteral("COALESCE(s.FECHABIEN_VTA, ?) = (SELECT COALESCE(a.FECHABIEN_VTA, ?) FROM SALAJUSTES a"
                       " WHERE a.MATID = s.MATID AND a.ANO = ? AND a.MES = ?)"),
        {sinVenta, sinVenta, t.ano, global.PeriodoActual()});
    // The values of `k` repeat on each asset's row, so they are grouped by and not summed: three
    // assets under a total of 300 would otherwise show 900.
    s.agregar(QStringLiteral(" GROUP BY ") + codigo + QStringLiteral(", ") + nombre +
              QStringLiteral(", k.valorcomp, k.valbaja, k.valbaja2, k.valdepre ORDER BY 1, 2"));
    return s;
}

// A null field reads as 0, so the sums in ImportesDe need no test for it.
double Numero(const report::DataSource& fila, const char* campo) {
    return fila.value(QString::fromLatin1(campo)).toDouble();
}

} // namespace

// Returns an SQL expression, not an account. It is used in the join to PLANCUENTAS and as grouping
// key, so the aliases `s` and `g` must be in scope. An empty or null LEASING takes the first
// column, L or EL the second and any other value the third: in the main book, L gives
// g.CTA_DEPLCR.
QString CuentaCredito(bool niif) {
    return niif ? QStringLiteral("CASE WHEN COALESCE(s.LEASING, '') = '' THEN g.CTA_DEPENIIFCR"
                                 " WHEN s.LEASING IN ('L', 'EL') THEN g.CTA_DEPLNIIFCR ELSE g.CTA_DEPCNIIFCR END")
                : QStringLiteral("CASE WHEN COALESCE(s.LEASING, '') = '' THEN g.CTA_DEPECR"
                                 " WHEN s.LEASING IN ('L', 'EL') THEN g.CTA_DEPLCR ELSE g.CTA_DEPCCR END");
}

// Splits the rows by LEASING exactly as CuentaCredito does, but over the debit columns.
QString CuentaDebito() {
    return QStringLiteral("CASE WHEN COALESCE(s.LEASING, '') = '' THEN g.CTA_DEPEDB"
                          " WHEN s.LEASING IN ('L', 'EL') THEN g.CTA_DEPLDB ELSE g.CTA_DEPCDB END");
}

// Table and value column come from TCondicionesReporte, so they agree with the filters that
// SentenciaResumen builds from the same options.
TTerminosResumen TerminosMes(TGlobalC& global, const TOpcionesReporte& o) {
    const TCondicionesReporte c(global, o);
    const bool niif = c.Tabla() == u"SALAJUSTESNIIF";
    const bool homologo = niif && c.TipoEmpresa() == u"E";
    TTerminosResumen t;
    t.ano = global.AnoTrabajo.toInt();
    // With one month for both ends, the totals and the listed rows come from the same period.
    t.mesInicial = t.mesFinal = o.mes;
    t.tabla = c.Tabla();
    t.valor = c.ColumnaValor();
    // The NIIF account columns are used only for company type P. Type E keeps the main book's
    // account for the join and changes just the code and name shown, below.
    t.cuenta = CuentaCredito(niif && c.TipoEmpresa() == u"P");
    if (homologo) {
        t.codigo = QStringLiteral("COALESCE(p.CODIGO2649, '')");
        t.nombre = QStringLiteral("COALESCE(p.NOMBRENIIF, '')");
    }
    return t;
}

// Chooses between the two statements by `detalle` alone; grouping is settled inside each.
TSentencia SentenciaResumen(TGlobalC& global, const TOpcionesReporte& opciones, const TTerminosResumen& terminos) {
    const TCondicionesReporte condiciones(global, opciones);
    return opciones.detalle ? Detalle(opciones, condiciones, terminos)
                            : Resumen(global, opciones, condiciones, terminos);
}

TSentencia Sentencia(TGlobalC& global, const TOpcionesReporte& opciones) {
    return SentenciaResumen(global, opciones, TerminosMes(global, opciones));
}

// The names are the aliases of the select lists, so renaming a column there means changing it
// here. The sort also keeps rows of one key together, which the group totals in CreaExcel depend
// on.
QString Orden(const TOpcionesReporte& opciones) {
    if (!opciones.detalle)
        return QStringLiteral("codigo;nombre");
    return opciones.agrupacion == TAgrupacion::Grupo ? QStringLiteral("grupo;codigo")
                                                     : QStringLiteral("codcuenta;cuenta;codigo");
}

QString Layout(const TOpcionesReporte& opciones) {
    return opciones.detalle ? kLayoutDetalle : kLayoutResumen;
}

QString Titulo(const TOpcionesReporte& opciones) {
    return opciones.niif ? QStringLiteral("CUADRO MENSUAL NIIF DE DEPRECIACIONES Y AJUSTES")
                         : QStringLiteral("CUADRO MENSUAL DE DEPRECIACIONES Y AJUSTES");
}

// Leaving the type out is done by passing no value, which differs from passing the type that means
// all.
QString Filtros(const TOpcionesReporte& o, bool conTipo) {
    return TextoFiltros({{QStringLiteral("Bienes: "), o.articuloIni.trimmed(), o.articuloFin.trimmed()},
                         {QStringLiteral("Codigo Contable: "), o.cuentaIni.trimmed(), o.cuentaFin.trimmed()}},
                        conTipo ? std::optional<TTipoBien>(o.tipo) : std::nullopt);
}

TVariablesReporte Variables(const TOpcionesReporte& opciones) {
    return {.tituloPropio = Titulo(opciones), .filtros = Filtros(opciones)};
}

// Replaces what QGeneral held before, so rows of another report that are still needed must be used
// first.
bool Abrir(TGlobalC& global, const TOpcionesReporte& opciones) {
    return AbrirReporte(global.Datos().QGeneral, Sentencia(global, opciones), Orden(opciones));
}

bool Imprimir(TGlobalC& global, const TOpcionesReporte& opciones, const TDestinoReporte& destino) {
    // The layout follows `detalle`, and so do the fields of the open rows; options changed since
    // Abrir would pair a layout with the wrong columns.
    const QString archivo = Layout(opciones);
    return ImprimirReporte(
        global, global.Datos().QGeneral,
        {.archivo = archivo, .nombre = QStringLiteral("Resumen de Depreciaciones - ") + archivo},
        [&](const report::DataSource& fila) { return VariablesComunes(global, opciones, Variables(opciones), fila); },
        QStringLiteral("Data"), destino);
}

namespace {

using H = sheet::HorizontalAlign;
using V = sheet::VerticalAlign;
// Only the number formats are taken from the shared styles; bold is decided cell by cell by the
// functions below.
const QString kTexto = TLibroReporte::EstiloCodigo().numberFormat;
const QString kNumero = TLibroReporte::EstiloImporte().numberFormat;

// The seven amounts of a line, columns C to I.
struct TImportes {
    // Starts at zero, so a fresh object can serve as a running total. The order is fixed by
    // ImportesDe and must match the column titles in CreaExcel.
    std::array<double, 7> v{};
    void sumar(const TImportes& otro) {
        for (std::size_t i = 0; i < v.size(); ++i)
            v[i] += otro.v[i];
    }
};

// With valorcomp 1000, saaumento 200, aumento 100, sadepreciacion 400 and depreciacion 50, and the
// rest 0, the adjusted balance is 1300, the adjusted depreciation 450 and the net cost 850.
// Disposals are subtracted from both the balance and the depreciation.
TImportes ImportesDe(const report::DataSource& fila) {
    const double anterior = Numero(fila, "valorcomp") + Numero(fila, "saajustexinf") + Numero(fila, "saaumento") -
                            Numero(fila, "sadisminucion");
    const double saldo = anterior + Numero(fila, "ajustexinf") + Numero(fila, "aumento") - Numero(fila, "disminucion") -
                         Numero(fila, "valbaja");
    const double depAnterior = Numero(fila, "sadepreciacion") + Numero(fila, "saajusteadep");
    const double depAjustada =
        depAnterior + Numero(fila, "ajusteadep") + Numero(fila, "depreciacion") - Numero(fila, "valdepre");
    // `depreparcial` is added only to the depreciation shown for the month: with 10 of it the
    // example above shows 60 there, while the adjusted depreciation stays 450.
    return {{saldo, depAnterior, Numero(fila, "ajusteadep"),
             Numero(fila, "depreciacion") + Numero(fila, "depreparcial"), Numero(fila, "valdepre"), depAjustada,
             saldo - depAjustada}};
}

// A variable that the handler does not answer becomes an empty text.
QString Texto(const std::optional<QVariant>& v) {
    return v ? v->toString() : QString();
}

// Only the first cell is addressed and the other values follow it to the right, so the position in
// the array decides the column.
void Importes(TLibroReporte& libro, int fila, const TImportes& importes, bool negrita) {
    libro.Ir(QStringLiteral("C%1").arg(fila));
    for (const double v : importes.v)
        libro.Numero(v, {kNumero, negrita});
}

// A line or a total: A and B as text, C to I as amounts.
void Linea(TLibroReporte& libro, int fila, const QString& a, const QString& b, const TImportes& importes,
           bool negrita) {
    libro.Texto(QStringLiteral("A%1").arg(fila), a, {kTexto, negrita});
    libro.Texto(QStringLiteral("B%1").arg(fila), b, {kTexto, negrita});
    Importes(libro, fila, importes, negrita);
}

// The heading row of a block; the key is aligned left explicitly, unlike the codes of the lines
// under it.
void Encabezado(TLibroReporte& libro, int fila, const QString& clave, const QString& nombre) {
    sheet::CellStyle a{kTexto, true};
    a.align = H::Left;
    libro.Texto(QStringLiteral("A%1").arg(fila), clave, a);
    libro.Texto(QStringLiteral("B%1").arg(fila), nombre, {kTexto, true});
}

} // namespace

QString CreaExcel(TGlobalC& global, const TOpcionesReporte& opciones) {
    data::ClientDataSet& q = global.Datos().QGeneral;
    // Both this row view and the variable handler built on it are used inside the callback below,
    // so they have to live until Escribir returns. The handler answers for the row the view stands
    // on.
    TDatasetReporte fila(q);
    const report::VariableHandler variables = VariablesComunes(global, opciones, Variables(opciones), fila);
    TLibroReporte libro(global, QStringLiteral("Resumen de Depreciaciones - ") + Layout(opciones));
    return libro.Escribir([&](TLibroReporte& l) {
        const sheet::CellStyle negrita{{}, true};
        l.Combinar(QStringLiteral("A1:C1"), global.EmpresaNombre, negrita);
        l.Texto(QStringLiteral("D1"), QStringLiteral("FECHA"), negrita);
        l.Fecha(QStringLiteral("E1"), QDate::currentDate(), {QStringLiteral("dd/mm/yyyy"), true});
        sheet::CellStyle centrada{{}, true};
        centrada.align = H::Center;
        centrada.verticalAlign = V::Center;
        l.Combinar(QStringLiteral("F1:G1"), QString(), centrada);
        l.Combinar(QStringLiteral("A2:C2"), QStringLiteral("NIT ") + global.EmpresaNit, negrita);
        const sheet::CellStyle titulo = TLibroReporte::EstiloTitulo();
        l.Combinar(QStringLiteral("A3:I3"), Texto(variables(QStringLiteral("vtitulo"))), titulo);
        l.Combinar(QStringLiteral("A4:I4"), Texto(variables(QStringLiteral("vfiltros"))), centrada);
        // Nine entries for columns A to I, matching the loop limit below. From the third on they
        // follow the order of TImportes, so moving a title means moving its amount too.
        const struct {
            const char* titulo;
            double ancho;
        } columnas[] = {{"CODIGO", 21},
                        {"DESCRIPCIÓN", 58},
                        {"SALDO AJUSTADO", 21},
                        {"DEPREC. ANTER. AJUSTADA", 21},
                        {"AJUSTE A DEPRECIACIÓN", 21},
                        {"DEPRECIACIÓN CAUSADA", 21},
                        {"VALOR BAJA DE DEPRECIACIÓN", 21},
                        {"DEPRECIACIÓN AJUSTADA", 21},
                        {"COSTO NETO", 21}};
        l.Ir(QStringLiteral("A5"));
        for (int c = 0; c < 9; ++c) {
            l.Texto(QString::fromUtf8(columnas[c].titulo), centrada);
            l.Ancho(sheet::columnName(c), columnas[c].ancho);
        }
        // Holds the last row written, here the titles' row. Each writer takes ++r: a first block
        // of two lines has its heading on row 6, lines on 7 and 8 and total on 9.
        int r = 5;
        TImportes hoja;
        // The key of a row: its account or group ("00" when empty) in the detail, the first four
        // characters of its code in the summary.
        const auto claveDe = [&] {
            if (opciones.detalle)
                return Texto(variables(QStringLiteral("vcodcuenta")));
            // Codes 159605 and 159610 both fall under the heading 1596.
            return fila.value(QStringLiteral("codigo")).toString().left(4);
        };
        fila.first();
        // Each pass writes one block: heading, lines and total. The key comes from the current
        // row, so the inner loop consumes at least that row and the outer loop advances.
        while (!fila.eof()) {
            const QString clave = claveDe();
            // The name is read here, before the inner loop moves on; afterwards the variables
            // would describe the next block's row.
            Encabezado(
                l, ++r, clave,
                Texto(variables(opciones.detalle ? QStringLiteral("vnomcuenta") : QStringLiteral("vnomMayorcuenta"))));
            TImportes grupo;
            // The end is tested first so that the key is not read past the last row. A key that
            // reappears later, apart from its block, would open a second one.
            while (!fila.eof() && claveDe() == clave) {
                const TImportes linea = ImportesDe(fila);
                Linea(l, ++r, fila.value(QStringLiteral("codigo")).toString(),
                      fila.value(opciones.detalle ? QStringLiteral("desmat") : QStringLiteral("nombre")).toString(),
                      linea, false);
                grupo.sumar(linea);
                fila.next();
            }
            Linea(l, ++r, QStringLiteral("Total ") + clave, QString(), grupo, true);
            // The sheet total adds block totals, so each line enters it once.
            hoja.sumar(grupo);
        }
        // The grand total has no code or name. With no rows open it is still written, as zeros on
        // row 6.
        Linea(l, ++r, QString(), QString(), hoja, true);
    });
}

} // namespace UDatosResumenDepre
