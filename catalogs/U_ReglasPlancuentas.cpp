/*
 * Treats the chart of accounts as a tree written in the codes themselves. The code of the account
 * last put into edit is remembered, and a new record is offered the auxiliary that follows, found
 * by asking the database for the highest code with the same prefix. Saving looks upwards, for a
 * parent account, and deleting looks downwards, for codes that continue this one.
 */
#include "catalogs/U_ReglasPlancuentas.h"

#include "app/U_ContextoReglas.h"
#include "app/U_DatosC.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Errors.h"
#include "platform/db/Attachment.h"
#include "platform/interaction/Service.h"

namespace {
const QString kTabla = QStringLiteral("PLANCUENTAS");
const QString kCodigo = QStringLiteral("CODIGO");
} // namespace

TConfigCatalogo ConfigPlancuentas() {
    TConfigCatalogo c =
        ConfigCodigoNombre(kTabla, kCodigo, QStringLiteral("NOMBRE"), QStringLiteral("DBNombre"), QStringLiteral("00"));
    c.faltaCodigo = QStringLiteral("Debe asignar un Código a la Cuenta");
    c.insertado = QStringLiteral("Insertar Cuenta No. ");
    c.editado = QStringLiteral("Edita Cuenta No. ");
    c.borrado = QStringLiteral("Borrar Cuenta No. ");
    c.recortarBorrado = true;
    c.confirmarBorrado = QStringLiteral("Eliminar Cuenta");
    c.sistema = QStringLiteral("Registro de Sistema, no se puede editar ni borrar.!!");
    c.sistemaNoEditable = true;
    c.advertenciaBase = true;
    c.edicionRechazada = data::kDatosModificados.toString();
    c.tipoEdicionRechazada = interaction::MessageKind::Custom;
    c.borradoRechazado = QStringLiteral("Cuenta") + data::kTieneMovimiento;
    c.tipoBorradoRechazado = interaction::MessageKind::Warning;
    return c;
}

TReglasPlancuentas::TReglasPlancuentas(data::ClientDataSet& dataset, TContextoReglas& contexto)
    : TReglasCatalogo(ConfigPlancuentas(), dataset, contexto) {
    // Taken before the edit begins, so it is the stored code and not one being typed. The handler
    // holds `this`, so the rules must live as long as the dataset can raise the event.
    dataset.on.beforeEdit = [this](data::ClientDataSet& ds) { m_recordado = ds.value(kCodigo).toString().trimmed(); };
}

// "110505" takes a point; "11050" is too short and "110505.0" already has one.
bool TReglasPlancuentas::AceptaPunto(const QString& codigo) {
    return !codigo.contains(u'.') && codigo.size() >= 6;
}

QString TReglasPlancuentas::NombreCuentaMayor(const QString& codigo) const {
    return Contexto().BuscarCampo(TDatosC::CtaMayor(codigo.trimmed()), kTabla, QStringLiteral("NOMBRE"), kCodigo);
}

// MAX compares text, so it finds the highest auxiliary only while suffixes share one width: "9"
// would sort after "10". The padding in SiguienteAuxiliar keeps that width.
QString TReglasPlancuentas::UltimaCon(const QString& prefijo) const {
    return DataSet()
        .attachment()
        .scalar(QStringLiteral("SELECT MAX(CODIGO) FROM PLANCUENTAS WHERE CODIGO STARTING WITH ?"), {prefijo})
        .toString()
        .trimmed();
}

QString TReglasPlancuentas::SiguienteAuxiliar(const QString& cuenta, qsizetype punto) const {
    // At most 16 characters are read, so the number and its successor fit in a qlonglong. An empty
    // suffix, as in "110505.", is not a number and ends in the error below.
    const QString sufijo = cuenta.mid(punto + 1, 16).trimmed();
    bool numero = false;
    const qlonglong valor = sufijo.toLongLong(&numero);
    if (!numero) {
        interaction::service().error(u'\'' + sufijo + QStringLiteral("' no es un valor entero válido"));
        throw data::Abort();
    }
    const QString siguiente = QString::number(valor + 1);
    // After the last auxiliary of its width the count would start again at an existing code.
    if (siguiente.size() > sufijo.size()) {
        interaction::service().warning(QStringLiteral("No hay más Cuentas Auxiliares disponibles para la Cuenta ") +
                                       cuenta.left(punto));
        throw data::Abort();
    }
    // Padding restores the zeros lost in the conversion: "110505.07" gives 8 and then "110505.08".
    return cuenta.left(punto) + u'.' + siguiente.rightJustified(sufijo.size(), u'0');
}

QString TReglasPlancuentas::Propuesta() const {
    const QString& r = m_recordado;
    // From "110505.03", with "110505.07" the highest, comes "110505.08". `punto` also fits
    // `ultima`, which shares the prefix up to the point.
    if (const qsizetype punto = r.indexOf(u'.'); punto >= 0) {
        const QString ultima = UltimaCon(r.left(punto + 1));
        return SiguienteAuxiliar(ultima.isEmpty() ? r : ultima, punto);
    }
    // A shorter code is offered unchanged; so is the empty one before a first edit, which
    // NuevoRegistro does not write.
    if (r.size() < 6)
        return r;
    QString ultima = UltimaCon(r);
    if (ultima.isEmpty())
        ultima = r;
    const qsizetype punto = ultima.indexOf(u'.');
    // "110505" without auxiliaries finds itself and becomes "110505.01"; if "110505.04" is the
    // highest, the result is "110505.05".
    return punto < 0 ? ultima + QStringLiteral(".01") : SiguienteAuxiliar(ultima, punto);
}

void TReglasPlancuentas::NuevoRegistro() {
    const QString propuesta = Propuesta();
    if (!propuesta.isEmpty())
        DataSet().setValue(kCodigo, propuesta);
}

void TReglasPlancuentas::ValidarGrabar() {
    const QString codigo = Codigo().trimmed();
    const QString& caja = Config().cajaCodigo;
    if (codigo.endsWith(u'.'))
        Rechazar(QStringLiteral("Longitud de Cuenta no Valido. debe ser multiplo de 2 más 1 digito"), caja);
    // A one-character code needs no parent. For longer ones either of the two parent codes is
    // enough.
    if (codigo.size() > 1 && !Contexto().ExisteRegistro(TDatosC::CtaMayor1(codigo), kTabla, kCodigo) &&
        !Contexto().ExisteRegistro(TDatosC::CtaMayor(codigo), kTabla, kCodigo))
        Rechazar(QStringLiteral("No Existe Cuenta Mayor para esta Cuenta"), caja);
}

void TReglasPlancuentas::ValidarBorrar() {
    const data::ClientDataSet& ds = DataSet();
    // The prefix also matches the account itself, hence the exclusion by PUCID: "1105" stays while
    // "110505" exists.
    const qlonglong otras =
        ds.attachment()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM PLANCUENTAS WHERE CODIGO STARTING WITH ? AND PUCID <> ?"),
                    {Codigo().trimmed(), ds.value(u"PUCID")})
            .toLongLong();
    if (otras > 0)
        Rechazar(QStringLiteral("Cuenta Mayor con Subdivisiones No se puede Eliminar!!!"), QString());
}
