/*
 * Sets up and checks four purchase catalogues (concept groups, concepts, banks and payment forms)
 * as their records are stored, deleted and audited. Each install function binds a rules object to
 * one dataset of TDatosAc; its constructor hands the base class a configuration of texts and
 * system codes and may hook the dataset's events. On saving, ValidarGrabar of the last three reads
 * the window's boxes through the view, turns codes into ids with TBuscaId and writes those ids
 * into the record once the checks are done; concept groups check for a repeated code. A refusal is
 * expected to leave the method, because the statements after it do not test for one.
 */
#include "purchases/U_ReglasCatalogosCompras.h"

#include "app/U_DatosAc.h"
#include "app/U_GlobalC.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/View.h"

#include <memory>

namespace {

using interaction::MessageKind;
namespace c = cajas_compras;

// Runs `despues` after what the event already does.
void Encadenar(data::Handler& evento, data::Handler despues) {
    // The handler already on the event is copied into the closure before the event is overwritten,
    // so calls to Encadenar stack up in order. An exception thrown by the earlier handler leaves
    // before `despues` runs.
    evento = [antes = evento, despues = std::move(despues)](data::ClientDataSet& ds) {
        if (antes)
            antes(ds);
        despues(ds);
    };
}

// The audit rows of a record's cycle: its insert begun, its edit begun, either cancelled, and an
// edit the database refused; each text followed by the record's code where it names one.
struct TCicloAuditado {
    QString insertar, editar, cancelarInsercion, cancelarEdicion, edicionCancelada;
    // Whether the code is trimmed before it is joined to the texts: true for concepts, false for
    // banks.
    bool recortar;
};

// Hooks the five audit texts to the dataset behind `reglas`. The handlers hold the dataset and
// `contexto` by reference and outlive this call, so both objects must exist for as long as the
// dataset can raise events. The texts and the right are copied into the handlers, so the caller
// may pass temporaries.
void AuditarCiclo(TReglasCatalogo& reglas, const TContextoReglas& contexto, const TCicloAuditado& textos,
                  const QString& permisoEditar) {
    data::ClientDataSet& ds = reglas.DataSet();
    const QString campo = reglas.Config().campoCodigo;
    // The code is read when an event fires, not when the handlers are installed, so each row names
    // the record that is current at that moment.
    const auto codigo = [&ds, campo, recortar = textos.recortar] {
        const QString v = ds.value(campo).toString();
        return recortar ? v.trimmed() : v;
    };
    // A record just begun has no code to name yet, so the text goes alone. Of these rows, the edit
    // begun is the one that passes the editing right; the others leave that argument empty.
    Encadenar(ds.on.afterInsert,
              [&contexto, textos](data::ClientDataSet&) { contexto.GrabarLog({}, textos.insertar); });
    Encadenar(ds.on.beforeEdit, [&contexto, textos, codigo, permisoEditar](data::ClientDataSet&) {
        contexto.GrabarLog(permisoEditar, textos.editar + codigo());
    });
    // Hooked before the cancel because the state still tells a new record from an edited one, and
    // the code can still be read. In any other state nothing is written.
    Encadenar(ds.on.beforeCancel, [&contexto, textos, codigo](data::ClientDataSet& d) {
        if (d.state() == data::State::Insert)
            contexto.GrabarLog({}, textos.cancelarInsercion);
        else if (d.state() == data::State::Edit)
            contexto.GrabarLog({}, textos.cancelarEdicion + codigo());
    });
    // This event takes two arguments, so Encadenar does not fit and the same chaining is done by
    // hand: the earlier handler first, then the audit row.
    auto previo = ds.on.onUpdateError;
    ds.on.onUpdateError = [previo, &contexto, textos, codigo](data::ClientDataSet& d, data::UpdateError& e) {
        if (previo)
            previo(d, e);
        // A refused insert or delete writes no row here; concepts add their own handler for the
        // delete.
        if (e.change == data::Change::Update)
            contexto.GrabarLog({}, textos.edicionCancelada + codigo());
    };
}

// Becomes `sistemas` in the concept configuration. It holds three codes that kConceptosProtegidos
// lacks: ICP, ICC and CGCP. A code added to one list does not reach the others.
const QStringList kConceptosNoBorrables{QStringLiteral("00"),  QStringLiteral("EA"),     QStringLiteral("IA"),
                                        QStringLiteral("CP"),  QStringLiteral("DECADA"), QStringLiteral("DPP"),
                                        QStringLiteral("MOR"), QStringLiteral("CX"),     QStringLiteral("CPE"),
                                        QStringLiteral("ICP"), QStringLiteral("ICC"),    QStringLiteral("CGCP"),
                                        QStringLiteral("DIA"), QStringLiteral("DEA")};
// Each code stands between double underscores so that a text search matches whole codes: "CP" is
// looked for as "__CP__" and found, while "C" becomes "__C__" and is not. A new code must keep the
// separators on both sides.
const QString kConceptosProtegidos = QStringLiteral("__00__IA__EA__CP__DECADA__DPP__MOR__DIA__CPE__DEA__CX__");
// Not a subset of the lists above: DV and DC appear here alone, so they are passed over without
// being protected or kept from deletion.
const QStringList kConceptosSaltados{QStringLiteral("00"),  QStringLiteral("IA"),  QStringLiteral("EA"),
                                     QStringLiteral("DV"),  QStringLiteral("DC"),  QStringLiteral("ICP"),
                                     QStringLiteral("ICC"), QStringLiteral("CGCP")};

// The position is the number EntradaRetencion returns, from 0 for "N" to 6 for "B", so reordering
// the rows moves the entries. The second column holds accented text and has to be read as UTF-8.
const std::vector<TTipoRetencion> kRetenciones{
    {"N", "Ninguna"},         {"R", "Retención en la Fuente"}, {"I", "Retención de IVA"}, {"C", "Retención de ICA"},
    {"D", "IVA Descontable"}, {"E", "Retención CREE"},         {"B", "Otros con Base"}};

// Serves twice: as `sistemas` in the bank configuration and as the answer of BancoCodigoFijo.
// Adding a code here changes both.
const QStringList kBancosSistema{QStringLiteral("00"),   QStringLiteral("BIA"),  QStringLiteral("BEA"),
                                 QStringLiteral("BCP"),  QStringLiteral("BDE"),  QStringLiteral("BCPE"),
                                 QStringLiteral("BCXC"), QStringLiteral("BICP"), QStringLiteral("BICC"),
                                 QStringLiteral("BXC"),  QStringLiteral("BXP")};
// Both codes are also in kBancosSistema, so a bank with a fixed name has a fixed code too.
const QStringList kBancosNombreFijo{QStringLiteral("BXC"), QStringLiteral("BXP")};

// The position is the value stored in FORMATOCE: "Ninguno" is 0 and "Estandar - Gráfico" is 3, the
// value a new bank starts with. Inserting or moving an entry would change what the records already
// stored mean.
const QStringList kFormatos{QStringLiteral("Ninguno"),
                            QStringLiteral("Diseñado - Gráfico"),
                            QStringLiteral("Estandar - Texto"),
                            QStringLiteral("Estandar - Gráfico"),
                            QStringLiteral("Estandar - POS"),
                            QStringLiteral("Personalizado"),
                            QStringLiteral("Estandar Contabilidad")};

// The third column is read as Latin-1 by NombreTipoPago, so it must stay free of accents, as it is
// now. The second column has them ("Crédito") and needs UTF-8.
const std::vector<TTipoPago> kTiposPago{
    {"1", "Contado", "CONTADO"}, {"2", "Crédito", "CREDITO"},    {"3", "Tarjeta de Credito", "TARJETA DE CREDITO"},
    {"4", "Cheques", "CHEQUES"}, {"5", "Bonos", "BONOS"},        {"6", "Vales", "VALES"},
    {"7", "Otros", "OTROS"},     {"8", "Anticipos", "ANTICIPOS"}};

const QStringList kFormasSistema{QStringLiteral("00"),  QStringLiteral("CIA"), QStringLiteral("CNC"),
                                 QStringLiteral("CEA"), QStringLiteral("CC"),  QStringLiteral("CT")};

// An account code typed in a box must be an auxiliary account's: it holds a ".".
bool NoAuxiliar(const interaction::View* vista, const QString& caja) {
    // An empty box is not an error here, since the account may be left out. "1105" gives true and
    // is refused by the caller; "1105.01" gives false.
    const QString codigo = Caja(vista, caja).trimmed();
    return !codigo.isEmpty() && !codigo.contains(u'.');
}

// Table, id column and key column shared by the account lookups through TBuscaId.
const QString kPlan = QStringLiteral("PLANCUENTAS");
const QString kPucId = QStringLiteral("PUCID");
const QString kCodigo = QStringLiteral("CODIGO");

} // namespace

