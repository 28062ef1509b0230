#pragma once

#include "reports/U_MarcoReporte.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

class QIODevice;
class TGlobalC;

namespace db {
class Attachment;
}

// The control-body file 05A-AGR: one line per asset line of every entry and every write-off exit
// dated from the first of January of a fiscal year on (later years too, pending documents
// included), for the assets whose balance row of the last created period has an accounting group
// with an inventory account. Single-byte text, lines ended by CR LF, fields by commas, unquoted.
namespace UDatosInforme05AAGR {

inline const QString kArchivo = QStringLiteral("Informe05A-AGR.csv");
inline constexpr char kEncabezado[] =
    "(F) Fecha adquisicion o baja,(C) Concepto,(D) Valor,(C) Detalle,(S) Codigo contable";

// The control to go back to after a run.
enum class TCampo { Ninguno, Ano, Carpeta };

// A line of the file: the document's date and kind, the line's value, the asset's description and
// its inventory account's code.
struct TLinea {
    QDate fecha;
    QString tipomov;
    double valor = 0;
    QString desmat;
    QString cuenta;
};
// yyyy/mm/dd, "ADQUISICION" or "BAJA", the value as plain decimal text ("." as separator, up to
// fifteen significant digits), the description without commas (line breaks and tabs as blanks),
// the account's first six characters; each field trimmed.
QString Linea(const TLinea& linea);

// The lines' statement: from `desde` on, over the balance rows of year `ano` and month `mes`, in
// the order of the documents' dates and of their lines.
TSentencia Sentencia(const QDate& desde, const QString& ano, const QString& mes);
// The header and the lines of the statement written to `destino`, CR LF after each; the header
// alone without a statement.
void Escribir(db::Attachment& base, const std::optional<TSentencia>& sentencia, QIODevice& destino);

// The whole run, every message through the interaction service: the year and the folder checked,
// the last created period read, the file written under a temporary name and put in place at the
// end. The answer is the control the dialog focuses.
TCampo Generar(TGlobalC& global, const QString& ano, const QString& carpeta);

} // namespace UDatosInforme05AAGR
