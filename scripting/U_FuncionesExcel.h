#pragma once

#include "exchange/U_ExcelAux.h"

#include <memory>

class TFuncionesScript;
class TGlobalC;

// The spreadsheet functions of the script library: one current spreadsheet object (TExcelAux),
// replaced at each opening, read cell by cell and changed; the copy of a work area into a new
// workbook and the exports of an area. The opened workbook is never written: when the script has
// changed cells, closing writes the changed copy into the work folder under a new name and opens
// it with the spreadsheet program, as does the opening of another workbook over it.
class TFuncionesExcel {
public:
    explicit TFuncionesExcel(TGlobalC& global);
    ~TFuncionesExcel();
    TFuncionesExcel(const TFuncionesExcel&) = delete;
    TFuncionesExcel& operator=(const TFuncionesExcel&) = delete;

    void Definir(TFuncionesScript& funciones);

    // The rows of client-dataset work area 6 to 10 from its first, in a new workbook of the work
    // folder opened with the spreadsheet program; the area's position is kept. Text, memo and
    // timestamp fields go as text ("@"), the others as numbers in "###,###,###,##0.00". A failure
    // on the way is not reported: what was written is opened. Returns the workbook written.
    QString CrearExcelArea(qint64 area);

private:
    TExcelAux& Actual() const;
    // The changed copy of the current workbook written in the user's folder, its path; empty when
    // it has no changes. sheet::Error when it cannot be written.
    QString CopiarCambios();
    // That copy written and opened in the spreadsheet program.
    void EntregarCambios();

    TGlobalC& m_global;
    std::unique_ptr<TExcelAux> m_actual;
};