QString Caja(const interaction::View* vista, const QString& caja) {
    // With no view, the rules see every box as empty: optional codes then become null ids, and
    // compulsory ones are refused.
    return vista ? vista->text(caja) : QString();
}

// Looks a typed code up and hands back its id for the record. The caller chooses through
// `rechazar` what a refusal does, and that function must not return normally: the conversion below
// would turn the empty answer into 0, which is not the null that means "no code".
QVariant TBuscaId::operator()(const QString& caja, const QString& tabla, const QString& id, const QString& llave,
                              const QString& mensaje) const {
    const QString valor = Caja(m_vista, caja).trimmed();
    // An empty box yields a null value with no message, so storing it clears the id in the record.
    // A caller for which the code is compulsory must test for null itself, as the concept rules do
    // with the group.
    if (valor.isEmpty())
        return {};
    // The arguments are the value sought, the table, the column wanted and the column compared, in
    // that order. An empty answer is taken as no such row.
    const QString encontrado = m_contexto.BuscarCampo(valor, tabla, id, llave);
    if (encontrado.isEmpty())
        m_rechazar(mensaje, caja);
    return encontrado.toLongLong();
}

// --- Concept groups ---

TConfigCatalogo ConfigGrupoCon() {
    // Starts from the common code-and-name settings and fills in the texts. Unlike the other three
    // configurations it sets no `sistemas` list, and it is the one that sets the default button of
    // the delete question.
    TConfigCatalogo c = ConfigCodigoNombre(QStringLiteral("GRUPOCONCEPTO"), kCodigo, QStringLiteral("DESCRIP"),
                                           c::kGrupoConDescrip, QStringLiteral("30"));
    c.faltaCodigo = QStringLiteral("El Código es un dato obligatorio");
    c.faltaNombre = QStringLiteral("La descripción es un dato obligatorio");
    c.insertado = QStringLiteral("Insertar Grupo de conceptos ");
    c.editado = QStringLiteral("Se edito el Grupo de conceptos ");
    c.borrado = QStringLiteral("Se elimino el Grupo de Conceptos ");
    c.recortarBorrado = true;
    c.confirmarBorrado = QStringLiteral("Esta seguro de eliminar el Grupo de Conceptos");
    c.porDefectoBorrado = interaction::Button::Yes;
    c.sistema = QStringLiteral("Registro del Sistema. No se puede Borrar");
    c.edicionRechazada = data::kOtroUsuarioEditando.toString();
    return c;
}

