#pragma once

#include "reports/U_MarcoReporte.h"

#include <QDateTime>
#include <QString>

#include <functional>

class TGlobalC;

namespace report {
class DataSource;
}

// The real-estate workbook: a copy of the template PLANTILLACISA.xlsx filled with one row per
// immovable asset on each of its eight sheets (five rows per asset on the second), the codes of
// the asset's real-estate data turned into their texts.
namespace UDatosSIGA {

inline const QString kPlantilla = QStringLiteral("PLANTILLACISA.xlsx");

// A code table: the first row whose code equals the stored one (exactly) gives the text; an empty
// or unknown code gives an empty text.
struct TCodigo {
    const char* codigo;
    const char* texto;
};
QString Decodificar(const std::vector<TCodigo>& tabla, const QString& codigo);

// The decoded columns, each by its own table; CLASIFIGCONT empty reads as "1".
QString Decodificado(const QString& columna, const QString& codigo);

// The units of the areas: "FAN" is "FANEGADAS", anything else as stored; for the built area of
// this report "MT2" is "M2" too.
QString UnidadTerreno(const QString& unidad);
QString UnidadConstruida(const QString& unidad);
using TReglaUnidad = std::function<QString(const QString&)>;

// The template's sheets and their row-1 headings, written with our own writer.
void CrearPlantilla(const QString& ruta);

// The statement: immovables with their balance row of the working period (month "00" read as
// "01", "13" as "12") and its accounting group, their companion row, written off on or after the
// first day of that month or never; the code range as typed (equal texts one equality, a start
// not empty, an end other than "ZZ"), ordered by code.
TSentencia Sentencia(TGlobalC& global, const QString& inicio, const QString& fin);

// The copy's name in the work folder: "ZAVO-" + yyyymmdd + "-" + HHmm + ".xls", with "-2", "-3" …
// before the extension when that name is taken.
QString NombreCopia(const QString& carpeta, const QDateTime& momento);

// Writes the workbook from `filas` (in their order) into a fresh copy of the template in the
// user's work folder, under the progress window; the land of a construction looked up by its
// code. Answers the file written; sheet::Error (the copy removed) when the template is missing or
// a sheet cannot be written.
QString CreaExcel(TGlobalC& global, report::DataSource& filas, const TReglaUnidad& unidadConstruida,
                  const QDateTime& momento = QDateTime::currentDateTime());

// The workbook written from `filas` as CreaExcel does; at its end "Proceso Finalizado con Exito!!!"
// and the file opened in the spreadsheet program. False, with the cause shown, when it failed.
bool Exportar(TGlobalC& global, report::DataSource& filas, const TReglaUnidad& unidadConstruida);

// The dialog's run: the rows opened in QGeneral and the workbook written; at its end "Proceso
// Finalizado con Exito!!!" and the file opened in the spreadsheet program. False, with the cause
// shown, when the rows or the workbook failed.
bool Generar(TGlobalC& global, const QString& inicio, const QString& fin);

} // namespace UDatosSIGA
