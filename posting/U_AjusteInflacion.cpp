// The month's inflation adjustment of the local book.
#include "posting/U_AjusteInflacion.h"
#include "posting/U_PasosValor.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/db/Error.h"
#include "platform/db/SideReads.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "platform/text/Win1252.h"
#include "posting/U_GlobalAC.h"
#include "posting/U_RecalcularSaldos.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

namespace {

// An asset to adjust: its purchase value of the month, the sums of its rows of the year before
// the working month as held, in the order AJUSTEXINF, AUMENTO, DISMINUCION, AJUSTEADEP,
// DEPRECIACION, and the accumulated columns of its row of the calendar month as the balance
// recalculation rebuilds them, when they can be had from the grouped sums.
struct TActivoAjuste {
    int matId = 0;
    QString codigo;
    double valorComp = 0;
    double sumas[5] = {};
    std::optional<TMovimientosLibro> acumulado;
    // Rebuilt by RecalcularAcumuladosActivo after its row is written.
    bool recalcular = false;
};

// The sums of an asset's rows, in the order AJUSTEXINF, AUMENTO, DISMINUCION, AJUSTEADEP,
// DEPRECIACION, DETERIORO, and whether one of them is classified for sale, read by plain grouped
// statements: those of the year before the working month as held, its opening row, and the rows
// of the earlier years but their opening and closing rows. The accumulated columns of the month
// are the openings plus the first less the second plus the third, as the balance recalculation
// counts them.
struct TSumas {
    double valores[6] = {};
    bool clasificada = false; // a row classified for sale among them
};

QHash<int, TSumas> sumas(db::Transaction& tr, const QString& condicion, std::initializer_list<QVariant> valores) {
    db::Statement q(tr.attachment(),
                    QStringLiteral("SELECT MATID, SUM(AJUSTEXINF), SUM(AUMENTO), SUM(DISMINUCION), SUM(AJUSTEADEP), "
                                   "SUM(DEPRECIACION), SUM(DETERIORO), MAX(FECHABIEN_VTA) FROM SALAJUSTES WHERE ") +
                        condicion + QStringLiteral(" GROUP BY MATID"));
    int i = 0;
    for (const QVariant& v : valores)
        q.set(i++, v);
    q.execute(tr);
    QHash<int, TSumas> r;
    while (q.next()) {
        TSumas& s = r[q.asInt(0)];
        for (int c = 0; c < 6; ++c)
            s.valores[c] = ImporteColumna(q, 1 + c);
        s.clasificada = !q.isNull(7);
    }
    return r;
}

// What the adjustment reads of a month: the working year and month as held, the calendar month,
// and the warehouse's service (-1 when its code names none).
struct TMesAjuste {
    int ano = 0;
    QString mes, mesCalendario;
    QVariant servicio;
};

// The assets of a range of ids outside the warehouse with a row of the calendar month, in no
// order, each with its code as stored, its sums and accumulated columns.
std::vector<TActivoAjuste> activosDe(db::Transaction& tr, const TMesAjuste& m, const db::KeyRange& ids) {
    const int desde = ids.first, hasta = ids.last;
    const QHash<int, TSumas> anteriores =
        sumas(tr, QStringLiteral("ANO = ? AND MES < ? AND MATID BETWEEN ? AND ?"), {m.ano, m.mes, desde, hasta});
    const QHash<int, TSumas> apertura =
        sumas(tr, QStringLiteral("ANO = ? AND MES = '00' AND MATID BETWEEN ? AND ?"), {m.ano, desde, hasta});
    const QHash<int, TSumas> previos = sumas(
        tr, QStringLiteral("ANO < ? AND MES NOT IN ('00', '13') AND MATID BETWEEN ? AND ?"), {m.ano, desde, hasta});

    // The month's rows out of the warehouse: the purchase value, and whether the row is held or
    // classified for sale.
    struct TFilaMes {
        double valorComp = 0;
        bool paraVenta = false;
    };
    db::Statement filas(tr.attachment(),
                        QStringLiteral("SELECT MATID, VALORCOMP, BIEN_VTA, FECHABIEN_VTA FROM SALAJUSTES WHERE ANO = ? "
                                       "AND MES = ? AND SERVICIOID IS DISTINCT FROM ? AND MATID BETWEEN ? AND ?"));
    filas.bind(m.ano, m.mesCalendario, m.servicio, desde, hasta);
    filas.execute(tr);
    QHash<int, TFilaMes> filasMes;
    while (filas.next())
        filasMes.insert(filas.asInt(0),
                        {.valorComp = ImporteColumna(filas, 1),
                         .paraVenta = (!filas.isNull(2) && filas.asString(2).trimmed() == u"S") || !filas.isNull(3)});

    // The cards, with their opening values in the order AJUSTEXINF, AUMENTO, DISMINUCION,
    // AJUSTEADEP, DEPRECIACION, DETERIORO.
    db::Statement fichas(
        tr.attachment(),
        QStringLiteral("SELECT MATID, CODIGO, AJUSTEXINF, AUMENTO, DISMINUCION, AJUSTEADEP, "
                       "DEPRECIACION, DETERIORO FROM MATERIAL WHERE CODIGO <> '00' AND MATID BETWEEN ? "
                       "AND ?"));
    fichas.bind(desde, hasta);
    fichas.execute(tr);
    std::vector<TActivoAjuste> activos;
    while (fichas.next()) {
        const auto fila = filasMes.constFind(fichas.asInt(0));
        if (fila == filasMes.cend())
            continue;
        TActivoAjuste a;
        a.matId = fichas.asInt(0);
        a.codigo = fichas.asString(1);
        a.valorComp = fila->valorComp;
        const TSumas t = anteriores.value(a.matId), cero = apertura.value(a.matId), antes = previos.value(a.matId);
        for (int c = 0; c < 5; ++c)
            a.sumas[c] = t.valores[c];
        // A row held for sale is left as it is, and rows classified for sale are grouped by their
        // classification by the recalculation: RecalcularAcumuladosActivo deals with those assets
        // one by one, as with the opening and closing months.
        a.recalcular =
            m.mes != m.mesCalendario || fila->paraVenta || t.clasificada || cero.clasificada || antes.clasificada;
        if (!a.recalcular) {
            const auto r = [&](int c) {
                return TLib::Redondear(QStringLiteral("2"), ImporteColumna(fichas, 2 + c) + t.valores[c] -
                                                                cero.valores[c] + antes.valores[c]);
            };
            a.acumulado = TMovimientosLibro{r(0), r(1), r(2), r(3), r(5), r(4)};
        }
        activos.push_back(std::move(a));
    }
    return activos;
}

// The assets outside the warehouse with a row of the calendar month, in ascending code, with
// their sums and accumulated columns.
std::vector<TActivoAjuste> activosAjuste(db::Transaction& tr, const TMesAjuste& m) {
    // The assets are read by ranges of ids side by side. Nothing is written before they end, so
    // they see what this transaction sees.
    const auto leer = [&m](db::Transaction& t, const db::KeyRange& ids) { return activosDe(t, m, ids); };
    std::vector<TActivoAjuste> activos;
    for (std::vector<TActivoAjuste>& parte : LeerPorActivos<std::vector<TActivoAjuste>>(tr, leer))
        std::move(parte.begin(), parte.end(), std::back_inserter(activos));
    text::sortAsStored(activos, [](const TActivoAjuste& a) { return a.codigo; });
    for (TActivoAjuste& a : activos)
        a.codigo = a.codigo.trimmed();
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
        const QVariant servicio = tr.attachment().scalar(
            QStringLiteral("SELECT FIRST 1 SERVICIOID FROM SERVICIO WHERE CODSERVI = ?"), {bodega});
        const std::vector<TActivoAjuste> activos =
            activosAjuste(tr, {.ano = ano,
                               .mes = mes,
                               .mesCalendario = mesCalendario,
                               .servicio = servicio.isNull() ? QVariant(-1) : servicio});
        QSet<int> ids;
        for (const TActivoAjuste& a : activos)
            ids.insert(a.matId);
        const bool mismaFila = mes == mesCalendario;
        db::Statement escribir(
            tr.attachment(), QStringLiteral("UPDATE SALAJUSTES SET SAAJUSTEXINF = ?, SAAUMENTO = ?, SADISMINUCION = ?, "
                                            "SAAJUSTEADEP = ?, SADEPRECIACION = ?, AJUSTEXINF = ?, AJUSTEADEP = ?") +
                                 (mismaFila ? QStringLiteral(", SADETERIORO = COALESCE(?, SADETERIORO)") : QString()) +
                                 QStringLiteral(" WHERE MATID = ? AND ANO = ? AND MES = ?"));
        std::optional<db::Statement> insertar;
        {
            interaction::ProgressRun progreso(QStringLiteral("Calculando Ajustes por inflación..."), QString(),
                                              static_cast<int>(activos.size()));
            // The bar moves every so many assets: one call per asset costs more than the asset itself.
            constexpr int kCadaPaso = 500;
            int hechos = 0;
            for (const TActivoAjuste& a : activos) {
                if (hechos++ % kCadaPaso == 0 || hechos == static_cast<int>(activos.size()))
                    progreso.moveTo(hechos, a.codigo);
                const double* t = a.sumas;
                const double ajuste =
                    TLib::Redondear(QStringLiteral("0"), f * (t[0] + a.valorComp + t[1] - t[2]) / 100);
                const double ajusteDep = TLib::Redondear(QStringLiteral("0"), f * (t[3] + t[4]) / 100);
                // The row takes its accumulated columns at once, or the sums until RecalcularAcumuladosActivo
                // rebuilds it below.
                if (mismaFila && a.acumulado) {
                    const TMovimientosLibro& m = *a.acumulado;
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
                if (a.recalcular)
                    motor.RecalcularAcumuladosActivo(tr, QString::number(a.matId), global.AnoTrabajo);
            }
        }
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
