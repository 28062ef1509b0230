/*
 * Holds the rows of a query or table in memory, offers them through a current position and writes
 * edits back one record at a time. open() resolves table and key, executes, binds columns to
 * fields and fetches a first packet. m_records keeps the fetched rows, while m_view lists the
 * indices of those shown, filtered and sorted, and m_pos is a place in m_view. Edits live in
 * m_buffer until post() sends them to the database and then stores them in the record. Attached
 * links hear of the changes, and through such a link a detail dataset reloads when its master's
 * value changes.
 */
#include "platform/data/ClientDataSet.h"

#include "platform/data/Blocks.h"
#include "platform/data/DataLink.h"
#include "platform/data/Metadata.h"
#include "platform/data/Value.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/TextRefused.h"
#include "platform/db/Transaction.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace data {
namespace {

// Size of the first block; the next ones double, 256 KB, 512 KB, 1 MB, until they reach
// kLargePage.
constexpr std::size_t kChunk = 256 * 1024;

// A text the statement refused, naming the column its parameter writes.
db::TextRefused namedFor(const db::TextRefused& refused, const QStringList& columns) {
    // Parameters are numbered in the order of the columns written. An UPDATE has further
    // parameters for its WHERE; their numbers lie past the end of the list, and the refusal is
    // then returned without a name.
    if (refused.parameter() >= 0 && refused.parameter() < columns.size())
        return refused.named(columns.at(refused.parameter()));
    return refused;
}

Refusal classify(Change change, const db::Error& e) {
    if (e.isUpdateConflict())
        return Refusal::Conflict;
    // On a delete a foreign key violation means that other rows still point to this one. On an
    // insert or update it has no category of its own and becomes Other.
    if (e.isForeignKeyViolation())
        return change == Change::Delete ? Refusal::StillReferenced : Refusal::Other;
    if (e.isUniqueViolation())
        return Refusal::Duplicate;
    return Refusal::Other;
}

bool sameValue(const QVariant& a, const QVariant& b) {
    return compareValues(a, b) == 0;
}

} // namespace

// Row buffers copied one after the other into blocks, each twice the size of the one before up to
// a large page, then large pages.
class ClientDataSet::Arena {
public:
    Arena() = default;
    // Copying is ruled out because the destructor frees the blocks, and a second owner would free
    // them again.
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;
    ~Arena() { clear(); }

    const unsigned char* add(const unsigned char* data, std::size_t length) {
        // A row that does not fit opens a new block and the rest of the old one stays unused, so a
        // row is never split. With 262,144 bytes and rows of 1,000, the 263rd row opens the 512 KB
        // block. A row longer than the planned size gets a block of its own length. Blocks do not
        // move when the list grows, so the pointers returned stay good until clear().
        if (m_blocks.empty() || m_used + length > m_blocks.back().size) {
            const std::size_t size =
                std::max(m_blocks.empty() ? kChunk : std::min(2 * m_blocks.back().size, kLargePage), length);
            // Room first, so that the block is not lost when the list cannot grow.
            if (m_blocks.size() == m_blocks.capacity())
                m_blocks.reserve(2 * m_blocks.size() + 4);
            m_blocks.push_back({static_cast<unsigned char*>(allocateBlock(size)), size});
            m_used = 0;
        }
        unsigned char* p = m_blocks.back().data + m_used;
        std::memcpy(p, data, length);
        m_used += length;
        return p;
    }
    // Ends the life of the pointers add() returned. The callers that clear the arena empty
    // m_records just before, since its records point into these blocks.
    void clear() noexcept {
        for (const Block& b : m_blocks)
            freeBlock(b.data, b.size);
        m_blocks.clear();
        m_used = 0;
    }

private:
    struct Block {
        unsigned char* data;
        // Kept because freeBlock must get the same size that allocateBlock got.
        std::size_t size;
    };
    std::vector<Block> m_blocks;
    std::size_t m_used = 0;
};

// How a line dataset hears its header move.
class ClientDataSet::MasterLink : public DataLink {
public:
    explicit MasterLink(ClientDataSet& detail) : m_detail(detail) {}
    // The notices below all lead to masterMoved(), which compares the linked value before doing
    // anything, so a notice that leaves it unchanged costs one comparison and no query.
    void dataSetChanged() override { m_detail.masterMoved(); }
    void scrolled() override { m_detail.masterMoved(); }
    void stateChanged() override { m_detail.masterMoved(); }
    void recordChanged(int) override { m_detail.masterMoved(); }
    void dataSetDestroyed() override {
        // Dropping the pointer keeps the destructor and setMaster() from detaching from a master
        // that is gone. The detail rows already loaded stay.
        m_detail.m_master = nullptr;
        m_detail.m_linkedValue = QVariant();
    }

private:
    ClientDataSet& m_detail;
};

// Reads the record as stored and not the edit buffer, so a filter judges a row by its posted
// values.
QVariant RecordView::value(int field) const {
    return m_dataSet.storedValue(m_record, field);
}

QVariant RecordView::value(QStringView name) const {
    const int f = m_dataSet.fieldIndex(name);
    if (f < 0)
        throw db::Error(QStringLiteral("No existe el campo ") + name.toString());
    return value(f);
}

// A Field is a dataset and an index and holds no value: each call goes to the dataset, so the same
// Field follows the current record as it moves.
const FieldDef& Field::def() const {
    return m_dataSet->fieldDef(m_index);
}
QVariant Field::value() const {
    return m_dataSet->value(m_index);
}
void Field::setValue(const QVariant& value) {
    m_dataSet->setValue(m_index, value);
}
QString Field::displayText() const {
    return data::displayText(value(), def());
}
QString Field::editText() const {
    return data::editText(value(), def());
}

QString Field::asString() const {
    return data::plainText(value(), def());
}

ClientDataSet::ClientDataSet(db::Attachment& attachment)
    : m_attachment(&attachment), m_arena(std::make_unique<Arena>()) {}

ClientDataSet::~ClientDataSet() {
    // The master must forget the link before the link is destroyed with this object.
    if (m_master)
        m_master->detach(m_masterLink.get());
    // Told from a copy, so that a link which detaches itself during the call does not disturb the
    // loop.
    const auto links = m_links;
    for (DataLink* l : links)
        l->dataSetDestroyed();
}

void ClientDataSet::setAttachment(db::Attachment& attachment) {
    if (isActive())
        throw db::Error(QStringLiteral("No se puede cambiar la conexión de un conjunto de datos abierto"));
    m_attachment = &attachment;
    // The table's key was read through the old connection; forgetting this makes the next open()
    // read it again.
    m_metadataFor.clear();
}

void ClientDataSet::setCommandText(const QString& sql, const QVariantList& params) {
    if (isActive())
        throw db::Error(QStringLiteral("Cierre el conjunto de datos antes de cambiar su sentencia"));
    m_commandText = sql;
    m_params = params;
    m_isTable = false;
}

// Allowed while open: the values are used the next time the statement runs, in refresh() or a new
// open(). With a master the linked value is bound in their place.
void ClientDataSet::setParams(const QVariantList& params) {
    m_params = params;
}

void ClientDataSet::setTableName(const QString& table) {
    setCommandText(table);
    // Set after the call above, which clears it.
    m_isTable = true;
}

QString ClientDataSet::updateTable() const {
    return m_updateTable;
}

// Only the names are kept here. bindFields() turns them into indexes, so a call on an open dataset
// counts from the next open(), and an unknown name fails there.
void ClientDataSet::setKeyFields(const QString& names) {
    m_keyNames.clear();
    for (const QString& n : names.split(u';', Qt::SkipEmptyParts))
        m_keyNames << n.trimmed();
}

