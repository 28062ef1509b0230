/*
 * Turns the account codes typed in the window of the accounting groups into the ids stored in
 * GCMAT, and copies a group under a new code. One static table ties boxes to columns and the save
 * walks it: codes are read from the view, looked up through TGlobalC and collected, and the
 * dataset is written once none was refused. The classification is kept as its place in a list,
 * counted from one. The copy does not pass through those rules: it is a single INSERT from the
 * current row, after which the dataset has to read its rows again.
 */
#include "catalogs/U_ReglasGcmat.h"

#include "app/U_DatosAc.h"
#include "app/U_DatosC.h"
#include "app/U_Escrituras.h"
#include "app/U_GlobalC.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/data/Metadata.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/View.h"

#include <memory>

namespace {

// Two rows lead here, CTA_INGRESOVTA and CTA_SUBVENCION. Both give CTA_INV_LE as the alternative,
// so with the adjustment box out of sight Return goes on to the first leasing box, on the second
// tab.
constexpr const char* kAjuste = "CTA_AJUSDB";

// Row order and Return order are separate. ValidarGrabar looks the codes up from top to bottom, so
// the first unknown code in this order is the one reported, while Return follows `siguiente`:
// CTA_ORDENDONACR leads to CTA_INGRESOVTA, or to CTA_BNINSDB when that box is not shown.
// `siguiente` and `otro` hold column names, not box names. `columna` is passed to the dataset as
// it stands, so it must be a field of it. A row added here is picked up by the save, but the copy
// has its own list, kCopiadas.
const TCuentaGcmat kCuentas[] = {
    {"CTA_INV", "Edinv", "Btninv", 0, "Inventario Servicio", "", "CTA_INV_BO"},
    {"CTA_INV_BO", "Edinv_bo", "BtnInvBo", 0, "Inventario Bodega", "", "CTA_INV_BONE"},
    {"CTA_INV_BONE", "Edinv_bone", "BtnInvBone", 0, "Inventario Bodega No Explotados", "", "CTA_DEPEDB"},
    {"CTA_DEPEDB", "EdDepeDB", "BtnDepeDB", 0, "Depreciación del mes", "DB", "CTA_DEPECR"},
    {"CTA_DEPECR", "EdDepeCR", "BtnDepeCR", 0, "", "CR", "CTA_VALDB"},
    {"CTA_VALDB", "Edvaldb", "Btnvaldb", 0, "Valorización  ", "DB", "CTA_VALCR"},
    {"CTA_VALCR", "EdValCR", "BtnValCR", 0, "", "CR", "CTA_DISDB"},
    {"CTA_DISDB", "EdDisDB", "BtnDisDB", 0, "Desvalorizacion", "DB", "CTA_DISCR"},
    {"CTA_DISCR", "EdDisCR", "BtnDisCR", 0, "", "CR", "CTA_ORDDB"},
    {"CTA_ORDDB", "EdOrdDB", "BtnOrdDB", 0, "Art. Depreciado Totalmente", "DB", "CTA_ORDCR"},
    {"CTA_ORDCR", "EdOrdCR", "btnOrdCR", 0, "", "CR", "CTA_EXCR"},
    {"CTA_EXCR", "EdExCR", "BtnExCR", 0, "Exclusión     CR-Inventario", "DB", "CTA_EXORDDB"},
    {"CTA_EXORDDB", "EdExOrdDB", "BtnExOrdDB", 0, "Exclusión     DB-Cta Orden", "DB", "CTA_EXORDCR"},
    {"CTA_EXORDCR", "EdExOrdCR", "BtnExOrdCR", 0, "Exclusión     CR-Cta Orden", "CR", "ENTRADADONACR"},
    {"ENTRADADONACR", "EdEntradaDonaCR", "btnEntradaDonaCR", 0, "Entrada por Donación", "CR", "CTA_SINIESDB"},
    {"CTA_SINIESDB", "EdCtaSiniestro", "BtnCtaSiniestro", 0, "Pérdida en Siniestro", "DB", "CTA_ORDSINIESDB"},
    {"CTA_ORDSINIESDB", "EdCtaOrdDebSiniestro", "BtnCtaOrdDebSiniestro", 0, "Cuenta de Orden Siniestro", "DB",
     "CTA_ORDSINIESCR"},
    {"CTA_ORDSINIESCR", "EdCtaOrdCreSiniestro", "BtnCtaOrdCreSiniestro", 0, "Cuenta de Orden Siniestro", "CR",
     "CTA_COSTOSADMINDB"},
    {"CTA_COSTOSADMINDB", "Edcostoadmin", "BtnCtaCostoAdmin", 0, "Costos Administrativos", "DB", "CTA_ORDENDONADB"},
    {"CTA_COSTOSADMINCR", "EdCostosAdminCR", "BtnCostosAdmin", 0, "Costos Administrativos", "CR", "CTA_ORDENDONADB"},
    {"CTA_ORDENDONADB", "EdCtasOrdenDonaDB", "BtnDonacionDB", 0, "Ctas de Orden Donacion", "DB", "CTA_ORDENDONACR"},
    {"CTA_ORDENDONACR", "EdCtasOrdenDonaCR", "BtnDonacionCR", 0, "Ctas de Orden Donacion", "CR", "CTA_INGRESOVTA",
     "CTA_BNINSDB"},
    {"CTA_INGRESOVTA", "EdActivoVta", "BtnActivoVta", 0, "Ingreso para la venta", "DB", kAjuste, "CTA_INV_LE"},
    {"CTA_BNINSDB", "EdBnInservDB", "BtnBnInserDB", 0, "Bien Inservible o destruido", "DB", "CTA_BNINSCR"},
    {"CTA_BNINSCR", "EdBnInservCR", "BtnBnInserCR", 0, "Ctas de Orden", "CR", "CTA_BNPERDDB"},
    {"CTA_BNPERDDB", "EdBnPerdiDB", "BtnBnPerdDB", 0, "Bien Perdido", "DB", "CTA_BNPERCR"},
    {"CTA_BNPERCR", "EdBnPerdiCR", "BtnBnPerdCR", 0, "Ctas de Orden", "CR", "CTA_BAJDB"},
    {"CTA_BAJDB", "EdBajDB", "BtnBajDB", 0, "Pérdida por Baja (Inservible)", "DB", "CTA_BAJPDB"},
    {"CTA_BAJPDB", "EdBajPDB", "BtnBajPDB", 0, "Pérdida por Baja (Perdidas)", "DB", "CTA_BAJCR"},
    {"CTA_BAJCR", "EdBajcr", "BtnBajCr", 0, "Otros Ingresos por Baja", "CR", "CTA_TRASPASO"},
    {"CTA_TRASPASO", "EdTraspaso", "BtnTraspaso", 0, "Traspaso  (CR-Inventario)", "DB", "CTA_MEJORADB"},
    {"CTA_MEJORADB", "EdMejoraDB", "BtnMejoraDB", 0, "Mejoras", "DB", "CTA_MEJORACR"},
    {"CTA_MEJORACR", "EdMejoraCR", "BtnMejoraCR", 0, "", "CR", "CTA_DISMIDB"},
    {"CTA_DISMIDB", "EddismiDB", "BtnDismiDB", 0, "Disminución ", "DB", "CTA_DISMICR"},
    {"CTA_DISMICR", "EddismiCR", "BtnDismiCR", 0, "", "CR", "CTA_DETEDB"},
    {"CTA_DETEDB", "edDeteDB", "btnDeteDB", 0, "Deterioro", "DB", "CTA_DETECR"},
    {"CTA_DETECR", "edDeteCR", "btnDeteCR", 0, "", "CR", "CTA_DONADB"},
    {"CTA_DONADB", "EddonaDB", "BtnDonaDB", 0, "Donación (CR-Inventario)", "DB", "CTA_DONACR"},
    {"CTA_DONACR", "EdDonaCR", "BtnDonaCR", 0, "Otros ingresos por Donación", "CR", "CTA_INV_RECR"},
    {"CTA_INV_RECR", "EdEntradaReposCR", "BtnEntradaReposCR", 0, "Entrada por Reposición", "CR", "CTA_INV_INDEMCR"},
    {"CTA_INV_INDEMCR", "EdEntradaIndemCR", "BtnEntradaIndemCR", 0, "Entrada por Indemnización", "CR", kConceptoGcmat},
    {kConceptoGcmat, "edConcompras", "bconcompras", 0, "Concepto Compras Tesoreria", "", "CTA_ENTRADATITUCR"},
    {"CTA_ENTRADATITUCR", "EdTitularizacion", "BtnTitularizacion", 0, "Entrada por Titularizacion", "CR",
     "CTA_TRANSFERENCIA"},
    {"CTA_TRANSFERENCIA", "EdSalTransfe", "BtnTransfe", 0, "Salida por Transferencia", "DB", "CTA_SUBVENCION"},
    {"CTA_SUBVENCION", "EdSalSubven", "BtnSubven", 0, "Salida por Subvencion", "DB", kAjuste, "CTA_INV_LE"},
    {"CTA_INV_LE", "EdInv_le", "BtnInv_le", 1, "Inventario Leasing", "", "CTA_DEPLDB"},
    {"CTA_DEPLDB", "EdDeplDB", "BtnDeplDB", 1, "Deprec. del  mes Leasing", "DB", "CTA_DEPLCR"},
    {"CTA_DEPLCR", "EdDeplCR", "BtnDeplCR", 1, "", "CR", "CTA_DEPLNIIFCR"},
    {"CTA_DEPLNIIFCR", "EdDeplNIIFCR", "BtnDeplNIIFCR", 1, "", "CR NIIF", "CTA_INV_CO"},
    {"CTA_INV_CO", "EDInv_co", "BtnInv_co", 1, "Entrega Comodato", "DB", "CTA_ORDENTCOCR"},
    {"CTA_ORDENTCOCR", "EdOrdRecibeCoCR", "BtnOrdRecibeCoCR", 1, "Entrega Comodato", "CR", "CTA_DEPCDB"},
    {"CTA_DEPCDB", "EdDepCDB", "BtnDepCDB", 1, "Deprec. del mes Comodato", "DB", "CTA_DEPCCR"},
    {"CTA_DEPCCR", "EdDepCCR", "BtnDepCCR", 1, "", "CR", "CTA_DEPCNIIFCR"},
    {"CTA_DEPCNIIFCR", "EdDepCNIIFCR", "BtnDepCNIIFCR", 1, "", "CR NIIF", "CTA_INV_COCR"},
    {"CTA_INV_COCR", "EDInv_CoCR", "BtnInv_coCr", 1, "Recibe Comodato", "CR", "CTA_INGRESOCOCR", "", true},
    {"CTA_INGRESOCOCR", "EdIngresoCoCR", "BtnIngresoCoCR", 1, "Ingreso Reintegro Comodato", "CR", "CTA_AJULDB", ""},
    {"CTA_AJULDB", "EdAjulDB", "BtnAjulDB", 1, "Ajuste x Inflación ", "DB", "CTA_AJULCR"},
    {"CTA_AJULCR", "EdAjulCR", "BtnAjulCR", 1, "", "CR", "CTA_AJDCDB"},
    {"CTA_AJDCDB", "EdAjdcDB", "BtnAjdcDB", 1, "Ajustes x Inf. a Deprec.", "DB", "CTA_AJDCCR"},
    {"CTA_AJDCCR", "EdAjdcCR", "BtnAjdcCR", 1, "", "CR", ""},
    {"CTA_AJUSDB", "EdAjusteDB", "BtnAjusteDB", 1, "Ajuste x Inf. Servicio   ", "DB", "CTA_AJUSCR"},
    {"CTA_AJUSCR", "EdAjusteCR", "BtnAjusteCR", 1, "", "CR", "CTA_AJUBDB"},
    {"CTA_AJUBDB", "EdAjubDB", "BtnAjubDB", 1, "Ajuste x Inf. Bodega", "DB", "CTA_AJUBCR"},
    {"CTA_AJUBCR", "EdAjubCR", "BtnAjubCr", 1, "", "CR", "CTA_AJDEDB"},
    {"CTA_AJDEDB", "EdAjdeDB", "BtnAjdeDB", 1, "Ajuste x Inf. a Deprec.", "DB", "CTA_AJDECR"},
    {"CTA_AJDECR", "EdAjdeCR", "BtnAjdeCR", 1, "Ajuste x Inf. a Deprec.", "CR", "CTA_ORDADB"},
    {"CTA_ORDADB", "EdOrdADB", "BtnOrdADB", 1, "Ajuste x Inf. Deprec. Total", "DB", "CTA_INV_LE"},
    {"CTA_DEPENIIFCR", "EdDepeNIIFCR", "BtnDepeNIIFCR", 2, "Depreciación del mes", "CR NIIF", "CTA_VALNIIFDB"},
    {"CTA_VALNIIFDB", "EdvalNIIFdb", "BtnvalNIIFdb", 2, "Valorización  ", "DB NIIF", "CTA_DISNIIFCR"},
    {"CTA_DISNIIFCR", "EdDisNIIFCR", "BtnDisNIIFCR", 2, "Desvalorizacion", "CR NIIF", "CTA_MEJORANIIFDB"},
    {"CTA_MEJORANIIFDB", "EdMejoraNIIFDB", "BtnMejoraNIIFDB", 2, "Mejoras", "DB NIIF", "CTA_DISMINIIFCR"},
    {"CTA_DISMINIIFCR", "EddismiNIIFCR", "BtnDismiNIIFCR", 2, "Disminución ", "CR NIIF", ""},
};

// The position is the stored value: entry 0 is saved as "1" and entry 7, "Bien Biologico", as "8".
// Reordering the entries would change the meaning of rows already stored, and EntradaClasificacion
// has the limit 8 written out, so a ninth entry needs a change there too.
const QStringList kClasificaciones{QStringLiteral("Propiedad Planta y Equipo"),
                                   QStringLiteral("Inversión"),
                                   QStringLiteral("Activos No Corrientes Para La Venta"),
                                   QStringLiteral("Bien de Uso Fiscal"),
                                   QStringLiteral("Bien de Uso Publico"),
                                   QStringLiteral("Bien Exento de Tributacion"),
                                   QStringLiteral("Bien de Uso Cultural o Historico"),
                                   QStringLiteral("Bien Biologico")};

// Both names repeat the `caja` of the CTA_EXORDDB and CTA_EXORDCR rows above. A renamed box has to
// be changed in both places, or the pair test and the lookup would read different boxes.
const QString kDebito = QStringLiteral("EdExOrdDB");
const QString kCredito = QStringLiteral("EdExOrdCR");
const QString kClasificacion = QStringLiteral("cmbclasifigcont");

} // namespace

