/*
 * Produces six asset reports, on insurance, warranties, expiry dates and write-offs, through one
 * path driven by the report's kind. Abrir takes the statement of that kind from Sentencia and runs
 * it into the shared query QGeneral; Imprimir then finds the layout in kTipos, prints the open
 * rows and answers the layout's variables through Variable. Abrir has to come first, with the same
 * kind and options, since Variable reads columns by the names Sentencia gave them. A new kind
 * needs a row in kTipos, a case in Sentencia and, for variables of its own, one in Variable.
 */
#include "reports/U_DatosVencimientos.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/interaction/Service.h"
#include "platform/report/DataSource.h"

#include <stdexcept>

namespace UDatosVencimientos {

namespace {

using R = TReporteActivo;

// Tipo finds a row by its first field, so the order is free. A null layoutAgrupado means the plain
// layout serves when grouping is asked for, and a null nombre leaves the print name empty. The
// alias is the dataset name handed to ImprimirReporte.
constexpr TTipoReporte kTipos[] = {
    {.reporte = R::ActAseg,
     .clase = "TRepActAseg",
     .titulo = "Activos Asegurados",
     .layout = "RepAF_ActAseg.fr3",
     .layoutAgrupado = nullptr,
     .nombre = nullptr,
     .alias = "Data"},
    {.reporte = R::GarantiaAct,
     .clase = "TRepGarantiaAct",
     .titulo = "Garantia de Activos",
     .layout = "RepAF_GarantiaAct.fr3",
     .layoutAgrupado = "RepAF_GarantiaActAgr.fr3",
     .nombre = nullptr,
     .alias = "Data"},
    {.reporte = R::ConfirmBajas,
     .clase = "TRepConfirmBajas",
     .titulo = "Confirmación de Bajas",
     .layout = "RepAF_ConfirmBajas.fr3",
     .layoutAgrupado = "RepAF_ConfirmBajasAgr.fr3",
     .nombre = nullptr,
     .alias = "Data"},
    {.reporte = R::VencimArmamento,
     .clase = "TRepVencimArmamento",
     .titulo = "Reporte Vencimiento Porte de Armamento",
     .layout = "RepAF_VencimArmamento.fr3",
     .layoutAgrupado = nullptr,
     .nombre = "Listado de Vencimiento Porte de Armamento - ",
     .alias = "Data1"},
    {.reporte = R::VencimSOATRTM,
     .clase = "TRepVencimSOATRTM",
     .titulo = "Vencimiento de SOAT y RTM",
     .layout = "RepAF_VencimSOATRTM.fr3",
     .layoutAgrupado = nullptr,
     .nombre = "Reporte de Vencimiento SOAT y RTM - ",
     .alias = "Data"},
    {.reporte = R::RelBajas,
     .clase = "TRepRelBajas",
     .titulo = "Relación de Baja de Bienes",
     .layout = "RepAF_BajaBienes.fr3",
     .layoutAgrupado = "RepAF_BajaBienesAgr.fr3",
     .nombre = "Reporte Baja de Bienes - ",
     .alias = "Data1"},
};

QVariant Dia(const QDate& d) {
    return QDateTime(d, QTime(0, 0));
}

// The asset code shown: a component's code followed by "-" and its component code.
const QString kCodigo = QStringLiteral(
    "CASE WHEN COALESCE(m.CODIGOCOMP, '') = '' THEN m.CODIGO ELSE m.CODIGO || '-' || m.CODIGOCOMP END codigo");

// The asset's balance row of the month (s), its accounting group (g), inventory account (p),
// service (se) and asset group (gm).
QString UnionesMes() {
    // Holds two question marks, the year and the month, so each statement that uses it binds
    // delMes before the values of its conditions. The inner joins drop an asset with no balance
    // row that month, no accounting group or no asset group; a missing account or service leaves
    // its columns null.
    return QStringLiteral(" INNER JOIN SALAJUSTES s ON s.MATID = m.MATID AND s.ANO = ? AND s.MES = ?"
                          " INNER JOIN GCMAT g ON g.GCMATID = s.GCMATID"
                          " LEFT JOIN PLANCUENTAS p ON p.PUCID = ") +
           TCondicionesReporte::CuentaInventario() +
           QStringLiteral(" LEFT JOIN SERVICIO se ON se.SERVICIOID = s.SERVICIOID"
                          " INNER JOIN GRUPMAT gm ON gm.GRUPMATID = m.GRUPMATID");
}

// What every report over the assets of the month keeps: no principal asset, not the system's
// asset "00", within the ranges, started by the month, in stock, bought by its end, and of the
// permitted groups; with `bajaExclusion` the write-off and exclusion test of the month too.
void HeldInMonth(TSentencia& s, const TCondicionesReporte& condiciones, const TOpcionesActivos& o, int ano, int mes,
                 bool grupos, bool bajaExclusion) {
    // Opens the WHERE, so it has to follow the joins of UnionesMes, whose aliases it uses;
    // conditions added afterwards continue it.
    s.agregar(QStringLiteral(" WHERE COALESCE(m.PRINCIPAL, 'N') <> 'S' AND m.CODIGO <> '00'"));
    if (bajaExclusion)
        TCondicionesReporte::BajaExclusion(s, ano, mes);
    TCondicionesReporte::RangoPar(s, QStringLiteral("m.CODIGO"), o.articuloIni, o.articuloFin);
    if (grupos)
        TCondicionesReporte::RangoPar(s, QStringLiteral("gm.CODIGO"), o.grupoIni, o.grupoFin);
    TCondicionesReporte::RangoPar(s, QStringLiteral("se.CODSERVI"), o.servicioIni, o.servicioFin);
    TCondicionesReporte::EnElMes(s, ano, mes, {.compra = true, .baja = false, .inicio = true});
    s.y(QStringLiteral("m.EXISTENCIA > 0"));
    condiciones.Permitidos(s);
}

// Listed when the date `fecha` lies in the dialog's dates, or, with the boxes, when it has no
// information (`sinDato`) or is due by today.
void Vencimiento(TSentencia& s, const QString& fecha, const QString& sinDato, const TOpcionesActivos& o) {
    // The boxes widen the list: in range, or without data, or due by today. The outer parentheses
    // keep those ORs inside a single AND term. With dates from 1 to 31 May, today 10 May and
    // vencidos set, a due date of 2 March is listed too. sinDato must hold no question mark, or
    // the bound values would shift.
    QString condicion = QStringLiteral("(") + fecha + QStringLiteral(" >= ? AND ") + fecha + QStringLiteral(" <= ?)");
    QVariantList valores{Dia(FechaDe(o.fechaInicial)), Dia(FechaDe(o.fechaFinal))};
    if (o.sinFecha)
        condicion += QStringLiteral(" OR (") + sinDato + u')';
    if (o.vencidos) {
        condicion += QStringLiteral(" OR ") + fecha + QStringLiteral(" <= ?");
        valores << Dia(o.hoy);
    }
    s.y(u'(' + condicion + u')', valores);
}

// Answers null both for an absent column and for a source at its end, so callers have one kind of
// missing value to handle.
QVariant Valor(const report::DataSource& fila, const char* campo) {
    const int f = fila.fieldIndex(QString::fromLatin1(campo));
    return f < 0 || fila.eof() ? QVariant() : fila.value(f);
}

// The variables of each report beyond the company's.
std::optional<QVariant> Variable(TGlobalC& global, TReporteActivo reporte, const TOpcionesActivos& o,
                                 const report::DataSource& fila, const QString& n) {
    switch (reporte) {
    case R::ActAseg:
        if (n == u"vtitulo")
            return QStringLiteral("REPORTE DE ACTIVOS ASEGURADOS");
        if (n == u"vfiltro")
            return FiltroArticulos(o.articuloIni, o.articuloFin);
        // Counts from today to the policy's end: with today 10 May, an end on 15 May gives 5 and
        // one on 7 May gives -3.
        if (n == u"vdias") {
            const QVariant vence = Valor(fila, "FECVENPOL");
            return vence.isNull() ? QVariant(QString()) : QVariant(o.hoy.daysTo(vence.toDate()));
        }
        break;
    case R::GarantiaAct:
        if (n == u"vtitulo")
            return QStringLiteral("REPORTE DE GARANTIA DE ACTIVOS");
        if (n == u"vfiltro")
            return QString(FiltroArticulos(o.articuloIni, o.articuloFin) + QStringLiteral("         Rango Fechas: ") +
                           o.fechaInicial + QStringLiteral(" - ") + o.fechaFinal);
        // Warranty months count as 30 days each: bought on 1 January 2024 with 12 months, the
        // warranty ends 360 days later, on 26 December. The count runs from that end to today, so
        // 5 January 2025 gives 10: positive means ended, the reverse of the sign used for insured
        // assets.
        if (n == u"vdias") {
            const QVariant compra = Valor(fila, "feccompra");
            if (compra.isNull())
                return QString();
            return compra.toDate().addDays(30 * Valor(fila, "tgarantia").toInt()).daysTo(o.hoy);
        }
        break;
    case R::ConfirmBajas:
        if (n == u"vtitulo")
            return QStringLiteral("REPORTE DE CONFIRMACIÓN DE BAJAS");
        if (n == u"vfiltro")
            return FiltroArticulos(o.articuloIni, o.articuloFin);
        break;
    case R::VencimArmamento: {
        const TTextoRango rango{.todos = QStringLiteral(" TODOS"),
                                .prefijo = {},
                                .desde = QStringLiteral(" Desde "),
                                .hasta = QStringLiteral(" Hasta ")};
        if (n == u"varticulo")
            return TextoRangoActivos(o.articuloIni, o.articuloFin, rango);
        if (n == u"vgarticulo")
            return TextoRangoActivos(o.grupoIni, o.grupoFin, rango);
        if (n == u"vservicio")
            return TextoRangoActivos(o.servicioIni, o.servicioFin, rango);
        if (n == u"vresponsable")
            return o.tercero.isEmpty() ? QStringLiteral(" NINGUNO") : QString(u' ' + o.tercero);
        if (n == u"vperiodo")
            return QString(QStringLiteral(" Del ") + TLib::FechaLetras(FechaDe(o.fechaInicial)) +
                           QStringLiteral(" al ") + TLib::FechaLetras(FechaDe(o.fechaFinal)));
        if (n == u"vvencer")
            return TextoVence(Valor(fila, "FECVENARM"), o.hoy, QStringLiteral(" Días"));
        break;
    }
    case R::VencimSOATRTM:
        if (n == u"vfiltroart")
            return TextoRangoActivos(
                o.articuloIni, o.articuloFin,
                {.todos = QStringLiteral(" Articulos: Todos   "), .prefijo = QStringLiteral(" Aticulos ")});
        if (n == u"vfiltrogru")
            return TextoRangoActivos(o.grupoIni, o.grupoFin,
                                     {.todos = QStringLiteral(" Grupo de Articulos: Todos   "),
                                      .prefijo = QStringLiteral(" Grupo de Articulos ")});
        if (n == u"vfiltroser")
            return TextoRangoActivos(
                o.servicioIni, o.servicioFin,
                {.todos = QStringLiteral("  Servicios: Todos   "), .prefijo = QStringLiteral(" Servicios ")});
        if (n == u"vtipo")
            return o.rtm ? QStringLiteral("RTM") : QStringLiteral("SOAT");
        // Sentencia selects one of the two dates, according to the same option. Printing with
        // another value of rtm than the rows were opened with would find no column and show an
        // empty text.
        if (n == u"vdias")
            return TextoVence(Valor(fila, o.rtm ? "fecvenrtm" : "fecvensoat"), o.hoy,
                              QStringLiteral(" Días para Vencer"));
        break;
    case R::RelBajas:
        if (n == u"vfechabaja")
            return QString(QStringLiteral("Del ") + o.fechaInicial + QStringLiteral(" Al ") + o.fechaFinal);
        if (n == u"vproveedorbaja")
            return QString(o.tercero + QStringLiteral(" - ") +
                           global.BuscarCampo(o.tercero.trimmed(), QStringLiteral("TERCEROS"), QStringLiteral("NOMBRE"),
                                              QStringLiteral("NIT")));
        break;
    }
    // Names the report's case does not know end here unanswered. The comparisons are exact, so n
    // has to arrive in lower case.
    return std::nullopt;
}

} // namespace

const TTipoReporte& Tipo(TReporteActivo reporte) {
    for (const TTipoReporte& t : kTipos)
        if (t.reporte == reporte)
            return t;
    throw std::logic_error("reporte de activos desconocido");
}

// The sign picks the wording: -3 gives "Venció 3 Días", 0 gives "Vence Hoy", and 5 with " Días"
// gives "5 Días". futuro brings its own leading space.
QString TextoDias(qint64 dias, const QString& futuro) {
    if (dias < 0)
        return QStringLiteral("Venció ") + QString::number(-dias) + QStringLiteral(" Días");
    if (dias == 0)
        return QStringLiteral("Vence Hoy");
    return QString::number(dias) + futuro;
}

QString TextoVence(const QVariant& fecha, const QDate& hoy, const QString& futuro) {
    if (fecha.isNull() || !fecha.toDate().isValid())
        return QString();
    return TextoDias(hoy.daysTo(fecha.toDate()), futuro);
}

// An empty start with an end that is empty or "ZZ" is the whole range. Otherwise each filled end
// is shown, "ZZ" included: with the armament texts, "100" to "ZZ" gives " Desde 100 Hasta ZZ", and
// an empty start with "200" gives " Hasta 200".
QString TextoRangoActivos(const QString& inicio, const QString& fin, const TTextoRango& t) {
    if (inicio.isEmpty() && (fin.isEmpty() || fin == u"ZZ"))
        return t.todos;
    QString texto = t.prefijo;
    if (!inicio.isEmpty())
        texto += t.desde + inicio;
    if (!fin.isEmpty())
        texto += t.hasta + fin;
    return texto;
}

QString FiltroArticulos(const QString& inicio, const QString& fin) {
    return TextoRangoActivos(
        inicio, fin, {.todos = QStringLiteral("  Articulos: Todos   "), .prefijo = QStringLiteral(" Aticulos ")});
}

// Assembles the statement from shared pieces of text and their values. The pieces name tables by
// alias, so each case has to join those its pieces use. Values are bound by position: those of the
// joins first, then those of the conditions in the order they are added. ORDER BY goes last, since
// conditions cannot follow it.
TSentencia Sentencia(TGlobalC& global, TReporteActivo reporte, const TOpcionesActivos& o) {
    const TOpcionesReporte marco;
    const TCondicionesReporte condiciones(global, marco);
    const int ano = global.AnoTrabajo.toInt();
    const int mes = TCondicionesReporte::MesDeTrabajo(global.MesTrabajo);
    const QVariantList delMes{ano, TLib::CerosIzq(mes, 2)};
    const QString cuenta = QStringLiteral("p.CODIGO codcuenta, p.NOMBRE cuenta, ");
    const QString activo = kCodigo + QStringLiteral(", m.MATID matid, m.DESMAT desmat, s.VALORCOMP valorcomp,"
                                                    " m.FECCOMPRA feccompra");
    const QString grupo = QStringLiteral(", gm.CODIGO codigog, gm.DESCRIP descripg");
    const QString poliza = QStringLiteral(", ms.FECVENPOL, ms.TIPOPOLIZAID, tp.DESCRIPCION tipopoliza,"
                                          " ms.COMPANIAID companiaid, c.NOMBRE compania");
    const QString unionesPoliza = QStringLiteral(" LEFT JOIN MATERIALSELF ms ON ms.MATID = m.MATID"
                                                 " LEFT JOIN TERCEROS c ON c.TERID = ms.COMPANIAID"
                                                 " LEFT JOIN TIPOPOLIZA tp ON tp.TIPOPOLIZAID = ms.TIPOPOLIZAID");
    TSentencia s;
    switch (reporte) {
    case R::ActAseg:
        s.agregar(QStringLiteral("SELECT ") + cuenta + activo + poliza + grupo +
                      QStringLiteral(", ms.FECVENRTM FROM MATERIAL m") + UnionesMes() + unionesPoliza,
                  delMes);
        HeldInMonth(s, condiciones, o, ano, mes, true, true);
        // The policy data is left-joined, so this is the condition that leaves out assets with no
        // insurer.
        s.y(QStringLiteral("ms.COMPANIAID IS NOT NULL"));
        s.agregar(QStringLiteral(" ORDER BY gm.CODIGO, m.CODIGO"));
        break;
    case R::GarantiaAct:
        s.agregar(QStringLiteral("SELECT ") + cuenta + activo +
                      QStringLiteral(", m.TGARANTIA tgarantia, m.PROVEEDOR proveedor, pr.NOMBRE nomproveedor") + grupo +
                      poliza + QStringLiteral(" FROM MATERIAL m") + UnionesMes() +
                      QStringLiteral(" LEFT JOIN TERCEROS pr ON pr.TERID = m.PROVEEDOR") + unionesPoliza,
                  delMes);
        HeldInMonth(s, condiciones, o, ano, mes, true, true);
        // The dialog's dates bound the purchase date here, not the end of the warranty; a warranty
        // that is null or 0 leaves the asset out.
        s.y(QStringLiteral("COALESCE(m.TGARANTIA, 0) <> 0 AND m.FECCOMPRA >= ? AND m.FECCOMPRA <= ?"),
            {Dia(FechaDe(o.fechaInicial)), Dia(FechaDe(o.fechaFinal))});
        if (!o.tercero.trimmed().isEmpty())
            s.y(QStringLiteral("pr.NIT = ?"), {o.tercero.trimmed()});
        // PROVEEDOR follows the name so that the assets of two suppliers with the same name are
        // not mixed.
        s.agregar(o.agrupar ? QStringLiteral(" ORDER BY pr.NOMBRE, m.PROVEEDOR, gm.CODIGO, m.CODIGO")
                            : QStringLiteral(" ORDER BY gm.CODIGO, m.CODIGO"));
        break;
    case R::ConfirmBajas: {
        // valorctaord is the full purchase value when the variable reads "S"; otherwise it is what
        // remains after depreciation: 1000 with 300 and 50 gives 650. Null depreciation counts as
        // 0, or the whole result would be null.
        const QString ctaOrden = global.LeeVariable(QStringLiteral("GMANCOSTOHISTBAJA")) == u"S"
                                     ? QStringLiteral("s.VALORCOMP")
                                     : QStringLiteral("s.VALORCOMP - (COALESCE(s.SADEPRECIACION, 0) +"
                                                      " COALESCE(s.DEPRECIACION, 0))");
        s.agregar(QStringLiteral("SELECT ") + activo + QStringLiteral(", p.CODIGO codcta, p.NOMBRE nomcta, ") +
                      ctaOrden +
                      QStringLiteral(" valorctaord, CASE WHEN m.CONFIRMABAJA = 'S' THEN 'SI' ELSE 'NO' END confirmado"
                                     " FROM TRANSA t INNER JOIN DETRANSA d ON d.TRANSAID = t.TRANSAID"
                                     " INNER JOIN MATERIAL m ON m.MATID = d.MATID") +
                      UnionesMes(),
                  delMes);
        // The rows come from write-off documents, so the month's write-off test is skipped: it
        // could remove the very assets being listed. The group range is not applied either.
        HeldInMonth(s, condiciones, o, ano, mes, false, false);
        s.y(QStringLiteral("t.TIPOMOV = 'SA' AND t.TIPOSAL IN ('BJ', 'RE') AND t.FECHA >= ? AND t.FECHA <= ?"
                           " AND t.FECHASENTAD IS NOT NULL"),
            {Dia(FechaDe(o.fechaInicial)), Dia(FechaDe(o.fechaFinal))});
        s.agregar(QStringLiteral(" ORDER BY 1, t.FECHA, t.TRANSAID"));
        break;
    }
    case R::VencimArmamento:
        // This kind reads its month from SALAJUSTESNIIF, so it neither uses UnionesMes nor passes
        // through HeldInMonth: stock and purchase date are not tested, and a write-off of any date
        // excludes the asset. The inner joins leave out an asset with no responsible party or
        // service. MATERIALSELF is left-joined so that the box for missing dates can list assets
        // without a row there.
        s.agregar(QStringLiteral("SELECT m.CODIGO, m.DESMAT, r.NIT, r.NOMBRE, se.CODSERVI, se.NOMSERVI, ms.FECVENARM"
                                 " FROM MATERIAL m"
                                 " INNER JOIN SALAJUSTESNIIF s ON s.MATID = m.MATID AND s.ANO = ? AND s.MES = ?"
                                 " INNER JOIN GRUPMAT gm ON gm.GRUPMATID = m.GRUPMATID"
                                 " LEFT JOIN MATERIALSELF ms ON ms.MATID = m.MATID"
                                 " INNER JOIN TERCEROS r ON r.TERID = s.RESPONSABLE"
                                 " INNER JOIN SERVICIO se ON se.SERVICIOID = s.SERVICIOID"
                                 " WHERE m.TIPOHOJAVIDA = 'AR' AND m.FEC_BAJA IS NULL"),
                  delMes);
        TCondicionesReporte::RangoPar(s, QStringLiteral("m.CODIGO"), o.articuloIni, o.articuloFin, true);
        TCondicionesReporte::RangoPar(s, QStringLiteral("gm.CODIGO"), o.grupoIni, o.grupoFin);
        TCondicionesReporte::RangoPar(s, QStringLiteral("se.CODSERVI"), o.servicioIni, o.servicioFin);
        if (!o.tercero.isEmpty())
            s.y(QStringLiteral("r.NIT = ?"), {o.tercero});
        Vencimiento(s, QStringLiteral("ms.FECVENARM"), QStringLiteral("ms.FECVENARM IS NULL"), o);
        condiciones.Permitidos(s);
        s.agregar(QStringLiteral(" ORDER BY ms.FECVENARM, m.CODIGO"));
        break;
    case R::VencimSOATRTM: {
        // Number, date and their column names are switched together, because the no-data test and
        // the variables "vtipo" and "vdias" depend on the same option.
        const QString numero = o.rtm ? QStringLiteral("ms.NRORTM") : QStringLiteral("ms.NROSOAT");
        const QString fecha = o.rtm ? QStringLiteral("ms.FECVENRTM") : QStringLiteral("ms.FECVENSOAT");
        s.agregar(QStringLiteral("SELECT ") + activo + grupo + u',' + u' ' + numero +
                      (o.rtm ? QStringLiteral(" nrortm, ") : QStringLiteral(" nrosoat, ")) + fecha +
                      (o.rtm ? QStringLiteral(" fecvenrtm") : QStringLiteral(" fecvensoat")) +
                      QStringLiteral(" FROM MATERIAL m") + UnionesMes() +
                      QStringLiteral(" LEFT JOIN MATERIALSELF ms ON ms.MATID = m.MATID"),
                  delMes);
        HeldInMonth(s, condiciones, o, ano, mes, true, true);
        s.y(QStringLiteral("m.TIPOHOJAVIDA = 'VE'"));
        // No information means a blank number and a null date together; an asset with a number but
        // no date is not listed through that box.
        Vencimiento(s, fecha,
                    QStringLiteral("COALESCE(") + numero + QStringLiteral(", '') = '' AND ") + fecha +
                        QStringLiteral(" IS NULL"),
                    o);
        s.agregar(QStringLiteral(" ORDER BY gm.CODIGO, ") + fecha + QStringLiteral(", m.CODIGO"));
        break;
    }
    case R::RelBajas:
        // Starts from the posted documents received by one third party and reads no balance row,
        // so no year or month is bound. BuscarCampo turns the NIT into its TERID; when nothing is
        // found the empty text becomes 0, without a message. Receptor makes the same lookup and
        // warns.
        s.agregar(QStringLiteral("SELECT t.TRANSAID, t.CODPREFIJO, t.NUMERO, t.FECHA, m.CODIGO, m.DESMAT, m.UNIDAD,"
                                 " m.SERIAL, t.TIPOBAJA FROM TRANSA t INNER JOIN DETRANSA d ON d.TRANSAID = t.TRANSAID"
                                 " INNER JOIN MATERIAL m ON m.MATID = d.MATID"
                                 " WHERE t.FECHASENTAD IS NOT NULL AND t.TIPOSAL = 'BJ' AND t.RECIBE = ?"
                                 " AND t.FECHA >= ? AND t.FECHA <= ?"),
                  {global
                       .BuscarCampo(o.tercero.trimmed(), QStringLiteral("TERCEROS"), QStringLiteral("TERID"),
                                    QStringLiteral("NIT"))
                       .toInt(),
                   Dia(FechaDe(o.fechaInicial)), Dia(FechaDe(o.fechaFinal))});
        condiciones.Permitidos(s);
        s.agregar(QStringLiteral(" ORDER BY t.FECHA, t.TRANSAID, m.CODIGO"));
        break;
    }
    return s;
}

// Answers the TERID, or nullopt once the user has been warned, so a caller can stop without a
// message of its own. Sentencia takes the NIT from the options and repeats the lookup.
std::optional<int> Receptor(TGlobalC& global, const QString& nit) {
    const QString texto = nit.trimmed();
    if (texto.isEmpty()) {
        interaction::service().warning(QStringLiteral("Debe Seleccionar un Tercero"));
        return std::nullopt;
    }
    const QString id =
        global.BuscarCampo(texto, QStringLiteral("TERCEROS"), QStringLiteral("TERID"), QStringLiteral("NIT"));
    if (id.isEmpty()) {
        interaction::service().warning(QStringLiteral("El Tercero No Existe"));
        return std::nullopt;
    }
    return id.toInt();
}

bool Abrir(TGlobalC& global, TReporteActivo reporte, const TOpcionesActivos& o) {
    // The grouped write-off confirmation is sorted by account on the fetched rows.
    const QString orden = reporte == R::ConfirmBajas && o.agrupar ? QStringLiteral("codcta;codigo") : QString();
    return AbrirReporte(global.Datos().QGeneral, Sentencia(global, reporte, o), orden);
}

bool Imprimir(TGlobalC& global, TReporteActivo reporte, const TOpcionesActivos& o, const TDestinoReporte& destino) {
    const TTipoReporte& tipo = Tipo(reporte);
    // Where the kind has no grouped layout, asking for grouping prints the plain one.
    const QString archivo = QString::fromLatin1(o.agrupar && tipo.layoutAgrupado ? tipo.layoutAgrupado : tipo.layout);
    TImpresionReporte impresion{.archivo = archivo,
                                .nombre = tipo.nombre ? QString::fromUtf8(tipo.nombre) + archivo : QString(),
                                .faltante = QStringLiteral("No se encuentra el archivo "),
                                .caja = TCajaFaltante::Advertencia,
                                .carpetaParametro = true};
    return ImprimirReporte(
        global, global.Datos().QGeneral, impresion,
        [&global, reporte, o](const report::DataSource& fila) -> report::VariableHandler {
            // The row source is captured by reference so that each call reads its current row, and
            // it has to outlive the handler; the kind and options are copied. Company variables
            // are tried first, so a report variable of the same name would not be reached.
            return [&global, &fila, reporte, o](const QString& nombre) -> std::optional<QVariant> {
                const QString n = nombre.toLower();
                if (std::optional<QVariant> v = VariableEmpresa(global, n))
                    return v;
                return Variable(global, reporte, o, fila, n);
            };
        },
        QString::fromLatin1(tipo.alias), destino);
}

} // namespace UDatosVencimientos
