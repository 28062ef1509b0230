// The month's inflation adjustment of the local book.
#include "posting/U_AjusteInflacion.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "posting/U_GlobalAC.h"

#include <QHash>
#include <QSet>

#include <vector>

namespace {

double numero(const db::Statement& q, int i) {
    return q.isNull(i) ? 0.0 : q.asDouble(i);
}

// An asset to adjust: its purchase value of the month and the sums of its rows of the year before
// the working month, in the order AJUSTEXINF, AUMENTO, DISMINUCION, AJUSTEADEP, DEPRECIACION.
struct TActivoAjuste {
    int matId = 0;
    QString codigo;
    double valorComp = 0;
    double sumas[5] = {};
};

// The assets outside the warehouse with a row of the calendar month, in ascending code, with
// their sums of the earlier months as held (the opening month "00" among them), read at once.
std::vector<TActivoAjuste> activosAjuste(db::Transaction& tr, int ano, const QString& mes,
                                         const QString& mesCalendario, const QString& bodega) {
    db::Statement q(tr.attachment(),
                    QStringLiteral("SELECT M.MATID, M.CODIGO, S.VALORCOMP, T.AJUSTEXINF, T.AUMENTO, T.DISMINUCION, "
                                   "T.AJUSTEADEP, T.DEPRECIACION FROM MATERIAL M "
                                   "JOIN SALAJUSTES S ON S.MATID = M.MATID AND S.ANO = ? AND S.MES = ? "
                                   "LEFT JOIN (SELECT E.MATID, SUM(E.AJUSTEXINF) AJUSTEXINF, SUM(E.AUMENTO) AUMENTO, "
                                   "SUM(E.DISMINUCION) DISMINUCION, SUM(E.AJUSTEADEP) AJUSTEADEP, "
                                   "SUM(E.DEPRECIACION) DEPRECIACION FROM SALAJUSTES E WHERE E.ANO = ? AND E.MES < ? "
                                   "GROUP BY E.MATID) T ON T.MATID = M.MATID "
                                   "WHERE M.CODIGO <> '00' AND S.SERVICIOID IS DISTINCT FROM "
                                   "COALESCE((SELECT FIRST 1 V.SERVICIOID FROM SERVICIO V WHERE V.CODSERVI = ?), -1) "
                                   "ORDER BY M.CODIGO"));
    q.bind(ano, mesCalendario, ano, mes, bodega);
    q.execute(tr);
    std::vector<TActivoAjuste> activos;
    while (q.next()) {
        TActivoAjuste a;
        a.matId = q.asInt(0);
        a.codigo = q.asString(1).trimmed();
        a.valorComp = numero(q, 2);
        for (int i = 0; i < 5; ++i)
            a.sumas[i] = numero(q, 3 + i);
        activos.push_back(a);
    }
    return activos;
}

} // namespace