TReglasGrupoCon::TReglasGrupoCon(TDatosAc& datos, TGlobalC& global)
    : TReglasCatalogo(ConfigGrupoCon(), datos.TGrupoCon, global) {
    // An edit once stored is recorded twice: as edited, and with the code it was stored under.
    // (A new group is stored by the generic insert, never by the dataset's own post.)
    Encadenar(DataSet().on.afterPost, [this](data::ClientDataSet&) {
        // Chained after whatever handler afterPost already had. The code is read after the post,
        // so it is the one the row now carries even if the edit changed it.
        Contexto().GrabarLog(Config().permisoEditar,
                             QStringLiteral("Se edito el Grupo de conceptos con Codigo. ") + Codigo());
    });
}

// The duplicate test is limited to new records: during an edit, the search by code would find the
// very row being edited and refuse it. The code is trimmed first, so stray spaces do not hide a
// repeated one.
void TReglasGrupoCon::ValidarGrabar() {
    if (DataSet().state() == data::State::Insert &&
        Contexto().ExisteRegistro(Codigo().trimmed(), Config().tabla, Config().campoCodigo))
        Rechazar(QStringLiteral("El codigo ya Existe"), Config().cajaCodigo);
}

TReglasGrupoCon& InstalarReglasGrupoCon(TDatosAc& datos, TGlobalC& global) {
    // The registry is given the dataset and a factory for its rules. The cast is unchecked, so it
    // holds only while the rules registered for TGrupoCon are of this class; the other three
    // install functions depend on the same condition for their datasets.
    return static_cast<TReglasGrupoCon&>(
        datos.ReglasInstaladas.De(datos.TGrupoCon, [&] { return std::make_unique<TReglasGrupoCon>(datos, global); }));
}

// --- Concepts ---

