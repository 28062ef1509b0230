/*
 * Runs SQL against the engine through message buffers: one holds the parameters, the other the
 * current row or the values a non-select returns. Preparation asks the engine for both layouts,
 * and the setters convert each value to its parameter's kind and write it at the column's offset.
 * Blob contents wait in a list until execution, since they can only be written inside a
 * transaction. Execution uses the caller's transaction or one the statement owns; an owned one
 * lasts until the cursor ends for a select and is committed at once otherwise. Text is exchanged
 * as Windows-1252. Refused values raise errors naming the column where it can be worked out.
 */
#include "platform/db/Statement.h"

#include "platform/db/Attachment.h"
#include "platform/db/Blob.h"
#include "platform/db/Firebird.h"
#include "platform/db/TextRefused.h"
#include "platform/db/Transaction.h"
#include "platform/text/Win1252.h"

#include <cmath>
#include <cstring>
#include <optional>

namespace db {
namespace {

constexpr long kArithExcept = 335544321; // arithmetic exception, numeric overflow, or string truncation
constexpr long kConversion = 335544334;  // conversion error from string
constexpr long kOutOfRange = 335544916;  // numeric value is out of range

const QString kArithText = QStringLiteral("arithmetic exception, numeric overflow, or string truncation");

// The position of the n-th "?" marker of a statement (0-based), outside quoted text; -1 if none.
qsizetype markerPosition(const QString& sql, int n) {
    // A doubled quote inside a literal flips this twice, so the scan is still inside the literal
    // after it. The counter n drops only at an unquoted marker, because the conditions before it
    // stop the evaluation first: in "A = '?' AND B = ? AND C = ?", n = 1 gives the marker beside
    // C.
    bool quoted = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        if (sql[i] == u'\'')
            quoted = !quoted;
        else if (!quoted && sql[i] == u'?' && n-- == 0)
            return i;
    }
    return -1;
}

bool isNamePart(QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'$' || c == u'.';
}

// The column a marker stands beside in "COLUMN = ?" (a SET or a condition).
QString comparedColumn(const QString& sql, qsizetype at) {
    // Reads backwards from the marker: blanks, the operator, blanks again, then the name. For
    // "T.NAME >= ?" it passes ">=" and collects "T.NAME", of which the part after the last point
    // is returned, "NAME". An empty result means no comparison was recognised, and fieldOf then
    // tries the INSERT form.
    qsizetype i = at - 1;
    while (i >= 0 && sql[i].isSpace())
        --i;
    if (i < 0 || (sql[i] != u'=' && sql[i] != u'<' && sql[i] != u'>'))
        return {};
    while (i >= 0 && (sql[i] == u'=' || sql[i] == u'<' || sql[i] == u'>' || sql[i].isSpace()))
        --i;
    const qsizetype end = i + 1;
    while (i >= 0 && isNamePart(sql[i]))
        --i;
    const QString name = sql.mid(i + 1, end - i - 1);
    return name.mid(name.lastIndexOf(u'.') + 1).toUpper();
}

// The column a marker fills in "INSERT INTO T (A, B) VALUES (?, ?)", by its place in the list.
QString insertedColumn(const QString& sql, qsizetype at) {
    const qsizetype values = sql.lastIndexOf(QLatin1String("VALUES"), at, Qt::CaseInsensitive);
    if (values < 0)
        return {};
    const qsizetype open = sql.indexOf(u'(', values);
    if (open < 0 || open > at)
        return {};
    // Only commas outside nested parentheses separate values. In "INSERT INTO T (A, B) VALUES
    // (COALESCE(?, 0), ?)" the comma inside COALESCE is met at depth 1 and skipped, so the second
    // marker has place 1 and belongs to B.
    int place = 0, depth = 0;
    for (qsizetype i = open + 1; i < at; ++i) {
        if (sql[i] == u'(')
            ++depth;
        else if (sql[i] == u')')
            --depth;
        else if (sql[i] == u',' && depth == 0)
            ++place;
    }
    // The column list is the last parenthesised group before VALUES. An INSERT without a column
    // list and without any earlier parentheses gives no name.
    const qsizetype listEnd = sql.lastIndexOf(u')', values);
    const qsizetype listOpen = listEnd < 0 ? -1 : sql.lastIndexOf(u'(', listEnd);
    if (listOpen < 0)
        return {};
    const QStringList columns = sql.mid(listOpen + 1, listEnd - listOpen - 1).split(u',');
    return place < columns.size() ? columns.at(place).trimmed().toUpper() : QString();
}

Kind kindOf(unsigned type, int subType) {
    switch (type) {
    case SQL_SHORT:
        return Kind::SmallInt;
    case SQL_LONG:
        return Kind::Integer;
    case SQL_INT64:
        return Kind::BigInt;
    case SQL_FLOAT:
        return Kind::Float;
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return Kind::Double;
    case SQL_TIMESTAMP:
        return Kind::Timestamp;
    case SQL_TYPE_DATE:
        return Kind::Date;
    case SQL_TYPE_TIME:
        return Kind::Time;
    case SQL_TEXT:
        return Kind::Char;
    case SQL_VARYING:
        return Kind::Varchar;
    case SQL_BLOB:
        // Subtype 1 is the engine's text blob; a blob of any other subtype is handled as plain
        // bytes.
        return subType == 1 ? Kind::TextBlob : Kind::Blob;
    case SQL_BOOLEAN:
        return Kind::Boolean;
    default:
        // Types without a case above share this kind with the untyped marker of "? IS NULL".
        // Setting text on such a parameter stores no value, it only clears the null flag.
        return Kind::Null;
    }
}

// Turns the engine's description of a message into columns with byte offsets. The buffers are
// later read and written at these offsets alone, so a layout is valid only for the metadata it was
// built from.
std::unique_ptr<RowLayout> layoutOf(Firebird::IMessageMetadata* meta) {
    fb::Status st;
    const unsigned count = meta->getCount(&st);
    st.check();
    std::vector<Column> cols;
    cols.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        Column c;
        c.type = meta->getType(&st, i);
        const int subType = meta->getSubType(&st, i);
        c.kind = kindOf(c.type, subType);
        c.length = static_cast<int>(meta->getLength(&st, i));
        c.scale = meta->getScale(&st, i);
        c.nullable = meta->isNullable(&st, i);
        c.offset = meta->getOffset(&st, i);
        c.nullOffset = meta->getNullOffset(&st, i);
        // The alias is the name the result column has in the query, while field and relation name
        // the table column behind it. Error messages for parameters use the field.
        c.name = QString::fromUtf8(meta->getAlias(&st, i));
        c.field = QString::fromUtf8(meta->getField(&st, i));
        c.relation = QString::fromUtf8(meta->getRelation(&st, i));
        st.check();
        cols.push_back(std::move(c));
    }
    const unsigned length = meta->getMessageLength(&st);
    st.check();
    return std::make_unique<RowLayout>(std::move(cols), length);
}

