#include "documents/U_ImpresionDocumento.h"

#include "app/U_GlobalC.h"
#include "app/U_DatosC.h"
#include "app/U_Lib.h"
#include "app/U_Reporte.h"
#include "platform/db/Attachment.h"
#include "platform/db/Statement.h"
#include "platform/interaction/Service.h"
#include "platform/data/ClientDataSet.h"
#include "posting/U_EncabezadoImpresion.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHash>

#include <stdexcept>

namespace {

// The columns both transfer prints show.
const QString kColumnasTraslado = QStringLiteral(
    "SELECT tr.TRANSAID, tr.CODPREFIJO, tr.NUMERO, tr.FECHA, tr.DETALLE, tr.COSTOT, dtr.DETRANSAID, dtr.COSTOU, "
    "dtr.OBSERV, s.NOMSERVI nomdestino, s.CODSERVI coddestino, m.CODIGO codmat, m.DESMAT material, m.MODELO, "
    "m.MARCA, m.SERIAL, m.DESCRIP, m.PLACACODBARRAS, ent.NIT nitentrega, ent.NITTRI nittrientrega, ent.NOMBRE "
    "nomentrega, ori.NOMSERVI nomorigen, ori.CODSERVI codorigen, rec.NIT nitrecibe, rec.NITTRI nittrirecibe, "
    "rec.NOMBRE nomrecibe");
const QString kUnionesTraslado = QStringLiteral(
    " FROM TRANSA tr JOIN DETRANSA dtr ON dtr.TRANSAID = tr.TRANSAID JOIN MATERIAL m ON m.MATID = dtr.MATID JOIN "
    "SERVICIO s ON s.SERVICIOID = tr.DESTINO JOIN SERVICIO ori ON ori.SERVICIOID = tr.ORIGEN JOIN TERCEROS ent ON "
    "ent.TERID = tr.ENTREGA JOIN TERCEROS rec ON rec.TERID = tr.RECIBE");
const QString kPosteado = QStringLiteral(" WHERE tr.FECHASENTAD IS NOT NULL AND tr.TRANSAID = ?");

void Abrir(data::ClientDataSet& ds, const QString& sql, const QVariantList& valores) {
    ds.close();
    ds.setCommandText(sql, valores);
    ds.open();
}

} // namespace

