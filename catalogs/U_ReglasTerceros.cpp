// The record rules of the third parties: the events of TDatosC.TTerceros.
#include "catalogs/U_ReglasTerceros.h"

#include "app/U_DatosC.h"

#include "app/U_ContextoReglas.h"
#include "app/U_Lib.h"
#include "platform/db/Attachment.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/View.h"

#include <QDate>

#include <algorithm>
#include <iterator>
#include <span>
#include <stdexcept>

namespace {

// Names of boxes and pages in the third-party window; they are handed to the view as text, so they
// must match the names the window gives them.
const QString kCampoCodigo = QStringLiteral("EdCampo1");
const QString kNombre = QStringLiteral("DBNombre");
const QString kGenerales = QStringLiteral("Pagina1");
const QString kAdicionales = QStringLiteral("Pagina2");
const QString kNit = QStringLiteral("NIT");
const QString kCompras = QStringLiteral("pagina3");
const QString kOtroUsuarioTerceros = data::kOtroUsuarioEditando.toString();

struct TipoDoc {
    const char* codigo;
    const char* nombre;
};
// Read in both directions, code to name and name to code, so codes and names must each stay
// unique.
constexpr TipoDoc kTiposDoc[] = {{"C", "CEDULA"}, {"N", "NIT"}, {"T", "TARJETA"}, {"E", "EXTRANJERIA"}};

} // namespace

// A code box of the window that the save turns into the id of a row of its catalogue.
struct TCajaTercero {
    // The box is read and, on refusal, focused after its page is shown. Its text is looked up in
    // llave of tabla, and the id found goes into columna of the third party. The message may carry
    // %1 for the code typed.
    QString caja, tabla, id, llave, mensaje, columna, pagina;
    bool recortar; // the box's text is trimmed before the lookup
};

namespace {

// In the order the save checks them: city, zone, then (after the accounts) section, internal group,
// classification, work city and position.
const TCajaTercero kCajasTercero[] = {
    {"edciudad", "CIUDANE", "CIUDANEID", "CODIGO", "Ciudad  No. %1 no existe", "CIUDANEID", kGenerales, false},
    {"EdZona", "ZONAS", "ZONAID", "CODIGO", "Zona  No. %1 no existe", "ZONAID", kGenerales, false},
    {"EdSeccionTer", "SECCIONTER", "SECCIONTERID", "CODSECCIONTER", "Sección de Tercero No. %1 no existe",
     "SECCIONTERID", kGenerales, true},
    {"EdGrupoInt", "GRUPOINT", "GRUPOINTID", "CODGRUPOINT", "Grupo Interno de Tercero No. %1 no existe", "GRUPOINTID",
     kGenerales, true},
    {"EdClasificacion", "CLASIFICA", "CLASIFICAID", "CODIGO", "Clasificación de Tercero %1 no existe", "CLASIFICAID",
     kGenerales, true},
    {"EdCiudadLab", "CIUDANE", "CIUDANEID", "CODIGO", "La Ciudad donde labora el Tercero %1 no existe", "CIUDADLAB",
     kGenerales, true},
    {"EdCargo", "CARGO", "CARGOID", "CODCARGO", "El Cargo Asignado al Tercero no Existe", "CARGOID", kAdicionales,
     true},
};
// Both boxes look in the same chart of accounts and differ in the column they fill. They are kept
// apart from the other boxes because they apply to one company type only and an empty box is
// treated differently.
const TCajaTercero kCuentasTercero[] = {
    {"Edctapro", "PLANCUENTAS", "PUCID", "CODIGO", "Cuenta  No. %1 no existe", "CTAPRO", kCompras, false},
    {"Edctaretpro", "PLANCUENTAS", "PUCID", "CODIGO", "Cuenta  No. %1 no existe", "CTARETPRO", kCompras, false},
};

// The time is set to midnight, so records created on the same day carry equal timestamps.
QDateTime Hoy() {
    return QDateTime(QDate::currentDate(), QTime(0, 0));
}

// The columns the third-party window searches by; a column goes into the statement only from here.
const QString kColumnasBusqueda[] = {kNit, QStringLiteral("NITTRI"), QStringLiteral("NOMBRE")};

// The system row and the rights of the navigator's actions.
TConfigCatalogo AccionesTerceros() {
    // Only what the check before an action needs is filled; saving and deleting third parties have
    // their own handlers in this class, not those of the general catalogue.
    TConfigCatalogo c;
    c.campoCodigo = kNit;
    c.sistema = QStringLiteral("Registro de Sistema. No se puede Borrar");
    c.permisoInsertar = QStringLiteral("021");
    c.permisoEditar = QStringLiteral("022");
    c.permisoBorrar = QStringLiteral("024");
    return c;
}

} // namespace

