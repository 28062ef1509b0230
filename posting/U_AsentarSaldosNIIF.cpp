// NIIF opening balances (SN): each line's purchase value and accumulated increase, decrease and
// depreciation become the asset's NIIF columns and the accumulated values of every one of its
// NIIF balance rows, with no movement in any of them; reversal makes the NIIF values the first
// books' again.
#include "posting/U_GlobalAC.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "posting/U_PasosAsiento.h"

#include <optional>

namespace {

struct TLineaNiif {
    QVariant matId;
    QString codigo;
    double valor, aumento, disminucion, depreciacion;
};

// A failure of the run: shown in a box when interactive, else a line of the warnings file.
struct TFalloNiif {
    QString caja;
    QString linea;
};

double Cero(const QVariant& v) {
    return v.isNull() ? 0.0 : v.toDouble();
}

std::vector<TLineaNiif> LineasNiif(db::Transaction& t, const QString& transaid) {
    const auto q = LineasDocumento(
        t, transaid,
        QStringLiteral("dd.MATID, m.CODIGO, dd.COSTOUNIIF, dd.AUMENTO, dd.DISMINUCION, dd.DEPRECIACIONNIIF"));
    std::vector<TLineaNiif> lineas;
    while (q->next())
        lineas.push_back({q->value(0), q->asString(1).trimmed(), Cero(q->value(2)), Cero(q->value(3)),
                          Cero(q->value(4)), Cero(q->value(5))});
    return lineas;
}

// The NIIF columns copied from the first books', in the reversal.
const char* const kColumnasCopiadas[] = {"AJUSTEXINF",   "AUMENTO",       "DISMINUCION", "AJUSTEADEP",
                                         "DEPRECIACION", "SAAJUSTEXINF",  "SAAUMENTO",   "SADISMINUCION",
                                         "SAAJUSTEADEP", "SADEPRECIACION"};

QString CopiaDeLibros() {
    QStringList asignaciones;
    const auto de = [](const QString& columna) -> QString {
        return QStringLiteral("(SELECT s.") + columna +
               QStringLiteral(" FROM SALAJUSTES s WHERE s.MATID = n.MATID AND s.MES = n.MES AND s.ANO = n.ANO)");
    };
    for (const char* c : kColumnasCopiadas)
        asignaciones << QString::fromLatin1(c) + QStringLiteral(" = ") + de(QString::fromLatin1(c));
    asignaciones << QStringLiteral("VALORCOMPNIIF = ") + de(QStringLiteral("VALORCOMP"));
    return QStringLiteral("UPDATE SALAJUSTESNIIF n SET ") + asignaciones.join(QStringLiteral(", ")) +
           QStringLiteral(" WHERE n.MATID = ?");
}

} // namespace