const std::vector<TTipoRetencion>& TiposRetencion() {
    return kRetenciones;
}

// Compares the trimmed letter exactly, case included: " I " gives 2, "D" gives 4, and "i" or an
// empty text gives -1.
int EntradaRetencion(const QString& letra) {
    const QString l = letra.trimmed();
    for (std::size_t i = 0; i < kRetenciones.size(); ++i)
        if (!l.isEmpty() && l == QLatin1String(kRetenciones[i].letra))
            return static_cast<int>(i);
    return -1;
}

TConfigCatalogo ConfigConcepto() {
    TConfigCatalogo c = ConfigCodigoNombre(QStringLiteral("CONCEPTO"), kCodigo, QStringLiteral("DESCRIP"),
                                           c::kConceptoDescrip, QStringLiteral("31"));
    c.faltaCodigo = QStringLiteral("Debe asignar un Código al Concepto");
    c.insertado = QStringLiteral("Grabar Concepto No. ");
    // The same text as for an insert, so the stored row alone does not say which of the two it
    // was.
    c.editado = QStringLiteral("Grabar Concepto No. ");
    c.borrado = QStringLiteral("Borrar Concepto No. ");
    c.recortarBorrado = true;
    c.confirmarBorrado = QStringLiteral("Desea eliminar el Concepto?");
    c.sistema = QStringLiteral("Registro de Sistema. No se puede Borrar");
    c.sistemas = kConceptosNoBorrables;
    c.edicionRechazada = data::kDatosModificados.toString();
    return c;
}

// The order of the hooks matters: AuditarCiclo goes first, and the delete handler below wraps it.
// Both handlers test the kind of change, so a refused update is audited and a refused delete shows
// the warning. The handlers capture `this`, so the rules must live as long as the dataset's
// events.
TReglasConcepto::TReglasConcepto(TDatosAc& datos, TGlobalC& global)
    : TReglasCatalogo(ConfigConcepto(), datos.TConcepto, global), m_global(global) {
    AuditarCiclo(*this, global,
                 {.insertar = QStringLiteral("Insertar Concepto"),
                  .editar = QStringLiteral("Editar Concepto No. "),
                  .cancelarInsercion = QStringLiteral("Cancelar Inserción de Concepto"),
                  .cancelarEdicion = QStringLiteral("Cancelar Edición de Concepto No. "),
                  .edicionCancelada = QStringLiteral("El sistema canceló la edición del Concepto "),
                  .recortar = true},
                 Config().permisoEditar);
    auto previo = DataSet().on.onUpdateError;
    DataSet().on.onUpdateError = [this, previo](data::ClientDataSet& ds, data::UpdateError& e) {
        if (previo)
            previo(ds, e);
        if (e.change != data::Change::Delete)
            return;
        // Has to come before the warning, which reads DetalleLlaveForanea after this call has been
        // given the database's message and whether the row is still referenced.
        m_global.MensajeLlaveForanea(e.message, e.refusal == data::Refusal::StillReferenced);
        interaction::service().warning(QStringLiteral("Concepto tiene movimiento") + m_global.DetalleLlaveForanea +
                                       QStringLiteral(". No se puede Eliminar!!!"));
    };
}

bool TReglasConcepto::CodigoProtegido(const QString& codigo) {
    // The empty code is ruled out before the search because it would be looked for as four
    // underscores, a separator and not a code.
    const QString c = codigo.trimmed();
    return !c.isEmpty() && kConceptosProtegidos.contains(QStringLiteral("__") + c + QStringLiteral("__"));
}

bool TReglasConcepto::CodigoSaltado(const QString& codigo) {
    return kConceptosSaltados.contains(codigo.trimmed());
}

