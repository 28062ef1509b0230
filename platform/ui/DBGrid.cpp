#include "platform/ui/DBGrid.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSetModel.h"
#include "platform/data/DataSource.h"

#include <QHeaderView>
#include <QMenu>

namespace ui {

DBGrid::DBGrid(QWidget* parent) : QTableView(parent) {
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
    delete m_model;
    m_model = source ? new data::DataSetModel(source, this) : nullptr;
    setModel(m_model);
    if (!source)
        return;
    // The view submits its model whenever the current row changes; here the dataset's own state
    // decides when a record is posted, so a row selected while inserting does not store it.
    disconnect(selectionModel(), SIGNAL(currentRowChanged(QModelIndex, QModelIndex)), m_model, SLOT(submit()));
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { moved(current); });
    connect(source, &data::DataSource::scrolled, this, &DBGrid::follow);
    connect(source, &data::DataSource::dataSetChanged, this, &DBGrid::follow); // after the model, made first
    connect(source, &data::DataSource::stateChanged, this, &DBGrid::follow);
    follow();
}

void DBGrid::follow() {
    data::ClientDataSet* ds = m_source ? m_source->dataSet() : nullptr;
    if (!ds || !m_model || m_following)
        return;
    m_following = true;
    const int row = ds->isActive() && !ds->isEmpty() ? ds->row() : -1;
    if (row >= 0 && row < m_model->rowCount()) {
        const int column = currentIndex().isValid() ? currentIndex().column() : 0;
        selectionModel()->setCurrentIndex(m_model->index(row, column),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        scrollTo(m_model->index(row, column));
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
    if (m_popup && !m_popup->isEmpty())
        m_popup->popup(global);
}

} // namespace ui