// The span looks at the static table without copying it, so it stays valid until the program ends
// and shows the same rows the save walks.
std::span<const TCuentaGcmat> CuentasGcmat() {
    return kCuentas;
}

const QStringList& TReglasGcmat::Clasificaciones() {
    return kClasificaciones;
}

// Accepts a single digit from 1 to 8 after trimming: "3" gives entry 2, while "0", "9" and "A"
// give -1. The length test is what turns down "03" and "+3", which toInt would read as 3. An empty
// value falls on the first entry, in line with the "1" that ValidarGrabar stores when it does not
// recognise the list's text.
int TReglasGcmat::EntradaClasificacion(const QString& guardada) {
    const QString v = guardada.trimmed();
    if (v.isEmpty())
        return 0;
    bool ok = false;
    const int n = v.toInt(&ok);
    return ok && v.size() == 1 && n >= 1 && n <= 8 ? n - 1 : -1;
}

TReglasGcmat::TReglasGcmat(TDatosAc& datos, TGlobalC& global)
    : TReglasCatalogo(ConfigGcmat(), datos.TGcmat, global), m_global(global) {}

// With no view the box reads as blank, and Id turns a blank box into a null column. The save takes
// its codes from here alone, so it needs the view attached.
QString TReglasGcmat::Caja(const QString& caja) const {
    return Vista() ? Vista()->text(caja) : QString();
}

