#pragma once

#include "platform/data/ClientDataSet.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class TGlobalC;

// One row of a flat-file mapping, its values trimmed: the column it feeds, whether it identifies
// the row (`llave`), the fixed value that replaces the file's, whether it goes to the companion
// table (`paralelo`) and the look-up that translates the value (table, column compared, column
// returned).
struct TCampoPlano {
    QString nombre;
    bool llave = false;
    QString valor;
    bool paralelo = false;
    QString tabla;
    QString busca;
    QString retorna;

    // How many of the three look-up names are given.
    int PartesBusqueda() const;
};

// What the dialog holds besides the mapping: the data file, the target table and the mode.
struct TOpcionesPlano {
    QString archivo;
    QString tabla;
    bool adicionar = true;
};

// The mapping of the flat-file import: `TTemporal` over the logged-in user's rows of TEMPORAL in
// the order they were entered. Every posted row is stored at once ("Advertencia al grabar
// registro" when the database refuses it, the change undone); a delete asks "Eliminar Registro ?"
// (No by default). Made when the dialog is first opened in the run, it empties the user's mapping;
// another user's rows are never touched.
class TMapeoPlano {
public:
    explicit TMapeoPlano(TGlobalC& global);
    TMapeoPlano(const TMapeoPlano&) = delete;
    TMapeoPlano& operator=(const TMapeoPlano&) = delete;

    data::ClientDataSet TTemporal;

    // A new row, always after the last one.
    void Agregar();
    // Leaves the row being written: a new row nothing was typed in is dropped, a changed one
    // stored. False when it could not be stored (its message shown, the change undone).
    bool Asentar();
    // The current row, after the question; a new row that was never stored is only dropped.
    void Eliminar();

    // The stored mapping, in its order.
    std::vector<TCampoPlano> Campos() const;

    // The mapping file: one line with the data file, the table, "I" (add) or "A" (update), "7" and
    // the seven values of each mapping row, every value followed by a comma. Written under the
    // chosen name followed by ".txt"; false after "No se puede Crear el Archivo " and the name.
    bool Guardar(const QString& nombre, const TOpcionesPlano& opciones) const;
    // Reads the first line of a mapping file back: the user's mapping is replaced by one row per
    // group of seven values, each stored at once; the values end at the first one with no comma
    // after it. Nothing, after its message, when the file cannot be read.
    std::optional<TOpcionesPlano> Recuperar(const QString& ruta);

private:
    TGlobalC& m_global;
};

// The values of a mapping file's line: each value ends at its comma; what follows the last comma
// is not a value.
QStringList ValoresMapeo(const QString& linea);

// How an import ended, for its dialog.
enum class TFinImportacionPlano {
    SinArchivo,    // no path or no such file: nothing read
    MapeoInvalido, // the mapping was refused: the focus goes to the grid
    Detenida,      // the warnings file could not be made, or the run failed: its message shown
    Terminada      // every line was read: the dialog closes
};

// The import of a comma-separated file into the table through the mapping: the file and mapping
// checks, then one statement per line (an insert in add mode, an update of the rows the key
// fields identify in update mode), each committed on its own, and its companion row in
// TERCEROSSELF or PLANCUENTASSELF; a refused statement (a duplicate silently) writes its text with
// the line's values and the database's text into the warnings file.
TFinImportacionPlano ImportarArchivoPlano(TGlobalC& global, const TOpcionesPlano& opciones,
                                          const std::vector<TCampoPlano>& campos);

// The tables an import may not write to: users, rights, permitted groups and warehouses,
// settings and custom events.
bool TablaProtegida(const QString& tabla);
