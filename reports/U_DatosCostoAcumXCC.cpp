/*
 * Builds and opens the rows of a month's accumulated cost of fixed assets by ledger account, then
 * prints them or writes them to a workbook. TTerminos first settles the book, the dates and the
 * code columns; Sentencia then composes the per-asset or the per-account statement, and both close
 * with the same Condiciones. Statements grow piece by piece with "?" markers matched by position,
 * so a piece's values have to be added together with its text. Abrir loads the result into
 * QGeneral, and Imprimir and CreaExcel read it from there, so Abrir comes first and with the same
 * options. Layout picks the printed form and, in CreaExcel, the sheet to write.
 */
#include "reports/U_DatosCostoAcumXCC.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/data/ClientDataSet.h"
#include "reports/U_DatosDepreciaciones.h"
#include "reports/U_HojaReporte.h"
#include "reports/U_LibroReporte.h"

#include <QDateTime>

#include <array>

namespace UDatosCostoAcumXCC {

namespace {

// Midnight at the start of the date. Month limits are thus usable as a half-open range: from the
// first day's midnight up to, but excluding, the next month's first midnight.
QDateTime Dia(const QDate& fecha) {
    return QDateTime(fecha, QTime(0, 0));
}

// The movement columns the totals add up, and the asset record's opening value of each in the
// main and the NIIF book (the impairment is the record's in both).
struct TMovimiento {
    // The name of the column in the balance rows; in lower case it is also the alias under which
    // the sheets read the total.
    const char* columna;
    const char* apertura;
    const char* aperturaNiif;
};
// The table drives the select lists of both statements and the sums inside them, so a movement
// added here appears in each of those places. An entry's column must exist in both books, and its
// opening columns in MATERIAL.
constexpr std::array<TMovimiento, 6> kMovimientos{{{"AJUSTEXINF", "AJUSTEXINF", "AJUSTEXINFNIIF"},
                                                   {"AUMENTO", "AUMENTO", "AUMENTONIIF"},
                                                   {"DISMINUCION", "DISMINUCION", "DISMINUCIONNIIF"},
                                                   {"AJUSTEADEP", "AJUSTEADEP", "AJUSTEADEPNIIF"},
                                                   {"DEPRECIACION", "DEPRECIACION", "DEPRECIACIONNIIF"},
                                                   {"DETERIORO", "DETERIORO", "DETERIORO"}}};

QString Col(const char* c) {
    return QString::fromLatin1(c);
}

// The month, its dates, the working period and the books.
struct TTerminos {
    // The day after the month's last is found by date arithmetic, so December needs no special
    // case: for month 12 of 2024 it is 31 December plus one day, 1 January 2025.
    TTerminos(TGlobalC& g, const TOpcionesReporte& o)
        : condiciones(g, o), ano(g.AnoTrabajo.toInt()), mes(TLib::CerosIzq(o.mes, 2)), periodo(g.PeriodoActual()),
          primero(Dia(TLib::PrimerDiaMes(o.mes, ano))), siguiente(Dia(TLib::UltimoDiaMes(o.mes, ano).addDays(1))),
          niif(condiciones.Tabla() == u"SALAJUSTESNIIF"), homologo(niif && condiciones.TipoEmpresa() == u"E") {}
    // Members are initialized in the order they are declared, not in the order of the
    // constructor's list. The dates use ano, niif uses condiciones and homologo uses both, so
    // these declarations cannot be reordered freely.
    TCondicionesReporte condiciones;
    int ano;
    // mes is the month chosen for the report as two-digit text, such as "03"; periodo is the
    // working period. The statements read the balance rows of both, and the two can differ.
    QString mes, periodo;
    QDateTime primero, siguiente;
    bool niif, homologo;

