#include "platform/ui/DBGrid.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"

#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QMenu>
#include <QPainter>
#include <QStaticText>
#include <QStyledItemDelegate>

#include <algorithm>

namespace ui {

namespace {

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
        if ((option.state & (QStyle::State_Selected | QStyle::State_HasFocus)) || option.direction != Qt::LeftToRight)
            return false;
        for (int role : {Qt::ForegroundRole, Qt::BackgroundRole, Qt::FontRole, Qt::DecorationRole, Qt::CheckStateRole})
            if (index.data(role).isValid())
                return false;
        const QVariant aligned = index.data(Qt::TextAlignmentRole);
        const Qt::Alignment alignment =
            aligned.isValid() ? Qt::Alignment(aligned.toInt()) : Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter);
        QString text = index.data(Qt::DisplayRole).toString();
        // The blanks that pad a fixed-length text take no room at the left of a cell.
        if (!(alignment & (Qt::AlignRight | Qt::AlignHCenter)))
            while (!text.isEmpty() && text.back() == u' ')
                text.chop(1);
        if (text.isEmpty())
            return true;
        if (std::any_of(text.begin(), text.end(),
                        [](QChar c) { return c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator; }))
            return false;
        const QWidget* widget = option.widget;
        const QStyle* style = widget ? widget->style() : nullptr;
        if (!style)
            return false;
        const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
        const QRect area = option.rect.adjusted(margin, 0, -margin, 0);
        const QStaticText& layout = layoutOf(text, option.font);
        const QSizeF size = layout.size();
        if (size.width() > area.width())
            return false;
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
        if (font != m_font || m_layouts.size() >= kLayouts) {
            m_layouts.clear();
            m_font = font;
        }
        auto found = m_layouts.find(text);
        if (found == m_layouts.end()) {
            QStaticText layout(text);
            layout.setTextFormat(Qt::PlainText);
            layout.prepare(QTransform(), font);
            found = m_layouts.insert(text, layout);
        }
        return *found;
    }

    mutable QHash<QString, QStaticText> m_layouts;
    mutable QFont m_font;
};

} // namespace

// The grid's own column titles over the dataset's model.
class DBGrid::Titles : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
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
}

void DBGrid::setDataSource(data::DataSource* source) {
    if (m_source)
        disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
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
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { moved(current); });
    connect(source, &data::DataSource::scrolled, this, &DBGrid::follow);
    connect(source, &data::DataSource::dataSetChanged, this, &DBGrid::follow); // after the model, made first
    connect(source, &data::DataSource::stateChanged, this, &DBGrid::follow);
    connect(m_titles, &QAbstractItemModel::modelReset, this, &DBGrid::applyColumns);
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
    for (int c = 0; c < m_model->columnCount(); ++c) {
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
        if (field < 0 || c == m_model->columnCount())
            continue;
        setColumnHidden(c, false);
        m_titles->titles.insert(c, column.title);
        header->moveSection(header->visualIndex(c), place++);
        // A column is never narrower than its title.
        const int width = column.width > 0 ? column.width : header->sectionSize(c);
        setColumnWidth(c, std::max(width, header->sectionSizeHint(c)));
    }
}

void DBGrid::follow() {
    data::ClientDataSet* ds = m_source ? m_source->dataSet() : nullptr;
    if (!ds || !m_model || m_following)
        return;
    m_following = true;
    const int row = ds->isActive() && !ds->isEmpty() ? ds->row() : -1;
    if (row >= 0 && row < m_titles->rowCount()) {
        const int column = currentIndex().isValid() ? currentIndex().column() : horizontalHeader()->logicalIndex(0);
        selectionModel()->setCurrentIndex(m_titles->index(row, qMax(column, 0)),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(m_titles->index(row, qMax(column, 0)));
    } else {
        selectionModel()->clear();
    }
    m_following = false;
}

void DBGrid::moved(const QModelIndex& current) {
    data::ClientDataSet* ds = m_source ? m_source->dataSet() : nullptr;
    if (m_following || !ds || !current.isValid() || current.row() == ds->row())
        return;
    m_following = true;
    try {
        if (ds->state() == data::State::Browse)
            ds->moveTo(current.row());
    } catch (const data::Abort&) {
    }
    m_following = false;
    if (current.row() != ds->row())
        follow();
}

bool DBGrid::sortByColumn(int column) {
    data::ClientDataSet* ds = m_source ? m_source->dataSet() : nullptr;
    const int f = m_model ? m_model->fieldOf(column) : -1;
    if (!ds || f < 0 || ds->state() != data::State::Browse)
        return false;
    const data::FieldDef& def = ds->fieldDef(f);
    if (def.role != data::FieldRole::Data || def.kind == data::FieldKind::Blob)
        return false;
    ds->setIndexFieldNames(def.name);
    return true;
}

void DBGrid::showPopupMenu(const QPoint& global) {
    if (m_popup && !m_popup->isEmpty() && (!beforePopup || beforePopup()))
        m_popup->popup(global);
}

} // namespace ui
