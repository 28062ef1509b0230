#pragma once

#include "platform/report/Report.h"
#include "reports/U_LibroReporte.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class TGlobalC;
namespace report {
class DataSource;
}

// What the workbooks of the monthly table and of the accumulated cost share: the top rows, the
// headings, and the two grouped forms over the open rows, written row by row from row 7.

// A cell's style: bold or not, and its horizontal alignment.
sheet::CellStyle EstiloHoja(bool negrita, sheet::HorizontalAlign alinear = sheet::HorizontalAlign::General);

// A range piece of a workbook's filter line: the label and "Todos", the start alone (start and end
// equal without regard to case) or "start - end", both trimmed.
QString PiezaFiltroHoja(const QString& etiqueta, const QString& inicio, const QString& fin);

// The date and time headings of the report sheets, Spanish whatever the machine's language:
// "FECHA " + the day as dd/mm/yyyy and "HORA " + the time as hh:mm:ss on a 24-hour clock.
QString FechaHoja(const QDateTime& momento);
QString HoraHoja(const QDateTime& momento);

// Rows 1 to 4: the company's name over A1:D1 (A1 to H1 bold), "FECHA " and today's date over
// I1 to `finFecha`, "NIT " and the tax number over A2:B2 (A2 to H2 bold), "HORA " and the time
// over I2 to `finFecha`; " REPORTE DE " + the title + a carriage return over A3 to `finTitulo` (size
// 15) and the filter line over A4 to `finTitulo`, both bold, white on teal, black borders, centred.
void CabeceraHoja(TLibroReporte& libro, const TGlobalC& global, const QString& finFecha, const QString& finTitulo,
                  const QString& titulo, const QString& filtro);

// The headings of row 6 from A on, each setting its column's width, white on teal.
struct TColumnaHoja {
    const char* titulo;
    double ancho;
};
void TitulosHoja(TLibroReporte& libro, const std::vector<TColumnaHoja>& columnas);

// The rows below the headings.
class THojaReporte {
public:
    explicit THojaReporte(TLibroReporte& libro) : m_libro(libro) {}

    // The row being written.
    int r = 6;

    // A row: A and B left-aligned, C right-aligned, the amounts from D on; a total row bold from
    // B on with a medium bottom border from C on.
    void Fila(const QString& a, const QString& b, const QString& c, const std::vector<double>& importes, bool total);

    // The grouped detail over `codcuenta`: class (first character), subaccount (first six) and
    // account headings (two blanks + the code in A, `cuenta` in C), one row per asset (`codigo`,
    // "P" for a principal asset or `marca()`, `desmat`, the amounts), the account's total row
    // (`rotulo` + the code in C) before the next account and after the last, then "TOTALES ". A
    // principal asset adds nothing: its amounts are zeros with `cerosPrincipal`, else not written.
    void DetalleAgrupado(report::DataSource& fila, std::size_t columnas, const QString& rotulo, bool cerosPrincipal,
                         const std::function<QString()>& marca, const std::function<std::vector<double>()>& importes);
    // The grouped summary over the first four characters of `codigo`: a heading (" " + the four
    // characters in A, their account's name in B), one row per code (`codigo`, `nombre` in C, the
    // amounts), the group's total row (`rotulo` + the four characters), then "TOTALES ".
    void ResumenAgrupado(report::DataSource& fila, std::size_t columnas, const QString& rotulo,
                         const std::function<QString(const QString&)>& mayores,
                         const std::function<std::vector<double>()>& importes);

private:
    QString En(const char* columna) const;
    void Encabezado(const QString& a, bool conB, const QString& b, const QString& c);

    TLibroReporte& m_libro;
};
