#pragma once

#include "platform/data/Errors.h"
#include "platform/data/FieldDef.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace db {
class Attachment;
class RowLayout;
class Statement;
class Transaction;
} // namespace db

namespace data {

class ClientDataSet;
class DataLink;

enum class State { Inactive, Browse, Edit, Insert };

// A place in the rows, valid until the dataset is refreshed, reopened or the row deleted.
struct Bookmark {
    std::size_t record = SIZE_MAX;
    std::uint64_t generation = 0;
};

enum LocateOption {
    CaseInsensitive = 1,
    PartialKey = 2, // a text value matches a field that begins with it
};

using Handler = std::function<void(ClientDataSet&)>;

// The events of a dataset. Any handler may throw data::Abort to stop the operation silently.
//  open:   beforeOpen, onCalcFields for each fetched row, afterOpen, afterScroll
//  insert: beforeInsert, beforeScroll, onNewRecord, afterInsert, afterScroll
//  edit:   beforeEdit, afterEdit
//  post:   beforePost, (apply), afterPost         cancel: beforeCancel, afterCancel
//  delete: beforeDelete, beforeScroll, (apply), afterDelete, afterScroll
//  scroll: beforeScroll, onCalcFields, afterScroll  close: beforeClose, afterClose
// A refused apply runs onUpdateError, cancels the pending change, refreshes (unless the handler or
// setRefreshOnRefusal said not to) and throws data::ApplyRefused. onCalcFields runs only when the
// dataset has calculated or lookup fields; it also runs when a data field of the record being
// edited changes.
struct Events {
    Handler beforeOpen, afterOpen, beforeClose, afterClose;
    Handler beforeInsert, afterInsert, onNewRecord;
    Handler beforeEdit, afterEdit, beforePost, afterPost, beforeCancel, afterCancel;
    Handler beforeDelete, afterDelete, beforeScroll, afterScroll;
    Handler onCalcFields;
    std::function<void(ClientDataSet&, UpdateError&)> onUpdateError;
};

// Read access to one stored row, for filters.
class RecordView {
public:
    RecordView(const ClientDataSet& dataSet, std::size_t record) : m_dataSet(dataSet), m_record(record) {}
    QVariant value(int field) const;
    QVariant value(QStringView name) const;

private:
    const ClientDataSet& m_dataSet;
    std::size_t m_record;
};

// One field of the current record.
class Field {
public:
    Field(ClientDataSet& dataSet, int index) : m_dataSet(&dataSet), m_index(index) {}
    int index() const noexcept { return m_index; }
    const FieldDef& def() const;
    const QString& name() const { return def().name; }
    QVariant value() const;
    bool isNull() const { return value().isNull(); }
    QString asString() const;
    qint64 asInt64() const { return value().toLongLong(); }
    int asInt() const { return value().toInt(); }
    double asDouble() const { return value().toDouble(); }
    QDateTime asDateTime() const { return value().toDateTime(); }
    QByteArray asBytes() const { return value().toByteArray(); }
    QString displayText() const;
    QString editText() const;
    void setValue(const QVariant& value);
    void clear() { setValue(QVariant()); }

private:
    ClientDataSet* m_dataSet;
    int m_index;
};

// A client dataset over one attachment: opened from a statement with "?" parameters or as a whole
// table, rows held in memory (each as the row buffer the database sent, blobs read at fetch), a
// current record with browse, edit and insert states, and every posted or deleted row applied to
// the database at once with a statement of its own. An update finds its row by the original
// values of the key and of the changed columns, so a row that another user changed first is not
// found and the change is refused (Refusal::Conflict).
class ClientDataSet {
public:
    explicit ClientDataSet(db::Attachment& attachment);
    ~ClientDataSet();
    ClientDataSet(const ClientDataSet&) = delete;
    ClientDataSet& operator=(const ClientDataSet&) = delete;

    db::Attachment& attachment() const noexcept { return *m_attachment; }
    void setAttachment(db::Attachment& attachment); // closed datasets only

    // What open() reads. A statement's values go in as parameters, never into its text.
    void setCommandText(const QString& sql, const QVariantList& params = {});
    void setParams(const QVariantList& params);
    // A whole table; the name must be an existing table's.
    void setTableName(const QString& table);
    // The statement or the table name, as set.
    const QString& commandText() const noexcept { return m_commandText; }
    const QVariantList& params() const noexcept { return m_params; }
    bool isTable() const noexcept { return m_isTable; }
    // The table changes are written to: the table opened, or the table of the statement's first
    // column that has one.
    QString updateTable() const;
    // The fields that find a row when it is written back (';' separated); by default the primary
    // key of the update table. Without either, every column's original value is compared.
    void setKeyFields(const QString& names);
    // Rows fetched at a time; 0 (the default) fetches every row at open.
    void setPacketRecords(int count) noexcept { m_packetRecords = count; }
    int packetRecords() const noexcept { return m_packetRecords; }
    void setRefreshOnRefusal(bool refresh) noexcept { m_refreshOnRefusal = refresh; }
    bool refreshOnRefusal() const noexcept { return m_refreshOnRefusal; }
    void setReadOnly(bool readOnly) noexcept { m_readOnly = readOnly; }
    // Without write-back, posted and deleted rows change only the rows held here: nothing is
    // written to the database (a scratch set filled or adjusted before it is printed or exported).
    void setWriteBack(bool writeBack) noexcept { m_writeBack = writeBack; }
    bool writesBack() const noexcept { return m_writeBack; }
    bool isReadOnly() const noexcept { return m_readOnly; }

