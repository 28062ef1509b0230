/*
 * Checks a service before it is stored and fills in the ids behind the codes typed in its window:
 * functional unit, responsible person, third party, service group and the exclusion accounts. The
 * codes are resolved into local values first, and the dataset is written after the last check. A
 * service that already appears in movements also keeps its warehouse settings, which are compared
 * with the stored row. The service groups, installed alongside, need no rules beyond a
 * configuration.
 */
#include "catalogs/U_ReglasServicio.h"

#include "app/U_DatosAc.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Statement.h"
#include "platform/interaction/View.h"

#include <memory>

namespace {

const QString kUnidad = QStringLiteral("Edunidadf");
const QString kResponsable = QStringLiteral("Edcedservi");
const QString kTerComp = QStringLiteral("EdTerComp");
const QString kGrupo = QStringLiteral("EdGrupoSer");
const QString kDebito = QStringLiteral("EdExOrdDB");
const QString kCredito = QStringLiteral("EdExOrdCR");
const QString kTerceros = QStringLiteral("TERCEROS");

// BODEGA: "S" a warehouse; anything else, empty included, an ordinary service.
QString Bodega(const QVariant& valor) {
    return valor.toString().trimmed() == u"S" ? QStringLiteral("S") : QStringLiteral("N");
}

} // namespace

TReglasServicio::TReglasServicio(TDatosAc& datos, TGlobalC& global)
    : TReglasCatalogo(ConfigServicio(), datos.TServicio, global), m_global(global) {
    // The handler holds `this`, so the rules must live as long as the dataset can calculate
    // fields.
    DataSet().on.onCalcFields = [this](data::ClientDataSet& ds) { TServicioCalcFields(ds); };
}

// Costs one lookup for a row with a responsible person and none for a row without. The name is
// only shown: a save writes TERID, not this field.
void TReglasServicio::TServicioCalcFields(data::ClientDataSet& ds) {
    const QVariant terId = ds.value(u"TERID");
    ds.setValue(u"Responsable", terId.isNull()
                                    ? QString()
                                    : m_global.BuscarCampo(terId.toString(), kTerceros, QStringLiteral("NOMBRE"),
                                                           QStringLiteral("TERID")));
}

QString TReglasServicio::Caja(const QString& caja) const {
    return Vista() ? Vista()->text(caja) : QString();
}

// Leaves the refusal to its callers, since an unknown code is not final for them: Tercero tries a
// second key before giving up.
QVariant TReglasServicio::Id(const QString& codigo, const QString& tabla, const QString& id,
                             const QString& llave) const {
    const QString valor = m_global.BuscarCampo(codigo, tabla, id, llave);
    return valor.isEmpty() ? QVariant() : QVariant(valor.toLongLong());
}

QVariant TReglasServicio::Tercero(const QString& caja, const QString& columna, const QString& mensaje) const {
    const QString codigo = Caja(caja).trimmed();
    if (codigo.isEmpty())
        return {};
    const QVariant actual = DataSet().value(columna);
    // If the box still shows the number of the person already stored, the stored id is kept
    // without a search. Several rows may share a number: with TERID 15 stored and its NITTRI in
    // the box, the result stays 15 even if another row has that number as its NIT.
    if (!actual.isNull() &&
        codigo == m_global.BuscarCampo(actual.toString(), kTerceros, QStringLiteral("NITTRI"), QStringLiteral("TERID"))
                      .trimmed())
        return actual;
    // NIT has precedence: NITTRI is tried only when no row has the code as its NIT, so a code that
    // matches two rows in different columns goes to the one found by NIT.
    QVariant id = Id(codigo, kTerceros, QStringLiteral("TERID"), QStringLiteral("NIT"));
    if (id.isNull())
        id = Id(codigo, kTerceros, QStringLiteral("TERID"), QStringLiteral("NITTRI"));
    if (id.isNull())
        Rechazar(mensaje, caja);
    return id;
}

