#include "catalogs/U_DatosConstrucciones.h"

#include "app/U_Contable.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Error.h"
#include "platform/interaction/Service.h"

#include <QDateTime>

namespace UDatosConstrucciones {

namespace {

const QString kSelect =
    QStringLiteral(" SELECT c.*,p.codigo cuenta FROM construcciones c INNER JOIN plancuentas p ON (c.pucid=p.pucid)");
const QString kOrden = QStringLiteral(" ORDER BY codigo");

bool Leer(TGlobalC& global, const QString& condicion, const QVariantList& valores) {
    if (!AlcanzarContable(global))
        return false;
    data::ClientDataSet& q = global.Datos().QContable1;
    try {
        q.close();
        q.clearFields();
        q.setCommandText(kSelect + condicion + kOrden, valores);
        q.setReadOnly(true);
        q.open();
    } catch (const db::Error& e) {
        q.close();
        interaction::service().error(e.message());
        return false;
    }
    return true;
}

QDateTime Dia(const QDate& fecha) {
    return QDateTime(fecha, QTime(0, 0));
}

} // namespace

bool Abrir(TGlobalC& global) {
    return Leer(global, QString(), {});
}

bool AbrirLiquidadas(TGlobalC& global) {
    return Leer(global, QStringLiteral(" WHERE c.fec_liqui IS NOT NULL"), {});
}

bool AbrirRango(TGlobalC& global, const QDate& desde, const QDate& hasta, const QString& codigo) {
    QString condicion = QStringLiteral(" WHERE c.fecha >= ? AND c.fecha < ?");
    QVariantList valores{Dia(desde), Dia(hasta.addDays(1))};
    if (!codigo.isEmpty()) {
        condicion += QStringLiteral(" AND c.codigo = ?");
        valores << codigo;
    }
    return Leer(global, condicion, valores);
}

TCuenta Cuenta(TGlobalC& global, const QVariant& pucid) {
    if (pucid.isNull() || pucid.toString().isEmpty())
        return {};
    const QString id = pucid.toString();
    const auto campo = [&](const char* columna) {
        return global.BuscarCampoContable(id, QStringLiteral("PLANCUENTAS"), QString::fromLatin1(columna),
                                          QStringLiteral("PUCID"));
    };
    return {campo("CODIGO"), campo("NOMBRE")};
}

} // namespace UDatosConstrucciones
