#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "posting/U_Asentamiento.h"
#include "posting/U_Comprobante.h"
#include "posting/U_GlobalAC.h"

#include <cmath>

namespace {

const QString Exclusion = QStringLiteral("EX");

QString texto(const db::Statement& q, int i) {
    return q.isNull(i) ? QString() : q.asString(i).trimmed();
}

// One document line as the exclusion voucher reads it, with the asset's balance row of the posting
// month and its group's and service's accounts (company chart ids).
enum ColumnaLinea {
    cCostoU,
    cReintegrado,
    cCodigo,
    cDesMat,
    cGrupo,
    cEnServicio,
    cLeasing,
    cInv,
    cInvBo,
    cInvBone,
    cInvCo,
    cExcr,
    cDepeCr,
    cDepeDb,
    cOrdDbGrupo,
    cOrdCrGrupo,
    cOrdDbServicio,
    cOrdCrServicio,
    cUnidad,
    cNitResponsable,
    cDepreciacion,
};

const char* const LineasExclusion =
    "SELECT D.COSTOU, D.REINTEGRADO, M.CODIGO, M.DESMAT, G.CODIGO, S.ENSERVICIO, S.LEASING, G.CTA_INV, G.CTA_INV_BO, "
    "G.CTA_INV_BONE, G.CTA_INV_CO, G.CTA_EXCR, G.CTA_DEPECR, G.CTA_DEPEDB, G.CTA_EXORDDB, G.CTA_EXORDCR, "
    "SV.CTA_EXORDDB, SV.CTA_EXORDCR, U.CODIGO, R.NIT, "
    "(SELECT SUM(A.DEPRECIACION) FROM SALAJUSTES A WHERE A.MATID = D.MATID AND A.MES <> '00' "
    "AND (A.ANO < ? OR (A.ANO = ? AND A.MES <= ?))) "
    "FROM DETRANSA D JOIN MATERIAL M ON M.MATID = D.MATID "
    "JOIN SALAJUSTES S ON S.MATID = D.MATID AND S.ANO = ? AND S.MES = ? "
    "LEFT JOIN GCMAT G ON G.GCMATID = S.GCMATID LEFT JOIN SERVICIO SV ON SV.SERVICIOID = S.SERVICIOID "
    "LEFT JOIN UNIDADF U ON U.UNIDADFID = SV.UNIDADFID LEFT JOIN TERCEROS R ON R.TERID = S.RESPONSABLE "
    "WHERE D.TRANSAID = ? ORDER BY D.DETRANSAID";

// The inventory account of the asset's place: loan for use, in service, returned to the warehouse
// and not exploited, or in the warehouse.
ColumnaLinea columnaInventario(const db::Statement& q) {
    if (texto(q, cLeasing) == u"EC")
        return cInvCo;
    if (texto(q, cEnServicio) == u"S")
        return cInv;
    if (texto(q, cReintegrado) == u"S")
        return cInvBone;
    return cInvBo;
}

} // namespace

