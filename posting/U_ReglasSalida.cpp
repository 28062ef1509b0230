/*
 * Pure decision rules for exit vouchers, with no database access and no state beyond constant
 * tables. A tenure mark is normalised first, and the result then feeds the choice of inventory
 * account and of its counterpart. The exit kind, a two-letter code, selects the cost, net-value
 * and memorandum accounts through tables or lists of codes, and also the group of inflation
 * adjustments. A kind without an entry gives an empty optional, so callers must test it before
 * reading the accounts.
 */
#include "posting/U_ReglasSalida.h"

#include "app/U_Lib.h"

#include <QStringList>

#include <cmath>

namespace {

// Matches whole codes exactly, so a lower-case or padded kind such as "bj" or "BJ " finds nothing.
bool es(const QString& tipo, std::initializer_list<const char*> tipos) {
    for (const char* t : tipos)
        if (tipo == QLatin1String(t))
            return true;
    return false;
}

} // namespace

// Trimming matters because the other functions compare tenures exactly: " C " would not count as
// comodato until it becomes "C".
QString TenenciaSalida(const QString& leasing) {
    const QString t = leasing.trimmed();
    return t.isEmpty() ? QStringLiteral("N") : t;
}

bool TenenciaComodato(const QString& tenencia) {
    return tenencia == u"C" || tenencia == u"EC";
}

// Expects a tenure already passed through TenenciaSalida: an empty string is not "N" and would get
// CTA_INV_CO. Tenure is decided before place, so `enBodega`, `reintegrado` and `conBone` count
// only for own assets.
const char* ColumnaInventarioSalida(const QString& tenencia, bool enBodega, bool reintegrado, bool conBone) {
    if (tenencia == u"L")
        return "CTA_INV_LE";
    if (tenencia != u"N")
        return "CTA_INV_CO";
    if (!enBodega)
        return "CTA_INV";
    // Both flags are needed; a reinstated asset with `conBone` false stays on CTA_INV_BO.
    return reintegrado && conBone ? "CTA_INV_BONE" : "CTA_INV_BO";
}

bool SalidaDaDeBaja(const QString& tipoSal) {
    return es(tipoSal, {"HU", "PE", "BJ", "TR", "DO", "AJ", "TF", "SB"});
}

std::optional<TParCostoSalida> ParCostoSalida(const QString& tipoSal, const QString& tenencia) {
    // Some names hold accented letters, so they have to be decoded with the source's encoding and
    // not as Latin-1, unlike the plain ASCII kind codes.
    static const struct {
        const char* tipo;
        TParCostoSalida par;
    } tabla[] = {
        {"LS", {.debito = "CTA_INV_LE", .nombre = " Inventario Leasing ", .lineaCosto = true}},
        {"CO", {.debito = "CTA_INV_CO", .nombre = " Inventario Comodato ", .lineaCosto = true}},
        {"BJ", {.debito = "CTA_BAJDB", .nombre = " Pérdida por Baja (Inservible) ", .lineaCosto = false}},
        {"AJ", {.debito = "CTA_BAJDB", .nombre = " Pérdida por Baja (Inservible) ", .lineaCosto = false}},
        {"HU", {.debito = "CTA_BAJDB", .nombre = " Pérdida por Baja (Inservible) ", .lineaCosto = false}},
        {"PE", {.debito = "CTA_BAJDB", .nombre = " Pérdida por Baja (Inservible) ", .lineaCosto = false}},
        {"TF", {.debito = "CTA_TRANSFERENCIA", .nombre = " Salida por Transferencia ", .lineaCosto = false}},
        {"SB", {.debito = "CTA_SUBVENCION", .nombre = " Salida por Subvencion ", .lineaCosto = false}},
        {"TR", {.debito = "CTA_TRASPASO", .nombre = " Traspaso (CR-Inventario) ", .lineaCosto = false}},
        {"DO", {.debito = "CTA_DONADB", .nombre = " Donación (CR-Inventario) ", .lineaCosto = true}},
    };
    for (const auto& fila : tabla) {
        if (tipoSal != QLatin1String(fila.tipo))
            continue;
        // Works on a copy because the table is static and shared by every call.
        TParCostoSalida par = fila.par;
        // Only kinds without a cost line are redirected, so "DO", "LS" and "CO" keep their own
        // account. For example "BJ" with tenure "EC" changes from CTA_BAJDB without a line to
        // CTA_ORDENTCOCR with one, and keeps its name for the warning.
        if (TenenciaComodato(tenencia) && !par.lineaCosto)
            par = {.debito = "CTA_ORDENTCOCR", .nombre = par.nombre, .lineaCosto = true};
        return par;
    }
    return std::nullopt;
}

