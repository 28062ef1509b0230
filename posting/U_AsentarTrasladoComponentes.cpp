// Transfer of components (TC): a component joins another principal asset and takes over the
// principal's service, responsible and location over its posting range; reversal gives back
// the place the line recorded before the move.
#include "posting/U_GlobalAC.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "posting/U_PasosAsiento.h"

namespace {

// A line with its principal's balance row of the posting month (null columns when it has none).
struct TLineaComponente {
    QVariant detransaId, matId, matIdPrincipal;
    QString codigoC, codigoP;
    bool principalConFila = false;
    QVariant servicioP, responsableP, ubicacionP;
    QVariant origen, respons, ubicacionId; // the component's place recorded on the line
};

// Refused: the error box, the transaction rolled back by its end.
struct TRechazoComponente {
    QString texto;
};

// Whether the asset has a balance row of the posting month in an existing service and meets
// `condicion` (a fixed text over m, the asset, and ms, its MATERIALSELF row); its group there.
std::optional<QVariant> GrupoDelMes(db::Transaction& t, const TGlobalC& g, const QString& codigo,
                                    const char* condicion) {
    db::Statement q(t.attachment(),
                    QStringLiteral("SELECT s.GCMATID FROM SALAJUSTES s JOIN SERVICIO sv ON sv.SERVICIOID = "
                                   "s.SERVICIOID JOIN MATERIAL m ON m.MATID = s.MATID LEFT JOIN MATERIALSELF ms ON "
                                   "ms.MATID = m.MATID WHERE m.CODIGO = ? AND s.MES = ? AND s.ANO = ? AND ") +
                        QString::fromLatin1(condicion));
    q.bind(codigo, g.PeriodoActual(), g.AnoDeTrabajo());
    q.execute(t);
    std::optional<QVariant> grupo;
    if (q.next())
        grupo = q.value(0);
    q.close();
    return grupo;
}

std::vector<TLineaComponente> LineasComponentes(db::Transaction& t, const TGlobalC& g, const QString& transaid) {
    db::Statement q(t.attachment(),
                    QStringLiteral("SELECT dd.DETRANSAID, dd.MATID, dd.MATIDPRINCIPAL, mc.CODIGO, mp.CODIGO, sp.MATID, "
                                   "sp.SERVICIOID, sp.RESPONSABLE, sp.UBICACIONID, dd.ORIGEN, dd.RESPONS, "
                                   "dd.UBICACIONID FROM DETRANSA dd JOIN MATERIAL mc ON mc.MATID = dd.MATID "
                                   "LEFT JOIN MATERIAL mp ON mp.MATID = dd.MATIDPRINCIPAL LEFT JOIN SALAJUSTES sp ON "
                                   "sp.MATID = dd.MATIDPRINCIPAL AND sp.MES = ? AND sp.ANO = ? WHERE dd.TRANSAID = ? "
                                   "ORDER BY dd.DETRANSAID"));
    q.bind(g.PeriodoActual(), g.AnoDeTrabajo(), transaid.trimmed().toInt());
    q.execute(t);
    std::vector<TLineaComponente> lineas;
    while (q.next())
        lineas.push_back({q.value(0), q.value(1), q.value(2), q.asString(3).trimmed(), q.asString(4).trimmed(),
                          !q.isNull(5), NuloSiVacio(q.value(6)), NuloSiVacio(q.value(7)), NuloSiVacio(q.value(8)),
                          NuloSiVacio(q.value(9)), NuloSiVacio(q.value(10)), NuloSiVacio(q.value(11))});
    return lineas;
}

} // namespace