    // A line dataset over a table follows the current row of `master`: it holds only the rows
    // whose detailField equals the master's masterField (the same name when detailField is
    // empty), reloads as the master moves, and gives a new line the master's value.
    void setMaster(ClientDataSet* master, const QString& masterField, const QString& detailField = {});
    ClientDataSet* master() const noexcept { return m_master; }

    // Declared fields, added while closed. When any data field is declared only the declared
    // fields exist; otherwise every column becomes a field, followed by the declared calculated
    // and lookup fields.
    void addField(FieldDef def);
    void clearFields();
    int fieldCount() const noexcept { return static_cast<int>(m_fields.size()); }
    const FieldDef& fieldDef(int i) const { return m_fields.at(static_cast<std::size_t>(i)); }
    FieldDef& fieldDef(int i) { return m_fields.at(static_cast<std::size_t>(i)); }
    int fieldIndex(QStringView name) const noexcept; // without regard to case; -1 when absent
    Field field(QStringView name);
    Field field(int i);
    QVariant value(QStringView name) const;
    QVariant value(int field) const;
    // The column of the update table that a data field reads (empty for a field the statement
    // computes or takes from another table, which is never written). Open datasets only.
    QString updateColumn(int field) const { return columnName(field); }
    void setValue(QStringView name, const QVariant& value);
    void setValue(int field, const QVariant& value);
    // Any row without moving to it (for views); the record being edited shows its edited values.
    QVariant valueAt(int row, int field) const;
    QString displayTextAt(int row, int field) const;
    // The field's plain text (as Field::asString reads it) in any row, without moving to it.
    QString stringAt(int row, int field) const;

    void open();
    void close();
    // Reads the rows again, staying on the same record (by its key) where it still exists.
    void refresh();
    bool isActive() const noexcept { return m_state != State::Inactive; }
    State state() const noexcept { return m_state; }
    bool isModified() const noexcept { return m_modified; }

    void first();
    void prior();
    void next();
    void last();
    // Moves to a row of the current order (0-based); false when there is no such row.
    bool moveTo(int row);
    int row() const noexcept { return m_pos; }
    bool eof() const noexcept { return m_eof; }
    bool bof() const noexcept { return m_bof; }
    bool isEmpty() const noexcept { return m_view.empty(); }
    // Rows fetched so far that pass the filter.
    int recordCount() const noexcept { return static_cast<int>(m_view.size()); }
    // Fetches the next packet; false when every row has been fetched.
    bool fetchMore();
    void fetchAll();
    bool isAllFetched() const noexcept { return !m_cursor; }

    Bookmark bookmark() const;
    bool bookmarkValid(const Bookmark& bookmark) const;
    void gotoBookmark(const Bookmark& bookmark);
    // Moves to the first row whose fields (';' separated) hold the values; false (and no move)
    // when none does.
    bool locate(const QString& fields, const QVariantList& values, int options = 0);
    // The value of resultField in the first row whose fields hold the values, without moving.
    QVariant lookup(const QString& fields, const QVariantList& values, const QString& resultField) const;
    // A local order over one or more fields (';' separated); empty for the order of the rows read.
    void setIndexFieldNames(const QString& fields);
    const QString& indexFieldNames() const noexcept { return m_indexFieldNames; }
    // Only rows for which the predicate holds are shown; an empty function shows all.
    void setFilter(std::function<bool(const RecordView&)> filter);

    void insert();
    void append();
    void edit();
    void post();
    // Writes the pending insert or edit of the current record inside the caller's transaction (the
    // update still finding its row by the original values), leaving the record in insert or edit as
    // it is: a later post() stores it in the rows without writing it again, and a cancel() drops it
    // (the caller then rolls back). A refusal throws data::ApplyRefused and changes nothing of the
    // dataset: no update-error event, no cancel, no refresh; the caller rolls back and decides.
    void applyPending(db::Transaction& transaction);
    void cancel();
    void remove();

    Events on;

    void attach(DataLink* link);
    void detach(DataLink* link) noexcept;

