#include "platform/report/designer/SampleData.h"

#include "platform/report/Report.h"

#include <QRegularExpression>

#include <functional>

namespace report::designer {

namespace {

void eachBand(const Layout& layout, const std::function<void(const Band&)>& visit) {
    for (const std::optional<Band>* b :
         {&layout.title, &layout.pageHeader, &layout.columnHeader, &layout.summary, &layout.pageFooter})
        if (*b)
            visit(**b);
    for (const MasterSection& section : layout.masters) {
        visit(section.band);
        for (const Group& g : section.groups) {
            if (g.header)
                visit(*g.header);
            if (g.footer)
                visit(*g.footer);
        }
        for (const Band& detail : section.details)
            visit(detail);
    }
}

} // namespace

SampleData::SampleData(const Layout& layout) {
    // This pass comes before eachBand() so that the datasets of the data bands tend to head the
    // list, ahead of those found only in band expressions.
    for (const MasterSection& section : layout.masters) {
        dataset(section.band.dataset);
        for (const Band& detail : section.details)
            dataset(detail.dataset);
        for (const Group& g : section.groups)
            collect(g.key);
    }
    eachBand(layout, [this](const Band& band) {
        collect(band.visible);
        collect(band.filter);
        for (const LayoutObject& o : band.objects)
            for (const QString* expression : {&o.text, &o.visible, &o.value, &o.field})
                collect(*expression);
    });
}

void SampleData::dataset(const QString& name) {
    for (const auto& [known, fields] : m_fields)
        if (known.compare(name, Qt::CaseInsensitive) == 0)
            return;
    m_fields.push_back({name, {}});
}

void SampleData::collect(const QString& expression) {
    // The lookbehind stops a match from starting inside a word or after a dot, so a.b.c yields
    // field b of a and nothing for c. A quoted field may hold blanks: a."b c" yields b c.
    static const QRegularExpression field(
        QStringLiteral(R"re((?<![\w.])([A-Za-z_]\w*)\.(?:"([^"]+)"|([A-Za-z_]\w*)))re"));
    for (auto it = field.globalMatch(expression); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(2).isEmpty() ? m.captured(3) : m.captured(2);
        // Registers the dataset first, so the loop below finds an entry to add the field to.
        dataset(m.captured(1));
        for (auto& [known, fields] : m_fields)
            if (known.compare(m.captured(1), Qt::CaseInsensitive) == 0 && !fields.contains(name, Qt::CaseInsensitive))
                fields << name;
    }
}

QStringList SampleData::datasets() const {
    QStringList names;
    for (const auto& [name, fields] : m_fields)
        names << name;
    return names;
}

QStringList SampleData::fields(const QString& dataset) const {
    for (const auto& [name, fields] : m_fields)
        if (name.compare(dataset, Qt::CaseInsensitive) == 0)
            return fields;
    return {};
}

// Fields A and B give three rows of "A", "B". Calling it again destroys the sources of the call
// before. Each source is held by pointer, so its address stays the same while m_sources grows.
void SampleData::bind(Report& report) {
    m_sources.clear();
    for (const auto& [name, fields] : m_fields) {
        QVariantList row;
        for (const QString& f : fields)
            row << f;
        m_sources.push_back(std::make_unique<MemoryDataSource>(fields, QList<QVariantList>(rowCount, row)));
        report.bind(name, *m_sources.back());
    }
    report.setVariables([](const QString& name) -> std::optional<QVariant> { return QVariant(name); });
}

} // namespace report::designer
