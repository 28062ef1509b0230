#pragma once

#include "posting/U_ReglasComprobante.h"

#include <QString>

#include <optional>

// The choices of the exit vouchers ("SC") that need no database: the inventory account by tenure
// and place, and the accounts and texts of each exit kind. Accounts are GCMAT column names.

// The tenure of a balance row: empty read as "N" (own).
QString TenenciaSalida(const QString& leasing);
// Given in comodato: "C" or "EC".
bool TenenciaComodato(const QString& tenencia);

// The inventory account credited with the cost: in leasing ("L") CTA_INV_LE; any other tenure but
// own CTA_INV_CO; an own asset out of the warehouse CTA_INV; one in the warehouse CTA_INV_BO, or
// CTA_INV_BONE when it was reinstated and `conBone` (the group has that account, or the builder
// allows no fallback).
const char* ColumnaInventarioSalida(const QString& tenencia, bool enBodega, bool reintegrado, bool conBone);

// The kinds that dispose of the asset: their voucher cancels its depreciation and books the net
// value ("HU", "PE", "BJ", "TR", "DO", "AJ", "TF", "SB").
bool SalidaDaDeBaja(const QString& tipoSal);

// The counterpart of the inventory credit. `lineaCosto`: the debit line with the cost is written;
// otherwise the kind's depreciation and net-value lines carry the debit. `nombre` is the account's
// name in "Debe parametrizar la Cuenta de" + nombre + "del grupo ". An asset given in comodato
// ("C", "EC") has no depreciation or net value here, so its write-off, adjustment, theft, loss,
// traspaso, transfer and subsidy balance the cost on CTA_ORDENTCOCR.
struct TParCostoSalida {
    TPorNombre porNombre{};
    const char* debito;
    const char* nombre;
    bool lineaCosto;
};
std::optional<TParCostoSalida> ParCostoSalida(const QString& tipoSal, const QString& tenencia);

// The account of the net value of a disposing kind (none for a donation) and its text of a blank
// or missing account, followed by the code.
struct TCuentaNetoSalida {
    TPorNombre porNombre{};
    const char* columna;
    const char* noExiste;
};
std::optional<TCuentaNetoSalida> CuentaNetoSalida(const QString& tipoSal);

// The memorandum pair of the disposing kind, with its texts, and whether it is written: the lost
// and stolen, and the donated, when the net value is not zero or the historical cost is kept; the
// written off and adjusted unless the exit was recorded at the system's implementation.
struct TParMemorandoSalida {
    TPorNombre porNombre{};
    const char* debito;
    const char* credito;
    const char* noExisteDebito;
    const char* noExisteCredito;
    bool escribir;
};
std::optional<TParMemorandoSalida> ParMemorandoSalida(const QString& tipoSal, double valorNeto, bool costoHistorico,
                                                      bool implementacion);

// Which inflation adjustments the kind moves: the accumulated ones ("HU", "PE", "BJ"), the opening
// ones ("TR", "AJ", "LS", "CO") or none.
enum class TAjusteSalida { Ninguno, Acumulado, Apertura };
TAjusteSalida AjusteSalida(const QString& tipoSal);
// The service-or-warehouse adjustment pair (debit, credit) of the asset's place.
struct TParCuentas {
    TPorNombre porNombre{};
    const char* debito;
    const char* credito;
};
TParCuentas ParAjusteLugar(bool enBodega);

// The voucher's description before the number.
QString TextoSalida(bool implementacion);

// Whether the debit and credit sums agree as shown with two decimals ("###,###,##0.00").
bool SumasBalanceadas(double debitos, double creditos);
