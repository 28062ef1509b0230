/*
 * Produces the general asset listing: a single statement over the balance rows of the working
 * month, printed through one of four layouts or written to a workbook. Sentencia picks the tenure
 * part and Parte builds it; Abrir leaves the sorted rows in QGeneral, which Imprimir, HojaListado
 * and ExcelInmuebles then read, so it has to run first and with the same options. Variables serves
 * both the print and the sheet, which keeps their filter texts and characteristics alike. Columns
 * are found by name: Campo and Numero give blank or zero for one that was not selected, so a
 * misspelt name shows up as empty data and not as an error.
 */
#include "reports/U_DatosBasArticulos.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Error.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Programs.h"
#include "platform/interaction/Service.h"
#include "platform/report/DataSource.h"
#include "platform/sheet/Error.h"
#include "posting/U_GlobalAC.h"
#include "reports/U_DatosSIGA.h"
#include "reports/U_LibroReporte.h"

#include <QHash>

#include <map>
#include <memory>
#include <vector>

namespace UDatosBasArticulos {

namespace {

// A column of the select list: its expression and the name the rows give it.
struct TColumnaSql {
    // Goes into the SQL as it stands, with no bound values, so it has to be constant text and may
    // use only the aliases that Parte joins: m, sa, se, pr, rs, g, gc, ar, ub and ms.
    const char* expresion;
    // Also the key by which Columnas drops repeats, compared with its case.
    const char* nombre;
};

// The columns every part selects, the account's code and name and the purchase value aside.
constexpr TColumnaSql kComunes[] = {
    {"m.MATID", "MATID"},
    {"m.CODIGO", "CODIGO"},
    {"m.DESCRIP", "DESCRIP"},
    {"m.DESMAT", "DESMAT"},
    {"m.OBSMAT", "OBSMAT"},
    {"m.GRUPMATID", "GRUPMATID"},
    {"m.OBSERV", "OBSERV"},
    {"m.CENID", "CENID"},
    {"m.PRECIO", "PRECIO"},
    {"m.COSTO", "COSTO"},
    {"m.UNIDAD", "UNIDAD"},
    {"m.FECCOMPRA", "FECCOMPRA"},
    {"m.RECURSO", "RECURSO"},
    {"m.MODELO", "MODELO"},
    {"m.MARCA", "MARCA"},
    {"m.SERIAL", "SERIAL"},
    {"m.TADQUISICION", "TADQUISICION"},
    {"m.NROCOMPRA", "NROCOMPRA"},
    {"m.PROVEEDOR", "PROVEEDOR"},
    {"m.TIPOBIEN", "TIPOBIEN"},
    {"m.EXISTENCIA", "EXISTENCIA"},
    {"m.FECCREACION", "FECCREACION"},
    {"m.FECACTUALIZA", "FECACTUALIZA"},
    {"m.FECEXCLUSION", "FECEXCLUSION"},
    {"m.FEC_BAJA", "FEC_BAJA"},
    {"m.TGARANTIA", "TGARANTIA"},
    {"m.ANOINI", "ANOINI"},
    {"m.MESINI", "MESINI"},
    {"m.FEC_DEPRE", "FEC_DEPRE"},
    {"m.BAJA_VAL", "BAJA_VAL"},
    {"m.FECTRASPASO", "FECTRASPASO"},
    {"m.AJUSTEXINF", "AJUSTEXINF"},
    {"m.AUMENTO", "AUMENTO"},
    {"m.DISMINUCION", "DISMINUCION"},
    {"m.AJUSTEADEP", "AJUSTEADEP"},
    {"m.DEPRECIACION", "DEPRECIACION"},
    {"m.DELSISTEMA", "DELSISTEMA"},
    {"m.CODBARRAS", "CODBARRAS"},
    {"m.VRCOMERCIAL", "VRCOMERCIAL"},
    {"m.RIESGO", "RIESGO"},
    {"m.FEC_DONA", "FEC_DONA"},
    {"m.TIPOHOJAVIDA", "TIPOHOJAVIDA"},
    {"m.FEC_DEPRENIIF", "FEC_DEPRENIIF"},
    {"m.TIPOEQUIPOID", "TIPOEQUIPOID"},
    {"m.SERIAL2", "SERIAL2"},
    {"pr.NIT", "NITPROVEE"},
    {"pr.NOMBRE", "NOMPROVEE"},
    {"rs.NITTRI", "NITTRI"},
    {"rs.NOMBRE", "NOMBRE"},
    {"sa.VUTIL", "VUTIL"},
    {"sa.SALVAMENTO", "SALVAMENTO"},
    {"sa.ESTADO", "ESTADO"},
    {"sa.UBICACIONID", "UBICACIONID"},
    {"se.SERVICIOID", "SERVICIOID"},
    {"se.CODSERVI", "CODSERVI"},
    {"se.NOMSERVI", "NOMSERVI"},
    {"se.CEDSERVI", "CEDSERVI"},
    {"se.TERID", "TERID"},
    {"se.UNIDADFID", "UNIDADFID"},
    {"se.CTA_EXORDDB", "CTA_EXORDDB"},
    {"se.CTA_EXORDCR", "CTA_EXORDCR"},
    {"se.BODEGA", "BODEGA"},
    {"se.GRUPOSERID", "GRUPOSERID"},
    {"se.TIPOBODEGA", "TIPOBODEGA"},
    {"se.TERIDCOM", "TERIDCOM"},
    {"COALESCE(sa.AUMENTO, 0) + COALESCE(sa.SAAUMENTO, 0)", "VALORIZA"},
    {"COALESCE(sa.DISMINUCION, 0) + COALESCE(sa.SADISMINUCION, 0) + COALESCE(sa.DETERIORO, 0) +"
     " COALESCE(sa.SADETERIORO, 0)",
     "DESVALORIZA"},
    {"m.PRINCIPAL", "PRINCIPAL"},
};

// DEPRECIACIONN ends in a double N because DEPRECIACION is already taken by the asset's own column
// in kComunes. This one adds the four amounts of the balance row: 10 and 5 of adjustments with 200
// and 20 of depreciation give 235.
constexpr TColumnaSql kExtendidoComun[] = {
    {"g.CODIGO", "GCODIGO"},
    {"(COALESCE(sa.SAAJUSTEADEP, 0) + COALESCE(sa.AJUSTEADEP, 0)) + (COALESCE(sa.SADEPRECIACION, 0) +"
     " COALESCE(sa.DEPRECIACION, 0))",
     "DEPRECIACIONN"},
    {"gc.CODIGO", "CODIGOGC"},
    {"ar.CODAREAD", "CODAREAD"},
    {"ub.CODUBICA", "CODUBICA"},
};

// These come from MATERIALSELF, which Parte joins with a left join: an asset without a row there
// keeps its line and has nulls here.
constexpr TColumnaSql kCompanero[] = {
    {"ms.CODIDENTIF", "CODIDENTIF"},
    {"ms.ESCRITURA", "ESCRITURA"},
    {"ms.CODNOTARIA", "CODNOTARIA"},
    {"ms.MATRICULA", "MATRICULA"},
    {"ms.AREA", "AREA"},
    {"ms.CEDULA", "CEDULA"},
    {"ms.CODMUNICIPIO", "CODMUNICIPIO"},
    {"ms.CODDEPARTAMENTO", "CODDEPARTAMENTO"},
    {"ms.CODMUNICIPIO2", "CODMUNICIPIO2"},
    {"ms.CODDEPARTAMENTO2", "CODDEPARTAMENTO2"},
};

// The two companion columns that the movable sheet still shows once Extendidas has dropped the
// first eight of General.
constexpr TColumnaSql kMueble[] = {{"ms.ESCRITURA", "ESCRITURA"}, {"ms.MATRICULA", "MATRICULA"}};

// Read by the last four columns of the real-estate sheet in Inmueble.
constexpr TColumnaSql kAvaluos[] = {{"m.AVACATASTRAL", "AVACATASTRAL"},
                                    {"m.AVACOMERCIAL", "AVACOMERCIAL"},
                                    {"m.FECHAAVACAT", "FECHAAVACAT"},
                                    {"m.FECHAAVACOM", "FECHAAVACOM"}};

// What the real-estate workbook reads beyond the list's own columns.
constexpr TColumnaSql kInmueble[] = {
    {"ms.CODDEPARTAMENTO2", "DEPARTAMENTO2"},
    {"gc.CLASIFIGCONT", "CLASIFIGCONT"},
    {"m.DIRECCION", "DIRECCION"},
    {"m.MATRICULA_PPAL", "MATRICULA_PPAL"},
    {"ms.CEDULA", "CEDULA"},
    {"ms.FECHA_COMERCIAL", "FECHA_COMERCIAL"},
    {"ms.SISMO", "SISMO"},
    {"ms.TIPOI", "TIPOI"},
    {"ms.NUMDOC", "NUMDOC"},
    {"ms.CODIGOMAT", "CODIGOMAT"},
    {"ms.PAISINMU", "PAISINMU"},
    {"ms.CIUDADINMU", "CIUDADINMU"},
    {"ms.ESTRATOINMU", "ESTRATOINMU"},
    {"ms.CLASEINMU", "CLASEINMU"},
    {"ms.TIPOINMU", "TIPOINMU"},
    {"ms.POTINMU", "POTINMU"},
    {"ms.ASEGUINMU", "ASEGUINMU"},
    {"ms.IMPTOPREINMU", "IMPTOPREINMU"},
    {"ms.TIPODOCPREINMU", "TIPODOCPREINMU"},
    {"ms.FECHAPROINMU", "FECHAPROINMU"},
    {"ms.OFICINAINMU", "OFICINAINMU"},
    {"ms.DEPTOPROINMU", "DEPTOPROINMU"},
    {"ms.CIUDADPROINMU", "CIUDADPROINMU"},
    {"ms.SERACUEDUCTO", "SERACUEDUCTO"},
    {"ms.SERALCANTA", "SERALCANTA"},
    {"ms.SERENERGIA", "SERENERGIA"},
    {"ms.SERTELEFONO", "SERTELEFONO"},
    {"ms.SERGAS", "SERGAS"},
    {"ms.OCUPAINMU", "OCUPAINMU"},
    {"ms.CANTOCUINMU", "CANTOCUINMU"},
    {"ms.PORCENOCU", "PORCENOCU"},
    {"ms.TIPOOCUINMU", "TIPOOCUINMU"},
    {"ms.CANONMENSUAL", "CANONMENSUAL"},
    {"ms.DOCOCUINMU", "DOCOCUINMU"},
    {"ms.FECHA_AVALUO", "FECHA_AVALUO"},
    {"ms.VALOR_AVALUO", "VALOR_AVALUO"},
    {"ms.FECHA_REGISTRO", "FECHA_REGISTRO"},
    {"ms.DEPTO_REGISTRO", "DEPTO_REGISTRO"},
    {"ms.CIUDAD_REGISTRO", "CIUDAD_REGISTRO"},
    {"ms.ESTADO_JURIDICO", "ESTADO_JURIDICO"},
    {"ms.CANT_GRAVAMEN", "CANT_GRAVAMEN"},
    {"ms.OTRO_PRO", "OTRO_PRO"},
    {"ms.PORCE_MATRICULA", "PORCE_MATRICULA"},
    {"ms.TIPO_PRO", "TIPO_PRO"},
    {"ms.MODO_ADQUI", "MODO_ADQUI"},
    {"ms.GRAVAMENINMU", "GRAVAMENINMU"},
    {"ms.CLASEPROCESO", "CLASEPROCESO"},
    {"ms.PROCESOCONTRA", "PROCESOCONTRA"},
    {"ms.CHIP", "CHIP"},
    {"ms.DESTINACION_USO", "DESTINACION_USO"},
    {"ms.ANO_CONSTRUCCION", "ANO_CONSTRUCCION"},
    {"ms.AREA_TERRENO", "AREA_TERRENO"},
    {"ms.UNI_MEDIDA_TERRENO", "UNI_MEDIDA_TERRENO"},
    {"ms.AREA_CONSTRUIDA", "AREA_CONSTRUIDA"},
    {"ms.UNI_MEDIDA_CONSTRU", "UNI_MEDIDA_CONSTRU"},
    {"ms.CEDULA_PRIN", "CEDULA_PRIN"},
    {"ms.MATRICULA", "MATRICULA"},
};

// The kinds of posted exit the list reads, and the exit of each asset: of several, the latest by
// posting date and then by document.
constexpr const char* kSalidas = "('AJ', 'BJ', 'HU', 'PE', 'TR', 'DO', 'RE')";

// The account of an own asset: by the balance row's state while not written off, by the kind of
// its exit once written off.
constexpr const char* kCuentaPropia =
    "CASE WHEN m.FEC_BAJA IS NULL THEN"
    " (CASE WHEN sa.BIEN_VTA = 'S' THEN gc.CTA_INGRESOVTA WHEN sa.ENSERVICIO = 'S' THEN gc.CTA_INV"
    " WHEN m.REINTEGRADO = 'S' AND gc.CTA_INV_BONE IS NOT NULL THEN gc.CTA_INV_BONE ELSE gc.CTA_INV_BO END)"
    " ELSE (CASE WHEN sal.TIPOSAL IN ('BJ', 'AJ') THEN gc.CTA_BNINSDB WHEN sal.TIPOSAL IN ('HU', 'PE')"
    " THEN gc.CTA_BNPERDDB WHEN sal.TIPOSAL = 'DO' THEN gc.CTA_ORDENDONADB WHEN sal.TIPOSAL = 'RE'"
    " THEN gc.CTA_ORDSINIESDB ELSE gc.CTA_BNINSDB END) END";

// The parts of the list by the balance row's tenure; `Todas` reads the three in one pass over the
// month's rows, each row taking its part's account and conditions.
enum class TParte { Propia, Comodato, Leasing, Todas };

// Whether the balance row is of an own asset.
constexpr const char* kEsPropia = "COALESCE(sa.LEASING, '') IN ('', 'RC')";

// A condition of the own part alone: in the three parts read together it holds for the others.
QString SoloPropia(TParte parte, const QString& condicion) {
    // Reads as "if own, then the condition": a row on loan with LEASING 'C' makes the NOT part
    // true and passes whatever the condition says. The COALESCE inside kEsPropia keeps the test
    // from being null, and the outer parentheses keep the OR from spreading over the conditions
    // joined by AND around it.
    if (parte == TParte::Todas)
        return QStringLiteral("(NOT ") + QLatin1String(kEsPropia) + QStringLiteral(" OR ") + condicion + u')';
    return condicion;
}

// A condition of the parts on loan and in leasing alone.
QString SoloAjenas(TParte parte, const QString& condicion) {
    // The mirror of SoloPropia: read together, an own row passes through the first half and only
    // the others are tested. For a part read alone the condition goes in bare, because the part's
    // LEASING filter has already separated the rows.
    if (parte == TParte::Todas)
        return u'(' + QLatin1String(kEsPropia) + QStringLiteral(" OR ") + condicion + u')';
    return condicion;
}

QDateTime Dia(const QDate& d) {
    return QDateTime(d, QTime(0, 0));
}

// The working period: its year, month and first and last days; "00" is January and "13"
// December.
struct TPeriodo {
    int ano;
    int mes;
    // The month in two digits, as MES is compared in the statements. MES is compared as text, so
    // the leading zero is what puts "09" before "10".
    QString texto;
    QDate primero;
    QDate ultimo;
    // The first day of the next month.
    QDate siguiente;
};

// Only the month is adjusted, the year stays as it is. With month "13" of 2024, mes is 12, primero
// is 1 December 2024, siguiente 1 January 2025 and ultimo 31 December 2024. Taking the last day
// from the next month's first also gets February right in leap years.
TPeriodo Periodo(TGlobalC& global) {
    TPeriodo p;
    p.ano = global.AnoTrabajo.toInt();
    p.mes = TCondicionesReporte::MesDeTrabajo(global.MesTrabajo);
    p.texto = TLib::CerosIzq(p.mes, 2);
    p.primero = QDate(p.ano, p.mes, 1);
    p.siguiente = p.primero.addMonths(1);
    p.ultimo = p.siguiente.addDays(-1);
    return p;
}

// A typed text matched as the start of a column, "%" and "_" matched as themselves.
QString Prefijo(const QString& texto) {
    QString t = texto;
    // The backslash has to be doubled first; done later, it would also double the ones put before
    // "%" and "_". A typed 50%_A becomes 50\%\_A%, which works only next to the ESCAPE clause the
    // LIKE conditions in Parte carry.
    t.replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%")).replace(u'_', QStringLiteral("\\_"));
    return t + u'%';
}

// The columns of the options, each name once.
std::vector<TColumnaSql> Columnas(const TOpcionesBas& o) {
    std::vector<TColumnaSql> columnas(std::begin(kComunes), std::end(kComunes));
    // The first column with a name wins and later ones are skipped, since rows are read by name
    // and a repeated one would be ambiguous. With the extended and real-estate options together,
    // CEDULA comes from kCompanero and the one in kInmueble is left out.
    const auto agregar = [&columnas](const auto& lista) {
        for (const TColumnaSql& c : lista) {
            bool esta = false;
            for (const TColumnaSql& ya : columnas)
                esta = esta || QLatin1String(ya.nombre) == QLatin1String(c.nombre);
            if (!esta)
                columnas.push_back(c);
        }
    };
    // Has to keep in step with Extendidas, which picks the sheet columns by the same options. Real
    // estate goes without kExtendidoComun because its sheet reads none of those columns.
    if (o.extendido) {
        if (o.base.tipo != TTipoBien::Inmueble)
            agregar(kExtendidoComun);
        if (o.base.tipo == TTipoBien::Todos)
            agregar(kCompanero);
        else if (o.base.tipo == TTipoBien::Mueble)
            agregar(kMueble);
        else {
            agregar(kCompanero);
            agregar(kAvaluos);
        }
    }
    if (o.inmuebles)
        agregar(kInmueble);
    return columnas;
}

// The balance sum of SALDOS: the movements of the asset's rows of the books before the next month
// (month "00" aside), for the own part only those of the same held-for-sale date as the period's
// row, and then the opening values of the asset when that row has none.
TSentencia Saldos(const QString& tabla, const QString& columnaValor, TParte parte, const TPeriodo& p) {
    // The sign of each movement lies here: adjustments and increases add, decreases and both
    // depreciation amounts subtract. A purchase value of 1000 with an increase of 50, a decrease
    // of 20 and a depreciation of 100 gives 930. Each COALESCE matters, as one null term would
    // turn the whole sum into null.
    const QString movimiento =
        QStringLiteral("COALESCE(x.AJUSTEXINF, 0) + COALESCE(x.AUMENTO, 0) - COALESCE(x.DISMINUCION, 0) -"
                       " COALESCE(x.AJUSTEADEP, 0) - COALESCE(x.DEPRECIACION, 0)");
    TSentencia s;
    // For December 2024 the bounds are 2025, 2025 and "01": rows of 2024 and earlier enter by the
    // year, and from 2025 only month "00" would be below "01", which the MES condition already
    // discards. The subquery is left open at the end because the own part still adds a condition
    // inside it; both branches below close it.
    s.agregar(QStringLiteral(", ROUND(COALESCE(m.") + columnaValor + QStringLiteral(", 0) + COALESCE((SELECT SUM(") +
                  movimiento + QStringLiteral(") FROM ") + tabla +
                  QStringLiteral(" x WHERE x.MATID = m.MATID AND x.MES <> '00' AND (x.ANO < ? OR (x.ANO = ? AND"
                                 " x.MES < ?))"),
              {p.siguiente.year(), p.siguiente.year(), TLib::CerosIzq(p.siguiente.month(), 2)});
    if (parte == TParte::Propia || parte == TParte::Todas) {
        // Stands for "no date" on both sides of the comparison, so that two rows without a
        // held-for-sale date count as equal; a plain null = null would match nothing and lose
        // those movements. It is bound twice, once per placeholder.
        const QVariant nunca = Dia(QDate(1000, 1, 1));
        const QString propia = parte == TParte::Todas ? QLatin1String(kEsPropia) + QStringLiteral(" AND ") : QString();
        // The opening values are added outside the sum, and only when the period's row has no
        // held-for-sale date. With the three parts together the CASE also asks for an own row, so
        // loans and leasing add 0 here, as they do when read alone.
        s.agregar(
            QStringLiteral(" AND ") +
                SoloPropia(parte, QStringLiteral("COALESCE(x.FECHABIEN_VTA, ?) = COALESCE(sa.FECHABIEN_VTA, ?)")) +
                QStringLiteral("), 0) + CASE WHEN ") + propia +
                QStringLiteral("sa.FECHABIEN_VTA IS NULL THEN COALESCE(m.AJUSTEXINF, 0) +"
                               " COALESCE(m.AUMENTO, 0) - COALESCE(m.DISMINUCION, 0) - COALESCE(m.AJUSTEADEP, 0) -"
                               " COALESCE(m.DEPRECIACION, 0) ELSE 0 END, 2) SALDOS"),
            {nunca, nunca});
    } else {
        s.agregar(QStringLiteral("), 0), 2) SALDOS"));
    }
    return s;
}

// Assembles the statement strictly from left to right, since placeholders are bound by position:
// the values of Saldos belong to the select list and go in before the year and month of the WHERE.
// Each listed column leaves a trailing comma behind it, so VALORCOMP and the account have to
// follow the loop.
TSentencia Parte(const TOpcionesBas& o, TParte parte, const TPeriodo& p, const TCondicionesReporte& c) {
    TSentencia s;
    s.agregar(QStringLiteral("SELECT "));
    for (const TColumnaSql& col : Columnas(o))
        s.agregar(QString::fromLatin1(col.expresion) + u' ' + QString::fromLatin1(col.nombre) + QStringLiteral(", "));
    s.agregar(QStringLiteral("sa.") + c.ColumnaValor() +
              QStringLiteral(" VALORCOMP, pc.CODIGO CODCONTABLE, pc.NOMBRE NOMCONTA"));
    // The sum is a subquery run for each row, so it is requested only for the grouped layout
    // without detail.
    if (o.agrupado && o.sinDetalle)
        s.agregar(Saldos(c.Tabla(), c.ColumnaValor(), parte, p));
    // Only the asset here and the service further down are inner joins. A missing responsible,
    // supplier, area, location or group leaves nulls in the row and does not remove the asset.
    s.agregar(QStringLiteral(" FROM ") + c.Tabla() +
                  QStringLiteral(" sa INNER JOIN MATERIAL m ON m.MATID = sa.MATID"
                                 " LEFT JOIN TERCEROS rs ON rs.TERID = sa.RESPONSABLE"
                                 " LEFT JOIN TERCEROS pr ON pr.TERID = m.PROVEEDOR"
                                 " LEFT JOIN AREAD ar ON ar.AREADID = sa.AREADID"
                                 " LEFT JOIN UBICACION ub ON ub.UBICACIONID = sa.UBICACIONID"
                                 " LEFT JOIN GRUPMAT g ON g.GRUPMATID = m.GRUPMATID"
                                 " LEFT JOIN GCMAT gc ON gc.GCMATID = sa.GCMATID"),
              {});
    // The join matches a single exit line, so an asset with several exits is not repeated: with
    // exits posted on 3 and 9 March it takes the one of 9 March. An asset without exits has nulls
    // in `sal`; if it is written off all the same, kCuentaPropia falls to its last ELSE and gives
    // CTA_BNINSDB.
    if (parte == TParte::Propia || parte == TParte::Todas) {
        // The latest exit of the asset through its own lines, so that no pass reads every exit
        // for every asset.
        s.agregar(QStringLiteral(" LEFT JOIN DETRANSA sd ON sd.MATID = m.MATID AND sd.DETRANSAID = (SELECT FIRST 1"
                                 " d.DETRANSAID FROM DETRANSA d INNER JOIN TRANSA t ON t.TRANSAID = d.TRANSAID WHERE"
                                 " d.MATID = m.MATID AND t.TIPOMOV = 'SA' AND t.FECHASENTAD IS NOT NULL AND t.TIPOSAL"
                                 " IN ") +
                  QString::fromLatin1(kSalidas) +
                  QStringLiteral(" ORDER BY t.FECHASENTAD DESC, t.TRANSAID DESC, d.DETRANSAID DESC)"
                                 " LEFT JOIN TRANSA sal ON sal.TRANSAID = sd.TRANSAID"
                                 " LEFT JOIN PLANCUENTAS pc ON pc.PUCID = ") +
                  (parte == TParte::Todas ? QStringLiteral("CASE WHEN sa.LEASING IN ('C', 'EC') THEN gc.CTA_INV_CO"
                                                           " WHEN sa.LEASING IN ('L', 'EL') THEN gc.CTA_INV_LE ELSE ") +
                                                QString::fromLatin1(kCuentaPropia) + QStringLiteral(" END")
                                          : QString::fromLatin1(kCuentaPropia)));
    } else {
        // On loan and in leasing the account does not depend on the write-off, so no exit is
        // joined. The alias `sal` therefore does not exist in these parts, and a condition that
        // uses it has to stay limited to the own and joint parts.
        s.agregar(QStringLiteral(" LEFT JOIN PLANCUENTAS pc ON pc.PUCID = ") +
                  (parte == TParte::Comodato ? QStringLiteral("gc.CTA_INV_CO") : QStringLiteral("gc.CTA_INV_LE")));
    }
    s.agregar(QStringLiteral(" INNER JOIN SERVICIO se ON se.SERVICIOID = sa.SERVICIOID"
                             " LEFT JOIN MATERIALSELF ms ON ms.MATID = m.MATID"
                             " WHERE sa.ANO = ? AND sa.MES = ? AND m.CODIGO <> '00'"),
              {p.ano, p.texto});
    c.Permitidos(s);
    // A null LEASING counts as empty and so as own. The joint reading lists its six values one by
    // one, so a row with some other value stays out of it just as it stays out of each part.
    switch (parte) {
    case TParte::Propia:
        s.y(QString::fromLatin1(kEsPropia));
        break;
    case TParte::Todas:
        s.y(QStringLiteral("COALESCE(sa.LEASING, '') IN ('', 'RC', 'C', 'EC', 'L', 'EL')"));
        break;
    case TParte::Comodato:
        s.y(QStringLiteral("sa.LEASING IN ('C', 'EC')"));
        break;
    case TParte::Leasing:
        s.y(QStringLiteral("sa.LEASING IN ('L', 'EL')"));
        break;
    }
    TCondicionesReporte::EnElMes(s, p.ano, p.mes, {.compra = true, .baja = !o.soloBajas, .inicio = true});
    if ((parte == TParte::Propia || parte == TParte::Todas) && o.excluirConfImpl && o.soloBajas && !o.todos)
        s.y(SoloPropia(parte, QStringLiteral("(COALESCE(m.CONFIRMABAJA, '') IN ('', 'N') AND sal.TRANSAID IS NOT NULL"
                                             " AND COALESCE(sal.IMPLEMENTACION, '') IN ('', 'N'))")));
    if (o.soloValorizados)
        s.y(QStringLiteral("(COALESCE(sa.SAAUMENTO, 0) + COALESCE(sa.AUMENTO, 0) > 0 OR COALESCE(sa.SADISMINUCION, 0)"
                           " + COALESCE(sa.DISMINUCION, 0) > 0)"));
    if (parte != TParte::Propia && o.inmuebles)
        s.y(SoloAjenas(parte, QStringLiteral("m.TIPOBIEN = 'I'")));

    // The filters every part shares.
    TCondicionesReporte::Rango(s, QStringLiteral("m.CODIGO"), o.base.articuloIni, o.base.articuloFin);
    TCondicionesReporte::Rango(s, QStringLiteral("pc.CODIGO"), o.base.cuentaIni, o.base.cuentaFin);
    TCondicionesReporte::Rango(s, QStringLiteral("se.CODSERVI"), o.base.servicioIni, o.base.servicioFin);
    TCondicionesReporte::Rango(s, QStringLiteral("g.CODIGO"), o.base.grupoIni, o.base.grupoFin, true);
    if (!o.tipoEquipoId.isEmpty())
        s.y(QStringLiteral("m.TIPOEQUIPOID = ?"), {o.tipoEquipoId.toInt()});
    // A null deed and an empty one are treated alike. Asking for both kinds at once leaves no
    // rows.
    if (o.soloConEscritura)
        s.y(QStringLiteral("COALESCE(ms.ESCRITURA, '') <> ''"));
    if (o.sinEscritura)
        s.y(QStringLiteral("COALESCE(ms.ESCRITURA, '') = ''"));
    if (!o.proveedorId.isEmpty())
        s.y(QStringLiteral("m.PROVEEDOR = ?"), {o.proveedorId.toInt()});
    TCondicionesReporte::FiltroEstadoAdm(s, p.primero, o.estadoAdm);
    c.Tipo(s);
    if (o.estado == u"Bueno" || o.estado == u"Regular" || o.estado == u"Malo")
        s.y(QStringLiteral("sa.ESTADO = ?"), {o.estado.left(1)});
    if (!o.ubicacionId.isEmpty())
        s.y(QStringLiteral("sa.UBICACIONID = ?"), {o.ubicacionId.toInt()});
    if (!o.matricula.trimmed().isEmpty())
        s.y(QStringLiteral("ms.MATRICULA LIKE ? ESCAPE '\\'"), {Prefijo(o.matricula.trimmed())});
    if (!o.escritura.trimmed().isEmpty())
        s.y(QStringLiteral("ms.ESCRITURA LIKE ? ESCAPE '\\'"), {Prefijo(o.escritura.trimmed())});
    if (o.todos) {
        s.y(QStringLiteral("sa.ENSERVICIO IS NOT NULL"));
        return s;
    }
    if (o.soloBajas)
        s.y(QStringLiteral("m.FEC_BAJA IS NOT NULL"));
    // Excluded by the end of the period: the exclusion date, or the last day of the next month.
    const QDate finSiguiente = p.siguiente.addMonths(1).addDays(-1);
    // In March 2024 the limits are 30 April for a missing date and 31 March for the comparison. An
    // asset with no exclusion date counts as 30 April, later than 31 March, and so is listed as
    // current; one excluded on 15 March appears only among the excluded; one excluded on 10 April
    // is still current in March.
    s.y(QStringLiteral("COALESCE(m.FECEXCLUSION, ?) ") +
            (o.soloExcluidos ? QStringLiteral("<=") : QStringLiteral(">")) + QStringLiteral(" ?"),
        {Dia(finSiguiente), Dia(p.ultimo)});
    // The warehouse option replaces the assets in service, it does not add to them.
    if (o.servicioBodega)
        s.y(QStringLiteral("sa.ENSERVICIO = 'N' AND se.BODEGA = 'S'"));
    else
        s.y(QStringLiteral("sa.ENSERVICIO = 'S'"));
    if (!o.existenciaCero)
        s.y(QStringLiteral("m.EXISTENCIA > 0"));
    return s;
}

// Gives an empty text both for a null and for a column the options did not select, so callers can
// ask for a column without checking the layout first.
QString Campo(const report::DataSource& fila, const char* nombre) {
    const int f = fila.fieldIndex(QString::fromLatin1(nombre));
    if (f < 0)
        return {};
    const QVariant v = fila.value(f);
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"));
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    // Fifteen significant digits keep amounts whole: 1234567.89 comes out as written, while Qt's
    // default of six would give 1.23457e+06.
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

// A column that is absent or null counts as 0, which lets totals be added up without checks.
double Numero(const report::DataSource& fila, const char* nombre) {
    const int f = fila.fieldIndex(QString::fromLatin1(nombre));
    return f < 0 ? 0 : fila.value(f).toDouble();
}

// The companion row's columns the characteristics read.
struct TCompanero {
    // Filled by position from the query in Variables, right after MATID. All eight are texts, so a
    // change of order in either place compiles and puts values under the wrong labels.
    QString identificacion, escritura, notaria, departamento2, municipio2, matricula, area, cedula;
};

} // namespace

// Leasing is looked at first, so it wins if loan is marked as well. With neither, the three
// tenures are read in one statement.
TSentencia Sentencia(TGlobalC& global, const TOpcionesBas& o) {
    const TPeriodo p = Periodo(global);
    const TCondicionesReporte c(global, o.base);
    if (o.soloLeasing)
        return Parte(o, TParte::Leasing, p, c);
    if (o.soloComodato)
        return Parte(o, TParte::Comodato, p, c);
    return Parte(o, TParte::Todas, p, c);
}

// The first option that applies decides: components, then grouping, then service, then
// alphabetical. When grouped, CODCONTABLE has to lead, because HojaListado writes an account
// heading each time the code changes and scattered accounts would repeat their heading.
QString Orden(const TOpcionesBas& o) {
    if (o.detallarComponentes)
        return QStringLiteral("CODIGO");
    if (o.agrupado)
        return o.alfabetico ? QStringLiteral("CODCONTABLE;DESMAT;NOMSERVI")
                            : QStringLiteral("CODCONTABLE;CODIGO;NOMSERVI");
    if (o.porServicio)
        return QStringLiteral("NOMSERVI;DESMAT");
    if (o.alfabetico)
        return QStringLiteral("DESMAT");
    return QStringLiteral("CODIGO");
}

// Grouping takes precedence over the extended layout, and sinDetalle changes the layout only when
// grouping is on.
QString Layout(const TOpcionesBas& o) {
    if (o.agrupado)
        return o.sinDetalle ? kLayoutAgrupSinDet : kLayoutAgrup;
    return o.extendido ? kLayoutDep : kLayout;
}

QString Filtros(const TOpcionesBas& o) {
    const TOpcionesReporte& b = o.base;
    // Equal bounds are printed once, ignoring case: 1001 to 1001 reads "1001", while 1001 to 1005
    // reads "1001 a 1005".
    const auto pieza = [](const QString& etiqueta, const QString& inicio, const QString& fin) -> QString {
        if (inicio.compare(fin, Qt::CaseInsensitive) == 0)
            return etiqueta + inicio;
        return etiqueta + inicio + QStringLiteral(" a ") + fin;
    };
    QString t = b.grupoIni.isEmpty() && b.grupoFin == u"ZZ"
                    ? QStringLiteral("Grupo de bienes: Todos")
                    : pieza(QStringLiteral("Grupo de bienes: "), b.grupoIni, b.grupoFin);
    if (b.servicioIni.isEmpty() && b.servicioFin.isEmpty()) {
        t += QStringLiteral("        Servicios: Todos");
    } else {
        t += QStringLiteral("        Servicios:");
        if (!b.servicioIni.isEmpty())
            t += QStringLiteral(" Desde ") + b.servicioIni;
        if (!b.servicioFin.isEmpty())
            t += QStringLiteral(" Hasta ") + b.servicioFin;
    }
    t += b.articuloIni.isEmpty() && b.articuloFin == u"ZZ"
             ? QStringLiteral("        Artículos: Todos")
             : QString(8, u' ') + pieza(QStringLiteral("Artículos: "), b.articuloIni, b.articuloFin);
    t += QString(8, u' ');
    t += b.tipo == TTipoBien::Mueble     ? QStringLiteral("Tipo bienes: Muebles ")
         : b.tipo == TTipoBien::Inmueble ? QStringLiteral("Tipo bienes: Inmuebles ")
                                         : QStringLiteral("Tipo bienes: Todos ");
    const bool conEstado = o.estado == u"Bueno" || o.estado == u"Regular" || o.estado == u"Malo";
    t += QStringLiteral("    Estado de bienes: ") + (conEstado ? o.estado : QStringLiteral("Todos")) + u' ';
    t += o.ubicacion.isEmpty() ? QStringLiteral("    Ubicación: Todos")
                               : QStringLiteral("    Ubicación: ") + o.ubicacion;
    return t;
}

QString Filtros2(const TOpcionesBas& o) {
    const QString proveedor =
        o.proveedor.isEmpty() ? QStringLiteral("    Proveedor: Todos") : QStringLiteral("  Proveedor: ") + o.proveedor;
    return proveedor + QStringLiteral("    Estado Adm: ") +
           (o.estadoAdm.isEmpty() ? QStringLiteral("Todos") : o.estadoAdm);
}

// A title typed in the dialog wins over both standard ones; one made only of blanks counts as not
// typed.
QString Titulo(const TOpcionesBas& o) {
    if (!o.base.titulo.trimmed().isEmpty())
        return o.base.titulo.trimmed();
    return o.base.niif ? QStringLiteral("LISTADO NIIF DE BIENES ") : QStringLiteral("LISTADO DE BIENES ");
}

QString Estado(const QString& estado) {
    if (estado == u"B")
        return QStringLiteral("Bueno \r");
    if (estado == u"R")
        return QStringLiteral("Regular \r");
    if (estado == u"M")
        return QStringLiteral("Malo \r");
    return {};
}

// The handler returned keeps references to `global` and `fila` and a copy of the options, so both
// objects have to outlive it. It answers for the row `fila` stands on at the moment of the call,
// which is why the caller only has to move the rows.
report::VariableHandler Variables(TGlobalC& global, const TOpcionesBas& o, const report::DataSource& fila) {
    struct TCache {
        // An optional tells "not loaded yet" from "loaded and empty", so a query that brings no
        // rows is not repeated for each asset. Copies of the handler share this cache through the
        // pointer.
        std::optional<QHash<int, TCompanero>> companeros;
        std::optional<QHash<int, QString>> ubicaciones;
        std::optional<std::map<int, double>> netos;
    };
    auto cache = std::make_shared<TCache>();
    const TPeriodo p = Periodo(global);
    const auto companero = [&global, cache, p](int matid) -> const TCompanero* {
        // The first real-estate asset loads the companions of the whole month at once, which
        // spares a query per printed row.
        if (!cache->companeros) {
            QHash<int, TCompanero> filas;
            LeerFilas(
                global,
                {QStringLiteral("SELECT ms.MATID, ms.CODIDENTIF, ms.ESCRITURA, ms.CODNOTARIA, ms.CODDEPARTAMENTO2,"
                                " ms.CODMUNICIPIO2, ms.MATRICULA, ms.AREA, ms.CEDULA FROM MATERIALSELF ms WHERE"
                                " ms.MATID IN (SELECT x.MATID FROM SALAJUSTES x WHERE x.ANO = ? AND x.MES = ?)"),
                 {p.ano, p.texto}},
                [&filas](const QVariantList& v) {
                    filas.insert(v.at(0).toInt(),
                                 {v.at(1).toString(), v.at(2).toString(), v.at(3).toString(), v.at(4).toString(),
                                  v.at(5).toString(), v.at(6).toString(), v.at(7).toString(), v.at(8).toString()});
                });
            cache->companeros = std::move(filas);
        }
        const auto it = cache->companeros->constFind(matid);
        // The pointer goes into the cached table, which is not changed once loaded and so stays
        // valid while the cache lives.
        return it == cache->companeros->cend() ? nullptr : &*it;
    };
    // Builds the text a line at a time, each ended by a line break. Movables skip empty data,
    // whereas real estate prints its labels even without a value; an asset that is not movable and
    // has no companion row gets the purchase line alone.
    const auto caracteristicas = [o, companero](const report::DataSource& f) {
        QString t;
        const auto linea = [&t](const QString& texto) { t += texto + u'\n'; };
        if (o.caracteristicas) {
            linea(QStringLiteral("Factura Compra :") + Campo(f, "NROCOMPRA") + QStringLiteral(" -  Fecha Compra :") +
                  Campo(f, "FECCOMPRA"));
            if (Campo(f, "TIPOBIEN") == u"M") {
                const struct {
                    const char* rotulo;
                    const char* campo;
                } movibles[] = {{"Marca    : ", "MARCA"},
                                {"Modelo   : ", "MODELO"},
                                {"Serial   : ", "SERIAL"},
                                {"Recurso  : ", "RECURSO"},
                                {"T.Adquisición: ", "TADQUISICION"}};
                for (const auto& m : movibles)
                    if (const QString v = Campo(f, m.campo); !v.isEmpty())
                        linea(QString::fromUtf8(m.rotulo) + v);
            } else if (const TCompanero* c = companero(static_cast<int>(Numero(f, "MATID")))) {
                linea(QStringLiteral("Identificación : ") + c->identificacion);
                linea(QStringLiteral("Escritura : ") + c->escritura);
                linea(QStringLiteral("Notaría : ") + c->notaria + QStringLiteral("  Dpto.: ") + c->departamento2 +
                      QStringLiteral("  Mpio: ") + c->municipio2);
                linea(QStringLiteral("Matrícula : ") + c->matricula);
                linea(QStringLiteral("Area : ") + c->area);
                linea(QStringLiteral("Cédula : ") + c->cedula);
            }
        }
        // Independent of the characteristics option: either can be on without the other, and with
        // both off the text is empty.
        if (o.vidaUtil) {
            if (const QString v = Campo(f, "VUTIL"); !v.isEmpty())
                linea(QStringLiteral(" Vida Util: ") + v + QStringLiteral(" Meses"));
            if (const QString v = Campo(f, "SALVAMENTO"); !v.isEmpty())
                linea(QStringLiteral(" Valor Residual: ") + v);
        }
        return t;
    };
    // A copy, because the component switch of this listing lives in its own options and not in
    // `base`; the common variables have to see the same value that Orden used to sort.
    TOpcionesReporte base = o.base;
    base.detallarComponentes = o.detallarComponentes;
    const TVariablesReporte reporte{.tituloPropio = Titulo(o),
                                    .filtros = Filtros(o),
                                    .conAgrupacion = false,
                                    .ano = QString::number(global.AnoFiscal),
                                    .imprimirCaracteristicas = o.caracteristicas,
                                    .caracteristicas = caracteristicas};
    const QString filtros2 = Filtros2(o);
    // Names are matched with their case here, "Vhoriz" included. A name that is not listed returns
    // an empty optional; HojaListado also asks for vfiltros and vcaract, which are not answered
    // here but through `reporte` in VariablesComunes.
    report::VariableHandler propias = [&global, o, &fila, cache, filtros2,
                                       p](const QString& nombre) -> std::optional<QVariant> {
        if (nombre == u"vtitulo")
            return Titulo(o);
        if (nombre == u"Vhoriz")
            return o.valorizaciones;
        if (nombre == u"vbandavisible")
            return o.sinDetalle ? QStringLiteral("N") : QStringLiteral("S");
        if (nombre == u"vfiltros2")
            return filtros2;
        if (nombre == u"vestado")
            return Estado(Campo(fila, "ESTADO"));
        if (nombre == u"vubicacion") {
            if (!cache->ubicaciones) {
                QHash<int, QString> nombres;
                LeerFilas(global, {QStringLiteral("SELECT UBICACIONID, NOMUBICA FROM UBICACION")},
                          [&nombres](const QVariantList& v) { nombres.insert(v.at(0).toInt(), v.at(1).toString()); });
                cache->ubicaciones = std::move(nombres);
            }
            const int f = fila.fieldIndex(QStringLiteral("UBICACIONID"));
            if (f < 0 || fila.value(f).isNull())
                return QString();
            return cache->ubicaciones->value(fila.value(f).toInt());
        }
        // The net costs of the whole month are worked out on the first request and kept. If the
        // calculation throws, the cache stays unset and the next request tries again. An asset
        // missing from the result prints 0.
        if (nombre == u"vcostoneto") {
            if (!cache->netos) {
                db::Transaction tr(global.Datos().BDActual, db::Isolation::ReadCommitted, true);
                cache->netos = TGLobalAC(global).CostoNetoActivosMes(tr, p.texto);
                tr.commit();
            }
            const auto it = cache->netos->find(static_cast<int>(Numero(fila, "MATID")));
            return it == cache->netos->end() ? 0.0 : it->second;
        }
        return std::nullopt;
    };
    return VariablesComunes(global, base, reporte, fila, std::move(propias));
}

bool Abrir(TGlobalC& global, const TOpcionesBas& o) {
    return AbrirReporte(global.Datos().QGeneral, Sentencia(global, o), Orden(o));
}

// The rows, the view over them and the handler refer to one another and are handed over by
// address, so they are kept as locals that live until the printing returns.
bool Imprimir(TGlobalC& global, const TOpcionesBas& o, const TDestinoReporte& destino) {
    TDatasetReporte filas(global.Datos().QGeneral);
    TFilaActual caracteristicas(filas);
    const QString archivo = Layout(o);
    return ImprimirArchivoReporte(global,
                                  {.archivo = archivo, .nombre = QStringLiteral("Listado de Bienes - ") + archivo},
                                  {{QStringLiteral("Data"), &filas}, {QStringLiteral("Caract"), &caracteristicas}},
                                  Variables(global, o, filas), destino);
}

namespace {

// Texto writes what Campo gives, dates included; the other two write real numbers, Importe in the
// amount style and Numero in the left-aligned text style.
enum class TValorHoja { Texto, Importe, Numero };

struct TColumnaHoja {
    const char* titulo;
    double ancho;
    const char* campo;
    TValorHoja valor = TValorHoja::Texto;
};

// The general extended layout from F on; the movable layout is its part from "CODIGO GRUPO
// ARTICULO" on.
const std::vector<TColumnaHoja>& General() {
    // The first eight columns, up to "CODIGO DEPARTAMENTO2", are the ones the movable sheet leaves
    // out, and Extendidas skips them by count. Inserting or removing a column among them means
    // changing that 8 too.
    static const std::vector<TColumnaHoja> columnas{
        {"CODIGO IDENTIFICADOR", 24, "CODIDENTIF"},
        {"CODIGO NOTARIA", 24, "CODNOTARIA"},
        {"AREA", 24, "AREA"},
        {"CEDULA", 24, "CEDULA"},
        {"CODIGO MUNICIPIO", 24, "CODMUNICIPIO"},
        {"CODIGO DEPARTAMENTO", 24, "CODDEPARTAMENTO"},
        {"CODIGO MUNICIPIO2", 24, "CODMUNICIPIO2"},
        {"CODIGO DEPARTAMENTO2", 24, "CODDEPARTAMENTO2"},
        {"CODIGO GRUPO ARTICULO", 24, "GCODIGO"},
        {"CODIGO GRUPO CONTABLE", 24, "CODCONTABLE"},
        {"TIPO BIEN(M/I)", 24, "TIPOBIEN"},
        {"CODIGO SERVICIO", 24, "CODSERVI"},
        {"ID RESPONSABLE", 24, "NITTRI"},
        {"NOMBRE RESPONSABLE", 24, "NOMBRE"},
        {"FECHA COMPRA", 15, "FECCOMPRA"},
        {"NRO COMPRA", 15, "NROCOMPRA"},
        {"VIDA UTIL", 15, "VUTIL"},
        {"ESTADO(B/R/M)", 15, "ESTADO"},
        {"MODELO", 15, "MODELO"},
        {"MARCA", 15, "MARCA"},
        {"SERIAL", 15, "SERIAL"},
        {"ESCRITURA", 15, "ESCRITURA"},
        {"MATRICULA", 15, "MATRICULA"},
        {"FECHA EXCLUSION", 15, "FECEXCLUSION"},
        {"FECHA DEPRECIACION", 24, "FEC_DEPRE"},
        {"FECHA BAJA", 15, "FEC_BAJA"},
        {"DEPRECIACION", 15, "DEPRECIACIONN", TValorHoja::Numero},
        {"VALOR BAJA", 15, "BAJA_VAL"},
        {"UBICACION", 15, "CODUBICA"},
        {"RECURSO", 15, "RECURSO"},
        {"T ADQUISICION", 15, "TADQUISICION"},
        {"OBSERVACION", 24, "OBSERV"},
        {"TIPO HOJAVIDA", 24, "TIPOHOJAVIDA"},
        {"COD AREA ADMINISTRATIVA", 24, "CODAREAD"},
        {"VALOR SALVAMENTO", 24, "SALVAMENTO"},
        {"COD GRUPO CONTABLE NIIF", 24, "CODIGOGC"},
        {"VIDAUTIL NIIF", 24, "VUTIL"},
        {"VALOR SALVAMENTO NIIF", 24, "SALVAMENTO"},
    };
    return columnas;
}

// Kept apart from General because the order differs and the valuations are added. Its fields come
// from kCompanero and kAvaluos, so a new column here also needs its entry in one of those lists.
const std::vector<TColumnaHoja>& Inmueble() {
    static const std::vector<TColumnaHoja> columnas{
        {"CODIGO IDENTIFICADOR", 24, "CODIDENTIF"},
        {"ESCRITURA", 24, "ESCRITURA"},
        {"CODIGO NOTARIA", 24, "CODNOTARIA"},
        {"MATRICULA", 24, "MATRICULA"},
        {"AREA", 24, "AREA"},
        {"CEDULA", 24, "CEDULA"},
        {"CODIGO MUNICIPIO", 24, "CODMUNICIPIO"},
        {"CODIGO DEPARTAMENTO", 24, "CODDEPARTAMENTO"},
        {"CODIGO MUNICIPIO2", 24, "CODMUNICIPIO2"},
        {"CODIGO DEPARTAMENTO2", 24, "CODDEPARTAMENTO2"},
        {"AVALÚO CATASTRAL", 24, "AVACATASTRAL", TValorHoja::Importe},
        {"FECHA AVALÚO CATASTRAL", 27, "FECHAAVACAT"},
        {"AVALÚO COMERCIAL", 24, "AVACOMERCIAL", TValorHoja::Importe},
        {"FECHA AVALÚO COMERCIAL", 27, "FECHAAVACOM"},
    };
    return columnas;
}

// The extended columns of the options, from F on; none in the plain layout.
std::vector<TColumnaHoja> Extendidas(const TOpcionesBas& o) {
    if (!o.extendido)
        return {};
    if (o.base.tipo == TTipoBien::Inmueble)
        return Inmueble();
    // Eight is the position of "CODIGO GRUPO ARTICULO" in General, counted from zero.
    if (o.base.tipo == TTipoBien::Mueble)
        return {General().begin() + 8, General().end()};
    return General();
}

// Works on its own copy of the style, so the one passed in stays as it was for the cells that
// follow.
sheet::CellStyle Negrita(sheet::CellStyle estilo = {}) {
    estilo.bold = true;
    return estilo;
}

sheet::CellStyle Centrada(bool negrita) {
    return {.bold = negrita, .align = sheet::HorizontalAlign::Center, .verticalAlign = sheet::VerticalAlign::Center};
}

} // namespace

// Rows 1 to 5 hold the heading, row 6 the column titles, and the assets start at row 7 with the
// total beneath them. It walks QGeneral from first to last, and the variables read that same
// `fila`, so vcaract belongs to the asset being written.
void HojaListado(TGlobalC& global, const TOpcionesBas& o, TLibroReporte& libro, const QDate& hoy) {
    TDatasetReporte fila(global.Datos().QGeneral);
    const report::VariableHandler variables = Variables(global, o, fila);
    const auto variable = [&variables](const char* nombre) {
        return variables(QString::fromLatin1(nombre)).value_or(QVariant()).toString();
    };
    const std::vector<TColumnaHoja> extendidas = Extendidas(o);
    // Five fixed columns, the extended ones, and two more for valuations. Real estate has 14
    // extended columns, so with valuations the last is 5 + 14 + 2 = 21, column U; the plain
    // listing ends at E. The merged heading rows span up to this letter.
    const int ultima = 5 + static_cast<int>(extendidas.size()) + (o.valorizaciones ? 2 : 0);
    const QString fin = TGLobalAC::LetraColumnaExcel(ultima);
    const auto letra = [](int columna) { return TGLobalAC::LetraColumnaExcel(columna); };

    libro.Combinar(QStringLiteral("A1:C1"), global.EmpresaNombre, Negrita());
    libro.Texto(QStringLiteral("D1"), QStringLiteral("FECHA"), Negrita());
    libro.Fecha(QStringLiteral("E1"), hoy, Negrita());
    libro.Combinar(QStringLiteral("F1:G1"), QString(), Centrada(true));
    libro.Combinar(QStringLiteral("A2:C2"), QStringLiteral("NIT ") + global.EmpresaNit, Negrita());
    libro.Combinar(QStringLiteral("A3:") + fin + u'3', QStringLiteral("LISTADO DE BIENES"),
                   TLibroReporte::EstiloTitulo());
    libro.Combinar(QStringLiteral("A4:") + fin + u'4', variable("vfiltros"), Centrada(true));
    libro.Combinar(QStringLiteral("A5:") + fin + u'5', variable("vfiltros2"), Centrada(true));

    // The row loop does not read these first five fields, it writes the cells by hand in the same
    // order, so a change here has to be repeated there. The two valuation columns have no field
    // because they are calculated.
    std::vector<TColumnaHoja> encabezados{{"CODIGO", 21, "CODIGO"},
                                          {"DESCRIPCIÓN", 58, "DESMAT"},
                                          {"RESPONSABLE", 24, "NOMBRE"},
                                          {"SERVICIO", 24, "NOMSERVI"},
                                          {"COSTO COMPRA", 24, "VALORCOMP"}};
    encabezados.insert(encabezados.end(), extendidas.begin(), extendidas.end());
    if (o.valorizaciones) {
        encabezados.push_back({"VALORIZACION / DETERIORO", 24, ""});
        encabezados.push_back({"VALOR TOTAL", 24, ""});
    }
    for (std::size_t i = 0; i < encabezados.size(); ++i) {
        const int columna = static_cast<int>(i) + 1;
        libro.Ancho(letra(columna), encabezados[i].ancho);
        libro.Texto(letra(columna) + QStringLiteral("6"), QString::fromUtf8(encabezados[i].titulo),
                    columna <= 7 ? Centrada(true) : Negrita());
    }

    const sheet::CellStyle texto = TLibroReporte::EstiloCodigo();
    sheet::CellStyle textoIzquierda = texto;
    textoIzquierda.align = sheet::HorizontalAlign::Left;
    const sheet::CellStyle importe = TLibroReporte::EstiloImporte();
    // The extended sheet already shows these data in columns, so the extra row of text is written
    // only in the plain one.
    const bool conCaracteristicas = o.caracteristicas && !o.extendido;
    // Holds the last row used, so it starts at the row of titles and is raised before each asset.
    int r = 6;
    QString cuenta;
    double totalCosto = 0, totalValorizacion = 0, totalValor = 0;
    for (fila.first(); !fila.eof(); fila.next()) {
        ++r;
        const QString n = QString::number(r);
        if (o.agrupado) {
            // The heading takes a row of its own: the first account goes in row 7 and its first
            // asset in row 8, with the next at 9. `n` still names the heading row after `r` moves
            // on, so the asset's row has to be read from `r` again. Assets without an account that
            // come first get no heading, as `cuenta` starts empty too.
            if (const QString codigo = Campo(fila, "CODCONTABLE"); codigo != cuenta) {
                libro.Texto(QStringLiteral("A") + n, codigo, Negrita(textoIzquierda));
                libro.Texto(QStringLiteral("B") + n, Campo(fila, "NOMCONTA"), Negrita(texto));
                cuenta = codigo;
                ++r;
            }
        }
        // The writes that follow name no cell: they depend on this starting point and on being
        // made in the order of the titles.
        libro.Ir(QStringLiteral("A") + QString::number(r));
        libro.Texto(Campo(fila, "CODIGO"), textoIzquierda);
        libro.Texto(Campo(fila, "DESMAT"), texto);
        libro.Texto(Campo(fila, "NOMBRE"), texto);
        libro.Texto(Campo(fila, "NOMSERVI"), texto);
        // An asset marked PRINCIPAL 'S' shows 0 in the cost column and is kept out of the cost
        // total, so that column still adds up to its total.
        const bool principal = Campo(fila, "PRINCIPAL") == u"S";
        const double costo = Numero(fila, "VALORCOMP");
        libro.Numero(principal ? 0.0 : costo, importe);
        for (const TColumnaHoja& c : extendidas) {
            if (c.valor == TValorHoja::Texto)
                libro.Texto(Campo(fila, c.campo), textoIzquierda);
            else
                libro.Numero(Numero(fila, c.campo), c.valor == TValorHoja::Importe ? importe : textoIzquierda);
        }
        if (o.valorizaciones) {
            // The net of gains and losses, negative when the losses are greater: 200 against 50
            // gives 150, and with a cost of 1000 the total value is 1150.
            const double valorizacion = Numero(fila, "VALORIZA") - Numero(fila, "DESVALORIZA");
            libro.Numero(valorizacion, importe);
            libro.Numero(costo + valorizacion, importe);
            totalValorizacion += valorizacion;
            totalValor += costo + valorizacion;
        }
        // The text goes in the row below the asset, merged over B to D and made taller to fit
        // several lines. The second increment leaves a blank row: an asset in row 7 has its text
        // in row 8, and the next one starts at row 10.
        if (conCaracteristicas) {
            ++r;
            const QString c = QString::number(r);
            libro.Combinar(QStringLiteral("B") + c + QStringLiteral(":D") + c, variable("vcaract").trimmed());
            libro.Alto(r, 102);
            ++r;
        }
        if (!principal)
            totalCosto += costo;
    }
    // With no rows at all the total still appears, in row 7 and with zeros.
    ++r;
    const QString n = QString::number(r);
    sheet::CellStyle total = Negrita(importe);
    libro.Combinar(QStringLiteral("C") + n + QStringLiteral(":D") + n, QStringLiteral("TOTAL"), Negrita(texto));
    libro.Numero(QStringLiteral("E") + n, totalCosto, total);
    if (o.valorizaciones) {
        // The first column after the fixed and extended ones: F in the plain listing, which puts
        // the total value in G. It has to agree with the order in which the row loop writes the
        // two amounts.
        const int primera = 6 + static_cast<int>(extendidas.size());
        libro.Numero(letra(primera) + n, totalValorizacion, total);
        libro.Numero(letra(primera + 1) + n, totalValor, total);
    }
}

QString Excel(TGlobalC& global, const TOpcionesBas& o) {
    TLibroReporte libro(global, QStringLiteral("Listado de Bienes"));
    return libro.Escribir([&](TLibroReporte& l) { HojaListado(global, o, l); });
}

// Takes the rows as they are open, so they must come from an Abrir with `inmuebles` set; without
// it the columns of kInmueble are not in the select.
bool ExcelInmuebles(TGlobalC& global) {
    TDatasetReporte filas(global.Datos().QGeneral);
    return UDatosSIGA::Exportar(global, filas, UDatosSIGA::UnidadTerreno);
}

} // namespace UDatosBasArticulos
