/*
 * Works out the month a depreciation process runs on and selects the assets for it.
 * ValidarMesDepreciacion hands back the month once its checks pass; a TSeleccionDepreciacion is
 * built on that month, gathers conditions through chained calls and goes to SeleccionarActivos,
 * which reads the matching assets in the caller's transaction. The selection keeps a reference to
 * the month, so the month must outlive it. Conditions and bound values grow together in the order
 * of the calls, and the statement's markers depend on that order.
 */
#include "posting/U_SeleccionDepreciacion.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"

namespace {

// A month key as a count of months; the opening period "00" counts as "01" and the closing
// period "13" as "12".
int mesesDe(const QString& ano, const QString& mes) {
    // 2024 with "13" gives 24288 + 12 = 24300 and 2025 with "00" gives 24300 + 1 = 24301, so
    // neighbouring months stay one apart across a year end.
    return ano.toInt() * 12 + std::clamp(mes.toInt(), 1, 12);
}

} // namespace

TMesDepreciacion MesDepreciacion(const TGlobalC& global) {
    TMesDepreciacion mes;
    mes.ano = global.AnoTrabajo.toInt();
    mes.mes = global.PeriodoActual().toInt();
    mes.mesTexto = global.PeriodoActual();
    mes.primerDia = TLib::PrimerDiaMes(mes.mes, mes.ano);
    mes.siguienteMes = mes.primerDia.addMonths(1);
    mes.bodega = global
                     .BuscarCampo(global.LeeVariable(QStringLiteral("GAF_SERBODEGA")), QStringLiteral("SERVICIO"),
                                  QStringLiteral("SERVICIOID"), QStringLiteral("CODSERVI"))
                     .toInt();
    return mes;
}

std::optional<TMesDepreciacion> ValidarMesDepreciacion(const TGlobalC& global, const TGLobalAC& motor) {
    if (!motor.ConfiguracionCompleta() || global.PeriodoCerrado())
        return std::nullopt;
    interaction::Service& ui = interaction::service();
    const int trabajo = global.AnoTrabajo.toInt() * 12 + global.PeriodoActual().toInt();
    // The lock may be one month behind the working month and no more: locked 2024-03 (24291) lets
    // 2024-04 (24292) through, while 2024-05 differs by 2 and is refused.
    if (trabajo - mesesDe(global.LeeVariable(QStringLiteral("GAF_ANOCERRADO")),
                          global.LeeVariable(QStringLiteral("GAF_PERIODOCERRADO"))) >
        1) {
        ui.warning(QStringLiteral("El Año y Periodo Anteriores Debe Estar Cerrado Para Realizar el Calculo de la "
                                  "Depreciacion"));
        return std::nullopt;
    }
    const QString nombre = TLib::NombreMes(global.PeriodoActual().toInt());
    if (!ui.confirm(QStringLiteral("Calcular Depreciación Para el Año ") + global.AnoTrabajo +
                        QStringLiteral(" y Mes ") + nombre + QStringLiteral(" ?"),
                    interaction::Button::No))
        return std::nullopt;
    // The opening month itself passes; a working month before it is refused, after the question
    // has been answered.
    if (mesesDe(global.LeeVariable(QStringLiteral("GAF_ANOINI")), global.LeeVariable(QStringLiteral("GAF_MESINI"))) >
        trabajo) {
        ui.warning(QStringLiteral("El Año ") + global.AnoTrabajo + QStringLiteral(" y Mes ") + nombre +
                   QStringLiteral(" son Inferiores al de Saldos Iniciales"));
        return std::nullopt;
    }
    if (!motor.BodegaConfigurada())
        return std::nullopt;
    return MesDepreciacion(global);
}

TSeleccionDepreciacion& TSeleccionDepreciacion::donde(const QString& condicion, const QVariantList& valores) {
    // The conditions are later joined with AND and get no parentheses here, so one with an OR at
    // its top level must bring its own.
    m_condiciones << condicion;
    m_valores << valores;
    return *this;
}

TSeleccionDepreciacion& TSeleccionDepreciacion::codigoYExistencia() {
    donde(QStringLiteral("M.CODIGO <> '00'"));
    return existencia();
}

TSeleccionDepreciacion& TSeleccionDepreciacion::existencia() {
    return donde(QStringLiteral("M.EXISTENCIA = 1"));
}

