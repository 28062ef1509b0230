#pragma once

#include "platform/sheet/XlsxFiller.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace sheet {
class XlsxReader;
}

// The values of a range read from a sheet as text, by row and column from 1.
class TDatosExcel {
public:
    TDatosExcel() = default;
    TDatosExcel(int filas, int columnas);

    int Filas() const noexcept { return m_filas; }
    int Columnas() const noexcept { return m_columnas; }
    // The element; sheet::Error outside the range.
    const QString& Valor(int fila, int columna) const;
    void Asignar(int fila, int columna, const QString& valor);

private:
    qsizetype Indice(int fila, int columna) const;

    int m_filas = 0;
    int m_columnas = 0;
    QStringList m_valores;
};

// The spreadsheet object of the reading routines: one .xlsx workbook opened read-only, one sheet
// of it made active with its used area taken into memory, the last used row and column, and the
// text of a cell of the area read. Nothing is written to the workbook: changes asked of the
// active sheet (values, merges, looks, widths) are kept and written only into a copy by
// EscribirCopia. A cell's text is the reader's (a date as dd/mm/yyyy, a number in plain form).
class TExcelAux {
public:
    TExcelAux();
    ~TExcelAux();
    TExcelAux(const TExcelAux&) = delete;
    TExcelAux& operator=(const TExcelAux&) = delete;

    // Opens the workbook; false on any failure (a missing file, one that is no workbook), without
    // a message.
    bool AbrirLibro(const QString& ruta);
    // Worksheet number n (from 1) becomes `Hoja` and the active sheet, its last used cell the
    // active cell, `UltimaFila` and `UltimaColumna` that cell's row and column, `Datos` the values
    // from A1 to it, and `datos` a copy of them. sheet::Error without a workbook or such a sheet.
    void AbrirHoja(int numero, TDatosExcel& datos);
    // The row and column of the active cell (A1 until a sheet is opened); sheet::Error without a
    // workbook.
    int FilaActiva() const;
    int ColumnaActiva() const;
    // The values from A1 to the cell at that row and column of the active sheet into `Datos`,
    // and a copy in `datos`.
    void LeerRango(int filas, int columnas, TDatosExcel& datos);
    // The element of an array read, as text ("" for an empty cell); sheet::Error outside it.
    static QString ValorCelda(int fila, int columna, const TDatosExcel& datos) { return datos.Valor(fila, columna); }

    // Changes of the range of `Hoja` from the first cell reference to the second (the same
    // reference twice is one cell), kept for the copy. A text that reads as a plain number is
    // written as that number. sheet::Error for a bad reference or no sheet opened.
    void AsignarValor(const QString& primera, const QString& ultima, const QString& valor);
    void Combinar(const QString& primera, const QString& ultima);
    void CambiarFormato(const QString& primera, const QString& ultima, const sheet::StyleChange& cambio);
    void AnchoColumnas(const QString& primera, const QString& ultima, double ancho);
    bool HayCambios() const noexcept { return !m_cambios.empty(); }
    // The workbook as it was opened with the kept changes, written at `destino`; the opened file
    // stays as it was. sheet::Error when the copy cannot be made or written.
    void EscribirCopia(const QString& destino) const;

    const QString& Ruta() const noexcept { return m_ruta; }

    int Hoja = 0; // the number of the active sheet, from 1; 0 until one is opened
    int UltimaFila = 0;
    int UltimaColumna = 0;
    TDatosExcel Datos;

private:
    using Cambio = std::function<void(sheet::XlsxFiller&)>;
    const sheet::XlsxReader& Lectura() const;
    // The position of `Hoja` in the workbook; sheet::Error when no sheet was opened.
    int IndiceHoja() const;
    // The cells of the range by reference, after the references are checked.
    void PorCelda(const QString& primera, const QString& ultima,
                  const std::function<void(sheet::XlsxFiller&, int hoja, const QString& celda)>& cambio);

    QString m_ruta;
    std::unique_ptr<sheet::XlsxReader> m_lectura;
    int m_filaActiva = 1;
    int m_columnaActiva = 1;
    std::vector<Cambio> m_cambios;
};
