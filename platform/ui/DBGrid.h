#pragma once

#include "platform/data/DataSource.h"

#include <QMenu>
#include <QPointer>
#include <QTableView>

namespace data {
class DataSetModel;
}

namespace ui {

// A grid of a data source: one row per record, whole rows selected, the selected row following
// the dataset's current record and the other way round; a click on a column title sorts the
// dataset by that column (calculated, lookup and blob columns are not sorted); a pop-up menu.
class DBGrid : public QTableView {
    Q_OBJECT
public:
    explicit DBGrid(QWidget* parent = nullptr);
    void setDataSource(data::DataSource* source);
    data::DataSource* dataSource() const { return m_source; }
    void setPopupMenu(QMenu* menu) { m_popup = menu; }
    QMenu* popupMenu() const { return m_popup; }
    // Shows the pop-up menu at a point of the screen.
    void showPopupMenu(const QPoint& global);
    // Sorts by the column: false when the column cannot be sorted.
    bool sortByColumn(int column);

private:
    void follow();
    void moved(const QModelIndex& current);

    QPointer<data::DataSource> m_source;
    data::DataSetModel* m_model = nullptr;
    QPointer<QMenu> m_popup;
    bool m_following = false;
};

} // namespace ui
