#pragma once

#include "platform/data/DataSource.h"

#include <QHash>
#include <QMenu>
#include <QPointer>
#include <QTableView>

#include <functional>

namespace data {
class DataSetModel;
}

namespace ui {

// A column of a grid given its own columns: the field shown, its title (centred and bold) and its
// width (0 keeps the default).
struct GridColumn {
    QString field;
    QString title;
    int width = 0;
};

// A grid of a data source: one row per record, whole rows selected, the selected row following
// the dataset's current record and the other way round; a click on a column title sorts the
// dataset by that column (calculated, lookup and blob columns are not sorted); a pop-up menu.
// While the grid has free width, a column narrower than a text it shows widens to show it whole
// (the narrowest needs first); it never becomes narrower than its own width or its title.
class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget* parent = nullptr);
    void setDataSource(data::DataSource* source);
    data::DataSource* dataSource() const { return m_source; }
    void setPopupMenu(QMenu* menu) { m_popup = menu; }
    QMenu* popupMenu() const { return m_popup; }
    // Asked before the pop-up menu opens; false keeps it closed.
    std::function<bool()> beforePopup;
    // Shows only these columns, in this order; an empty list shows every visible field.
    void setColumns(const QList<GridColumn>& columns);
    // The columns as the grid shows them, in their order: field name, title and width in pixels.
    QList<GridColumn> shownColumns() const;
    // Shows the pop-up menu at a point of the screen.
    void showPopupMenu(const QPoint& global);
    // Sorts by the column: false when the column cannot be sorted.
    bool sortByColumn(int column);

protected:
    bool viewportEvent(QEvent* event) override;

private:
    void fitColumns();
    void scheduleFit();
    int cellWidth(const QModelIndex& index) const;
    void follow();
    void moved(const QModelIndex& current);
    void applyColumns();
    class Titles;

    QPointer<data::DataSource> m_source;
    data::DataSetModel* m_model = nullptr;
    Titles* m_titles = nullptr;
    QList<GridColumn> m_columns;
    // Each column's own width (given, default or set by the user), before it widens to its texts.
    QHash<int, int> m_widths;
    bool m_fitting = false;
    bool m_fitPending = false;
    QPointer<QMenu> m_popup;
    bool m_following = false;
};

} // namespace ui
