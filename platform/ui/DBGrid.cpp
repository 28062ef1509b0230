/*
 * Shows a dataset's records as table rows and keeps the selected row and the dataset's current
 * record in step. The dataset's model is wrapped in a proxy that supplies the column titles, and
 * the view works on that proxy. Signals of the data source run follow, which selects the record's
 * row, while a row chosen in the view runs moved, which moves the dataset; m_following keeps the
 * two from answering each other. Column widths come from fitColumns, which measures the rows in
 * view and runs either at once or through a timer that gathers several requests into one pass.
 */
#include "platform/ui/DBGrid.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace ui {

namespace {

// The blank room a cell leaves at each side of its text.
int cellMargin(const QWidget* widget) {
    // Matches the room Qt's common style leaves beside an item's text, so plain cells line up with
    // those the style paints and cellWidth measures what is drawn.
    return widget->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
}

// A cell's text as it is painted: the blanks that pad a fixed-length text take no room at the left
// of a cell.
QString paintedText(const QModelIndex& index, Qt::Alignment alignment) {
    QString text = index.data(Qt::DisplayRole).toString();
    // Only left-aligned text is cut: "AB   " becomes "AB", while right-aligned and centred texts
    // keep their blanks, which count in where the text stands.
    if (!(alignment & (Qt::AlignRight | Qt::AlignHCenter)))
        while (!text.isEmpty() && text.back() == u' ')
            text.chop(1);
    return text;
}

Qt::Alignment alignmentOf(const QModelIndex& index) {
    const QVariant aligned = index.data(Qt::TextAlignmentRole);
    return aligned.isValid() ? Qt::Alignment(aligned.toInt()) : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// Paints a grid's cells. A plain cell (not selected, not focused, a one-line text that fits, no
// colour, font, icon or check of its own) draws its text from a layout kept per text, so that paging
// through many rows does not shape the same texts again; every other cell is painted by the style.
class CellPainter : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        if (!paintPlain(painter, option, index))
            QStyledItemDelegate::paint(painter, option, index);
    }

private:
    // Distinct texts kept before the layouts are dropped and made again.
    static constexpr qsizetype kLayouts = 20000;

    bool paintPlain(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
        // Selection, focus and right-to-left layout need the background, frame or mirroring of the
        // style, so such cells are turned away before the model is asked for anything.
        if ((option.state & (QStyle::State_Selected | QStyle::State_HasFocus)) || option.direction != Qt::LeftToRight)
            return false;
        for (int role : {Qt::ForegroundRole, Qt::BackgroundRole, Qt::FontRole, Qt::DecorationRole, Qt::CheckStateRole})
            if (index.data(role).isValid())
                return false;
        const Qt::Alignment alignment = alignmentOf(index);
        const QString text = paintedText(index, alignment);
        // An empty cell counts as painted, which spares the call to the style.
        if (text.isEmpty())
            return true;
        if (std::any_of(text.begin(), text.end(),
                        [](QChar c) { return c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator; }))
            return false;
        const QWidget* widget = option.widget;
        const QStyle* style = widget ? widget->style() : nullptr;
        if (!style)
            return false;
        const int margin = cellMargin(widget);
        const QRect area = option.rect.adjusted(margin, 0, -margin, 0);
        const QStaticText& layout = layoutOf(text, option.font);
        const QSizeF size = layout.size();
        // A text wider than the cell goes to the style, which can shorten it with an ellipsis;
        // drawn here it would run past the margin.
        if (size.width() > area.width())
            return false;
        // In an area that starts at 10 and is 100 wide, a text 40 wide starts at 10 when
        // left-aligned, at 70 when right-aligned and at 40 when centred.
        qreal x = area.left();
        if (alignment & Qt::AlignRight)
            x = area.left() + area.width() - size.width();
        else if (alignment & Qt::AlignHCenter)
            x = area.left() + (area.width() - size.width()) / 2;
        const qreal y = area.top() + (area.height() - size.height()) / 2;
        const QPalette::ColorGroup group = !(option.state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : (option.state & QStyle::State_Active) ? QPalette::Normal
                                                                                   : QPalette::Inactive;
        painter->save();
        painter->setFont(option.font);
        painter->setPen(option.palette.color(group, QPalette::Text));
        painter->drawStaticText(QPointF(x, y), layout);
        painter->restore();
        return true;
    }

    const QStaticText& layoutOf(const QString& text, const QFont& font) const {
        // The key is the text alone, so layouts made with another font have to go when the font
        // changes. A full store is emptied as a whole, not entry by entry.
        if (font != m_font || m_layouts.size() >= kLayouts) {
            m_layouts.clear();
            m_font = font;
        }
        auto found = m_layouts.find(text);
        if (found == m_layouts.end()) {
            QStaticText layout(text);
            layout.setTextFormat(Qt::PlainText);
            // Preparing with the painting font gives the layout its right size before the first
            // draw, and paintPlain needs that size to place the text.
            layout.prepare(QTransform(), font);
            found = m_layouts.insert(text, layout);
        }
        // The reference points into the hash and holds only until the next call, which may insert
        // or clear.
        return *found;
    }

    // Mutable because paint is const in the delegate's interface and still fills the store.
    mutable QHash<QString, QStaticText> m_layouts;
    mutable QFont m_font;
};

} // namespace

