/*
 * Fills the datasets that the printed forms of inventory documents are drawn from and builds the
 * handlers that answer the forms' variables by name. The opening functions put together one SQL
 * statement, from the shared fragments or as a whole text, and run it through the local Abrir with
 * the document's id as the last value. The handlers take their header values from the first row at
 * the moment they are built, so the dataset has to be open before its handler is made, and a later
 * reopening doesn't change what the handler answers. A handler returns nullopt for a name it
 * doesn't know, which is what lets one be tried before another. CorreoSalidaServicio joins both
 * halves: it opens an exit, exports it to PDF and mails it to the receiver.
 */
#include "documents/U_ImpresionDocumento.h"

#include "app/U_ArchivoTexto.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "app/U_Reporte.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Attachment.h"
#include "platform/db/Statement.h"
#include "platform/interaction/Service.h"
#include "posting/U_EncabezadoImpresion.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHash>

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
// Inner joins throughout, so a document without an origin service or a deliverer gives no rows.
// The aliases tr, dtr, m, ori and ent are what the column lists and the later fragments refer to;
// renaming one here means renaming it in them too.
const QString kUnionesOrigen = QStringLiteral(
    " FROM TRANSA tr JOIN DETRANSA dtr ON dtr.TRANSAID = tr.TRANSAID JOIN MATERIAL m ON m.MATID = dtr.MATID JOIN "
    "SERVICIO ori ON ori.SERVICIOID = tr.ORIGEN JOIN TERCEROS ent ON ent.TERID = tr.ENTREGA");
// The columns both transfer prints show besides.
const QString kColumnasTraslado =
    kColumnasOrigen + QStringLiteral(", dtr.OBSERV, s.NOMSERVI nomdestino, s.CODSERVI coddestino, rec.NIT nitrecibe, "
                                     "rec.NITTRI nittrirecibe, rec.NOMBRE nomrecibe");
// Built from kUnionesOrigen during static initialisation, which within one source file follows the
// order of declaration, so it has to stay below that constant. Destination and receiver are inner
// joins as well: a transfer lacking either prints no rows.
const QString kUnionesTraslado =
    kUnionesOrigen + QStringLiteral(" JOIN SERVICIO s ON s.SERVICIOID = tr.DESTINO JOIN TERCEROS rec ON rec.TERID = "
                                    "tr.RECIBE");
// The valuation lines' own values.
const QString kColumnasValor = QStringLiteral(", dtr.COSTOUNIIF, dtr.COSTOADMIN, dtr.MEJORA");
// The inventory account of the asset's group in its balance row of the document's month.
const QString kColumnasCuenta = QStringLiteral(", sat.ESTADO, pc.CODIGO cuenta, pc.NOMBRE nomcuenta");
// Matches the balance row on the period stored in the document, tr.MES and tr.ANO, where other
// queries below work it out from tr.FECHA. An asset with no balance row in that month, or whose
// group has no inventory account, drops out of the print.
const QString kUnionesCuenta = QStringLiteral(
    " JOIN SALAJUSTES sat ON sat.MATID = m.MATID AND sat.MES = tr.MES AND sat.ANO = tr.ANO JOIN GCMAT gc ON "
    "gc.GCMATID = sat.GCMATID JOIN PLANCUENTAS pc ON pc.PUCID = gc.CTA_INV");
// Opens the WHERE clause, so a further condition is added with AND, as AbrirChalecos does. Its
// placeholder comes after those in the joins, which is why the id goes last in the value lists. It
// needs the transaction alias to be tr.
const QString kPosteado = QStringLiteral(" WHERE tr.FECHASENTAD IS NOT NULL AND tr.TRANSAID = ?");

// The word the entry print gives each acquisition kind; "TI" has none.
QString PalabraSubtipoEntrada(const QString& codigo) {
    // Read only through PalabraSubtipoEntrada, by exact match including case; the caller trims the
    // code first.
    static const std::pair<const char*, const char*> kPalabras[] = {
        {"FC", "COMPRA"},        {"DO", "DONACION"}, {"CO", "COMODATO"},     {"RE", "REPOSICION"},
        {"IN", "INDEMNIZACION"}, {"OT", "OTROS"},    {"TF", "TRANSFERENCIA"}};
    for (const auto& [c, palabra] : kPalabras)
        if (codigo == QLatin1String(c))
            return QString::fromLatin1(palabra);
    // Reached by a code that isn't in the table, which leaves the word blank on the print.
    return {};
}

// Runs a new statement on a dataset that may still hold an earlier print; closing first lets the
// caller pass the same one again. The values are positional and must follow the order of the
// question marks in the text.
void Abrir(data::ClientDataSet& ds, const QString& sql, const QVariantList& valores) {
    ds.close();
    ds.setCommandText(sql, valores);
    ds.open();
}