// The code is trimmed before comparing and the match is case-sensitive: "C " gives "CEDULA", while
// "c" or an unknown code gives an empty text.
QString TReglasTerceros::TipoDocumento(const QString& tipo) {
    for (const TipoDoc& t : kTiposDoc)
        if (tipo.trimmed() == QLatin1String(t.codigo))
            return QString::fromLatin1(t.nombre);
    return {};
}

// The inverse of TipoDocumento, but the name must match exactly, without trimming: "NIT" gives
// "N", anything outside the table gives an empty text.
QString TReglasTerceros::TipoDocumentoDe(const QString& nombre) {
    for (const TipoDoc& t : kTiposDoc)
        if (nombre == QLatin1String(t.nombre))
            return QString::fromLatin1(t.codigo);
    return {};
}

// Keeps a reference to the data module and the address of the context, and owns neither. The event
// handlers capture this object, so it has to stay alive and in place for as long as the dataset
// can fire them.
TReglasTerceros::TReglasTerceros(TDatosC& datos, TContextoReglas& contexto)
    : m_datos(datos), m_contextoTerceros(&contexto) {
    using K = data::FieldKind;
    // The dataset is closed and its old fields dropped before the list below is declared, so the
    // definitions start from nothing. Size counts for the text kinds; integers and timestamps pass
    // 0.
    m_datos.TTerceros.close();
    m_datos.TTerceros.clearFields();
    const struct {
        const char* nombre;
        K tipo;
        int tamano;
    } campos[] = {
        {"TERID", K::Integer, 0},        {"NIT", K::Text, 13},          {"TIPODOCIDEN", K::FixedText, 1},
        {"NITTRI", K::Text, 13},         {"CIUDADREXP", K::Text, 20},   {"NOMBRE", K::Text, 100},
        {"DIRECC1", K::Text, 80},        {"DIRECC2", K::Text, 80},      {"TELEF1", K::Text, 40},
        {"TELEF2", K::Text, 40},         {"REPLEG", K::Text, 40},       {"OBSERV", K::Text, 300},
        {"EMAIL", K::Text, 40},          {"BEEPER", K::Text, 20},       {"CELULAR", K::Text, 20},
        {"FECHCREAC", K::Timestamp, 0},  {"FECHACT", K::Timestamp, 0},  {"CIUDANEID", K::Integer, 0},
        {"CIUDADEXP", K::Integer, 0},    {"TIPOT", K::FixedText, 1},    {"EMPLEADO", K::Text, 1},
        {"PROVEED", K::Text, 1},         {"CLIENTE", K::Text, 1},       {"REGSIMPLIF", K::Text, 1},
        {"AUTORRETEN", K::Text, 1},      {"GRANCONTRI", K::Text, 1},    {"INACTIVO", K::Text, 1},
        {"CTAPRO", K::Integer, 0},       {"CTARETPRO", K::Integer, 0},  {"ZONAID", K::Integer, 0},
        {"SECCIONTERID", K::Integer, 0}, {"GRUPOINTID", K::Integer, 0}, {"CIUDADLAB", K::Integer, 0},
        {"CLASIFICAID", K::Integer, 0},  {"CARNE", K::Text, 20},        {"CARGOID", K::Integer, 0},
    };
    for (const auto& c : campos)
        m_datos.TTerceros.addField({.name = QString::fromLatin1(c.nombre), .kind = c.tipo, .size = c.tamano});
    // Not a column of the table: TTercerosCalcFields derives it from TIPODOCIDEN. The longest name
    // it can hold today is "EXTRANJERIA", 11 characters, well within 25.
    m_datos.TTerceros.addField(
        {.name = QStringLiteral("TipoDoc"), .kind = K::Text, .size = 25, .role = data::FieldRole::Calculated});
    // A refused edit keeps the rows as they were read.
    m_datos.TTerceros.setRefreshOnRefusal(false);

    // The handlers work in pairs: the one before the post validates and stores a new record, the
    // one after it records the edit; the one before the delete keeps the code that the one after
    // it writes to the audit.
    auto& on = m_datos.TTerceros.on;
    on.onNewRecord = [this](data::ClientDataSet& ds) { TTercerosNewRecord(ds); };
    on.onCalcFields = [this](data::ClientDataSet& ds) { TTercerosCalcFields(ds); };
    on.beforePost = [this](data::ClientDataSet& ds) { TTercerosBeforePost(ds); };
    on.afterPost = [this](data::ClientDataSet& ds) { TTercerosAfterPost(ds); };
    on.beforeDelete = [this](data::ClientDataSet& ds) { TTercerosBeforeDelete(ds); };
    on.afterDelete = [this](data::ClientDataSet& ds) { TTercerosAfterDelete(ds); };
    on.onUpdateError = [this](data::ClientDataSet& ds, data::UpdateError& e) { TTercerosUpdateError(ds, e); };
}