// Copies byte by byte because an offset in the buffer need not suit the alignment of T. The size
// written is that of T, so callers must pick the type that matches the column's kind.
template <class T> void store(unsigned char* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

std::optional<qint64> scaleInteger(double v, int scale) {
    const double s = v * std::pow(10.0, -scale);
    if (!std::isfinite(s) || std::fabs(s) >= 9.2e18)
        return std::nullopt;
    return std::llround(s);
}

} // namespace

// The statement is registered only after preparing succeeded, so one the engine refuses throws
// from here without the attachment having been told of it.
Statement::Statement(Attachment& attachment, const QString& sql) : m_attachment(attachment), m_sql(sql) {
    prepare();
    m_attachment.attachStatement(this);
}

// Reuses the statement in `kept` only while it is prepared, on the same attachment object and with
// identical SQL text. The old one is freed before the new one is made, so if preparing throws,
// `kept` is left empty. A reused statement still has the parameters set before.
Statement& keptStatement(std::unique_ptr<Statement>& kept, Attachment& attachment, const QString& sql) {
    if (!kept || !kept->isPrepared() || &kept->attachment() != &attachment || kept->sql() != sql) {
        kept.reset();
        kept = std::make_unique<Statement>(attachment, sql);
    }
    return *kept;
}

Statement::~Statement() {
    unprepare();
    if (m_registered)
        m_attachment.detachStatement(this);
}

