/*
 * Turns a layout and its bound datasets into a PreparedReport. Bands are first compiled, with
 * their expressions parsed and bound and their totals connected to the bands they count; then the
 * rows of each master are walked and bands are stacked down the page, a new page starting when one
 * does not fit. Expressions read whatever row a dataset stands on, so the order of moving, feeding
 * totals and drawing decides what is printed. When a band's content uses the page count, the whole
 * walk is done twice, the first time only to count pages.
 */
#include "platform/report/Report.h"

#include "platform/report/DataSource.h"
#include "platform/report/Error.h"
#include "platform/report/Expression.h"
#include "platform/report/Format.h"
#include "platform/report/LayoutLookup.h"
#include "platform/report/LayoutXml.h"
#include "platform/report/TextTemplate.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace report {

namespace {

// An object with its expressions parsed once, to be evaluated each time its band is drawn. The
// source pointer leads into the layout, which must outlive it.
struct CompiledObject {
    const LayoutObject* source = nullptr;
    Expression visible;
    TextTemplate text;
    Expression value; // picture field or barcode value
    const ItemStyle* style = nullptr;
    QImage fileImage;
};

struct CompiledBand {
    const Band* source = nullptr;
    DataSource* dataset = nullptr;
    Expression visible;
    Expression filter;
    std::vector<CompiledObject> objects;
    std::vector<Aggregate*> held;  // the totals written in this band
    std::vector<Aggregate*> feeds; // the totals counting this band's rows
    bool usesPageCount = false;
};

// newPage stays empty when the layout leaves it blank, and the group then asks for no page break.
struct CompiledGroup {
    Expression key;
    Expression newPage;
    std::optional<CompiledBand> header;
    std::optional<CompiledBand> footer;
};

struct CompiledMaster {
    CompiledBand band;
    std::vector<CompiledGroup> groups;
    std::vector<CompiledBand> details;
};

// Gives the Qt flags renderPage passes to drawText; without the wrap flag a long text is not
// broken into lines at word ends.
int textFlags(const LayoutObject& o) {
    int flags = o.align == HAlign::Left ? Qt::AlignLeft : o.align == HAlign::Center ? Qt::AlignHCenter : Qt::AlignRight;
    flags |= o.valign == VAlign::Top ? Qt::AlignTop : o.valign == VAlign::Middle ? Qt::AlignVCenter : Qt::AlignBottom;
    if (o.wrap)
        flags |= Qt::TextWordWrap;
    return flags;
}

// Numbers are compared by value, so an integer 1 and a double 1.0 stay in one group. Other keys
// are compared by their formatted text, with a null kept apart from an empty text.
bool sameKey(const QVariant& a, const QVariant& b) {
    if (isNumber(a) && isNumber(b))
        return a.toDouble() == b.toDouble();
    return a.isNull() == b.isNull() && formatValue(a) == formatValue(b);
}

// Serves for a single run, since run() moves the output away. The layout, the datasets and the
// variable handler are held by reference and must live until it ends.
class Engine : public Scope {
public:
    Engine(const Layout& layout, const QString& folder, const QString& name,
           const std::vector<std::pair<QString, DataSource*>>& datasets, const VariableHandler& variables)
        : m_layout(layout), m_folder(folder), m_datasets(datasets), m_variables(variables),
          m_output(name, layout.page.size(), layout.name), m_now(QDateTime::currentDateTime()) {
        compile();
    }

    PreparedReport run() {
        // The counting pass leaves the last page number, which pageCount() then gives to the
        // second pass. Until then it is 0, so the first pass cannot show the real count.
        if (m_usesPageCount) {
            layOut(false);
            m_pageCount = m_pageNumber;
        }
        layOut(true);
        return std::move(m_output);
    }

    QVariant variable(const QString& name) override {
        if (!m_variables)
            return {};
        return m_variables(name).value_or(QVariant());
    }
    int page() const override { return m_pageNumber; }
    int pageCount() const override { return m_pageCount; }
    QDateTime now() const override { return m_now; }

private:
    // ---- compiling ----

    DataSource* dataset(const QString& name) const {
        for (const auto& [bound, source] : m_datasets)
            if (bound.compare(name, Qt::CaseInsensitive) == 0)
                return source;
        return nullptr;
    }

    void bindExpression(Expression& e) {
        e.bind([this](const QString& name) { return dataset(name); });
    }