// The common way to change the rows shown. The filter is cleared so that one left from an earlier
// view does not narrow the new rows, and the command and its parameters are set together before
// opening.
void TReglasTerceros::ReabrirTerceros(const QString& consulta, const QVariantList& parametros) {
    TLib::LimpiarConsulta(m_datos.TTerceros);
    m_datos.TTerceros.setFilter({});
    m_datos.TTerceros.setCommandText(consulta, parametros);
    m_datos.TTerceros.open();
}

void TReglasTerceros::AbrirTercerosInicial() {
    ReabrirTerceros(QStringLiteral("SELECT * FROM Terceros WHERE terid=1 "));
}

// Loads the employees, everyone else or all third parties, ordered by NIT, and leaves the cursor
// on the first row.
void TReglasTerceros::AbrirTerceros(TTercerosOfrecidos ofrecidos) {
    using O = TTercerosOfrecidos;
    const QString orden = QStringLiteral(" ORDER BY NIT");
    const QString empleado = QStringLiteral("E");
    switch (ofrecidos) {
    case O::Empleados:
        ReabrirTerceros(QStringLiteral("SELECT * FROM TERCEROS WHERE TIPOT = ?") + orden, {empleado});
        break;
    case O::Otros: // a third party of no type is one of the others
        // In SQL a null compared with <> is neither true nor false, so without COALESCE the rows
        // with a null TIPOT would drop out of both lists.
        ReabrirTerceros(QStringLiteral("SELECT * FROM TERCEROS WHERE COALESCE(TIPOT, '') <> ?") + orden, {empleado});
        break;
    case O::Todos:
        ReabrirTerceros(QStringLiteral("SELECT * FROM TERCEROS") + orden);
        break;
    }
    // The order of the window's last search gives way.
    m_datos.TTerceros.setIndexFieldNames(kNit);
    m_datos.TTerceros.first();
}

// Searches by the start of a column and tells whether anything was found. When nothing is, the
// previous query is opened again, so false does not mean that the dataset is empty.
bool TReglasTerceros::BuscarTerceros(const QString& columna, const QString& texto) {
    // The result points into the list, so the name joined to the statement below is the list's own
    // text and not the caller's.
    const QString* elegida = std::find(std::begin(kColumnasBusqueda), std::end(kColumnasBusqueda), columna);
    if (elegida == std::end(kColumnasBusqueda))
        throw std::invalid_argument("not a search column of the third parties");
    // Taken before the search, since ReabrirTerceros overwrites both the command and its
    // parameters.
    const QString consultaAnterior = m_datos.TTerceros.commandText();
    const QVariantList parametrosAnteriores = m_datos.TTerceros.params();
    const QString orden = QStringLiteral(" ORDER BY ") + *elegida;
    // A lone "*" lists everyone. Otherwise the text is a prefix: "900" is sent as "900%", and an
    // empty text becomes "%", which matches each row whose column is not null.
    if (texto == u"*")
        ReabrirTerceros(QStringLiteral("SELECT * FROM TERCEROS") + orden);
    else
        ReabrirTerceros(QStringLiteral("SELECT * FROM TERCEROS WHERE ") + *elegida + QStringLiteral(" LIKE ?") + orden,
                        {QString(texto + u'%')});
    // Must be read before the previous rows return, or it would describe those and not the search.
    const bool hay = !m_datos.TTerceros.isEmpty();
    if (!hay)
        ReabrirTerceros(consultaAnterior, parametrosAnteriores);
    m_datos.TTerceros.setIndexFieldNames(*elegida);
    m_datos.TTerceros.first();
    return hay;
}