// Every check and lookup comes before the first setValue, so a refused record keeps the ids it
// had. Keep new checks above the assignments.
void TReglasConcepto::ValidarGrabar() {
    data::ClientDataSet& ds = DataSet();
    const interaction::View* vista = Vista();
    // The type is read from the record, not from a box; the refusal names the income button as the
    // place to go.
    if (ds.value(u"TIPOIE").toString().trimmed().isEmpty())
        Rechazar(QStringLiteral("Debe asignar un Tipo al Concepto"), c::kIngreso);
    // All three accounts are tested for their form before any is looked up, so an account without
    // a "." gets this message and not the one for an account that does not exist.
    for (const QString& caja : {c::kCtaVal, c::kCtaInt, c::kCtaMor})
        if (NoAuxiliar(vista, caja))
            Rechazar(QStringLiteral("Debe asignar una Cuenta Auxiliar."), caja);
    const TBuscaId id(Contexto(), vista, [this](const QString& m, const QString& caja) { Rechazar(m, caja); });
    const QVariant ctaVal = id(c::kCtaVal, kPlan, kPucId, kCodigo, QStringLiteral("Cuenta NO EXISTE!!!"));
    const QVariant ctaInt =
        id(c::kCtaInt, kPlan, kPucId, kCodigo, QStringLiteral("Cuenta de interes financiero NO EXISTE!!!"));
    const QVariant ctaMor =
        id(c::kCtaMor, kPlan, kPucId, kCodigo, QStringLiteral("Cuenta de interes moratorio NO EXISTE!!!"));
    const QString grupoMensaje = QStringLiteral("Grupo de Concepto NO EXISTE, el dato es obligatorio!!!");
    const QVariant grupo =
        id(c::kGrupCon, QStringLiteral("GRUPOCONCEPTO"), QStringLiteral("GRUPOCONCEPTOID"), kCodigo, grupoMensaje);
    // The lookup lets an empty box through as null, but a group is compulsory, so null is refused
    // here with the same message.
    if (grupo.isNull())
        Rechazar(grupoMensaje, c::kGrupCon);
    // Stays null unless the withholding kind is "I". Changing a concept from "I" to "R" therefore
    // clears CTAIVARSIMP on saving, whatever the box still shows.
    QVariant acreedor;
    if (ds.value(u"RETTIPO").toString() == u"I")
        acreedor = id(c::kCtaRetIva, kPlan, kPucId, kCodigo, QStringLiteral("Cuenta de Acreedor NO EXISTE!!!"));
    // Every code found: the record takes the ids.
    ds.setValue(u"CTAVAL", ctaVal);
    ds.setValue(u"CTAINT", ctaInt);
    ds.setValue(u"CTAMOR", ctaMor);
    ds.setValue(u"GRUPOCONCEPTOID", grupo);
    ds.setValue(u"CTAIVARSIMP", acreedor);
}

TReglasConcepto& InstalarReglasConcepto(TDatosAc& datos, TGlobalC& global) {
    return static_cast<TReglasConcepto&>(
        datos.ReglasInstaladas.De(datos.TConcepto, [&] { return std::make_unique<TReglasConcepto>(datos, global); }));
}

// --- Banks ---

const QStringList& FormatosEgreso() {
    return kFormatos;
}

bool BancoCodigoFijo(const QString& codigo) {
    return kBancosSistema.contains(codigo.trimmed());
}

bool BancoNombreFijo(const QString& codigo) {
    return kBancosNombreFijo.contains(codigo.trimmed());
}

TConfigCatalogo ConfigBanco() {
    TConfigCatalogo c = ConfigCodigoNombre(QStringLiteral("BANCO"), kCodigo, QStringLiteral("NOMBRE"), c::kBancoNombre,
                                           QStringLiteral("27"));
    c.faltaCodigo = QStringLiteral("Debe asignar un Código al Banco");
    c.insertado = QStringLiteral("Grabar Banco No. ");
    c.editado = QStringLiteral("Grabar Banco No. ");
    c.borrado = QStringLiteral("Borrar Banco No. ");
    c.confirmarBorrado = QStringLiteral("Desea eliminar el Banco?");
    c.sistema = QStringLiteral("Registro de Sistema. No se puede Borrar.");
    c.sistemas = kBancosSistema;
    c.edicionRechazada = data::kDatosModificados.toString();
    c.borradoRechazado = QStringLiteral("Banco tiene movimiento. No se puede Eliminar!!!");
    c.tipoBorradoRechazado = MessageKind::Warning;
    // Format 3 is the fourth entry of kFormatos, "Estandar - Gráfico".
    c.valoresNuevos = {{QStringLiteral("FORMATOCE"), 3}};
    return c;
}