std::optional<TCuentaNetoSalida> CuentaNetoSalida(const QString& tipoSal) {
    static const struct {
        const char* tipo;
        TCuentaNetoSalida cuenta;
    } tabla[] = {
        {"BJ",
         {.columna = "CTA_BAJDB",
          .noExiste = " No Existe la Cuenta de Pérdida por Baja DB en la Base de Datos Contable "}},
        {"AJ",
         {.columna = "CTA_BAJDB",
          .noExiste = " No Existe la Cuenta de Pérdida por Baja DB en la Base de Datos Contable "}},
        {"PE",
         {.columna = "CTA_BAJPDB",
          .noExiste = " No Existe la Cuenta de Pérdida por Baja DB en la Base de Datos Contable "}},
        {"HU",
         {.columna = "CTA_BAJPDB",
          .noExiste = " No Existe la Cuenta de Pérdida por Baja DB en la Base de Datos Contable "}},
        {"TF",
         {.columna = "CTA_TRANSFERENCIA",
          .noExiste = " No Existe la Cuenta de Transferencia en la Base de Datos Contable "}},
        {"SB",
         {.columna = "CTA_SUBVENCION", .noExiste = " No Existe la Cuenta de Subvencion en la Base de Datos Contable "}},
        {"TR",
         {.columna = "CTA_TRASPASO", .noExiste = " No Existe la Cuenta de Traspaso en la Base de Datos Contable "}},
    };
    for (const auto& fila : tabla)
        if (tipoSal == QLatin1String(fila.tipo))
            return fila.cuenta;
    // Reached by "DO", which disposes of the asset but has no net-value account here, and by "LS",
    // "CO" and unknown kinds.
    return std::nullopt;
}

std::optional<TParMemorandoSalida> ParMemorandoSalida(const QString& tipoSal, double valorNeto, bool costoHistorico,
                                                      bool implementacion) {
    // The net value is compared with zero exactly, without rounding, so 0.004 or a negative value
    // still counts. A fully depreciated asset, with net value 0, gets the pair only when the
    // historical cost is kept.
    const bool conValor = valorNeto != 0 || costoHistorico;
    if (es(tipoSal, {"PE", "HU"}))
        return TParMemorandoSalida{.debito = "CTA_BNPERDDB",
                                   .credito = "CTA_BNPERCR",
                                   .noExisteDebito = "No Existe la Cuenta de Bien Perdido DB En el Grupo Contable ",
                                   .noExisteCredito =
                                       " No Existe la Cuenta de Bien Inservible o Destruido CR En el Grupo Contable ",
                                   .escribir = conValor};
    if (tipoSal == u"DO")
        return TParMemorandoSalida{.debito = "CTA_ORDENDONADB",
                                   .credito = "CTA_ORDENDONACR",
                                   .noExisteDebito = "No Existe la Cuenta de Orden Donacion DB En el Grupo Contable ",
                                   .noExisteCredito = " No Existe la Cuenta de Orden Donacion CR En el Grupo Contable ",
                                   .escribir = conValor};
    // These two ignore the net value. At implementation the pair is still returned, with
    // `escribir` false, which differs from the empty result of a kind that has no pair.
    if (es(tipoSal, {"BJ", "AJ"}))
        return TParMemorandoSalida{
            .debito = "CTA_BNINSDB",
            .credito = "CTA_BNINSCR",
            .noExisteDebito = "No Existe la Cuenta de Bien Inservible o destruido DB En el Grupo Contable ",
            .noExisteCredito = " No Existe la Cuenta de Bien Inservible o destruido CR En el Grupo Contable o en "
                               "la Base de Datos Contable ",
            .escribir = !implementacion};
    return std::nullopt;
}

TAjusteSalida AjusteSalida(const QString& tipoSal) {
    if (es(tipoSal, {"HU", "PE", "BJ"}))
        return TAjusteSalida::Acumulado;
    if (es(tipoSal, {"TR", "AJ", "LS", "CO"}))
        return TAjusteSalida::Apertura;
    // "DO", "TF" and "SB" end here although they dispose of the asset, as does any unknown kind.
    return TAjusteSalida::Ninguno;
}

TParCuentas ParAjusteLugar(bool enBodega) {
    return enBodega ? TParCuentas{.debito = "CTA_AJUBDB", .credito = "CTA_AJUBCR"}
                    : TParCuentas{.debito = "CTA_AJUSDB", .credito = "CTA_AJUSCR"};
}

QString TextoSalida(bool implementacion) {
    // Each fragment carries its own trailing space, so leaving out the middle one keeps single
    // spacing and the number can be appended directly.
    return QStringLiteral("Salida ") + (implementacion ? QStringLiteral("por implementacion ") : QString()) +
           QStringLiteral("desde Dozaviv Izuvi Numero ");
}

bool SumasBalanceadas(double debitos, double creditos) {
    // Comparing the formatted texts ignores binary noise from adding doubles: 0.1 + 0.2 is not
    // equal to 0.3 as a double, but both match once shown as 0.30.
    return TLib::FormatoTxt(QStringLiteral("###,###,##0.00"), debitos) ==
           TLib::FormatoTxt(QStringLiteral("###,###,##0.00"), creditos);
}
