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
// The document's lines as the checks of a confirmation or reactivation read them, in one statement:
// the code of the first line's asset (in line order) that fails each check, empty when none does
// (none at all for the confirmation check), and how many lines have an asset with a balance row in
// the working period.
struct TActivosSalida {
    QString sinBaja;                   // no write-off date
    QString sinSalida;                 // in no line of an exit document ("SA", posted or not) of the kinds given
    std::optional<QString> confirmado; // an exit confirmation, and a balance row in the working period
    int conSaldo = 0;
    int conSaldoSinExclusion = 0; // of those, the assets without an exclusion date
};
// With no kinds given the exit check is not read.
TActivosSalida LeerActivosSalida(TAsiento& asiento, const QStringList& tipos);
// The write-off check: when a line's asset has no write-off date, the error box
// "Advertencia, Activo " + its code + ", no se ha realizado baja" and true (refused).
bool SinBaja(const TActivosSalida& activos);
// The document's origin becomes the main warehouse service (GAF_SERBODEGA); false after its
// warning when that setting names no service.
bool OrigenBodega(TAsiento& asiento);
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
