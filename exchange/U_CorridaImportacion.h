#pragma once

#include "platform/interaction/Service.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TGlobalC;

namespace db {
class Attachment;
class Error;
class Statement;
} // namespace db

// The rows a reading gave, each as the values of its columns (null for NULL), read at once.
using TFilasOrigen = std::vector<QVariantList>;

// One run of a master-data import from another database: its mode, its progress window, its
// warnings file, and the statements it writes into the company database, each committed on its
// own and prepared once per run.
class TCorridaImportacion {
public:
    TCorridaImportacion(TGlobalC& global, bool actualizar);
    ~TCorridaImportacion();
    TCorridaImportacion(const TCorridaImportacion&) = delete;
    TCorridaImportacion& operator=(const TCorridaImportacion&) = delete;

    TGlobalC& Global() const noexcept { return m_global; }
    // Update mode ("Actualizar"); add mode otherwise.
    bool Actualizar() const noexcept { return m_actualizar; }

    // The progress window, shown by the run: a new item with the bar's maximum and its position at
    // 0; a maximum grown by further rows, the position going on; one row done.
    void MostrarProgreso(const QString& mensaje, const QString& item);
    void MensajeProgreso(const QString& mensaje);
    void Progreso(const QString& item, int maximo);
    void AmpliarProgreso(const QString& item, int filas);
    void Paso();

    // One line of the warnings file; the warnings flag goes up.
    void Advertir(const QString& linea);
    // The two lines of a refused statement: "SQL  : " and the statement with the row's values in
    // place of its markers, then "Advertencia: " and the database's text.
    void AdvertirSentencia(const QString& sql, const QVariantList& valores, const db::Error& error);

    // Runs one statement of the company database with the values bound in order, committed on its
    // own: nothing when it went through, the database's refusal otherwise.
    std::optional<db::Error> Escribir(const QString& sql, const QVariantList& valores);
    // The same, a refusal raised as db::Error.
    void EscribirOFallar(const QString& sql, const QVariantList& valores);
    // An insert ending in RETURNING: the first column it returns.
    QVariant Insertar(const QString& sql, const QVariantList& valores);
    // The result column of the first company row of the table whose key column equals the value
    // (compared as text); null for a value empty once trimmed or no such row. The names are the
    // imports' own constants.
    QVariant Buscar(const QString& valor, const QString& tabla, const QString& resultado, const QString& llave);

    // Whether the database refused a duplicate key: its text, in upper case, holds "UNIQUE INDEX"
    // or "UNIQUE KEY".
    static bool Duplicado(const db::Error& error);
    // The statement with each marker replaced by its value: NULL, a number as it is, a date as
    // 'mm/dd/yyyy', a text between single quotes with its own quotes doubled.
    static QString TextoConValores(const QString& sql, const QVariantList& valores);
    // Every row of a reading of that database.
    static TFilasOrigen Leer(db::Attachment& base, const QString& sql, const QVariantList& valores = {});

private:
    db::Statement& Sentencia(const QString& sql);

    TGlobalC& m_global;
    bool m_actualizar;
    std::optional<interaction::ProgressRun> m_progreso;
    QString m_mensaje;
    int m_maximo = 0;
    QHash<QString, std::shared_ptr<db::Statement>> m_sentencias;
};

// The second database of an import as the messages and the audit row name it, from its server and
// path settings: the trimmed server followed by ":" when there is one, then the path as it is set.
QString NombreBaseOrigen(const TGlobalC& global, const QString& claveServidor, const QString& claveRuta);
// The second connection BDAnterior pointed at the database of the two settings and opened; false
// when no path is set or it cannot be opened.
bool ConectarAnterior(TGlobalC& global, const QString& claveServidor, const QString& claveRuta);

// The connection an import reads from, connected; null when it cannot be.
using TConexionOrigen = std::function<db::Attachment*()>;

// The run the master-data imports share. Nothing while the working period is locked (the lock's
// own message); the source database connected ("Base de Datos: " + its name + " NO EXISTE!!!" and
// nothing else when it cannot be); the audit row "Importar Datos de " + its name; the progress
// window "Conectando a la Base de Datos" / "Un momento por favor..."; the warnings file re-created
// with its first line (the run stops after its own message when it cannot be); the progress
// message "Importando Datos..."; the groups; the progress window closed and "Se Produjeron
// Advertencias al Importar Datos" with the warnings file in the text editor, or "Importación
// Realizada". A database error or a date that does not convert stops the groups with its own text;
// what was written stays.
void CorrerImportacion(TGlobalC& global, const QString& nombreBase, const TConexionOrigen& conectar, bool actualizar,
                       const std::function<void(TCorridaImportacion&, db::Attachment& origen)>& grupos);

// The pieces the imports build their statements and values from.
namespace UImportacion {
// A value as trimmed text, empty for NULL; or NULL when that text is empty.
QString Texto(const QVariant& valor);
QVariant TextoONulo(const QVariant& valor);
// The text without its double and single quotes.
QString SinComillas(QString texto);
// "INSERT INTO tabla (c1, c2) VALUES (?, ?)" and "UPDATE tabla SET c1 = ?, c2 = ? WHERE llave = ?".
QString Insercion(const QString& tabla, const QStringList& columnas);
QString Actualizacion(const QString& tabla, const QStringList& columnas, const QString& llave);
// The values of the row for the columns named, in that order.
QVariantList Valores(const QStringList& columnas, const QHash<QString, QVariant>& fila);
// A date source value as a date and time, NULL for NULL.
QVariant FechaONula(const QVariant& valor);
// " AND columna >= ? AND columna < ?" with its two values for the days between the two date boxes'
// texts (day first), inclusive; nothing when either box holds no digit (the empty mask).
// std::invalid_argument when a box's text is not a date.
void RangoFechas(const QString& columna, const QString& inicial, const QString& final, QString& condicion,
                 QVariantList& valores);
} // namespace UImportacion
