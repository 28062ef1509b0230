#pragma once

#include "exchange/U_ExcelAux.h"

#include <memory>

class TFuncionesScript;
class TGlobalC;

// The spreadsheet functions of the script library: one current spreadsheet object (TExcelAux),
// replaced at each opening, read cell by cell and changed; the copy of a work area into a new
// workbook and the exports of an area. The opened workbook is never written: when the script has
// changed cells, closing writes the changed copy into the work folder under a new name and opens
// it to the user, as does the opening of another workbook over it. Every workbook these functions
// write is given to the user as the program's exports are (TExcel::Abrir): opened with the
// desktop's spreadsheet program when there is one, and named in a message either way.
class TFuncionesExcel {
public:
    explicit TFuncionesExcel(TGlobalC& global);
    ~TFuncionesExcel();
    TFuncionesExcel(const TFuncionesExcel&) = delete;
    TFuncionesExcel& operator=(const TFuncionesExcel&) = delete;

    void Definir(TFuncionesScript& funciones);

    // The rows of client-dataset work area 6 to 10 from its first, in a new workbook of the work
    // folder given to the user; the area's position is kept. Text, memo and timestamp fields go as
    // text ("@"), the others as numbers in "###,###,###,##0.00". A failure while reading the rows
    // is not reported: what was written is given. A workbook that cannot be written, or a
    // spreadsheet program that does not start, is told (the latter naming the workbook). Returns
    // the workbook written, or empty.
    QString CrearExcelArea(qint64 area);

private:
    TExcelAux& Actual() const;
    // The changed copy of the current workbook written in the user's folder, its path; empty when
    // it has no changes. sheet::Error when it cannot be written.
    QString CopiarCambios();
    // That copy written and given to the user.
    void EntregarCambios();

    TGlobalC& m_global;
    std::unique_ptr<TExcelAux> m_actual;
};
