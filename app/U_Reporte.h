#pragma once

#include "platform/report/DataSource.h"
#include "platform/report/Report.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

#include <functional>

class TGlobalC;

namespace data {
class ClientDataSet;
}
namespace report {
class PreparedReport;
}

// A client dataset read by a report as one of its named datasets, from its first row on.
class TDatasetReporte : public report::DataSource {
public:
    explicit TDatasetReporte(data::ClientDataSet& dataset) : m_dataset(dataset) {}
    void first() override { m_row = 0; }
    void next() override { ++m_row; }
    bool eof() const override;
    int row() const override { return m_row; }
    void seek(int row) override { m_row = row; }
    int fieldIndex(const QString& name) const override;
    QVariant value(int field) const override;
    using report::DataSource::value;

private:
    data::ClientDataSet& m_dataset;
    int m_row = 0;
};

// The name of the modal window that previews a prepared report: it gets the report as
// {"reporte": a const report::PreparedReport* held as a const void*}.
inline const QString kVistaPrevia = QStringLiteral("TVistaPrevia");

// The box a missing layout is told in.
enum class TCajaFaltante { Error, Advertencia, Informacion };

// What a print asks of the one print entry: the layout's file name; the report's name (the file's
// when empty); the text a missing layout is told with, followed by the file name, and its box;
// whether the installation's specifics folder (TGlobalC::Especificos) is searched before the
// installation folder; or,
// with `carpetaParametro`, the installation's sub-folder named by report parameter 0 instead of
// Especificos (the installation folder itself while that parameter is empty).
struct TImpresionReporte {
    QString archivo;
    QString nombre{};
    QString faltante = QStringLiteral("No se Encontro el Reporte ");
    TCajaFaltante caja = TCajaFaltante::Error;
    bool especificos = true;
    bool carpetaParametro = false;
    // The design printed, with nothing told, when the layout file is not found; none when empty.
    QByteArray disenoPropio{};
};

// Where a prepared report goes instead of the preview; its answer is the print's.
using TDestinoReporte = std::function<bool(const report::PreparedReport&)>;

// Shows the prepared report in the preview, modally, through the interaction service.
void MostrarVistaPrevia(const report::PreparedReport& preparado);
// A print straight to the default printer, without the printer dialog and for that print only; a
// printer that cannot take it is told with the engine's message in an error box (false).
TDestinoReporte DestinoImpresoraPredeterminada();

// The one print entry every report of the program goes through: the layout looked up as
// `impresion` says (case ignored), the sources bound under their names, the variables answered by
// `variables`, then the preview shown modally through the interaction service, or `destino`.
// Without the layout: its message in its box, and nothing is printed (false); or the print's own
// design when it holds one.
bool ImprimirArchivoReporte(const TGlobalC& global, const TImpresionReporte& impresion,
                            const QList<std::pair<QString, report::DataSource*>>& fuentes,
                            report::VariableHandler variables, const TDestinoReporte& destino = {});

// Prints a report of the program: the layout `archivo` from the folder Especificos of the
// installation folder when it is there, else from the installation folder; the datasets bound
// under their names and the variables answered by `variables`; the preview shown modally through
// the interaction service. Without the layout: "No se Encontro el Reporte " and its name, and
// nothing is printed (false).
bool MostrarReporte(const TGlobalC& global, const QString& archivo,
                    const QList<std::pair<QString, data::ClientDataSet*>>& datasets, report::VariableHandler variables);
// The same over rows the report reads as they are (rows made in memory among them).
bool MostrarReporteFuentes(const TGlobalC& global, const QString& archivo,
                           const QList<std::pair<QString, report::DataSource*>>& fuentes,
                           report::VariableHandler variables);
// The same for a document print: the report named `nombre`; without the layout "No Existe el
// Archivo " and its name in an information box.
bool MostrarReporteDocumento(const TGlobalC& global, const QString& archivo, const QString& nombre,
                             const QList<std::pair<QString, data::ClientDataSet*>>& datasets,
                             report::VariableHandler variables);
// The same document print prepared without preview and written as the PDF file `pdf`; false, with
// nothing written, when the layout is missing (after its message) or the file could not be written.
bool ExportarReporteDocumento(const TGlobalC& global, const QString& archivo, const QString& nombre,
                              const QList<std::pair<QString, data::ClientDataSet*>>& datasets,
                              report::VariableHandler variables, const QString& pdf);

// Where a dialog's print goes while the dialog gives way to it: `antes` and `despues` run around
// the preview shown modally (or `destino` when given), whose answer is the print's.
TDestinoReporte DestinoEntre(std::function<void()> antes, std::function<void()> despues, TDestinoReporte destino = {});