void ClientDataSet::setMaster(ClientDataSet* master, const QString& masterField, const QString& detailField) {
    if (isActive())
        throw db::Error(QStringLiteral("Cierre el conjunto de datos antes de cambiar su maestro"));
    // The old master is left before the link object is destroyed below; otherwise it would go on
    // notifying a dead link.
    if (m_master)
        m_master->detach(m_masterLink.get());
    m_master = master;
    m_masterField = masterField;
    // An empty detail name means that both datasets call the linking column the same.
    m_detailField = detailField.isEmpty() ? masterField : detailField;
    m_masterLink.reset();
    if (m_master) {
        m_masterLink = std::make_unique<MasterLink>(*this);
        m_master->attach(m_masterLink.get());
    }
}

void ClientDataSet::addField(FieldDef def) {
    if (isActive())
        throw db::Error(QStringLiteral("Cierre el conjunto de datos antes de declarar sus campos"));
    m_declared.push_back(std::move(def));
    // While closed the field list mirrors the declarations, so fields can be found by name before
    // open(). -1 marks a field without a column.
    m_fields = m_declared;
    m_column.assign(m_fields.size(), -1);
}

void ClientDataSet::clearFields() {
    if (isActive())
        throw db::Error(QStringLiteral("Cierre el conjunto de datos antes de declarar sus campos"));
    m_declared.clear();
    m_fields.clear();
    m_column.clear();
}

int ClientDataSet::fieldIndex(QStringView name) const noexcept {
    // Names are mostly asked for as they were declared: an exact match is looked for first.
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name == name)
            return static_cast<int>(i);
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

Field ClientDataSet::field(QStringView name) {
    const int f = fieldIndex(name);
    if (f < 0)
        throw db::Error(QStringLiteral("No existe el campo ") + name.toString());
    return Field(*this, f);
}

Field ClientDataSet::field(int i) {
    if (i < 0 || i >= fieldCount())
        throw db::Error(QStringLiteral("No existe el campo %1").arg(i));
    return Field(*this, i);
}

QVariant ClientDataSet::value(QStringView name) const {
    const int f = fieldIndex(name);
    if (f < 0)
        throw db::Error(QStringLiteral("No existe el campo ") + name.toString());
    return value(f);
}

void ClientDataSet::setValue(QStringView name, const QVariant& value) {
    const int f = fieldIndex(name);
    if (f < 0)
        throw db::Error(QStringLiteral("No existe el campo ") + name.toString());
    setValue(f, value);
}

// Says where value() reads from: the row being calculated comes first, then the edit buffer, and
// nullptr stands for the stored record at m_pos. The calculated row has to win because
// calculations also run for rows other than the current one, as during a fetch.
const std::vector<QVariant>* ClientDataSet::activeCells() const noexcept {
    if (m_calc)
        return m_calc;
    if (m_state == State::Edit || m_state == State::Insert)
        return &m_buffer;
    return nullptr;
}

QVariant ClientDataSet::value(int field) const {
    if (field < 0 || field >= fieldCount())
        throw db::Error(QStringLiteral("No existe el campo %1").arg(field));
    // While an undecoded row is being calculated, its data fields come straight from its buffer,
    // as the working cells hold no data values then. Calculated and lookup fields have a slot of 0
    // or more and are read from the cells below.
    if (m_calc && m_calcRaw && m_calcSlot[static_cast<std::size_t>(field)] < 0)
        return decoded(m_calcRaw, field);
    if (const auto* cells = activeCells())
        return (*cells)[static_cast<std::size_t>(field)];
    // Without a current record a field reads as null; only a wrong field index throws.
    if (m_pos < 0)
        return {};
    return storedValue(m_view[static_cast<std::size_t>(m_pos)], field);
}

QVariant ClientDataSet::storedValue(std::size_t record, int field) const {
    const Record& r = m_records[record];
    // The decoded cells win when the record has them, for instance after a post. Otherwise
    // calculated and lookup values come from their own compact list and data values from the raw
    // row. A removed record has none of the three and reads as null.
    if (r.cells)
        return (*r.cells)[static_cast<std::size_t>(field)];
    const int slot = m_calcSlot[static_cast<std::size_t>(field)];
    if (slot >= 0)
        return r.calculated ? (*r.calculated)[static_cast<std::size_t>(slot)] : QVariant();
    return r.raw ? decoded(r.raw, field) : QVariant();
}

QVariant ClientDataSet::decoded(const unsigned char* raw, int field) const {
    const int col = m_column[static_cast<std::size_t>(field)];
    // Calculated and lookup fields have no column behind them.
    if (col < 0)
        return {};
    return toFieldValue(m_layout->value(raw, col), m_fields[static_cast<std::size_t>(field)]);
}

QVariant ClientDataSet::valueAt(int row, int field) const {
    if (row < 0 || row >= recordCount() || field < 0 || field >= fieldCount())
        return {};
    // The row being edited shows what has been typed so far, not what is stored.
    if (row == m_pos && (m_state == State::Edit || m_state == State::Insert))
        return m_buffer[static_cast<std::size_t>(field)];
    // A row the views show is decoded once and drawn again from its values.
    const std::size_t record = m_view[static_cast<std::size_t>(row)];
    const Record& r = m_records[record];
    if (!r.cells && r.raw) {
        // The cells are filled completely before the record gets them. storedValue() looks at
        // r.cells first, so handing over the empty vector earlier would make every field read as
        // null.
        auto cells = std::make_unique<std::vector<QVariant>>(m_fields.size());
        for (int f = 0; f < fieldCount(); ++f)
            (*cells)[static_cast<std::size_t>(f)] = storedValue(record, f);
        r.cells = std::move(cells);
    }
    return storedValue(record, field);
}

QString ClientDataSet::stringAt(int row, int field) const {
    // The field is checked here because fieldDef() is asked for it as well; a wrong row is left to
    // valueAt(), which gives null.
    if (field < 0 || field >= fieldCount())
        return {};
    return plainText(valueAt(row, field), fieldDef(field));
}

QString ClientDataSet::displayTextAt(int row, int field) const {
    if (field < 0 || field >= fieldCount())
        return {};
    return displayText(valueAt(row, field), fieldDef(field));
}

void ClientDataSet::setValue(int field, const QVariant& value) {
    if (field < 0 || field >= fieldCount())
        throw db::Error(QStringLiteral("No existe el campo %1").arg(field));
    const auto f = static_cast<std::size_t>(field);
    const FieldDef& def = m_fields[f];
    QVariant v = toFieldValue(value, def);
    // During a calculation an assignment goes to the working cells and leaves the state, m_changed
    // and the links alone, which is why onCalcFields may assign in browse state. Data fields are
    // refused there.
    if (m_calc) {
        if (def.role == FieldRole::Data)
            throw db::Error(QStringLiteral("Al calcular solo se asignan campos calculados: ") + def.name);
        (*m_calc)[f] = std::move(v);
        return;
    }
    if (m_state != State::Edit && m_state != State::Insert)
        throw db::Error(QStringLiteral("El conjunto de datos no está en edición ni en inserción"));
    if (def.role == FieldRole::Lookup || def.readOnly)
        throw db::Error(QStringLiteral("El campo ") + def.name + QStringLiteral(" es de solo lectura"));
    m_buffer[f] = std::move(v);
    // Only data fields are marked, since the marks decide what applyUpdate() writes.
    if (def.role == FieldRole::Data)
        m_changed[f] = true;
    m_modified = true;
    notify(Notice::Field, field);
    // Calculated and lookup fields may depend on the value just set, so they are worked out again,
    // and -1 stands for no single field in the notice. Assignments made by the handler return
    // early above, so this does not recurse.
    if (def.role == FieldRole::Data && hasCalculated()) {
        calculate(m_buffer);
        notify(Notice::Field, -1);
    }
}