void AjusteInflacion(TGlobalC& global, const TGLobalAC& motor) {
    if (!motor.ConfiguracionCompleta() || global.PeriodoCerrado())
        return;
    interaction::Service& ui = interaction::service();
    const QString mes = global.MesTrabajo;
    if (!ui.confirm(QStringLiteral("Calcular Ajustes por inflación para el Mes de ") + TLib::NombreMes(mes.toInt()) +
                        QStringLiteral(" ?"),
                    interaction::Button::No))
        return;
    db::Attachment& base = global.Datos().BDActual;
    const int ano = global.AnoDeTrabajo();
    try {
        const QVariant factor =
            base.scalar(QStringLiteral("SELECT FIRST 1 FACTOR FROM PAAG WHERE MES = ? AND ANO = ?"), {mes, ano});
        const double f = factor.isNull() ? 0.0 : factor.toDouble();
        if (f == 0) {
            ui.warning(QStringLiteral("Factor de PAAG del mes es 0!!"));
            return;
        }
        const QString bodega = global.LeeVariable(QStringLiteral("GAF_SERBODEGA"));
        if (bodega.isEmpty()) {
            ui.warning(QStringLiteral(
                "Debe Parametrizar Un Servicio/Bodega En Configuración-Generales El Proceso Sera Interrumpido"));
            return;
        }
        const QString mesCalendario = global.PeriodoActual();
        db::Transaction tr(base, global.Transaccion2);
        const std::vector<TActivoAjuste> activos = activosAjuste(tr, ano, mes, mesCalendario, bodega);
        QSet<int> ids;
        for (const TActivoAjuste& a : activos)
            ids.insert(a.matId);
        // The accumulated columns of the calendar month's rows, as RecalcularAcumuladosActivo
        // rebuilds them; a row held for sale is not rebuilt and keeps the sums.
        const QHash<int, TMovimientos> acumulados = motor.AcumuladosMes(tr, false, ano, mesCalendario.toInt(), ids);
        const bool mismaFila = mes == mesCalendario;
        db::Statement escribir(tr.attachment(),
                               QStringLiteral("UPDATE SALAJUSTES SET SAAJUSTEXINF = ?, SAAUMENTO = ?, SADISMINUCION = ?, "
                                              "SAAJUSTEADEP = ?, SADEPRECIACION = ?, AJUSTEXINF = ?, AJUSTEADEP = ?") +
                                   (mismaFila ? QStringLiteral(", SADETERIORO = COALESCE(?, SADETERIORO)") : QString()) +
                                   QStringLiteral(" WHERE MATID = ? AND ANO = ? AND MES = ?"));
        std::optional<db::Statement> insertar;
        QHash<int, TMovimientos> otraFila;
        {
            interaction::ProgressRun progreso(QStringLiteral("Calculando Ajustes por inflación..."), QString(),
                                              static_cast<int>(activos.size()));
            for (const TActivoAjuste& a : activos) {
                progreso.step(a.codigo);
                const double* t = a.sumas;
                const double ajuste = TLib::Redondear(QStringLiteral("0"), f * (t[0] + a.valorComp + t[1] - t[2]) / 100);
                const double ajusteDep = TLib::Redondear(QStringLiteral("0"), f * (t[3] + t[4]) / 100);
                const auto acumulado = acumulados.constFind(a.matId);
                const bool rehecho = mismaFila && acumulado != acumulados.constEnd();
                if (rehecho) {
                    const TMovimientos& m = acumulado.value();
                    escribir.bind(m.ajustexInf, m.aumento, m.disminucion, m.ajusteaDep, m.depreciacion, ajuste,
                                  ajusteDep, m.deterioro, a.matId, ano, mes);
                } else if (mismaFila) {
                    escribir.bind(t[0], t[1], t[2], t[3], t[4], ajuste, ajusteDep, QVariant(), a.matId, ano, mes);
                } else {
                    escribir.bind(t[0], t[1], t[2], t[3], t[4], ajuste, ajusteDep, a.matId, ano, mes);
                }
                escribir.execute(tr);
                if (escribir.affectedRows() == 0) {
                    if (!insertar)
                        insertar.emplace(tr.attachment(),
                                         QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, SAAJUSTEXINF, "
                                                        "SAAUMENTO, SADISMINUCION, SAAJUSTEADEP, SADEPRECIACION, "
                                                        "AJUSTEXINF, AJUSTEADEP, AUMENTO, DISMINUCION, DEPRECIACION) "
                                                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0)"));
                    insertar->bind(a.matId, ano, mes, t[0], t[1], t[2], t[3], t[4], ajuste, ajusteDep);
                    insertar->execute(tr);
                }
                if (!mismaFila && acumulado != acumulados.constEnd())
                    otraFila.insert(a.matId, acumulado.value());
            }
        }
        // The opening and closing months adjust their own row; the calendar month's accumulated
        // columns are rebuilt beside it.
        if (!mismaFila)
            motor.EscribirAcumulados(tr, false, ano, mesCalendario.toInt(), otraFila);
        if (global.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA")) != u"O")
            motor.EscribirAcumulados(tr, true, ano, mesCalendario.toInt(),
                                     motor.AcumuladosMes(tr, true, ano, mesCalendario.toInt(), ids));
        tr.commit();
    } catch (const db::Error& e) {
        ui.error(e.message());
        return;
    }
    global.GrabarLog(QString(), QStringLiteral("Calcular Ajustes por inflación de ") + mes + u'/' + global.AnoTrabajo);
    ui.information(QStringLiteral("Operación Exitosa!!"));
}
