/*
 * Lists the issues, exclusions or transfers of a date range through one common path. kTipos holds
 * the fixed texts and layouts of each kind, and Sentencia its query. Abrir leaves the rows in the
 * shared dataset QGeneral and Imprimir prints what is open there, so both need the same kind,
 * dates and option. The meaning of `opcion` depends on the kind: it filters issues, adds detail to
 * transfers and has no effect on exclusions.
 */
#include "reports/U_DatosRelaciones.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "documents/U_TiposMov.h"

#include <stdexcept>

namespace UDatosRelaciones {

namespace {

// A null `opcion` means the kind has no option, a null `layoutOpcion` that one layout serves both
// settings, and a null `vtitulo` that Imprimir supplies no title. A new kind needs an entry here,
// or Tipo throws, and a case in Sentencia, or the statement comes back empty.
constexpr TTipoRelacion kTipos[] = {
    {.relacion = TRelacion::Salidas,
     .clase = "TRepSalidas",
     .titulo = "Salidas Devolutivos",
     .grupo = "Rango de Salidas",
     .opcion = "Chksolocontab",
     .textoOpcion = "Mostrar solo salidas contabilizadas",
     .layout = "RepAF_SalidaDevolutivo.fr3",
     .layoutOpcion = nullptr,
     .vtitulo = "RELACION SALIDAS DE DEVOLUTIVOS  "},
    {.relacion = TRelacion::Exclusiones,
     .clase = "TRepExclusiones",
     .titulo = "Exclusion Devolutivos",
     .grupo = "Rango de Excluidos",
     .opcion = nullptr,
     .textoOpcion = nullptr,
     .layout = "RepAF_ExclusionDevolutivo.fr3",
     .layoutOpcion = nullptr,
     .vtitulo = "RELACION EXCLUSIONES DE DEVOLUTIVOS  "},
    {.relacion = TRelacion::Traslados,
     .clase = "TRepTraslados",
     .titulo = "Salidas Devolutivos",
     .grupo = "Rango de Traslados",
     .opcion = "ChkDetallado",
     .textoOpcion = "Detallado",
     .layout = "RepAF_InfTraslado.fr3",
     .layoutOpcion = "RepAF_InfTrasladoD.fr3",
     .vtitulo = nullptr},
};

// The two values follow the order of the placeholders, FECHA >= ? and then FECHA <= ?, in all
// three statements.
QVariantList Fechas(const QDate& desde, const QDate& hasta) {
    return {QDateTime(desde, QTime(0, 0)), QDateTime(hasta, QTime(0, 0))};
}

} // namespace

// The reference points into the constant table, so callers may keep it.
const TTipoRelacion& Tipo(TRelacion relacion) {
    for (const TTipoRelacion& t : kTipos)
        if (t.relacion == relacion)
            return t;
    throw std::logic_error("lista de documentos desconocida");
}

TSentencia Sentencia(TRelacion relacion, const QDate& desde, const QDate& hasta, bool opcion) {
    // One posted line is enough for the whole document to count as posted. EXISTS tests this
    // without joining the lines, which would repeat the document once per line. It relies on the
    // outer query naming TRANSA as t.
    const QString contabilizada =
        QStringLiteral("EXISTS (SELECT 1 FROM DETRANSA d WHERE d.TRANSAID = t.TRANSAID AND d.CONTABILIZADO = 'S')");
    TSentencia s;
    switch (relacion) {
    case TRelacion::Salidas:
        // The left joins keep issues without a recipient or destination. Imprimir reads TIPOSAL
        // from these rows, and since no column of that name is selected explicitly, the stars have
        // to stay.
        s.agregar(QStringLiteral("SELECT t.*, se.*, r.NOMBRE, CASE WHEN ") + contabilizada +
                      QStringLiteral(" THEN 'SI' ELSE 'NO' END contabilizado FROM TRANSA t"
                                     " LEFT JOIN TERCEROS r ON r.TERID = t.RECIBE"
                                     " LEFT JOIN SERVICIO se ON se.SERVICIOID = t.DESTINO"
                                     " WHERE t.TIPOMOV = 'SA' AND t.FECHA >= ? AND t.FECHA <= ?"
                                     " AND t.FECHASENTAD IS NOT NULL"),
                  Fechas(desde, hasta));
        if (opcion)
            s.y(contabilizada);
        break;
    case TRelacion::Exclusiones:
        // There is no condition on FECHASENTAD here, so documents where it is null are listed too.
        s.agregar(QStringLiteral("SELECT t.*, se.* FROM TRANSA t LEFT JOIN SERVICIO se ON se.SERVICIOID = t.ORIGEN"
                                 " WHERE t.TIPOMOV = 'EX' AND t.FECHA >= ? AND t.FECHA <= ?"),
                  Fechas(desde, hasta));
        break;
    case TRelacion::Traslados:
        // The join with DETRANSA yields a row per line. A transfer with three lines prints once
        // through DISTINCT, or three times when detailed, with each line's asset and cost. ORDER
        // BY 3 means trasnumero, so that column must stay third; being text, "10" sorts before
        // "9". COALESCE keeps a null prefix from making the whole number null. The inner joins
        // drop a transfer that lacks a person, a service or an asset.
        s.agregar(QStringLiteral("SELECT ") + QString(opcion ? QString() : QStringLiteral("DISTINCT ")) +
                      QStringLiteral(
                          "t.COSTOT, t.FECHA, COALESCE(t.CODPREFIJO, '') || t.NUMERO trasnumero, t.DETALLE,"
                          " en.NOMBRE nomentrega, re.NOMBRE nomrecibe, so.NOMSERVI serorigen, sd.NOMSERVI serdestino") +
                      QString(opcion ? QStringLiteral(", m.CODIGO codmat, m.DESCRIP, d.COSTOU") : QString()) +
                      QStringLiteral(" FROM TRANSA t INNER JOIN DETRANSA d ON d.TRANSAID = t.TRANSAID"
                                     " INNER JOIN TERCEROS en ON en.TERID = t.ENTREGA"
                                     " INNER JOIN TERCEROS re ON re.TERID = t.RECIBE"
                                     " INNER JOIN MATERIAL m ON m.MATID = d.MATID"
                                     " INNER JOIN SERVICIO so ON so.SERVICIOID = t.ORIGEN"
                                     " INNER JOIN SERVICIO sd ON sd.SERVICIOID = t.DESTINO"
                                     " WHERE t.TIPOMOV = 'TR' AND t.FECHA >= ? AND t.FECHA <= ?"
                                     " AND t.FECHASENTAD IS NOT NULL ORDER BY 3"),
                  Fechas(desde, hasta));
        break;
    }
    return s;
}

bool Abrir(TGlobalC& global, TRelacion relacion, const QDate& desde, const QDate& hasta, bool opcion) {
    return AbrirReporte(global.Datos().QGeneral, Sentencia(relacion, desde, hasta, opcion), {});
}

bool Imprimir(TGlobalC& global, TRelacion relacion, const QString& fechaInicial, const QString& fechaFinal, bool opcion,
              const TDestinoReporte& destino) {
    const TTipoRelacion& tipo = Tipo(relacion);
    // The option changes the layout only where a second one exists: detailed transfers use it,
    // while issues print with the same layout either way.
    const QString archivo = QString::fromLatin1(opcion && tipo.layoutOpcion ? tipo.layoutOpcion : tipo.layout);
    const QString filtro = QStringLiteral("Fecha de Corte: ") + fechaInicial + QStringLiteral(" al ") + fechaFinal;
    const QString titulo = tipo.vtitulo ? QString::fromLatin1(tipo.vtitulo) : QString();
    return ImprimirReporte(
        global, global.Datos().QGeneral,
        {.archivo = archivo,
         .faltante = QStringLiteral("No se encuentra el archivo "),
         .caja = TCajaFaltante::Advertencia},
        [&global, relacion, filtro, titulo](const report::DataSource& fila) -> report::VariableHandler {
            // `fila` is held by reference, so a variable is read from the row current when the
            // report asks for it; the texts are copies. Company variables are tried first and win
            // over a name handled below.
            return [&global, &fila, relacion, filtro, titulo](const QString& nombre) -> std::optional<QVariant> {
                const QString n = nombre.toLower();
                if (std::optional<QVariant> v = VariableEmpresa(global, n))
                    return v;
                if (n == u"vfiltro")
                    return filtro;
                // Transfers have no title in the table, so for them the variable falls through to
                // nullopt.
                if (n == u"vtitulo" && !titulo.isEmpty())
                    return titulo;
                if (n == u"vtiposal" && relacion == TRelacion::Salidas)
                    return TituloSubtipo(TTipoMov::SA, fila.value(QStringLiteral("TIPOSAL")).toString());
                return std::nullopt;
            };
        },
        QStringLiteral("Data"), destino);
}

} // namespace UDatosRelaciones
