#include "documents/U_ImpresionDocumento.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Attachment.h"
#include "app/U_Lib.h"
#include "platform/data/ClientDataSet.h"
#include "posting/U_EncabezadoImpresion.h"

#include <QDate>

#include <map>
#include <utility>

#include <stdexcept>

namespace {

// The columns every print of a document from an origin service by a deliverer shows, and their
// joins.
const QString kColumnasOrigen = QStringLiteral(
    "SELECT tr.TRANSAID, tr.CODPREFIJO, tr.NUMERO, tr.FECHA, tr.DETALLE, tr.COSTOT, dtr.DETRANSAID, "
    "dtr.COSTOU, m.CODIGO codmat, m.DESMAT material, m.MODELO, m.MARCA, m.SERIAL, m.DESCRIP, m.PLACACODBARRAS, "
    "ent.NIT nitentrega, ent.NITTRI nittrientrega, ent.NOMBRE nomentrega, ori.NOMSERVI nomorigen, ori.CODSERVI "
    "codorigen");
const QString kUnionesOrigen = QStringLiteral(
    " FROM TRANSA tr JOIN DETRANSA dtr ON dtr.TRANSAID = tr.TRANSAID JOIN MATERIAL m ON m.MATID = dtr.MATID JOIN "
    "SERVICIO ori ON ori.SERVICIOID = tr.ORIGEN JOIN TERCEROS ent ON ent.TERID = tr.ENTREGA");
// The columns both transfer prints show besides.
const QString kColumnasTraslado =
    kColumnasOrigen + QStringLiteral(", dtr.OBSERV, s.NOMSERVI nomdestino, s.CODSERVI coddestino, rec.NIT nitrecibe, "
                                     "rec.NITTRI nittrirecibe, rec.NOMBRE nomrecibe");
const QString kUnionesTraslado =
    kUnionesOrigen + QStringLiteral(" JOIN SERVICIO s ON s.SERVICIOID = tr.DESTINO JOIN TERCEROS rec ON rec.TERID = "
                                    "tr.RECIBE");
// The valuation lines' own values.
const QString kColumnasValor = QStringLiteral(", dtr.COSTOUNIIF, dtr.COSTOADMIN, dtr.MEJORA");
// The inventory account of the asset's group in its balance row of the document's month.
const QString kColumnasCuenta = QStringLiteral(", sat.ESTADO, pc.CODIGO cuenta, pc.NOMBRE nomcuenta");
const QString kUnionesCuenta = QStringLiteral(
    " JOIN SALAJUSTES sat ON sat.MATID = m.MATID AND sat.MES = tr.MES AND sat.ANO = tr.ANO JOIN GCMAT gc ON "
    "gc.GCMATID = sat.GCMATID JOIN PLANCUENTAS pc ON pc.PUCID = gc.CTA_INV");
const QString kPosteado = QStringLiteral(" WHERE tr.FECHASENTAD IS NOT NULL AND tr.TRANSAID = ?");

// The word the entry print gives each acquisition kind; "TI" has none.
QString PalabraSubtipoEntrada(const QString& codigo) {
    static const std::pair<const char*, const char*> kPalabras[] = {
        {"FC", "COMPRA"},        {"DO", "DONACION"}, {"CO", "COMODATO"}, {"RE", "REPOSICION"},
        {"IN", "INDEMNIZACION"}, {"OT", "OTROS"},    {"TF", "TRANSFERENCIA"}};
    for (const auto& [c, palabra] : kPalabras)
        if (codigo == QLatin1String(c))
            return QString::fromLatin1(palabra);
    return {};
}

void Abrir(data::ClientDataSet& ds, const QString& sql, const QVariantList& valores) {
    ds.close();
    ds.setCommandText(sql, valores);
    ds.open();
}

// The kind of exit as a confirmation's print names it; RB names only the kinds it offers and CO.
struct TTipoImpreso {
    const char* codigo;
    const char* texto;
    bool enReactivacion;
};
constexpr TTipoImpreso kTiposImpresos[] = {
    {"BJ", "BAJA", true},         {"TR", "TRASPASO", true},    {"HU", "HURTO", true},
    {"PE", "PERDIDA", true},      {"CO", "COMODATO", true},    {"DO", "DONACION", false},
    {"LS", "LEASING", false},     {"EX", "EXCLUSIÓN", false}, {"ES", "SALIDA SERVICIO", false},
};

// The exit signatories by variable.
constexpr std::pair<const char*, const char*> kFirmantes[] = {
    {"ventrega1", "GENTREGA1_SA"},  {"ventrega2", "GENTREGA2_SA"},     {"vcargoent1", "GCARGO1_SA"},
    {"vcargoent2", "GCARGO2_SA"},   {"vrecibe", "GRECIBE_SA"},         {"vcargorec", "GCARGOREC_SA"},
    {"vcargorefr", "GCARGOREFR_SA"}, {"vrefrenda", "GREFRENDA_SA"},    {"vresolucion", "GRESOLUCION_SA"},
    {"vsolicita", "GSOLICITA_SA"},
};

QString TipoImpreso(const QString& tipoSal, bool reactivacion) {
    if (tipoSal.isEmpty())
        return QStringLiteral("Ninguno");
    for (const TTipoImpreso& t : kTiposImpresos)
        if (tipoSal == QLatin1String(t.codigo))
            return reactivacion && !t.enReactivacion ? QString() : QString::fromUtf8(t.texto);
    return {};
}

} // namespace