// The kind of exit in words as the prints name it: an exit every kind, a confirmation the first
// nine and a reactivation the first five; none is "Ninguno".
struct TTipoImpreso {
    // Compared exactly with TIPOSAL, which PrimeraFila has already trimmed.
    const char* codigo;
    // Holds UTF-8, as one of the words has an accented letter; TipoImpreso therefore reads it with
    // fromUtf8, while the plain codes go through QLatin1String.
    const char* texto;
    // False makes TipoImpreso return an empty text on a confirmation, so the kind prints blank and
    // not by its name. The next flag does the same for a reactivation.
    bool enConfirmacion;
    bool enReactivacion;
};
// An exit print looks at neither flag. DO, for example, reads DONACION on an exit and on a
// confirmation but is blank on a reactivation, and AJ is worded on an exit alone.
constexpr TTipoImpreso kTiposImpresos[] = {
    {"", "Ninguno", true, true},
    {"BJ", "BAJA", true, true},
    {"TR", "TRASPASO", true, true},
    {"HU", "HURTO", true, true},
    {"PE", "PERDIDA", true, true},
    {"CO", "COMODATO", true, true},
    {"DO", "DONACION", true, false},
    {"LS", "LEASING", true, false},
    {"EX", "EXCLUSIÓN", true, false},
    {"ES", "SALIDA SERVICIO", true, false},
    {"RE", "POR RESPONSABILIDAD", false, false},
    {"AJ", "AJUSTE", false, false},
    {"PV", "SALIDA PARA LA VENTA", false, false},
    {"TF", "TRANSFERENCIA", false, false},
    {"SB", "SUBVENCION", false, false},
};

// The exit signatories by variable.
constexpr std::pair<const char*, const char*> kFirmantes[] = {
    {"ventrega1", "GENTREGA1_SA"},   {"ventrega2", "GENTREGA2_SA"}, {"vcargoent1", "GCARGO1_SA"},
    {"vcargoent2", "GCARGO2_SA"},    {"vrecibe", "GRECIBE_SA"},     {"vcargorec", "GCARGOREC_SA"},
    {"vcargorefr", "GCARGOREFR_SA"}, {"vrefrenda", "GREFRENDA_SA"}, {"vresolucion", "GRESOLUCION_SA"},
    {"vsolicita", "GSOLICITA_SA"},
};

// Chooses which flag of kTiposImpresos applies: Salida uses none, the other two one each. The two
// VariablesSalida overloads decide the value passed.
enum class TImpresoSalida { Salida, Confirmacion, Reactivacion };

// Blank comes out in two cases: the code is listed but its flag rules it out for this print, or it
// isn't listed.
QString TipoImpreso(const QString& tipoSal, TImpresoSalida impreso) {
    for (const TTipoImpreso& t : kTiposImpresos)
        if (tipoSal == QLatin1String(t.codigo))
            return (impreso == TImpresoSalida::Confirmacion && !t.enConfirmacion) ||
                           (impreso == TImpresoSalida::Reactivacion && !t.enReactivacion)
                       ? QString()
                       : QString::fromUtf8(t.texto);
    // A new exit kind needs its row in kTiposImpresos before a print can name it.
    return {};
}

// A closed or empty dataset gives an empty string, so the variables of a document that returned no
// rows print blank. A null field also comes out empty, so callers can't tell the two apart.
QString PrimeraFila(const data::ClientDataSet& ds, QStringView campo) {
    return ds.isActive() && !ds.isEmpty() ? ds.valueAt(0, ds.fieldIndex(campo)).toString().trimmed() : QString();
}

// What the prints of the exit kinds share, from the print dataset's first row: vtsalida (TIPOSAL),
// vtiposal, vtrasent and the signatories.
QHash<QString, QVariant> ValoresSalida(const TGlobalC& global, const data::ClientDataSet& ds, TImpresoSalida impreso) {
    // Header columns repeat on each detail row of the join, so the first row is enough to read
    // them.
    const QString tipo = PrimeraFila(ds, u"TIPOSAL");
    // The keys have to be lower case: ConValores lowers the name it is asked for before looking it
    // up, and a key with a capital would not be found.
    QHash<QString, QVariant> valores{
        {QStringLiteral("vtsalida"), tipo},
        {QStringLiteral("vtiposal"), TipoImpreso(tipo, impreso)},
        {QStringLiteral("vtrasent"),
         PrimeraFila(ds, u"TRASENT") == u"S" ? QStringLiteral(" TRASLADO ENTRE ENTIDADES ") : QString()},
    };
    // The settings are read now, while the handler is being built, so a signatory changed
    // afterwards shows only in the next handler.
    for (const auto& [variable, ajuste] : kFirmantes)
        valores.insert(QString::fromLatin1(variable), global.LeeVariable(QString::fromLatin1(ajuste)));
    return valores;
}

// The values by their lower-case names first, then the common variables.
report::VariableHandler ConValores(QHash<QString, QVariant> valores, report::VariableHandler comunes) {
    // Both the values and the fallback are moved into the lambda, which then owns them and can
    // outlive the function that built it.
    return [valores = std::move(valores),
            comunes = std::move(comunes)](const QString& variable) -> std::optional<QVariant> {
        const auto v = valores.constFind(variable.toLower());
        // Being present is what counts, not having content: an empty value is still returned and
        // hides the same name in the fallback.
        if (v != valores.constEnd())
            return *v;
        // An empty fallback is allowed, as the confirmation and reactivation handler passes one;
        // calling it unchecked would throw bad_function_call.
        return comunes ? comunes(variable) : std::nullopt;
    };
}

} // namespace

