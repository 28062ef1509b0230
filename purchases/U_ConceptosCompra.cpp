// The withholding and discount concept lines of a purchase invoice: their record rules and the
// look-up of their accounts' withholding type in the sibling product's database.
#include "purchases/U_ConceptosCompra.h"

#include "purchases/U_DatosCompras.h"
#include "purchases/U_GlobalI.h"

#include "app/U_Contable.h"
#include "app/U_DatosC.h"
#include "app/U_Escrituras.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/View.h"

namespace {

// Names of the window's boxes. Each goes to Rechazar together with the text of a failed check, and
// the first is also the box the concept's code is read from.
const QString kConceptoDto = QStringLiteral("EdCampo1De1");
const QString kValorDto = QStringLiteral("DBvalordto");
const QString kBaseDto = QStringLiteral("DBBaseret");
const QString kPorcDto = QStringLiteral("DBPorcRet");
const QString kSinZarn = QStringLiteral("Configure correctamente la integracion contable!!!");

// Closes the sibling database's attachment when the look-up ends, however it ends.
struct TCierreZarn {
    db::Attachment& zarn;
    ~TCierreZarn() { zarn.close(); }
};

} // namespace

// The inner join leaves out a concept whose CTAVAL is null or matches no account, so that case and
// an unknown code end alike, as an empty text.
QString CuentaConcepto(db::Attachment& base, const QString& concepto) {
    return base
        .scalar(QStringLiteral("SELECT p.CODIGO FROM CONCEPTO c JOIN PLANCUENTAS p ON p.PUCID = c.CTAVAL WHERE "
                               "c.CODIGO = ?"),
                {concepto.trimmed()})
        .toString()
        .trimmed();
}

std::optional<TRetencionCuenta> RetencionCuenta(TGlobalC& global, const QString& cuenta) {
    db::Attachment& zarn = global.Datos().BDZarn;
    // The look-up opens it anew, wherever it was left.
    zarn.close();
    if (!ConectarZarn(global, kSinZarn))
        return std::nullopt;
    // Declared only once the connection stands and before the statement, so that every exit below,
    // an exception included, destroys the statement first and closes the attachment after it.
    const TCierreZarn cierre{zarn};
    db::Statement q(zarn, QStringLiteral("SELECT RETTIPO, RETPORC FROM PLANCUENTAS WHERE CODIGO = ?"));
    q.bind(cuenta);
    q.execute();
    // An account missing there gives a result with an empty type, not nullopt: the caller then
    // refuses the concept with a message, whereas nullopt makes it stop without a further one.
    if (!q.next())
        return TRetencionCuenta{};
    // A null rate stays an invalid QVariant, so that "no rate" can be told from a rate of 0.
    return TRetencionCuenta{.tipo = q.asString(0).trimmed(),
                            .porcentaje = q.isNull(1) ? QVariant() : QVariant(q.asDouble(1))};
}

// The length test is needed because contains() looks for a substring: without it an empty type or
// "IC" would pass.
bool TipoRetencionMostrado(const QString& tipo) {
    return tipo.size() == 1 && QStringLiteral("RICVOE").contains(tipo);
}

bool TipoRetencionValido(const QString& tipo) {
    return TipoRetencionMostrado(tipo) || tipo == u"B";
}

// With a base of 1,000,000, type "C" at 9.66 gives 9.66 × 1,000,000 / 1000 = 9,660, while type "R"
// at 2.5 gives 2.5 × 1,000,000 / 100 = 25,000.
double ValorConcepto(const QString& tipo, double porcentaje, double base, bool enteros) {
    return TLib::Redondear(enteros ? QStringLiteral("0") : QStringLiteral("2"),
                           porcentaje * base / (tipo == u"C" ? 1000.0 : 100.0));
}

void TDatosCompras::InstalarConceptos() {
    auto& d = TDComprasDto.on;
    // An insertion is stored, logged and totalled inside the before-post handler, which then
    // aborts; the after-post handler therefore does the logging and totals of edits.
    d.beforePost = [this](data::ClientDataSet& ds) { TDComprasDtoBeforePost(ds); };
    d.afterPost = [this](data::ClientDataSet& ds) { TDComprasDtoAfterPost(ds); };
    d.beforeDelete = [this](data::ClientDataSet& ds) { TDComprasDtoBeforeDelete(ds); };
    d.afterDelete = [this](data::ClientDataSet& ds) { TDComprasDtoAfterDelete(ds); };
}