bool TGLobalAC::AsentarSaldosInicialesNIIF(const QString& transaid, bool asentar, bool interactivo) const {
    TGlobalC& global = *GlobalC;
    interaction::Service& ui = interaction::service();
    global.HayAdvertencias = false;
    if (!global.AbrirAdvertencias()) {
        ui.warning(QStringLiteral("No se puede generar el Archivo de temporal"));
        return true;
    }
    const int id = transaid.trimmed().toInt();
    bool fallo = false;
    {
        db::Transaction t(global.Datos().BDActual, global.Transaccion);
        LeerCabeceraAsiento(t, transaid);
        const std::vector<TLineaNiif> lineas = LineasNiif(t, transaid);
        std::optional<interaction::ProgressRun> progreso;
        if (interactivo) {
            progreso.emplace(QStringLiteral("Asentando Saldo NIIF"), QString(), static_cast<int>(lineas.size()));
            progreso->setItem(QStringLiteral("Asentando Entrada"));
        }
        db::Statement movimientos(t.attachment(),
                                  QStringLiteral("SELECT COUNT(*) FROM SALAJUSTESNIIF WHERE MATID = ? AND "
                                                 "(COALESCE(AJUSTEXINF, 0) <> 0 OR COALESCE(AUMENTO, 0) <> 0 OR "
                                                 "COALESCE(DISMINUCION, 0) <> 0 OR COALESCE(AJUSTEADEP, 0) <> 0 OR "
                                                 "COALESCE(DEPRECIACION, 0) <> 0)"));
        db::Statement material(t.attachment(),
                               asentar ? QStringLiteral("UPDATE MATERIAL SET AUMENTONIIF = ?, DISMINUCIONNIIF = ?, "
                                                        "DEPRECIACIONNIIF = ?, VALORCOMPNIIF = ?, AJUSTEXINFNIIF = 0, "
                                                        "AJUSTEADEPNIIF = 0 WHERE MATID = ?")
                                       : QStringLiteral("UPDATE MATERIAL SET AUMENTONIIF = AUMENTO, DISMINUCIONNIIF = "
                                                        "DISMINUCION, DEPRECIACIONNIIF = DEPRECIACION, VALORCOMPNIIF = "
                                                        "VALORCOMP, AJUSTEADEPNIIF = AJUSTEADEP, AJUSTEXINFNIIF = "
                                                        "AJUSTEXINF WHERE MATID = ?"));
        db::Statement filas(t.attachment(),
                            asentar ? QStringLiteral("UPDATE SALAJUSTESNIIF SET AJUSTEXINF = 0, AUMENTO = 0, "
                                                     "DISMINUCION = 0, AJUSTEADEP = 0, DEPRECIACION = 0, SAAJUSTEXINF "
                                                     "= 0, SAAUMENTO = ?, SADISMINUCION = ?, SAAJUSTEADEP = 0, "
                                                     "SADEPRECIACION = ?, VALORCOMPNIIF = ? WHERE MATID = ?")
                                    : CopiaDeLibros());
        try {
            for (const TLineaNiif& l : lineas) {
                if (progreso)
                    progreso->step();
                const QString advertencia = QStringLiteral("Advertencia al actualizar el Material : ") + l.codigo;
                try {
                    // Rows whose movements or depreciation the period processes have written
                    // would lose them.
                    movimientos.bind(l.matId);
                    movimientos.execute(t);
                    const bool conMovimientos = movimientos.next() && movimientos.asInt(0) > 0;
                    movimientos.close();
                    if (conMovimientos) {
                        const QString texto = QStringLiteral("El Material ") + l.codigo +
                                              QStringLiteral(" tiene movimientos o depreciación en sus saldos NIIF; "
                                                             "no se pueden reemplazar.");
                        throw TFalloNiif{texto, texto};
                    }
                    if (asentar) {
                        material.bind(l.aumento, l.disminucion, l.depreciacion, l.valor, l.matId);
                        filas.bind(l.aumento, l.disminucion, l.depreciacion, l.valor, l.matId);
                    } else {
                        material.bind(l.matId);
                        filas.bind(l.matId);
                    }
                    material.execute(t);
                    filas.execute(t);
                } catch (const db::Error& e) {
                    throw TFalloNiif{advertencia + QStringLiteral("\n\n") + TextoErrorAsiento(e), advertencia};
                }
            }
            if (progreso) {
                progreso->setItem(QString());
                progreso->step();
            }
            if (!asentar) {
                db::Statement baja(t.attachment(),
                                   QStringLiteral("SELECT m.CODIGO FROM DETRANSA dd JOIN MATERIAL m ON m.MATID = "
                                                  "dd.MATID WHERE dd.TRANSAID = ? AND m.FEC_BAJA IS NOT NULL ORDER BY "
                                                  "dd.DETRANSAID"));
                baja.bind(id);
                baja.execute(t);
                if (baja.next()) {
                    const QString texto = QStringLiteral("Advertencia al actualizar el Material esta dado de baja : ") +
                                          baja.asString(0).trimmed();
                    throw TFalloNiif{texto, texto};
                }
                baja.close();
                RecalcularMovimientosImputacion(t, transaid, QStringLiteral("reversar"));
            }
            SellarAsiento(t, transaid, asentar);
            db::Statement contabilizado(t.attachment(),
                                        QStringLiteral("UPDATE DETRANSA SET CONTABILIZADO = ? WHERE TRANSAID = ?"));
            contabilizado.bind(asentar ? QVariant(QStringLiteral("N")) : QVariant(), id);
            contabilizado.execute(t);
            t.commit();
        } catch (const TFalloNiif& f) {
            fallo = true;
            global.HayAdvertencias = true;
            progreso.reset();
            if (interactivo)
                ui.error(f.caja);
            else
                global.EscribirAdvertencia(f.linea);
        }
    }
    if (interactivo)
        global.TerminarAdvertencias(QStringLiteral("Se Produjeron Advertencias al Asentar o Reversar el Documento. \n"
                                                   "Corrijalos e Intententelo de Nuevo"));
    return fallo;
}