// Blank and unknown are kept apart: a blank box gives an invalid QVariant, which empties the
// column, while a code without a row is refused. BuscarCampo hands the id back as text, and empty
// text is taken as no such row.
QVariant TReglasGcmat::Id(const TCuentaGcmat& cuenta, const QString& tabla, const QString& id,
                          const QString& mensaje) const {
    const QString caja = QString::fromLatin1(cuenta.caja);
    const QString codigo = Caja(caja).trimmed();
    if (codigo.isEmpty())
        return {};
    const QString valor = m_global.BuscarCampo(codigo, tabla, id, QStringLiteral("CODIGO"));
    if (valor.isEmpty()) {
        // The page is turned before the refusal so that the box named in it is on the visible tab.
        // Tabs count from 0 and page names from 1: CTA_INV_LE, with `pestana` 1, opens tsCuentas2.
        if (Vista())
            Vista()->showPage(QStringLiteral("tsCuentas%1").arg(cuenta.pestana + 1));
        // The method relies on Rechazar not returning: past this point the empty text would be
        // converted to id 0 and saved as if it were an account.
        Rechazar(mensaje, caja);
    }
    return valor.toLongLong();
}

// Works in three stages: the exclusion pair is compared as typed text, the codes are resolved into
// a map, and the dataset is written. In the pair test a box holding only blanks counts as empty
// and two empty boxes pass; whether the two codes exist is left to the loop.
void TReglasGcmat::ValidarGrabar() {
    const bool debito = !Caja(kDebito).trimmed().isEmpty(), credito = !Caja(kCredito).trimmed().isEmpty();
    const QString descripcion = Config().cajaNombre;
    if (debito && !credito)
        Rechazar(QStringLiteral("Debe asignar la cuenta de Exclusión CR-Cta Orden al Grupo "), descripcion);
    if (credito && !debito)
        Rechazar(QStringLiteral("Debe asignar la cuenta de Exclusión DB-Cta Orden al Grupo "), descripcion);

    // Every code is checked before any column changes: a refused save leaves the record as typed.
    QVariantMap valores;
    // Blank boxes enter the map too, with a null value, so that clearing a box clears its column.
    // Skipping them would leave the old account in place.
    for (const TCuentaGcmat& c : kCuentas) {
        // CONCOMPRAS is the one row looked up in CONCEPTO; the same code sought in PLANCUENTAS
        // would give an unrelated id. QLatin1String makes this a comparison of text, where == on
        // the bare pointers would compare addresses.
        const bool concepto = QLatin1String(c.columna) == QLatin1String(kConceptoGcmat);
        valores.insert(
            QString::fromLatin1(c.columna),
            concepto
                ? Id(c, QStringLiteral("CONCEPTO"), QStringLiteral("CONCID"), QStringLiteral("Concepto No existe."))
                : Id(c, QStringLiteral("PLANCUENTAS"), QStringLiteral("PUCID"), QStringLiteral("Cuenta No existe.")));
    }
    // The text must match an entry exactly. "Bien de Uso Fiscal" is entry 3 and is stored as "4";
    // a text outside the list, blank included, gives -1 and is stored as "1".
    const int entrada = kClasificaciones.indexOf(Caja(kClasificacion));

    data::ClientDataSet& ds = DataSet();
    for (auto it = valores.cbegin(); it != valores.cend(); ++it)
        ds.setValue(it.key(), it.value());
    ds.setValue(u"CLASIFIGCONT", QString::number(entrada < 0 ? 1 : entrada + 1));
}