void TDatosCompras::TDComprasDtoBeforePost(data::ClientDataSet& ds) {
    if (m_motor.CompraAsentada())
        RechazarAsentada(ds);
    // The code comes from the box, not from the record, which holds the concept by its CONCID.
    const QString codigo = Caja(kConceptoDto).trimmed();
    if (codigo.isEmpty())
        Rechazar(QStringLiteral("Debe asignar un Concepto al Item"), kConceptoDto);
    if (ds.value(u"VALORDTO").toDouble() < 0)
        Rechazar(QStringLiteral("El valor al concepto debe ser >= 0"), kValorDto);
    if (ds.value(u"BASERETD").toDouble() == 0)
        Rechazar(QStringLiteral("Debe asignar la Base de la Retención !!"), kBaseDto);
    if (ds.value(u"PORCRETD").toDouble() == 0)
        Rechazar(QStringLiteral("Debe asignar porcentaje de la Retención !"), kPorcDto);
    db::Attachment& base = m_global.Datos().BDActual;
    db::Statement q(base, QStringLiteral("SELECT CONCID, TIPOIE, DESCRIP FROM CONCEPTO WHERE CODIGO = ?"));
    q.bind(codigo);
    q.execute();
    // The checks have no return of their own after Rechazar and count on it not coming back: the
    // lines that follow read the row at once.
    if (!q.next())
        Rechazar(QStringLiteral("Concepto NO EXISTE!!!"), kConceptoDto);
    const int concId = q.asInt(0);
    const QString tipoIE = q.asString(1).trimmed();
    const QString descripcion = q.asString(2).trimmed();
    q.close();
    ds.setValue(u"CONCID", concId);
    if (tipoIE != u"I")
        Rechazar(QStringLiteral("El Concepto debe ser tipo Ingreso"), kConceptoDto);
    const QString cuenta = CuentaConcepto(base, codigo);
    if (cuenta.isEmpty())
        Rechazar(QStringLiteral("Debe configurar Cuenta Concepto en el concepto !!"), kConceptoDto);
    // RetencionCuenta was given the text for a failed connection, so nullopt only has to stop the
    // post here.
    const std::optional<TRetencionCuenta> retencion = RetencionCuenta(m_global, cuenta);
    if (!retencion)
        throw data::Abort();
    if (!TipoRetencionValido(retencion->tipo))
        Rechazar(QStringLiteral("La cuenta del concepto no es tipo Retención, Revise en contabilidad !!"),
                 kConceptoDto);
    // An edited line has passed its checks and goes on to the data set's normal post.
    if (ds.state() != data::State::Insert)
        return;
    const TInsertado insertado = InsertarDetalle(ds);
    m_global.GrabarLog({}, QStringLiteral("Insertar concepto de Retención : ") + descripcion +
                               QStringLiteral(" en FC ") + TCompras.value(u"CODPREFIJO").toString() + u' ' +
                               TCompras.value(u"NUMERO").toString());
    MostrarInsertado(ds, insertado, [](const TInsertado&) {});
    RecalcularCompra();
    Llamar(Ventana.ActualizaLookupDto);
    // The new line was already written by InsertarDetalle, so the data set's own post must not go
    // on.
    throw data::Abort();
}

void TDatosCompras::TDComprasDtoAfterPost(data::ClientDataSet&) {
    m_global.GrabarLog({}, QStringLiteral("Editar Retencion en Compra No.") + NumeroCompra());
    RecalcularCompra();
}

void TDatosCompras::TDComprasDtoBeforeDelete(data::ClientDataSet&) {
    if (!interaction::service().confirm(QStringLiteral("Eliminar  Retención "), interaction::Button::No)) {
        Llamar(Ventana.Enfocar);
        throw data::Abort();
    }
    // The text is put together before the deletion and kept in m_borrado, because the log entry is
    // written only once the line is gone.
    m_borrado = QStringLiteral("Borrar Retención en Compra No. ") + NumeroCompra();
    Llamar(Ventana.Enfocar);
}

void TDatosCompras::TDComprasDtoAfterDelete(data::ClientDataSet&) {
    m_global.GrabarLog({}, m_borrado);
    RecalcularCompra();
}
