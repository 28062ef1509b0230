#pragma once

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class TAsiento;

namespace db {
class Statement;
}

// Reading the lines of the document a posting without a voucher runs on.

// The document's lines with their asset (dd the line, m the asset) in the order they were
// entered: `columnas` a fixed list over dd and m. The statement comes executed in the posting's
// transaction, ready for next().
std::unique_ptr<db::Statement> LineasDocumento(TAsiento& asiento, const QString& columnas);

// The code of the document's first asset (in the order of the lines) that meets `condicion`, a
// fixed text over dd and m with markers for `valores`; none when every asset passes.
std::optional<QString> PrimerActivo(TAsiento& asiento, const QString& condicion, const QVariantList& valores = {});

// A nullable column's value: null for an empty one.
inline QVariant NuloSiVacio(const QVariant& v) {
    return v.isNull() || v.toString().trimmed().isEmpty() ? QVariant() : v;
}