    // Called once for each layout object while compiling, so that the items drawn from one object
    // share one style pointer. renderPage compares these pointers to avoid setting the same font
    // again.
    const ItemStyle* style(const LayoutObject& o) {
        auto s = std::make_shared<ItemStyle>();
        s->font = QFont(o.font.family);
        s->font.setPointSizeF(o.font.size);
        s->font.setBold(o.font.bold);
        s->font.setItalic(o.font.italic);
        s->textFlags = textFlags(o);
        s->lineWidth = o.lineWidth;
        s->frame = o.frame;
        s->format = o.format;
        // Without a fill the colour stays invalid, which renderPage takes as nothing to paint.
        if (!o.fill.isEmpty())
            s->fill = QColor(o.fill);
        return m_output.addStyle(std::move(s));
    }

    // `master` is the index of the master section whose rows are counted by totals in this band
    // that name no band themselves.
    CompiledBand compileBand(const Band& band, std::size_t master) {
        CompiledBand c;
        c.source = &band;
        if (!band.dataset.isEmpty()) {
            c.dataset = dataset(band.dataset);
            if (!c.dataset)
                throw Error(QStringLiteral("El reporte usa el conjunto de datos \"%1\", que no fue entregado.")
                                .arg(band.dataset));
        }
        c.visible = Expression::parse(band.visible);
        c.filter = Expression::parse(band.filter);
        bindExpression(c.visible);
        bindExpression(c.filter);
        for (const LayoutObject& o : band.objects) {
            CompiledObject object;
            object.source = &o;
            object.visible = Expression::parse(o.visible);
            bindExpression(object.visible);
            object.style = style(o);
            if (o.kind == ObjectKind::Text) {
                object.text = TextTemplate::parse(o.text);
                object.text.bind([this](const QString& name) { return dataset(name); });
                object.text.collectAggregates(c.held);
                c.usesPageCount = c.usesPageCount || object.text.usesPageCount();
            } else if (o.kind == ObjectKind::Picture || o.kind == ObjectKind::Barcode) {
                object.value = Expression::parse(o.kind == ObjectKind::Picture ? o.field : o.value);
                bindExpression(object.value);
                c.usesPageCount = c.usesPageCount || object.value.usesPageCount();
                for (const auto& state : object.value.aggregates())
                    c.held.push_back(state.get());
                // A fixed picture is read once here instead of at each row; draw falls back on the
                // field's value when this image is null.
                if (o.kind == ObjectKind::Picture && !o.file.isEmpty())
                    object.fileImage = QImage(findPathIgnoringCase(QDir(m_folder).filePath(o.file)));
            }
            for (const auto& state : object.visible.aggregates())
                c.held.push_back(state.get());
            c.objects.push_back(std::move(object));
        }
        for (const auto& state : c.visible.aggregates())
            c.held.push_back(state.get());
        m_usesPageCount = m_usesPageCount || c.usesPageCount;
        // Targets wait until every master is compiled, since a total may name a band further down,
        // and the bands still move in memory until they are in m_masters.
        for (Aggregate* state : c.held)
            m_pendingTargets.push_back({state, master});
        return c;
    }

    std::optional<CompiledBand> compileOptional(const std::optional<Band>& band, std::size_t master) {
        if (!band)
            return std::nullopt;
        return compileBand(*band, master);
    }

    void compile() {
        // Bands outside the master sections, such as the summary, have their unnamed totals count
        // the first master's rows.
        const std::size_t firstMaster = 0;
        m_title = compileOptional(m_layout.title, firstMaster);
        m_pageHeader = compileOptional(m_layout.pageHeader, firstMaster);
        m_columnHeader = compileOptional(m_layout.columnHeader, firstMaster);
        m_summary = compileOptional(m_layout.summary, firstMaster);
        m_pageFooter = compileOptional(m_layout.pageFooter, firstMaster);
        m_masters.reserve(m_layout.masters.size());
        for (const MasterSection& section : m_layout.masters) {
            CompiledMaster master;
            // The place this master will take once it is pushed at the end of the loop.
            const std::size_t index = m_masters.size();
            master.band = compileBand(section.band, index);
            for (const Group& group : section.groups) {
                CompiledGroup g;
                g.key = Expression::parse(group.key);
                bindExpression(g.key);
                if (!group.newPage.trimmed().isEmpty()) {
                    g.newPage = Expression::parse(group.newPage);
                    bindExpression(g.newPage);
                }
                g.header = compileOptional(group.header, index);
                g.footer = compileOptional(group.footer, index);
                master.groups.push_back(std::move(g));
            }
            for (const Band& detail : section.details)
                master.details.push_back(compileBand(detail, index));
            m_masters.push_back(std::move(master));
        }
        // Must come last: it stores totals in the bands inside m_masters and needs all their names
        // to be there.
        connectTotals();
    }

