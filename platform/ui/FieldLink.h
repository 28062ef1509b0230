#pragma once

#include "platform/data/DataSource.h"

#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>

namespace ui {

// Binds one control to one field of a data source: tells the control when the field's value may
// have changed and writes what the user typed into the current record, putting the dataset in
// edit first. A rule that refuses the edit (data::Abort) leaves the record as it was.
class FieldLink {
public:
    explicit FieldLink(std::function<void()> refresh) : m_refresh(std::move(refresh)) {}
    ~FieldLink();
    FieldLink(const FieldLink&) = delete;
    FieldLink& operator=(const FieldLink&) = delete;

    void bind(data::DataSource* source, const QString& fieldName);
    data::DataSource* source() const { return m_source; }
    data::ClientDataSet* dataSet() const;
    const QString& fieldName() const noexcept { return m_fieldName; }
    // The field's index in the open dataset; -1 when there is none.
    int fieldIndex() const;
    QVariant value() const;
    QString displayText() const;
    // The text while the control edits the field (the field's edit format).
    QString editText() const;
    // Whether the dataset is being inserted or edited.
    bool editing() const;
    // Whether the control may change the field: a bound, writable field of an open dataset.
    bool canModify() const;
    // Puts the value into the current record; false when the edit was refused or the value
    // cannot be taken (a text that is not a date or a number).
    bool write(const QVariant& value);

private:
    void disconnectAll();

    std::function<void()> m_refresh;
    QPointer<data::DataSource> m_source;
    QString m_fieldName;
    QList<QMetaObject::Connection> m_connections;
    bool m_writing = false;
};

// A field's edit mask in the form the line edit takes ("!99/99/0000;1;_" -> "00/00/9999;_"):
// '0' a required digit, '9' an optional one, '!' dropped, the blank character kept.
QString qtInputMask(const QString& editMask);

} // namespace ui