bool TGLobalAC::AsentarTrasladoComponentes(const QString& transaid, bool asentar, bool) const {
    const TGlobalC& global = *GlobalC;
    const QString asentarTexto = QStringLiteral("Advertencia al Asentar el Traslado ");
    const QString saltos = QStringLiteral("\n\n");
    db::Transaction t(global.Datos().BDActual, global.Transaccion);
    std::vector<TLineaComponente> lineas;
    try {
        LeerCabeceraAsiento(t, transaid);
    } catch (const db::Error& e) {
        interaction::service().error(QStringLiteral("Advertencia al Asentar el Traslado de Componentes ") + saltos +
                                     TextoErrorAsiento(e));
        return true;
    }
    try {
        lineas = LineasComponentes(t, global, transaid);
    } catch (const db::Error& e) {
        interaction::service().error(QStringLiteral("Advertencia al Asentar el Traslado: ") + saltos +
                                     TextoErrorAsiento(e));
        return true;
    }
    try {
        if (asentar) {
            // The component's place before the move, kept on the line for the reversal.
            for (const auto& [linea, saldo] : {std::pair{"RESPONS", "RESPONSABLE"}, std::pair{"ORIGEN", "SERVICIOID"},
                                               std::pair{"UBICACIONID", "UBICACIONID"}})
                GuardarValoresOrigen(t, global, transaid, QString::fromLatin1(linea), QString::fromLatin1(saldo));
        }
        const QStringList columnas{QStringLiteral("SERVICIOID"), QStringLiteral("RESPONSABLE")};
        TEscrituraRango sinUbicacion(t, global, QStringLiteral("SALAJUSTES"), columnas);
        TEscrituraRango conUbicacion(t, global, QStringLiteral("SALAJUSTES"),
                                     columnas + QStringList{QStringLiteral("UBICACIONID")});
        for (const TLineaComponente& l : lineas) {
            // A principal without a balance row this month has nothing to give its component.
            if (!l.principalConFila)
                throw TRechazoComponente{asentarTexto + saltos + QStringLiteral("el Articulo Principal ") + l.codigoP +
                                         QStringLiteral(" no tiene saldo en el periodo ")};
            QVariantList valores;
            if (asentar) {
                const auto grupoC = GrupoDelMes(t, global, l.codigoC, "ms.MATIDCOMP IS NOT NULL");
                if (!grupoC)
                    throw TRechazoComponente{asentarTexto + saltos + QStringLiteral("el Articulo Componente ") +
                                             l.codigoC + QStringLiteral("No es un Componente ")};
                const auto grupoP = GrupoDelMes(t, global, l.codigoP, "m.PRINCIPAL = 'S'");
                if (!grupoP)
                    throw TRechazoComponente{asentarTexto + saltos + QStringLiteral("el Articulo Principal ") +
                                             l.codigoP + QStringLiteral("No es un Articulo Principal ")};
                if (grupoC->toString() != grupoP->toString())
                    throw TRechazoComponente{asentarTexto + saltos + QStringLiteral("el Articulo Componente") +
                                             l.codigoC +
                                             QStringLiteral("No pertenece al mismo grupo del Articulo Principal ")};
                if (l.servicioP.isNull())
                    throw TRechazoComponente{asentarTexto + saltos + QStringLiteral("el Articulo Principal") +
                                             l.codigoP + QStringLiteral("No tiene servicio ")};
                valores = {l.servicioP, l.responsableP, l.ubicacionP};
            } else {
                if (l.origen.isNull())
                    throw TRechazoComponente{QStringLiteral("Advertencia al Reversar el Traslado ") + saltos +
                                             QStringLiteral("el Articulo ") + l.codigoC +
                                             QStringLiteral("No tiene servicio ")};
                valores = {l.origen, l.respons, l.ubicacionId};
            }
            // The location moves only where the principal has one.
            if (l.ubicacionP.isNull()) {
                valores.removeLast();
                sinUbicacion.Escribir(l.matId, valores);
            } else {
                conUbicacion.Escribir(l.matId, valores);
            }
        }
        SellarAsiento(t, transaid, asentar);
        t.commit();
    } catch (const TRechazoComponente& r) {
        interaction::service().error(r.texto);
        return true;
    } catch (const db::Error& e) {
        interaction::service().error(asentarTexto + saltos + TextoErrorAsiento(e));
        return true;
    }
    return false;
}