bool TGLobalAC::GenerarComprobanteExclusion(db::Transaction& transaccion, const QString& transaId, bool asentar,
                                            bool interactivo) const {
    TGlobalC& global = Estado();
    if (!asentar)
        return RemoverComprobante(global, transaccion, Exclusion, transaId);

    TComprobante comprobante(global, transaccion,
                             {.codComp = Exclusion,
                              .textoFijo = QStringLiteral("Exclusion de Articulo desde Dozaviv Izuvi Numero "),
                              .reglasTercero = {.servicio = false, .receptor = false}},
                             interactivo);
    if (!comprobante.Abrir(transaId))
        return false;
    const bool centros = global.LeeVariableContable(QStringLiteral("GMANCEN")) == u"S";
    db::Attachment& conta = global.Datos().BDContable;
    TValorPorLlave centro(conta, transaccion, QStringLiteral("SELECT CENID FROM CENTROS WHERE NRO = ?"));
    TValorPorLlave areaCuenta(conta, transaccion,
                              QStringLiteral("SELECT AREADID FROM PLANCUENTASSELF WHERE PUCID = ?"));

    const QString mes = global.PeriodoActual();
    const int ano = global.AnoDeTrabajo();
    db::Statement lineas(global.Datos().BDActual, QString::fromLatin1(LineasExclusion));
    lineas.bind(ano, ano, mes, ano, mes, transaId);
    lineas.execute(transaccion);
    std::optional<interaction::ProgressRun> progreso;
    if (interactivo) {
        db::Statement cuantas(global.Datos().BDActual,
                              QStringLiteral("SELECT COUNT(*) FROM DETRANSA WHERE TRANSAID = ?"));
        cuantas.bind(transaId);
        cuantas.execute(transaccion);
        const int total = cuantas.next() ? cuantas.asInt(0) : 0;
        cuantas.close();
        progreso.emplace(QStringLiteral("Generando Comprobante"), QStringLiteral("Asentando comprobante de Exclusion"),
                         total);
    }
    QString inventarioUltimo;
    while (lineas.next()) {
        const QString grupo = texto(lineas, cGrupo);
        // A group account: its code in the company chart, then its id in the accounting chart.
        const auto cuenta = [&](int columna, const QString& faltaParametro, const QString& noExiste,
                                bool finConSaltos = true) {
            return comprobante.CuentaGrupo(
                lineas.value(columna), [&](TComprobante::TFaltaCuenta falta, const QString& codigo) {
                    if (falta == TComprobante::TFaltaCuenta::SinParametrizar)
                        comprobante.Fallo(faltaParametro + grupo);
                    else
                        comprobante.Fallo(noExiste + codigo + (finConSaltos ? QStringLiteral("\n\n") : QString()));
                });
        };
        const ColumnaLinea columnaInv = columnaInventario(lineas);
        if (comprobante.CodigoEmpresa(lineas.value(columnaInv)).isEmpty())
            return comprobante.Fallo(
                QStringLiteral("Debe parametrizar la Cuenta de Inventario en Servicio del grupo ") + grupo);
        if (comprobante.CodigoEmpresa(lineas.value(cExcr)).isEmpty())
            return comprobante.Fallo(QStringLiteral("Debe parametrizar la Cuenta de Exclusion del grupo ") + grupo);
        const auto inventario =
            cuenta(columnaInv, QString(),
                   QStringLiteral("No Existe la Cuenta de Inventario en Servicio en la Base de Datos Contable "));
        if (!inventario)
            return false;
        const auto exclusion =
            cuenta(cExcr, QString(), QStringLiteral("No Existe la Cuenta de exclusion en la Base de Datos Contable "));
        if (!exclusion)
            return false;
        inventarioUltimo = *inventario;

        QString cenId = QStringLiteral("1");
        if (centros) {
            const QString hallado = centro.Valor(texto(lineas, cUnidad));
            if (!hallado.isEmpty())
                cenId = hallado;
        }
        const std::optional<QString> tercero = comprobante.TerceroLinea(texto(lineas, cNitResponsable));
        if (!tercero)
            return false;
        const QString& terId = *tercero;
        const double costo = lineas.isNull(cCostoU) ? 0.0 : lineas.asDouble(cCostoU);
        const QString obs = QStringLiteral("Codigo del material ") + texto(lineas, cCodigo) +
                            QStringLiteral(" descripcion ") + texto(lineas, cDesMat);
        comprobante.Linea(*inventario, std::fabs(costo), false, terId, obs, cenId);
        comprobante.Linea(*exclusion, std::fabs(costo), true, terId, obs, cenId);

        const double depreciacion = lineas.isNull(cDepreciacion) ? 0.0 : lineas.asDouble(cDepreciacion);
        if (depreciacion > 0) {
            const auto credito =
                cuenta(cDepeCr, QStringLiteral("Debe parametrizar la Cuenta de Depreciacion Credito del grupo "),
                       QStringLiteral("No Existe la Cuenta de Depreciación crédito en la Base de Datos Contable "));
            if (!credito)
                return false;
            const auto debito =
                cuenta(cDepeDb, QStringLiteral("Debe parametrizar la Cuenta de Depreciacion debito del grupo "),
                       QStringLiteral("No Existe la Cuenta de Depreciación débito en la Base de Datos Contable "));
            if (!debito)
                return false;
            comprobante.Linea(*credito, depreciacion, true, terId, obs, cenId);
            comprobante.Linea(*debito, depreciacion, false, terId, obs, cenId);
        }

        // The memorandum pair of the service, else the group's.
        const bool delServicio = !lineas.isNull(cOrdDbServicio) || !lineas.isNull(cOrdCrServicio);
        const int ordenDb = delServicio ? cOrdDbServicio : cOrdDbGrupo;
        const int ordenCr = delServicio ? cOrdCrServicio : cOrdCrGrupo;
        if (!lineas.isNull(ordenDb) || !lineas.isNull(ordenCr)) {
            if (comprobante.CodigoEmpresa(lineas.value(ordenDb)).isEmpty())
                return comprobante.Fallo(
                    QStringLiteral("Debe parametrizar la Cuenta de Exclusión DB-Cta Orden del grupo ") + grupo);
            if (comprobante.CodigoEmpresa(lineas.value(ordenCr)).isEmpty())
                return comprobante.Fallo(
                    QStringLiteral("Debe parametrizar la Cuenta de Exclusión CR-Cta Orden del grupo ") + grupo);
            const auto debito =
                cuenta(ordenDb, QString(),
                       QStringLiteral("No Existe la Cuenta de Exclusión DB-Cta Orden en la Base de Datos Contable "),
                       !interactivo);
            if (!debito)
                return false;
            const auto credito =
                cuenta(ordenCr, QString(),
                       QStringLiteral("No Existe la Cuenta de Exclusión CR-Cta Orden en la Base de Datos Contable "));
            if (!credito)
                return false;
            comprobante.Linea(*debito, costo, true, terId, obs, cenId);
            comprobante.Linea(*credito, costo, false, terId, obs, cenId);
        }
        if (progreso)
            progreso->step();
    }
    lineas.close();
    if (!inventarioUltimo.isEmpty()) {
        const QString area = areaCuenta.Valor(inventarioUltimo);
        if (!area.isEmpty())
            comprobante.CambiarArea(area);
    }
    return comprobante.Cerrar();
}

