#pragma once

#include <QString>

#include <array>

namespace data {
class ClientDataSet;
class Query;
} // namespace data

// The SQL console of the console: any statement run on the open company database, a query's
// rows shown and exported to a tab-separated text file, and the history of the statements run.
namespace UConsultasSQL {

// The statements run, kept while the program runs: 50 texts, the count of the current showing
// (0 to 49) and the position reached by "Anterior" and "Siguiente", both restarted at each showing.
class THistorial {
public:
    static constexpr int Capacidad = 50;

    // A new showing of the console: count and position back to the start.
    void Reiniciar() noexcept { m_cuenta = m_posicion = 0; }
    // A statement run: stored at the count, which grows up to 49; the position follows it.
    void Agregar(const QString& texto);

    // What a move through the history leaves in the console: the statement text (which enables
    // "Ejecutar" when it is not empty) and whether "Anterior" is enabled.
    struct TPaso {
        QString texto;
        bool anterior;
    };
    // "Anterior": on the first statement it stays there, with "Anterior" disabled; otherwise the
    // statement before.
    TPaso Anterior();
    // "Siguiente": the next statement up to the last one run; past it an empty text. It enables
    // "Anterior".
    TPaso Siguiente();

    int Cuenta() const noexcept { return m_cuenta; }
    int Posicion() const noexcept { return m_posicion; }

private:
    std::array<QString, Capacidad> m_textos;
    int m_cuenta = 0;
    int m_posicion = 0;
};

// Whether the statement (trimmed, in upper case) begins with "SEL": a query whose rows are shown.
bool EsConsulta(const QString& texto);

// The console's datasets closed and cleared, as the console leaves them when it is made and when
// it closes.
void Cerrar(data::ClientDataSet& filas, data::Query& orden);

// Runs the trimmed statement on the company database: a query opened on `filas`, read only; any
// other statement executed on the attachment of `orden` in a transaction of its own, which is
// committed only when the user, told how many rows it changed, says so (rolled back otherwise).
// True for a query. A statement the database refuses throws db::Error with `filas` left closed
// and nothing changed.
bool Ejecutar(data::ClientDataSet& filas, data::Query& orden, const QString& texto);
// The question asked before a statement other than a query is kept: how many rows it changed.
QString PreguntaCambios(qint64 registros);

// "Exportar Resultado": the rows of `filas` written to `archivo`, one line per row, each value as
// text followed by a tab, in the single-byte character set, with the progress window over the rows
// and the current row left where it was. False, after its message, when the file cannot be made or
// its content cannot all be written (a full disk): the success is told only of a whole file.
bool Exportar(const data::ClientDataSet& filas, const QString& archivo);

} // namespace UConsultasSQL
