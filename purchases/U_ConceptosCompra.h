#pragma once

#include <QString>
#include <QVariant>

#include <optional>

class TGlobalC;

namespace db {
class Attachment;
}

// The withholding type of a concept's ledger account in the sibling product's database and its
// default rate there.
struct TRetencionCuenta {
    QString tipo;
    QVariant porcentaje;
};

// The code of the ledger account (PLANCUENTAS of the company) of the concept of that code; empty
// when the concept has none or there is no such concept.
QString CuentaConcepto(db::Attachment& base, const QString& concepto);
// The account's withholding type and rate in the sibling product's database, reached on its own
// attachment for this look-up and closed after it whatever happens; nothing, after "Configure
// correctamente la integracion contable!!!", when the database cannot be reached.
std::optional<TRetencionCuenta> RetencionCuenta(TGlobalC& global, const QString& cuenta);
// Whether a withholding type is one the window adapts its captions to ("R", "I", "C", "V", "O",
// "E"), and one a concept line may be saved with (those and "B").
bool TipoRetencionMostrado(const QString& tipo);
bool TipoRetencionValido(const QString& tipo);
// A concept line's value: rate × base per mil for the ICA type "C", per cent for the others,
// rounded to whole units (enteros) or to two decimals.
double ValorConcepto(const QString& tipo, double porcentaje, double base, bool enteros);