    // Looks through the masters in order, in each one at its own band, then its details, then its
    // group headers; the first match wins when names repeat. Footers and page bands are not
    // searched, so a total naming one ends in the error of connectTotals.
    CompiledBand* dataBand(const QString& name) {
        for (CompiledMaster& master : m_masters) {
            if (master.band.source->name.compare(name, Qt::CaseInsensitive) == 0)
                return &master.band;
            for (CompiledBand& detail : master.details)
                if (detail.source->name.compare(name, Qt::CaseInsensitive) == 0)
                    return &detail;
            for (CompiledGroup& group : master.groups)
                if (group.header && group.header->source->name.compare(name, Qt::CaseInsensitive) == 0)
                    return &*group.header;
        }
        return nullptr;
    }

    // Every total counts the rows of the band it names, or of the master band it belongs to; a
    // total naming a group header counts that header once for each group it opens.
    void connectTotals() {
        for (const auto& [state, master] : m_pendingTargets) {
            m_allTotals.push_back(state);
            CompiledBand* target = nullptr;
            if (!state->band().isEmpty())
                target = dataBand(state->band());
            else if (master < m_masters.size())
                target = &m_masters[master].band;
            // A total that names no band, in a layout without masters, gets no target and is
            // simply never fed.
            if (!target && !state->band().isEmpty())
                throw Error(QStringLiteral("SUM o COUNT nombra la banda \"%1\", que no existe en el diseño.")
                                .arg(state->band()));
            if (target)
                target->feeds.push_back(state);
        }
    }

    // ---- laying out ----

    double contentBottom() const {
        // With a height of 297, a bottom margin of 10 and a footer of 8, bands may reach down to
        // 279. The footer's room is kept even on pages where its condition hides it.
        const PageSetup& page = m_layout.page;
        return page.size().height() - page.marginBottom - (m_pageFooter ? m_pageFooter->source->height : 0);
    }

    bool shown(const CompiledBand& band) { return band.visible.isEmpty() || isTrue(band.visible.evaluate(*this)); }

    // One complete pass. Totals are reset here and printMaster rewinds its rows, so the second
    // pass starts from the same state as the first and breaks pages at the same places.
    void layOut(bool emit) {
        m_emit = emit;
        m_pageNumber = 0;
        for (Aggregate* state : m_allTotals)
            state->reset();
        startPage();
        for (CompiledMaster& master : m_masters)
            printMaster(master);
        if (m_summary)
            place(*m_summary);
        endPage();
    }

    // The number goes up before the bands are drawn, because their conditions and texts may read
    // it. The bands are drawn directly and not through place(), which could itself start a page.
    void startPage() {
        ++m_pageNumber;
        // Fetched anew for each page, as adding one may move the earlier pages in memory.
        if (m_emit)
            m_page = &m_output.addPage();
        m_y = m_layout.page.marginTop;
        std::optional<CompiledBand>* noBand = nullptr;
        for (std::optional<CompiledBand>* band :
             {&m_pageHeader, m_pageNumber == 1 ? &m_title : noBand, &m_columnHeader})
            if (band && *band && shown(**band)) {
                draw(**band, m_y);
                m_y += (*band)->source->height;
            }
        // Marks where the body starts, so that later code can tell a page that has no body bands
        // yet.
        m_bodyTop = m_y;
    }

    void endPage() {
        if (m_pageFooter && shown(*m_pageFooter))
            draw(*m_pageFooter, contentBottom());
    }

    // Places a band below the last one, on a new page when it does not fit on this one.
    void place(CompiledBand& band) {
        if (!shown(band))
            return;
        const double height = band.source->height;
        // With the bottom at 279, a band of 10 at 270 would end at 280 and goes to a new page. The
        // second test keeps a band taller than the body from asking for new pages in vain: it is
        // drawn at the top of the body and runs over. The small tolerance absorbs rounding in the
        // summed heights.
        if (m_y + height > contentBottom() + 1e-6 && m_y > m_bodyTop + 1e-6) {
            endPage();
            startPage();
        }
        draw(band, m_y);
        m_y += height;
    }