// A blank box gives null and empties the column. The pair test in ValidarGrabar runs first, so the
// two accounts come out both null or both found.
QVariant TReglasServicio::Cuenta(const QString& caja) const {
    const QString codigo = Caja(caja).trimmed();
    if (codigo.isEmpty())
        return {};
    const QVariant id = Id(codigo, QStringLiteral("PLANCUENTAS"), QStringLiteral("PUCID"), QStringLiteral("CODIGO"));
    if (id.isNull())
        Rechazar(QStringLiteral("Cuenta No existe."), caja);
    return id;
}

// The order of the checks decides which message appears when several boxes are wrong. Unit,
// responsible person and third party may be blank and then become null; the group is the one code
// that must be given. A refusal has to leave the method at once, because the ids resolved so far
// are written without another test.
void TReglasServicio::ValidarGrabar() {
    const QString unidad = Caja(kUnidad);
    QVariant unidadId;
    if (!unidad.trimmed().isEmpty()) {
        unidadId =
            Id(unidad.trimmed(), QStringLiteral("UNIDADF"), QStringLiteral("UNIDADFID"), QStringLiteral("CODIGO"));
        if (unidadId.isNull())
            Rechazar(QStringLiteral("Unidad Funcional No. ") + unidad + QStringLiteral(" no existe"), kUnidad);
    }
    const QVariant responsable =
        Tercero(kResponsable, QStringLiteral("TERID"), QStringLiteral("El Empleado no existe!! "));
    const QVariant terComp = Tercero(kTerComp, QStringLiteral("TERIDCOM"), QStringLiteral("El Tercero no existe!! "));

    const QString grupo = Caja(kGrupo).trimmed();
    if (grupo.isEmpty())
        Rechazar(QStringLiteral("Debe Asignar un Grupo de Servicio!!"), kGrupo);
    const QVariant grupoId =
        Id(grupo, QStringLiteral("GRUPOSER"), QStringLiteral("GRUPOSERID"), QStringLiteral("CODIGO"));
    if (grupoId.isNull())
        Rechazar(QStringLiteral("Grupo se Servicio No Existe!!"), kGrupo);

    // Only the presence of text is compared here. The refusal names the empty box of the two, so a
    // debit account without its credit account points to EdExOrdCR.
    const bool debito = !Caja(kDebito).trimmed().isEmpty(), credito = !Caja(kCredito).trimmed().isEmpty();
    if (debito && !credito)
        Rechazar(QStringLiteral("Debe asignar la cuenta de Exclusión CR-Cta Orden al Servicio "), kCredito);
    if (credito && !debito)
        Rechazar(QStringLiteral("Debe asignar la cuenta de Exclusión DB-Cta Orden al Servicio "), kDebito);
    const QVariant cuentaDebito = Cuenta(kDebito);
    const QVariant cuentaCredito = Cuenta(kCredito);

    // Has to come before the first setValue, so that a refusal here leaves the id columns of the
    // record untouched.
    ValidarBodega();

    data::ClientDataSet& ds = DataSet();
    ds.setValue(u"UNIDADFID", unidadId);
    ds.setValue(u"TERID", responsable);
    ds.setValue(u"TERIDCOM", terComp);
    ds.setValue(u"GRUPOSERID", grupoId);
    ds.setValue(u"CTA_EXORDDB", cuentaDebito);
    ds.setValue(u"CTA_EXORDCR", cuentaCredito);
}

// Only a stored service under edit is tested; a new one has no row to compare with.
void TReglasServicio::ValidarBodega() const {
    const data::ClientDataSet& ds = DataSet();
    const QVariant id = ds.value(u"SERVICIOID");
    if (ds.state() != data::State::Edit || id.isNull())
        return;
    db::Attachment& base = m_global.Datos().BDActual;
    // Returns a row only if the service is the origin or the destination of a movement, and brings
    // the stored settings with it. No row therefore means that both may still change. The id is
    // bound three times, once for each question mark.
    db::Statement q(base, QStringLiteral("SELECT BODEGA, TIPOBODEGA FROM SERVICIO WHERE SERVICIOID = ? AND "
                                         "(EXISTS (SELECT 1 FROM TRANSA WHERE ORIGEN = ?) OR "
                                         "EXISTS (SELECT 1 FROM TRANSA WHERE DESTINO = ?))"));
    q.bind(id, id, id);
    q.execute();
    if (!q.next())
        return;
    // Both sides pass through Bodega, so an empty stored value and a new "N" count as equal, while
    // "S" against "N" is a change. TIPOBODEGA is compared as trimmed text.
    const bool cambia = Bodega(q.value(0)) != Bodega(ds.value(u"BODEGA")) ||
                        q.asString(1).trimmed() != ds.value(u"TIPOBODEGA").toString().trimmed();
    q.close();
    if (cambia)
        Rechazar(QStringLiteral("El Servicio tiene movimientos,no se puede editar el Tipo de Bodega y la Bodega."), {});
}

