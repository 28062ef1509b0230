#pragma once

#include "platform/data/ClientDataSet.h"

#include <QObject>

#include <memory>

namespace data {

// Connects views to a dataset: they hear through its signals when the current record moves, the
// state changes, a field of the record being edited changes or the rows change.
class DataSource : public QObject {
    Q_OBJECT
public:
    explicit DataSource(ClientDataSet* dataSet = nullptr, QObject* parent = nullptr);
    ~DataSource() override;

    ClientDataSet* dataSet() const noexcept { return m_dataSet; }
    void setDataSet(ClientDataSet* dataSet);

Q_SIGNALS:
    // The rows were replaced or reordered, or the dataset opened, closed or went away.
    void dataSetChanged();
    void scrolled();
    void stateChanged();
    // A field of the record being edited; -1 when several changed.
    void fieldChanged(int field);
    // The stored values of a row changed.
    void recordChanged(int row);

private:
    class Link;
    ClientDataSet* m_dataSet = nullptr;
    std::unique_ptr<Link> m_link;
};

} // namespace data