// The grid's own column titles over the dataset's model.
class DBGrid::Titles : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    // Keyed by the model's column number, not by the place on screen, so a title stays with its
    // column when the header is rearranged.
    QHash<int, QString> titles;

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && titles.contains(section)) {
            if (role == Qt::DisplayRole)
                return titles.value(section);
            if (role == Qt::TextAlignmentRole)
                return QVariant(Qt::AlignCenter);
            if (role == Qt::FontRole) {
                QFont bold;
                bold.setBold(true);
                return bold;
            }
        }
        return QIdentityProxyModel::headerData(section, orientation, role);
    }
};

DBGrid::DBGrid(QWidget* parent) : QTableView(parent) {
    setItemDelegate(new CellPainter(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);
    verticalHeader()->setDefaultSectionSize(verticalHeader()->minimumSectionSize() + 4);
    horizontalHeader()->setSectionsClickable(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) { sortByColumn(column); });
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { showPopupMenu(viewport()->mapToGlobal(pos)); });
    // A width the user gives a column is its own from then on.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int column, int, int size) {
        // Widths set by fitColumns are not recorded. If they were, the next pass would take a
        // widened column's width for its own and the column could not shrink back.
        if (!m_fitting)
            m_widths.insert(column, size);
    });
    // Scrolling brings other rows into view, and their texts may need other widths.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &DBGrid::scheduleFit);
}

void DBGrid::setDataSource(data::DataSource* source) {
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    // The view lets go of the proxy before it is deleted, and the proxy goes before the model it
    // stands on.
    setModel(nullptr);
    delete m_titles;
    delete m_model;
    m_model = source ? new data::DataSetModel(source, this) : nullptr;
    m_titles = source ? new Titles(this) : nullptr;
    if (m_titles)
        m_titles->setSourceModel(m_model);
    setModel(m_titles);
    if (!source)
        return;
    // The view submits its model whenever the current row changes; here the dataset's own state
    // decides when a record is posted, so a row selected while inserting does not store it.
    disconnect(selectionModel(), SIGNAL(currentRowChanged(QModelIndex, QModelIndex)), m_titles, SLOT(submit()));
    // setModel gives the view a new selection model, so this connection has to be made after it,
    // for each source anew.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { moved(current); });
    connect(source, &data::DataSource::scrolled, this, &DBGrid::follow);
    connect(source, &data::DataSource::dataSetChanged, this, &DBGrid::follow); // after the model, made first
    connect(source, &data::DataSource::stateChanged, this, &DBGrid::follow);
    // A reset may bring other columns, so the chosen ones are looked up again.
    connect(m_titles, &QAbstractItemModel::modelReset, this, &DBGrid::applyColumns);
    connect(m_titles, &QAbstractItemModel::rowsInserted, this, &DBGrid::scheduleFit);
    connect(m_titles, &QAbstractItemModel::dataChanged, this, &DBGrid::scheduleFit);
    applyColumns();
    follow();
}