// ConfigCodigoNombre supplies the base and the assignments replace its values, so they must follow
// the call.
TConfigCatalogo ConfigServicio() {
    TConfigCatalogo c =
        ConfigCodigoNombre(QStringLiteral("SERVICIO"), QStringLiteral("CODSERVI"), QStringLiteral("NOMSERVI"),
                           QStringLiteral("Dbnomservi"), QStringLiteral("06"));
    c.faltaCodigo = QStringLiteral("Debe asignar un código al Servicio  ");
    c.faltaNombre = QStringLiteral("Debe asignar un nombre al Servicio  ");
    c.insertado = QStringLiteral("Insertar Servicio ");
    c.editado = QStringLiteral("Editar Servicio ");
    c.borrado = QStringLiteral("Borrar Servicio No. ");
    c.recortarBorrado = true;
    c.confirmarBorrado = QStringLiteral("Eliminar el Servicio ");
    c.sistema = QStringLiteral("Registro de Sistema, no se puede editar ni borrar.!!");
    c.sistemaNoEditable = true;
    c.edicionRechazada = data::kDatosModificados.toString();
    c.borradoRechazado = QStringLiteral("El Servicio") + data::kTieneMovimiento;
    c.tipoBorradoRechazado = interaction::MessageKind::Warning;
    return c;
}

// Built from an empty configuration, not from ConfigCodigoNombre, so what is not set here, the
// permission codes and `faltaNombre` among it, stays at the defaults of TConfigCatalogo.
TConfigCatalogo ConfigGrupoSer() {
    TConfigCatalogo c;
    c.tabla = QStringLiteral("GRUPOSER");
    c.campoCodigo = QStringLiteral("CODIGO");
    c.campoNombre = QStringLiteral("DESCRIPCION");
    c.cajaNombre = QStringLiteral("DBDescripcion");
    c.faltaCodigo = QStringLiteral("Debe asignar un Código al Grupo de Servicio");
    c.insertado = QStringLiteral("Insertar Grupo Servicio No. ");
    c.editado = QStringLiteral("Editar Grupo se Servicio No. ");
    c.borrado = QStringLiteral("Borrar Grupo de Servicio No. ");
    c.confirmarBorrado = QStringLiteral("Eliminar Grupo de Servicio");
    c.sistema = QStringLiteral("Registro de Sistema. No se puede Borrar");
    // A refused edit is cancelled and the rows stay as read; a refused delete reads them again.
    c.edicionRechazada = data::kOtroUsuarioEditando.toString();
    c.refrescarEdicion = false;
    c.borradoRechazado = c.edicionRechazada;
    c.tipoBorradoRechazado = interaction::MessageKind::Warning;
    return c;
}

// The service rules need the cast because De hands back the base class; it is unchecked and relies
// on TServicio having been given a TReglasServicio. The groups use TReglasCatalogo itself, so no
// cast is needed.
TReglasServicios InstalarReglasServicios(TDatosAc& datos, TGlobalC& global) {
    auto& servicio = static_cast<TReglasServicio&>(
        datos.ReglasInstaladas.De(datos.TServicio, [&] { return std::make_unique<TReglasServicio>(datos, global); }));
    auto& grupo = datos.ReglasInstaladas.De(
        datos.TGrupoSer, [&] { return std::make_unique<TReglasCatalogo>(ConfigGrupoSer(), datos.TGrupoSer, global); });
    return {servicio, grupo};
}
