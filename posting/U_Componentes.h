#pragma once
// The components of a compound asset brought in by an entry line: the arithmetic of their shares,
// and the writer that creates them as assets of their own inside the entry's posting and deletes
// them on its reversal.

#include <QDate>
#include <QString>
#include <QVariant>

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

// The principal's values a component takes its share of.
struct TValoresComponente {
    double valor = 0;            // purchase value
    double valorNiif = 0;        // purchase value in the second books
    double depreciacion = 0;     // opening depreciation
    double depreciacionNiif = 0; // opening depreciation in the second books
};

// Each component's share of the principal's values by whole percentages that add up to 100: the
// percentage of each value rounded to two decimals, the last component with a percentage taking
// exactly what the others left, so that the shares add up to the whole.
std::vector<TValoresComponente> RepartirComponentes(const std::vector<int>& porcentajes,
                                                    const TValoresComponente& total);

// The writer of one posting: its statements prepared once and the created periods read once, for
// every line of the entry.
class TComponentes {
public:
    TComponentes(TGlobalC& global, db::Transaction& transaccion);
    ~TComponentes();
    TComponentes(const TComponentes&) = delete;
    TComponentes& operator=(const TComponentes&) = delete;

    // Creates the components of the entry line, after its asset got its purchase value: nothing for
    // a line without component rows or whose asset lacks a balance row of the working period in
    // either book. False after its warning box, with the warnings flag set: percentages that do not
    // add up to 100, a component whose code is already an asset, or a statement refused.
    bool Crear(const QVariant& detransaid);
    // Deletes the components the line created (the principal's code, "-" and each of the line's
    // component codes), their balance rows and companion rows with them; the principal stops being
    // one when no component is left. False after its warnings-file line, with the flag set, when
    // the database refuses one (it has movements).
    bool Eliminar(const QVariant& detransaid);

private:
    db::Statement& Sentencia(const QString& sql);
    // The (year, month) pairs of the balance rows from the entry's month to the last created
    // period; the entry's own when there is none.
    const std::vector<std::pair<int, QString>>& Periodos(const QDate& fecha);
    bool Advertir(const QString& texto);

    TGlobalC& m_global;
    db::Transaction& m_transaccion;
    std::map<QString, std::unique_ptr<db::Statement>> m_sentencias;
    std::optional<QDate> m_fechaPeriodos;
    std::vector<std::pair<int, QString>> m_periodos;
};
