/*
 * Keeps the depreciation accounts by cost centre of one accounting group. AbrirGrupo chooses the
 * group and loads its rows, and the save check later uses that same group, so it has to run before
 * anything is saved. Rows store only ids: the calculated fields turn them into codes and names for
 * display, and ValidarGrabar goes the other way, from the codes typed in the boxes to the ids.
 */
#include "catalogs/U_ReglasCtaxcc.h"

#include "app/U_DatosAc.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/interaction/View.h"

#include <memory>

namespace {

const QString kUnidad = QStringLiteral("Edunidadf");
const QString kCuenta = QStringLiteral("EdDepeDB");
const QString kUnidadF = QStringLiteral("UNIDADF");
const QString kPlan = QStringLiteral("PLANCUENTAS");

} // namespace

TReglasCtaxcc::TReglasCtaxcc(TDatosAc& datos, TGlobalC& global)
    : TReglasCatalogo(ConfigCtaxcc(), datos.TCtaxcc, global), m_global(global) {
    // The handler captures this, so the rules must live as long as the dataset can still calculate
    // fields.
    DataSet().on.onCalcFields = [this](data::ClientDataSet& ds) { TCtaxccCalcFields(ds); };
}

void TReglasCtaxcc::AbrirGrupo(const QVariant& gcmatId) {
    // Remembered because ValidarGrabar needs it for the duplicate check and for the GCMATID of the
    // saved row.
    m_grupo = gcmatId;
    data::ClientDataSet& ds = DataSet();
    ds.close();
    ds.setCommandText(QStringLiteral("SELECT * FROM CTAXCC WHERE GCMATID = ? ORDER BY CTAXCCID"), {gcmatId});
    ds.open();
}

void TReglasCtaxcc::TCtaxccCalcFields(data::ClientDataSet& ds) {
    const QString unidad = ds.value(u"UNIDADFID").toString();
    const QString cuenta = ds.value(u"CTADEPRE").toString();
    // An empty id gives an empty text without a lookup. Otherwise the key column is matched:
    // UNIDADFID 12 reads CODIGO and NOMBRE from UNIDADF where UNIDADFID is 12. A row costs up to
    // three lookups.
    const auto buscar = [this](const QString& id, const QString& tabla, const char* columna, const char* llave) {
        return id.isEmpty() ? QString()
                            : m_global.BuscarCampo(id, tabla, QString::fromLatin1(columna), QString::fromLatin1(llave))
                                  .trimmed();
    };
    ds.setValue(u"codcentro", buscar(unidad, kUnidadF, "CODIGO", "UNIDADFID"));
    ds.setValue(u"centro", buscar(unidad, kUnidadF, "NOMBRE", "UNIDADFID"));
    ds.setValue(u"cuentadepre", buscar(cuenta, kPlan, "CODIGO", "PUCID"));
}

QString TReglasCtaxcc::Caja(const QString& caja) const {
    // Without a view the text is empty, so ValidarGrabar rejects the save as lacking a cost
    // centre.
    return Vista() ? Vista()->text(caja) : QString();
}

void TReglasCtaxcc::ValidarGrabar() {
    const QString unidad = Caja(kUnidad);
    // The steps below have no return of their own and rely on Rechazar leaving the method; an
    // empty id would otherwise become 0 in toLongLong.
    if (unidad.trimmed().isEmpty())
        Rechazar(QStringLiteral("Debe asignar una Unidad Funcional o Centro de costos"), kUnidad);
    const QString unidadId =
        m_global.BuscarCampo(unidad.trimmed(), kUnidadF, QStringLiteral("UNIDADFID"), QStringLiteral("CODIGO"));
    if (unidadId.isEmpty())
        Rechazar(QStringLiteral("Unidad Funcional No. ") + unidad + QStringLiteral(" no existe"), kUnidad);
    data::ClientDataSet& ds = DataSet();
    // A null scalar means that no other row of the group has this cost centre. IS DISTINCT FROM
    // leaves out the row being edited, and still works while CTAXCCID is null: a plain <> against
    // null would match nothing and let a duplicate through.
    const bool repetida =
        !m_global.Datos()
             .BDActual
             .scalar(QStringLiteral("SELECT FIRST 1 1 FROM CTAXCC WHERE GCMATID = ? AND UNIDADFID = ? "
                                    "AND CTAXCCID IS DISTINCT FROM ?"),
                     {m_grupo, unidadId.toLongLong(), ds.value(u"CTAXCCID")})
             .isNull();
    if (repetida)
        Rechazar(QStringLiteral("Ya se Inserto el Centro de Costos ") + unidad, kUnidad);
    const QString cuenta = Caja(kCuenta).trimmed();
    if (cuenta.isEmpty())
        Rechazar(QStringLiteral("Debe asignar una cuenta Depreciacion DB"), kCuenta);
    const QString pucId = m_global.BuscarCampo(cuenta, kPlan, QStringLiteral("PUCID"), QStringLiteral("CODIGO"));
    if (pucId.isEmpty())
        Rechazar(QStringLiteral("Cuenta No existe."), kCuenta);
    // Written only after every check has passed, so a rejected save leaves these three fields as
    // they were.
    ds.setValue(u"GCMATID", m_grupo);
    ds.setValue(u"UNIDADFID", unidadId.toLongLong());
    ds.setValue(u"CTADEPRE", pucId.toLongLong());
}

TConfigCatalogo ConfigCtaxcc() {
    TConfigCatalogo c;
    c.tabla = QStringLiteral("CTAXCC");
    c.campoCodigo = QStringLiteral("CTAXCCID");
    c.campoNombre = QStringLiteral("centro");
    // The key CTAXCCID is an internal id, so the box tied to the code is the cost centre's, and
    // the audit texts use the calculated codcentro.
    c.cajaCodigo = kUnidad;
    c.cajaNombre = QStringLiteral("DBcentro");
    c.campoAuditoria = QStringLiteral("codcentro");
    c.insertado = QStringLiteral("Insertar Cuenta por Centro de costo ");
    c.editado = QStringLiteral("Editar Cuenta por Centro de costo ");
    c.borrado = QStringLiteral("Borrar Cuenta por Centro de costo No. ");
    c.recortarBorrado = true;
    c.confirmarBorrado = QStringLiteral("Eliminar la cuenta por centro de costo ");
    c.edicionRechazada = data::kDatosModificados.toString();
    c.borradoRechazado = QStringLiteral("No se puede Eliminar!!!");
    c.tipoBorradoRechazado = interaction::MessageKind::Warning;
    return c;
}

TReglasCtaxcc& InstalarReglasCtaxcc(TDatosAc& datos, TGlobalC& global) {
    // The cast holds only if the rules registered for TCtaxcc are a TReglasCtaxcc, so no other
    // rules type may be installed on that dataset.
    return static_cast<TReglasCtaxcc&>(
        datos.ReglasInstaladas.De(datos.TCtaxcc, [&] { return std::make_unique<TReglasCtaxcc>(datos, global); }));
}
