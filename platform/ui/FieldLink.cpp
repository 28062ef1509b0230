/*
 * Connects a control to one named field: signals of the data source call the control's refresh
 * function, and write carries a typed value back into the record. The field is looked up by name
 * on each use, so the link keeps no index that could go stale. During a write m_writing silences
 * the refresh calls, so the control's text is not replaced while the user types.
 */
#include "platform/ui/FieldLink.h"

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/db/Error.h"

namespace ui {

// The connected lambdas hold this pointer and have no receiver object that would end them, so they
// must be cut before the link is gone.
FieldLink::~FieldLink() {
    disconnectAll();
}

void FieldLink::disconnectAll() {
    for (const auto& c : m_connections)
        QObject::disconnect(c);
    m_connections.clear();
}

void FieldLink::bind(data::DataSource* source, const QString& fieldName) {
    disconnectAll();
    m_source = source;
    m_fieldName = fieldName;
    if (source) {
        auto refresh = [this] {
            if (!m_writing)
                m_refresh();
        };
        m_connections << QObject::connect(source, &data::DataSource::dataSetChanged, refresh)
                      << QObject::connect(source, &data::DataSource::scrolled, refresh)
                      << QObject::connect(source, &data::DataSource::stateChanged, refresh)
                      << QObject::connect(source, &data::DataSource::recordChanged, [refresh](int) { refresh(); })
                      << QObject::connect(source, &data::DataSource::fieldChanged, [this](int field) {
                             // A negative index stands for a change not tied to one field, so it
                             // refreshes the control too.
                             if (!m_writing && (field < 0 || field == fieldIndex()))
                                 m_refresh();
                         });
    }
    // Also runs for a null source, so the control drops the old field's contents.
    m_refresh();
}

data::ClientDataSet* FieldLink::dataSet() const {
    return m_source ? m_source->dataSet() : nullptr;
}

int FieldLink::fieldIndex() const {
    const data::ClientDataSet* ds = dataSet();
    return ds && ds->isActive() ? ds->fieldIndex(m_fieldName) : -1;
}

QVariant FieldLink::value() const {
    const int f = fieldIndex();
    // An empty dataset has no record to read, except while one is being inserted.
    return f < 0 || (dataSet()->isEmpty() && !editing()) ? QVariant() : dataSet()->value(f);
}

QString FieldLink::displayText() const {
    const int f = fieldIndex();
    if (f < 0 || (dataSet()->isEmpty() && !editing()))
        return {};
    return dataSet()->field(f).displayText();
}

QString FieldLink::editText() const {
    const int f = fieldIndex();
    if (f < 0 || (dataSet()->isEmpty() && !editing()))
        return {};
    return dataSet()->field(f).editText();
}

bool FieldLink::editing() const {
    const data::ClientDataSet* ds = dataSet();
    return ds && (ds->state() == data::State::Edit || ds->state() == data::State::Insert);
}

bool FieldLink::canModify() const {
    const int f = fieldIndex();
    if (f < 0)
        return false;
    const data::FieldDef& def = dataSet()->fieldDef(f);
    return !dataSet()->isReadOnly() && !def.readOnly && def.role != data::FieldRole::Lookup;
}

bool FieldLink::write(const QVariant& value) {
    if (!canModify())
        return false;
    data::ClientDataSet* ds = dataSet();
    m_writing = true;
    bool ok = true;
    try {
        if (!editing())
            ds->edit();
        ds->setValue(fieldIndex(), value);
    } catch (const data::Abort&) {
        ok = false;
    } catch (const db::Error&) {
        ok = false; // a partly typed date or number: the field keeps its value until it is whole
    }
    m_writing = false;
    // When the dataset did not enter editing, the control goes back to the stored value. While
    // editing, the typed text stays so that it can be completed.
    if (!ok && !editing())
        m_refresh();
    return ok;
}

QString qtInputMask(const QString& editMask) {
    if (editMask.isEmpty())
        return {};
    const QStringList parts = editMask.split(u';');
    QString mask;
    // The digits swap because Qt reads '9' as required and '0' as optional: "!00:09" becomes
    // "99:90". Characters other than digits and separators are escaped, so a literal 'A' is not
    // taken for a mask letter.
    for (const QChar c : parts.first()) {
        if (c == u'!')
            continue;
        if (c == u'0')
            mask += u'9';
        else if (c == u'9')
            mask += u'0';
        else if (c == u'/' || c == u':' || c == u'-' || c == u'.' || c == u' ')
            mask += c;
        else {
            mask += u'\\';
            mask += c;
        }
    }
    // The blank is the first character of the third part, or a space when that part is absent or
    // empty; the second part is not used.
    const QString blank = parts.size() > 2 && !parts[2].isEmpty() ? parts[2].left(1) : QStringLiteral(" ");
    return mask + u';' + blank;
}

} // namespace ui
