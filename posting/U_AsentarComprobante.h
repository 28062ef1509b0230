#pragma once

#include <QString>

#include <map>
#include <memory>
#include <vector>

class TEstadoAsiento;

namespace db {
class Attachment;
class Statement;
class Transaction;
} // namespace db

// One value looked up by a key (the first column of the statement's first row, as text; empty
// when there is none), asked of the database once per key within a transaction.
class TValorPorLlave {
public:
    TValorPorLlave(db::Attachment& base, db::Transaction& transaccion, const QString& sql);
    ~TValorPorLlave();
    TValorPorLlave(const TValorPorLlave&) = delete;
    TValorPorLlave& operator=(const TValorPorLlave&) = delete;
    QString Valor(const QString& llave);

private:
    db::Transaction& m_transaccion;
    std::unique_ptr<db::Statement> m_sentencia;
    std::map<QString, QString> m_valores;
};

// Posting of a voucher inside the accounting database for government entities and state-owned
// companies (types "O" and "E"): its posting date and the account balances SALCUENTAS, or the
// accounting database's own procedure when its GASENPROCCONTA is "S". Every statement runs in the
// caller's transaction (over both databases, or on the accounting one), which the caller commits,
// or rolls back on a false result; nothing is committed here. The accounting audit row of a posting
// done in the program is written once that transaction has committed.
//
// A voucher is posted only while its FECASENT is empty and un-posted only while it is set, so that
// no amount is counted twice or taken away without having been added.
class TAsentarComprobante {
public:
    TAsentarComprobante(TEstadoAsiento& global, db::Transaction& transaccion);
    ~TAsentarComprobante();
    TAsentarComprobante(const TAsentarComprobante&) = delete;
    TAsentarComprobante& operator=(const TAsentarComprobante&) = delete;

    // Posts (asentar) or un-posts the voucher. False after the user has been told why.
    bool AsentarComprobante(const QString& movId, bool asentar);
    // Whether the voucher's debits equal its credits within class 0, within the memorandum classes
    // 8 and 9, and within classes 1 to 7 (amounts of auxiliary accounts, rounded to cents).
    bool VerificarBalanceClases(const QString& movId);
    // Carries one amount into the balance row of branch, area, centre, third party and account:
    // the month column ("TOTDB" or "TOTCR" followed by the month "00".."13") gains the amount
    // (loses it when reversing), and the thirteen opening balances are recomputed from the row as
    // locked. The row is created with zero amounts the first time. std::invalid_argument for any
    // other column.
    void ActualizarSalCuentas(const QString& sucId, const QString& areadId, const QString& cenId, const QString& terId,
                              const QString& pucId, const QString& mes, const QString& columna, const QString& valor,
                              bool asentar);

private:
    bool AsentarPorProcedimiento(const QString& movId, bool asentar);
    db::Statement& Sentencia(const QString& sql);

    TEstadoAsiento& m_global;
    db::Transaction& m_transaccion;
    std::map<QString, std::unique_ptr<db::Statement>> m_sentencias;
    TValorPorLlave m_pucIds;
};