void DBGrid::setColumns(const QList<GridColumn>& columns) {
    m_columns = columns;
    applyColumns();
}

QList<GridColumn> DBGrid::shownColumns() const {
    QList<GridColumn> shown;
    const data::ClientDataSet* ds = m_source ? m_source->dataSet() : nullptr;
    if (!ds || !m_model)
        return shown;
    const QHeaderView* header = horizontalHeader();
    // Going by place on screen and turning each place into a model column gives the order shown,
    // not the model's own.
    for (int v = 0; v < header->count(); ++v) {
        const int c = header->logicalIndex(v);
        const int field = m_model->fieldOf(c);
        if (isColumnHidden(c) || field < 0)
            continue;
        shown.append({ds->fieldDef(field).name, model()->headerData(c, Qt::Horizontal).toString(), columnWidth(c)});
    }
    return shown;
}

void DBGrid::applyColumns() {
    if (!m_model)
        return;
    QHeaderView* header = horizontalHeader();
    m_titles->titles.clear();
    m_widths.clear();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        // Moving column 0 to place 0, then column 1 to place 1 and so on undoes earlier moves: the
        // places already filled lie to the left and are not disturbed.
        header->moveSection(header->visualIndex(c), c);
        setColumnHidden(c, !m_columns.isEmpty());
    }
    const data::ClientDataSet* ds = m_source->dataSet();
    int place = 0;
    for (const GridColumn& column : std::as_const(m_columns)) {
        const int field = ds ? ds->fieldIndex(column.field) : -1;
        int c = 0;
        while (c < m_model->columnCount() && m_model->fieldOf(c) != field)
            ++c;
        // The field is tested as well as the search result, because a search for -1 could stop at
        // a model column that has no field.
        if (field < 0 || c == m_model->columnCount())
            continue;
        setColumnHidden(c, false);
        m_titles->titles.insert(c, column.title);
        // The place advances only for columns that were found: with A, an unknown field and B, A
        // gets place 0 and B place 1, without a gap.
        header->moveSection(header->visualIndex(c), place++);
        if (column.width > 0)
            m_widths.insert(c, column.width);
    }
    fitColumns();
}

bool DBGrid::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
        scheduleFit();
    return QTableView::viewportEvent(event);
}

// A burst of calls ends in one fit, run when control is back in the event loop. The pending flag
// drops before fitColumns starts, so a request made during the pass gets a pass of its own.
void DBGrid::scheduleFit() {
    if (m_fitPending)
        return;
    m_fitPending = true;
    QTimer::singleShot(0, this, [this] {
        m_fitPending = false;
        fitColumns();
    });
}

// Measures the same trimmed text and margins that the painter uses, plus one pixel for the grid
// line. A text 50 wide with a margin of 3 needs 50 + 6 + 1 = 57 pixels; an empty one needs
// nothing.
int DBGrid::cellWidth(const QModelIndex& index) const {
    const QString text = paintedText(index, alignmentOf(index));
    if (text.isEmpty())
        return 0;
    const QVariant font = index.data(Qt::FontRole);
    const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : this->font());
    return metrics.horizontalAdvance(text) + 2 * cellMargin(this) + (showGrid() ? 1 : 0);
}