    // Opens the groups from level `from` inwards; the outer ones go on untouched. Each level
    // clears its own totals before the inner headers are fed, so an outer footer counting inner
    // headers starts from zero.
    void printGroupHeaders(CompiledMaster& master, std::size_t from) {
        for (std::size_t level = from; level < master.groups.size(); ++level) {
            CompiledGroup& group = master.groups[level];
            for (CompiledBand* band :
                 {group.header ? &*group.header : nullptr, group.footer ? &*group.footer : nullptr})
                if (band)
                    for (Aggregate* state : band->held)
                        state->reset();
            // A page with an empty body is not left behind, so the first group does not produce a
            // blank page.
            if (!group.newPage.isEmpty() && m_y > m_bodyTop + 1e-6 && isTrue(group.newPage.evaluate(*this))) {
                endPage();
                startPage();
            }
            if (group.header) {
                // A header hidden by its condition is not counted by the totals that name it.
                if (shown(*group.header))
                    feed(*group.header);
                place(*group.header);
            }
        }
    }

    void printGroupFooters(CompiledMaster& master, std::size_t downTo) {
        // Closes groups from the innermost outwards. The test comes before the decrement: with 3
        // levels and downTo 1 it prints levels 2 and 1, and with downTo 0 the unsigned counter
        // still stops after level 0.
        for (std::size_t level = master.groups.size(); level-- > downTo;)
            if (master.groups[level].footer)
                place(*master.groups[level].footer);
    }

    void printRow(CompiledMaster& master) {
        // A hidden master row is left out entirely: it is not counted and its details are not
        // printed.
        if (!shown(master.band))
            return;
        // Feeding comes before placing, so a running total written in the band already includes
        // its own row.
        feed(master.band);
        place(master.band);
        for (CompiledBand& detail : master.details) {
            // The detail's rows are all read again for each master row. Its filter is evaluated
            // with both datasets on their current rows, which is how it can pick the rows
            // belonging to this master.
            for (detail.dataset->first(); !detail.dataset->eof(); detail.dataset->next()) {
                if (!detail.filter.isEmpty() && !isTrue(detail.filter.evaluate(*this)))
                    continue;
                if (!shown(detail))
                    continue;
                feed(detail);
                place(detail);
            }
        }
    }

    // Totals are added up from the current rows, so the datasets must already stand on the row
    // being counted.
    void feed(CompiledBand& band) {
        for (Aggregate* state : band.feeds)
            state->add(*this);
    }

    // Walks the master's rows and compares the group keys with those of the row before. An empty
    // dataset prints nothing, not even group headers or footers.
    void printMaster(CompiledMaster& master) {
        DataSource& rows = *master.band.dataset;
        const std::size_t levels = master.groups.size();
        std::vector<QVariant> keys(levels);
        int previous = -1;
        for (rows.first(); !rows.eof(); rows.next()) {
            const int row = rows.row();
            // Holds the outermost level whose key changed; `levels` means none did. The first row
            // starts at 0, which opens every group.
            std::size_t changed = previous < 0 ? 0 : levels;
            for (std::size_t level = 0; level < levels; ++level) {
                QVariant key = master.groups[level].key.evaluate(*this);
                // Only the first difference counts, but every key is still stored for the next
                // row. Going from (A, 1) to (B, 1) gives 0, so the inner group is closed and
                // opened again although its own key is the same.
                if (changed == levels && !sameKey(key, keys[level]))
                    changed = level;
                keys[level] = std::move(key);
            }
            if (previous >= 0 && changed < levels) {
                // The change is noticed one row late, so the dataset goes back to the last row of
                // the closing groups while their footers read it, and then returns to the new row.
                rows.seek(previous);
                printGroupFooters(master, changed);
                rows.seek(row);
            }
            if (changed < levels)
                printGroupHeaders(master, changed);
            printRow(master);
            previous = row;
        }
        // At the end of the data every group still open is closed from the last row. The final
        // next() steps past that row again, so the bands that follow find the dataset at its end,
        // as they would without groups.
        if (previous >= 0 && levels > 0) {
            rows.seek(previous);
            printGroupFooters(master, 0);
            rows.next();
        }
    }

    void draw(CompiledBand& band, double top) {
        // The counting pass stops here without evaluating any object. It can, because band heights
        // come from the layout and never from the texts drawn.
        if (!m_emit)
            return;
        const double left = m_layout.page.marginLeft;
        for (CompiledObject& object : band.objects) {
            if (!object.visible.isEmpty() && !isTrue(object.visible.evaluate(*this)))
                continue;
            const LayoutObject& o = *object.source;
            PreparedItem item;
            item.kind = o.kind;
            item.style = object.style;
            item.rect = QRectF(left + o.x, top + o.y, o.width, o.height);
            switch (o.kind) {
            case ObjectKind::Text: {
                TextTemplate::Shown shown = object.text.evaluate(*this, o.format);
                item.text = std::move(shown.text);
                item.value = std::move(shown.value);
                break;
            }
            case ObjectKind::Line:
                // The two corners are kept as given, so a line running upwards or to the left has
                // a negative height or width, and renderPage still gets both ends back.
                item.rect = QRectF(QPointF(left + o.x, top + o.y), QPointF(left + o.x2, top + o.y2));
                break;
            case ObjectKind::Rect:
                break;
            case ObjectKind::Picture:
                item.image = object.fileImage.isNull() ? picture(object.value.evaluate(*this)) : object.fileImage;
                break;
            case ObjectKind::Barcode:
                item.barcode = encodeBarcode(o.symbology, formatValue(object.value.evaluate(*this)), o.showText);
                break;
            }
            m_page->items.push_back(std::move(item));
        }
    }

