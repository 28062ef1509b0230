#pragma once

#include "posting/U_ReglasComprobante.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstddef>
#include <map>
#include <memory>
#include <optional>

class TAsiento;
struct TTextosAsiento;
class TEstadoAsiento;
class TGlobalC;

namespace db {
class Statement;
class Transaction;
} // namespace db

// What the postings of exit confirmations ("CS") and exit reactivations ("RB") share.

// The texts of the kind's posting with its failure prefix.
TTextosAsiento TextosConFalla(const QString& tipomov, const QString& falla);
// The document's TIPOSAL, trimmed.
QString TipoSalida(TEstadoAsiento& estado, db::Transaction& transaccion, const QString& transaId);
// The write-off check: when a line's asset (in line order) has no write-off date, the error box
// "Advertencia, Activo " + its code + ", no se ha realizado baja" and true (refused).
bool SinBaja(TAsiento& asiento);
// The code of the first line's asset that is in no line of an exit document ("SA", posted or not)
// of one of the kinds given; empty when every asset is.
QString ActivoSinSalida(TAsiento& asiento, const QStringList& tipos);
// The document's origin becomes the main warehouse service (GAF_SERBODEGA); false after its
// warning when that setting names no service.
bool OrigenBodega(TAsiento& asiento);
// How many of the document's lines have an asset with a balance row in the working period (and,
// with `sinExclusion`, no exclusion date).
int LineasConSaldo(TAsiento& asiento, bool sinExclusion);

// A memorandum pair of a kind of exit: its two group columns, in the order they are looked up, and
// the texts of their missing accounts (the first followed by the group part, the second by the
// account's code).
struct TParTipo {
    TPorNombre porNombre{};
    const char* tipos[2] = {};
    const char* primera = nullptr;
    const char* segunda = nullptr;
    const char* faltaPrimera = nullptr;
    const char* faltaSegunda = nullptr;
};

// The pair of the kind among those given; null when the kind has none.
template <std::size_t N> const TParTipo* ParDelTipo(const TParTipo (&pares)[N], const QString& tipoSal) {
    for (const TParTipo& p : pares)
        for (const char* t : p.tipos)
            if (t && tipoSal == QLatin1String(t))
                return &p;
    return nullptr;
}

// The amount brought to two decimals.
double Centavos(double valor);

// The separator of a group part: the group's code, this text and the account's code.
inline QString GrupoOContable() {
    return QStringLiteral(" o en la Base de Datos Contable ");
}