void TReglasTerceros::TTercerosAntesDeAccion(TReglasCatalogo::Accion accion) const {
    // Built on the first call and reused after that, as its content does not depend on the record.
    static const TConfigCatalogo acciones = AccionesTerceros();
    TReglasCatalogo::AntesDeAccion(acciones, accion, m_datos.TTerceros, *m_contextoTerceros);
}

bool TReglasTerceros::TerceroSistema() const {
    return TReglasCatalogo::EsSistema(m_datos.TTerceros, kNit);
}

// The default type "C" also puts the new record under the hyphen and point checks of the save
// until another type is chosen.
void TReglasTerceros::TTercerosNewRecord(data::ClientDataSet& ds) {
    ds.setValue(u"FECHCREAC", Hoy());
    ds.setValue(u"FECHACT", Hoy());
    ds.setValue(u"TIPODOCIDEN", QStringLiteral("C"));
}

void TReglasTerceros::TTercerosCalcFields(data::ClientDataSet& ds) {
    ds.setValue(u"TipoDoc", TipoDocumento(ds.value(u"TIPODOCIDEN").toString()));
}

// Does not return: it ends by throwing Abort, and the callers count on that to stop the save
// without a return of their own. With no window attached the message is still given and the save
// still stops.
void TReglasTerceros::RechazarTercero(const QString& mensaje, const QString& caja, const QString& pagina,
                                      bool informacion) {
    informacion ? interaction::service().information(mensaje) : interaction::service().warning(mensaje);
    if (interaction::View* vista = VentanaTerceros.Vista) {
        // The page comes first because the box to focus may lie on one that is not showing. An
        // empty page name leaves the current page as it is.
        if (!pagina.isEmpty())
            vista->showPage(pagina);
        vista->focus(caja);
    }
    throw data::Abort();
}

// Gives the id for the code in a box, or null when the box is empty or no window is attached. A
// code that its catalogue lacks is refused and never comes back as null, so null always means that
// no code was given.
QVariant TReglasTerceros::IdTercero(const TCajaTercero& c) {
    QString codigo = VentanaTerceros.Vista ? VentanaTerceros.Vista->text(c.caja) : QString();
    if (c.recortar)
        codigo = codigo.trimmed();
    // Trimmed here whatever recortar says, so a box of spaces counts as empty even where the
    // lookup takes the text untrimmed.
    if (codigo.trimmed().isEmpty())
        return {};
    const QString valor = m_contextoTerceros->BuscarCampo(codigo, c.tabla, c.id, c.llave);
    // The position's message has no %1; calling arg on it would only make Qt log a warning, hence
    // the test.
    if (valor.isEmpty())
        RechazarTercero(c.mensaje.contains(u"%1") ? c.mensaje.arg(codigo) : c.mensaje, c.caja, c.pagina);
    return valor.toLongLong();
}

// Tells whether the third party is responsible for assets in the balances of the current working
// period. The asset with code "00" is left out.
bool TReglasTerceros::TerceroConInventario(const QVariant& terId) {
    const TContextoReglas& contexto = *m_contextoTerceros;
    const QString mes = contexto.PeriodoActual();
    const int ano = contexto.AnoDeTrabajo();
    const QDate ultimo = TLib::UltimoDiaMes(mes.toInt(), ano);
    const QDateTime d(ultimo, QTime(0, 0));
    // Stands in for a missing purchase date so that the asset still counts, just as the year 3000
    // stands in for a missing FEC_BAJA. For year 2024 and month "03" the start limit is 202403: an
    // asset started in 2023, month 12, gives 202312 and counts, while 202404 does not.
    const QDateTime primero(QDate(ano, mes.toInt(), 1), QTime(0, 0));
    // The start month is compared as (year, month).
    const QVariant aCargo = m_datos.BDActual.scalar(
        QStringLiteral("SELECT COUNT(*) FROM SALAJUSTES S JOIN MATERIAL M ON M.MATID = S.MATID "
                       "WHERE S.MES = ? AND S.ANO = ? AND S.RESPONSABLE = ? AND M.CODIGO <> '00' "
                       "AND COALESCE(M.FECCOMPRA, ?) <= ? "
                       "AND M.ANOINI * 100 + CAST(M.MESINI AS INTEGER) <= ? "
                       "AND COALESCE(M.FEC_BAJA, ?) > ?"),
        {mes, ano, terId, primero, d, ano * 100 + mes.toInt(), QDateTime(QDate(3000, 8, 31), QTime(0, 0)), d});
    return aCargo.toInt() > 0;
}