    // A picture field holds the image's bytes, or the name of an image file.
    QImage picture(const QVariant& value) const {
        // The type of the value decides: bytes are decoded, a ready image is used as it is, and
        // the rest is read as a path, a relative one starting at the layout's folder. Bytes that
        // cannot be decoded and an empty path both give a null image, which renderPage leaves out.
        if (value.typeId() == QMetaType::QByteArray)
            return QImage::fromData(value.toByteArray());
        if (value.typeId() == QMetaType::QImage)
            return value.value<QImage>();
        const QString path = formatValue(value);
        if (path.isEmpty())
            return {};
        return QImage(findPathIgnoringCase(QFileInfo(path).isAbsolute() ? path : QDir(m_folder).filePath(path)));
    }

    const Layout& m_layout;
    QString m_folder;
    const std::vector<std::pair<QString, DataSource*>>& m_datasets;
    const VariableHandler& m_variables;
    PreparedReport m_output;
    QDateTime m_now;

    std::optional<CompiledBand> m_title, m_pageHeader, m_columnHeader, m_summary, m_pageFooter;
    std::vector<CompiledMaster> m_masters;
    std::vector<std::pair<Aggregate*, std::size_t>> m_pendingTargets;
    std::vector<Aggregate*> m_allTotals;
    bool m_usesPageCount = false;

    bool m_emit = false;
    // Points into m_output and is set only in the pass that draws.
    PreparedPage* m_page = nullptr;
    int m_pageNumber = 0;
    int m_pageCount = 0;
    // Where the next band goes, in millimetres from the top of the sheet.
    double m_y = 0;
    double m_bodyTop = 0;
};

} // namespace

// The name is read from m_layout because the parameter has been moved from by then; this needs
// m_layout to be declared before m_name.
Report::Report(Layout layout, QString folder)
    : m_layout(std::move(layout)), m_folder(std::move(folder)), m_name(m_layout.name) {}

// The file name becomes the report's name, from which PreparedReport::title() later strips the
// layout file. The folder is kept to find pictures given by relative path.
Report Report::load(const QString& path) {
    const QFileInfo info(path);
    Report report(readLayout(path), info.absolutePath());
    report.setName(info.fileName());
    return report;
}

// Binding a name again, in any case, replaces its source. Only the address is kept, so the caller
// owns the source and must keep it alive while reports are prepared.
void Report::bind(const QString& name, DataSource& source) {
    for (auto& [bound, current] : m_datasets)
        if (bound.compare(name, Qt::CaseInsensitive) == 0) {
            current = &source;
            return;
        }
    m_datasets.emplace_back(name, &source);
}

namespace {

// What the page's orientation expression reads: the report's variables, no fields or pages.
class PageScope : public Scope {
public:
    explicit PageScope(const VariableHandler& variables) : m_variables(variables) {}
    QVariant variable(const QString& name) override {
        return m_variables ? m_variables(name).value_or(QVariant()) : QVariant();
    }
    int page() const override { return 0; }
    int pageCount() const override { return 0; }
    QDateTime now() const override { return QDateTime::currentDateTime(); }

private:
    const VariableHandler& m_variables;
};

} // namespace

PreparedReport Report::prepare() {
    if (m_layout.page.landscapeWhen.isEmpty())
        return Engine(m_layout, m_folder, m_name, m_datasets, m_variables).run();
    // The orientation is set on a copy, so the report's own layout stays as loaded and a later
    // call can decide differently with other variables. The copy lives until the engine has
    // finished with it.
    Layout layout = m_layout;
    Expression when = Expression::parse(layout.page.landscapeWhen);
    when.bind([](const QString&) -> DataSource* { return nullptr; });
    PageScope scope(m_variables);
    // Decided before the engine exists, as its constructor already takes the page size for the
    // output.
    layout.page.orientation = isTrue(when.evaluate(scope)) ? Orientation::Landscape : Orientation::Portrait;
    return Engine(layout, m_folder, m_name, m_datasets, m_variables).run();
}

} // namespace report
