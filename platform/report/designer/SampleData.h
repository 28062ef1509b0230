#pragma once

#include "platform/report/DataSource.h"
#include "platform/report/Layout.h"

#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace report {
class Report;
}

namespace report::designer {

// Rows to preview a layout with when no report gives it its data: for each dataset the layout
// names (the datasets of its data bands and every "Dataset.FIELD" its expressions read) three rows
// in which each field holds its own name; each variable answers its own name.
class SampleData {
public:
    explicit SampleData(const Layout& layout);

    // Binds the rows and the variables to the report; the rows must outlive its prepare().
    void bind(Report& report);
    // The datasets found and their fields, in the order first named.
    QStringList datasets() const;
    QStringList fields(const QString& dataset) const;

    static constexpr int rowCount = 3;

private:
    void collect(const QString& expression);
    void dataset(const QString& name);

    std::vector<std::pair<QString, QStringList>> m_fields;
    std::vector<std::unique_ptr<MemoryDataSource>> m_sources;
};

} // namespace report::designer
