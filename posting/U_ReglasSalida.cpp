#include "posting/U_ReglasSalida.h"

#include "app/U_Lib.h"

#include <QStringList>

#include <cmath>

namespace {

bool es(const QString& tipo, std::initializer_list<const char*> tipos) {
    for (const char* t : tipos)
        if (tipo == QLatin1String(t))
            return true;
    return false;
}

} // namespace

QString TenenciaSalida(const QString& leasing) {
    const QString t = leasing.trimmed();
    return t.isEmpty() ? QStringLiteral("N") : t;
}

bool TenenciaComodato(const QString& tenencia) {
    return tenencia == u"C" || tenencia == u"EC";
}

const char* ColumnaInventarioSalida(const QString& tenencia, bool enBodega, bool reintegrado, bool conBone) {
    if (tenencia == u"L")
        return "CTA_INV_LE";
    if (tenencia != u"N")
        return "CTA_INV_CO";
    if (!enBodega)
        return "CTA_INV";
    return reintegrado && conBone ? "CTA_INV_BONE" : "CTA_INV_BO";
}

bool SalidaDaDeBaja(const QString& tipoSal) {
    return es(tipoSal, {"HU", "PE", "BJ", "TR", "DO", "AJ", "TF", "SB"});
}

std::optional<TParCostoSalida> ParCostoSalida(const QString& tipoSal, const QString& tenencia) {
    static const struct {
        const char* tipo;
        TParCostoSalida par;
    } tabla[] = {
        {"LS", {"CTA_INV_LE", " Inventario Leasing ", true}},
        {"CO", {"CTA_INV_CO", " Inventario Comodato ", true}},
        {"BJ", {"CTA_BAJDB", " Pérdida por Baja (Inservible) ", false}},
        {"AJ", {"CTA_BAJDB", " Pérdida por Baja (Inservible) ", false}},
        {"HU", {"CTA_BAJDB", " Pérdida por Baja (Inservible) ", false}},
        {"PE", {"CTA_BAJDB", " Pérdida por Baja (Inservible) ", false}},
        {"TF", {"CTA_TRANSFERENCIA", " Salida por Transferencia ", false}},
        {"SB", {"CTA_SUBVENCION", " Salida por Subvencion ", false}},
        {"TR", {"CTA_TRASPASO", " Traspaso (CR-Inventario) ", false}},
        {"DO", {"CTA_DONADB", " Donación (CR-Inventario) ", true}},
    };
    for (const auto& fila : tabla) {
        if (tipoSal != QLatin1String(fila.tipo))
            continue;
        TParCostoSalida par = fila.par;
        if (TenenciaComodato(tenencia) && !par.lineaCosto)
            par = {"CTA_ORDENTCOCR", par.nombre, true};
        return par;
    }
    return std::nullopt;
}

std::optional<TCuentaNetoSalida> CuentaNetoSalida(const QString& tipoSal) {
    static const struct {
        const char* tipo;
        TCuentaNetoSalida cuenta;
    } tabla[] = {
        {"BJ", {"CTA_BAJDB", " No Existe la Cuenta de Pérdida por Baja DB en la Base de Datos Contable "}},
        {"AJ", {"CTA_BAJDB", " No Existe la Cuenta de Pérdida por Baja DB en la Base de Datos Contable "}},
        {"PE", {"CTA_BAJPDB", " No Existe la Cuenta de Pérdida por Baja DB en la Base de Datos Contable "}},
        {"HU", {"CTA_BAJPDB", " No Existe la Cuenta de Pérdida por Baja DB en la Base de Datos Contable "}},
        {"TF", {"CTA_TRANSFERENCIA", " No Existe la Cuenta de Transferencia en la Base de Datos Contable "}},
        {"SB", {"CTA_SUBVENCION", " No Existe la Cuenta de Subvencion en la Base de Datos Contable "}},
        {"TR", {"CTA_TRASPASO", " No Existe la Cuenta de Traspaso en la Base de Datos Contable "}},
    };
    for (const auto& fila : tabla)
        if (tipoSal == QLatin1String(fila.tipo))
            return fila.cuenta;
    return std::nullopt;
}

std::optional<TParMemorandoSalida> ParMemorandoSalida(const QString& tipoSal, double valorNeto, bool costoHistorico,
                                                      bool implementacion) {
    const bool conValor = valorNeto != 0 || costoHistorico;
    if (es(tipoSal, {"PE", "HU"}))
        return TParMemorandoSalida{
            "CTA_BNPERDDB", "CTA_BNPERCR", "No Existe la Cuenta de Bien Perdido DB En el Grupo Contable ",
            " No Existe la Cuenta de Bien Inservible o Destruido CR En el Grupo Contable ", conValor};
    if (tipoSal == u"DO")
        return TParMemorandoSalida{"CTA_ORDENDONADB", "CTA_ORDENDONACR",
                                   "No Existe la Cuenta de Orden Donacion DB En el Grupo Contable ",
                                   " No Existe la Cuenta de Orden Donacion CR En el Grupo Contable ", conValor};
    if (es(tipoSal, {"BJ", "AJ"}))
        return TParMemorandoSalida{"CTA_BNINSDB", "CTA_BNINSCR",
                                   "No Existe la Cuenta de Bien Inservible o destruido DB En el Grupo Contable ",
                                   " No Existe la Cuenta de Bien Inservible o destruido CR En el Grupo Contable o en "
                                   "la Base de Datos Contable ",
                                   !implementacion};
    return std::nullopt;
}

TAjusteSalida AjusteSalida(const QString& tipoSal) {
    if (es(tipoSal, {"HU", "PE", "BJ"}))
        return TAjusteSalida::Acumulado;
    if (es(tipoSal, {"TR", "AJ", "LS", "CO"}))
        return TAjusteSalida::Apertura;
    return TAjusteSalida::Ninguno;
}

TParCuentas ParAjusteLugar(bool enBodega) {
    return enBodega ? TParCuentas{"CTA_AJUBDB", "CTA_AJUBCR"} : TParCuentas{"CTA_AJUSDB", "CTA_AJUSCR"};
}

QString TextoSalida(bool implementacion) {
    return QStringLiteral("Salida ") + (implementacion ? QStringLiteral("por implementacion ") : QString()) +
           QStringLiteral("desde Dozaviv Izuvi Numero ");
}

bool SumasBalanceadas(double debitos, double creditos) {
    return TLib::FormatoTxt(QStringLiteral("###,###,##0.00"), debitos) ==
           TLib::FormatoTxt(QStringLiteral("###,###,##0.00"), creditos);
}
