#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class TGlobalC;

namespace db {
class Error;
class Statement;
class Transaction;
} // namespace db

// Steps the postings without a voucher share, inside the posting's transaction on the company
// database.

// The columns of a document's header that these postings read (C3), null where empty.
struct TCabeceraAsiento {
    QVariant origen, destino, entrega, recibe, ubicacionId, ubicaDestino;
};
TCabeceraAsiento LeerCabeceraAsiento(db::Transaction& transaccion, const QString& transaid);

// One update of an asset's balance rows of `tabla` over its posting range: the rows other than
// the opening "00" from the posting month of the working year on. Prepared once, run per asset.
class TEscrituraRango {
public:
    TEscrituraRango(db::Transaction& transaccion, const TGlobalC& global, const QString& tabla,
                    const QStringList& columnas);
    ~TEscrituraRango();
    TEscrituraRango(const TEscrituraRango&) = delete;
    TEscrituraRango& operator=(const TEscrituraRango&) = delete;

    // The columns' values in their order.
    void Escribir(const QVariant& matId, const QVariantList& valores);

private:
    db::Transaction& m_transaccion;
    std::unique_ptr<db::Statement> m_sentencia;
    int m_ano;
    QString m_mes;
};

// C4: a column of the document's lines set from a column of their asset's balance row of
// `tabla` in the posting month and working year (null when the asset has no such row).
void GuardarValoresOrigen(db::Transaction& transaccion, const TGlobalC& global, const QString& transaid,
                          const QString& columnaLinea, const QString& columnaSaldo,
                          const QString& tabla = QStringLiteral("SALAJUSTES"));

// The document's lines with their asset (dd the line, m the asset) in the order they were
// entered: `columnas` a fixed list over dd and m. The statement comes executed, ready for next().
std::unique_ptr<db::Statement> LineasDocumento(db::Transaction& transaccion, const QString& transaid,
                                               const QString& columnas);

// C9: the document's posting date, today's when posting, none when reversing.
void SellarAsiento(db::Transaction& transaccion, const QString& transaid, bool asentar);

// The database's text as the postings' error boxes show it.
QString TextoErrorAsiento(const db::Error& e);
// A nullable column's value: null for an empty one.
inline QVariant NuloSiVacio(const QVariant& v) {
    return v.isNull() || v.toString().trimmed().isEmpty() ? QVariant() : v;
}
