#include "posting/U_Reactivaciones.h"

#include "app/U_DatosC.h"
#include "app/U_EstadoAsiento.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "posting/U_Asentamiento.h"
#include "posting/U_Comprobante.h"

namespace {

// The code of the first line's asset (line order) that the condition on M (MATERIAL) and D
// (DETRANSA) picks; empty when none.
QString primerActivo(TAsiento& a, const QString& condicion, const QVariantList& valores) {
    db::Statement q(a.Empresa(), QStringLiteral("SELECT M.CODIGO FROM DETRANSA D JOIN MATERIAL M ON M.MATID = D.MATID "
                                                "WHERE D.TRANSAID = ? AND ") +
                                     condicion + QStringLiteral(" ORDER BY D.DETRANSAID"));
    q.set(0, a.Transaid());
    for (int i = 0; i < valores.size(); ++i)
        q.set(i + 1, valores.at(i));
    q.execute(a.Transaccion());
    return q.next() ? q.asString(0).trimmed() : QString();
}

} // namespace

TTextosAsiento TextosConFalla(const QString& tipomov, const QString& falla) {
    TTextosAsiento textos = TTextosAsiento::DelTipo(tipomov);
    textos.falla = falla;
    return textos;
}

QString TipoSalida(TEstadoAsiento& estado, db::Transaction& transaccion, const QString& transaId) {
    db::Statement q(estado.Datos().BDActual, QStringLiteral("SELECT TIPOSAL FROM TRANSA WHERE TRANSAID = ?"));
    q.bind(transaId);
    q.execute(transaccion);
    return q.next() && !q.isNull(0) ? q.asString(0).trimmed() : QString();
}

bool SinBaja(TAsiento& a) {
    const QString codigo = primerActivo(a, QStringLiteral("M.FEC_BAJA IS NULL"), {});
    if (codigo.isEmpty())
        return false;
    interaction::service().error(QStringLiteral("Advertencia, Activo ") + codigo +
                                 QStringLiteral(", no se ha realizado baja"));
    return true;
}

QString ActivoSinSalida(TAsiento& a, const QStringList& tipos) {
    QStringList marcas;
    QVariantList valores;
    for (const QString& t : tipos) {
        marcas << QStringLiteral("?");
        valores << t;
    }
    return primerActivo(
        a,
        QStringLiteral("NOT EXISTS (SELECT 1 FROM DETRANSA DS JOIN TRANSA TS ON TS.TRANSAID = "
                       "DS.TRANSAID WHERE DS.MATID = D.MATID AND TS.TIPOMOV = 'SA' AND TS.TIPOSAL IN (") +
            marcas.join(u',') + QStringLiteral("))"),
        valores);
}

bool OrigenBodega(TAsiento& a) {
    TGlobalC& global = a.Global();
    const QString bodega =
        global.BuscarCampo(global.LeeVariable(QStringLiteral("GAF_SERBODEGA")), QStringLiteral("SERVICIO"),
                           QStringLiteral("SERVICIOID"), QStringLiteral("CODSERVI"));
    if (bodega.isEmpty()) {
        a.CerrarProgreso();
        interaction::service().warning(
            QStringLiteral("El Servicio de Bodega Principal de la Configuracion No Existe, Verifiquelo"));
        return false;
    }
    db::Statement q(a.Empresa(), QStringLiteral("UPDATE TRANSA SET ORIGEN = ? WHERE TRANSAID = ?"));
    q.bind(bodega, a.Transaid());
    q.execute(a.Transaccion());
    return true;
}

int LineasConSaldo(TAsiento& a, bool sinExclusion) {
    db::Statement q(a.Empresa(),
                    QStringLiteral("SELECT COUNT(*) FROM DETRANSA D JOIN MATERIAL M ON M.MATID = D.MATID "
                                   "WHERE D.TRANSAID = ? AND EXISTS (SELECT 1 FROM SALAJUSTES S WHERE S.MATID = "
                                   "D.MATID AND S.ANO = ? AND S.MES = ?)") +
                        (sinExclusion ? QStringLiteral(" AND M.FECEXCLUSION IS NULL") : QString()));
    q.bind(a.Transaid(), a.Rango().ano, a.Rango().mes);
    q.execute(a.Transaccion());
    return q.next() ? q.asInt(0) : 0;
}

double Centavos(double valor) {
    return TLib::Redondear(QStringLiteral("2"), valor);
}
