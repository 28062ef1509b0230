#pragma once

#include "platform/db/SideReads.h"
#include "posting/U_CalculoDepreciacion.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace db {
class Statement;
} // namespace db
class TGLobalAC;
class TGlobalC;

// The main window's command "Recalcular Saldos": once the configuration is complete, the working
// period open, the backup reminder shown and the user has said Yes, and with the warehouse
// service configured and the warnings file open, the month's movements of the assets with posted
// valuation or impairment lines and then every asset's accumulated columns are rebuilt in one
// transaction on the company database. The ending says whether warnings were written, and the
// audit row follows the commit. A database error rolls everything back and its text is shown.
void RecalcularSaldos(TGlobalC& global, const TGLobalAC& motor);

// The lowest and the highest asset id; none without assets.
std::optional<std::pair<int, int>> ExtremosActivos(db::Transaction& transaccion);

// The reads of LeerPorActivos, started at once and met by resultados(), so that the caller may go
// on with its own connection meanwhile.
template <class R> class TLecturaPorActivos {
public:
    TLecturaPorActivos(db::Transaction& transaccion, std::function<R(db::Transaction&, const db::KeyRange&)> leer) {
        if (const std::optional<std::pair<int, int>> ids = ExtremosActivos(transaccion))
            m_lecturas.emplace(transaccion, ids->first, ids->second, std::move(leer));
    }
    std::vector<R> resultados(db::Transaction& transaccion) {
        return m_lecturas ? m_lecturas->results(transaccion) : std::vector<R>();
    }

private:
    std::optional<db::RangeReads<R>> m_lecturas;
};

// What `leer` gives for each range of the assets' ids, the ranges read side by side
// (db::RangeReads) while the caller waits; none without assets.
template <class R>
std::vector<R> LeerPorActivos(db::Transaction& transaccion,
                              std::function<R(db::Transaction&, const db::KeyRange&)> leer) {
    return TLecturaPorActivos<R>(transaccion, std::move(leer)).resultados(transaccion);
}

// The movements of a book's rows (alias E) that meet a condition, summed per asset and, with
// `porFechaVenta`, per sale classification too, by one grouped read that walks the rows in the
// order of their key: the sums of each asset with the classification they share (an invalid one
// for the rows never classified, which count as classified on the first day of the year 1000).
// `depreciacion` is the expression summed as the depreciation.
class TSumasLibro {
public:
    TSumasLibro(db::Transaction& transaccion, const QString& tabla, const QString& condicion,
                const QVariantList& valores, bool porFechaVenta);
    // The same sums, read by ranges of assets side by side (db::SideReads), each in a snapshot of
    // its own: for a caller whose transaction has changed none of the rows the condition takes.
    static TSumasLibro PorRangos(db::Transaction& transaccion, const QString& tabla, const QString& condicion,
                                 const QVariantList& valores, bool porFechaVenta);
    // The grouped statement the sums are read by, its columns named MATID, FECHAVENTA (with
    // `porFechaVenta`), AJUSTEXINF, AUMENTO, DISMINUCION, AJUSTEADEP, DETERIORO, DEPRECIACION, so
    // that a statement of one asset can join it as a table of its own.
    static QString consulta(const QString& tabla, const QString& condicion, bool porFechaVenta);
    // The sums of the asset for the classification, zeros when it has no row.
    TMovimientosLibro de(int matId, const QDateTime& fechaVenta = {}) const;
    // The sums of the asset over every classification.
    TMovimientosLibro total(int matId) const;
    // The classification of column i of the statement as the sums key it: COALESCE(FECHABIEN_VTA,
    // first day of the year 1000) is read as invalid for that first day.
    static QString fechaVenta(const QString& alias);
    static QDateTime leerFechaVenta(const db::Statement& q, int i);

private:
    friend class TSumasPorRangos;
    TSumasLibro() = default;
    // The grouped statement, by asset and by the classification expression given when there is one.
    static QString agrupada(const QString& tabla, const QString& condicion, const QString& clasificacion);
    struct TGrupo {
        QDateTime fechaVenta;
        TMovimientosLibro sumas;
    };
    QHash<int, std::vector<TGrupo>> m_grupos;
};

// The sums of TSumasLibro::PorRangos, started at once and met by sumas(), so that the caller may
// read its own rows meanwhile.
class TSumasPorRangos {
public:
    TSumasPorRangos(db::Transaction& transaccion, const QString& tabla, const QString& condicion,
                    const QVariantList& valores, bool porFechaVenta);
    TSumasLibro sumas(db::Transaction& transaccion);

private:
    TLecturaPorActivos<TSumasLibro> m_lectura;
};
