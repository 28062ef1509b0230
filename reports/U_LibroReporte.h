#pragma once

#include "platform/sheet/XlsxWriter.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

class QDir;
class TGlobalC;

// The file in the folder with that name, or, when it is taken, with "-2", "-3" … before its
// extension.
QString NombreLibre(const QDir& carpeta, const QString& nombre);

// A moment as a spreadsheet date: the days from 30/12/1899, the time as the day's fraction.
double SerialHoja(const QDateTime& momento);

// The workbook a report writes instead of its preview: a .xlsx in the user's work folder named
// after the report (TExcel::NombreArchivo; a name already taken gets "-2", "-3" …), written cell
// by cell by address or at the cursor, which moves to the right after each cell. Amounts go as
// numbers. Escribir closes the workbook and opens it with the spreadsheet program, also after a
// failure, keeping what was written before it.
class TLibroReporte {
public:
    TLibroReporte(const TGlobalC& global, const QString& nombreReporte);
    ~TLibroReporte();
    TLibroReporte(const TLibroReporte&) = delete;
    TLibroReporte& operator=(const TLibroReporte&) = delete;

    const QString& Ruta() const noexcept { return m_ruta; }

    // The look every report sheet shares: title and column-title cells bold white on teal (the
    // spreadsheet's colour 8421376, blue × 65536 + green × 256 + red) with black borders, centred;
    // code columns as text "@"; amounts "###,###,###,##0.00"; total lines "$ ###,###,###,##0.00".
    static sheet::CellStyle EstiloTitulo();
    static sheet::CellStyle EstiloCodigo();
    static sheet::CellStyle EstiloImporte();
    static sheet::CellStyle EstiloTotal();
    // A spreadsheet colour number (blue × 65536 + green × 256 + red) as red, green and blue.
    static unsigned ColorHoja(unsigned numero);

    void Texto(const QString& direccion, const QString& texto, const sheet::CellStyle& estilo = {});
    void Numero(const QString& direccion, double valor, const sheet::CellStyle& estilo = {});
    // A date as the spreadsheet holds one (a day number), shown day first.
    void Fecha(const QString& direccion, const QDate& fecha, const sheet::CellStyle& estilo = {});
    // A styled cell with nothing in it.
    void Vacia(const QString& direccion, const sheet::CellStyle& estilo);
    // At the cursor, which then moves one cell to the right.
    void Texto(const QString& texto, const sheet::CellStyle& estilo = {});
    void Numero(double valor, const sheet::CellStyle& estilo = {});
    // Puts the cursor on a cell.
    void Ir(const QString& direccion);
    // One cell over a range of cells (the first row's first three, say) holding the text.
    void Combinar(const QString& rango, const QString& texto, const sheet::CellStyle& estilo = {});
    // The width of a column ("A") in characters.
    void Ancho(const QString& columna, double ancho);
    // The height of a row (from 1) in points.
    void Alto(int fila, double alto);

    // Runs `escribir` over the workbook, then closes it and opens it in the spreadsheet program;
    // answers the file written. A failure while writing keeps and opens what was written before it
    // goes on to the caller.
    QString Escribir(const std::function<void(TLibroReporte&)>& escribir);

private:
    QString m_ruta;
    std::unique_ptr<sheet::XlsxWriter> m_libro;
    int m_fila = 0;
    int m_columna = 0;
};
