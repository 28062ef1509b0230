#pragma once

#include "app/U_Lib.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

class TGlobalC;
namespace data {
class ClientDataSet;
}

// A column of an exported list: the dataset field it shows and its title.
struct TColumnaExcel {
    QString campo;
    QString titulo;
};

// Spreadsheet export of lists and documents. A workbook is written as a .xlsx in the user's work
// folder without asking, named after the window or the title (see NombreArchivo), and opened with
// the spreadsheet program. Titles go in capitals over the columns; text, date and blob fields go as
// text cells (number format "@"), numeric fields as numbers in "###,###,###,##0.00", an empty
// number as an empty cell. With the setting GSINEXCEL "S" the dataset exports write the minimal
// spreadsheet file instead (sheet::BiffWriter), chosen in a save dialog unless a name is given.
//
// Every routine reads the rows in the dataset's order without moving its current record (the
// document export moves the header dataset to load each document's lines and comes back to the
// record it was on), fetches the rows not fetched yet, and returns the file written (empty when
// nothing was). File failures throw sheet::Error; a spreadsheet program that cannot be started,
// interaction::StartError once the file is written; an error while writing the rows keeps and
// opens what was written before it reaches the caller.
class TExcel {
public:
    // The workbook of an export: the window's name or the title, with the characters a file name
    // cannot hold replaced by "_", followed by "-yyyymmdd-HHmmss.xlsx" of the moment.
    static QString NombreArchivo(const QString& nombre, const QDateTime& momento = QDateTime::currentDateTime());

    // Every field of the dataset under a header of the labels, one row per record. A title that is
    // not blank goes trimmed in A1, merged over the columns, and the header under it. With
    // `archivo` the workbook takes that name inside the work folder; otherwise it is named after
    // the title, or after `nombre` when the title is blank. `conTitulo` is false for the export
    // without a title (its minimal file has the labels on row 0; the one with a title, on row 1).
    static QString ExportarDataset(const TGlobalC& global, data::ClientDataSet& dataset, const QString& titulo,
                                   const QString& archivo, bool conTitulo,
                                   const QString& nombre = QStringLiteral("Exportacion"));

    // The columns of a window's grid under their titles, one row per record; always a workbook.
    static QString ExportarGrid(const TGlobalC& global, data::ClientDataSet& dataset,
                                const QList<TColumnaExcel>& columnas, const QString& nombre);

    // Export of a document window, once the window has asked whether the lines go too. Without
    // them: the grid export of the headers. With them: for each header, from row 1, the header columns' titles
    // and the header's values, then from column B the line columns' titles and one row per line,
    // and two empty rows before the next header; no table formats. `verDocumento` runs on each
    // header before its lines are read (the window shows the document, which loads its lines) and
    // `verLista` once at the end, also after a failure. Refused silently (data::Abort) while the
    // header or a line is being inserted or edited.
    static QString ExportarDocumento(const TGlobalC& global, data::ClientDataSet& encabezados,
                                     const QList<TColumnaExcel>& columnasEncabezado, data::ClientDataSet& lineas,
                                     const QList<TColumnaExcel>& columnasLineas, const QString& nombre,
                                     bool conDetalles, const std::function<void()>& verDocumento = {},
                                     const std::function<void()>& verLista = {});

    // The step every workbook ends with: the cells written by `escribir`, the workbook closed by
    // `cerrar` (which answers its file) and given to the user (Abrir); after a failure while
    // writing, what was written is closed and given before the failure goes on.
    static QString EscribirYAbrir(const std::function<void()>& escribir, const std::function<QString()>& cerrar);

    // A workbook written for the user: opened with the spreadsheet program when the desktop has
    // one for it, and named in an information box (MensajeArchivo) either way.
    static void Abrir(const QString& ruta);
    static QString MensajeArchivo(const QString& ruta);

    // Runs an export started from a window's button: a failure is shown as an error box with its
    // own text, a silent refusal shows nothing.
    static void DesdeVentana(const std::function<void()>& exportacion);

    // The minimal file keeps rows in 16 bits: a list that would need a row beyond this one is
    // refused before the file is made.
    static constexpr int kUltimaFilaArchivo = 65535;
};

// The exporter the routine library's dataset exports are written through: TExcel::ExportarDataset
// in the work folder and with the settings of the session.
class TExportadorExcel final : public TExportadorDataset {
public:
    explicit TExportadorExcel(const TGlobalC& global) : m_global(global) {}

    QString ExportarDataset(data::ClientDataSet& dataset, const QString& titulo, const QString& archivo,
                            bool conTitulo) override;

private:
    const TGlobalC& m_global;
};
