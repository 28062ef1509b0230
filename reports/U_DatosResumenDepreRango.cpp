/*
 * Produces the depreciation summary for a range of months in the working year, through the
 * statement and sort shared with UDatosResumenDepre. Terminos sets the range and Abrir leaves the
 * rows in QGeneral for Imprimir. Rehusar holds the checks on the months; Abrir does not repeat
 * them, so they belong before it.
 */
#include "reports/U_DatosResumenDepreRango.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/interaction/Service.h"

#include <QDate>

namespace UDatosResumenDepreRango {

TTerminosResumen Terminos(TGlobalC& global, const TOpcionesReporte& o) {
    const TCondicionesReporte c(global, o);
    const bool niif = c.Tabla() == u"SALAJUSTESNIIF";
    TTerminosResumen t;
    t.ano = global.AnoTrabajo.toInt();
    t.mesInicial = o.mes;
    t.mesFinal = o.mesFinal;
    t.tabla = c.Tabla();
    t.valor = c.ColumnaValor();
    // The NIIF accounts apply whenever the NIIF table is used, whatever the company type, unlike
    // in the monthly summary.
    t.cuenta = UDatosResumenDepre::CuentaCredito(niif);
    // Falls back to the account's ordinary code when CODIGO2649 is null.
    if (niif && c.TipoEmpresa() == u"E")
        t.codigo = QStringLiteral("COALESCE(p.CODIGO2649, p.CODIGO)");
    // Also brings in the joins and columns for depreciation within and before the range.
    t.entrePeriodos = true;
    t.parcial = false;
    t.costoCero = false;
    t.bajaDetalleDelActivo = true;
    return t;
}

TSentencia Sentencia(TGlobalC& global, const TOpcionesReporte& opciones) {
    return UDatosResumenDepre::SentenciaResumen(global, opciones, Terminos(global, opciones));
}

// An empty result lets the report go on; otherwise the warning has been shown and the name
// returned tells which month failed.
QString Rehusar(TGlobalC& global, const TOpcionesReporte& o) {
    interaction::Service& ui = interaction::service();
    if (o.mes > o.mesFinal) {
        ui.warning(QStringLiteral("Periodo inicial mayor a periodo final"));
        return QStringLiteral("CmbMes");
    }
    // A period above 12 is read as December, since a larger month would make the date invalid.
    const int ultimoMes = qMin(global.LeeVariable(QStringLiteral("GAF_ULTPERIODOCREA")).toInt(), 12);
    const QDate ultimo(global.LeeVariable(QStringLiteral("GAF_ULTANOCREA")).toInt(), ultimoMes, 20);
    // Day 19 against day 20 lets the last created month itself pass: with May 2024 created, a
    // final month of 5 passes and 6 is refused. Unset variables read as 0 give an invalid date and
    // refuse too.
    if (!ultimo.isValid() || QDate(global.AnoTrabajo.toInt(), o.mesFinal, 19) > ultimo) {
        ui.warning(QStringLiteral("No se ha creado hasta el periodo ") + TLib::CerosIzq(o.mesFinal, 2) +
                   QStringLiteral(". No se puede generar el reporte"));
        return QStringLiteral("CmbFin");
    }
    return {};
}

bool Abrir(TGlobalC& global, const TOpcionesReporte& opciones) {
    return AbrirReporte(global.Datos().QGeneral, Sentencia(global, opciones), UDatosResumenDepre::Orden(opciones));
}

bool Imprimir(TGlobalC& global, const TOpcionesReporte& opciones, const TDestinoReporte& destino) {
    const QString archivo = opciones.detalle ? kLayoutDetalle : kLayoutResumen;
    const QString mes = QStringLiteral("MES: ") + opciones.nombreMes + QStringLiteral(" a ") + opciones.nombreMesFinal +
                        QStringLiteral(" - ") + global.AnoTrabajo;
    return ImprimirReporte(
        global, global.Datos().QGeneral,
        {.archivo = archivo, .nombre = QStringLiteral("Resumen de Depreciaciones - ") + archivo},
        [&](const report::DataSource& fila) {
            // Answers `vmes` with the whole range in place of a single month; returning nothing
            // leaves other names to the common variables. The text is captured by value because
            // the handler outlives this call.
            return VariablesComunes(global, opciones, UDatosResumenDepre::Variables(opciones), fila,
                                    [mes](const QString& nombre) -> std::optional<QVariant> {
                                        if (nombre.compare(u"vmes", Qt::CaseInsensitive) == 0)
                                            return mes;
                                        return std::nullopt;
                                    });
        },
        QStringLiteral("Data"), destino);
}

} // namespace UDatosResumenDepreRango
