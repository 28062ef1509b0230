#pragma once

#include "platform/report/Layout.h"
#include "platform/report/PreparedReport.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace report {

class DataSource;

// Answers a report variable by name while the report is prepared, with the datasets positioned on
// the row being printed; std::nullopt for a name it does not know (printed blank).
using VariableHandler = std::function<std::optional<QVariant>(const QString& name)>;

// A layout with its datasets and variables. prepare() lays the bands out on pages:
// on every page the page header, the report title on the first page only, then the column header; for each
// master band its groups' headers, its rows (each followed by its detail bands) and its groups'
// footers; the summary after the last row; the page footer at the foot of every page.
class Report {
public:
    // `folder` is where picture files named by the layout are looked for.
    explicit Report(Layout layout, QString folder = {});
    // Reads the layout file (an Error when it is not one of ours); the report is named after the file.
    static Report load(const QString& path);

    // The title of the print job and of exported documents.
    void setName(const QString& name) { m_name = name; }
    const QString& name() const { return m_name; }
    const Layout& layout() const { return m_layout; }

    // Binds a dataset under the name the layout uses ("Data", "Data1" ...), matched without regard
    // to case; the source must outlive prepare().
    void bind(const QString& name, DataSource& source);
    void setVariables(VariableHandler handler) { m_variables = std::move(handler); }

    PreparedReport prepare();

private:
    Layout m_layout;
    QString m_folder;
    QString m_name;
    std::vector<std::pair<QString, DataSource*>> m_datasets;
    VariableHandler m_variables;
};

} // namespace report
