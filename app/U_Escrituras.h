#pragma once

#include "platform/db/Transaction.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace data {
class ClientDataSet;
}
namespace db {
class Attachment;
class Error;
} // namespace db

// Record writes generated from a dataset's fields and the one-value lookups of the state module.
// Values are always bound as parameters; table and column names come from the dataset or the
// caller and are checked against the database's metadata before they go into a statement.

// The table a dataset writes to: the table it opened, or the first word after "FROM" of its
// statement.
QString TablaDeDataset(const data::ClientDataSet& dataset);

// The messages of a refused generated write.
inline constexpr QStringView kInsertarExistente = u"advertencia al Insertar.  Registro ya Existente.";
inline constexpr QStringView kInsertarExistenteFiltro = u"Advertencia al Insertar.  Registro ya Existente.";
inline constexpr QStringView kGrabarExistente = u"Advertencia al Grabar.  Registro ya Existente.";

// INSERT of the record being inserted: fields 1 onward (field 0 is the id the database fills;
// calculated and lookup fields are left out). On success the dataset's own pending insert is
// cancelled; a dataset opened from a statement is reopened on the new row by its first `llaves`
// fields, then it is refreshed and placed on its last row. A duplicate shows
// `mensajeDuplicado`, another failure the database's text; both return false and leave the
// dataset in insert mode.
bool InsertarDesdeDatasetEn(db::Attachment& base, data::ClientDataSet& dataset, int llaves,
                            QStringView mensajeDuplicado = kInsertarExistente);
// The generated insert inside the caller's transaction, for a save that writes more rows with the
// record: the INSERT runs in the transaction and gives the keys written and the id the database
// gave the row; the dataset stays in insert with what was typed, and nothing is shown. A refusal
// reaches the caller as db::Error (MostrarFalloInsertar shows it as the generated insert does).
// Once the caller has committed, MostrarInsertado cancels the pending insert and reopens, refreshes
// and places the dataset as InsertarDesdeDatasetEn does.
struct TInsertado {
    QStringList nombres; // the first `llaves` fields written
    QVariantList valores;
    QVariant id; // field 0, as the database filled it
};
TInsertado InsertarDesdeDatasetEn(db::Transaction& transaccion, data::ClientDataSet& dataset, int llaves);
// A dataset opened from a statement of its own is reopened on the new row by `reabrir`.
void MostrarInsertado(data::ClientDataSet& dataset, const TInsertado& insertado,
                      const std::function<void(const TInsertado&)>& reabrir = {});
void MostrarFalloInsertar(const db::Error& error, QStringView mensajeDuplicado = kInsertarExistente);
// The same, reopening on `consultaBase` + " and " + alias.key = value for each key (up to 5).
bool InsertarDesdeDatasetFiltroEn(db::Attachment& base, data::ClientDataSet& dataset, const QString& alias,
                                  const QString& consultaBase, int llaves);
// INSERT on the administration database; errors reach the caller. Afterwards the dataset is
// refreshed and placed on the row whose field 1 holds the value written.
void InsertarAdminDesdeDatasetEn(db::Attachment& admin, data::ClientDataSet& dataset);
// UPDATE of the current record by field 0; the refusals as for the insert ("Advertencia al
// Grabar"); in every case the pending changes are cancelled and the dataset refreshed.
void ActualizarDesdeDatasetEn(db::Attachment& base, data::ClientDataSet& dataset);

// The result column of the first row whose key column holds the value; empty when the value is
// blank (no query) or no row holds it.
QString BuscarCampoEn(db::Attachment& base, const QString& valor, const QString& tabla, const QString& resultado,
                      const QString& llave);
bool ExisteRegistroEn(db::Attachment& base, const QString& valor, const QString& tabla, const QString& columna);

// True, after the warning, when the asset or the document was created by the system.
bool EsMaterialSistemaEn(db::Attachment& base, const QVariant& matId);
bool EsEntradaSistemaEn(db::Attachment& base, const QVariant& transaId);
// False, after the warning, when the third party is inactive.
bool TerceroActivoEn(db::Attachment& base, const QVariant& terId);

// What a replacement of a key did. Only Reemplazada changed the database.
struct TReemplazoLlave {
    enum class Estado {
        Reemplazada, // every reference moved, the old row deleted
        MismaLlave,  // the new value is the old one: refused before any statement
        Rechazada,   // the database refused a step; everything rolled back
    };
    Estado estado = Estado::Rechazada;
    QString mensaje; // the database's text when Rechazada
    explicit operator bool() const noexcept { return estado == Estado::Reemplazada; }
};

// What a caller adds to a replacement of a key.
struct TPasosReemplazo {
    // The progress window, shown once the referencing columns are read, with their number as its
    // range and one step per column; none when the message is empty. It is closed before the
    // replacement returns, whatever its end.
    QString mensajeProgreso;
    QString itemProgreso;
    // The caller's own writes, run in the same transaction once the old row is deleted and before
    // the commit; a db::Error they throw rolls everything back.
    std::function<void(db::Transaction&)> escriturasPropias;
};

// Every column that the database declares as a foreign key to `tabla` is moved from the old
// value to the new one and the old row deleted, all in one transaction. Nothing is shown: the
// caller reports what came back.
TReemplazoLlave ReemplazarLlaveEn(db::Attachment& base, db::Isolation aislamiento, const QVariant& viejo,
                                  const QVariant& nuevo, const QString& llave, const QString& tabla,
                                  const TPasosReemplazo& pasos = {});

// The same inside the caller's open transaction, under a savepoint of its own: a refusal undoes
// only the replacement's own statements and comes back as Rechazada; nothing is committed.
TReemplazoLlave ReemplazarLlaveEn(db::Transaction& transaccion, const QVariant& viejo, const QVariant& nuevo,
                                  const QString& llave, const QString& tabla, const TPasosReemplazo& pasos = {});

// (table, column) of every foreign key column that refers to the table, from RDB$ tables.
QList<QPair<QString, QString>> ReferenciasA(db::Attachment& base, db::Transaction& transaccion, const QString& tabla);