// The audit texts carry the code as stored, untrimmed. No delete handler is added, unlike
// concepts: the refusal text comes from `borradoRechazado` in the configuration.
TReglasBanco::TReglasBanco(TDatosAc& datos, TGlobalC& global)
    : TReglasCatalogo(ConfigBanco(), datos.TBanco, global), m_global(global) {
    AuditarCiclo(*this, global,
                 {.insertar = QStringLiteral("Insertar Banco"),
                  .editar = QStringLiteral("Editar Banco No. "),
                  .cancelarInsercion = QStringLiteral("Cancelar Inserción de Banco"),
                  .cancelarEdicion = QStringLiteral("Cancelar Edición de Banco No. "),
                  .edicionCancelada = QStringLiteral("El sistema canceló la edición del Banco "),
                  .recortar = false},
                 Config().permisoEditar);
}

// Account and third party may both be left empty, which stores null in PUCID and TERBAN. As with
// concepts, nothing is written until the last check has passed.
void TReglasBanco::ValidarGrabar() {
    data::ClientDataSet& ds = DataSet();
    const interaction::View* vista = Vista();
    if (NoAuxiliar(vista, c::kCodCta))
        Rechazar(QStringLiteral("Debe asignar una Cuenta Auxiliar."), c::kCodCta);
    const TBuscaId id(Contexto(), vista, [this](const QString& m, const QString& caja) { Rechazar(m, caja); });
    const QVariant cuenta = id(c::kCodCta, kPlan, kPucId, kCodigo, QStringLiteral("Cuenta NO EXISTE!!!"));
    const QVariant tercero = id(c::kNitTer, QStringLiteral("TERCEROS"), QStringLiteral("TERID"), QStringLiteral("NIT"),
                                QStringLiteral("Cliente NO EXISTE!!!"));
    // The branches allowed: every code between commas must be a branch's; a final comma closes
    // the list, two in a row leave an empty code that no branch has.
    const QString sucursales = ds.value(u"SUCPER").toString();
    if (!sucursales.trimmed().isEmpty()) {
        QStringList codigos = sucursales.split(u',');
        // "01,02," splits into "01", "02" and an empty text, which is dropped here. "01,,02" keeps
        // its empty middle code, which then goes through the search like the rest. Codes are not
        // trimmed, so " 02" is searched for with its space.
        if (codigos.size() > 1 && codigos.last().isEmpty())
            codigos.removeLast();
        for (const QString& codigo : codigos)
            if (!Contexto().ExisteRegistro(codigo, QStringLiteral("SUCURSAL"), QStringLiteral("CODSUC")))
                Rechazar(QStringLiteral("Sucursal ") + codigo + QStringLiteral(" NO EXISTE!!!"), c::kSucPer);
    }
    ds.setValue(u"PUCID", cuenta);
    // The list's text is turned back into its position: "Estandar - POS" stores 4. With no view,
    // or a text that is not in the list, FORMATOCE keeps its value. The cast stores a plain int
    // rather than a qsizetype.
    if (vista)
        if (const qsizetype formato = kFormatos.indexOf(vista->text(c::kTipoEgreso)); formato >= 0)
            ds.setValue(u"FORMATOCE", static_cast<int>(formato));
    ds.setValue(u"TERBAN", tercero);
}

TReglasBanco& InstalarReglasBanco(TDatosAc& datos, TGlobalC& global) {
    return static_cast<TReglasBanco&>(
        datos.ReglasInstaladas.De(datos.TBanco, [&] { return std::make_unique<TReglasBanco>(datos, global); }));
}

// --- Payment forms ---

const std::vector<TTipoPago>& TiposPago() {
    return kTiposPago;
}

// Trims the stored kind before comparing: "3 " gives "TARJETA DE CREDITO", and "9" gives an empty
// text.
QString NombreTipoPago(const QString& tipo) {
    for (const TTipoPago& t : kTiposPago)
        if (tipo.trimmed() == QLatin1String(t.tipo))
            return QString::fromLatin1(t.nombre);
    return {};
}

