/*
 * Reports impairment per inventory account for one month of the working year, either summed by
 * account or line by line. Sentencia builds both forms on the same joins and conditions, so they
 * cover the same assets and differ only in columns and grouping. Abrir loads the rows into the
 * shared query QGeneral and Imprimir then prints them, choosing the layout by the same `detalle`
 * switch, so both calls need the same options.
 */
#include "reports/U_DatosDeterioroXcc.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"

namespace UDatosDeterioroXcc {

namespace {

// The two marks in the join take the year and the month, in that order and ahead of any value
// added later. The joins are all inner: an asset without a balance row in that month, or whose
// group has no inventory account, does not appear. The text ends inside the WHERE, ready for
// further conditions.
const QString kUniones = QStringLiteral(
    " FROM TRANSA t INNER JOIN DETRANSA d ON d.TRANSAID = t.TRANSAID INNER JOIN MATERIAL m ON m.MATID = d.MATID"
    " INNER JOIN SALAJUSTES s ON s.MATID = m.MATID AND s.ANO = ? AND s.MES = ?"
    " INNER JOIN GCMAT g ON g.GCMATID = s.GCMATID INNER JOIN PLANCUENTAS pc ON pc.PUCID = g.CTA_INV"
    " WHERE t.TIPOMOV = 'DE' AND t.FECHASENTAD IS NOT NULL");

TSentencia Condiciones(TGlobalC& global, const TOpcionesReporte& o) {
    TSentencia s;
    // The month is bound as two-digit text, 3 as "03", while the year is bound as a number.
    s.agregar(kUniones, {global.AnoTrabajo.toInt(), TLib::CerosIzq(o.mes, 2)});
    if (!o.cuentaIni.isEmpty())
        s.y(QStringLiteral("pc.CODIGO >= ?"), {o.cuentaIni});
    // Only the end "ZZ" lifts the upper bound. Codes compare as text, so an end of "1640" leaves
    // out "164005", which sorts after it.
    if (o.cuentaFin != u"ZZ")
        s.y(QStringLiteral("pc.CODIGO <= ?"), {o.cuentaFin});
    return s;
}

} // namespace

// The position in this list is one less than the month number that Imprimir and the statement
// expect.
QStringList Periodos() {
    QStringList periodos;
    for (const QString& mes : NombresMeses())
        periodos << mes.toUpper();
    return periodos;
}

TSentencia Sentencia(TGlobalC& global, const TOpcionesReporte& o) {
    TSentencia s;
    // An asset with three impairment lines gives three rows, each with the same dete_acu, since
    // that amount comes from its balance row and not from the line; adding it up over the rows
    // would count it three times.
    if (o.detalle) {
        s.agregar(QStringLiteral("SELECT t.*, d.*, m.CODIGO codmat, m.DESMAT material, m.*, pc.CODIGO cuenta,"
                                 " pc.NOMBRE nomcuenta, m.MODELO, m.MARCA, m.SERIAL, m.DESCRIP,"
                                 " COALESCE(s.SADETERIORO, 0) + COALESCE(s.DETERIORO, 0) dete_acu"));
        s.agregar(Condiciones(global, o));
        s.agregar(QStringLiteral(" ORDER BY pc.CODIGO, m.CODIGO, d.DETRANSAID"));
        return s;
    }
    // Each asset once per account, however many impairment lines it has.
    s.agregar(QStringLiteral("SELECT x.cuenta, x.nomcuenta, SUM(x.ant) dete_ant, SUM(x.act) dete_act,"
                             " SUM(x.ant + x.act) dete_acu FROM (SELECT DISTINCT pc.CODIGO cuenta, pc.NOMBRE nomcuenta,"
                             " m.MATID, COALESCE(s.SADETERIORO, 0) ant, COALESCE(s.DETERIORO, 0) act"));
    // MATID is among the distinct columns so that two assets with equal amounts under one account
    // both count, while two lines of one asset with 100 for the month still add 100 and not 200.
    s.agregar(Condiciones(global, o));
    s.agregar(QStringLiteral(") x GROUP BY x.cuenta, x.nomcuenta ORDER BY 1"));
    return s;
}

QString Filtro(const TOpcionesReporte& o) {
    // Equality is tested first, so a single account is not shown as a range.
    if (o.cuentaIni == o.cuentaFin)
        return QStringLiteral("Cuenta ") + o.cuentaFin;
    if (!o.cuentaIni.isEmpty())
        return QStringLiteral("Desde cuenta ") + o.cuentaIni + QStringLiteral(" hasta cuenta ") + o.cuentaFin;
    return QStringLiteral("Hasta cuenta ") + o.cuentaFin;
}

bool Abrir(TGlobalC& global, const TOpcionesReporte& opciones) {
    return AbrirReporte(global.Datos().QGeneral, Sentencia(global, opciones), {});
}

bool Imprimir(TGlobalC& global, const TOpcionesReporte& o, const TDestinoReporte& destino) {
    const QString archivo = o.detalle ? kLayoutDetalle : kLayoutResumen;
    const QString filtro = Filtro(o);
    // The month must be from 1 to 12, as 1 reads the first name of the list.
    const QString periodo = NombresMeses().at(o.mes - 1);
    return ImprimirReporte(
        global, global.Datos().QGeneral,
        {.archivo = archivo,
         .nombre = QStringLiteral("Deterioros por codigo contable - ") + archivo,
         .faltante = QStringLiteral("No se encuentra el archivo "),
         .caja = TCajaFaltante::Advertencia,
         .especificos = false},
        [&global, filtro, periodo](const report::DataSource& fila) -> report::VariableHandler {
            // The row is held by reference and read at each request, so the major account's name
            // follows the row being printed. The name lookup is made once per handler and kept in
            // it.
            return [&global, &fila, filtro, periodo,
                    mayores = NombresMayores(global)](const QString& nombre) -> std::optional<QVariant> {
                const QString n = nombre.toLower();
                if (n == u"vnomemp")
                    return global.EmpresaNombre;
                if (n == u"vnitemp")
                    return global.EmpresaNit;
                if (n == u"vanio")
                    return global.AnoTrabajo;
                if (n == u"vciudademp")
                    return global.EmpresaCiudad;
                if (n == u"vperiodo")
                    return periodo;
                if (n == u"vfiltro")
                    return filtro;
                if (n == u"vnomctamayor")
                    return mayores(fila.value(QStringLiteral("cuenta")).toString());
                return std::nullopt;
            };
        },
        QStringLiteral("DataDeteXcc"), destino);
}

} // namespace UDatosDeterioroXcc
