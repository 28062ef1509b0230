#pragma once
// The entry into service ("EN"): its posting and reversal, the guard against other documents that
// hold its assets, the automatic exclusion of its cheap movable assets and the automatic exits
// that move its assets on to their services. TGLobalAC::AsentarEntrada and
// TGLobalAC::GenerarSalidasAutomaticas call into it.

#include <QString>
#include <QStringList>

#include <functional>

class TAsiento;
struct TContextoAsiento;
class TGLobalAC;
class TGlobalC;

// The postings of other kinds that the entry's posting runs joined to its own (TAsiento::UnirA),
// each answering as its kind's routine on the engine does: the reversal of an automatic exit (true
// when completed) and the posting of the automatic exclusion (true when not completed).
struct TAsientosUnidos {
    using TRutina =
        std::function<bool(const TAsiento& llamador, const QString& transaid, bool asentar, bool interactivo)>;
    TRutina salida;
    TRutina exclusion;
};

// The entry's routines on the state module they work on and the engine whose checks, voucher and
// other postings they call.
class TAsentarEntrada {
public:
    TAsentarEntrada(TGlobalC& global, const TGLobalAC& motor) noexcept : m_global(global), m_motor(motor) {}

    // See TGLobalAC::AsentarEntrada; the automatic exits are reversed and the automatic exclusion
    // posted through `unidos`.
    bool Asentar(const QString& transaid, bool asentar, bool interactivo, const TAsientosUnidos& unidos) const;
    // See TGLobalAC::GenerarSalidasAutomaticas.
    QStringList GenerarSalidasAutomaticas(const QString& transaid, bool interactivo) const;

private:
    // The guard against other documents. Posting (asentar): a posted document other than the entry
    // with a line for one of its assets refuses. Reversal: such a document not made by another one
    // refuses; when a posted automatic exit of the entry shares an asset, the user is asked whether
    // they may all be removed. True when refused, after its box. Reads only.
    static bool ReversarSalidasAutomaticas(const TContextoAsiento& contexto, const QString& transaid, bool asentar);
    // Reverses (each exit's reversal joined to the entry's posting `asiento` through `reversarSalida`) and
    // deletes the automatic exits of the entry inside that posting's transaction, highest number
    // first, stepping back the numbering "SA" while they are its last numbers; the audit rows are
    // written after the commit. True when refused (an exit dated outside the working period, or one
    // whose reversal did not complete), after its message; the caller then rolls back.
    bool EliminarSalidasAutomaticas(const TAsiento& asiento, const QString& transaid,
                                    const TAsientosUnidos::TRutina& reversarSalida) const;
    // Creates and posts (its posting joined to the entry's posting `asiento` through `asentarExclusion`)
    // the automatic exclusion of the entry's cheap movable lines, inside that posting's
    // transaction. `fallo` is set, after the warnings-file line, when the exclusion could not be
    // written or its posting failed other than by its checks; an exclusion its checks refuse stays
    // pending.
    void GenerarExclusionAutomatica(const TAsiento& asiento, const QString& transaid, bool asentar, bool& fallo,
                                    bool interactivo, const TAsientosUnidos::TRutina& asentarExclusion) const;

    TGlobalC& m_global;
    const TGLobalAC& m_motor;
};