namespace UImpresion {

void AbrirReporteTraslado(data::ClientDataSet& ds, const QString& transaId) {
    Abrir(ds,
          kColumnasTraslado + QStringLiteral(", sat.ESTADO, pc.CODIGO cuenta, pc.NOMBRE nomcuenta") + kUnionesTraslado +
              QStringLiteral(" JOIN SALAJUSTES sat ON sat.MATID = m.MATID AND sat.MES = tr.MES AND sat.ANO = tr.ANO "
                             "JOIN GCMAT gc ON gc.GCMATID = sat.GCMATID JOIN PLANCUENTAS pc ON pc.PUCID = "
                             "gc.CTA_INV") +
              kPosteado + QStringLiteral(" ORDER BY pc.CODIGO, m.CODIGO"),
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

void AbrirReporteSalida(data::ClientDataSet& ds, const QString& transaId) {
    const QString entrada = QStringLiteral("(COALESCE(m.%1, 0) + COALESCE(sat.SA%1, 0) + COALESCE(sat.%1, 0))");
    Abrir(ds,
          QStringLiteral(
              "SELECT tr.TRANSAID, tr.CODPREFIJO, tr.NUMERO, tr.FECHA, tr.DETALLE, tr.REGISTRO, tr.COSTOT, tr.TIPOSAL, "
              "tr.TRASENT, tr.RECIBE, dtr.DETRANSAID, dtr.COSTOU, dtr.RESPONS, s.NOMSERVI nomdestino, s.CODSERVI "
              "coddestino, m.CODIGO codmat, m.DESMAT material, m.UNIDAD unidad, rec.NOMBRE recibido, rec.NIT "
              "nitrecibido, pc.CODIGO cuenta, pc.NOMBRE nomcuenta, m.MODELO modelo, m.MARCA marca, m.SERIAL serial, "
              "m.DESCRIP descrip, m.SERIAL2 serial2, m.PLACACODBARRAS placacodbarras, ent.NOMBRE nomentrego, "
              "COALESCE(sat.SADEPRECIACION, 0) + COALESCE(sat.DEPRECIACION, 0) depreciacionsal, ") +
              entrada.arg(QStringLiteral("DEPRECIACION")) + QStringLiteral(" depre, COALESCE(sat.VALORCOMP, 0) + ") +
              entrada.arg(QStringLiteral("AUMENTO")) + QStringLiteral(" - ") +
              entrada.arg(QStringLiteral("DISMINUCION")) + QStringLiteral(" - ") +
              entrada.arg(QStringLiteral("DEPRECIACION")) + QStringLiteral(" - ") +
              entrada.arg(QStringLiteral("DETERIORO")) +
              QStringLiteral(
                  " costo_neto FROM TRANSA tr JOIN DETRANSA dtr ON dtr.TRANSAID = tr.TRANSAID JOIN MATERIAL m ON "
                  "m.MATID = dtr.MATID JOIN SERVICIO s ON s.SERVICIOID = tr.DESTINO LEFT JOIN TERCEROS rec ON "
                  "rec.TERID = tr.RECIBE LEFT JOIN TERCEROS ent ON ent.TERID = dtr.RESPONS JOIN SALAJUSTES sat ON "
                  "sat.MATID = m.MATID AND sat.ANO = EXTRACT(YEAR FROM tr.FECHA) AND sat.MES = LPAD(EXTRACT(MONTH "
                  "FROM tr.FECHA), 2, '0') JOIN GCMAT gc ON gc.GCMATID = sat.GCMATID JOIN PLANCUENTAS pc ON pc.PUCID "
                  "= CASE WHEN sat.BIEN_VTA = 'S' THEN gc.CTA_INGRESOVTA WHEN sat.ENSERVICIO = 'S' THEN CASE WHEN "
                  "COALESCE(sat.LEASING, '') IN ('', 'RC') THEN gc.CTA_INV WHEN sat.LEASING IN ('L', 'EL') THEN "
                  "gc.CTA_INV_LE ELSE gc.CTA_INV_CO END WHEN m.REINTEGRADO = 'S' THEN gc.CTA_INV_BONE ELSE "
                  "gc.CTA_INV_BO END") +
              kPosteado + QStringLiteral(" ORDER BY pc.CODIGO, m.CODIGO"),
          {transaId.toInt()});
}

void AbrirActaSalida(data::ClientDataSet& ds, const QString& transaId) {
    Abrir(ds,
          QStringLiteral("SELECT tr.TRANSAID, tr.CODPREFIJO, tr.NUMERO, tr.FECHA, tr.DETALLE, tr.REGISTRO, tr.COSTOT, "
                         "tr.TIPOSAL, tr.TRASENT, tr.RECIBE, dtr.DETRANSAID, dtr.COSTOU, dtr.RESPONS, s.NOMSERVI "
                         "nomdestino, s.CODSERVI coddestino, m.CODIGO codmat, m.DESMAT articulo, m.MODELO, m.MARCA, "
                         "m.SERIAL, m.UNIDAD, m.PLACACODBARRAS, rec.NOMBRE recibido, rec.NIT nitrecibido FROM TRANSA tr "
                         "JOIN DETRANSA dtr ON dtr.TRANSAID = tr.TRANSAID JOIN MATERIAL m ON m.MATID = dtr.MATID JOIN "
                         "SERVICIO s ON s.SERVICIOID = tr.DESTINO LEFT JOIN TERCEROS rec ON rec.TERID = tr.RECIBE") +
              kPosteado + QStringLiteral(" ORDER BY dtr.DETRANSAID"),
          {transaId.toInt()});
}

report::VariableHandler VariablesSalida(const TGlobalC& global, const TEncabezadoImpresion& encabezado,
                                        const data::ClientDataSet& ds) {
    static const char* const kPalabras[][2] = {
        {"", "Ninguno"},       {"BJ", "BAJA"},         {"TR", "TRASPASO"},
        {"HU", "HURTO"},       {"PE", "PERDIDA"},      {"CO", "COMODATO"},
        {"LS", "LEASING"},     {"EX", "EXCLUSIÓN"},    {"ES", "SALIDA SERVICIO"},
        {"DO", "DONACION"},    {"RE", "POR RESPONSABILIDAD"}, {"AJ", "AJUSTE"},
        {"PV", "SALIDA PARA LA VENTA"}, {"TF", "TRANSFERENCIA"}, {"SB", "SUBVENCION"}};
    static const char* const kFirmas[][2] = {
        {"ventrega1", "GENTREGA1_SA"}, {"ventrega2", "GENTREGA2_SA"},   {"vcargoent1", "GCARGO1_SA"},
        {"vcargoent2", "GCARGO2_SA"},  {"vrecibe", "GRECIBE_SA"},       {"vcargorec", "GCARGOREC_SA"},
        {"vcargorefr", "GCARGOREFR_SA"}, {"vrefrenda", "GREFRENDA_SA"}, {"vresolucion", "GRESOLUCION_SA"},
        {"vsolicita", "GSOLICITA_SA"}};
    const bool filas = ds.isActive() && !ds.isEmpty();
    const auto primera = [&](const char16_t* campo) {
        return filas ? ds.valueAt(0, ds.fieldIndex(QStringView(campo))).toString().trimmed() : QString();
    };
    const QString tipo = primera(u"TIPOSAL");
    QString palabras;
    for (const auto& p : kPalabras)
        if (tipo == QLatin1String(p[0]))
            palabras = QString::fromUtf8(p[1]);
    QHash<QString, QVariant> valores{
        {QStringLiteral("vtsalida"), tipo},
        {QStringLiteral("vtiposal"), palabras},
        {QStringLiteral("vtrasent"), primera(u"TRASENT") == u"S" ? QStringLiteral(" TRASLADO ENTRE ENTIDADES ")
                                                                  : QString()},
        {QStringLiteral("vrecibio"), primera(u"recibido")},
        {QStringLiteral("ventrego"), primera(u"nomentrego")}};
    for (const auto& f : kFirmas)
        valores.insert(QString::fromLatin1(f[0]), global.LeeVariable(QString::fromLatin1(f[1])));
    const report::VariableHandler comunes = Variables(global, encabezado, ds);
    return [valores, comunes](const QString& variable) -> std::optional<QVariant> {
        const auto v = valores.constFind(variable.toLower());
        if (v != valores.constEnd())
            return *v;
        return comunes(variable);
    };
}

void CorreoSalidaServicio(TGlobalC& global, const TEncabezadoImpresion& encabezado, data::ClientDataSet& ds,
                          const QString& transaId, const QString& archivo) {
    if (global.LeeVariable(QStringLiteral("GSALSERVICIOCORREO")).trimmed() != u"S")
        return;
    db::Statement q(global.Datos().BDActual,
                    QStringLiteral("SELECT t.TIPOSAL, te.NIT, te.EMAIL, te.NOMBRE FROM TRANSA t LEFT JOIN TERCEROS te "
                                   "ON te.TERID = t.RECIBE WHERE t.TRANSAID = ? AND t.FECHASENTAD IS NOT NULL"));
    q.bind(transaId.toInt());
    q.execute();
    if (!q.next() || q.asString(0).trimmed() != u"ES")
        return;
    const QString nit = q.asString(1).trimmed();
    const QString correo = q.asString(2).trimmed();
    const QString nombre = q.asString(3).trimmed();
    q.close();
    AbrirReporteSalida(ds, transaId);
    const QString pdf = global.RutaUsuario + QStringLiteral("Salida a Servicio -") + nit + QStringLiteral(".PDF");
    QFile::remove(pdf);
    if (!ExportarReporteDocumento(global, archivo, QStringLiteral("Salidas -  ") + archivo,
                                  {{QStringLiteral("Data1"), &ds}, {QStringLiteral("Data2"), &ds}},
                                  VariablesSalida(global, encabezado, ds), pdf)) {
        interaction::service().warning(QStringLiteral("Problemas al Generar Archivo a Enviar: ") + pdf);
        return;
    }
    if (correo.isEmpty()) {
        interaction::service().warning(QStringLiteral("El responsable ") + nombre +
                                       QStringLiteral(" no tiene EMAIL registrado."));
        return;
    }
    global.HayAdvertencias = false;
    QString resultado;
    const bool enviado = global.EnviarCorreo(
        QString(), correo, false, 587, resultado, pdf,
        global.LeeVariable(QStringLiteral("GCUERPOMAIL") + global.UsuarioNombre),
        QStringLiteral("Envio de Reporte de Salida a Servicio"));
    if (enviado) {
        interaction::service().information(QStringLiteral("Correo Enviado Con Exito"));
        return;
    }
    if (resultado.trimmed().isEmpty())
        return;
    global.HayAdvertencias = true;
    interaction::service().warning(QStringLiteral("Se Produjeron Advertencias o Errores al Enviar Correos."));
    interaction::service().warning(resultado);
    const QString errores = global.RutaUsuario + global.UsuarioNombre + QStringLiteral("errores.txt");
    QFile registro(errores);
    if (registro.open(QIODevice::Append | QIODevice::Text)) {
        registro.write((QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss ")) + nit +
                        QStringLiteral(" ") + resultado + u'\n')
                           .toUtf8());
        registro.close();
        interaction::service().open(interaction::ProgramRole::TextEditor, errores);
    }
}

report::VariableHandler Variables(const TGlobalC& global, const TEncabezadoImpresion& encabezado,
                                  const data::ClientDataSet& ds, bool todas) {
    const bool filas = ds.isActive() && !ds.isEmpty();
    const QDate fecha = filas ? ds.valueAt(0, ds.fieldIndex(u"FECHA")).toDateTime().date() : QDate();
    const double total = filas ? ds.valueAt(0, ds.fieldIndex(u"COSTOT")).toDouble() : 0.0;
    const QString nombre = global.EmpresaNombre;
    const QString nit = global.EmpresaNit;
    const QString ciudad = global.EmpresaCiudad;
    const TEncabezadoImpresion lineas = encabezado;
    return [=](const QString& variable) -> std::optional<QVariant> {
        const QString v = variable.toLower();
        if (v == u"vnomemp")
            return nombre;
        if (v == u"vnitemp")
            return nit;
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
