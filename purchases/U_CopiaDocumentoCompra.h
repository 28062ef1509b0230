#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

class TGlobalC;
class TMotorCompras;

namespace db {
class Transaction;
}

// A copy of a purchase document (invoice "FC" or order "PC") as a new pending one: the source and
// the type, prefix, number and date the new one takes, and whether the counter of that type and
// prefix moves to the number.
struct TCopiaDocumento {
    QVariant origen;
    QString tipo, prefijo, numero;
    QDate fecha; // invalid while the date is blank
    bool actualizarConsecutivo = false;
};

// The first refusal of a copy, in the order the dialog checks it, with the dialog field it
// focuses ("Edtipo", "EdPrefijo", "EdNumero", "Edfecha"). A closed or not yet created period, and a
// user without the right to insert the type (341 invoices, 361 orders), are told by the state
// module itself: their refusal comes back with an empty message.
struct TRechazoCopia {
    QString mensaje;
    QString campo;
};
std::optional<TRechazoCopia> RevisarCopia(TGlobalC& global, const TCopiaDocumento& copia);

// Writes the copy in the caller's transaction on the company database: the header (pending, of the
// working branch and the user, dated and numbered as asked, the rest from the source), its
// companion row when the source has one, every line with its VAT repriced from the current rate of
// its article's VAT type and its companion row (its order link kept), the totals from the lines
// written and, when asked, the counter moved forward to the number. Gives the new KARDEXID.
// Database errors reach the caller, who rolls back.
QVariant CopiarDocumentoCompra(TGlobalC& global, const TMotorCompras& motor, db::Transaction& transaccion,
                               const TCopiaDocumento& copia);

// The whole copy as the dialog runs it, once the checks passed: one transaction, then the audit row
// "Copia de Documento <source label> como <type> <prefix><number>" and "Copia del Documento
// Realizada."; a database error rolls everything back and is told after "Ocurrió una Advertencia al
// copiar el documento: ". `etiqueta` is the source's label. The new id, or none after a failure.
std::optional<QVariant> EjecutarCopia(TGlobalC& global, const TMotorCompras& motor, const TCopiaDocumento& copia,
                                      const QString& etiqueta);