    const QString& Tabla() const { return condiciones.Tabla(); }
    // The purchase value's column depends on the book, so it is asked of the conditions and
    // prefixed with the alias of the joined balance row.
    QString Valor(const char* alias) const { return Col(alias) + u'.' + condiciones.ColumnaValor(); }
    QString Apertura(const TMovimiento& mv) const {
        return QStringLiteral("m.") + Col(niif ? mv.aperturaNiif : mv.apertura);
    }
    // Under the homologous code a missing value becomes an empty string, which puts such accounts
    // together under one blank code instead of a null one.
    QString Codigo() const {
        return homologo ? QStringLiteral("COALESCE(p.CODIGO2649, '')") : QStringLiteral("p.CODIGO");
    }
    QString Nombre() const {
        return homologo ? QStringLiteral("COALESCE(p.NOMBRENIIF, '')") : QStringLiteral("p.NOMBRE");
    }
};

// Replaces a null sale date on both sides of a comparison. In SQL null = null is not true, so
// without it two rows that both lack a sale date would not match.
const QDateTime kSinVenta = Dia(QDate(1000, 1, 1));
// Replaces a null disposal or exclusion date with a far future one, so an asset without the date
// passes the "on or after the next month" tests.
const QDateTime kSinBaja = Dia(QDate(2900, 1, 1));

// The sale test comes from the month's balance row. The second argument sends LEASING 'RC' to the
// group's CTA_INV, like a blank one. The text refers to the aliases s, g and m, which the
// statement has to join before it.
QString Cuenta() {
    return UDatosDepreciaciones::ReglaCuenta(QStringLiteral("COALESCE(s.BIEN_VTA, 'N') = 'S'"), true);
}

// The conditions both statements share: not disposed of before the month nor excluded by its end,
// started, in stock, bought by the month's end, code not "00", a permitted group; the type, the
// account range on the local code, the service range and the warehouse on the month's row.
void Condiciones(TSentencia& s, const TTerminos& t, const TOpcionesReporte& o) {
    // The conditions are appended with AND, so the statement must already have its WHERE, and they
    // name the aliases m, s, se, g and p as joined by both callers.
    s.y(QStringLiteral("m.CODIGO <> '00'"));
    t.condiciones.Permitidos(s);
    // For March 2024, an asset disposed of on 10 March stays and one disposed of on 28 February
    // goes; an exclusion dated 31 March removes the asset and one dated 1 April does not. Null
    // dates pass both tests.
    s.y(QStringLiteral("COALESCE(m.FEC_BAJA, ?) >= ? AND COALESCE(m.FECEXCLUSION, ?) >= ?"),
        {t.primero, t.primero, kSinBaja, t.siguiente});
    // Year and month are compared as one number: March 2024 is 2024 * 100 + 3 = 202403. A null
    // year or month gives 0, which counts as already started.
    s.y(QStringLiteral("COALESCE(m.ANOINI * 100 + CAST(m.MESINI AS INTEGER), 0) <= ?"), {t.ano * 100 + o.mes});
    // A null purchase date is read as the month's first day and so passes.
    s.y(QStringLiteral("m.EXISTENCIA > 0 AND COALESCE(m.FECCOMPRA, ?) < ?"), {t.primero, t.siguiente});
    t.condiciones.Tipo(s);
    t.condiciones.Cuentas(s);
    TCondicionesReporte::Rango(s, QStringLiteral("se.CODSERVI"), o.servicioIni, o.servicioFin, true);
    t.condiciones.Bodega(s);
}

// Every asset's movement totals at once: its balance rows up to the month's end, whose sale date
// is the one of its main-book row of the working period, plus, when that row is not held for
// sale, the asset record's opening values.
TSentencia Totales(const TTerminos& t, int mes) {
    // The outer select starts from MATERIAL with left joins, so an asset with no balance rows
    // still gets its line, with 0 for the sums and its opening values where they apply.
    TSentencia s;
    QString columnas, sumas;
    for (const TMovimiento& mv : kMovimientos) {
        // The opening value is also added when the asset has no main-book row in the working
        // period, because the left join then leaves the sale date null.
        const QString c = Col(mv.columna);
        columnas += QStringLiteral(", COALESCE(a.%1, 0) + CASE WHEN w.FECHABIEN_VTA IS NULL THEN COALESCE(%2, 0)"
                                   " ELSE 0 END %1")
                        .arg(c, t.Apertura(mv));
        sumas += QStringLiteral(", SUM(COALESCE(b.%1, 0)) %1").arg(c);
    }
    // An exclusive upper limit in year-month form: month 3 of 2024 gives 202404, while month 12
    // has to roll over to 202501.
    const int siguienteMes = mes == 12 ? (t.ano + 1) * 100 + 1 : t.ano * 100 + mes + 1;
    // The values follow the markers from left to right: the period of w, the period of v, the
    // month limit and the two replacements for a null sale date. The sums require a main-book row
    // v; an asset without one keeps 0 in them.
    s.agregar(QStringLiteral("SELECT m.MATID") + columnas +
                  QStringLiteral(" FROM MATERIAL m LEFT JOIN SALAJUSTES w ON w.MATID = m.MATID AND w.ANO = ?"
                                 " AND w.MES = ? LEFT JOIN (SELECT b.MATID") +
                  sumas + QStringLiteral(" FROM ") + t.Tabla() +
                  QStringLiteral(" b INNER JOIN SALAJUSTES v ON v.MATID = b.MATID AND v.ANO = ? AND v.MES = ?"
                                 " WHERE b.MES <> '00' AND b.ANO * 100 + CAST(b.MES AS INTEGER) < ?"
                                 " AND COALESCE(b.FECHABIEN_VTA, ?) = COALESCE(v.FECHABIEN_VTA, ?)"
                                 " GROUP BY b.MATID) a ON a.MATID = m.MATID"),
              {t.ano, t.periodo, t.ano, t.periodo, siguienteMes, kSinVenta, kSinVenta});
    return s;
}

TSentencia Detalle(const TTerminos& t, const TOpcionesReporte& o, const TOpcionesCosto& c) {
    TSentencia s;
    // The value comes from the chosen month's row. valbaja is the record's BAJA_VAL when the
    // disposal falls inside the month, and esbaja is 1 for a disposal before the next month;
    // Condiciones has already removed those of earlier months.
    s.agregar(QStringLiteral("SELECT ") + t.Codigo() + QStringLiteral(" codcuenta, ") + t.Nombre() +
                  QStringLiteral(" cuenta, m.CODIGO || CASE WHEN m.CODIGOCOMP IS NULL THEN '' ELSE '-' ||"
                                 " m.CODIGOCOMP END codigo, m.MATID matid, m.DESMAT desmat, m.DESCRIP descrip, ") +
                  u"COALESCE(" + t.Valor("s") +
                  QStringLiteral(", 0) valorcomp, CASE WHEN m.FEC_BAJA >= ? AND m.FEC_BAJA < ? THEN"
                                 " COALESCE(m.BAJA_VAL, 0) ELSE 0 END valbaja, CASE WHEN COALESCE(m.FEC_BAJA, ?) < ?"
                                 " THEN 1 ELSE 0 END esbaja, tot.MATID matid"),
              {t.primero, t.siguiente, kSinBaja, t.siguiente});
    // Totals are joined from the left and may be missing for an asset, hence the 0.
    for (const TMovimiento& mv : kMovimientos)
        s.agregar(QStringLiteral(", COALESCE(tot.%1, 0) %2").arg(Col(mv.columna), Col(mv.columna).toLower()));
    s.agregar(QStringLiteral(", m.PRINCIPAL principal"));
    // These columns come from the joins ue and te, added further down under the same option; the
    // two blocks must be switched together or the statement names unknown aliases.
    if (c.infoActivo)
        s.agregar(QStringLiteral(", ue.nrocompra, ue.FECHA feccompra, CASE WHEN te.TERID IS NULL THEN '' ELSE"
                                 " COALESCE(te.NIT, '') || ' - ' || COALESCE(te.NOMBRE, '') END nomrespon"));
    // The balance row of the chosen month is required, so an asset without one is not listed. The
    // account is joined from the left, which keeps an asset whose rule gives no account.
    s.agregar(QStringLiteral(" FROM MATERIAL m INNER JOIN ") + t.Tabla() +
                  QStringLiteral(" s ON s.MATID = m.MATID AND s.ANO = ? AND s.MES = ?"
                                 " INNER JOIN GCMAT g ON g.GCMATID = s.GCMATID"
                                 " LEFT JOIN PLANCUENTAS p ON p.PUCID = ") +
                  Cuenta() + QStringLiteral(" LEFT JOIN ("),
              {t.ano, t.mes});
    // The nested statement brings its own values, which land after the month's two and before
    // those of the conditions, in step with the markers.
    s.agregar(Totales(t, o.mes));
    s.agregar(QStringLiteral(") tot ON tot.MATID = m.MATID"));
    // Grouping by asset and date leaves one row per asset, so the join does not repeat it. With
    // two entries on the same latest day, numbered A10 and A11, MAX keeps A11 by text order.
    if (c.infoActivo)
        // The latest posted entry of each asset, by its date.
        s.agregar(QStringLiteral(
            " LEFT JOIN TERCEROS te ON te.TERID = s.RESPONSABLE LEFT JOIN (SELECT d.MATID, t.FECHA,"
            " MAX(COALESCE(t.CODPREFIJO, '') || t.NUMERO) nrocompra FROM TRANSA t INNER JOIN DETRANSA d ON"
            " d.TRANSAID = t.TRANSAID INNER JOIN (SELECT d2.MATID, MAX(t2.FECHA) FECHA FROM TRANSA t2 INNER JOIN"
            " DETRANSA d2 ON d2.TRANSAID = t2.TRANSAID WHERE t2.TIPOMOV = 'EN' AND t2.FECHASENTAD IS NOT NULL"
            " GROUP BY d2.MATID) u ON u.MATID = d.MATID AND u.FECHA = t.FECHA WHERE t.TIPOMOV = 'EN' AND"
            " t.FECHASENTAD IS NOT NULL GROUP BY d.MATID, t.FECHA) ue ON ue.MATID = m.MATID"));
    // The constant condition gives the following ones a WHERE to attach their AND to.
    s.agregar(QStringLiteral(" LEFT JOIN SERVICIO se ON se.SERVICIOID = s.SERVICIOID WHERE 1 = 1"));
    if (!o.detallarComponentes)
        s.y(QStringLiteral("COALESCE(m.PRINCIPAL, 'N') <> 'S'"));
    Condiciones(s, t, o);
    return s;
}

TSentencia Resumen(const TTerminos& t, const TOpcionesReporte& o) {
    // True for an asset not disposed of by the month's end. The text carries two markers, so
    // wherever it is inserted the pair kSinBaja and siguiente must be supplied again.
    const QString guardado = QStringLiteral("COALESCE(m.FEC_BAJA, ?) >= ?");
    TSentencia s;
    // The purchase cost is that of r2, the working period's row, and it includes the assets
    // disposed of; their part is returned separately as valbaja. With assets of 1000 and 400, the
    // second disposed of, valorcomp is 1400 and valbaja 400.
    s.agregar(QStringLiteral("SELECT ") + t.Codigo() + QStringLiteral(" codigo, ") + t.Nombre() +
              QStringLiteral(" nombre, SUM(COALESCE(") + t.Valor("r2") + QStringLiteral(", 0)) valorcomp"));
    // Movements of a disposed asset count as 0, so subtracting valbaja removes what it contributed
    // to the account.
    for (const TMovimiento& mv : kMovimientos)
        s.agregar(QStringLiteral(", SUM(CASE WHEN ") + guardado +
                      QStringLiteral(" THEN COALESCE(r1.%1, 0) + COALESCE(%2, 0) ELSE 0 END) %3")
                          .arg(Col(mv.columna), t.Apertura(mv), Col(mv.columna).toLower()),
                  {kSinBaja, t.siguiente});
    for (const char* c : {"SAAUMENTO", "SADISMINUCION", "SADETERIORO"})
        s.agregar(QStringLiteral(", SUM(CASE WHEN ") + guardado +
                      QStringLiteral(" THEN COALESCE(r1.%1, 0) ELSE 0 END) %2").arg(Col(c), Col(c).toLower()),
                  {kSinBaja, t.siguiente});
    // The last two values belong to the row s of the chosen month, which decides the group, the
    // service and with them the account.
    s.agregar(QStringLiteral(", SUM(CASE WHEN ") + guardado + QStringLiteral(" THEN 0 ELSE COALESCE(") + t.Valor("r2") +
                  QStringLiteral(", 0) END) valbaja FROM MATERIAL m LEFT JOIN ") + t.Tabla() +
                  QStringLiteral(" s ON s.MATID = m.MATID AND s.ANO = ? AND s.MES = ?"
                                 " LEFT JOIN SERVICIO se ON se.SERVICIOID = s.SERVICIOID"
                                 " LEFT JOIN GCMAT g ON g.GCMATID = s.GCMATID LEFT JOIN PLANCUENTAS p ON p.PUCID = ") +
                  Cuenta(),
              {kSinBaja, t.siguiente, t.ano, t.mes});
    QString sumas;
    for (const TMovimiento& mv : kMovimientos)
        sumas += QStringLiteral(", SUM(COALESCE(%1, 0)) %1").arg(Col(mv.columna));
    // These three are reduced with MAX and not added up: monthly rows holding 100, 150 and 150
    // give 150, where a sum would give 400.
    for (const char* c : {"SAAUMENTO", "SADISMINUCION", "SADETERIORO"})
        sumas += QStringLiteral(", MAX(COALESCE(%1, 0)) %1").arg(Col(c));
    // The asset's rows up to the month, its row of the working period and its sale date there.
    s.agregar(QStringLiteral(" LEFT JOIN (SELECT MATID") + sumas + QStringLiteral(" FROM ") + t.Tabla() +
                  QStringLiteral(" WHERE MES NOT IN ('00', '13') AND ANO * 100 + CAST(MES AS INTEGER) <= ?"
                                 " GROUP BY MATID) r1 ON r1.MATID = m.MATID LEFT JOIN ") +
                  t.Tabla() +
                  QStringLiteral(" r2 ON r2.MATID = m.MATID AND r2.ANO = ? AND r2.MES = ?"
                                 " INNER JOIN SALAJUSTES v ON v.MATID = m.MATID AND v.ANO = ? AND v.MES = ?"
                                 " WHERE COALESCE(m.PRINCIPAL, 'N') <> 'S' AND p.CODIGO IS NOT NULL"
                                 " AND COALESCE(s.FECHABIEN_VTA, ?) = COALESCE(v.FECHABIEN_VTA, ?)"),
              {t.ano * 100 + o.mes, t.ano, t.periodo, t.ano, t.periodo, kSinVenta, kSinVenta});
    Condiciones(s, t, o);
    // Grouping goes by the displayed code and name, so accounts that share both become one row.
    s.agregar(QStringLiteral(" GROUP BY 1, 2 ORDER BY 1"));
    return s;
}

} // namespace

// The cost options matter here for the detail alone, where infoActivo adds columns; the summary
// returns the same columns whichever of its layouts is used.
TSentencia Sentencia(TGlobalC& global, const TOpcionesReporte& opciones, const TOpcionesCosto& costo) {
    const TTerminos t(global, opciones);
    return opciones.detalle ? Detalle(t, opciones, costo) : Resumen(t, opciones);
}

// In the detail the two cost switches are ignored. In the summary each has its own layout when set
// alone; with both set, or neither, the general one is used.
QString Layout(const TOpcionesReporte& o, const TOpcionesCosto& c) {
    if (o.detalle)
        return c.infoActivo ? kLayoutDetalleInfo : kLayoutDetalle;
    if (c.aumentos && !c.soloCosto)
        return kLayoutAumentos;
    if (c.soloCosto && !c.aumentos)
        return kLayoutSoloCosto;
    return kLayoutResumen;
}

QString Filtros(const TOpcionesReporte& o) {
    return TextoFiltros({{QStringLiteral("Codigo Contable: "), o.cuentaIni.trimmed(), o.cuentaFin.trimmed()},
                         {QStringLiteral("Servicio: "), o.servicioIni.trimmed(), o.servicioFin.trimmed()}},
                        o.tipo);
}

// The last argument names the columns the rows are ordered by. The detail statement has no ORDER
// BY of its own, and its sheet groups by account, so rows of an account need to be together.
bool Abrir(TGlobalC& global, const TOpcionesReporte& opciones, const TOpcionesCosto& costo) {
    return AbrirReporte(global.Datos().QGeneral, Sentencia(global, opciones, costo),
                        opciones.detalle ? QStringLiteral("codcuenta;cuenta;codigo") : QStringLiteral("codigo;nombre"));
}

namespace {

QString Titulo(const TOpcionesReporte& o) {
    return o.niif ? QStringLiteral("CUADRO MENSUAL DE COSTOS NIIF DE ACTIVOS FIJOS ")
                  : QStringLiteral("CUADRO MENSUAL DE COSTOS DE ACTIVOS FIJOS  ");
}

// The grouping is forced to the account in a copy, since both forms of this report are keyed by
// account whatever the dialog's grouping says; the caller's options stay as they were.
report::VariableHandler Variables(TGlobalC& global, const TOpcionesReporte& o, const report::DataSource& fila) {
    TOpcionesReporte porCuenta = o;
    porCuenta.agrupacion = TAgrupacion::Cuenta;
    return VariablesComunes(global, porCuenta, {.tituloPropio = Titulo(o), .filtros = Filtros(o)}, fila);
}

} // namespace

bool Imprimir(TGlobalC& global, const TOpcionesReporte& opciones, const TOpcionesCosto& costo,
              const TDestinoReporte& destino) {
    // The layout is worked out again from the options while the rows are taken as they stand in
    // QGeneral, so options other than those given to Abrir would pair a layout with the wrong
    // columns.
    const QString archivo = Layout(opciones, costo);
    return ImprimirReporte(
        global, global.Datos().QGeneral, {.archivo = archivo, .nombre = archivo},
        [&](const report::DataSource& fila) { return Variables(global, opciones, fila); }, QStringLiteral("Data"),
        destino);
}

namespace {

using H = sheet::HorizontalAlign;

// A null value converts to 0, so the sums need no test for it.
double Num(const report::DataSource& fila, const char* campo) {
    return fila.value(QString::fromLatin1(campo)).toDouble();
}

QString Txt(const report::DataSource& fila, const char* campo) {
    return fila.value(QString::fromLatin1(campo)).toString();
}

QString FiltroLibro(const TGlobalC& global, const TOpcionesReporte& o) {
    return QStringLiteral(" MES: ") + o.nombreMes + QStringLiteral(" - ") + global.AnoTrabajo + QString(7, u' ') +
           PiezaFiltroHoja(QStringLiteral("Codigo Contable: "), o.cuentaIni, o.cuentaFin) + QString(7, u' ') +
           PiezaFiltroHoja(QStringLiteral("Servicio: "), o.servicioIni, o.servicioFin) + QString(8, u' ') +
           TextoFiltros({}, o.tipo);
}

// The amounts of an asset row of the grouped detail, D to K: a disposed asset's cost goes to the
// month's disposals and its accumulated values are not counted.
std::vector<double> ImportesDetalle(const report::DataSource& f) {
    const double costo = Num(f, "valorcomp");
    if (Num(f, "esbaja") != 0)
        return {costo, 0, 0, 0, costo, costo, 0, costo};
    // With a cost of 1000, an increase of 200, a decrease of 50 and no inflation adjustment the
    // adjusted cost is 1150; with a depreciation of 300 the last column shows 850.
    const double ajustado = costo + Num(f, "aumento") - Num(f, "disminucion") + Num(f, "ajustexinf");
    const double depreciacion = Num(f, "ajusteadep") + Num(f, "depreciacion");
    return {costo,    Num(f, "disminucion"), Num(f, "aumento"),      Num(f, "ajustexinf"), 0,
            ajustado, depreciacion,          ajustado - depreciacion};
}

// Eight amounts, in the order of columns D to K. The disposals are subtracted because valorcomp
// still contains them: 1400 - 50 + 200 - 400 + 0 = 1150.
std::vector<double> ImportesResumen(const report::DataSource& f) {
    const double ajustado =
        Num(f, "valorcomp") - Num(f, "disminucion") + Num(f, "aumento") - Num(f, "valbaja") + Num(f, "ajustexinf");
    const double depreciacion = Num(f, "ajusteadep") + Num(f, "depreciacion");
    return {Num(f, "valorcomp"),  Num(f, "disminucion"),  Num(f, "aumento"),
            Num(f, "ajustexinf"), Num(f, "valbaja"),      ajustado,
            depreciacion,         ajustado - depreciacion};
}

// Three text columns and eight amounts, A to K. The 8 passed to the grouped sheets and the length
// of the two amount lists depend on this, so a column has to be added in all of them.
const std::vector<TColumnaHoja> kColumnasAgrupadas{{"CODIGO", 15},
                                                   {" ", 2},
                                                   {"DESCRIPCION", 35},
                                                   {"COSTO DE COMPRA", 20},
                                                   {"DETERIORO ACUMULADO", 25},
                                                   {"AUMENTOS ACUMULADOS", 25},
                                                   {"AJUSTE X INF ACUMULADO", 25},
                                                   {"BAJAS MES", 20},
                                                   {"COSTO AJUSTADO", 20},
                                                   {"DEPRECIACION AJUSTADA", 25},
                                                   {"COSTO NETO", 20}};

// A sheet of merged cells per row: each piece a range of the row (columns), its heading and width,
// and what its rows hold (a text or an amount).
struct TPieza {
    // The same letter in desde and hasta means a single cell; different letters mean a merged
    // range in each row.
    const char* desde;
    const char* hasta;
    const char* titulo;
    double ancho;
    // The type of the result decides the format: a double is written as a number, and other types
    // are written as text.
    std::function<QVariant(const report::DataSource&)> valor;
};

// Headings go in row 6 and the rows start in row 7. With no rows the sheet keeps its headings
// alone.
void HojaPiezas(TLibroReporte& l, report::DataSource& fila, const std::vector<TPieza>& piezas) {
    const sheet::CellStyle cabecera = TLibroReporte::EstiloTitulo();
    // The first arg fills both letters and the second fills the two places of the row number: B, C
    // and 7 give "B7:C7".
    const auto rango = [](const TPieza& p, int r) {
        return QStringLiteral("%1%3:%2%3").arg(QString::fromLatin1(p.desde), QString::fromLatin1(p.hasta)).arg(r);
    };
    for (const TPieza& p : piezas) {
        // The views compare the letters themselves; comparing the bare pointers would compare
        // addresses.
        if (QByteArrayView(p.desde) != QByteArrayView(p.hasta))
            l.Combinar(rango(p, 6), QString::fromLatin1(p.titulo), cabecera);
        else
            l.Texto(QString::fromLatin1(p.desde) + u'6', QString::fromLatin1(p.titulo), cabecera);
        // The width is set on the piece's first column; the other columns of a merged piece are
        // left alone.
        l.Ancho(QString::fromLatin1(p.desde), p.ancho);
    }
    sheet::CellStyle importe = EstiloHoja(false, H::Right);
    importe.numberFormat = TLibroReporte::EstiloImporte().numberFormat;
    int r = 6;
    for (fila.first(); !fila.eof(); fila.next()) {
        ++r;
        for (const TPieza& p : piezas) {
            const QVariant v = p.valor(fila);
            // The test is on the exact type, so an integer returned by a piece would be shown as
            // text.
            const bool numero = v.typeId() == QMetaType::Double;
            const sheet::CellStyle estilo = numero ? importe : EstiloHoja(false, H::Left);
            const QString celda = QString::fromLatin1(p.desde) + QString::number(r);
            // A merged range is made first, holding the text or, for an amount, nothing; the
            // number is then written into its first cell below. A single cell skips the merge and
            // is written directly.
            if (QByteArrayView(p.desde) != QByteArrayView(p.hasta))
                l.Combinar(rango(p, r), numero ? QString() : v.toString(), estilo);
            if (numero)
                l.Numero(celda, v.toDouble(), estilo);
            else if (QByteArrayView(p.desde) == QByteArrayView(p.hasta))
                l.Texto(celda, v.toString(), estilo);
        }
    }
}

} // namespace

// The dataset wrapper is created before the variables because these keep reading the current row
// through it while the sheet advances.
QString CreaExcel(TGlobalC& global, const TOpcionesReporte& opciones, const TOpcionesCosto& costo) {
    TDatasetReporte fila(global.Datos().QGeneral);
    const report::VariableHandler variables = Variables(global, opciones, fila);
    const QString layout = Layout(opciones, costo);
    TLibroReporte libro(global, layout);
    return libro.Escribir([&](TLibroReporte& l) {
        const QString propio = opciones.titulo.trimmed();
        CabeceraHoja(l, global, QStringLiteral("J"), QStringLiteral("K"), propio.isEmpty() ? Titulo(opciones) : propio,
                     FiltroLibro(global, opciones));
        // The returned function keeps just the pointer, which holds here because the field names
        // passed are string literals.
        const auto texto = [](const char* c) {
            return [c](const report::DataSource& f) -> QVariant { return Txt(f, c); };
        };
        if (layout == kLayoutDetalle) {
            TitulosHoja(l, kColumnasAgrupadas);
            // The heading of a group is the variable vcomp, evaluated on the current row; the
            // amounts are likewise computed for the row the sheet is standing on.
            THojaReporte(l).DetalleAgrupado(
                fila, 8, QStringLiteral("TOTAL "), false,
                [&] { return variables(QStringLiteral("vcomp")).value_or(QVariant()).toString(); },
                [&] { return ImportesDetalle(fila); });
        } else if (layout == kLayoutResumen) {
            TitulosHoja(l, kColumnasAgrupadas);
            THojaReporte(l).ResumenAgrupado(fila, 8, QStringLiteral("TOTAL "), NombresMayores(global),
                                            [&] { return ImportesResumen(fila); });
        } else if (layout == kLayoutAumentos) {
            HojaPiezas(
                l, fila,
                {{"A", "A", "CODIGO", 15, texto("codigo")},
                 {"B", "C", "DESCRIPCION", 35, texto("nombre")},
                 {"D", "E", "COSTO DE COMPRA", 20, [](const auto& f) -> QVariant { return Num(f, "valorcomp"); }},
                 {"F", "F", "DETERIORO EN VALOR", 25, [](const auto& f) -> QVariant { return Num(f, "disminucion"); }},
                 {"G", "G", "AUMENTO EN VALOR", 25, [](const auto& f) -> QVariant { return Num(f, "aumento"); }},
                 {"H", "H", "BAJAS MES", 20, [](const auto& f) -> QVariant { return Num(f, "valbaja"); }},
                 {"I", "J", "COSTO NETO", 20, [](const auto& f) -> QVariant {
                      // The net cost of this sheet leaves out the inflation adjustment and the
                      // depreciation: 1400 - 50 + 200 - 400 = 1150.
                      return Num(f, "valorcomp") - Num(f, "disminucion") + Num(f, "aumento") - Num(f, "valbaja");
                  }}});
        } else {
            // The cost only: the account's name (summary rows) or the asset's description under
            // its heading.
            const bool detalle = opciones.detalle;
            // This branch serves the cost-only summary and also the detail with the asset's
            // information. The cost is shown after taking out the disposals: in a summary row with
            // 1400 and 400 it is 1000.
            HojaPiezas(l, fila,
                       {{"A", "B", "CODIGO", 15, texto("codigo")},
                        {"C", "F", "DESCRIPCION", 35, texto(detalle ? "desmat" : "nombre")},
                        {"G", "H", "BAJAS MES", 20, [](const auto& f) -> QVariant { return Num(f, "valbaja"); }},
                        {"I", "J", "COSTO DE COMPRA", 20,
                         [](const auto& f) -> QVariant { return Num(f, "valorcomp") - Num(f, "valbaja"); }}});
        }
    });
}

} // namespace UDatosCostoAcumXCC