void Statement::prepare() {
    fb::Status st;
    TextRefused::check({}, 0, m_sql);
    // The length passed below is that of the encoded bytes, not the count of characters in the
    // QString.
    const QByteArray text = text::toWin1252(m_sql);
    // This transaction serves the preparation only; execution is given its own, which may be a
    // different one each time.
    Firebird::ITransaction* tra = m_attachment.prepareTransaction();
    m_stmt = m_attachment.handle()->prepare(&st, tra, static_cast<unsigned>(text.size()), text.constData(), 1,
                                            Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    st.check();
    m_type = m_stmt->getType(&st);
    m_inMeta = m_stmt->getInputMetadata(&st);
    st.check();
    m_outMeta = m_stmt->getOutputMetadata(&st);
    st.check();
    m_in = layoutOf(m_inMeta);
    m_out = std::shared_ptr<RowLayout>(layoutOf(m_outMeta));
    m_inBuffer.assign(m_in->length(), 0);
    m_outBuffer.assign(m_out->length(), 0);
    // Every parameter starts out null.
    for (const Column& c : m_in->columns())
        store<std::int16_t>(m_inBuffer.data() + c.nullOffset, -1);
}

// Releases in order: cursor and owned transaction first, then the metadata, then the statement
// they came from. Each pointer is cleared afterwards, so a second call does nothing.
void Statement::unprepare() noexcept {
    close();
    fb::Status st;
    if (m_inMeta) {
        m_inMeta->release();
        m_inMeta = nullptr;
    }
    if (m_outMeta) {
        m_outMeta->release();
        m_outMeta = nullptr;
    }
    if (m_stmt) {
        // A successful free also releases the interface, so release is called only when it failed.
        // Calling both after a success would release it twice.
        m_stmt->free(&st);
        if (st.failed()) {
            st.clear();
            m_stmt->release();
        }
        m_stmt = nullptr;
    }
}

bool Statement::isSelect() const noexcept {
    return m_type == isc_info_sql_stmt_select || m_type == isc_info_sql_stmt_select_for_upd;
}

int Statement::paramCount() const noexcept {
    return m_in ? m_in->count() : 0;
}

Kind Statement::paramKind(int i) const {
    return m_in->column(i).kind;
}

int Statement::columnCount() const noexcept {
    return m_out ? m_out->count() : 0;
}

int Statement::indexOf(QStringView name) const noexcept {
    return m_out ? m_out->indexOf(name) : -1;
}

// Common entry of the setters: checks the index, reports the kind and returns where the value
// goes. It also marks the parameter as not null, so setNull has to write its flag after calling
// this. Indexes start at 0, while the message counts from 1.
unsigned char* Statement::param(int i, Kind& kind) {
    if (!m_stmt)
        throw Error(QStringLiteral("La sentencia no está preparada: ") + m_sql);
    if (i < 0 || i >= paramCount())
        throw Error(QStringLiteral("Parámetro %1 fuera de rango en: ").arg(i + 1) + m_sql);
    const Column& c = m_in->column(i);
    kind = c.kind;
    store<std::int16_t>(m_inBuffer.data() + c.nullOffset, 0);
    return m_inBuffer.data() + c.offset;
}

// The engine's own field name comes first; when it gives none, the SQL text is searched. The
// result may be empty, so an error can be raised without a column name.
QString Statement::fieldOf(int i) const {
    const Column& c = m_in->column(i);
    if (!c.field.isEmpty())
        return c.field;
    const qsizetype at = markerPosition(m_sql, i);
    if (at < 0)
        return {};
    const QString compared = comparedColumn(m_sql, at);
    return compared.isEmpty() ? insertedColumn(m_sql, at) : compared;
}

void Statement::truncation(int i, qsizetype length) const {
    throw TextRefused::length(fieldOf(i), m_in->column(i).length, length, i);
}

// Builds the same kind of error the engine raises, with its codes, so that callers handle a value
// refused here as one refused by the server. It does not return, and the setters rely on that to
// leave the value unstored.
void Statement::overflow(int i) const {
    Error e =
        Error::fromEngine(kArithText + QStringLiteral("\n-numeric value is out of range (parameter %1)").arg(i + 1),
                          {{.code = kArithExcept, .arguments = {}}, {.code = kOutOfRange, .arguments = {}}}, -802,
                          QStringLiteral("22003"));
    e.setField(fieldOf(i));
    throw e;
}

void Statement::conversion(int i, const QString& value) const {
    Error e = Error::fromEngine(QStringLiteral("conversion error from string \"") + value + u'"',
                                {{.code = kConversion, .arguments = {value}}}, -413, QStringLiteral("22018"));
    e.setField(fieldOf(i));
    throw e;
}

void Statement::setNull(int i) {
    Kind k;
    param(i, k);
    store<std::int16_t>(m_inBuffer.data() + m_in->column(i).nullOffset, -1);
    // Drops the blob contents waiting for this parameter, otherwise writeBlobs would make it
    // non-null again at execution. The blob setters call this before adding theirs, so there is at
    // most one entry per parameter and the search can stop at the first.
    for (auto it = m_pendingBlobs.begin(); it != m_pendingBlobs.end(); ++it)
        if (it->first == i) {
            m_pendingBlobs.erase(it);
            break;
        }
}

void Statement::set(int i, int value) {
    set(i, static_cast<qint64>(value));
}

// Character columns receive S or N; the remaining kinds go through the integer setter as 1 or 0.
void Statement::set(int i, bool value) {
    Kind k;
    unsigned char* p = param(i, k);
    if (k == Kind::Boolean)
        *p = value ? 1 : 0;
    else if (k == Kind::Char || k == Kind::Varchar)
        set(i, QString(value ? u'S' : u'N'));
    else
        set(i, static_cast<qint64>(value ? 1 : 0));
}

void Statement::set(int i, qint64 value) {
    Kind k;
    unsigned char* p = param(i, k);
    const Column& c = m_in->column(i);
    switch (k) {
    case Kind::SmallInt:
    case Kind::Integer:
    case Kind::BigInt: {
        qint64 raw = value;
        // Applies the column's scale before the range check. For a SMALLINT of scale -2, 327
        // becomes 32700 and fits, while 328 becomes 32800 and is refused.
        for (int s = c.scale; s < 0; ++s)
            raw *= 10;
        if (k == Kind::SmallInt) {
            if (raw < -32768 || raw > 32767)
                overflow(i);
            store<std::int16_t>(p, static_cast<std::int16_t>(raw));
        } else if (k == Kind::Integer) {
            if (raw < INT32_MIN || raw > INT32_MAX)
                overflow(i);
            store<std::int32_t>(p, static_cast<std::int32_t>(raw));
        } else {
            store<qint64>(p, raw);
        }
        break;
    }
    case Kind::Float:
        store<float>(p, static_cast<float>(value));
        break;
    case Kind::Double:
        store<double>(p, static_cast<double>(value));
        break;
    case Kind::Boolean:
        *p = value != 0;
        break;
    case Kind::Char:
    case Kind::Varchar:
    case Kind::TextBlob:
    case Kind::Null:
        set(i, QString::number(value));
        break;
    default:
        throw Error(QStringLiteral("Valor numérico para un parámetro de otro tipo en: ") + m_sql, {kConversion});
    }
}

void Statement::set(int i, double value) {
    Kind k;
    unsigned char* p = param(i, k);
    const Column& c = m_in->column(i);
    switch (k) {
    case Kind::SmallInt:
    case Kind::Integer:
    case Kind::BigInt: {
        // The result already carries the scale, so it is stored directly: passing it to the
        // integer setter would multiply it a second time.
        const std::optional<qint64> scaled = scaleInteger(value, c.scale);
        if (!scaled)
            overflow(i);
        const qint64 raw = *scaled;
        if (k == Kind::BigInt) {
            store<qint64>(p, raw);
        } else {
            // Range-check through the integer path with the scale already applied.
            if ((k == Kind::SmallInt && (raw < -32768 || raw > 32767)) ||
                (k == Kind::Integer && (raw < INT32_MIN || raw > INT32_MAX)))
                overflow(i);
            if (k == Kind::SmallInt)
                store<std::int16_t>(p, static_cast<std::int16_t>(raw));
            else
                store<std::int32_t>(p, static_cast<std::int32_t>(raw));
        }
        break;
    }
    case Kind::Float:
        store<float>(p, static_cast<float>(value));
        break;
    case Kind::Double:
        store<double>(p, value);
        break;
    case Kind::Char:
    case Kind::Varchar:
    case Kind::TextBlob:
    case Kind::Null:
        set(i, QString::number(value, 'g', 17));
        break;
    default:
        throw Error(QStringLiteral("Valor numérico para un parámetro de otro tipo en: ") + m_sql, {kConversion});
    }
}

void Statement::set(int i, const QString& value) {
    Kind k;
    unsigned char* p = param(i, k);
    const Column& c = m_in->column(i);
    if (k == Kind::Varchar || k == Kind::Char || k == Kind::TextBlob || k == Kind::Blob)
        TextRefused::check({}, 0, value, i); // the length is counted as the text is encoded
    switch (k) {
    case Kind::Varchar: {
        // Encodes straight into the buffer, past the two bytes that hold a VARCHAR's length. The
        // return value is the length the text needs, and one above the capacity is refused rather
        // than cut.
        const qsizetype n = text::toWin1252(value, reinterpret_cast<char*>(p + 2), c.length);
        if (n > c.length)
            truncation(i, n);
        store<std::uint16_t>(p, static_cast<std::uint16_t>(n));
        break;
    }
    case Kind::Char: {
        const qsizetype n = text::toWin1252(value, reinterpret_cast<char*>(p), c.length);
        if (n > c.length)
            truncation(i, n);
        // CHAR has no stored length, so the rest is filled with blanks: "AB" in a CHAR(5) of
        // single bytes gets three. This also overwrites what a longer earlier value left there.
        std::memset(p + n, ' ', static_cast<size_t>(c.length - n));
        break;
    }
    case Kind::TextBlob:
    case Kind::Blob:
        // Discards earlier contents for this parameter, which leaves it null; the param call that
        // follows makes it non-null again. The bytes stay in the list until writeBlobs has a
        // transaction to store them in.
        setNull(i);
        param(i, k);
        m_pendingBlobs.emplace_back(i, text::toWin1252(value));
        break;
    case Kind::SmallInt:
    case Kind::Integer:
    case Kind::BigInt:
    case Kind::Float:
    case Kind::Double: {
        bool ok = false;
        // Numbers in text are read with a decimal point, whatever the locale, and then scaled and
        // range-checked by the double setter. Empty text is not a number and raises the conversion
        // error.
        const double d = value.trimmed().toDouble(&ok);
        if (!ok)
            conversion(i, value);
        set(i, d);
        break;
    }
    case Kind::Timestamp:
    case Kind::Date:
    case Kind::Time: {
        // Text dates as the statements of the suite write them: mm/dd/yyyy, optionally with a time.
        const QString t = value.trimmed();
        // The formats are tried in order and the first that fits wins: 03/04/2024 is the 4th of
        // March at midnight, and 2024-03-04 is only accepted by the ISO attempt.
        QDateTime dt = QDateTime::fromString(t, QStringLiteral("MM/dd/yyyy HH:mm:ss"));
        if (!dt.isValid())
            dt = QDateTime(QDate::fromString(t, QStringLiteral("MM/dd/yyyy")), QTime(0, 0));
        if (!dt.isValid())
            dt = QDateTime::fromString(t, Qt::ISODate);
        if (!dt.isValid())
            conversion(i, value);
        set(i, dt);
        break;
    }
    case Kind::Boolean:
        *p = (value.compare(u"true", Qt::CaseInsensitive) == 0 || value == u"S" || value == u"1") ? 1 : 0;
        break;
    case Kind::Null:
        break; // "? IS NULL": only the null flag matters
    }
}

void Statement::set(int i, const QDateTime& value) {
    // An invalid date stands for null, not for an error.
    if (!value.isValid()) {
        setNull(i);
        return;
    }
    Kind k;
    unsigned char* p = param(i, k);
    std::int32_t days;
    std::uint32_t fractions;
    // Splits the value into a day number and the engine's fractions of the day. A timestamp stores
    // both, four bytes each with the days first; a DATE column drops the time and a TIME column
    // drops the day.
    toEngineTimestamp(value, days, fractions);
    switch (k) {
    case Kind::Timestamp:
        store(p, days);
        store(p + 4, fractions);
        break;
    case Kind::Date:
        store(p, days);
        break;
    case Kind::Time:
        store(p, fractions);
        break;
    case Kind::Char:
    case Kind::Varchar:
        set(i, value.toString(QStringLiteral("MM/dd/yyyy HH:mm:ss")));
        break;
    default:
        throw Error(QStringLiteral("Fecha para un parámetro de otro tipo en: ") + m_sql, {kConversion});
    }
}

void Statement::set(int i, const QDate& value) {
    if (!value.isValid())
        setNull(i);
    else
        set(i, QDateTime(value, QTime(0, 0)));
}

// Bytes go into character and blob columns unchanged, without encoding. For other kinds they are
// taken as Windows-1252 text and parsed by the text setter.
void Statement::set(int i, const QByteArray& value) {
    Kind k;
    unsigned char* p = param(i, k);
    const Column& c = m_in->column(i);
    switch (k) {
    case Kind::Blob:
    case Kind::TextBlob:
        setNull(i);
        param(i, k);
        m_pendingBlobs.emplace_back(i, value);
        break;
    case Kind::Varchar:
        if (value.size() > c.length)
            truncation(i, value.size());
        store<std::uint16_t>(p, static_cast<std::uint16_t>(value.size()));
        std::memcpy(p + 2, value.constData(), static_cast<size_t>(value.size()));
        break;
    case Kind::Char:
        if (value.size() > c.length)
            truncation(i, value.size());
        std::memcpy(p, value.constData(), static_cast<size_t>(value.size()));
        std::memset(p + value.size(), ' ', static_cast<size_t>(c.length - value.size()));
        break;
    default:
        set(i, text::fromWin1252(value));
    }
}

void Statement::set(int i, const QVariant& value) {
    // Checked before the type, since a null variant may still carry one and would otherwise be
    // stored as a zero or empty value.
    if (value.isNull()) {
        setNull(i);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        set(i, value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        set(i, value.toDouble());
        break;
    case QMetaType::Bool:
        set(i, value.toBool());
        break;
    case QMetaType::QDateTime:
        set(i, value.toDateTime());
        break;
    case QMetaType::QDate:
        set(i, value.toDate());
        break;
    case QMetaType::QByteArray:
        set(i, value.toByteArray());
        break;
    default:
        set(i, value.toString());
    }
}

// Writes the waiting contents as new blobs and puts their identifiers in the parameter buffer, so
// it must run before the engine reads that buffer. The list is kept: executing again without
// setting the parameters writes the blobs anew, in the transaction of that execution.
void Statement::writeBlobs(Transaction& transaction) {
    for (const auto& [i, bytes] : m_pendingBlobs) {
        const BlobId id = Blob::write(m_attachment, transaction, bytes);
        const Column& c = m_in->column(i);
        unsigned char* p = m_inBuffer.data() + c.offset;
        store<std::uint32_t>(p, id.high);
        store<std::uint32_t>(p + 4, id.low);
        store<std::int16_t>(m_inBuffer.data() + c.nullOffset, 0);
    }
}

void Statement::execute(Transaction& transaction) {
    if (!m_stmt)
        throw Error(QStringLiteral("La sentencia no está preparada: ") + m_sql);
    // Any earlier result ends first. An owned transaction left from a previous select is finished
    // too, unless it is the very one passed in, as happens when execute() calls this overload.
    closeCursor();
    if (m_ownTra && m_ownTra.get() != &transaction)
        finishOwnTransaction(true);
    if (!transaction.covers(m_attachment))
        throw Error(QStringLiteral("La transacción pertenece a otra conexión"));
    if (!transaction.isActive())
        throw Error(QStringLiteral("La transacción no está activa"));
    writeBlobs(transaction);
    fb::Status st;
    // Remembered so that asBytes can read the blobs of the result later; they are reachable only
    // through the transaction that produced them.
    m_tra = &transaction;
    m_affected = 0;
    if (isSelect()) {
        m_cursor = m_stmt->openCursor(&st, transaction.handle(), m_inMeta, m_inBuffer.data(), m_outMeta, 0);
        // The members are reset before check throws, so that a failed open leaves neither a cursor
        // to fetch from nor a transaction to read blobs in.
        if (st.failed()) {
            m_cursor = nullptr;
            m_tra = nullptr;
        }
        st.check();
        return;
    }
    m_stmt->execute(&st, transaction.handle(), m_inMeta, m_inBuffer.data(), m_outMeta,
                    m_out->count() ? m_outBuffer.data() : nullptr);
    st.check();
    m_affected = static_cast<qint64>(m_stmt->getAffectedRecords(&st));
    st.check();
}

// Runs in a transaction of its own. A select leaves it open, because the cursor and its blobs need
// it, until next() meets the end or close() is called; other statements are committed before this
// returns.
void Statement::execute() {
    close();
    m_ownTra = std::make_unique<Transaction>(m_attachment);
    try {
        execute(*m_ownTra);
    } catch (...) {
        finishOwnTransaction(false);
        throw;
    }
    if (!isSelect()) {
        Transaction* own = m_ownTra.get();
        try {
            // Unlike in finishOwnTransaction, a failed commit is passed on here, since it means
            // the changes were not made.
            own->commit();
        } catch (...) {
            m_ownTra.reset();
            m_tra = nullptr;
            throw;
        }
        // The RETURNING row stays readable; its blobs cannot be read any more.
        m_ownTra.reset();
        m_tra = nullptr;
    }
}

bool Statement::next() {
    if (!m_cursor)
        return false;
    fb::Status st;
    const int rc = m_cursor->fetchNext(&st, m_outBuffer.data());
    if (rc == Firebird::IStatus::RESULT_OK)
        return true;
    if (rc == Firebird::IStatus::RESULT_NO_DATA) {
        // Reaching the end also finishes an owned transaction, so blobs must be read while their
        // row is current, not after the loop.
        close();
        return false;
    }
    // The error is copied out of the status before it is cleared and the cursor closed, and only
    // then thrown.
    Error e = fb::makeError(st.get());
    st.clear();
    close();
    throw e;
}

void Statement::finishOwnTransaction(bool ok) noexcept {
    if (!m_ownTra)
        return;
    if (ok) {
        try {
            m_ownTra->commit();
        } catch (...) {
            // A read-only cursor's transaction: nothing was changed, rolling back loses nothing.
        }
    }
    m_ownTra.reset();
    m_tra = nullptr;
}

// The cursor goes before the transaction it reads in. A caller's transaction is left alone and
// stays remembered, so blobs of the last row can still be read while it is active.
void Statement::close() noexcept {
    closeCursor();
    finishOwnTransaction(true);
}

void Statement::closeCursor() noexcept {
    if (m_cursor) {
        fb::Status st;
        // As with free in unprepare, a successful close releases the cursor itself, and release is
        // needed only after a failure.
        m_cursor->close(&st);
        if (st.failed()) {
            st.clear();
            m_cursor->release();
        }
        m_cursor = nullptr;
    }
}

qint64 Statement::affectedRows() const {
    return m_affected;
}

QVariant Statement::value(int i) const {
    const Column& c = m_out->column(i);
    if ((c.kind == Kind::Blob || c.kind == Kind::TextBlob) && !isNull(i)) {
        // A text blob is given as a string and any other as bytes. Null blobs skip this and take
        // the row's own conversion below.
        if (c.kind == Kind::TextBlob)
            return asString(i);
        return asBytes(i);
    }
    return row().value(i);
}

QVariant Statement::value(QStringView name) const {
    const int i = indexOf(name);
    if (i < 0)
        throw Error(QStringLiteral("No existe la columna ") + name.toString() + QStringLiteral(" en: ") + m_sql);
    return value(i);
}

QString Statement::asString(int i) const {
    const Column& c = m_out->column(i);
    if (c.kind == Kind::TextBlob || c.kind == Kind::Blob)
        return text::fromWin1252(asBytes(i));
    return row().asString(i);
}

QByteArray Statement::asBytes(int i) const {
    const Column& c = m_out->column(i);
    // Columns that are not blobs are given as the Windows-1252 bytes of their text form, so a
    // number comes back as its digits.
    if (c.kind != Kind::Blob && c.kind != Kind::TextBlob)
        return text::toWin1252(row().asString(i));
    if (isNull(i))
        return {};
    // The attachment is asked whether it owns the transaction before the pointer is followed to
    // isActive. After execute() on a non-select there is no transaction left, so a non-null blob
    // it returned ends in this error.
    if (!m_tra || !m_attachment.owns(m_tra) || !m_tra->isActive())
        throw Error(QStringLiteral("El campo ") + c.name +
                    QStringLiteral(" solo se puede leer dentro de su transacción"));
    return Blob::read(m_attachment, *m_tra, row().blobId(i));
}

// The attachment's one-statement shortcuts.
void Attachment::execute(const QString& sql, std::initializer_list<QVariant> params) {
    Statement s(*this, sql);
    int i = 0;
    for (const QVariant& v : params)
        s.set(i++, v);
    s.execute();
    // Matters for a select, whose cursor and transaction are still open here; other statements
    // were already committed by execute.
    s.close();
}

// Gives the first column of the first row. A select without rows gives an invalid variant, as does
// a non-select that returns no columns; one with RETURNING gives its first value.
QVariant Attachment::scalar(const QString& sql, std::initializer_list<QVariant> params) {
    Statement s(*this, sql);
    int i = 0;
    for (const QVariant& v : params)
        s.set(i++, v);
    s.execute();
    QVariant result;
    if (!s.isSelect())
        result = s.columnCount() > 0 ? s.value(0) : QVariant();
    else if (s.next())
        result = s.value(0);
    // The value was copied out beforehand, since closing ends the transaction that a blob would be
    // read in.
    s.close();
    return result;
}

} // namespace db
