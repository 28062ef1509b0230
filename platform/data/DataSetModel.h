#pragma once

#include <QAbstractTableModel>
#include <QPointer>

namespace data {

class DataSource;
class ClientDataSet;

// A dataset as a table for Qt views: one row per record in the dataset's order, one column per
// visible field, display text through each field's display format, titles from its label. An edit
// moves the dataset to the row, puts it in edit and sets the field, so the dataset's events run;
// submit() posts and revert() cancels. A refusal by a rule (data::Abort) makes setData return false.
class DataSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetModel(DataSource* source, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    bool submit() override;
    void revert() override;

    // The dataset field shown in a column.
    int fieldOf(int column) const;

private:
    ClientDataSet* dataSet() const;
    void rebuild();
    void rowChanged(int row);

    QPointer<DataSource> m_source;
    std::vector<int> m_fields;
};

} // namespace data
