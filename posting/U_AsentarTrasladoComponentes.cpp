// Transfer of components (TC): a component joins another principal asset and takes over the
// principal's service, responsible and location over its posting range; reversal gives back
// the place the line recorded before the move.
#include "posting/U_GlobalAC.h"

#include "app/U_GlobalC.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/interaction/Service.h"
#include "posting/U_Asentamiento.h"
#include "posting/U_PasosAsiento.h"

#include <optional>
#include <vector>

namespace {

const QString kAsentar = QStringLiteral("Advertencia al Asentar el Traslado ");
const QString kSaltos = QStringLiteral("\n\n");

// A line with its principal's balance row of the posting month (null columns when it has none)
// and the component's place recorded on the line.
struct TLineaComponente {
    QVariant matId;
    QString codigoC, codigoP;
    bool principalConFila = false;
    QVariant servicioP, responsableP, ubicacionP;
    QVariant origen, respons, ubicacionId;
};

// The asset's group in its balance row of the posting month, when it has one in an existing
// service and meets `condicion` (a fixed text over m, the asset, and ms, its MATERIALSELF row).
std::optional<QVariant> GrupoDelMes(TAsiento& a, const QString& codigo, const char* condicion) {
    db::Statement q(a.Empresa(),
                    QStringLiteral("SELECT s.GCMATID FROM SALAJUSTES s JOIN SERVICIO sv ON sv.SERVICIOID = "
                                   "s.SERVICIOID JOIN MATERIAL m ON m.MATID = s.MATID LEFT JOIN MATERIALSELF ms ON "
                                   "ms.MATID = m.MATID WHERE m.CODIGO = ? AND s.MES = ? AND s.ANO = ? AND ") +
                        QString::fromLatin1(condicion));
    q.bind(codigo, a.Rango().mes, a.Rango().ano);
    q.execute(a.Transaccion());
    std::optional<QVariant> grupo;
    if (q.next())
        grupo = q.value(0);
    q.close();
    return grupo;
}

std::vector<TLineaComponente> LineasComponentes(TAsiento& a) {
    db::Statement q(a.Empresa(),
                    QStringLiteral("SELECT dd.MATID, mc.CODIGO, mp.CODIGO, sp.MATID, sp.SERVICIOID, sp.RESPONSABLE, "
                                   "sp.UBICACIONID, dd.ORIGEN, dd.RESPONS, dd.UBICACIONID FROM DETRANSA dd JOIN "
                                   "MATERIAL mc ON mc.MATID = dd.MATID LEFT JOIN MATERIAL mp ON mp.MATID = "
                                   "dd.MATIDPRINCIPAL LEFT JOIN SALAJUSTES sp ON sp.MATID = dd.MATIDPRINCIPAL AND "
                                   "sp.MES = ? AND sp.ANO = ? WHERE dd.TRANSAID = ? ORDER BY dd.DETRANSAID"));
    q.bind(a.Rango().mes, a.Rango().ano, a.Transaid().toInt());
    q.execute(a.Transaccion());
    std::vector<TLineaComponente> lineas;
    while (q.next())
        lineas.push_back({q.value(0), q.asString(1).trimmed(), q.asString(2).trimmed(), !q.isNull(3),
                          NuloSiVacio(q.value(4)), NuloSiVacio(q.value(5)), NuloSiVacio(q.value(6)),
                          NuloSiVacio(q.value(7)), NuloSiVacio(q.value(8)), NuloSiVacio(q.value(9))});
    return lineas;
}

// A refusal of the document: its error box; the transaction is rolled back.
TResultadoAsiento Rehusar(const QString& texto) {
    interaction::service().error(texto);
    return TResultadoAsiento::Rechazado;
}

// The values the component takes, or the refusal that stops the posting.
std::optional<QString> Comprobar(TAsiento& a, const TLineaComponente& l) {
    // A principal without a balance row this month has nothing to give its component.
    if (!l.principalConFila)
        return kAsentar + kSaltos + QStringLiteral("el Articulo Principal ") + l.codigoP +
               QStringLiteral(" no tiene saldo en el periodo ");
    if (!a.Asentar())
        return l.origen.isNull() ? std::optional<QString>(QStringLiteral("Advertencia al Reversar el Traslado ") +
                                                          kSaltos + QStringLiteral("el Articulo ") + l.codigoC +
                                                          QStringLiteral("No tiene servicio "))
                                 : std::nullopt;
    const auto grupoC = GrupoDelMes(a, l.codigoC, "ms.MATIDCOMP IS NOT NULL");
    if (!grupoC)
        return kAsentar + kSaltos + QStringLiteral("el Articulo Componente ") + l.codigoC +
               QStringLiteral("No es un Componente ");
    const auto grupoP = GrupoDelMes(a, l.codigoP, "m.PRINCIPAL = 'S'");
    if (!grupoP)
        return kAsentar + kSaltos + QStringLiteral("el Articulo Principal ") + l.codigoP +
               QStringLiteral("No es un Articulo Principal ");
    if (grupoC->toString() != grupoP->toString())
        return kAsentar + kSaltos + QStringLiteral("el Articulo Componente") + l.codigoC +
               QStringLiteral("No pertenece al mismo grupo del Articulo Principal ");
    if (l.servicioP.isNull())
        return kAsentar + kSaltos + QStringLiteral("el Articulo Principal") + l.codigoP +
               QStringLiteral("No tiene servicio ");
    return std::nullopt;
}

// TGLobalAC::AsentarTrasladoComponentes on the state module given.
bool AsentarTrasladoComponentesEn(TGlobalC& global, const QString& transaid, bool asentar, bool interactivo) {
    TAsiento asiento(global, QStringLiteral("TC"), transaid, asentar, interactivo);
    return NoCompletado(asiento.Ejecutar([&](TAsiento& a) {
        std::vector<TLineaComponente> lineas;
        try {
            lineas = LineasComponentes(a);
        } catch (const db::Error& e) {
            return a.Fallar(QStringLiteral("Advertencia al Asentar el Traslado: "), e);
        }
        // The component's place before the move, kept on the line for the reversal.
        if (asentar)
            a.ValoresOrigen({{"RESPONS", "RESPONSABLE"}, {"ORIGEN", "SERVICIOID"}, {"UBICACIONID", "UBICACIONID"}});
        try {
            for (const TLineaComponente& l : lineas) {
                if (const std::optional<QString> rechazo = Comprobar(a, l))
                    return Rehusar(*rechazo);
                const QVariantList valores = asentar ? QVariantList{l.servicioP, l.responsableP, l.ubicacionP}
                                                     : QVariantList{l.origen, l.respons, l.ubicacionId};
                // The location moves only where the principal has one.
                if (l.ubicacionP.isNull())
                    a.ActualizarRango(QStringLiteral("SALAJUSTES"), QStringLiteral("SERVICIOID = ?, RESPONSABLE = ?"),
                                      valores.mid(0, 2), l.matId);
                else
                    a.ActualizarRango(QStringLiteral("SALAJUSTES"),
                                      QStringLiteral("SERVICIOID = ?, RESPONSABLE = ?, UBICACIONID = ?"), valores,
                                      l.matId);
            }
        } catch (const db::Error& e) {
            return a.Fallar(kAsentar, e);
        }
        a.MarcarAsentado();
        return TResultadoAsiento::Completado;
    }));
}

} // namespace

bool TMotorTrasladoComponentes::AsentarTrasladoComponentes(const QString& transaid, bool asentar,
                                                           bool interactivo) const {
    return AsentarTrasladoComponentesEn(Estado(), transaid, asentar, interactivo);
}
