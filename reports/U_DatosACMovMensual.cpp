/*
 * Builds, opens and prints the movement totals per account for one month of the working year.
 * Abrir runs the statement into the shared QGeneral dataset and Imprimir prints whatever that
 * dataset holds, so Abrir has to come first, with the same options. The range test, the variables
 * and the print settings sit outside the namespace and take the title or layout as arguments, so
 * that other movement reports can use them.
 */
#include "reports/U_DatosACMovMensual.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/report/DataSource.h"

bool CuentaEnRango(const QString& codigo, const TOpcionesMovimiento& o) {
    const QString c = codigo.trimmed(), inicio = o.cuentaIni.trimmed(), fin = o.cuentaFin.trimmed();
    // Text order puts a longer code after its own prefix: with the range "1605" to "1699",
    // "160505" is inside but "169905" is outside.
    if (!inicio.isEmpty() && c < inicio)
        return false;
    // Only "ZZ" opens the end. A blank end is a real bound that no code but an empty one
    // satisfies.
    return fin == u"ZZ" || c <= fin;
}

report::VariableHandler VariablesMovimiento(TGlobalC& global, const TOpcionesMovimiento& o, const QString& titulo,
                                            const report::DataSource& fila) {
    // The month name, the length and the account names are fixed when the handler is built; the
    // year and the row are read at each request. `global` and `fila` are held by reference and
    // must outlive the handler. Months count from 1 and the list from 0, so month 3 takes entry 2.
    report::VariableHandler propias =
        [&global, &fila, periodo = NombresMeses().value(o.mes - 1), largo = int(o.cuentaIni.size()),
         mayores = NombresMayores(global)](const QString& nombre) -> std::optional<QVariant> {
        const QString n = nombre.toLower();
        if (n == u"vanio")
            return global.AnoTrabajo;
        if (n == u"vperiod")
            return periodo;
        if (n == u"vlong")
            return largo;
        if (n == u"groupcode") {
            const int f = fila.fieldIndex(QStringLiteral("codigo"));
            // A missing column or the end of the rows gives an empty text, so the row is not read
            // past its end.
            return f < 0 || fila.eof() ? QString() : mayores(fila.value(f).toString().trimmed());
        }
        return std::nullopt;
    };
    return VariablesComunes(global, TOpcionesReporte{}, {.tituloPropio = titulo, .filtros = {}, .conAgrupacion = false},
                            fila, std::move(propias));
}

TImpresionReporte ImpresionMovimiento(const QString& archivo) {
    return {.archivo = archivo,
            .faltante = QStringLiteral("No se encuentra el archivo "),
            .caja = TCajaFaltante::Advertencia,
            .carpetaParametro = true};
}

namespace UDatosACMovMensual {

TSentencia Sentencia(TGlobalC& global, const TOpcionesMovimiento& o) {
    TSentencia s;
    // The year is the working one but the month is the option's. It is bound as two-character
    // text, "03" for March.
    s.agregar(QStringLiteral("SELECT p.CODIGO codigo, p.NOMBRE nombre, SUM(i.SALANTERIOR) salant,"
                             " SUM(i.INGRESOS) ingreso, SUM(i.EGRESOS) egreso, SUM(i.SALACTUAL) Salact"
                             " FROM IMPUTACI i INNER JOIN PLANCUENTAS p ON p.PUCID = i.PUCID"
                             " WHERE i.ANO = ? AND i.MES = ?"),
              {global.AnoTrabajo.toInt(), TLib::CerosIzq(o.mes, 2)});
    // The range adds to the WHERE clause, so it must come before the GROUP BY.
    TCondicionesReporte::Rango(s, QStringLiteral("p.CODIGO"), o.cuentaIni, o.cuentaFin, true);
    s.agregar(QStringLiteral(" GROUP BY p.CODIGO, p.NOMBRE"));
    return s;
}

bool Abrir(TGlobalC& global, const TOpcionesMovimiento& opciones) {
    // The statement has no ORDER BY; the order by code is asked for here.
    return AbrirReporte(global.Datos().QGeneral, Sentencia(global, opciones), QStringLiteral("codigo"));
}

bool Imprimir(TGlobalC& global, const TOpcionesMovimiento& o, const TDestinoReporte& destino) {
    // The options are captured by copy, while `global` stays a reference.
    return ImprimirReporte(
        global, global.Datos().QGeneral, ImpresionMovimiento(kLayout),
        [&global, o](const report::DataSource& fila) { return VariablesMovimiento(global, o, kTitulo, fila); },
        QStringLiteral("Data"), destino);
}

} // namespace UDatosACMovMensual