// An existence test: one matching row is enough, so next() is itself the answer. A null id is
// answered without a query. Year and month limit the balance rows, not the documents: a posted
// entry of any date counts if its asset belongs to the group in the working month.
bool TReglasGcmat::TieneEntradas(const QVariant& gcmatId) const {
    if (gcmatId.isNull())
        return false;
    db::Statement q(m_global.Datos().BDActual, QStringLiteral("SELECT FIRST 1 1 FROM SALAJUSTES S "
                                                              "JOIN DETRANSA D ON D.MATID = S.MATID "
                                                              "JOIN TRANSA T ON T.TRANSAID = D.TRANSAID "
                                                              "WHERE S.GCMATID = ? AND S.ANO = ? AND S.MES = ? "
                                                              "AND T.TIPOMOV = 'EN' AND T.FECHASENTAD IS NOT NULL"));
    q.bind(gcmatId, m_global.AnoDeTrabajo(), m_global.PeriodoActual());
    q.execute();
    return q.next();
}

// `cajaNombre` is used twice: the catalogue's rules get it as the description's box, and
// ValidarGrabar passes it when it refuses a half-filled exclusion pair.
TConfigCatalogo ConfigGcmat() {
    TConfigCatalogo c;
    c.tabla = QStringLiteral("GCMAT");
    c.campoCodigo = QStringLiteral("CODIGO");
    c.campoNombre = QStringLiteral("DESCRIP");
    c.cajaNombre = QStringLiteral("Dbnombre");
    c.faltaCodigo = QStringLiteral("Debe asignar un código al Grupo  ");
    c.faltaNombre = QStringLiteral("Debe asignar un nombre al Grupo  ");
    c.insertado = QStringLiteral("Insertar Grupo Contable ");
    c.editado = QStringLiteral("Editar Grupo Contable No. ");
    c.borrado = QStringLiteral("Borrar Grupo Contable No. ");
    c.recortarBorrado = true;
    c.confirmarBorrado = QStringLiteral("Eliminar el Grupo ");
    c.sistema = QStringLiteral("Registro de Sistema. No se puede Borrar");
    c.permisoInsertar = QStringLiteral("031");
    c.permisoEditar = QStringLiteral("032");
    c.permisoBorrar = QStringLiteral("034");
    c.edicionRechazada = data::kDatosModificados.toString();
    c.borradoRechazado = QStringLiteral("El Grupo") + data::kTieneMovimiento;
    c.tipoBorradoRechazado = interaction::MessageKind::Warning;
    return c;
}

