#pragma once

#include "platform/report/DataSource.h"
#include "platform/report/Report.h"

#include <QList>
#include <QString>

#include <utility>

class TGlobalC;

namespace data {
class ClientDataSet;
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