namespace UImpresion {

void AbrirSalidaConfirma(data::ClientDataSet& ds, const QString& transaId) {
    Abrir(ds,
          QStringLiteral(
              "SELECT sa.TRANSAID, sa.CODPREFIJO, sa.NUMERO, sa.FECHA, sa.DETALLE, sa.COSTOT, sa.TIPOSAL, sa.TRASENT, "
              "dsa.DETRANSAID, dsa.COSTOU, s.*, m.CODIGO codmat, m.DESMAT material, m.UNIDAD, m.MODELO, m.MARCA, "
              "m.SERIAL, m.DESCRIP, m.SERIAL2, r.NOMBRE recibido, r.NIT nitrecibido, pc.CODIGO cuenta, pc.NOMBRE "
              "nomcuenta FROM TRANSA sa JOIN DETRANSA dsa ON dsa.TRANSAID = sa.TRANSAID JOIN MATERIAL m ON m.MATID = "
              "dsa.MATID JOIN SERVICIO s ON s.SERVICIOID = sa.DESTINO JOIN TERCEROS r ON r.TERID = sa.RECIBE LEFT "
              "JOIN SALAJUSTES sat ON sat.MATID = m.MATID AND sat.ANO = EXTRACT(YEAR FROM sa.FECHA) AND sat.MES = "
              "LPAD(CAST(EXTRACT(MONTH FROM sa.FECHA) AS VARCHAR(2)), 2, '0') LEFT JOIN GCMAT gc ON gc.GCMATID = "
              "sat.GCMATID LEFT JOIN PLANCUENTAS pc ON pc.PUCID = CASE WHEN sat.ENSERVICIO = 'S' AND "
              "COALESCE(sat.LEASING, '') = '' THEN gc.CTA_INV WHEN sat.ENSERVICIO = 'S' AND sat.LEASING IN ('L', "
              "'EL') THEN gc.CTA_INV_LE WHEN sat.ENSERVICIO = 'S' THEN gc.CTA_INV_CO ELSE gc.CTA_INV_BO END") +
              QStringLiteral(" WHERE sa.FECHASENTAD IS NOT NULL AND sa.TRANSAID = ? ORDER BY pc.CODIGO, m.CODIGO"),
          {transaId.toInt()});
}

report::VariableHandler VariablesSalida(const TGlobalC& global, const data::ClientDataSet& ds, bool reactivacion) {
    const bool filas = ds.isActive() && !ds.isEmpty();
    const auto columna = [&](const char* nombre) {
        return filas ? ds.valueAt(0, ds.fieldIndex(QString::fromLatin1(nombre))).toString().trimmed() : QString();
    };
    const QString tipoSal = columna("TIPOSAL");
    std::map<QString, QVariant> valores{
        {QStringLiteral("vtsalida"), tipoSal},
        {QStringLiteral("vtiposal"), TipoImpreso(tipoSal, reactivacion)},
        {QStringLiteral("vtrasent"),
         columna("TRASENT") == u"S" ? QStringLiteral(" TRASLADO ENTRE ENTIDADES ") : QString()},
    };
    for (const auto& [variable, ajuste] : kFirmantes)
        valores[QString::fromLatin1(variable)] = global.LeeVariable(QString::fromLatin1(ajuste));
    return [valores = std::move(valores)](const QString& variable) -> std::optional<QVariant> {
        const auto v = valores.find(variable.toLower());
        return v == valores.end() ? std::nullopt : std::optional<QVariant>(v->second);
    };
}

void AbrirReporteTraslado(data::ClientDataSet& ds, const QString& transaId) {
    Abrir(ds,
          kColumnasTraslado + kColumnasCuenta + kUnionesTraslado + kUnionesCuenta + kPosteado +
              QStringLiteral(" ORDER BY pc.CODIGO, m.CODIGO"),
          {transaId.toInt()});
}

void AbrirReporteExclusion(data::ClientDataSet& ds, const QString& transaId) {
    Abrir(ds,
          kColumnasOrigen + kColumnasValor + kColumnasCuenta + kUnionesOrigen + kUnionesCuenta + kPosteado +
              QStringLiteral(" ORDER BY pc.CODIGO, m.CODIGO"),
          {transaId.toInt()});
}

void AbrirActaExclusion(data::ClientDataSet& ds, const QString& transaId) {
    Abrir(ds, kColumnasOrigen + kUnionesOrigen + kPosteado + QStringLiteral(" ORDER BY dtr.DETRANSAID"),
          {transaId.toInt()});
}

void AbrirActaTraslado(data::ClientDataSet& ds, const QString& transaId) {
    Abrir(ds, kColumnasTraslado + kUnionesTraslado + kPosteado + QStringLiteral(" ORDER BY dtr.DETRANSAID"),
          {transaId.toInt()});
}

void AbrirCambioResponsable(const TGlobalC& global, data::ClientDataSet& ds, const QString& transaId) {
    Abrir(ds,
          QStringLiteral(
              "SELECT tr.TRANSAID, tr.CODPREFIJO, tr.NUMERO, tr.FECHA, tr.DETALLE, tr.COSTOT, dtr.COSTOU, m.CODIGO "
              "codmat, m.DESMAT material, m.MODELO, m.MARCA, m.SERIAL, m.PLACACODBARRAS, ent.TIPODOCIDEN tipodocent, "
              "ent.NIT nitentrega, ent.NOMBRE nomentrega, ent.NITTRI nittrientrega, sat.ESTADO, CASE sat.ESTADO WHEN "
              "'B' THEN 'Bueno' WHEN 'R' THEN 'Regular' WHEN 'M' THEN 'Malo' ELSE '' END VESTADO, rec.TIPODOCIDEN "
              "tipodocrec, rec.NIT nitrecibe, rec.NOMBRE nomrecibe, rec.NITTRI nittrirecibe FROM TRANSA tr JOIN "
              "DETRANSA dtr ON dtr.TRANSAID = tr.TRANSAID JOIN MATERIAL m ON m.MATID = dtr.MATID JOIN TERCEROS ent "
              "ON ent.TERID = tr.ENTREGA JOIN TERCEROS rec ON rec.TERID = tr.RECIBE JOIN SALAJUSTES sat ON "
              "sat.MATID = m.MATID AND sat.MES = ? AND sat.ANO = ?") +
              kPosteado + QStringLiteral(" ORDER BY dtr.DETRANSAID"),
          {global.PeriodoActual(), global.AnoDeTrabajo(), transaId.toInt()});
}

void AbrirReporteEntrada(data::ClientDataSet& ds, const QString& transaId) {
    Abrir(ds,
          QStringLiteral(
              "SELECT tr.TRANSAID, tr.TIPOMOV, tr.CODPREFIJO, tr.NUMERO, tr.FECHA, tr.MES, tr.ANO, tr.FECHASENTAD, "
              "tr.DESTINO, tr.RECIBE, tr.TIPOSAL, tr.COSTOT, tr.COSTOTNIIF, tr.DETALLE, tr.REGISTRO, tr.RETENDOC, "
              "tr.AREADID, tr.CONTRATO, tr.ARCHIVO, tr.IMPORTADO, dtr.DETRANSAID, dtr.COSTOU, dtr.COSTOUNIIF, "
              "dtr.NROCOMPRA, dtr.FECCOMPRA feccomp, dtr.ORIGEN, dtr.COMPONENTE, m.MATID, m.CODIGO codmat, m.DESMAT "
              "material, m.UNIDAD, m.MODELO, m.MARCA, m.SERIAL, m.DESCRIP, m.PLACACODBARRAS, m.PROVEEDOR proveedor, "
              "s.CODSERVI coddestino, s.NOMSERVI nomdestino, rec.NOMBRE recibido, rec.NIT nitrecibido, sat.ESTADO, "
              "pc.CODIGO cuenta, pc.NOMBRE nomcuenta, res.NOMBRE nomresp, res.NIT nitresp, pro.NOMBRE nomprov, "
              "pro.NIT nitprov FROM TRANSA tr JOIN DETRANSA dtr ON dtr.TRANSAID = tr.TRANSAID JOIN MATERIAL m ON "
              "m.MATID = dtr.MATID JOIN SERVICIO s ON s.SERVICIOID = tr.DESTINO JOIN TERCEROS rec ON rec.TERID = "
              "tr.RECIBE JOIN SALAJUSTES sat ON sat.MATID = m.MATID AND sat.MES = LPAD(EXTRACT(MONTH FROM tr.FECHA), "
              "2, '0') AND sat.ANO = EXTRACT(YEAR FROM tr.FECHA) JOIN GCMAT gc ON gc.GCMATID = sat.GCMATID JOIN "
              "PLANCUENTAS pc ON pc.PUCID = gc.CTA_INV LEFT JOIN TERCEROS res ON res.TERID = sat.RESPONSABLE LEFT "
              "JOIN TERCEROS pro ON pro.TERID = m.PROVEEDOR") +
              kPosteado + QStringLiteral(" ORDER BY pc.CODIGO, m.CODIGO"),
          {transaId.toInt()});
    ds.setIndexFieldNames(QStringLiteral("cuenta"));
}

report::VariableHandler VariablesEntrada(const TGlobalC& global, const data::ClientDataSet& ds) {
    const bool filas = ds.isActive() && !ds.isEmpty();
    const auto primera = [&](QStringView campo) {
        return filas ? ds.valueAt(0, ds.fieldIndex(campo)) : QVariant();
    };
    const QString palabra = PalabraSubtipoEntrada(primera(u"TIPOSAL").toString().trimmed());
    const QVariant proveedor = primera(u"proveedor");
    QString nombre;
    QString nit;
    if (!proveedor.isNull()) {
        nombre = global.Datos().BDActual.scalar(QStringLiteral("SELECT NOMBRE FROM TERCEROS WHERE TERID = ?"),
                                                {proveedor}).toString().trimmed();
        nit = global.Datos().BDActual.scalar(QStringLiteral("SELECT NITTRI FROM TERCEROS WHERE TERID = ?"),
                                             {proveedor}).toString().trimmed();
    }
    return [=](const QString& variable) -> std::optional<QVariant> {
        const QString v = variable.toLower();
        if (v == u"vtentrada")
            return palabra;
        if (v == u"vproveedor")
            return nombre;
        if (v == u"vnitpro")
            return nit;
        return std::nullopt;
    };
}

report::VariableHandler VariablesEmpresa(const TGlobalC& global) {
    const QString nombre = global.EmpresaNombre;
    const QString nit = global.EmpresaNit;
    return [nombre, nit](const QString& variable) -> std::optional<QVariant> {
        const QString v = variable.toLower();
        if (v == u"vnomemp")
            return nombre;
        if (v == u"vnitemp")
            return nit;
        return std::nullopt;
    };
}

report::VariableHandler Variables(const TGlobalC& global, const TEncabezadoImpresion& encabezado,
                                  const data::ClientDataSet& ds, bool todas) {
    const bool filas = ds.isActive() && !ds.isEmpty();
    const QDate fecha = filas ? ds.valueAt(0, ds.fieldIndex(u"FECHA")).toDateTime().date() : QDate();
    const double total = filas ? ds.valueAt(0, ds.fieldIndex(u"COSTOT")).toDouble() : 0.0;
    const report::VariableHandler empresa = VariablesEmpresa(global);
    const QString ciudad = global.EmpresaCiudad;
    const TEncabezadoImpresion lineas = encabezado;
    return [=](const QString& variable) -> std::optional<QVariant> {
        if (std::optional<QVariant> r = empresa(variable))
            return r;
        const QString v = variable.toLower();
        if (v == u"vfecha")
            return fecha.isValid() ? TLib::FechaCorta(fecha) : QString();
        if (v == u"vfecha2")
            return fecha.isValid() ? QStringLiteral("a los ") + QString::number(fecha.day()) +
                                         QStringLiteral(" del mes de ") + TLib::NombreMes(fecha.month()) +
                                         QStringLiteral(" del ") + QString::number(fecha.year())
                                   : QString();
        if (!todas)
            return std::nullopt;
        if (v == u"vciudademp")
            return ciudad;
        if (v == u"vvrletras") {
            try {
                return TLib::MontoEscrito(total);
            } catch (const std::out_of_range&) {
                return QString();
            }
        }
        if (v.startsWith(u"vencabeza")) {
            const int i = v.mid(9).toInt();
            if (i >= 1 && i <= TEncabezadoImpresion::kLineas)
                return lineas.Lineas.at(static_cast<std::size_t>(i - 1));
        }
        return std::nullopt;
    };
}

} // namespace UImpresion
