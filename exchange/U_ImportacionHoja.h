#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TGlobalC;

namespace db {
class Error;
class Statement;
class Transaction;
} // namespace db

// One run of a spreadsheet import of documents or counts: the rows of the current region of the
// workbook's active sheet, read once; a row whose column A holds a text is a header row, one whose
// column A is empty a line of the header above it. Every problem is one line of the warnings file
// and raises the error flag, which is never lowered: from then on nothing more is written, but
// every row is still read and checked. The whole sheet is written in one transaction of the
// company database, committed only when the flag stayed down.
class TImportacionHoja {
public:
    TImportacionHoja(TGlobalC& global, db::Transaction& transaccion, std::vector<QStringList> filas);
    ~TImportacionHoja();
    TImportacionHoja(const TImportacionHoja&) = delete;
    TImportacionHoja& operator=(const TImportacionHoja&) = delete;

    TGlobalC& Global() const noexcept { return m_global; }
    db::Transaction& Transaccion() const noexcept { return m_transaccion; }

    int Filas() const noexcept { return static_cast<int>(m_filas.size()); }
    // The trimmed text of the cell of that row (from 1) and column letter ("" for an empty cell).
    QString Celda(int fila, char columna) const;

    bool Error() const noexcept { return m_error; }
    // The header mark: set after every header row, whatever its checks found.
    bool Cabecera() const noexcept { return m_cabecera; }
    void MarcarCabecera() noexcept { m_cabecera = true; }
    // One line of the warnings file; the error flag goes up.
    void Advertir(const QString& linea);
    // A statement the database refused: the error box with the database's text, ", En fila: ", the
    // row, a carriage return and the statement; the error flag goes up.
    void Rechazo(const db::Error& error, int fila, const QString& sentencia);
    void Rechazo(const QString& mensaje, int fila, const QString& sentencia);

    // The result column of the first row of the table whose key column holds the value, read in
    // the run's transaction (so that rows the run wrote count); "" for an empty value or no row.
    // Each look-up is prepared once per run.
    QString Buscar(const QString& valor, const QString& tabla, const QString& resultado, const QString& llave);
    // A statement of the run, prepared on its first use and kept.
    db::Statement& Sentencia(const QString& sql);

    // A cell's text as a date (the reader's dd/mm/yyyy, with or without its time); nothing when it
    // is not one.
    static std::optional<QDate> Fecha(const QString& texto);
    // A cell's text as a finite number in plain form; nothing when it is not one.
    static std::optional<double> Numero(const QString& texto);
    // Whether an amount is one the suite keeps to the cent: at most thirteen whole digits, so that
    // with its two decimals it stays within the fifteen significant digits a double holds exactly.
    static bool ImporteValido(double valor);
    // What the refusal of an amount out of range adds after the row.
    static const QString kImporteMaximo;
    // The month of a date as two digits.
    static QString Mes(const QDate& fecha);

private:
    TGlobalC& m_global;
    db::Transaction& m_transaccion;
    std::vector<QStringList> m_filas;
    bool m_error = false;
    bool m_cabecera = false;
    QHash<QString, std::shared_ptr<db::Statement>> m_sentencias;
};

// What an import does with each row, and at the end of the rows.
struct TPasosImportacion {
    // Whether the first row is a title row, which is skipped; none means it never is.
    std::function<bool(const TImportacionHoja&, int fila)> titulo{};
    std::function<void(TImportacionHoja&, int fila)> cabecera;
    std::function<void(TImportacionHoja&, int fila)> linea;
    std::function<void(TImportacionHoja&)> final;
    // The warning shown when the run found problems.
    QString aviso;
};

// The run: the warnings file re-created ("No se puede generar el Archivo de log de advertencias"
// when it cannot be, and nothing else), a transaction of the company database, the workbook opened
// at its active sheet (a workbook that cannot be read is reported in its own words and nothing is
// stored), every row handed to the steps, the warnings file closed; then, with problems, the
// rollback, the warning and the warnings file in the text editor, else the commit and "Operación
// Exitosa!!". With `conFilas` false the rows are not looked at.
void ImportarHoja(TGlobalC& global, const QString& ruta, const TPasosImportacion& pasos, bool conFilas = true);

// The rows of the current region of the workbook's active sheet, each as the texts of its cells
// from column A on, trimmed. sheet::Error when the workbook cannot be read.
std::vector<QStringList> FilasHojaActiva(const QString& ruta);
