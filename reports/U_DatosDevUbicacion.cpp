/*
 * Lists the assets of the working month by location, optionally for one inventory account, and
 * prints them with their condition. CuentaValida is meant to run first, because Sentencia looks
 * the account up again without reporting a missing one. Abrir then fills the shared query
 * QGeneral, and Imprimir prints those rows, adding its own variables to the common inventory ones.
 */
#include "reports/U_DatosDevUbicacion.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/interaction/Service.h"
#include "platform/report/DataSource.h"
#include "reports/U_InventarioBienes.h"

#include <memory>

namespace UDatosDevUbicacion {

// A blank account passes, as it means no account filter. Otherwise the code must have a PUCID in
// PLANCUENTAS; an empty answer counts as not found, and the warning is shown before returning
// false.
bool CuentaValida(TGlobalC& global, const TOpciones& o) {
    const QString cuenta = o.cuenta.trimmed();
    if (cuenta.isEmpty() ||
        !global.BuscarCampo(cuenta, QStringLiteral("PLANCUENTAS"), QStringLiteral("PUCID"), QStringLiteral("CODIGO"))
             .isEmpty())
        return true;
    interaction::service().warning(QStringLiteral("Código contable no existe!"));
    return false;
}

TSentencia Sentencia(TGlobalC& global, const TOpciones& o) {
    const TCondicionesReporte c(global, o.comunes);
    const int ano = global.AnoTrabajo.toInt();
    const int mes = global.PeriodoActual().toInt();
    const QDate ultimo = TLib::UltimoDiaMes(mes, ano);
    // An empty write-off date is read as the last day of the month after (of December: a year on).
    const QDate sinBaja = mes == 12 ? QDate(ano + 1, 12, 31) : TLib::UltimoDiaMes(mes + 1, ano);
    const QString cuenta = o.cuenta.trimmed();
    TSentencia s;
    // The location is left joined, with blanks in place of NULL, so that the join itself loses no
    // asset without one. The condition gets the alias edo, the name by which Imprimir finds it.
    s.agregar(QStringLiteral("SELECT COALESCE(u.CODUBICA, '') CODUBICA, COALESCE(u.NOMUBICA, '') NOMUBICA, "
                             "s.ESTADO edo, ") +
              ColumnasBien(c.ColumnaValor(), o.descripcion) + QStringLiteral(", s.* FROM ") + c.Tabla() +
              QStringLiteral(" s INNER JOIN MATERIAL m ON m.MATID = s.MATID"
                             " LEFT JOIN UBICACION u ON u.UBICACIONID = s.UBICACIONID"));
    // GCMAT serves only the account condition below, so both depend on the same test; adding that
    // condition alone would leave the alias g undefined.
    if (!cuenta.isEmpty())
        s.agregar(QStringLiteral(" INNER JOIN GCMAT g ON g.GCMATID = s.GCMATID"));
    s.agregar(QStringLiteral(" WHERE s.ANO = ? AND s.MES = ? AND m.CODIGO <> '00'"), {ano, global.PeriodoActual()});
    c.Permitidos(s);
    const QDateTime hasta(ultimo, QTime(0, 0));
    s.y(QStringLiteral("m.FECCOMPRA <= ?"), {hasta});
    // The date standing in for an empty write-off is later than the month's end, so such assets
    // pass. For March 2024 it is 30 April, after 31 March, whereas an asset written off on 31
    // March fails the strict comparison.
    s.y(QStringLiteral("COALESCE(m.FEC_BAJA, ?) > ?"), {QDateTime(sinBaja, QTime(0, 0)), hasta});
    // `compra` and `baja` are passed as false; the purchase and write-off dates are already tested
    // just above.
    TCondicionesReporte::EnElMes(s, ano, mes, {.compra = false, .baja = false, .inicio = true});
    TCondicionesReporte::Rango(s, QStringLiteral("u.CODUBICA"), o.ubicacionIni, o.ubicacionFin, true);
    // CTA_INV holds a PUCID, not the typed code, hence the lookup.
    if (!cuenta.isEmpty())
        s.y(QStringLiteral("g.CTA_INV = ?"),
            {global
                 .BuscarCampo(cuenta, QStringLiteral("PLANCUENTAS"), QStringLiteral("PUCID"), QStringLiteral("CODIGO"))
                 .toInt()});
    if (!o.existenciaCero)
        s.y(QStringLiteral("m.EXISTENCIA > 0"));
    // The switch swaps one set for the other: either the excluded assets alone or the ones not
    // excluded, never both together.
    s.y(o.soloExcluidos ? QStringLiteral("m.FECEXCLUSION IS NOT NULL") : QStringLiteral("m.FECEXCLUSION IS NULL"));
    s.agregar(QStringLiteral(" ORDER BY 1, 2"));
    return s;
}

QString Filtros(const TOpciones& o) {
    const QString cuenta = o.cuenta.trimmed();
    return QStringLiteral("Ubicación: ") + TextoRango(o.ubicacionIni, o.ubicacionFin, QStringLiteral("Todas")) +
           QString(6, u' ') +
           (cuenta.isEmpty() ? QStringLiteral("Código contable: Todos")
                             : QStringLiteral("  Código contable: ") + cuenta);
}

QString Estado(const QString& edo) {
    // Trimmed first, so a code padded with blanks still matches; an empty one falls through to the
    // two blanks.
    const QString e = edo.trimmed();
    if (e == u"B")
        return QStringLiteral("BUENO");
    if (e == u"R")
        return QStringLiteral("REGULAR");
    if (e == u"M")
        return QStringLiteral("MALO");
    return QStringLiteral("  ");
}

bool Abrir(TGlobalC& global, const TOpciones& o) {
    return AbrirReporte(global.Datos().QGeneral, Sentencia(global, o), QString());
}

bool Imprimir(TGlobalC& global, const TOpciones& o, const TDestinoReporte& destino) {
    // The title follows the table the rows are read from, so it agrees with the book in use.
    const bool niif = TCondicionesReporte(global, o.comunes).Tabla() != u"SALAJUSTES";
    auto fichas = std::make_shared<TFichasInventario>(global);
    const TVariablesReporte reporte =
        VariablesInventario(global,
                            niif ? QStringLiteral("INVENTARIO NIIF DE BIENES POR UBICACION ")
                                 : QStringLiteral("INVENTARIO DE BIENES POR UBICACION "),
                            Filtros(o), o.caracteristicas, {.columnaEstado = QStringLiteral("edo")}, fichas);
    // Both datasets are locals and the handler below keeps a reference to `filas`, so none of the
    // handlers may be used after this call returns. The layout sees them as "Data" and "Detalle".
    TDatasetReporte filas(global.Datos().QGeneral);
    TFilaActual detalle(filas);
    report::VariableHandler propias = [o, &filas](const QString& nombre) -> std::optional<QVariant> {
        const QString n = nombre.toLower();
        if (n == u"vnewpage")
            return o.hoja;
        if (n == u"vdescrip")
            return o.descripcion;
        if (n == u"vestado") {
            // If the column is absent the condition is taken as empty and prints as two blanks.
            const int f = filas.fieldIndex(QStringLiteral("edo"));
            return Estado(f < 0 ? QString() : filas.value(f).toString());
        }
        return std::nullopt;
    };
    return ImprimirArchivoReporte(global, {.archivo = kLayout},
                                  {{QStringLiteral("Data"), &filas}, {QStringLiteral("Detalle"), &detalle}},
                                  VariablesComunes(global, o.comunes, reporte, filas, std::move(propias)), destino);
}

} // namespace UDatosDevUbicacion