TConfigCatalogo ConfigFormaPago() {
    TConfigCatalogo c = ConfigCodigoNombre(QStringLiteral("FORMAPAGO"), kCodigo, QStringLiteral("DESCRIP"),
                                           c::kFormaDescrip, QStringLiteral("32"));
    c.faltaCodigo = QStringLiteral("Debe asignar un Código a la Forma de Pago");
    c.faltaNombre = QStringLiteral("Debe asignar una Descripción a la Forma de Pago");
    c.insertado = QStringLiteral("Insertar Forma de Pago No. ");
    c.editado = QStringLiteral("Edita Forma Pago No. ");
    c.borrado = QStringLiteral("Borrar Forma Pago No. ");
    c.confirmarBorrado = QStringLiteral("Eliminar Forma de Pago");
    c.sistema = QStringLiteral("Registro de Sistema. No se puede Borrar");
    c.sistemas = kFormasSistema;
    c.edicionRechazada = data::kOtroUsuarioEditando.toString();
    c.borradoRechazado = QStringLiteral("Forma de Pago tiene movimiento. No se puede Eliminar!!!");
    c.tipoBorradoRechazado = MessageKind::Warning;
    // Kind "1" is one of those that need a bank, so a new form cannot be stored without one unless
    // its kind is changed.
    c.valoresNuevos = {{QStringLiteral("TIPO"), QStringLiteral("1")},
                       {QStringLiteral("MONEDAEXT"), QStringLiteral("N")}};
    return c;
}

TReglasFormaPago::TReglasFormaPago(TDatosAc& datos, TGlobalC& global)
    : TReglasCatalogo(ConfigFormaPago(), datos.TFormaPago, global), m_global(global) {
    // Assigned, not chained: a handler set on this event earlier is replaced. The name shown is
    // worked out from TIPO and is not typed by the user.
    DataSet().on.onCalcFields = [](data::ClientDataSet& ds) {
        ds.setValue(u"nomtipo", NombreTipoPago(ds.value(u"TIPO").toString()));
    };
}

void TReglasFormaPago::ValidarGrabar() {
    data::ClientDataSet& ds = DataSet();
    const interaction::View* vista = Vista();
    // Read once, before the code can change the kind further down; the tests below work with the
    // kind as chosen.
    const QString tipo = ds.value(u"TIPO").toString().trimmed();
    // Cash ("1") and card ("3") need a bank. The box is tested before the lookups because an empty
    // one would pass the lookup as null.
    if ((tipo == u"1" || tipo == kTipoTarjeta) && Caja(vista, c::kBanco).trimmed().isEmpty())
        Rechazar(QStringLiteral("Debe Asignar Banco a esta Forma Pago!!!"), c::kBanco);
    const TBuscaId id(Contexto(), vista, [this](const QString& m, const QString& caja) { Rechazar(m, caja); });
    const QString concepto = QStringLiteral("CONCEPTO"), concId = QStringLiteral("CONCID");
    const QVariant banco =
        id(c::kBanco, QStringLiteral("BANCO"), QStringLiteral("BCOID"), kCodigo, QStringLiteral("Banco NO EXISTE!!!"));
    // This lookup and the next give the same message; the box passed with it tells the user which
    // concept is wrong.
    const QVariant cartera = id(c::kConcepto, concepto, concId, kCodigo, QStringLiteral("Concepto NO EXISTE!!!"));
    const QVariant exporta = id(c::kConExporta, concepto, concId, kCodigo, QStringLiteral("Concepto NO EXISTE!!!"));
    const QVariant tercero = id(c::kNitTer, QStringLiteral("TERCEROS"), QStringLiteral("TERID"), QStringLiteral("NIT"),
                                QStringLiteral("Cliente NO EXISTE!!!"));
    // An advance is a code beginning with "CIA", whatever kind is chosen, and only such a code.
    const bool anticipo = ds.value(u"CODIGO").toString().trimmed().startsWith(QStringLiteral("CIA"));
    // A code "CIA01" passes with any kind, while kind "8" with code "X1" is refused. The
    // comparison minds case, so "cia01" does not count as an advance. The box is left empty
    // because no box name goes with this message.
    if (!anticipo && tipo == kTipoAnticipo)
        Rechazar(QStringLiteral("El codigo para este tipo de forma de pago debe comenzar con la palabra CIA "), {});
    ds.setValue(u"BCOID", banco);
    ds.setValue(u"CONCID", cartera);
    ds.setValue(u"CONEXPORTA", exporta);
    ds.setValue(u"TERID", tercero);
    // The code prevails over the chosen kind: "CIA01" saved as "1" is stored as "8". The bank test
    // above has already run with "1", so that record still needed a bank.
    if (anticipo)
        ds.setValue(u"TIPO", kTipoAnticipo);
}

TReglasFormaPago& InstalarReglasFormaPago(TDatosAc& datos, TGlobalC& global) {
    return static_cast<TReglasFormaPago&>(
        datos.ReglasInstaladas.De(datos.TFormaPago, [&] { return std::make_unique<TReglasFormaPago>(datos, global); }));
}