bool TGLobalAC::AsentarExclusion(const QString& transaid, bool asentar, bool interactivo) const {
    TAsiento asiento(Estado(), QStringLiteral("EX"), transaid, asentar, interactivo, true);
    return NoCompletado(asiento.Ejecutar([&](TAsiento& a) {
        if (ValidarExclusion(a.Contexto(), transaid, asentar, interactivo))
            return TResultadoAsiento::Rechazado;
        db::Transaction& tr = a.Transaccion();
        const auto lineas = [&](const QString& sql, const QVariantList& valores) {
            db::Statement q(a.Empresa(), sql);
            for (int i = 0; i < valores.size(); ++i)
                q.set(i, valores.at(i));
            q.execute(tr);
        };
        if (asentar) { // the lines' values, with the asset's own returned mark
            a.ValoresOrigen({{"ORIGENGC", "GCMATID"}});
            a.ReintegradoDelActivo();
        }
        std::vector<QVariant> activos;
        {
            db::Statement q(a.Empresa(),
                            QStringLiteral("SELECT MATID FROM DETRANSA WHERE TRANSAID = ? GROUP BY MATID"));
            q.bind(transaid);
            q.execute(tr);
            while (q.next())
                activos.push_back(q.value(0));
        }
        // With the integration on the posting spans the accounting database.
        if (a.ConContable()) {
            a.Progreso(QString(), QStringLiteral("Generando Comprobante"), 0);
            if (!GenerarComprobanteExclusion(tr, transaid, asentar, interactivo))
                return TResultadoAsiento::Rechazado;
        }
        a.Progreso(QString(), QStringLiteral("Asentando Exclusion"), static_cast<int>(activos.size()) + 1);
        db::Statement exclusion(a.Empresa(), QStringLiteral("UPDATE MATERIAL SET FECEXCLUSION = ? WHERE MATID = ?"));
        const QVariant fecha = asentar ? a.Encabezado(QStringLiteral("FECHA")) : QVariant();
        for (const QVariant& matid : activos) {
            exclusion.bind(fecha, matid);
            exclusion.execute(tr);
            a.AnularDepreciacionPosterior(matid);
            a.Avanzar();
        }
        if (asentar) {
            lineas(QStringLiteral("UPDATE DETRANSA SET CONTABILIZADO = 'S' WHERE TRANSAID = ?"), {transaid});
            a.ValoresOrigen({{"ORIGEN", "SERVICIOID"}, {"LEASING", "LEASING"}});
            a.MarcarAsentado();
            a.MovimientosImputacion(*this);
        } else {
            a.MovimientosImputacion(*this); // while the document still reads as posted
            lineas(QStringLiteral("UPDATE DETRANSA SET CONTABILIZADO = NULL WHERE TRANSAID = ?"), {transaid});
            a.MarcarAsentado();
        }
        a.Avanzar();
        return TResultadoAsiento::Completado;
    }));
}