    // For RecordView and lookups: a stored row's value.
    QVariant storedValue(std::size_t record, int field) const;

private:
    struct Record {
        const unsigned char* raw = nullptr; // the row buffer as fetched
        // Every field's value, when held decoded (or decoded once the row was shown).
        mutable std::unique_ptr<std::vector<QVariant>> cells;
        // Beside the row buffer: the calculated and lookup fields' values, one per such field.
        std::unique_ptr<std::vector<QVariant>> calculated;
        bool deleted = false;
    };
    class Arena;
    class MasterLink;
    enum class Notice { DataSet, Scroll, State, Field, Record };

    void reset() noexcept;
    QString selectText() const;
    void resolveMetadata();
    void bindFields();
    void execute();
    void fetch(int limit);
    void addFetched();
    void calculate(std::vector<QVariant>& cells, const unsigned char* raw = nullptr);
    void calculateStored(Record& record);
    QVariant decoded(const unsigned char* raw, int field) const;
    void sortView();
    bool hasCalculated() const noexcept;
    void rebuildView(std::size_t keep);
    bool passes(std::size_t record) const;
    std::vector<int> fieldList(const QString& names) const;
    int findRow(const std::vector<int>& fields, const QVariantList& values, int options) const;
    std::vector<QVariant> currentValues() const;
    const std::vector<QVariant>* activeCells() const noexcept;
    void checkBrowseMode();
    void scrollTo(int pos);
    void afterMove();
    void beginInsert(bool atEnd);
    void discardPending() noexcept;
    void applyInsert();
    void applyUpdate();
    void applyDelete();
    qint64 run(Change change, const QString& sql, const QVariantList& values, const std::vector<int>& returning = {});
    QString columnName(int field) const;
    void whereOriginal(const std::vector<QVariant>& original, const std::vector<int>& fields, QStringList& terms,
                       QVariantList& values) const;
    void reload();
    void appendView(std::size_t from);
    void requireActive() const;
    void requireWritable() const;
    [[noreturn]] void refused(Change change, Refusal refusal, const QString& message, const QString& constraint = {});
    // A refused write: inside a caller's transaction thrown as it is, otherwise refused().
    [[noreturn]] void reject(Change change, Refusal refusal, const QString& message, const QString& constraint = {});
    void masterMoved();
    void reloadDetail();
    QVariant masterValue() const;
    void notify(Notice notice, int arg = -1);

    db::Attachment* m_attachment;
    QString m_commandText;
    QVariantList m_params;
    bool m_isTable = false;
    QString m_tableName;
    QStringList m_keyNames;
    int m_packetRecords = 0;
    bool m_refreshOnRefusal = true;
    bool m_readOnly = false;
    bool m_writeBack = true;

    ClientDataSet* m_master = nullptr;
    QString m_masterField, m_detailField;
    std::unique_ptr<MasterLink> m_masterLink;
    QVariant m_linkedValue;

    std::vector<FieldDef> m_declared;
    std::vector<FieldDef> m_fields;
    std::vector<int> m_column; // per field: the column it reads, -1 for calculated and lookup
    std::vector<int> m_keys;   // fields that find a row when writing
    QString m_updateTable;
    QStringList m_primaryKey;
    QString m_metadataFor;
    bool m_decoded = false; // rows are held decoded (blob fields)
    // Per field: its place among a row's calculated values, -1 for a data field.
    std::vector<int> m_calcSlot;
    int m_calcCount = 0;

    // The statement stays prepared while the dataset is open; the cursor is it while rows remain.
    std::unique_ptr<db::Statement> m_statement;
    db::Statement* m_cursor = nullptr;
    std::shared_ptr<const db::RowLayout> m_layout;
    std::unique_ptr<Arena> m_arena;
    std::vector<Record> m_records;
    std::vector<std::size_t> m_view;
    std::uint64_t m_generation = 0;
    QString m_indexFieldNames;
    std::vector<int> m_index;
    std::function<bool(const RecordView&)> m_filter;

    State m_state = State::Inactive;
    int m_pos = -1;
    bool m_eof = true, m_bof = true;
    bool m_modified = false;
    std::vector<QVariant> m_buffer;   // the record being edited or inserted
    std::vector<QVariant> m_original; // its values before the edit
    std::vector<bool> m_changed;
    std::vector<QVariant>* m_calc = nullptr;  // the row whose calculated fields are being filled
    const unsigned char* m_calcRaw = nullptr; // its row buffer, whose data fields it reads
    std::vector<QVariant> m_calcCells;        // the cells of a stored row while it is calculated
    int m_insertedPos = -1, m_posBeforeInsert = -1;
    db::Transaction* m_applyIn = nullptr; // the caller's transaction while applyPending writes
    bool m_applied = false;               // the pending record has been written by applyPending

    std::vector<DataLink*> m_links;
};

} // namespace data
