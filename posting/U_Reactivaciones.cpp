/*
 * Gives the posting of exit confirmations and reactivations its common reads, checks and small
 * updates. One query brings back a document's lines with their failures already marked, and the
 * loop over it reduces them to one asset code per check and two counts. That result is then passed
 * to the write-off check, so refusing a document needs no second read. Reads and the origin update
 * run in the caller's transaction, and nothing here commits.
 */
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

TTextosAsiento TextosConFalla(const QString& tipomov, const QString& falla) {
    TTextosAsiento textos = TTextosAsiento::DelTipo(tipomov);
    textos.falla = falla;
    return textos;
}

QString TipoSalida(TEstadoAsiento& estado, db::Transaction& transaccion, const QString& transaId) {
    db::Statement q(estado.Datos().BDActual, QStringLiteral("SELECT TIPOSAL FROM TRANSA WHERE TRANSAID = ?"));
    q.bind(transaId);
    q.execute(transaccion);
    // A missing document and a null kind both come back as an empty string.
    return q.next() && !q.isNull(0) ? q.asString(0).trimmed() : QString();
}

TActivosSalida LeerActivosSalida(TAsiento& a, const QStringList& tipos) {
    QStringList marcas;
    QVariantList valores;
    for (const QString& t : tipos) {
        marcas << QStringLiteral("?");
        valores << t;
    }
    // An empty IN list is not valid SQL, so without kinds the column is a constant NULL, which the
    // loop reads as no failure.
    const QString sinSalida =
        tipos.isEmpty()
            ? QStringLiteral("NULL")
            : QStringLiteral("IIF(NOT EXISTS (SELECT 1 FROM DETRANSA DS JOIN TRANSA TS ON TS.TRANSAID = "
                             "DS.TRANSAID WHERE DS.MATID = D.MATID AND TS.TIPOMOV = 'SA' AND TS.TIPOSAL IN (") +
                  marcas.join(u',') + QStringLiteral(")), 1, NULL)");
    db::Statement q(a.Empresa(),
                    QStringLiteral("SELECT D.DETRANSAID, M.CODIGO, IIF(M.FEC_BAJA IS NULL, 1, NULL), ") + sinSalida +
                        QStringLiteral(", IIF(COALESCE(M.CONFIRMABAJA, 'N') <> 'N', 1, NULL), IIF(EXISTS (SELECT 1 "
                                       "FROM SALAJUSTES S WHERE S.MATID = D.MATID AND S.ANO = ? AND S.MES = ?), 1, "
                                       "NULL), M.FECEXCLUSION FROM DETRANSA D JOIN MATERIAL M ON M.MATID = D.MATID "
                                       "WHERE D.TRANSAID = ?"));
    // Values follow the order of the question marks in the text: the kinds sit in the select list,
    // before the period and the document. With two kinds they take 0 and 1, the year 2, the month
    // 3 and the document 4.
    valores << a.Rango().ano << a.Rango().mes << a.Transaid();
    for (int i = 0; i < valores.size(); ++i)
        q.set(i, valores.at(i));
    q.execute(a.Transaccion());
    // The first offending line of each check, by the order the lines were entered.
    struct TPrimera {
        bool hallada = false;
        int linea = 0;
        QString codigo;
        // The query has no ORDER BY, so the lowest line number is kept whatever order rows arrive
        // in: failures on 12, 7 and 9 leave 7.
        void Si(bool falla, int l, const QString& c) {
            if (falla && (!hallada || l < linea)) {
                hallada = true;
                linea = l;
                codigo = c;
            }
        }
    } sinBaja, sinSalidaDe, confirmado;
    TActivosSalida r;
    while (q.next()) {
        const int linea = q.asInt(0);
        const QString codigo = q.isNull(1) ? QString() : q.asString(1).trimmed();
        const bool conSaldo = !q.isNull(5);
        sinBaja.Si(!q.isNull(2), linea, codigo);
        sinSalidaDe.Si(!q.isNull(3), linea, codigo);
        confirmado.Si(!q.isNull(4) && conSaldo, linea, codigo);
        // Lines are counted, not assets: an asset entered on two lines adds two.
        r.conSaldo += conSaldo ? 1 : 0;
        r.conSaldoSinExclusion += conSaldo && q.isNull(6) ? 1 : 0;
    }
    q.close();
    r.sinBaja = sinBaja.codigo;
    r.sinSalida = sinSalidaDe.codigo;
    // Assigned only on a hit, so a failing asset with a blank code still differs from no failure.
    if (confirmado.hallada)
        r.confirmado = confirmado.codigo;
    return r;
}

bool SinBaja(const TActivosSalida& activos) {
    if (activos.sinBaja.isEmpty())
        return false;
    interaction::service().error(QStringLiteral("Advertencia, Activo ") + activos.sinBaja +
                                 QStringLiteral(", no se ha realizado baja"));
    return true;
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
    // Runs in the posting's transaction, so the new origin is kept or undone together with the
    // rest of it.
    db::Statement q(a.Empresa(), QStringLiteral("UPDATE TRANSA SET ORIGEN = ? WHERE TRANSAID = ?"));
    q.bind(bodega, a.Transaid());
    q.execute(a.Transaccion());
    return true;
}

double Centavos(double valor) {
    return TLib::Redondear(QStringLiteral("2"), valor);
}
