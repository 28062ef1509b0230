/*
 * Relays the notifications of one dataset at a time as Qt signals, through a private link that is
 * attached to the current dataset and moved when another is set.
 */
#include "platform/data/DataSource.h"

#include "platform/data/DataLink.h"

namespace data {

class DataSource::Link : public DataLink {
public:
    explicit Link(DataSource& source) : m_source(source) {}
    void dataSetChanged() override { Q_EMIT m_source.dataSetChanged(); }
    void scrolled() override { Q_EMIT m_source.scrolled(); }
    void stateChanged() override { Q_EMIT m_source.stateChanged(); }
    void fieldChanged(int field) override { Q_EMIT m_source.fieldChanged(field); }
    void recordChanged(int row) override { Q_EMIT m_source.recordChanged(row); }
    // The pointer is cleared before the signal goes out: slots that ask for the dataset get null,
    // and neither the destructor nor setDataSet() calls detach on an object that is going away.
    void dataSetDestroyed() override {
        m_source.m_dataSet = nullptr;
        Q_EMIT m_source.dataSetChanged();
    }

private:
    DataSource& m_source;
};

DataSource::DataSource(ClientDataSet* dataSet, QObject* parent)
    : QObject(parent), m_link(std::make_unique<Link>(*this)) {
    setDataSet(dataSet);
}

DataSource::~DataSource() {
    if (m_dataSet)
        m_dataSet->detach(m_link.get());
}

void DataSource::setDataSet(ClientDataSet* dataSet) {
    if (dataSet == m_dataSet)
        return;
    if (m_dataSet)
        m_dataSet->detach(m_link.get());
    m_dataSet = dataSet;
    if (m_dataSet)
        m_dataSet->attach(m_link.get());
    Q_EMIT dataSetChanged();
}

} // namespace data
