/*
 * Builds two asset reports, the loans for use and the write-offs between two dates, each in three
 * steps: compose the SQL statement, open it in QGeneral, write the open rows to a spreadsheet. The
 * two writers take no filters and run no query themselves. They read whatever QGeneral holds, so
 * the matching open function must have run just before, with nothing reopening QGeneral in
 * between. Column names and aliases of the SELECT are the link between statement and writer, so a
 * renamed alias must change in both.
 */
#include "reports/U_DatosHojasActivos.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/report/DataSource.h"
#include "platform/report/Format.h"
#include "reports/U_HojaReporte.h"
#include "reports/U_LibroReporte.h"

#include <QDateTime>
#include <QTime>

namespace UDatosHojasActivos {

namespace {

using H = sheet::HorizontalAlign;

QVariant Dia(const QDate& d) {
    return QDateTime(d, QTime(0, 0));
}

// The title cells of the loans for use: the report sheet's look with the border colour 10200148.
sheet::CellStyle TituloComodato() {
    sheet::CellStyle e = TLibroReporte::EstiloTitulo();
    e.borderColor = TLibroReporte::ColorHoja(10200148);
    return e;
}

// The cells of a row written as text, left-aligned.
sheet::CellStyle TextoIzquierda() {
    sheet::CellStyle e = TLibroReporte::EstiloCodigo();
    e.align = H::Left;
    return e;
}

} // namespace

// The parameters follow the order of the question marks: the day DIAS counts from, then month and
// year of SALAJUSTES. A loan ending ten days after `hoy` gives DIAS 10, one that ended three days
// before gives -3. DISTINCT folds the repeats that arise when an asset has several detail lines in
// the same document.
TSentencia SentenciaComodato(TGlobalC& global, const TOpcionesComodato& o) {
    const TOpcionesReporte marco;
    const TCondicionesReporte condiciones(global, marco);
    const int mes = TCondicionesReporte::MesDeTrabajo(global.MesTrabajo);
    TSentencia s;
    s.agregar(QStringLiteral("SELECT DISTINCT m.CODIGO, m.DESMAT, t.NUMDOC, t.FECHAINI, t.FECHAFIN,"
                             " CAST(t.FECHAFIN - CAST(? AS DATE) AS INTEGER) DIAS FROM MATERIAL m"
                             " INNER JOIN SALAJUSTES s ON s.MATID = m.MATID AND s.MES = ? AND s.ANO = ?"
                             " INNER JOIN DETRANSA d ON d.MATID = m.MATID"
                             " INNER JOIN TRANSA t ON t.TRANSAID = d.TRANSAID"
                             " WHERE COALESCE(s.LEASING, '') IN ('EC', 'C') AND t.NUMDOC IS NOT NULL"
                             " AND t.FECHAINI IS NOT NULL AND t.FECHAFIN IS NOT NULL"),
              {Dia(o.hoy), TLib::CerosIzq(mes, 2), global.AnoTrabajo.toInt()});
    if (o.proxVencer)
        s.y(QStringLiteral("t.FECHAFIN <= ?"), {Dia(o.corte)});
    // EXTRACT yields a number, so `mes` goes in as it is, whereas the MES column above gets the
    // text from CerosIzq.
    if (o.vencidoPeriodo)
        s.y(QStringLiteral("EXTRACT(MONTH FROM t.FECHAFIN) = ?"), {mes});
    // A loan ending on `corte` itself stays in; only earlier endings drop out.
    if (!o.incluirVencidos)
        s.y(QStringLiteral("t.FECHAFIN >= ?"), {Dia(o.corte)});
    condiciones.Permitidos(s);
    // The numbers are positions in the SELECT list: CODIGO, NUMDOC and FECHAINI. Moving a column
    // there changes the order of the report.
    s.agregar(QStringLiteral(" ORDER BY 1, 3, 4"));
    return s;
}

bool AbrirComodato(TGlobalC& global, const TOpcionesComodato& opciones) {
    return AbrirReporte(global.Datos().QGeneral, SentenciaComodato(global, opciones), {});
}

QString CreaExcelComodato(TGlobalC& global) {
    TDatasetReporte filas(global.Datos().QGeneral);
    TLibroReporte libro(global, QStringLiteral("Comodatos"));
    return libro.Escribir([&](TLibroReporte& l) {
        // Taken once, so that the date in row 1 and the time in row 2 belong to the same instant.
        const QDateTime ahora = QDateTime::currentDateTime();
        l.Combinar(QStringLiteral("A1:D1"), global.EmpresaNombre, EstiloHoja(true));
        l.Combinar(QStringLiteral("E1:F1"), FechaHoja(ahora), EstiloHoja(true, H::Right));
        l.Combinar(QStringLiteral("A2:D2"), QStringLiteral("NIT ") + global.EmpresaNit, EstiloHoja(true));
        l.Combinar(QStringLiteral("E2:F2"), HoraHoja(ahora), EstiloHoja(true, H::Right));
        sheet::CellStyle grande = TituloComodato();
        grande.fontSize = 15;
        l.Combinar(QStringLiteral("A3:F3"), QStringLiteral(" REPORTE DE COMODATOS\r"), grande);
        const char* titulos[] = {"CODIGO DEL BIEN", "DESCRIPCION DEL BIEN", "DOCUMENTO",
                                 "FECHA INICIAL",   "FECHA FINAL",          "DIAS PENDIENTE"};
        // Paired by position with `titulos`: a new column needs an entry in both, a higher loop
        // limit and wider merged ranges above.
        const char* campos[] = {"CODIGO", "DESMAT", "NUMDOC", "FECHAINI", "FECHAFIN", "DIAS"};
        l.Ir(QStringLiteral("A5"));
        for (int c = 0; c < 6; ++c) {
            l.Texto(QString::fromLatin1(titulos[c]), TituloComodato());
            l.Ancho(QString(QChar(u'A' + c)), 15);
        }
        int fila = 6;
        for (filas.first(); !filas.eof(); filas.next(), ++fila) {
            l.Ir(QStringLiteral("A%1").arg(fila));
            // Every value goes in as formatted text, dates and DIAS included.
            for (const char* campo : campos)
                l.Texto(report::formatValue(filas.value(QString::fromLatin1(campo))), TextoIzquierda());
        }
    });
}

// Both end days count. The range and the order go by the transaction's FECHA, while the date shown
// is FEC_BAJA of the asset, so the two can differ. Without DISTINCT each detail line gives its own
// row, and the ORDER BY may use columns that are not selected.
TSentencia SentenciaRelBajasFechas(TGlobalC& global, const QDate& desde, const QDate& hasta) {
    const TOpcionesReporte marco;
    const TCondicionesReporte condiciones(global, marco);
    TSentencia s;
    s.agregar(QStringLiteral("SELECT m.CODIGO, m.DESMAT, t.TIPOBAJA, m.FEC_BAJA FECHABAJA, m.BAJA_VAL VALOR"
                             " FROM TRANSA t INNER JOIN DETRANSA d ON d.TRANSAID = t.TRANSAID"
                             " INNER JOIN MATERIAL m ON m.MATID = d.MATID"
                             " WHERE t.FECHASENTAD IS NOT NULL AND t.TIPOSAL = 'BJ' AND t.FECHA >= ? AND t.FECHA <= ?"),
              {Dia(desde), Dia(hasta)});
    condiciones.Permitidos(s);
    s.agregar(QStringLiteral(" ORDER BY t.FECHA, t.TRANSAID, d.DETRANSAID"));
    return s;
}

bool AbrirRelBajasFechas(TGlobalC& global, const QDate& desde, const QDate& hasta) {
    return AbrirReporte(global.Datos().QGeneral, SentenciaRelBajasFechas(global, desde, hasta), {});
}

QString CreaExcelRelBajasFechas(TGlobalC& global) {
    TDatasetReporte filas(global.Datos().QGeneral);
    TLibroReporte libro(global, QStringLiteral("RelacionBajasFechas"));
    return libro.Escribir([&](TLibroReporte& l) {
        l.Combinar(QStringLiteral("A2:E2"), QStringLiteral("RELACIÓN DE BAJAS ENTRE FECHAS"),
                   TLibroReporte::EstiloTitulo());
        // These pass through fromLatin1, so they must stay plain ASCII; accented text needs
        // QStringLiteral, as in the heading above.
        const char* titulos[] = {"CODIGO DEL ACTIVO", "NOMBRE DEL ACTIVO", "TIPO DE BAJA", "FECHA DE BAJA",
                                 "VALOR DE BAJA"};
        l.Ir(QStringLiteral("A3"));
        for (int c = 0; c < 5; ++c) {
            l.Texto(QString::fromLatin1(titulos[c]), TLibroReporte::EstiloTitulo());
            l.Ancho(QString(QChar(u'A' + c)), 20);
        }
        const sheet::CellStyle primera = TextoIzquierda(), texto = TLibroReporte::EstiloCodigo(),
                               importe = TLibroReporte::EstiloImporte();
        // The positions are looked up once, before the loop, and serve for every row.
        const int campos[] = {filas.fieldIndex(QStringLiteral("CODIGO")), filas.fieldIndex(QStringLiteral("DESMAT")),
                              filas.fieldIndex(QStringLiteral("TIPOBAJA")),
                              filas.fieldIndex(QStringLiteral("FECHABAJA"))};
        const int valor = filas.fieldIndex(QStringLiteral("VALOR"));
        int fila = 4;
        for (filas.first(); !filas.eof(); filas.next(), ++fila) {
            l.Ir(QStringLiteral("A%1").arg(fila));
            for (int c = 0; c < 4; ++c)
                l.Texto(report::formatValue(filas.value(campos[c])), c == 0 ? primera : texto);
            const QVariant v = filas.value(valor);
            if (v.isNull())
                l.Vacia(QStringLiteral("E%1").arg(fila), importe);
            else
                l.Numero(v.toDouble(), importe);
        }
    });
}

} // namespace UDatosHojasActivos
