#pragma once

#include <QString>

class TGlobalC;

namespace data {
class ClientDataSet;
} // namespace data

// The record rules of the custom events' table editor over the connections module's
// FsEditarTabla: every insert, edit and delete of its rows is handed to the custom event the
// script named, which does the work. Insert and edit then stop without a message; a delete the
// event lets go on (its answer is not "N") removes the row from the list and, for an editor over
// a table, from the table too once the user confirms it. Installed once on the dataset.
class TEditorTablaScript {
public:
    explicit TEditorTablaScript(TGlobalC& global);
    ~TEditorTablaScript();
    TEditorTablaScript(const TEditorTablaScript&) = delete;
    TEditorTablaScript& operator=(const TEditorTablaScript&) = delete;

    // The settings of one showing: the table (empty for an editor over a statement), the event and
    // the list's field 1.
    void Preparar(const QString& tabla, const QString& evento, const QString& campo1);
    const QString& Tabla() const noexcept { return m_tabla; }
    const QString& Evento() const noexcept { return m_evento; }

private:
    void AntesDeInsertar(data::ClientDataSet& ds);
    void AntesDeEditar(data::ClientDataSet& ds);
    void AntesDeBorrar(data::ClientDataSet& ds);
    // Runs the event with the parameters already set; an error it raised is shown, then aborts.
    void Correr();
    QString Campo1(const data::ClientDataSet& ds) const;

    TGlobalC& m_global;
    QString m_tabla;
    QString m_evento;
    QString m_campo1;
};