TSeleccionDepreciacion& TSeleccionDepreciacion::primerPeriodo() {
    // For 2024 and "05", an asset from 2023 passes by its year and one from 2024 "05" by its
    // month; 2024 "06" fails.
    return donde(QStringLiteral("(M.ANOINI < ? OR (M.ANOINI = ? AND M.MESINI <= ?))"),
                 {m_mes.ano, m_mes.ano, m_mes.mesTexto});
}

TSeleccionDepreciacion& TSeleccionDepreciacion::sinBaja() {
    return donde(QStringLiteral("(M.FEC_BAJA IS NULL OR M.FEC_BAJA >= ?)"), {m_mes.siguienteMes});
}

TSeleccionDepreciacion& TSeleccionDepreciacion::marcaDesdeElMes(const QString& marca) {
    // This compares with the first day of the month, not the next month: in May a mark of 15 May
    // still selects the asset, one of 30 April does not. `marca` becomes SQL text, so it must be a
    // column name.
    return donde(u'(' + QStringLiteral("M.") + marca + QStringLiteral(" IS NULL OR M.") + marca +
                     QStringLiteral(" >= ?)"),
                 {m_mes.primerDia});
}

TSeleccionDepreciacion& TSeleccionDepreciacion::depreciacionNoNegativa(const QString& fila) {
    return donde(u'(' + fila + QStringLiteral(".DEPRECIACION IS NULL OR ") + fila +
                 QStringLiteral(".DEPRECIACION >= 0)"));
}

TSeleccionDepreciacion& TSeleccionDepreciacion::sinComodato(const QString& fila) {
    // Without COALESCE a null LEASING would make NOT IN unknown and drop the row.
    return donde(QStringLiteral("COALESCE(") + fila + QStringLiteral(".LEASING, '') NOT IN ('EC', 'C')"));
}

TSeleccionDepreciacion& TSeleccionDepreciacion::lineal() {
    return donde(QStringLiteral("COALESCE(M.TIPODEPRE, '') IN ('', '1') AND COALESCE(M.PRINCIPAL, '') = ''"));
}

TSeleccionDepreciacion& TSeleccionDepreciacion::produccion() {
    return donde(QStringLiteral("COALESCE(M.TIPODEPRE, '') NOT IN ('', '1') AND COALESCE(M.PRINCIPAL, '') = ''"));
}

TSeleccionDepreciacion& TSeleccionDepreciacion::exclusionPosterior(const QString& filaVida) {
    return donde(QStringLiteral("(M.FECEXCLUSION >= ? OR (M.FECEXCLUSION IS NULL AND ") + filaVida +
                     QStringLiteral(".VUTIL <> 0))"),
                 {m_mes.siguienteMes});
}

TSeleccionDepreciacion& TSeleccionDepreciacion::exclusionFueraDeBodega(const QString& fila, const QString& servicio,
                                                                       const QString& filaVida) {
    // A row without a service reads as -1 and so counts as outside the warehouse service, even
    // when that is 0. The two values follow the order of the two markers.
    return donde(QStringLiteral("(M.FECEXCLUSION >= ? OR (M.FECEXCLUSION IS NULL AND COALESCE(") + fila +
                     QStringLiteral(".SERVICIOID, -1) <> ? AND COALESCE(") + servicio +
                     QStringLiteral(".BODEGA, '') <> 'S' AND ") + filaVida + QStringLiteral(".VUTIL <> 0))"),
                 {m_mes.siguienteMes, m_mes.bodega});
}

std::vector<TActivoSeleccionado> SeleccionarActivos(db::Transaction& transaccion, const QString& desde,
                                                    const TSeleccionDepreciacion& seleccion) {
    // The values are bound from marker 0 on, so `desde` must hold no markers of its own, and the
    // selection needs at least one condition after WHERE.
    db::Statement q(transaccion.attachment(), QStringLiteral("SELECT M.MATID, M.CODIGO, M.FECEXCLUSION FROM ") + desde +
                                                  QStringLiteral(" WHERE ") + seleccion.texto() +
                                                  QStringLiteral(" ORDER BY M.CODIGO"));
    for (int i = 0; i < seleccion.valores().size(); ++i)
        q.set(i, seleccion.valores()[i]);
    q.execute(transaccion);
    std::vector<TActivoSeleccionado> activos;
    // The flag is set by the presence of an exclusion date, even one after the month.
    while (q.next())
        activos.push_back({{q.asInt(0), !q.isNull(2)}, q.asString(1)});
    return activos;
}
