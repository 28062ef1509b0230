/*
 * Computes the accumulated depreciation and net cost of each selected asset and writes them to a
 * workbook. Leer runs Sentencia and turns each row into a TLinea, and CreaExcel writes the list it
 * is given without querying again. Leer takes the columns by position, so the select list and the
 * indexes in Leer have to change together.
 */
#include "reports/U_DatosReclaBienes.h"

#include "app/U_GlobalC.h"
#include "reports/U_HojaReporte.h"
#include "reports/U_LibroReporte.h"

#include <QDateTime>

namespace UDatosReclaBienes {

TSentencia Sentencia(TGlobalC& global, const TOpciones& o) {
    TSentencia s;
    // The inner join with the sums leaves out assets without a balance row. The sums and the
    // latest VALORCOMP cover all periods; only the appraisal and the accounting group depend on
    // the chosen month, and without a row for it they are 0 and null. The month is bound as
    // two-digit text, 3 as "03".
    s.agregar(QStringLiteral(
                  "SELECT m.MATID, m.CODIGO, m.DESCRIP, m.GRUPMATID, gm.CODIGO GRUPO, g.CODIGO CODCRUPOCONT,"
                  " g.DESCRIP NOMCRUPOCONT, COALESCE(sm.AVALUO, 0) AVALUO,"
                  " (SELECT FIRST 1 u.VALORCOMP FROM SALAJUSTES u WHERE u.MATID = m.MATID ORDER BY u.ANO DESC,"
                  " u.MES DESC) VALORCOMP, m.DEPRECIACION, t.DEP, m.AUMENTO, t.AUM, m.DISMINUCION, t.DIS,"
                  " m.DETERIORO, t.DET"
                  " FROM MATERIAL m INNER JOIN GRUPMAT gm ON gm.GRUPMATID = m.GRUPMATID"
                  " INNER JOIN (SELECT a.MATID, SUM(a.DEPRECIACION) DEP, SUM(a.AUMENTO) AUM, SUM(a.DISMINUCION) DIS,"
                  " SUM(a.DETERIORO) DET FROM SALAJUSTES a GROUP BY a.MATID) t ON t.MATID = m.MATID"
                  " LEFT JOIN SALAJUSTES sm ON sm.MATID = m.MATID AND sm.ANO = ? AND sm.MES = ?"
                  " LEFT JOIN GCMAT g ON g.GCMATID = sm.GCMATID WHERE 1 = 1"),
              {global.AnoTrabajo.toInt(), QStringLiteral("%1").arg(o.mes, 2, 10, QLatin1Char('0'))});
    // The fixed "1 = 1" gives the statement a WHERE even when no filter applies, so every
    // condition can be added the same way.
    RangoAbierto(s, QStringLiteral("m.CODIGO"), o.articuloIni, o.articuloFin);
    RangoAbierto(s, QStringLiteral("gm.CODIGO"), o.grupoIni, o.grupoFin);
    if (o.noIncluirBajas)
        s.y(QStringLiteral("m.FEC_BAJA IS NULL"));
    TCondicionesReporte(global, TOpcionesReporte{}).Permitidos(s);
    s.agregar(QStringLiteral(" ORDER BY m.CODIGO"));
    return s;
}

namespace {

// The card's value plus the rows' sum, 0 when the sum is empty.
double Acumulado(const QVariant& tarjeta, const QVariant& suma) {
    // A card value of 100 with a sum of 50 gives 150, but with a null sum the result is 0 and the
    // card's 100 is not counted. SUM is null only when the column is null in all the asset's rows.
    // A null card value counts as 0.
    return suma.isNull() ? 0 : tarjeta.toDouble() + suma.toDouble();
}

} // namespace

QList<TLinea> Leer(TGlobalC& global, const TOpciones& o) {
    QList<TLinea> lineas;
    LeerFilas(global, Sentencia(global, o), [&lineas](const QVariantList& v) {
        // Positions 0, 3 and 4 (MATID, GRUPMATID and GRUPO) are not used. From 9 on the columns
        // come in pairs, the card's value and then the rows' sum.
        TLinea l{.codigo = v.at(1).toString(),
                 .descrip = v.at(2).toString(),
                 .codGrupoCont = v.at(5).toString(),
                 .nomGrupoCont = v.at(6).toString(),
                 .avaluo = v.at(7).toDouble(),
                 .valorComp = v.at(8).toDouble()};
        l.depreciacion = Acumulado(v.at(9), v.at(10));
        // Purchase value plus increases, less decreases, depreciation and impairment: 1000 + 200 -
        // 50 - 300 - 100 = 750. The depreciation must already be set, as it is subtracted here.
        l.neto = l.valorComp + Acumulado(v.at(11), v.at(12)) - Acumulado(v.at(13), v.at(14)) - l.depreciacion -
                 Acumulado(v.at(15), v.at(16));
        lineas.append(l);
    });
    return lineas;
}

QString CreaExcel(TGlobalC& global, const QList<TLinea>& lineas) {
    TLibroReporte libro(global, QStringLiteral("ReclasificacionBienes"));
    return libro.Escribir([&](TLibroReporte& l) {
        sheet::CellStyle negrita;
        negrita.bold = true;
        l.Combinar(QStringLiteral("A1:D1"), global.EmpresaNombre, negrita);
        for (const char* c : {"E1", "F1", "J1", "C2", "D2", "E2", "F2"})
            l.Vacia(QString::fromLatin1(c), negrita);
        sheet::CellStyle derecha;
        derecha.align = sheet::HorizontalAlign::Right;
        // Taken once, so the date and the time in the heading belong to the same moment.
        const QDateTime ahora = QDateTime::currentDateTime();
        l.Combinar(QStringLiteral("G1:I1"), FechaHoja(ahora), derecha);
        l.Combinar(QStringLiteral("A2:B2"), QStringLiteral("NIT ") + global.EmpresaNit, negrita);
        l.Combinar(QStringLiteral("G2:I2"), HoraHoja(ahora), derecha);
        // A changed copy for the main title; the column titles below use EstiloTitulo as it comes.
        sheet::CellStyle titulo = TLibroReporte::EstiloTitulo();
        titulo.verticalAlign = sheet::VerticalAlign::Center;
        titulo.fontSize = 15;
        l.Combinar(QStringLiteral("A3:G3"), QStringLiteral(" REPORTE DE RECLASIFICACION DE BIENES\r"), titulo);
        const char* titulos[] = {"CODIGO DEL BIEN",
                                 "DESCRIPCION DEL BIEN",
                                 "GRUPO CONTABLE DE ORIGEN",
                                 "VALOR NETO DE RELIZACION (VR AVALUO)",
                                 "VALOR ACTUAL DE REALIZACION",
                                 "DEPRECIACION ACUMULADA",
                                 "COSTO NETO"};
        // The letter comes from the index, 0 for A up to 6 for G. The count, the titles and the
        // letters written for each line below must stay in step.
        for (int c = 0; c < 7; ++c) {
            const QString columna(QChar(u'A' + c));
            l.Texto(columna + QStringLiteral("5"), QString::fromLatin1(titulos[c]), TLibroReporte::EstiloTitulo());
            l.Ancho(columna, 15);
        }
        sheet::CellStyle texto = TLibroReporte::EstiloCodigo();
        texto.align = sheet::HorizontalAlign::Left;
        sheet::CellStyle importe = TLibroReporte::EstiloImporte();
        importe.align = sheet::HorizontalAlign::Left;
        int r = 6;
        // Row 5 holds the titles, so three assets fill rows 6 to 8, and an empty list leaves only
        // the headings.
        for (const TLinea& f : lineas) {
            const QString n = QString::number(r++);
            l.Texto(QStringLiteral("A") + n, f.codigo, texto);
            l.Texto(QStringLiteral("B") + n, f.descrip, texto);
            // An asset without an accounting group in the chosen month shows just " - ".
            l.Texto(QStringLiteral("C") + n, f.codGrupoCont + QStringLiteral(" - ") + f.nomGrupoCont, texto);
            l.Numero(QStringLiteral("D") + n, f.avaluo, importe);
            l.Numero(QStringLiteral("E") + n, f.valorComp, importe);
            l.Numero(QStringLiteral("F") + n, f.depreciacion, importe);
            l.Numero(QStringLiteral("G") + n, f.neto, importe);
        }
    });
}

} // namespace UDatosReclaBienes