namespace {

// The columns a copy takes from its source group; the others stay empty.
constexpr const char* kCopiadas =
    "CTA_INV, CTA_AJUSDB, CTA_AJUSCR, CTA_AJDEDB, CTA_AJDECR, CTA_DEPEDB, CTA_DEPECR, CTA_VALCR, CTA_VALDB, "
    "CTA_DISDB, CTA_DISCR, CTA_BAJDB, CTA_BAJCR, CTA_OTR_IN, CTA_EXCR, CTA_ORDDB, CTA_ORDCR, CTA_AJUBDB, "
    "CTA_AJUBCR, CTA_ORDADB, CTA_INV_LE, CTA_AJULDB, CTA_AJULCR, CTA_DEPLDB, CTA_DEPLCR, CTA_DEPCDB, CTA_DEPCCR, "
    "CTA_AJDCCR, CTA_AJDCDB, CTA_INV_CO, CTA_IVACOM, CTA_INV_BO, CTA_TRASPASO, CTA_BAJPDB, CTA_BNINSDB, "
    "CTA_BNINSCR, CTA_BNPERDDB, CTA_BNPERCR, CTA_MEJORADB, CTA_MEJORACR, CTA_DISMIDB, CTA_DISMICR, CTA_DONADB, "
    "CTA_DONACR, CTA_EXORDDB, CTA_EXORDCR, CONCOMPRAS, ENTRADADONACR, CLASIFIGCONT, CTA_INV_BONE, CTA_SINIESDB, "
    "CTA_ORDSINIESDB, CTA_ORDSINIESCR, CTA_INV_RECIBECOCR, CTA_ORDENTCOCR, CTA_INV_COCR, CTA_INV_RECR, "
    "CTA_INV_INDEMCR, CTA_COSTOSADMINDB";

} // namespace

