#pragma once

#include "app/U_Periodo.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace db {
class Attachment;
class Transaction;
} // namespace db

// The rules every reader and writer of the asset tables shares (MATERIAL, MATERIALSELF and the
// balance rows of both books, SALAJUSTES and SALAJUSTESNIIF): which months a new asset gets, which
// rows a change from the working period on rewrites, the month totals and net value of a row, the
// inventory account of a month, and the write of a column group of the companion row.

// The working period as the balance rows read it: month "00" as "01", "13" as "12".
TPeriodo PeriodoDeSaldos(const TPeriodo& trabajo);

// The months of a new asset's rows in one book: those from the working period (read as above) to
// the last created period, both included, that the book already holds (`existe` answers for one
// month), in ascending order; the working period alone when none does (or no period was created).
std::vector<TPeriodo> MesesNuevoActivo(const TPeriodo& trabajo, const std::optional<TPeriodo>& ultimoCreado,
                                       const std::function<bool(const TPeriodo&)>& existe);
// The same on a balance table ("SALAJUSTES" or "SALAJUSTESNIIF"), inside the save's transaction:
// each candidate month is looked up through the table's (ANO, MES) index, never by reading its rows.
std::vector<TPeriodo> MesesNuevoActivo(db::Transaction& transaccion, const QString& tabla, const TPeriodo& trabajo,
                                       const std::optional<TPeriodo>& ultimoCreado);

// Whether a change made from the working period on rewrites the row of that period: the row's
// period is on or after the working period (read as above); a month "00" row never is.
bool CambiaDesde(const TPeriodo& fila, const TPeriodo& trabajo);
// Sets the columns (names checked against the table) in every row of the asset in the balance
// table that a change from the working period on rewrites; the other rows keep their values.
// Gives the number of rows written.
int CambiarDesde(db::Transaction& transaccion, const QString& tabla, const QVariant& matId, const TPeriodo& trabajo,
                 const QList<QPair<QString, QVariant>>& columnas);

// The movements of a month, or the accumulated values before it (an empty column read as 0).
struct TMovimientos {
    double ajustexinf = 0, aumento = 0, disminucion = 0, ajusteadep = 0, depreciacion = 0, deterioro = 0;
};
// One balance row's amounts: its cost (VALORCOMP or VALORCOMPNIIF), the month's movements and
// the accumulated values before the month (the SA... columns).
struct TSaldoMes {
    double costo = 0;
    TMovimientos mes;
    TMovimientos acumulado;
};
// Each total of the month: the accumulated value plus the month's movement.
TMovimientos TotalesMes(const TSaldoMes& saldo);
// The asset's net value in that row's book: the cost plus the inflation-adjustment and increase
// totals, less the decrease, depreciation-adjustment, depreciation and impairment totals and the
// write-off value, rounded to two decimals by the cascading rounding; 0 for a written-off asset.
double ValorNeto(const TSaldoMes& saldo, double valorBaja, bool dadoDeBaja);

// The inventory accounts of an accounting group (ids of PLANCUENTAS; null or 0 when not set).
struct TCuentasInventario {
    QVariant CTA_INV, CTA_INV_LE, CTA_INV_CO, CTA_INV_BO, CTA_INV_BONE, CTA_INGRESOVTA;
};
// The flags of the month's row that choose among them, as stored (null reads as "N", the tenure
// empty when null), and REINTEGRADO of the asset.
struct TBanderasMes {
    QString BIEN_VTA, ENSERVICIO, LEASING, REINTEGRADO;
};
// Held for sale: CTA_INGRESOVTA; in service: CTA_INV for the own tenure, CTA_INV_LE for "L" and
// "EL", CTA_INV_CO for any other; in the warehouse: CTA_INV_BONE for a returned asset whose group
// has it, else CTA_INV_BO.
QVariant CuentaInventario(const TCuentasInventario& cuentas, const TBanderasMes& banderas);

// Writes a column group of an asset's companion row in MATERIALSELF: one UPDATE OR INSERT ...
// MATCHING (MATID) of MATID and the columns (names checked against the table, values bound), so
// an existing row keeps the other groups' columns and a missing one is made. When another user's
// first insert of the same asset takes the key meanwhile, the write is tried once more, then
// finding the row. Errors reach the caller as db::Error.
void GrabarMaterialSelf(db::Transaction& transaccion, const QVariant& matId,
                        const QList<QPair<QString, QVariant>>& columnas);
// The same in a transaction of its own.
void GrabarMaterialSelf(db::Attachment& base, const QVariant& matId, const QList<QPair<QString, QVariant>>& columnas);
