// NIIF opening balances (SN): each line's purchase value and accumulated increase, decrease and
// depreciation become the asset's NIIF columns and the accumulated values of every one of its
// NIIF balance rows, with no movement in any of them; reversal makes the NIIF values the first
// books' again.
#include "posting/U_GlobalAC.h"

#include "app/U_GlobalC.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "posting/U_Asentamiento.h"
#include "posting/U_PasosAsiento.h"

#include <optional>
#include <vector>

namespace {

// The amounts are the document line's own. The id stays a QVariant so that it is bound back just
// as it was read, and the code serves the error message.
struct TLineaNiif {
    QVariant matId;
    QString codigo;
    double valor, aumento, disminucion, depreciacion;
};

// A null amount counts as 0, so a line without an increase writes 0 to the asset and its rows.
double Cero(const QVariant& v) {
    return v.isNull() ? 0.0 : v.toDouble();
}

// The fields are filled by position, so the column list and the indexes 0 to 5 must change
// together. The list is complete before the first update runs.
std::vector<TLineaNiif> LineasNiif(TAsiento& a) {
    const auto q = LineasDocumento(
        a, QStringLiteral("dd.MATID, m.CODIGO, dd.COSTOUNIIF, dd.AUMENTO, dd.DISMINUCION, dd.DEPRECIACIONNIIF"));
    std::vector<TLineaNiif> lineas;
    while (q->next())
        lineas.push_back({q->value(0), q->asString(1).trimmed(), Cero(q->value(2)), Cero(q->value(3)),
                          Cero(q->value(4)), Cero(q->value(5))});
    return lineas;
}

// The NIIF columns copied from the first books' in the reversal.
const char* const kColumnasCopiadas[] = {"AJUSTEXINF",   "AUMENTO",       "DISMINUCION", "AJUSTEADEP",
                                         "DEPRECIACION", "SAAJUSTEXINF",  "SAAUMENTO",   "SADISMINUCION",
                                         "SAAJUSTEADEP", "SADEPRECIACION"};

// Builds one UPDATE in which each column takes its value from the first books' row of the same
// asset, month and year, as in AUMENTO = (SELECT s.AUMENTO ...). A NIIF row with no such partner
// gets nulls, because an empty subquery yields null. The only marker is the asset.
QString CopiaDeLibros() {
    QStringList asignaciones;
    const auto de = [](const QString& columna) -> QString {
        return QStringLiteral("(SELECT s.") + columna +
               QStringLiteral(" FROM SALAJUSTES s WHERE s.MATID = n.MATID AND s.MES = n.MES AND s.ANO = n.ANO)");
    };
    for (const char* c : kColumnasCopiadas)
        asignaciones << QString::fromLatin1(c) + QStringLiteral(" = ") + de(QString::fromLatin1(c));
    // Kept out of the list above because this column's name differs between the two tables.
    asignaciones << QStringLiteral("VALORCOMPNIIF = ") + de(QStringLiteral("VALORCOMP"));
    return QStringLiteral("UPDATE SALAJUSTESNIIF n SET ") + asignaciones.join(QStringLiteral(", ")) +
           QStringLiteral(" WHERE n.MATID = ?");
}

// TGLobalAC::AsentarSaldosInicialesNIIF on the state module given, with the engine's movement summary.
bool AsentarSaldosInicialesNIIFEn(TGlobalC& global, const TGLobalAC& motor, const QString& transaid, bool asentar,
                                  bool interactivo) {
    TAsiento asiento(global, QStringLiteral("SN"), transaid, asentar, interactivo);
    // NoCompletado turns the outcome round: the caller gets true when the document was not posted
    // or reversed.
    return NoCompletado(asiento.Ejecutar([&](TAsiento& a) {
        if (!a.AbrirAdvertencias())
            return TResultadoAsiento::Rechazado;
        // The check below runs in both directions. Posting leaves those five columns at 0, so a
        // reversal passes it as long as nothing has written to them since.
        const std::vector<TLineaNiif> lineas = LineasNiif(a);
        // NIIF rows whose movements or depreciation the period processes have written would lose
        // them.
        if (const std::optional<QString> codigo =
                PrimerActivo(a, QStringLiteral("EXISTS (SELECT 1 FROM SALAJUSTESNIIF n WHERE n.MATID = dd.MATID AND "
                                               "(COALESCE(n.AJUSTEXINF, 0) <> 0 OR COALESCE(n.AUMENTO, 0) <> 0 OR "
                                               "COALESCE(n.DISMINUCION, 0) <> 0 OR COALESCE(n.AJUSTEADEP, 0) <> 0 OR "
                                               "COALESCE(n.DEPRECIACION, 0) <> 0))")))
            return a.Error(QStringLiteral("El Material ") + *codigo +
                               QStringLiteral(" tiene movimientos o depreciación en sus saldos NIIF; no se pueden "
                                              "reemplazar."),
                           TResultadoAsiento::Fallido);
        a.Progreso(QStringLiteral("Asentando Saldo NIIF"), QString(), static_cast<int>(lineas.size()));
        // Both statements are built once and bound again for each line. A line with value 1000,
        // increase 200, decrease 50 and depreciation 300 sets VALORCOMPNIIF to 1000, AUMENTONIIF
        // to 200, DISMINUCIONNIIF to 50 and DEPRECIACIONNIIF to 300.
        db::Statement material(a.Empresa(),
                               asentar ? QStringLiteral("UPDATE MATERIAL SET AUMENTONIIF = ?, DISMINUCIONNIIF = ?, "
                                                        "DEPRECIACIONNIIF = ?, VALORCOMPNIIF = ?, AJUSTEXINFNIIF = 0, "
                                                        "AJUSTEADEPNIIF = 0 WHERE MATID = ?")
                                       : QStringLiteral("UPDATE MATERIAL SET AUMENTONIIF = AUMENTO, DISMINUCIONNIIF = "
                                                        "DISMINUCION, DEPRECIACIONNIIF = DEPRECIACION, VALORCOMPNIIF = "
                                                        "VALORCOMP, AJUSTEADEPNIIF = AJUSTEADEP, AJUSTEXINFNIIF = "
                                                        "AJUSTEXINF WHERE MATID = ?"));
        // With no month or year in the condition, the rows of every period change. Posting puts
        // the amounts in the accumulated SA columns and zeroes the period's own, so the same 200
        // goes to SAAUMENTO while AUMENTO becomes 0.
        db::Statement filas(a.Empresa(),
                            asentar ? QStringLiteral("UPDATE SALAJUSTESNIIF SET AJUSTEXINF = 0, AUMENTO = 0, "
                                                     "DISMINUCION = 0, AJUSTEADEP = 0, DEPRECIACION = 0, SAAJUSTEXINF "
                                                     "= 0, SAAUMENTO = ?, SADISMINUCION = ?, SAAJUSTEADEP = 0, "
                                                     "SADEPRECIACION = ?, VALORCOMPNIIF = ? WHERE MATID = ?")
                                    : CopiaDeLibros());
        for (const TLineaNiif& l : lineas) {
            a.Avanzar(QStringLiteral("Asentando Entrada"));
            try {
                if (asentar) {
                    // The order follows the markers, not the struct: the purchase value comes
                    // fourth here though it is the first amount in TLineaNiif.
                    material.bind(l.aumento, l.disminucion, l.depreciacion, l.valor, l.matId);
                    filas.bind(l.aumento, l.disminucion, l.depreciacion, l.valor, l.matId);
                } else {
                    // A reversal ignores the line's amounts; the values come from the first books'
                    // columns.
                    material.bind(l.matId);
                    filas.bind(l.matId);
                }
                // The asset and its rows are written in the posting's own transaction, so they
                // stand or fall together.
                material.execute(a.Transaccion());
                filas.execute(a.Transaccion());
            } catch (const db::Error& e) {
                // The first line that fails ends the posting, and the later lines are not tried.
                a.Global().HayAdvertencias = true;
                return a.FallarMaterial(l.codigo, e);
            }
        }
        // Only a reversal looks for retired assets, and it does so after the updates. One asset
        // with FEC_BAJA set ends the whole document as Fallido, before it reaches MarcarAsentado.
        if (!asentar) {
            if (const std::optional<QString> codigo = PrimerActivo(a, QStringLiteral("m.FEC_BAJA IS NOT NULL")))
                return a.Error(QStringLiteral("Advertencia al actualizar el Material esta dado de baja : ") + *codigo,
                               TResultadoAsiento::Fallido);
            a.MovimientosImputacion(motor);
        }
        a.MarcarAsentado();
        // One statement covers every line of the document: posting sets 'N' and reversal sets
        // null, the invalid QVariant being bound as null.
        db::Statement contabilizado(a.Empresa(),
                                    QStringLiteral("UPDATE DETRANSA SET CONTABILIZADO = ? WHERE TRANSAID = ?"));
        contabilizado.bind(asentar ? QVariant(QStringLiteral("N")) : QVariant(), a.Transaid().toInt());
        contabilizado.execute(a.Transaccion());
        return TResultadoAsiento::Completado;
    }));
}

} // namespace

// True means the document was not completed, so a caller must not read it as success.
bool TMotorSaldosNIIF::AsentarSaldosInicialesNIIF(const QString& transaid, bool asentar, bool interactivo) const {
    return AsentarSaldosInicialesNIIFEn(Estado(), Frente(), transaid, asentar, interactivo);
}
