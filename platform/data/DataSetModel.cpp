/*
 * Presents the dataset behind a data source as a Qt table: visible fields are columns, rows of the
 * dataset's current view are rows. No values are cached here; only the column-to-field map is, and
 * it is rebuilt when the source reports a changed dataset. Edits go straight into the dataset's
 * pending record, and the repaint comes back through the source's signals.
 */
#include "platform/data/DataSetModel.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"

namespace data {

DataSetModel::DataSetModel(DataSource* source, QObject* parent) : QAbstractTableModel(parent), m_source(source) {
    connect(source, &DataSource::dataSetChanged, this, &DataSetModel::rebuild);
    connect(source, &DataSource::recordChanged, this, &DataSetModel::rowChanged);
    // The field number is ignored and the whole row repainted, because calculated fields in other
    // columns may have changed with it.
    connect(source, &DataSource::fieldChanged, this, [this](int) {
        if (ClientDataSet* ds = dataSet())
            rowChanged(ds->row());
    });
    connect(source, &DataSource::stateChanged, this, [this] {
        if (ClientDataSet* ds = dataSet())
            rowChanged(ds->row());
    });
    // Picks up a dataset that the source already has, for which no signal will arrive.
    rebuild();
}

ClientDataSet* DataSetModel::dataSet() const {
    return m_source ? m_source->dataSet() : nullptr;
}

// Changes to a field's visible flag take effect only here. The map is refilled inside the reset,
// so views drop their old indexes before columns shift.
void DataSetModel::rebuild() {
    beginResetModel();
    m_fields.clear();
    if (ClientDataSet* ds = dataSet())
        for (int f = 0; f < ds->fieldCount(); ++f)
            if (ds->fieldDef(f).visible)
                m_fields.push_back(f);
    endResetModel();
}

// Without visible fields the last column would be -1, which gives no valid index, so nothing is
// emitted.
void DataSetModel::rowChanged(int row) {
    if (row >= 0 && row < rowCount() && !m_fields.empty())
        Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}

// With fields 0 to 3 and field 1 hidden, the map is 0, 2, 3, so column 1 gives field 2. A column
// outside the map gives -1.
int DataSetModel::fieldOf(int column) const {
    return column >= 0 && column < columnCount() ? m_fields[static_cast<std::size_t>(column)] : -1;
}

int DataSetModel::rowCount(const QModelIndex& parent) const {
    const ClientDataSet* ds = dataSet();
    return parent.isValid() || !ds || !ds->isActive() ? 0 : ds->recordCount();
}

int DataSetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_fields.size());
}

QVariant DataSetModel::data(const QModelIndex& index, int role) const {
    const ClientDataSet* ds = dataSet();
    if (!ds || !index.isValid())
        return {};
    const int f = fieldOf(index.column());
    if (role == Qt::DisplayRole)
        return ds->displayTextAt(index.row(), f);
    if (role == Qt::EditRole)
        return ds->valueAt(index.row(), f);
    if (role == Qt::TextAlignmentRole && ds->fieldDef(f).isNumeric())
        return QVariant(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    const ClientDataSet* ds = dataSet();
    if (!ds || role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    const int f = fieldOf(section);
    return f < 0 ? QVariant() : QVariant(ds->fieldDef(f).label());
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    const ClientDataSet* ds = dataSet();
    if (!ds || !index.isValid() || ds->isReadOnly())
        return flags;
    const FieldDef& def = ds->fieldDef(fieldOf(index.column()));
    if (def.role != FieldRole::Lookup && !def.readOnly)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool DataSetModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    ClientDataSet* ds = dataSet();
    if (!ds || !index.isValid() || role != Qt::EditRole)
        return false;
    try {
        if (!ds->moveTo(index.row()))
            return false;
        // A record already in edit or insert takes the value into its pending changes; only a
        // browsed one must enter edit first.
        if (ds->state() == State::Browse)
            ds->edit();
        ds->setValue(fieldOf(index.column()), value);
    } catch (const Abort&) {
        return false;
    }
    return true;
}

bool DataSetModel::canFetchMore(const QModelIndex& parent) const {
    const ClientDataSet* ds = dataSet();
    return !parent.isValid() && ds && ds->isActive() && !ds->isAllFetched();
}

void DataSetModel::fetchMore(const QModelIndex& parent) {
    // The check also ensures that dataSet() is not null before it is dereferenced.
    if (canFetchMore(parent))
        dataSet()->fetchMore();
}

bool DataSetModel::submit() {
    ClientDataSet* ds = dataSet();
    if (!ds)
        return false;
    try {
        ds->post();
    } catch (const Abort&) {
        return false;
    }
    return true;
}

void DataSetModel::revert() {
    if (ClientDataSet* ds = dataSet())
        ds->cancel();
}

} // namespace data