// Checks run in a fixed order and the first failure stops the save: code, inactivation,
// identification, name, city, then the codes of the boxes. An edit leaves with its columns filled
// and the post goes on; a new record is stored here through the generic insert.
void TReglasTerceros::TTercerosBeforePost(data::ClientDataSet& ds) {
    const TContextoReglas& contexto = *m_contextoTerceros;
    const QString nit = ds.value(u"NIT").toString();
    if (nit.trimmed().isEmpty())
        RechazarTercero(QStringLiteral("Debe asignar un Código al Tercero"), kCampoCodigo);

    // Setting INACTIVO to "S" is checked against the stored assets, so it concerns existing
    // records only; a new one skips both queries.
    if (ds.state() == data::State::Edit && ds.value(u"INACTIVO").toString() == u"S") {
        const QVariant terId = ds.value(u"TERID");
        if (TerceroConInventario(terId))
            RechazarTercero(QStringLiteral("El tercero tiene inventario a cargo, no se puede inactivar"), kCampoCodigo);
        // Complements the inventory check: this counts assets that do have a FEC_BAJA but whose
        // CONFIRMABAJA is null, empty or "N", when they left through a movement of type SA and RE
        // and are still under this third party in the period.
        const QVariant salidas = m_datos.BDActual.scalar(
            QStringLiteral("SELECT COUNT(*) FROM DETRANSA D JOIN TRANSA T ON T.TRANSAID = D.TRANSAID "
                           "JOIN MATERIAL M ON M.MATID = D.MATID "
                           "JOIN SALAJUSTES S ON S.MATID = M.MATID AND S.MES = ? AND S.ANO = ? "
                           "WHERE T.TIPOMOV = 'SA' AND T.TIPOSAL = 'RE' AND M.CODIGO <> '00' "
                           "AND (M.CONFIRMABAJA IS NULL OR M.CONFIRMABAJA = '' OR M.CONFIRMABAJA = 'N') "
                           "AND M.FEC_BAJA IS NOT NULL AND S.RESPONSABLE = ?"),
            {contexto.PeriodoActual(), contexto.AnoDeTrabajo(), terId});
        if (salidas.toInt() > 0)
            RechazarTercero(
                QStringLiteral("El tercero tiene salida por responsabilidad a cargo, no se puede inactivar"),
                kCampoCodigo);
    }

    // Types "T" and "E" skip the format checks, so their codes may hold points and several
    // hyphens.
    const QString tipo = ds.value(u"TIPODOCIDEN").toString().trimmed();
    if (tipo == u"N" || tipo == u"C") {
        // One hyphen is accepted, as in "900123456-7"; "900-123456-7" has two and is refused.
        if (TLib::ContarCaracter(u'-', nit) > 1)
            RechazarTercero(QStringLiteral("Debe asignar un Nro. de Identificación válido !!"), kCampoCodigo);
        // Shown as information and not as a warning. The empty page argument is there just to
        // reach that last parameter.
        if (nit.contains(u'.'))
            RechazarTercero(QStringLiteral("El Nro. de Identificación debe ser sin puntos y numérico !!"), kCampoCodigo,
                            {}, true);
    }

    if (ds.value(u"NOMBRE").toString().trimmed().isEmpty())
        RechazarTercero(QStringLiteral("Debe asignar el Nombre del Tercero"), kNombre);

    // IdTercero takes an empty box as no code, so the required city has to be tested before it.
    // Without a window the text is empty, and the save is refused here.
    const QString ciudad = VentanaTerceros.Vista ? VentanaTerceros.Vista->text(QStringLiteral("edciudad")) : QString();
    if (ciudad.trimmed().isEmpty())
        RechazarTercero(QStringLiteral("Debe asignar Ciudad al Tercero"), QStringLiteral("edciudad"), kGenerales);
    // City and zone are taken by position, so reordering kCajasTercero changes what is checked
    // before the accounts. An empty zone box clears ZONAID.
    for (const TCajaTercero& c : {kCajasTercero[0], kCajasTercero[1]})
        ds.setValue(c.columna, IdTercero(c));

    // Only the company type "P" uses the two supplier accounts; for the others both columns are
    // cleared on each save, whatever they held.
    if (contexto.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA")) != u"P") {
        ds.setValue(u"CTAPRO", QVariant());
        ds.setValue(u"CTARETPRO", QVariant());
    } else {
        // An empty account box leaves its account as it was.
        for (const TCajaTercero& c : kCuentasTercero)
            if (const QVariant id = IdTercero(c); !id.isNull())
                ds.setValue(c.columna, id);
    }
    // The remaining five boxes, from section to position. Unlike the accounts, an empty box here
    // writes null over the stored id.
    for (const TCajaTercero& c : std::span(kCajasTercero).subspan(2))
        ds.setValue(c.columna, IdTercero(c));

    if (ds.state() != data::State::Insert)
        return; // the edit is applied by the post and recorded after it
    // Replaces the date given to the new record, so both dates agree even if the creation date was
    // changed before saving.
    ds.setValue(u"FECHACT", ds.value(u"FECHCREAC"));
    if (!contexto.InsertarDesdeDataset(ds, 1))
        throw data::Abort(); // the generic insert said why; the record stays being inserted
    // Reached only when the insert succeeded. The audit codes 021, 022 and 024 are the same as the
    // rights for inserting, editing and deleting in AccionesTerceros.
    contexto.GrabarLog(QStringLiteral("021"), QStringLiteral("Insertar Tercero No. ") + nit);
    if (VentanaTerceros.Act_TerLookup)
        VentanaTerceros.Act_TerLookup();
}

