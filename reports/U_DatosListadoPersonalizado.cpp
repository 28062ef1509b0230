/*
 * Lists assets with the columns the user left ticked and writes them to a workbook. Leer runs the
 * statement from Sentencia and passes each row through Calcular, which appends three derived
 * values; CreaExcel then picks cells out of those rows. TCampo is the shared index: it must match
 * the select list up to kEstado and the append order in Calcular after it. Casillas is the single
 * table from which the sheet takes its titles, column order and formats.
 */
#include "reports/U_DatosListadoPersonalizado.h"

#include "app/U_GlobalC.h"
#include "platform/interaction/Service.h"
#include "posting/U_GlobalAC.h"
#include "reports/U_DatosHojaVida.h"
#include "reports/U_LibroReporte.h"

#include <QDateTime>

namespace UDatosListadoPersonalizado {

// Built once and returned by reference. The order here is the order on the sheet, and an entry
// with a null `nombre` is always written because it has no box to clear. A box's `nombre` is what
// TOpciones::sinMarcar is compared with, so renaming it in one place only would leave the column
// on the sheet even when the box is cleared.
const QList<TCasillaListado>& Casillas() {
    using F = TFormato;
    static const QList<TCasillaListado> casillas{
        {.nombre = nullptr,
         .rotulo = nullptr,
         .celdas = {{"COD MATERIAL", kCodigo, F::Texto}, {"NOM MATERIAL", kMaterial, F::Texto}}},
        {.nombre = "ChkGrBien",
         .rotulo = "Grupo del bien",
         .celdas = {{"COD GRUPO MAT", kCodGr, F::Texto}, {"NOM GRUPO MAT", kGrDescrip, F::Texto}}},
        {.nombre = "ChkGrContable",
         .rotulo = "Grupo contable",
         .celdas = {{"COD GRUPO CONTABLE", kCodGc, F::Texto}, {"NOM GRUPO CONTABLE", kGcDescrip, F::Texto}}},
        {.nombre = "ChkServicio",
         .rotulo = "Servicio",
         .celdas = {{"COD SERVICIO", kCodServi, F::Texto}, {"NOM SERVICIO", kNomServi, F::Texto}}},
        {.nombre = "ChkUbicacion",
         .rotulo = "Ubicación",
         .celdas = {{"COD UBICACION", kCodUbica, F::Texto}, {"NOM UBICACION", kNomUbica, F::Texto}}},
        {.nombre = "ChkResponsable",
         .rotulo = "Responsable ",
         .celdas = {{"NIT RESPONSABLE", kNitRes, F::Texto}, {"NOM RESPONSABLE", kNomRes, F::Texto}}},
        {.nombre = "ChkSerial", .rotulo = "Serial", .celdas = {{"SERIAL", kSerial, F::Texto}}},
        {.nombre = "ChkTipAdquisicion",
         .rotulo = "Tipo de adquisición",
         .celdas = {{"TIPO ADQUISICION", kTAdquisicion, F::Texto}}},
        {.nombre = "ChkValCompra", .rotulo = "Valor de compra", .celdas = {{"VALOR COMPRA", kValorComp, F::Importe}}},
        {.nombre = "chkCostoAjustado",
         .rotulo = "Costo Ajustado",
         .celdas = {{"COSTO AJUSTADO", kCostoAjustado, F::Importe}}},
        {.nombre = "ChkDepreciacion",
         .rotulo = "Depreciación a la fecha",
         .celdas = {{"DEPRECIACIÓN A LA FECHA", kTDeprec, F::Importe}}},
        {.nombre = "ChkMesesDepreciados",
         .rotulo = "Meses depreciados",
         .celdas = {{"MESES DEPRECIADOS", kMesesDepreciados, F::Importe}}},
        {.nombre = "ChkValActual", .rotulo = "Valor Actual", .celdas = {{"VALOR ACTUAL", kValorActual, F::Importe}}},
        {.nombre = "ChkProveedor",
         .rotulo = "Proveedor",
         .celdas = {{"NIT PROVEEDOR", kNitPro, F::Texto}, {"NOM PROVEEDOR", kNomPro, F::Texto}}},
        {.nombre = "ChkNumCompra", .rotulo = "Numero compra", .celdas = {{"NRO COMPRA", kNroCompra, F::Texto}}},
        {.nombre = "ChkValorSalvamento",
         .rotulo = "Valor Salvamento",
         .celdas = {{"VALOR SALVAMENTO", kSalvamento, F::Importe}}},
        {.nombre = "ChkFechaCompra",
         .rotulo = "Fecha de Compra",
         .celdas = {{"FECHA DE COMPRA", kFecCompra, F::Fecha}}},
        {.nombre = "ChkFechaEntrada",
         .rotulo = "Fecha de la entrada",
         .celdas = {{"FECHA DE LA ENTRADA", kFechaEn, F::Fecha}}},
        {.nombre = "ChkTipoAdqui",
         .rotulo = "Tipo de adquisición Entrada",
         .celdas = {{"TIPO ADQUICISION ENTRADA", kTipoAdqui, F::Libre}}},
        {.nombre = "chkEstadoBien", .rotulo = "Estado del Bien", .celdas = {{"ESTADO DEL BIEN", kEstado, F::Libre}}},
    };
    return casillas;
}

// A blank group passes, since Sentencia then adds no group condition. Otherwise an empty answer
// from the lookup by code means that the group does not exist.
bool VerificarGrupo(TGlobalC& global, const TOpciones& o) {
    const QString grupo = o.grupo.trimmed();
    if (grupo.isEmpty() ||
        !global.BuscarCampo(grupo, QStringLiteral("GRUPMAT"), QStringLiteral("GRUPMATID"), QStringLiteral("CODIGO"))
             .isEmpty())
        return true;
    interaction::service().warning(QStringLiteral("Código de grupo de material ") + grupo +
                                   QStringLiteral(" no existe!"));
    return false;
}

// The select list must stay in the order of TCampo, because the rows are read by position.
// DETRANSA and TRANSA are left joined, but the condition on FECHASENTAD drops rows without a
// posted "EN" document, so an asset with no posted entry is missing and one with two posted entry
// lines appears twice. COALESCE keeps the depreciation total from turning null when only one of
// its two parts is null.
TSentencia Sentencia(TGlobalC& global, const TOpciones& o) {
    TSentencia s;
    s.agregar(QStringLiteral(
                  "SELECT m.CODIGO, m.DESMAT MATERIAL, s.VALORCOMP, s.VUTIL, s.AUMENTO, s.SAAUMENTO, s.DISMINUCION,"
                  " s.SADISMINUCION, s.DETERIORO, s.SADETERIORO,"
                  " COALESCE(s.SADEPRECIACION, 0) + COALESCE(s.DEPRECIACION, 0) TDEPREC,"
                  " gm.CODIGO codgr, gm.DESCRIP grdescrip, g.CODIGO codgc, g.DESCRIP gcdescrip, se.CODSERVI,"
                  " se.NOMSERVI, u.CODUBICA, u.NOMUBICA, tr.NIT nitres, tr.NOMBRE nomres, m.SERIAL, m.TADQUISICION,"
                  " tp.NIT nitpro, tp.NOMBRE nompro, m.NROCOMPRA, s.SALVAMENTO, m.FECCOMPRA, t.FECHA fechaEn,"
                  " t.TIPOSAL tipoadqui,"
                  " CASE s.ESTADO WHEN 'B' THEN 'Bueno' WHEN 'R' THEN 'Regular' WHEN 'M' THEN 'Malo' ELSE '' END estado"
                  " FROM MATERIAL m INNER JOIN SALAJUSTES s ON s.MATID = m.MATID AND s.ANO = ? AND s.MES = ?"
                  " LEFT JOIN DETRANSA d ON d.MATID = m.MATID"
                  " LEFT JOIN TRANSA t ON t.TRANSAID = d.TRANSAID AND t.TIPOMOV = 'EN'"
                  " LEFT JOIN GRUPMAT gm ON gm.GRUPMATID = m.GRUPMATID LEFT JOIN GCMAT g ON g.GCMATID = s.GCMATID"
                  " LEFT JOIN SERVICIO se ON se.SERVICIOID = s.SERVICIOID"
                  " LEFT JOIN UBICACION u ON u.UBICACIONID = s.UBICACIONID"
                  " LEFT JOIN TERCEROS tr ON tr.TERID = s.RESPONSABLE LEFT JOIN TERCEROS tp ON tp.TERID = m.PROVEEDOR"
                  " WHERE m.CODIGO <> '' AND t.FECHASENTAD IS NOT NULL"),
              {global.AnoTrabajo.toInt(), global.PeriodoActual()});
    UDatosHojaVida::RangoHoja(s, QStringLiteral("m.CODIGO"), o.articuloIni, o.articuloFin);
    // FIRST 1 keeps the subquery to a single value even if several groups share the code; without
    // it the comparison would fail on more than one row.
    if (!o.grupo.trimmed().isEmpty())
        s.y(QStringLiteral("m.GRUPMATID = (SELECT FIRST 1 x.GRUPMATID FROM GRUPMAT x WHERE x.CODIGO = ?)"),
            {o.grupo.trimmed()});
    if (o.excluirBajas)
        s.y(QStringLiteral("m.FEC_BAJA IS NULL"));
    // The conditions have to be added before the ORDER BY below, which closes the statement.
    TCondicionesReporte(global, TOpcionesReporte{}).Permitidos(s);
    s.agregar(QStringLiteral(" ORDER BY m.CODIGO"));
    return s;
}

// Adjusted cost is the purchase value plus both increases, less both decreases and both
// impairments. With purchase 1000, increases 100 and 100, one decrease of 50 and one impairment of
// 50, it is 1100; with useful life 60 and depreciation 220, the months are 60 * 220 / 1100 = 12
// and the current value is 1100 - 220 = 880.
void Calcular(QVariantList& f) {
    const auto n = [&f](TCampo c) { return f.at(c).toDouble(); };
    const double ajustado = n(kValorComp) + (n(kAumento) + n(kSaAumento)) - (n(kSaDisminucion) + n(kDisminucion)) -
                            (n(kSaDeterioro) + n(kDeterioro));
    // Months stay 0 when life, depreciation or adjusted cost is 0; the test on the adjusted cost
    // also prevents a division by zero.
    const double meses = n(kVutil) != 0 && n(kTDeprec) != 0 && ajustado != 0 ? n(kVutil) * n(kTDeprec) / ajustado : 0;
    // Cutting the row to the 31 statement columns puts the appended values exactly at
    // kCostoAjustado, kMesesDepreciados and kValorActual, and makes a second call on the same row
    // replace them instead of adding more. The append order below must follow the enum.
    f.resize(kCostoAjustado);
    f << ajustado << meses << ajustado - n(kTDeprec);
}

QList<QVariantList> Leer(TGlobalC& global, const TOpciones& o) {
    QList<QVariantList> filas;
    // The callback receives a constant row, so a copy is extended and then moved into the list.
    LeerFilas(global, Sentencia(global, o), [&filas](const QVariantList& v) {
        QVariantList f = v;
        Calcular(f);
        filas.append(std::move(f));
    });
    return filas;
}

// Flattens the ticked boxes into one column list, used for both the titles and the data so that
// they stay aligned. `filas` must come from Leer, since the computed columns are read at positions
// beyond the statement's own.
QString CreaExcel(TGlobalC& global, const TOpciones& o, const QList<QVariantList>& filas) {
    QList<TCeldaListado> columnas;
    for (const TCasillaListado& c : Casillas())
        if (!c.nombre || !o.sinMarcar.contains(QString::fromLatin1(c.nombre)))
            columnas += c.celdas;
    // The title block spans from A to the last ticked column, so its width follows the choice;
    // with every box cleared the two fixed columns remain.
    const QString ultima = TGLobalAC::LetraColumnaExcel(static_cast<int>(columnas.size()));
    TLibroReporte libro(global, QStringLiteral("ListadoPersonalizado"));
    return libro.Escribir([&](TLibroReporte& l) {
        sheet::CellStyle titulo;
        titulo.bold = true;
        titulo.align = sheet::HorizontalAlign::Center;
        titulo.verticalAlign = sheet::VerticalAlign::Center;
        l.Combinar(QStringLiteral("A1:") + ultima + QStringLiteral("2"),
                   QStringLiteral("LISTADO DE ACTIVOS PERSONALIZADO"), titulo);
        l.Ir(QStringLiteral("A3"));
        for (const TCeldaListado& c : columnas)
            l.Texto(QString::fromUtf8(c.titulo), titulo);
        const sheet::CellStyle texto = TLibroReporte::EstiloCodigo(), importe = TLibroReporte::EstiloImporte();
        // Titles are in row 3 and data starts in row 5, leaving row 4 empty.
        int r = 5;
        for (const QVariantList& f : filas) {
            l.Ir(QStringLiteral("A") + QString::number(r++));
            for (const TCeldaListado& c : columnas) {
                const QVariant& v = f.at(c.campo);
                switch (c.formato) {
                case TFormato::Texto:
                    l.Texto(v.toString(), texto);
                    break;
                // A null amount converts to 0 and is written as a number, unlike a null date,
                // which becomes an empty text.
                case TFormato::Importe:
                    l.Numero(v.toDouble(), importe);
                    break;
                case TFormato::Fecha:
                    l.Texto(v.isNull() ? QString() : v.toDate().toString(QStringLiteral("dd/MM/yyyy")));
                    break;
                case TFormato::Libre:
                    l.Texto(v.toString());
                    break;
                }
            }
        }
    });
}

} // namespace UDatosListadoPersonalizado