void DBGrid::fitColumns() {
    if (!m_model || m_fitting)
        return;
    QHeaderView* header = horizontalHeader();
    // The rows the grid shows.
    const int rows = m_titles->rowCount();
    // rowAt gives -1 when no row lies at the top edge, which is taken as row 0.
    const int first = std::max(0, rowAt(0));
    // The extra row covers one that is partly visible: a height of 200 with rows of 24 gives 8 + 1
    // = 9. Measuring only these rows keeps the cost of a pass independent of the record count.
    const int shown = viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()) + 1;
    const int last = std::min(rows, first + shown);
    struct Need {
        int column;
        int width; // its own, never narrower than its title
        int needed;
    };
    std::vector<Need> needs;
    int free = viewport()->width();
    for (int c = 0; c < m_titles->columnCount(); ++c) {
        if (isColumnHidden(c))
            continue;
        // The title sets the lower limit: an own width of 80 under a title that needs 95 counts as
        // 95.
        const int own = std::max(m_widths.value(c, header->defaultSectionSize()), header->sectionSizeHint(c));
        int needed = own;
        for (int r = first; r < last; ++r)
            needed = std::max(needed, cellWidth(m_titles->index(r, c)));
        needs.push_back({c, own, needed});
        free -= own;
    }
    // The free width goes to the columns that need the least of it first.
    std::sort(needs.begin(), needs.end(),
              [](const Need& a, const Need& b) { return a.needed - a.width < b.needed - b.width; });
    m_fitting = true;
    for (const Need& need : needs) {
        // With 50 pixels free and needs of 10, 30 and 40, the columns gain 10, 30 and 10. When the
        // own widths already overfill the view, free is negative and no column gains anything.
        const int more = std::clamp(need.needed - need.width, 0, std::max(free, 0));
        free -= more;
        if (columnWidth(need.column) != need.width + more)
            setColumnWidth(need.column, need.width + more);
    }
    m_fitting = false;
}

// Brings the selection to the dataset's current record. While m_following is up, the selection
// change made here does not come back through moved as a move of the dataset.
void DBGrid::follow() {
    data::ClientDataSet* ds = m_source ? m_source->dataSet() : nullptr;
    if (!ds || !m_model || m_following)
        return;
    m_following = true;
    // A closed or empty dataset has no row to select, and -1 leads to the branch that clears the
    // selection.
    const int row = ds->isActive() && !ds->isEmpty() ? ds->row() : -1;
    if (row >= 0 && row < m_titles->rowCount()) {
        // The current column is kept so that moving between records does not jump sideways;
        // without one, the first column on screen is taken.
        const int column = currentIndex().isValid() ? currentIndex().column() : horizontalHeader()->logicalIndex(0);
        selectionModel()->setCurrentIndex(m_titles->index(row, qMax(column, 0)),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(m_titles->index(row, qMax(column, 0)));
    } else {
        selectionModel()->clear();
    }
    m_following = false;
}

// Passes a row chosen in the view on to the dataset. Nothing is done when follow caused the change
// or the dataset already stands on that row.
void DBGrid::moved(const QModelIndex& current) {
    data::ClientDataSet* ds = m_source ? m_source->dataSet() : nullptr;
    if (m_following || !ds || !current.isValid() || current.row() == ds->row())
        return;
    m_following = true;
    try {
        // Outside Browse the dataset is left where it is, so choosing another row does not disturb
        // a record being edited or inserted.
        if (ds->state() == data::State::Browse)
            ds->moveTo(current.row());
    } catch (const data::Abort&) {
    }
    m_following = false;
    // A move that was refused or not tried leaves the view on the wrong row. If the user chose row
    // 7 and the dataset stayed on row 4, follow selects row 4 again.
    if (current.row() != ds->row())
        follow();
}

bool DBGrid::sortByColumn(int column) {
    data::ClientDataSet* ds = m_source ? m_source->dataSet() : nullptr;
    const int f = m_model ? m_model->fieldOf(column) : -1;
    // The order changes only in Browse, never under a record that is being edited or inserted.
    if (!ds || f < 0 || ds->state() != data::State::Browse)
        return false;
    const data::FieldDef& def = ds->fieldDef(f);
    if (def.role != data::FieldRole::Data || def.kind == data::FieldKind::Blob)
        return false;
    ds->setIndexFieldNames(def.name);
    return true;
}

void DBGrid::showPopupMenu(const QPoint& global) {
    // The hook is asked last, so it runs only when there is a menu with entries to open.
    if (m_popup && !m_popup->isEmpty() && (!beforePopup || beforePopup()))
        m_popup->popup(global);
}

} // namespace ui