void ClientDataSet::requireActive() const {
    if (!isActive())
        throw db::Error(QStringLiteral("El conjunto de datos está cerrado"));
}

void ClientDataSet::requireWritable() const {
    requireActive();
    if (m_readOnly)
        throw db::Error(QStringLiteral("El conjunto de datos es de solo lectura"));
}

void ClientDataSet::reset() noexcept {
    // m_cursor points to the statement and raw records point into the arena, so in each case the
    // pointers go before what they point to.
    m_cursor = nullptr;
    m_statement.reset();
    m_records.clear();
    m_arena->clear();
    m_view.clear();
    m_layout.reset();
    // Bookmarks taken before this no longer match and are seen as invalid, even if a later record
    // has the same index.
    ++m_generation;
    m_state = State::Inactive;
    m_pos = -1;
    m_eof = m_bof = true;
    m_modified = false;
    m_buffer.clear();
    m_original.clear();
    m_changed.clear();
    // Kinds, sizes and columns found by bindFields() are forgotten; the list is again what the
    // owner declared.
    m_fields = m_declared;
    m_column.assign(m_fields.size(), -1);
    m_calcSlot.assign(m_fields.size(), -1);
    m_calcCount = 0;
    m_keys.clear();
    m_index.clear();
}

QString ClientDataSet::selectText() const {
    if (!m_isTable)
        return m_commandText;
    // A table T linked by C with the key A, B gives SELECT * FROM T WHERE C = ? ORDER BY A, B.
    // execute() binds the single mark to the master's value. A command text is used as it stands,
    // so with a master it has to contain exactly one parameter itself.
    QString sql = QStringLiteral("SELECT * FROM ") + m_tableName;
    if (m_master)
        sql += QStringLiteral(" WHERE ") + m_detailField + QStringLiteral(" = ?");
    if (!m_primaryKey.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + m_primaryKey.join(QStringLiteral(", "));
    return sql;
}

void ClientDataSet::resolveMetadata() {
    if (!m_isTable)
        return;
    // The answer is kept for the same table, so opening again does not ask the database.
    // setAttachment() clears the mark.
    if (m_metadataFor == m_commandText)
        return;
    // These names become part of the SQL text, where a parameter cannot stand for a name, so they
    // are taken from checked lookups.
    m_tableName = checkedTableName(*m_attachment, m_commandText);
    m_primaryKey = primaryKeyColumns(*m_attachment, m_tableName);
    if (m_master)
        m_detailField = checkedColumnName(*m_attachment, m_tableName, m_detailField);
    m_metadataFor = m_commandText;
}

void ClientDataSet::execute() {
    const QString sql = selectText();
    // Prepared once while rows remain to be read (again when its attachment closed meanwhile): a
    // refresh or a header's move before the last row runs the same statement again.
    db::Statement& st = db::keptStatement(m_statement, *m_attachment, sql);
    // With a master its value is the only parameter and m_params is left aside. A closed master
    // gives null, and in a table's statement a comparison with NULL holds for no row, so the
    // detail opens empty.
    const QVariantList params = m_master ? QVariantList{m_linkedValue} : m_params;
    if (params.size() != st.paramCount())
        throw db::Error(
            QStringLiteral("La sentencia espera %1 parámetros y recibió %2: ").arg(st.paramCount()).arg(params.size()) +
            sql);
    for (int i = 0; i < params.size(); ++i)
        st.set(i, params[i]);
    st.execute();
    // The layout is shared so that it outlives the statement: fetch() drops the statement after
    // the last row, while raw rows are still decoded through the layout.
    m_layout = st.sharedLayout();
    m_cursor = &st;
}

// Pairs fields with the columns of the result. If at least one data field is declared, the
// declared fields are the whole list and each data field must find its column. Otherwise each
// column becomes a field and the declared calculated and lookup fields follow.
void ClientDataSet::bindFields() {
    const bool declaredData =
        std::any_of(m_declared.begin(), m_declared.end(), [](const FieldDef& d) { return d.role == FieldRole::Data; });
    m_fields.clear();
    m_column.clear();
    auto fromColumn = [this](FieldDef& f, int col) {
        const db::Column& c = m_layout->column(col);
        if (f.kind == FieldKind::Unknown)
            f.kind = fieldKindOf(c);
        // Size 0 counts as not given. For a text column of 40, a declared 0 becomes 40, 50 is cut
        // to 40 and 20 stays 20.
        if (f.size == 0 && (f.kind == FieldKind::Text || f.kind == FieldKind::FixedText))
            f.size = c.length;
        // A declared size never goes past what the column holds: the boxes bound to it take no more.
        if ((c.kind == db::Kind::Char || c.kind == db::Kind::Varchar) && f.size > c.length)
            f.size = c.length;
        if (f.kind == FieldKind::Blob)
            f.binary = c.kind == db::Kind::Blob;
    };
    if (declaredData) {
        for (const FieldDef& d : m_declared) {
            FieldDef f = d;
            int col = -1;
            if (d.role == FieldRole::Data) {
                col = m_layout->indexOf(d.name);
                if (col < 0)
                    throw db::Error(QStringLiteral("No existe el campo ") + d.name + QStringLiteral(" en: ") +
                                    selectText());
                fromColumn(f, col);
            }
            m_fields.push_back(std::move(f));
            m_column.push_back(col);
        }
    } else {
        for (int col = 0; col < m_layout->count(); ++col) {
            const db::Column& c = m_layout->column(col);
            FieldDef f;
            f.name = c.name;
            // Repeated names get a number: three columns called X become X, X_1 and X_2.
            // fieldIndex() searches the list under construction, so each field has to be added
            // before the next name is tried.
            for (int n = 1; fieldIndex(f.name) >= 0; ++n)
                f.name = c.name + QStringLiteral("_%1").arg(n);
            f.required = !c.nullable;
            fromColumn(f, col);
            m_fields.push_back(std::move(f));
            m_column.push_back(col);
        }
        for (const FieldDef& d : m_declared) {
            m_fields.push_back(d);
            m_column.push_back(-1);
        }
    }
    // Rows with a blob are held decoded; the others as their row buffer, with the values of their
    // calculated and lookup fields beside it.
    m_decoded = false;
    m_calcSlot.assign(m_fields.size(), -1);
    m_calcCount = 0;
    // Slots number only the fields without data of their own: data, calculated, data, lookup gives
    // -1, 0, -1, 1. A record then keeps two calculated values and not four cells.
    for (std::size_t f = 0; f < m_fields.size(); ++f) {
        if (m_column[f] >= 0 && m_fields[f].kind == FieldKind::Blob)
            m_decoded = true;
        if (m_fields[f].role != FieldRole::Data)
            m_calcSlot[f] = m_calcCount++;
    }

    // Where changes go, and how a row is found again.
    m_updateTable = m_isTable ? m_tableName : QString();
    // For a command text, changes go to the table of the first column that names one, so in a join
    // the order of the columns decides which table is written.
    for (int col = 0; col < m_layout->count() && m_updateTable.isEmpty(); ++col)
        m_updateTable = m_layout->column(col).relation.trimmed();
    if (!m_isTable && !m_updateTable.isEmpty() && m_metadataFor != m_commandText) {
        m_primaryKey = isIdentifier(m_updateTable) ? primaryKeyColumns(*m_attachment, m_updateTable) : QStringList();
        m_metadataFor = m_commandText;
    }
    m_keys.clear();
    // Key names set by the owner win over the primary key of the table.
    if (!m_keyNames.isEmpty()) {
        m_keys = fieldList(m_keyNames.join(u';'));
    } else {
        for (const QString& k : m_primaryKey) {
            int found = -1;
            for (int f = 0; f < fieldCount() && found < 0; ++f)
                if (columnName(f).compare(k, Qt::CaseInsensitive) == 0)
                    found = f;
            // Part of a key could match several rows. If one key column is missing from the result
            // the whole key is given up, and updates and deletes compare all comparable fields
            // instead.
            if (found < 0) {
                m_keys.clear();
                break;
            }
            m_keys.push_back(found);
        }
    }
    m_index = fieldList(m_indexFieldNames);
    // beginInsert() writes the master's value into this field without checking again, so its
    // absence has to stop the opening.
    if (m_master && fieldIndex(m_detailField) < 0)
        throw db::Error(QStringLiteral("No existe el campo ") + m_detailField);
}

// Gives the table's own name of the column, not an alias, or nothing when the field must not be
// written: a calculated or lookup field, an expression, or a column of another table. The
// statements built below take their columns from here, which keeps joined columns out of them.
QString ClientDataSet::columnName(int field) const {
    const int col = m_column[static_cast<std::size_t>(field)];
    if (col < 0 || m_fields[static_cast<std::size_t>(field)].role != FieldRole::Data)
        return {};
    const db::Column& c = m_layout->column(col);
    const QString name = c.field.trimmed();
    if (name.isEmpty() || c.relation.trimmed().compare(m_updateTable, Qt::CaseInsensitive) != 0 || !isIdentifier(name))
        return {};
    return name;
}

bool ClientDataSet::hasCalculated() const noexcept {
    return std::any_of(m_fields.begin(), m_fields.end(), [](const FieldDef& d) { return d.role != FieldRole::Data; });
}

void ClientDataSet::calculate(std::vector<QVariant>& cells, const unsigned char* raw) {
    if (!hasCalculated())
        return;
    // A destructor puts the old pointers back, so a handler that throws does not leave the dataset
    // reading cells that no longer exist. They are restored, not cleared, because one calculation
    // can start inside another.
    struct Restore {
        ClientDataSet* ds;
        std::vector<QVariant>* previous;
        const unsigned char* previousRaw;
        ~Restore() {
            ds->m_calc = previous;
            ds->m_calcRaw = previousRaw;
        }
    } restore{this, m_calc, m_calcRaw};
    m_calc = &cells;
    m_calcRaw = raw;
    for (std::size_t f = 0; f < m_fields.size(); ++f) {
        const FieldDef& d = m_fields[f];
        if (d.role == FieldRole::Calculated) {
            // The cells may be reused from another row; clearing them makes a field the handler
            // does not assign null, not a leftover.
            cells[f] = QVariant();
        } else if (d.role == FieldRole::Lookup) {
            // The keys are read with value(), which at this point means the row being calculated
            // and not the current one.
            QVariantList keys;
            for (int k : fieldList(d.keyFields))
                keys << value(k);
            cells[f] =
                d.lookupDataSet ? d.lookupDataSet->lookup(d.lookupKeyFields, keys, d.lookupResultField) : QVariant();
        }
    }
    // The handler runs last so that it can use the lookup results. A lookup keyed on a calculated
    // field therefore does not see the value the handler is about to give.
    if (on.onCalcFields)
        on.onCalcFields(*this);
}

void ClientDataSet::calculateStored(Record& record) {
    // The row's data fields are read from its buffer as they are asked for; only the calculated
    // values are kept.
    std::vector<QVariant> nested;
    // One shared vector saves an allocation per row. When a calculation is already running it may
    // be in use, so the inner one works in its own vector.
    std::vector<QVariant>& cells = m_calc ? nested : m_calcCells;
    if (cells.size() != m_fields.size())
        cells.assign(m_fields.size(), QVariant());
    calculate(cells, record.raw);
    if (!record.calculated)
        record.calculated = std::make_unique<std::vector<QVariant>>(static_cast<std::size_t>(m_calcCount));
    for (std::size_t f = 0; f < m_fields.size(); ++f)
        if (const int slot = m_calcSlot[f]; slot >= 0)
            (*record.calculated)[static_cast<std::size_t>(slot)] = std::move(cells[f]);
}

void ClientDataSet::addFetched() {
    Record r;
    if (!m_decoded) {
        // The row is copied whole and not decoded; its fields are decoded when they are asked for.
        r.raw = m_arena->add(m_cursor->row().buffer(), m_layout->length());
        if (m_calcCount > 0)
            calculateStored(r);
    } else {
        r.cells = std::make_unique<std::vector<QVariant>>(m_fields.size());
        for (std::size_t f = 0; f < m_fields.size(); ++f) {
            const int col = m_column[f];
            if (col < 0)
                continue;
            // A blob is read through the cursor while it stands on this row; the other columns
            // come from the row buffer.
            const QVariant v = m_fields[f].kind == FieldKind::Blob ? m_cursor->value(col)
                                                                   : m_layout->value(m_cursor->row().buffer(), col);
            (*r.cells)[f] = toFieldValue(v, m_fields[f]);
        }
        calculate(*r.cells);
    }
    // Added last, so a calculation that throws leaves no half-made record in the list.
    m_records.push_back(std::move(r));
}

void ClientDataSet::fetch(int limit) {
    // A limit of 0 or less reads to the end. A result of exactly limit rows leaves m_cursor set;
    // the next fetch then adds nothing and clears it.
    for (int n = 0; m_cursor && (limit <= 0 || n < limit); ++n) {
        if (!m_cursor->next()) {
            m_cursor = nullptr;
            // Every row read: the statement goes. Kept prepared, it would hold its tables, and a change
            // of their structure (the console's update, a company brought up to date) would be refused
            // for as long as the window stays open.
            m_statement.reset();
            break;
        }
        addFetched();
    }
}

bool ClientDataSet::passes(std::size_t record) const {
    return !m_filter || m_filter(RecordView(*this, record));
}

// Rebuilds the list of shown rows from all records, then looks for the record `keep` so the
// position follows it through sorting and filtering. If it is gone, the old position is kept
// within the new range: 4 in a view of 3 rows becomes 2. SIZE_MAX matches no record and is passed
// when there is none to keep.
void ClientDataSet::rebuildView(std::size_t keep) {
    const int oldPos = m_pos;
    m_view.clear();
    for (std::size_t r = 0; r < m_records.size(); ++r)
        if (!m_records[r].deleted && passes(r))
            m_view.push_back(r);
    if (!m_index.empty())
        sortView();
    const auto it = std::find(m_view.begin(), m_view.end(), keep);
    if (it != m_view.end())
        m_pos = static_cast<int>(it - m_view.begin());
    else if (m_view.empty())
        m_pos = -1;
    else
        m_pos = std::clamp(oldPos, 0, recordCount() - 1);
    if (m_view.empty())
        m_eof = m_bof = true;
}

void ClientDataSet::sortView() {
    // Each row's keys are read once; rows that come in the order asked for (the statement's own
    // order) are left as they are.
    const std::size_t width = m_index.size();
    // Keys lie flat, width values a row: with two sort fields, the second key of row 3 is at 3 * 2
    // + 1 = 7.
    std::vector<QVariant> keys;
    keys.reserve(m_view.size() * width);
    for (std::size_t r : m_view)
        for (int f : m_index)
            keys.push_back(storedValue(r, f));
    const auto before = [&keys, width](std::size_t a, std::size_t b) {
        for (std::size_t k = 0; k < width; ++k) {
            const int c = compareValues(keys[a * width + k], keys[b * width + k]);
            if (c != 0)
                return c < 0;
        }
        return false;
    };
    // Positions are sorted and not the rows themselves, so the keys stay where the comparison
    // expects them.
    std::vector<std::size_t> order(m_view.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (std::is_sorted(order.begin(), order.end(), before))
        return;
    // Stable, so rows with equal keys keep the order in which they were fetched.
    std::stable_sort(order.begin(), order.end(), before);
    std::vector<std::size_t> sorted;
    sorted.reserve(order.size());
    for (std::size_t i : order)
        sorted.push_back(m_view[i]);
    m_view = std::move(sorted);
}

void ClientDataSet::appendView(std::size_t from) {
    // With a sort order or filter a new row may belong anywhere or nowhere, so the view is rebuilt
    // around the current record. Without them the rows go to the end and the position stays right.
    if (!m_index.empty() || m_filter) {
        rebuildView(m_pos >= 0 ? m_view[static_cast<std::size_t>(m_pos)] : SIZE_MAX);
        return;
    }
    // Starting at `from` adds only the new records; records deleted earlier do not come back.
    for (std::size_t r = from; r < m_records.size(); ++r)
        m_view.push_back(r);
}

void ClientDataSet::open() {
    if (isActive())
        return;
    if (on.beforeOpen)
        on.beforeOpen(*this);
    // A failure in one of these steps returns the dataset to closed before the error goes on, so
    // the links and afterOpen never meet a half-open one.
    try {
        resolveMetadata();
        // Read before execute(), which binds it as the parameter.
        m_linkedValue = m_master ? masterValue() : QVariant();
        execute();
        bindFields();
        m_state = State::Browse;
        fetch(m_packetRecords);
        rebuildView(SIZE_MAX);
    } catch (...) {
        reset();
        throw;
    }
    // An empty result has position -1 and is at its beginning and its end at once.
    m_pos = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    notify(Notice::DataSet);
    notify(Notice::State);
    if (on.afterOpen)
        on.afterOpen(*this);
    if (on.afterScroll)
        on.afterScroll(*this);
}

void ClientDataSet::close() {
    if (!isActive())
        return;
    if (on.beforeClose)
        on.beforeClose(*this);
    // An edit still pending at this point is dropped and not posted, since the buffer is emptied
    // here.
    reset();
    notify(Notice::DataSet);
    notify(Notice::State);
    if (on.afterClose)
        on.afterClose(*this);
}

// Runs the statement again for the fields and keys bound at open() and reads the first packet.
// Callers set the position, send the notices and reset the dataset if this throws.
void ClientDataSet::reload() {
    if (m_cursor)
        m_cursor->close();
    m_cursor = nullptr;
    m_records.clear();
    m_arena->clear();
    m_view.clear();
    // Record indexes start again from 0, so older bookmarks must stop matching.
    ++m_generation;
    execute();
    fetch(m_packetRecords);
    rebuildView(SIZE_MAX);
}

void ClientDataSet::refresh() {
    requireActive();
    // A modified record is posted first. If that fails, the exception leaves before anything is
    // reloaded.
    checkBrowseMode();
    QVariantList keyValues;
    // The row is remembered by its key values, because its index means nothing after the reload.
    if (!m_keys.empty() && m_pos >= 0)
        for (int k : m_keys)
            keyValues << storedValue(m_view[static_cast<std::size_t>(m_pos)], k);
    const int oldPos = m_pos;
    try {
        reload();
    } catch (...) {
        reset();
        notify(Notice::DataSet);
        notify(Notice::State);
        throw;
    }
    // Only the packet just read is searched. A row that lies further on is not found, and the old
    // position, kept within the new range, is used.
    const int found = keyValues.isEmpty() ? -1 : findRow(m_keys, keyValues, 0);
    m_pos = found >= 0 ? found : (m_view.empty() ? -1 : std::clamp(oldPos, 0, recordCount() - 1));
    m_bof = m_eof = m_view.empty();
    notify(Notice::DataSet);
    notify(Notice::Scroll);
}

QVariant ClientDataSet::masterValue() const {
    if (!m_master || !m_master->isActive())
        return {};
    return m_master->value(m_masterField);
}

void ClientDataSet::masterMoved() {
    if (!isActive())
        return;
    const QVariant v = masterValue();
    // Notices also come for changes that leave the link alone, such as a state change of the
    // master; the same value means the same detail rows.
    if (sameValue(v, m_linkedValue))
        return;
    reloadDetail();
}

void ClientDataSet::reloadDetail() {
    // A pending detail edit is settled while its own rows are still loaded and before the new
    // linked value replaces the old one.
    checkBrowseMode();
    m_linkedValue = masterValue();
    try {
        reload();
    } catch (...) {
        reset();
        notify(Notice::DataSet);
        notify(Notice::State);
        throw;
    }
    m_pos = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    notify(Notice::DataSet);
    notify(Notice::Scroll);
    if (on.afterScroll)
        on.afterScroll(*this);
}

bool ClientDataSet::fetchMore() {
    if (!m_cursor)
        return false;
    const std::size_t from = m_records.size();
    fetch(m_packetRecords);
    appendView(from);
    notify(Notice::DataSet);
    // Tells whether records arrived, not whether the view grew: a filter may hide all of them.
    return m_records.size() > from;
}

void ClientDataSet::fetchAll() {
    if (!m_cursor)
        return;
    const std::size_t from = m_records.size();
    fetch(0);
    appendView(from);
    notify(Notice::DataSet);
}

// Moves, searches, sorting, filtering and reloading pass through here, so leaving a changed record
// stores it, and an edit or insert without changes is dropped. post() may throw, and the operation
// that called this then does not go on.
void ClientDataSet::checkBrowseMode() {
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    if (m_modified)
        post();
    else
        cancel();
}

void ClientDataSet::afterMove() {
    // The row arrived at is calculated again, so lookups into other datasets show their present
    // values. Decoded rows are worked out in their own cells, raw ones beside the buffer.
    if (m_pos >= 0 && hasCalculated()) {
        Record& r = m_records[m_view[static_cast<std::size_t>(m_pos)]];
        if (r.cells)
            calculate(*r.cells);
        else if (r.raw)
            calculateStored(r);
    }
    notify(Notice::Scroll);
    if (on.afterScroll)
        on.afterScroll(*this);
}

// Expects a row that exists in the view; the callers look it up first.
void ClientDataSet::scrollTo(int pos) {
    checkBrowseMode();
    if (on.beforeScroll)
        on.beforeScroll(*this);
    m_pos = pos;
    m_bof = m_eof = false;
    afterMove();
}

void ClientDataSet::first() {
    requireActive();
    checkBrowseMode();
    if (on.beforeScroll)
        on.beforeScroll(*this);
    m_pos = m_view.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_view.empty();
    afterMove();
}

void ClientDataSet::last() {
    requireActive();
    checkBrowseMode();
    // The last row is known only when the whole result has been read, so this brings all of it
    // into memory.
    fetchAll();
    if (on.beforeScroll)
        on.beforeScroll(*this);
    m_pos = recordCount() - 1;
    m_eof = true;
    m_bof = m_view.empty();
    afterMove();
}

void ClientDataSet::next() {
    requireActive();
    checkBrowseMode();
    if (on.beforeScroll)
        on.beforeScroll(*this);
    if (m_pos + 1 >= recordCount())
        fetchMore();
    if (m_pos + 1 < recordCount()) {
        ++m_pos;
        m_bof = m_eof = false;
        afterMove();
    } else {
        // The position stays on the last row. m_eof is raised by the step that finds nothing more
        // and not on arriving there, so a loop that runs until the end still handles the last row.
        m_eof = true;
    }
}

void ClientDataSet::prior() {
    requireActive();
    checkBrowseMode();
    if (on.beforeScroll)
        on.beforeScroll(*this);
    if (m_pos > 0) {
        --m_pos;
        m_bof = m_eof = false;
        afterMove();
    } else {
        m_bof = true;
    }
}

bool ClientDataSet::moveTo(int row) {
    requireActive();
    // Reads packets until the row exists or the cursor runs dry. With 100 rows loaded, packets of
    // 100 and no filter, row 250 takes two more fetches.
    while (row >= recordCount() && fetchMore()) {
    }
    if (row < 0 || row >= recordCount())
        return false;
    if (row != m_pos)
        scrollTo(row);
    return true;
}

Bookmark ClientDataSet::bookmark() const {
    if (m_pos < 0)
        return {};
    // The index in m_records is kept, not the row number. Within one generation records are only
    // added or marked deleted, so the bookmark survives sorting, filtering and inserts.
    return Bookmark{m_view[static_cast<std::size_t>(m_pos)], m_generation};
}

bool ClientDataSet::bookmarkValid(const Bookmark& b) const {
    // A record hidden by the filter counts as invalid too, since there is no row to go to.
    return isActive() && b.generation == m_generation && b.record < m_records.size() && !m_records[b.record].deleted &&
           std::find(m_view.begin(), m_view.end(), b.record) != m_view.end();
}

void ClientDataSet::gotoBookmark(const Bookmark& b) {
    requireActive();
    if (!bookmarkValid(b))
        throw db::Error(QStringLiteral("El registro marcado ya no existe"));
    scrollTo(static_cast<int>(std::find(m_view.begin(), m_view.end(), b.record) - m_view.begin()));
}

// Splits names at semicolons and trims them, so "A; B" gives the indexes of A and B. An empty text
// gives an empty list and an unknown name throws.
std::vector<int> ClientDataSet::fieldList(const QString& names) const {
    std::vector<int> out;
    for (const QString& n : names.split(u';', Qt::SkipEmptyParts)) {
        const int f = fieldIndex(n.trimmed());
        if (f < 0)
            throw db::Error(QStringLiteral("No existe el campo ") + n.trimmed());
        out.push_back(f);
    }
    return out;
}

// Scans the view from the top and returns the first match, or -1. Rows not fetched yet are not
// seen, so locate() fetches everything before it calls this. Reading through valueAt() leaves the
// scanned raw rows decoded.
int ClientDataSet::findRow(const std::vector<int>& fields, const QVariantList& values, int options) const {
    if (static_cast<qsizetype>(fields.size()) != values.size())
        throw db::Error(QStringLiteral("Se buscan %1 campos con %2 valores").arg(fields.size()).arg(values.size()));
    const Qt::CaseSensitivity cs = (options & CaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    std::vector<QVariant> wanted;
    // Converted once to the type of each field, so that like is compared with like.
    for (std::size_t i = 0; i < fields.size(); ++i)
        wanted.push_back(
            toFieldValue(values[static_cast<qsizetype>(i)], m_fields[static_cast<std::size_t>(fields[i])]));
    for (int row = 0; row < recordCount(); ++row) {
        bool match = true;
        for (std::size_t i = 0; i < fields.size() && match; ++i) {
            const QVariant v = valueAt(row, fields[i]);
            const QVariant& w = wanted[i];
            // A partial key works for text only: "AB" finds "ABC". Other types, and null cells,
            // are compared for equality.
            if ((options & PartialKey) && w.typeId() == QMetaType::QString && !v.isNull())
                match = v.toString().startsWith(w.toString(), cs);
            else
                match = compareValues(v, w, cs) == 0;
        }
        if (match)
            return row;
    }
    return -1;
}

bool ClientDataSet::locate(const QString& fields, const QVariantList& values, int options) {
    requireActive();
    checkBrowseMode();
    fetchAll();
    const int row = findRow(fieldList(fields), values, options);
    // Nothing found leaves the position where it was.
    if (row < 0)
        return false;
    scrollTo(row);
    return true;
}

// Does not move the position and does not fetch: a row that has not been read yet is not found. A
// closed dataset and a missing row both give null, an unknown field throws.
QVariant ClientDataSet::lookup(const QString& fields, const QVariantList& values, const QString& resultField) const {
    if (!isActive())
        return {};
    const int result = fieldIndex(resultField);
    if (result < 0)
        throw db::Error(QStringLiteral("No existe el campo ") + resultField);
    const int row = findRow(fieldList(fields), values, 0);
    return row < 0 ? QVariant() : valueAt(row, result);
}

void ClientDataSet::setIndexFieldNames(const QString& fields) {
    if (isActive()) {
        checkBrowseMode();
        // The names are resolved before they are stored, so an unknown one throws and leaves the
        // old order in force.
        m_index = fieldList(fields);
        m_indexFieldNames = fields;
        rebuildView(m_pos >= 0 ? m_view[static_cast<std::size_t>(m_pos)] : SIZE_MAX);
        notify(Notice::DataSet);
    } else {
        m_indexFieldNames = fields;
    }
}

void ClientDataSet::setFilter(std::function<bool(const RecordView&)> filter) {
    // A pending edit is settled under the old filter, before the view it stands in is rebuilt.
    if (isActive())
        checkBrowseMode();
    m_filter = std::move(filter);
    if (isActive()) {
        rebuildView(m_pos >= 0 ? m_view[static_cast<std::size_t>(m_pos)] : SIZE_MAX);
        notify(Notice::DataSet);
    }
}

// Reads the stored record, not the edit buffer, which is what edit() needs as the values before
// the change.
std::vector<QVariant> ClientDataSet::currentValues() const {
    std::vector<QVariant> out(m_fields.size());
    if (m_pos >= 0)
        for (int f = 0; f < fieldCount(); ++f)
            out[static_cast<std::size_t>(f)] = storedValue(m_view[static_cast<std::size_t>(m_pos)], f);
    return out;
}

void ClientDataSet::edit() {
    requireWritable();
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    // There is no row to edit in an empty view, so editing turns into inserting one.
    if (m_view.empty()) {
        insert();
        return;
    }
    if (on.beforeEdit)
        on.beforeEdit(*this);
    m_buffer = currentValues();
    // The values as they were read; applyUpdate() puts them in its WHERE to notice a change made
    // meanwhile by someone else.
    m_original = m_buffer;
    m_changed.assign(m_fields.size(), false);
    m_modified = false;
    m_state = State::Edit;
    notify(Notice::State);
    if (on.afterEdit)
        on.afterEdit(*this);
}

void ClientDataSet::insert() {
    beginInsert(false);
}
void ClientDataSet::append() {
    beginInsert(true);
}

void ClientDataSet::beginInsert(bool atEnd) {
    requireWritable();
    checkBrowseMode();
    if (on.beforeInsert)
        on.beforeInsert(*this);
    if (on.beforeScroll)
        on.beforeScroll(*this);
    Record r;
    // An empty record holds the place in the view while the values are typed in m_buffer; post()
    // fills it and discardPending() takes it out.
    r.cells = std::make_unique<std::vector<QVariant>>(m_fields.size());
    m_records.push_back(std::move(r));
    // insert() puts the row before the current one, or at 0 when there is none; append() puts it
    // after the rows fetched so far.
    const int pos = atEnd ? recordCount() : std::max(m_pos, 0);
    m_posBeforeInsert = m_pos;
    m_view.insert(m_view.begin() + pos, m_records.size() - 1);
    m_pos = m_insertedPos = pos;
    m_buffer.assign(m_fields.size(), QVariant());
    m_original = m_buffer;
    m_changed.assign(m_fields.size(), false);
    m_state = State::Insert;
    m_bof = m_eof = false;
    // A new detail row gets its master's value at once, marked as changed. bindFields() has made
    // sure that the field exists.
    if (m_master && !m_linkedValue.isNull()) {
        const auto f = static_cast<std::size_t>(fieldIndex(m_detailField));
        m_buffer[f] = toFieldValue(m_linkedValue, m_fields[f]);
        m_changed[f] = true;
    }
    notify(Notice::DataSet);
    notify(Notice::State);
    try {
        if (on.onNewRecord)
            on.onNewRecord(*this);
    } catch (...) {
        // If the handler fails the placeholder goes too, so no empty row is left in the view.
        discardPending();
        notify(Notice::DataSet);
        notify(Notice::State);
        throw;
    }
    // Values the handler filled in do not count as a change, so leaving the new record untouched
    // cancels it and does not post it.
    m_modified = false;
    if (on.afterInsert)
        on.afterInsert(*this);
    if (on.afterScroll)
        on.afterScroll(*this);
}

void ClientDataSet::discardPending() noexcept {
    if (m_state == State::Insert && m_insertedPos >= 0) {
        Record& r = m_records[m_view[static_cast<std::size_t>(m_insertedPos)]];
        // Marked and not erased: erasing would shift the indexes that the view and the bookmarks
        // hold.
        r.deleted = true;
        r.cells.reset();
        m_view.erase(m_view.begin() + m_insertedPos);
        // Back to the row that was current before the insert, kept within the rows that remain.
        m_pos = m_view.empty() ? -1 : std::clamp(m_posBeforeInsert, 0, recordCount() - 1);
        m_bof = m_eof = m_view.empty();
    }
    m_insertedPos = -1;
    m_applied = false;
    if (m_state == State::Edit || m_state == State::Insert)
        m_state = State::Browse;
    m_buffer.clear();
    m_original.clear();
    m_changed.clear();
    m_modified = false;
}

void ClientDataSet::post() {
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    if (on.beforePost)
        on.beforePost(*this);
    if (m_state != State::Edit && m_state != State::Insert)
        return; // the rule stored the record itself and cancelled
    // applyPending() has already sent the change, so only the part in memory is left to do.
    // Otherwise the database goes first: a refusal throws before the stored row is touched.
    if (m_applied)
        m_applied = false;
    else if (m_writeBack && m_state == State::Insert)
        applyInsert();
    else if (m_writeBack)
        applyUpdate();
    const int row = m_pos;
    const std::size_t record = m_view[static_cast<std::size_t>(row)];
    Record& r = m_records[record];
    // The buffer becomes the record's decoded values. The raw row and the calculated values beside
    // it are out of date and are let go; the arena keeps their bytes until it is cleared.
    r.cells = std::make_unique<std::vector<QVariant>>(std::move(m_buffer));
    r.raw = nullptr;
    r.calculated.reset();
    m_buffer.clear();
    m_original.clear();
    m_changed.clear();
    m_insertedPos = -1;
    m_modified = false;
    m_state = State::Browse;
    // The new values may move the row in the order or hide it, so the view is rebuilt around it;
    // otherwise one row's notice is enough.
    if (!m_index.empty() || m_filter) {
        rebuildView(record);
        notify(Notice::DataSet);
    } else {
        notify(Notice::Record, row);
    }
    notify(Notice::State);
    if (on.afterPost)
        on.afterPost(*this);
}

void ClientDataSet::cancel() {
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    if (on.beforeCancel)
        on.beforeCancel(*this);
    // Taken before discardPending(), which changes both the state and the position.
    const bool wasInsert = m_state == State::Insert;
    const int row = m_pos;
    discardPending();
    if (wasInsert) {
        notify(Notice::DataSet);
        notify(Notice::Scroll);
    } else {
        notify(Notice::Record, row);
    }
    notify(Notice::State);
    if (on.afterCancel)
        on.afterCancel(*this);
}

void ClientDataSet::remove() {
    requireWritable();
    // A record still being inserted is simply cancelled, and no DELETE is sent for it.
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    if (m_view.empty())
        throw db::Error(QStringLiteral("No hay registros para eliminar"));
    if (on.beforeDelete)
        on.beforeDelete(*this);
    if (on.beforeScroll)
        on.beforeScroll(*this);
    // The database goes first, so a refused delete leaves the row in the view.
    if (m_writeBack)
        applyDelete();
    // Ends an edit on this row. It comes after applyDelete(), which still needs m_original.
    discardPending();
    Record& r = m_records[m_view[static_cast<std::size_t>(m_pos)]];
    r.deleted = true;
    r.cells.reset();
    r.raw = nullptr;
    r.calculated.reset();
    m_view.erase(m_view.begin() + m_pos);
    // The row after the deleted one takes its place. Deleting the last of three rows goes from 2
    // to 1, and deleting the only row gives -1.
    m_pos = std::min(m_pos, recordCount() - 1);
    m_bof = m_eof = m_view.empty();
    notify(Notice::DataSet);
    notify(Notice::State);
    notify(Notice::Scroll);
    if (on.afterDelete)
        on.afterDelete(*this);
    if (on.afterScroll)
        on.afterScroll(*this);
}

// Sends the pending change within the caller's transaction but leaves the record in edit. A later
// post() then stores it in memory without writing again, while cancel() drops it.
void ClientDataSet::applyPending(db::Transaction& transaction) {
    requireWritable();
    if (m_state != State::Edit && m_state != State::Insert)
        throw db::Error(QStringLiteral("El conjunto de datos no está en edición ni en inserción"));
    m_applyIn = &transaction;
    // Resets m_applyIn on an exception as well, so a later post() does not use a transaction that
    // may be gone.
    struct Restore {
        ClientDataSet* ds;
        ~Restore() { ds->m_applyIn = nullptr; }
    } restore{this};
    if (m_state == State::Insert)
        applyInsert();
    else
        applyUpdate();
    // Reached only when the change went through; after a refusal post() would still have to write
    // it.
    m_applied = true;
}

qint64 ClientDataSet::run(Change change, const QString& sql, const QVariantList& values,
                          const std::vector<int>& returning) {
    qint64 affected = 0;
    try {
        db::Statement st(*m_attachment, sql);
        for (int i = 0; i < values.size(); ++i)
            st.set(i, values[i]);
        if (m_applyIn)
            st.execute(*m_applyIn);
        else
            st.execute();
        affected = st.affectedRows();
        // Takes the key values the database gave back into the buffer, so a key generated there is
        // known for later updates.
        for (std::size_t i = 0; i < returning.size(); ++i) {
            const auto f = static_cast<std::size_t>(returning[i]);
            m_buffer[f] = toFieldValue(st.value(static_cast<int>(i)), m_fields[f]);
        }
    } catch (const db::TextRefused&) {
        throw; // nothing was sent: the caller names the column and says how the change is refused
    } catch (const db::Error& e) {
        // Does not return: reject() ends by throwing on both of its ways.
        reject(change, classify(change, e), e.message(), e.constraint());
    }
    return affected;
}

void ClientDataSet::whereOriginal(const std::vector<QVariant>& original, const std::vector<int>& fields,
                                  QStringList& terms, QVariantList& values) const {
    for (int f : fields) {
        const QString column = columnName(f);
        if (column.isEmpty() || m_fields[static_cast<std::size_t>(f)].kind == FieldKind::Blob)
            continue;
        const QVariant& v = original[static_cast<std::size_t>(f)];
        // In SQL a comparison with NULL is never true, so null needs IS NULL and takes no
        // parameter. With A = 5 and B null the terms are A = ? and B IS NULL, with the one value
        // 5. Blobs are not compared.
        if (v.isNull()) {
            terms << column + QStringLiteral(" IS NULL");
        } else {
            terms << column + QStringLiteral(" = ?");
            values << v;
        }
    }
}

void ClientDataSet::applyInsert() {
    if (m_updateTable.isEmpty())
        throw db::Error(QStringLiteral("No se sabe en qué tabla grabar: ") + m_commandText);
    QStringList columns, marks;
    QVariantList values;
    for (int f = 0; f < fieldCount(); ++f) {
        const QString column = columnName(f);
        const QVariant& v = m_buffer[static_cast<std::size_t>(f)];
        // Null fields are left out, so the defaults of the table apply to them. If nothing is
        // left, DEFAULT VALUES makes the row.
        if (column.isEmpty() || v.isNull())
            continue;
        columns << column;
        marks << QStringLiteral("?");
        values << v;
    }
    QString sql = QStringLiteral("INSERT INTO ") + m_updateTable;
    if (columns.isEmpty())
        sql += QStringLiteral(" DEFAULT VALUES");
    else
        sql += QStringLiteral(" (") + columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
               marks.join(QStringLiteral(", ")) + u')';
    if (!m_keys.empty()) {
        QStringList keys;
        for (int k : m_keys)
            keys << columnName(k);
        sql += QStringLiteral(" RETURNING ") + keys.join(QStringLiteral(", "));
    }
    try {
        run(Change::Insert, sql, values, m_keys);
    } catch (const db::TextRefused& e) {
        // Refused as the database refuses a change where the owner handles refusals (or in the
        // caller's transaction), with the text's message; otherwise thrown for the catch point to
        // show, the record left as it was typed.
        const db::TextRefused named = namedFor(e, columns);
        if (on.onUpdateError || m_applyIn)
            reject(Change::Insert, Refusal::Other, named.message());
        throw named;
    }
}

void ClientDataSet::applyUpdate() {
    QStringList sets, where, written;
    QVariantList values;
    std::vector<int> changed;
    for (int f = 0; f < fieldCount(); ++f) {
        const auto i = static_cast<std::size_t>(f);
        const QString column = columnName(f);
        // A value that was typed and then put back is not written.
        if (column.isEmpty() || !m_changed[i] || sameValue(m_buffer[i], m_original[i]))
            continue;
        sets << column + QStringLiteral(" = ?");
        written << column;
        values << m_buffer[i];
        changed.push_back(f);
    }
    // Without a real change no statement is sent, and post() goes on as after a successful write.
    if (sets.isEmpty())
        return;
    if (m_updateTable.isEmpty())
        throw db::Error(QStringLiteral("No se sabe en qué tabla grabar: ") + m_commandText);
    // The WHERE holds the key and the old values of the changed columns. With key ID = 7 and NAME
    // going from a to b it is SET NAME = ? WHERE ID = ? AND NAME = ?, with the values b, 7, a.
    // Someone else's change to NAME then matches no row, while a change to another column does not
    // get in the way.
    std::vector<int> compared = m_keys;
    if (compared.empty()) {
        for (int f = 0; f < fieldCount(); ++f)
            compared.push_back(f);
    } else {
        for (int f : changed)
            if (std::find(compared.begin(), compared.end(), f) == compared.end())
                compared.push_back(f);
    }
    whereOriginal(m_original, compared, where, values);
    const QString sql = QStringLiteral("UPDATE ") + m_updateTable + QStringLiteral(" SET ") +
                        sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ") +
                        where.join(QStringLiteral(" AND "));
    qint64 affected = 0;
    try {
        affected = run(Change::Update, sql, values);
    } catch (const db::TextRefused& e) {
        const db::TextRefused named = namedFor(e, written); // refused as an insert is
        if (on.onUpdateError || m_applyIn)
            reject(Change::Update, Refusal::Other, named.message());
        throw named;
    }
    // No row matched: it was deleted or one of the compared values changed since it was read.
    if (affected == 0)
        reject(Change::Update, Refusal::Conflict, {});
}

void ClientDataSet::applyDelete() {
    if (m_updateTable.isEmpty())
        throw db::Error(QStringLiteral("No se sabe de qué tabla eliminar: ") + m_commandText);
    std::vector<int> compared = m_keys;
    // With a key only the key is compared, so a change someone else made to other columns does not
    // stop the delete. Without one all the fields that can be compared have to match.
    if (compared.empty())
        for (int f = 0; f < fieldCount(); ++f)
            compared.push_back(f);
    const std::vector<QVariant> original = m_state == State::Edit ? m_original : currentValues();
    QStringList where;
    QVariantList values;
    whereOriginal(original, compared, where, values);
    const QString sql = QStringLiteral("DELETE FROM ") + m_updateTable + QStringLiteral(" WHERE ") +
                        where.join(QStringLiteral(" AND "));
    if (run(Change::Delete, sql, values) == 0)
        refused(Change::Delete, Refusal::Conflict, {});
}

void ClientDataSet::reject(Change change, Refusal refusal, const QString& message, const QString& constraint) {
    // In the caller's transaction the refusal is thrown directly: the handler does not run and the
    // pending record stays, as the caller decides about the transaction.
    if (m_applyIn)
        throw ApplyRefused(change, refusal, message);
    refused(change, refusal, message, constraint);
}

void ClientDataSet::refused(Change change, Refusal refusal, const QString& message, const QString& constraint) {
    // The handler gets this as something it can alter: refusal, message and refresh are read back
    // from it below.
    UpdateError info{change, refusal, message, m_refreshOnRefusal, constraint};
    if (on.onUpdateError) {
        try {
            on.onUpdateError(*this, info);
        } catch (const Abort&) {
            // the handler's own silent stop: the refusal goes on as below
        }
    }
    // Must come before refresh(), which would otherwise find the record still in edit and try to
    // post it again.
    discardPending();
    notify(Notice::DataSet);
    notify(Notice::State);
    if (info.refresh)
        refresh();
    // Thrown even after the handler has run, so post() and remove() do not go on to change the
    // stored rows.
    throw ApplyRefused(change, info.refusal, info.message);
}

void ClientDataSet::attach(DataLink* link) {
    // A link attached twice is kept once and so hears each notice once.
    if (std::find(m_links.begin(), m_links.end(), link) == m_links.end())
        m_links.push_back(link);
}

void ClientDataSet::detach(DataLink* link) noexcept {
    m_links.erase(std::remove(m_links.begin(), m_links.end(), link), m_links.end());
}

void ClientDataSet::notify(Notice notice, int arg) {
    // A link may attach or detach others while it is being told. The copy keeps the loop valid,
    // and the check skips links that have left meanwhile and may no longer exist; new ones hear
    // from the next notice on.
    const auto links = m_links;
    for (DataLink* l : links) {
        if (std::find(m_links.begin(), m_links.end(), l) == m_links.end())
            continue;
        switch (notice) {
        case Notice::DataSet:
            l->dataSetChanged();
            break;
        case Notice::Scroll:
            l->scrolled();
            break;
        case Notice::State:
            l->stateChanged();
            break;
        case Notice::Field:
            l->fieldChanged(arg);
            break;
        case Notice::Record:
            l->recordChanged(arg);
            break;
        }
    }
}

} // namespace data