// Writes to the database directly, so ValidarGrabar does not see the new group: account ids are
// carried over as stored, without a new lookup. The result is true only once the INSERT has gone
// through and the rows have been read again.
bool CopiarGrupoContable(TDatosAc& datos, const QString& codigo, const QString& descripcion, interaction::View* vista,
                         const QString& cajaCodigo) {
    interaction::Service& ui = interaction::service();
    data::ClientDataSet& ds = datos.TGcmat;
    db::Attachment& base = ds.attachment();
    // Gives back false so that a check can show its message, return the cursor to the code box and
    // leave in one statement.
    const auto rechazar = [&](const QString& mensaje) {
        ui.warning(mensaje);
        if (vista)
            vista->focus(cajaCodigo);
        return false;
    };
    // The limits come from the database's own declaration, so a widened column is taken up without
    // a change here. The same two figures size the CASTs of the INSERT.
    const int largo = data::declaredLength(base, QStringLiteral("GCMAT"), QStringLiteral("CODIGO"));
    const int largoDescripcion = data::declaredLength(base, QStringLiteral("GCMAT"), QStringLiteral("DESCRIP"));
    if (codigo.isEmpty())
        return rechazar(QStringLiteral("Debe asignar el código..."));
    if (codigo.size() > largo)
        return rechazar(QStringLiteral("El código excede la longitud maxima..."));
    if (descripcion.isEmpty())
        return rechazar(QStringLiteral("Debe asignar la descripcion..."));
    try {
        // kCopiadas stands in the column list and again in the SELECT, which keeps columns and
        // values in step; a column added to it is copied with no other edit. The code and
        // description are cast because a bare ? in a select list has no column to take its type
        // from: lengths of 10 and 60 would give VARCHAR(10) and VARCHAR(60). GCMATID is not among
        // the columns, so the source's id is not carried over.
        base.execute(QStringLiteral("INSERT INTO GCMAT (CODIGO, DESCRIP, ") + QLatin1String(kCopiadas) +
                         QStringLiteral(") SELECT CAST(? AS VARCHAR(%1)), CAST(? AS VARCHAR(%2)), ")
                             .arg(largo)
                             .arg(largoDescripcion) +
                         QLatin1String(kCopiadas) + QStringLiteral(" FROM GCMAT WHERE GCMATID = ?"),
                     {codigo.trimmed(), descripcion.trimmed(), ds.value(u"GCMATID")});
    } catch (const db::Error& e) {
        // A unique violation gets the catalogues' text for an existing record; other failures show
        // the database's message. Either way the dataset is left unread, since nothing was
        // inserted.
        ui.error(e.isUniqueViolation() ? kInsertarExistente.toString() : e.message());
        if (vista)
            vista->focus(cajaCodigo);
        return false;
    }
    // The INSERT went past the dataset, so the new group shows there only after this. It stands
    // outside the try because the row is already inserted: an error here is not reported as a
    // failed copy.
    ds.refresh();
    return true;
}

// The cast is unchecked. It holds because the rules registered for TGcmat are built here as a
// TReglasGcmat; another class registered first for the same dataset would make it undefined
// behaviour.
TReglasGcmat& InstalarReglasGcmat(TDatosAc& datos, TGlobalC& global) {
    return static_cast<TReglasGcmat&>(
        datos.ReglasInstaladas.De(datos.TGcmat, [&] { return std::make_unique<TReglasGcmat>(datos, global); }));
}
