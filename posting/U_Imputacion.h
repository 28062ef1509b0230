#pragma once

#include "posting/U_ReglaImputacion.h"

#include <QDate>
#include <QString>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TGlobalC;

namespace db {
class Statement;
class Transaction;
} // namespace db

// The movement summary by account (IMPUTACI) and the movement columns of the balance rows of the
// working month, kept inside the caller's transaction: a posting applies its document, the
// rebuild recreates the month. Month m is the working month as a calendar month, year y the
// working year. Database errors reach the caller, who rolls the transaction back.
class TImputacion {
public:
    TImputacion(db::Transaction& transaccion, const TGlobalC& global);
    ~TImputacion();
    TImputacion(const TImputacion&) = delete;
    TImputacion& operator=(const TImputacion&) = delete;

    // "0" rebuilds month m; any other id applies the posted lines of that document, "asentar"
    // with sign + and any other action with sign -. In this order: the rebuild's preparation,
    // the opening rows, the lines, the seeding (rebuild only) and the reclassifications.
    void Recalcular(const QString& transaid, const QString& accion);

    // The previous month's closing balances of the inventory accounts, written while the summary
    // has no month before m.
    void SaldoInicial();
    // The improvement, leasing and comodato accounts in their seeding months.
    void AumentosLeasingComodato();
    // Reclassifications between accounting groups: one document, or the month's ("0").
    void Reclasificacion(const QString& transaid, const QString& accion);

private:
    // What the month's movements add to each account: in, out.
    using TSumas = std::map<int, std::pair<double, double>>;

    void PrepararReconstruccion();
    // Per balance row of the month, what each movement column adds (unset: not named).
    using TFilas = std::map<int, std::array<std::optional<double>, kColumnasMovimiento>>;

    void AplicarLineas(const QString& transaid, int signo);
    // The posted lines the reconstruction (or the document) applies, with the groups and services
    // they name, each read once.
    std::vector<std::pair<int, TLineaImputacion>> LeerLineas(const QString& transaid, int signo);
    // Each named column becomes its old value (0 when null) plus the row's movement.
    void EscribirFilas(const TFilas& filas);
    // Adds the sums to the accounts' rows of month m, creating the missing ones.
    void EscribirCuentas(const TSumas& sumas);
    // The in and out amounts added to the account's row of month m, created when missing.
    void SumarCuenta(int cuenta, double entra, double sale);
    void SembrarMejoras();
    void SembrarLeasingComodato(bool leasing);
    // Whether month m is the seeding month the setting names; an empty setting is set to it.
    bool MesSiembra(const QString& clave);
    std::optional<int> Bodega();

    db::Transaction& m_transaccion;
    const TGlobalC& m_global;
    QString m_mes; // "01".."12"
    int m_ano = 0;
    QString m_mesAnterior;
    int m_anoAnterior = 0;
    QDate m_primerDia;          // of month m
    QDate m_primerDiaSiguiente; // of the month after m
    QDate m_ultimoDiaAnterior;  // of the month before m
    std::unique_ptr<db::Statement> m_suma;
};