namespace UImpresion {

// Uses the alias sa, so it writes its own posted condition where others append kPosteado. The
// month is padded to match MES: a date of 5 March 2024 looks for MES '03' and ANO 2024. Balance,
// group and account are left joins, so an asset without a balance row stays listed with no
// account. In service the account is CTA_INV without leasing, CTA_INV_LE for 'L' or 'EL' and
// CTA_INV_CO for other leasing; otherwise it is CTA_INV_BO.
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

// Has no fallback, so it answers just the names set by ValoresSalida and gives nullopt for
// company, date and heading variables. The flag decides which kinds of exit are worded.
report::VariableHandler VariablesSalida(const TGlobalC& global, const data::ClientDataSet& ds, bool reactivacion) {
    return ConValores(
        ValoresSalida(global, ds, reactivacion ? TImpresoSalida::Reactivacion : TImpresoSalida::Confirmacion), {});
}

void AbrirReporteTraslado(data::ClientDataSet& ds, const QString& transaId, bool soloAsentado) {
    Abrir(ds,
          kColumnasTraslado + kColumnasCuenta + kUnionesTraslado + kUnionesCuenta +
              (soloAsentado ? kPosteado : QStringLiteral(" WHERE tr.TRANSAID = ?")) +
              QStringLiteral(" ORDER BY pc.CODIGO, m.CODIGO"),
          {transaId.toInt()});
}

// The service shown is the origin, and the account is CTA_INV whatever the asset's situation.
// Receiver and balance row are inner joins: without a receiver the document gives no rows, and an
// asset without a balance in the month of tr.FECHA is left out.
void AbrirSaldosNIIF(data::ClientDataSet& ds, const QString& transaId) {
    Abrir(ds,
          QStringLiteral(
              "SELECT tr.TRANSAID, tr.CODPREFIJO, tr.NUMERO, tr.FECHA, tr.DETALLE, tr.COSTOT, tr.COSTOTNIIF, "
              "tr.RETENDOC, tr.TIPOSAL, dtr.DETRANSAID, dtr.COSTOU, dtr.COSTOUNIIF, dtr.AUMENTO, dtr.DISMINUCION, "
              "dtr.DEPRECIACIONNIIF, dtr.FECCOMPRA feccomp, s.CODSERVI, s.NOMSERVI, m.MATID, m.CODIGO codmat, m.DESMAT "
              "material, m.UNIDAD, m.MODELO, m.MARCA, m.SERIAL, m.DESCRIP, m.PLACACODBARRAS, m.PROVEEDOR proveedor, "
              "rec.NOMBRE recibido, rec.NIT nitrecibido, pc.CODIGO cuenta, pc.NOMBRE nomcuenta FROM TRANSA tr JOIN "
              "DETRANSA dtr ON dtr.TRANSAID = tr.TRANSAID JOIN MATERIAL m ON m.MATID = dtr.MATID JOIN SERVICIO s ON "
              "s.SERVICIOID = tr.ORIGEN JOIN TERCEROS rec ON rec.TERID = tr.RECIBE JOIN SALAJUSTES sat ON sat.MATID = "
              "m.MATID AND sat.MES = LPAD(EXTRACT(MONTH FROM tr.FECHA), 2, '0') AND sat.ANO = EXTRACT(YEAR FROM "
              "tr.FECHA) JOIN GCMAT gc ON gc.GCMATID = sat.GCMATID JOIN PLANCUENTAS pc ON pc.PUCID = gc.CTA_INV") +
              kPosteado + QStringLiteral(" ORDER BY pc.CODIGO, m.CODIGO"),
          {transaId.toInt()});
    // Indexes by the alias given to pc.CODIGO, the same column the ORDER BY starts with, so the
    // rows stay together by account.
    ds.setIndexFieldNames(QStringLiteral("cuenta"));
}

// The balance row follows the month of tr.FECHA, not the working period, so changing the working
// period doesn't change the state or account shown. The percentage, PORCDETE, is a header value
// repeated on the rows, while VALDETE belongs to the line.
void AbrirDeterioro(data::ClientDataSet& ds, const QString& transaId) {
    Abrir(ds,
          QStringLiteral(
              "SELECT tr.TRANSAID, tr.CODPREFIJO, tr.NUMERO, tr.FECHA, tr.DETALLE, tr.PORCDETE, tr.RETENDOC, "
              "tr.FECHASENTAD, dtr.DETRANSAID, dtr.VALDETE, m.MATID, m.CODIGO codmat, m.DESMAT material, m.MODELO, "
              "m.MARCA, m.SERIAL, m.DESCRIP, m.PLACACODBARRAS, sat.ESTADO, pc.CODIGO cuenta, pc.NOMBRE nomcuenta, "
              "tr.COSTOT FROM TRANSA tr JOIN DETRANSA dtr ON dtr.TRANSAID = tr.TRANSAID "
              "JOIN MATERIAL m ON m.MATID = dtr.MATID JOIN SALAJUSTES sat ON sat.MATID = m.MATID AND sat.MES = "
              "LPAD(EXTRACT(MONTH FROM tr.FECHA), 2, '0') AND sat.ANO = EXTRACT(YEAR FROM tr.FECHA) JOIN GCMAT gc ON "
              "gc.GCMATID = sat.GCMATID JOIN PLANCUENTAS pc ON pc.PUCID = gc.CTA_INV") +
              kPosteado + QStringLiteral(" ORDER BY pc.CODIGO, m.CODIGO"),
          {transaId.toInt()});
}

// Here the balance row is that of the working period, so ESTADO and vvutil depend on the period
// open when printing, while the new and former lives in dtr are the document's own. An asset with
// no balance in that period is left out. The two period values precede the id because their
// placeholders are in the join.
void AbrirCambioEstima(const TGlobalC& global, data::ClientDataSet& ds, const QString& transaId) {
    Abrir(
        ds,
        QStringLiteral(
            "SELECT tr.TRANSAID, tr.CODPREFIJO, tr.NUMERO, tr.FECHA, tr.DETALLE, tr.FECHASENTAD, tr.COSTOT, "
            "dtr.DETRANSAID, "
            "dtr.VUTIL, dtr.VUTILANT, dtr.VUTILNICSP, dtr.VUTILNICSPANT, m.MATID, m.CODIGO codmat, m.DESMAT material, "
            "m.MODELO, m.MARCA, m.SERIAL, m.DESCRIP, m.PLACACODBARRAS, sat.ESTADO, sat.VUTIL vvutil FROM TRANSA tr "
            "JOIN DETRANSA dtr ON dtr.TRANSAID = tr.TRANSAID JOIN MATERIAL m ON m.MATID = dtr.MATID JOIN SALAJUSTES "
            "sat ON sat.MATID = m.MATID AND sat.MES = ? AND sat.ANO = ?") +
            kPosteado + QStringLiteral(" ORDER BY dtr.DETRANSAID"),
        {global.PeriodoActual(), global.AnoDeTrabajo(), transaId.toInt()});
}

// Column fragments come first and join fragments after, in the order their aliases depend on each
// other. kColumnasCuenta can't be used without kUnionesCuenta, which supplies sat and pc.
void AbrirReporteExclusion(data::ClientDataSet& ds, const QString& transaId) {
    Abrir(ds,
          kColumnasOrigen + kColumnasValor + kColumnasCuenta + kUnionesOrigen + kUnionesCuenta + kPosteado +
              QStringLiteral(" ORDER BY pc.CODIGO, m.CODIGO"),
          {transaId.toInt()});
}

// Leaves out the balance and account joins that the report has, so an asset without a balance row
// is still listed, and the rows follow the order of the document's lines.
void AbrirActaExclusion(data::ClientDataSet& ds, const QString& transaId) {
    Abrir(ds, kColumnasOrigen + kUnionesOrigen + kPosteado + QStringLiteral(" ORDER BY dtr.DETRANSAID"),
          {transaId.toInt()});
}

// Takes posted transfers only, unlike the report, which can be told otherwise. It needs no balance
// row, but destination and receiver must both be present.
void AbrirActaTraslado(data::ClientDataSet& ds, const QString& transaId) {
    Abrir(ds, kColumnasTraslado + kUnionesTraslado + kPosteado + QStringLiteral(" ORDER BY dtr.DETRANSAID"),
          {transaId.toInt()});
}

// Both people are inner joins on TERCEROS, told apart by the aliases ent and rec; if either is
// missing nothing is returned. The asset's state is that of the working period, and VESTADO spells
// it out for B, R and M and is empty for other codes.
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

// Receiver and the line's responsible person are left joins and may be missing; destination and
// balance row may not. The account CASE stops at its first match: BIEN_VTA 'S' takes
// CTA_INGRESOVTA even for an asset in service, then ENSERVICIO 'S' chooses by LEASING, then
// REINTEGRADO 'S' takes CTA_INV_BONE, and the remainder CTA_INV_BO. Here 'RC' leasing counts as
// CTA_INV, which AbrirSalidaConfirma doesn't do.
void AbrirReporteSalida(data::ClientDataSet& ds, const QString& transaId) {
    // One call to arg fills the three places marked %1, so AUMENTO gives m.AUMENTO + sat.SAAUMENTO
    // + sat.AUMENTO. Each term has its COALESCE because a single null would make the whole sum
    // null, and the outer parentheses let the sum be subtracted as a unit.
    const QString entrada = QStringLiteral("(COALESCE(m.%1, 0) + COALESCE(sat.SA%1, 0) + COALESCE(sat.%1, 0))");
    // costo_neto is VALORCOMP plus increases, less decreases, depreciation and impairment: 1000 +
    // 200 - 50 - 300 - 100 gives 750. depreciacionsal, unlike depre, leaves out the amount kept in
    // MATERIAL.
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

// The description comes out as articulo, where the report calls it material, so a form drawn for
// one doesn't find that field in the other. With no balance join, assets are listed whether or not
// they have a balance that month.
void AbrirActaSalida(data::ClientDataSet& ds, const QString& transaId) {
    Abrir(
        ds,
        QStringLiteral("SELECT tr.TRANSAID, tr.CODPREFIJO, tr.NUMERO, tr.FECHA, tr.DETALLE, tr.REGISTRO, tr.COSTOT, "
                       "tr.TIPOSAL, tr.TRASENT, tr.RECIBE, dtr.DETRANSAID, dtr.COSTOU, dtr.RESPONS, s.NOMSERVI "
                       "nomdestino, s.CODSERVI coddestino, m.CODIGO codmat, m.DESMAT articulo, m.MODELO, m.MARCA, "
                       "m.SERIAL, m.UNIDAD, m.PLACACODBARRAS, rec.NOMBRE recibido, rec.NIT nitrecibido FROM TRANSA tr "
                       "JOIN DETRANSA dtr ON dtr.TRANSAID = tr.TRANSAID JOIN MATERIAL m ON m.MATID = dtr.MATID JOIN "
                       "SERVICIO s ON s.SERVICIOID = tr.DESTINO LEFT JOIN TERCEROS rec ON rec.TERID = tr.RECIBE") +
            kPosteado + QStringLiteral(" ORDER BY dtr.DETRANSAID"),
        {transaId.toInt()});
}

// The values set here win over those of Variables, which answers the remaining names. The dataset
// should be that of AbrirReporteSalida, which supplies recibido and nomentrego.
report::VariableHandler VariablesSalida(const TGlobalC& global, const TEncabezadoImpresion& encabezado,
                                        const data::ClientDataSet& ds) {
    QHash<QString, QVariant> valores = ValoresSalida(global, ds, TImpresoSalida::Salida);
    valores.insert(QStringLiteral("vrecibio"), PrimeraFila(ds, u"recibido"));
    // nomentrego belongs to the line, through dtr.RESPONS, so the person on the first row stands
    // for the whole document.
    valores.insert(QStringLiteral("ventrego"), PrimeraFila(ds, u"nomentrego"));
    return ConValores(std::move(valores), Variables(global, encabezado, ds));
}

// Doesn't filter by exit kind: any posted document with lines opens, and choosing the right one is
// left to the caller. Without a receiver the lines still come out, with name and NIT null.
void AbrirFormatoBajas(data::ClientDataSet& ds, const QString& transaId) {
    Abrir(ds,
          QStringLiteral("SELECT tr.FECHA, tr.CODPREFIJO, tr.NUMERO, tr.REGISTRO, rec.NOMBRE NOMTER, rec.NIT NITER, "
                         "m.CODIGO, m.DESMAT, m.SERIAL, m.UNIDAD FROM TRANSA tr JOIN DETRANSA dtr ON dtr.TRANSAID = "
                         "tr.TRANSAID JOIN MATERIAL m ON m.MATID = dtr.MATID LEFT JOIN TERCEROS rec ON rec.TERID = "
                         "tr.RECIBE") +
              kPosteado + QStringLiteral(" ORDER BY dtr.DETRANSAID"),
          {transaId.toInt()});
}

// Doesn't join DETRANSA, so a document gives one row however many assets it has. The responsible
// person is that of the destination service, where AbrirActaArmas takes the one of each line's
// origin service.
void AbrirActaPorteArmas(data::ClientDataSet& ds, const QString& transaId) {
    Abrir(ds,
          QStringLiteral("SELECT tr.FECHA fecha, tr.CODPREFIJO codprefijo, tr.NUMERO numero, rec.NOMBRE nombreter, "
                         "rec.NIT niter, rec.CIUDADREXP ciudadrexp, rec.CARNE carneter, res.NOMBRE nombreresp, res.NIT "
                         "nitresp FROM TRANSA tr LEFT JOIN TERCEROS rec ON rec.TERID = tr.RECIBE LEFT JOIN SERVICIO s "
                         "ON s.SERVICIOID = tr.DESTINO LEFT JOIN TERCEROS res ON res.TERID = s.TERID") +
              kPosteado,
          {transaId.toInt()});
}

// Returns a row for each asset line, weapon or not; on the others esarma is 'N' and the weapon
// columns are null. The left joins keep a line whose asset has no MATERIALSELF row or lacks a
// class, brand, calibre or model.
void AbrirActaArmas(data::ClientDataSet& ds, const QString& transaId) {
    // %1 is the source expression and %2 the column's alias: the first pair below becomes
    // IIF(m.TIPOHOJAVIDA = 'AR', ca.CODIGO, NULL) codclasearm.
    const QString arma = QStringLiteral("IIF(m.TIPOHOJAVIDA = 'AR', %1, NULL) %2");
    QStringList columnas;
    // The prefixes ca, ma, cl, mo, ms and m are aliases from the FROM clause further down, so a
    // pair added here needs its table joined there.
    const char* const deArma[][2] = {
        {"ca.CODIGO", "codclasearm"},    {"ca.NOMBRE", "nomclasearm"},   {"ma.CODIGO", "codmarcaarm"},
        {"ma.NOMBRE", "nommarcaarm"},    {"cl.CODIGO", "codcalibrearm"}, {"cl.NOMBRE", "nomcalibrearm"},
        {"mo.CODIGO", "codmodeloarm"},   {"mo.NOMBRE", "nommodeloarm"},  {"m.SERIAL", "serialarm1"},
        {"m.SERIAL2", "serialarm2"},     {"ms.SERIALARM", "serialarm"},  {"ms.NUMPROVE", "numprove"},
        {"ms.NUMCARTARM", "numcartarm"}, {"ms.NUMPORTE", "numporte"},    {"ms.FECVENARM", "fecvenarm"},
        {"ms.LONGCANARM", "longcanarm"}, {"ms.ACABADOARM", "acabadoarm"}};
    for (const auto& c : deArma)
        columnas << arma.arg(QLatin1String(c[0]), QLatin1String(c[1]));
    // The fixed part ends in a comma and the joined columns don't, so the list must not be empty
    // and FROM follows directly. Day, month and year are plain numbers here, with no padding.
    Abrir(ds,
          QStringLiteral("SELECT EXTRACT(DAY FROM tr.FECHA) dia, EXTRACT(MONTH FROM tr.FECHA) mes, EXTRACT(YEAR FROM "
                         "tr.FECHA) ano, tr.CODPREFIJO codprefijo, tr.NUMERO numero, rec.NOMBRE nombreter, rec.NIT "
                         "niter, rec.CIUDADREXP ciudadrexp, rec.CARNE carneter, cg.CODCARGO codcargo, cg.NOMCARGO "
                         "nomcargo, res.NOMBRE nombreresp, res.NIT nitresp, IIF(m.TIPOHOJAVIDA = 'AR', 'S', 'N') "
                         "esarma, ") +
              columnas.join(QStringLiteral(", ")) +
              QStringLiteral(" FROM TRANSA tr JOIN DETRANSA dtr ON dtr.TRANSAID = tr.TRANSAID JOIN MATERIAL m ON "
                             "m.MATID = dtr.MATID LEFT JOIN MATERIALSELF ms ON ms.MATID = m.MATID LEFT JOIN CLASEARM "
                             "ca ON ca.CLASEARMID = ms.CLASEARMID LEFT JOIN MARCAARM ma ON ma.MARCAARMID = "
                             "ms.MARCAARMID LEFT JOIN CALIBRE cl ON cl.CALIBRID = ms.CALIBRID LEFT JOIN MODELOARM mo "
                             "ON mo.MODELOARMID = ms.MODELOARMID LEFT JOIN TERCEROS rec ON rec.TERID = tr.RECIBE LEFT "
                             "JOIN CARGO cg ON cg.CARGOID = rec.CARGOID LEFT JOIN SERVICIO so ON so.SERVICIOID = "
                             "dtr.ORIGEN LEFT JOIN TERCEROS res ON res.TERID = so.TERID") +
              kPosteado + QStringLiteral(" ORDER BY dtr.DETRANSAID"),
          {transaId.toInt()});
}

// The period conditions sit in the ON of a left join, so a vest without a balance in the working
// period is kept with a null estado; moved to the WHERE they would drop it. A document with no
// 'CH' asset gives an empty dataset, which VariablesActaArmas turns into blanks.
void AbrirChalecos(const TGlobalC& global, data::ClientDataSet& ds, const QString& transaId) {
    Abrir(ds,
          QStringLiteral("SELECT m.MARCA marcacha, m.MODELO modelocha, m.SERIAL serialcha1, m.SERIAL2 serialcha2, "
                         "ms.NIVRESCHA nivrescha, ms.TALLACHA tallacha, co.NOMBRE colorcha, sat.ESTADO estado FROM "
                         "TRANSA tr JOIN DETRANSA dtr ON dtr.TRANSAID = tr.TRANSAID JOIN MATERIAL m ON m.MATID = "
                         "dtr.MATID LEFT JOIN MATERIALSELF ms ON ms.MATID = m.MATID LEFT JOIN COLOR co ON co.COLORID = "
                         "ms.COLORCHAID LEFT JOIN SALAJUSTES sat ON sat.MATID = m.MATID AND sat.MES = ? AND sat.ANO = "
                         "?") +
              kPosteado + QStringLiteral(" AND m.TIPOHOJAVIDA = 'CH' ORDER BY dtr.DETRANSAID"),
          {global.PeriodoActual(), global.AnoDeTrabajo(), transaId.toInt()});
}

// Puts a dot between groups of three digits: 900123456 becomes 900.123.456 and 1234567 becomes
// 1.234.567. Text that isn't a plain whole number is returned trimmed but otherwise untouched.
QString AgruparMiles(const QString& nit) {
    const QString t = nit.trimmed();
    bool numero = false;
    // The conversion is just a test; the digits are copied from the text, so leading zeros
    // survive. It fails for an empty text, a NIT with a check digit such as 900123456-7, and a
    // number too large for 64 bits.
    t.toLongLong(&numero);
    if (!numero || t.startsWith(u'-') || t.startsWith(u'+'))
        return t;
    QString agrupado;
    for (qsizetype i = 0; i < t.size(); ++i) {
        // Counts the digits still to come. With seven digits the dots fall before positions 1 and
        // 4, where six and three remain; i > 0 prevents a leading dot when the length is a
        // multiple of three, as in 900123.
        if (i > 0 && (t.size() - i) % 3 == 0)
            agrupado += u'.';
        agrupado += t.at(i);
    }
    return agrupado;
}

// chalecos may be null, and that differs from an empty dataset: with null the vest names aren't
// set and are answered nullopt, with an empty one they are set to blank.
report::VariableHandler VariablesActaArmas(const TGlobalC& global, const TEncabezadoImpresion& encabezado,
                                           const data::ClientDataSet& filas, const data::ClientDataSet* chalecos) {
    QHash<QString, QVariant> valores;
    valores.insert(QStringLiteral("vniter"), AgruparMiles(PrimeraFila(filas, u"niter")));
    valores.insert(QStringLiteral("vnitresp"), AgruparMiles(PrimeraFila(filas, u"nitresp")));
    // The user's name is appended to the key, so each user has their own signatories and texts for
    // the act.
    const auto ajuste = [&](const char* variable, const char* clave) {
        valores.insert(QString::fromLatin1(variable),
                       global.LeeVariable(QString::fromLatin1(clave) + global.UsuarioNombre));
    };
    const char* const firmas[][2] = {{"elaboro", "GIMPACTPELAB"},    {"cargo1", "GCIMPACTPELAB"},
                                     {"aprobo", "GIMPACTPAPRO"},     {"cargo2", "GCIMPACTPAPRO"},
                                     {"oficializo", "GIMPACTPOFIC"}, {"cargo3", "GCIMPACTPOFIC"},
                                     {"ciudad", "GIMPACTPCIUDAD"}};
    for (const auto& f : firmas)
        ajuste(f[0], f[1]);
    if (chalecos) {
        ajuste("esquema", "GIMPACTESQ");
        ajuste("descacc", "GIMPACTDESCACC");
        ajuste("obsgen", "GIMPACTOBSGEN");
        // Only the first vest reaches the act's rows.
        for (const char* c : {"marcacha", "modelocha", "serialcha1", "serialcha2", "nivrescha", "colorcha", "tallacha"})
            valores.insert(QString::fromLatin1(c), PrimeraFila(*chalecos, QString::fromLatin1(c)));
        // Set apart from the loop because the variable's name differs from its column, estado.
        valores.insert(QStringLiteral("estadocha"), PrimeraFila(*chalecos, u"estado"));
    }
    // The false limits the fallback to the company's name and NIT and the two dates; city, amount
    // in words and heading lines are not answered for these acts.
    return ConValores(std::move(valores), Variables(global, encabezado, filas, false));
}

// Reopens the dataset it is given, so whatever the caller had in it is replaced once the early
// checks pass. Each condition that isn't met ends the function, some with a warning and some in
// silence.
void CorreoSalidaServicio(TGlobalC& global, const TEncabezadoImpresion& encabezado, data::ClientDataSet& ds,
                          const QString& transaId, const QString& archivo) {
    if (global.LeeVariable(QStringLiteral("GSALSERVICIOCORREO")).trimmed() != u"S")
        return;
    // Only a posted exit of kind 'ES' goes on. The left join still returns the row when there is
    // no receiver, with the fields empty, and the case then ends at the check for an address.
    db::Statement q(global.Datos().BDActual,
                    QStringLiteral("SELECT t.TIPOSAL, te.NIT, te.EMAIL, te.NOMBRE FROM TRANSA t LEFT JOIN TERCEROS te "
                                   "ON te.TERID = t.RECIBE WHERE t.TRANSAID = ? AND t.FECHASENTAD IS NOT NULL"));
    q.bind(transaId.toInt());
    q.execute();
    if (!q.next() || q.asString(0).trimmed() != u"ES")
        return;
    // The fields are copied out before the statement is closed, as they are needed for the file
    // name, the warnings and the log.
    const QString nit = q.asString(1).trimmed();
    const QString correo = q.asString(2).trimmed();
    const QString nombre = q.asString(3).trimmed();
    q.close();
    AbrirReporteSalida(ds, transaId);
    const QString pdf = global.RutaUsuario + QStringLiteral("Salida a Servicio -") + nit + QStringLiteral(".PDF");
    // The name depends just on the receiver's NIT, so a second exit to the same person reuses it;
    // removing the old file first keeps it from being taken for the new one.
    QFile::remove(pdf);
    // Data1 and Data2 are both bound to the same dataset, so the form's bands under either name
    // read the same rows. The handler is built after AbrirReporteSalida, as it reads the first
    // row.
    if (!ExportarReporteDocumento(global, archivo, QStringLiteral("Salidas -  ") + archivo,
                                  {{QStringLiteral("Data1"), &ds}, {QStringLiteral("Data2"), &ds}},
                                  VariablesSalida(global, encabezado, ds), pdf)) {
        interaction::service().warning(QStringLiteral("Problemas al Generar Archivo a Enviar: ") + pdf);
        return;
    }
    // Checked after the export, so a receiver with no address still leaves the PDF in the user's
    // folder.
    if (correo.isEmpty()) {
        interaction::service().warning(QStringLiteral("El responsable ") + nombre +
                                       QStringLiteral(" no tiene EMAIL registrado."));
        return;
    }
    // Cleared before sending so that a warning from an earlier operation isn't carried over to
    // this one.
    global.HayAdvertencias = false;
    QString resultado;
    const bool enviado = global.EnviarCorreo(QString(), correo, false, 587, resultado, pdf,
                                             global.LeeVariable(QStringLiteral("GCUERPOMAIL") + global.UsuarioNombre),
                                             QStringLiteral("Envio de Reporte de Salida a Servicio"));
    if (enviado) {
        interaction::service().information(QStringLiteral("Correo Enviado Con Exito"));
        return;
    }
    // A failed send that left no explanation ends here, with no message and nothing logged.
    if (resultado.trimmed().isEmpty())
        return;
    global.HayAdvertencias = true;
    interaction::service().warning(QStringLiteral("Se Produjeron Advertencias o Errores al Enviar Correos."));
    interaction::service().warning(resultado);
    const QString errores = global.RutaUsuario + global.UsuarioNombre + QStringLiteral("errores.txt");
    QFile registro(errores);
    // Appends, so the user's file gathers the failures of successive sends, each entry with its
    // time, the receiver's NIT and the message. If it can't be opened, the warnings already shown
    // are the only record.
    if (registro.open(QIODevice::Append | QIODevice::Text)) {
        registro.write((QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss ")) + nit +
                        QStringLiteral(" ") + resultado + u'\n')
                           .toUtf8());
        // Closing writes the buffered text to disk, so the viewer opened next finds the new entry
        // in the file.
        registro.close();
        UArchivoTexto::Mostrar(errores);
    }
}

// Destination, receiver and the balance row of the month of tr.FECHA are required; the responsible
// person and the supplier are left joins and may be null. The responsible person comes from the
// balance row, not from the document, and the supplier from the asset.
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
    // Same index as AbrirSaldosNIIF, on the account alias that leads the ORDER BY.
    ds.setIndexFieldNames(QStringLiteral("cuenta"));
}

// An entry whose assets come from several suppliers shows the one on the first row, which after
// the ordering is that of the lowest account code.
report::VariableHandler VariablesEntrada(const TGlobalC& global, const data::ClientDataSet& ds) {
    const bool filas = ds.isActive() && !ds.isEmpty();
    const auto primera = [&](QStringView campo) { return filas ? ds.valueAt(0, ds.fieldIndex(campo)) : QVariant(); };
    const QString palabra = PalabraSubtipoEntrada(primera(u"TIPOSAL").toString().trimmed());
    const QVariant proveedor = primera(u"proveedor");
    QString nombre;
    QString nit;
    // Without a supplier both lookups are skipped, and the variables answer with empty text, not
    // nullopt.
    if (!proveedor.isNull()) {
        nombre = global.Datos()
                     .BDActual.scalar(QStringLiteral("SELECT NOMBRE FROM TERCEROS WHERE TERID = ?"), {proveedor})
                     .toString()
                     .trimmed();
        // Reads NITTRI, while the nitprov column of AbrirReporteEntrada carries NIT, so the
        // variable and the field may print different numbers.
        nit = global.Datos()
                  .BDActual.scalar(QStringLiteral("SELECT NITTRI FROM TERCEROS WHERE TERID = ?"), {proveedor})
                  .toString()
                  .trimmed();
    }
    // Captures by value, so the three texts remain valid after this function's locals are gone and
    // the dataset is closed.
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

// Copies the company's name and NIT when built; a handler kept over a change of company would go
// on answering the old ones.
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

// todas set to false keeps just the company's two names and the two dates. With no rows the dates
// answer empty text and the total counts as zero.
report::VariableHandler Variables(const TGlobalC& global, const TEncabezadoImpresion& encabezado,
                                  const data::ClientDataSet& ds, bool todas) {
    const bool filas = ds.isActive() && !ds.isEmpty();
    const QDate fecha = filas ? ds.valueAt(0, ds.fieldIndex(u"FECHA")).toDateTime().date() : QDate();
    const double total = filas ? ds.valueAt(0, ds.fieldIndex(u"COSTOT")).toDouble() : 0.0;
    const report::VariableHandler empresa = VariablesEmpresa(global);
    const QString ciudad = global.EmpresaCiudad;
    // A copy of the heading, so the returned handler doesn't depend on the caller's object staying
    // alive.
    const TEncabezadoImpresion lineas = encabezado;
    return [=](const QString& variable) -> std::optional<QVariant> {
        // The company handler is tried first and its answer is final; nullopt from it means the
        // name isn't one of its own.
        if (std::optional<QVariant> r = empresa(variable))
            return r;
        const QString v = variable.toLower();
        if (v == u"vfecha")
            return fecha.isValid() ? TLib::FechaCorta(fecha) : QString();
        // For 5 March 2024 this gives "a los 5 del mes de", the name of month 3 and "del 2024".
        if (v == u"vfecha2")
            return fecha.isValid()
                       ? QStringLiteral("a los ") + QString::number(fecha.day()) + QStringLiteral(" del mes de ") +
                             TLib::NombreMes(fecha.month()) + QStringLiteral(" del ") + QString::number(fecha.year())
                       : QString();
        // The position matters: names tested above are answered in both modes, those below only
        // when todas is true.
        if (!todas)
            return std::nullopt;
        if (v == u"vciudademp")
            return ciudad;
        if (v == u"vvrletras") {
            // An amount outside the range MontoEscrito can put into words prints blank, so the
            // exception doesn't break off the print.
            try {
                return TLib::MontoEscrito(total);
            } catch (const std::out_of_range&) {
                return QString();
            }
        }
        if (v.startsWith(u"vencabeza")) {
            // The prefix has nine letters, so what follows is the line number: vencabeza3 gives 3
            // and reads element 2. A missing or non-numeric ending converts to 0, fails the range
            // check and ends in nullopt.
            const int i = v.mid(9).toInt();
            if (i >= 1 && i <= TEncabezadoImpresion::kLineas)
                return lineas.Lineas.at(static_cast<std::size_t>(i - 1));
        }
        return std::nullopt;
    };
}

} // namespace UImpresion
