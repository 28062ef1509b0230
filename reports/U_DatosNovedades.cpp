/*
 * Builds the query for the novelties, opens it in the shared dataset QGeneral and turns the open
 * rows into a printed report or a workbook. Abrir has to run first, because Imprimir and CreaExcel
 * run no query of their own and take whatever rows QGeneral holds. Imprimir uses its options only
 * for the filter line, so they must be the ones given to Abrir or the heading will not match the
 * rows. CreaExcel takes its headings and its fields from one table, kColumnas.
 */
#include "reports/U_DatosNovedades.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/report/DataSource.h"
#include "platform/report/Format.h"
#include "reports/U_LibroReporte.h"

namespace UDatosNovedades {

namespace {

// The sheet's columns: heading and the dataset column shown under it.
struct TColumnaNovedad {
    const char* columna;
    const char* titulo;
    // Must match a column or alias of Sentencia: MCODIGO, the NIT and NOM names and TNOVEDAD are
    // aliases there, while NUMERO, FECHA, FECHANOV and NOVEDAD arrive through n.*.
    const char* campo;
};
// Headings are placed by letter but values by position, one after another from column A, so the
// entries must run from A without a gap or values end up under the wrong heading.
constexpr TColumnaNovedad kColumnas[] = {
    {"A", "CODIGO", "MCODIGO"},
    {"B", "NOMBRE DEL ACTIVO", "DESMAT"},
    {"C", "NUMERO", "NUMERO"},
    {"D", "FECHA", "FECHA"},
    {"E", "TIPO DE NOVEDAD", "TNOVEDAD"},
    {"F", "NIT", "NITTERCERO"},
    {"G", "TERCERO", "NOMTERCERO"},
    {"H", "NIT REVISADO", "NITREVISA"},
    {"I", "REVISADO", "NOMREVISA"},
    {"J", "FECHA DE LA NOVEDAD", "FECHANOV"},
    {"K", "DESCRIPCION", "NOVEDAD"},
};

} // namespace

TSentencia Sentencia(TGlobalC& global, const TOpcionesNovedades& o) {
    // The frame's conditions for the user's permitted groups alone.
    const TOpcionesReporte marco;
    const TCondicionesReporte c(global, marco);
    TSentencia s;
    // The test on m.CODIGO also drops novelties without an asset, since a null code is not
    // different from '00' in SQL. The other left joins keep a novelty that has no third party,
    // reviewer or type, with those columns null.
    s.agregar(QStringLiteral("SELECT n.*, m.CODIGO MCODIGO, m.DESMAT, t.NIT NITTERCERO, t.NOMBRE NOMTERCERO,"
                             " rv.NIT NITREVISA, rv.NOMBRE NOMREVISA, tn.CODIGO TNOVEDAD FROM NOVEDAD n"
                             " LEFT JOIN MATERIAL m ON m.MATID = n.MATID LEFT JOIN TERCEROS t ON t.TERID = n.TERID"
                             " LEFT JOIN TERCEROS rv ON rv.TERID = n.REVISADO"
                             " LEFT JOIN TIPONOVEDAD tn ON tn.TIPONOVEDADID = n.TIPONOVEDADID"
                             " WHERE m.CODIGO <> '00'"));
    s.y(QStringLiteral("n.FECHASENTAD IS NOT NULL"));
    TCondicionesReporte::Rango(s, QStringLiteral("m.CODIGO"), o.articuloIni, o.articuloFin);
    const struct {
        const QString& valor;
        const char* columna;
    } exactos[] = {{o.tercero, "t.NIT"}, {o.revisado, "rv.NIT"}, {o.tipoNovedad, "tn.CODIGO"}};
    // A blank entry adds no condition. A filled one also excludes the novelties where that column
    // is null: with a third party typed, those without one disappear.
    for (const auto& e : exactos)
        if (!e.valor.trimmed().isEmpty())
            s.y(QString::fromLatin1(e.columna) + QStringLiteral(" = ?"), {e.valor.trimmed()});
    // Both ends count: 1 to 31 March binds 1 March 00:00 and 31 March 00:00.
    s.y(QStringLiteral("n.FECHA >= ? AND n.FECHA <= ?"),
        {QDateTime(o.desde, QTime(0, 0)), QDateTime(o.hasta, QTime(0, 0))});
    // Adds conditions, so it has to come before the ORDER BY is appended.
    c.Permitidos(s);
    s.agregar(QStringLiteral(" ORDER BY m.CODIGO, n.NUMERO"));
    return s;
}

// The article range is left out only when both ends keep their defaults, empty and "ZZ". With
// "100" and "ZZ" the text is "Artículos : 100 a ZZ" and eight blanks.
QString Filtros(const TOpcionesNovedades& o) {
    const QString blancos(8, u' ');
    QString texto;
    if (!(o.articuloIni.isEmpty() && o.articuloFin == u"ZZ"))
        texto += QStringLiteral("Artículos : ") + o.articuloIni.trimmed() + QStringLiteral(" a ") +
                 o.articuloFin.trimmed() + blancos;
    const struct {
        const char* etiqueta;
        const QString& valor;
    } partes[] = {{"Tercero : ", o.tercero}, {"Revisado: ", o.revisado}, {"Tipo Novedad: ", o.tipoNovedad}};
    for (const auto& p : partes)
        if (!p.valor.isEmpty())
            texto += QString::fromLatin1(p.etiqueta) + p.valor + blancos;
    return texto;
}

bool Abrir(TGlobalC& global, const TOpcionesNovedades& opciones) {
    return AbrirReporte(global.Datos().QGeneral, Sentencia(global, opciones), QStringLiteral("MCODIGO"));
}

bool Imprimir(TGlobalC& global, const TOpcionesNovedades& o, const TDestinoReporte& destino) {
    const TOpcionesReporte marco;
    const TVariablesReporte reporte{.filtros = Filtros(o), .conAgrupacion = false};
    // The handler captures the locals marco and reporte by reference, so it must not be kept
    // beyond this call.
    return ImprimirReporte(
        global, global.Datos().QGeneral, {.archivo = kLayout},
        [&global, &marco, &reporte](const report::DataSource& fila) {
            return VariablesComunes(global, marco, reporte, fila);
        },
        QStringLiteral("Data"), destino);
}

QString CreaExcel(TGlobalC& global) {
    TDatasetReporte filas(global.Datos().QGeneral);
    TLibroReporte libro(global, QStringLiteral("Novedades"));
    return libro.Escribir([&](TLibroReporte& l) {
        const sheet::CellStyle negrita{.bold = true};
        l.Combinar(QStringLiteral("A1:C1"), global.EmpresaNombre, negrita);
        l.Texto(QStringLiteral("D1"), QStringLiteral("FECHA"));
        l.Fecha(QStringLiteral("E1"), TLib::FechaServidor(global.Datos().BDActual).date());
        l.Combinar(QStringLiteral("F1:G1"), QString(), {.align = sheet::HorizontalAlign::Center});
        l.Combinar(QStringLiteral("A2:C2"), QStringLiteral("NIT ") + global.EmpresaNit, negrita);
        l.Combinar(QStringLiteral("A4:K4"), QStringLiteral("NOVEDADES"), TLibroReporte::EstiloTitulo());
        for (const TColumnaNovedad& c : kColumnas) {
            const QString columna = QString::fromLatin1(c.columna);
            l.Ancho(columna, 20);
            l.Texto(columna + u'5', QString::fromLatin1(c.titulo), TLibroReporte::EstiloTitulo());
        }
        sheet::CellStyle primera = TLibroReporte::EstiloCodigo();
        primera.align = sheet::HorizontalAlign::Left;
        int fila = 6;
        // Goes back to the first row, wherever an earlier reading left the dataset. With no rows
        // the workbook has headings only.
        for (filas.first(); !filas.eof(); filas.next(), ++fila) {
            l.Ir(QStringLiteral("A%1").arg(fila));
            // The comparison looks at the first letter alone, so a column "AA" would also get the
            // left-aligned style of the code.
            for (const TColumnaNovedad& c : kColumnas)
                l.Texto(report::formatValue(filas.value(QString::fromLatin1(c.campo))),
                        c.columna[0] == 'A' ? primera : TLibroReporte::EstiloCodigo());
        }
    });
}

} // namespace UDatosNovedades