void TReglasTerceros::TTercerosAfterPost(data::ClientDataSet& ds) {
    m_contextoTerceros->GrabarLog(QStringLiteral("022"),
                                  QStringLiteral("Editar Tercero No. ") + ds.value(u"NIT").toString());
}

// A refused delete is put down to existing movements and asks for a refresh, overriding the
// setting made in the constructor; a refused edit leaves the refresh flag alone.
void TReglasTerceros::TTercerosUpdateError(data::ClientDataSet&, data::UpdateError& e) {
    interaction::Service& ui = interaction::service();
    if (e.change == data::Change::Delete) {
        ui.warning(QStringLiteral("Tercero tiene movimiento. No se puede Eliminar!!!"));
        e.refresh = true;
        return;
    }
    // A duplicate, and of the tax number's index.
    const bool nitRepetido = e.refusal == data::Refusal::Duplicate && e.constraint == QLatin1String("IDX_TER_NITTRI");
    // Any other refusal, including a duplicate on a different constraint, gets the general text
    // about another user.
    ui.warning(nitRepetido ? QStringLiteral("Nit Ya EXISTE!!!") : kOtroUsuarioTerceros);
    // The apply of the edit says it too.
    ui.warning(kOtroUsuarioTerceros);
}

// A declined confirmation returns the focus through the window's callback, if one is set, and
// aborts before anything is deleted.
void TReglasTerceros::TTercerosBeforeDelete(data::ClientDataSet& ds) {
    if (!interaction::service().confirm(QStringLiteral("Eliminar Tercero"), interaction::Button::No)) {
        if (VentanaTerceros.Enfocar)
            VentanaTerceros.Enfocar();
        throw data::Abort();
    }
    // Kept because the deleted row can no longer be read when TTercerosAfterDelete writes the
    // audit entry.
    m_nitBorrado = ds.value(u"NIT").toString();
}

void TReglasTerceros::TTercerosAfterDelete(data::ClientDataSet&) {
    // Written once the database has accepted the delete.
    m_contextoTerceros->GrabarLog(QStringLiteral("024"), QStringLiteral("Borrar Tercero No. ") + m_nitBorrado);
    if (VentanaTerceros.Enfocar)
        VentanaTerceros.Enfocar();
}
