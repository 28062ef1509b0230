#pragma once

namespace data {

// What a dataset tells the views and datasets attached to it. Every call comes after the change.
class DataLink {
public:
    virtual ~DataLink() = default;
    // The rows were replaced or reordered: open, close, refresh, index, filter, insert, delete.
    virtual void dataSetChanged() {}
    // The current record moved.
    virtual void scrolled() {}
    // Browse, edit, insert or inactive.
    virtual void stateChanged() {}
    // A field of the record being edited changed; -1 when several did.
    virtual void fieldChanged(int field) { (void)field; }
    // The stored values of a row changed (a post, a cancel).
    virtual void recordChanged(int row) { (void)row; }
    // The dataset is being destroyed: forget it.
    virtual void dataSetDestroyed() {}
};

} // namespace data
