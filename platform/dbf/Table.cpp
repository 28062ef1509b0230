/*
 * Reads dBase tables through shapelib and adds records to them, converting text between the
 * table's code page and QString. open() checks the raw header itself before shapelib sees the
 * file, then builds the field list whose offsets the later reads and writes of a record rely on.
 * Reading is a walk: first() and next() move a record number past deleted records, and text() or
 * value() take a field from that record. Writing goes append(), setText() for the fields, then
 * post(); the new record lives in a buffer of its own, so the walk's position is not touched by
 * it.
 */
#include "platform/dbf/Table.h"

#include "platform/text/Win1252.h"

#include <QDate>
#include <QFile>

#include <shapefil.h>

#include <iconv.h>

#include <cerrno>

namespace dbf {

namespace {

// The language driver ids of the header and the code pages they stand for.
struct CodigoIdioma {
    // Compared as a number with the decimal digits after "LDID/": "LDID/87" matches 0x57 and gives
    // CP1252, "LDID/2" gives IBM850.
    int ldid;
    const char* codePage;
};
constexpr CodigoIdioma kIdiomas[] = {
    {0x01, "IBM437"}, {0x02, "IBM850"}, {0x03, "CP1252"}, {0x57, "CP1252"}, {0x58, "CP1252"}, {0x59, "CP1252"},
};
// Also the value open() compares with to decide whether iconv is needed at all.
const QString kWin1252 = QStringLiteral("CP1252");

// The code page the header (or the table's .cpg file) names; Windows 1252 when none.
QString paginaDeCodigos(const char* declarada) {
    // A null pointer becomes an empty string, which matches no name below and ends in the default.
    // Trimming drops a line end that a .cpg file may carry.
    const QString d = declarada ? QString::fromLatin1(declarada).trimmed().toUpper() : QString();
    if (d.startsWith(QLatin1String("LDID/"))) {
        const int id = d.mid(5).toInt();
        for (const CodigoIdioma& c : kIdiomas)
            if (c.ldid == id)
                return QString::fromLatin1(c.codePage);
        return kWin1252;
    }
    if (d == QLatin1String("437") || d == QLatin1String("IBM437"))
        return QStringLiteral("IBM437");
    if (d == QLatin1String("850") || d == QLatin1String("IBM850"))
        return QStringLiteral("IBM850");
    return kWin1252;
}

// Converts `length` bytes with `cd` and returns the text; `nombre` serves only the error message.
// Four output bytes for each input byte are more than a character of these one-byte code pages
// needs in UTF-8, so the buffer does not run out.
QString convertir(iconv_t cd, const char* data, int length, const char* nombre) {
    QByteArray salida(length * 4 + 4, Qt::Uninitialized);
    char* entrada = const_cast<char*>(data);
    size_t quedan = static_cast<size_t>(length);
    char* out = salida.data();
    size_t libre = static_cast<size_t>(salida.size());
    // The descriptor is shared by all the calls for a table; this returns it to its initial state
    // before each text.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    while (quedan > 0) {
        // On failure iconv leaves the pointers and counters at the offending byte, so what was
        // converted before it is kept and the loop resumes just after it.
        if (iconv(cd, &entrada, &quedan, &out, &libre) == static_cast<size_t>(-1)) {
            if (errno == EILSEQ || errno == EINVAL) {
                // A byte the code page does not define is kept as '?'.
                ++entrada;
                --quedan;
                if (libre > 0) {
                    *out++ = '?';
                    --libre;
                }
                continue;
            }
            throw Error(QStringLiteral("No se pudo convertir el texto de la tabla %1").arg(QString::fromUtf8(nombre)));
        }
    }
    // The buffer starts uninitialized, so the length comes from how far `out` has moved, not from
    // the buffer's size.
    return QString::fromUtf8(salida.constData(), static_cast<qsizetype>(out - salida.constData()));
}

// Low byte first: the bytes 0x41 0x01 give 0x0141, that is 321. The casts to unsigned char keep
// bytes from 0x80 up from being extended as negative numbers.
unsigned leer16(const QByteArray& b, int i) {
    return static_cast<unsigned char>(b.at(i)) | static_cast<unsigned>(static_cast<unsigned char>(b.at(i + 1))) << 8;
}

unsigned leer32(const QByteArray& b, int i) {
    return leer16(b, i) | leer16(b, i + 2) << 16;
}

// The header read whole and checked against itself and the file: the field descriptors end with
// their mark, the header's length is that of the descriptors (with the database container's 263
// bytes after them in Visual FoxPro tables), the record length is the deletion mark plus the
// fields' widths, and the file holds every record the header counts. A header one byte off would
// read every record shifted; such a table is refused, named.
void comprobarCabecera(QFile& archivo, const QString& path) {
    constexpr int kDescriptor = 32;
    constexpr int kContenedor = 263;
    const QByteArray inicio = archivo.read(kDescriptor);
    const unsigned largoCabecera = leer16(inicio, 8);
    const unsigned largoRegistro = leer16(inicio, 10);
    const unsigned char version = static_cast<unsigned char>(inicio.at(0));
    const bool foxPro = version == 0x30 || version == 0x31 || version == 0x32;
    unsigned campos = 0;
    // With two fields of widths 10 and 5 the record length must be 1 + 10 + 5 = 16.
    unsigned anchos = 1; // the deletion mark
    bool fin = false;
    while (!fin) {
        const QByteArray d = archivo.read(kDescriptor);
        if (d.isEmpty())
            break;
        // The mark is tested before the block's size: in a table with few or no records the block
        // that starts with the mark can be shorter than a descriptor and is still a proper end.
        fin = d.at(0) == '\x0D';
        if (fin || d.size() < kDescriptor)
            break;
        // Fields other than numbers keep the high byte of a width over 255 in the decimals byte.
        const bool numero = d.at(11) == 'N' || d.at(11) == 'F';
        // A character field with bytes 0x2C 0x01 is 300 wide. Reading a number of width 10 and 2
        // decimals the same way would give 522, hence the two cases.
        anchos += numero ? static_cast<unsigned char>(d.at(16)) : leer16(d, 16);
        ++campos;
    }
    // Two fields give 32 * 3 + 1 = 97 bytes, or 360 with the container.
    const unsigned esperado = kDescriptor * (campos + 1) + 1 + (foxPro ? kContenedor : 0);
    if (!fin || campos == 0 || largoCabecera != esperado || largoRegistro != anchos)
        throw Error(QStringLiteral("La tabla %1 está dañada: el largo de su cabecera, sus campos y el largo de sus "
                                   "registros no concuerdan")
                        .arg(path));
    // Computed in 64 bits, since count times length can pass 32. A header of 97 bytes and 100
    // records of 16 need at least 1697 bytes; a longer file is accepted, as an end mark may follow
    // the records.
    if (static_cast<quint64>(archivo.size()) < largoCabecera + static_cast<quint64>(leer32(inicio, 4)) * largoRegistro)
        throw Error(
            QStringLiteral("La tabla %1 está dañada: tiene menos registros de los que cuenta su cabecera").arg(path));
}

} // namespace

// Owns the shapelib handle and both iconv descriptors, and releases just those that were obtained,
// so an exception halfway through open() leaks none.
struct Table::Handle {
    DBFHandle dbf = nullptr;
    // The value iconv_open returns on failure doubles as "none". Windows 1252 tables keep it in
    // both descriptors, and decode() and encode() take it as the sign to use the text:: functions.
    iconv_t toUtf8 = reinterpret_cast<iconv_t>(-1);
    iconv_t fromUtf8 = reinterpret_cast<iconv_t>(-1);
    ~Handle() {
        if (toUtf8 != reinterpret_cast<iconv_t>(-1))
            iconv_close(toUtf8);
        if (fromUtf8 != reinterpret_cast<iconv_t>(-1))
            iconv_close(fromUtf8);
        if (dbf)
            DBFClose(dbf);
    }
};

// Constructor and destructor are defined here, after Handle, because the unique_ptr member needs
// the complete type to destroy it.
Table::Table() = default;

// An error while posting the last record is lost here; call post() or close() beforehand to learn
// of it. The handle is still released, by its unique_ptr.
Table::~Table() {
    try {
        close();
    } catch (...) {
        // A destructor lets go of the file whatever the last write did.
    }
}

bool Table::isOpen() const noexcept {
    return m_handle != nullptr;
}

// The new handle stays in a local until every check has passed, so a throw on the way leaves the
// table closed.
void Table::open(const QString& path, Mode mode) {
    // Posts any pending record of the previous table; if that throws, the new file is not opened.
    close();
    QFile archivo(path);
    if (!archivo.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("No se encuentra el archivo ") + path);
    const QByteArray cabecera = archivo.read(32);
    if (cabecera.size() < 32)
        throw Error(QStringLiteral("El archivo %1 no es una tabla dBase").arg(path));
    archivo.seek(0);
    comprobarCabecera(archivo, path);
    archivo.close();
    if (mode == Mode::Append && (static_cast<unsigned char>(cabecera.at(28)) & 0x01))
        throw Error(
            QStringLiteral("La tabla %1 tiene un índice de producción: no se le pueden agregar registros").arg(path));

    auto h = std::make_unique<Handle>();
    const QByteArray local = QFile::encodeName(path);
    h->dbf = DBFOpen(local.constData(), mode == Mode::Append ? "rb+" : "rb");
    if (!h->dbf)
        throw Error(QStringLiteral("No se pudo abrir la tabla ") + path);
    m_codePage = paginaDeCodigos(DBFGetCodePage(h->dbf));
    if (m_codePage != kWin1252) {
        const QByteArray cp = m_codePage.toLatin1();
        h->toUtf8 = iconv_open("UTF-8", cp.constData());
        h->fromUtf8 = iconv_open(cp.constData(), "UTF-8");
        if (h->toUtf8 == reinterpret_cast<iconv_t>(-1) || h->fromUtf8 == reinterpret_cast<iconv_t>(-1))
            throw Error(
                QStringLiteral("La página de códigos %1 de la tabla %2 no está disponible").arg(m_codePage, path));
    }
    m_fields.clear();
    // Byte 0 of a record is the deletion mark, so widths 10 and 5 give offsets 1 and 11.
    int offset = 1;
    const int n = DBFGetFieldCount(h->dbf);
    for (int i = 0; i < n; ++i) {
        char nombre[XBASE_FLDNAME_LEN_READ + 1] = {};
        int ancho = 0, decimales = 0;
        DBFGetFieldInfo(h->dbf, i, nombre, &ancho, &decimales);
        FieldInfo f{.name = QString::fromLatin1(nombre).trimmed().toUpper(),
                    .type = static_cast<char>(DBFGetNativeFieldType(h->dbf, i)),
                    .width = ancho,
                    .decimals = decimales,
                    .offset = offset};
        offset += ancho;
        m_fields.push_back(std::move(f));
    }
    // Must come before first(), which refuses to run without a handle.
    m_handle = std::move(h);
    m_path = path;
    m_mode = mode;
    first();
}

void Table::close() {
    if (!m_handle)
        return;
    // Has to happen while the handle is alive. If it throws, the table stays open but the pending
    // record is already gone, so a second close() goes through.
    if (!m_pending.isEmpty())
        post();
    m_handle.reset();
    m_fields.clear();
    m_record = 0;
}

// Zero for a closed table, which also makes eof() true there.
int Table::recordCount() const {
    return m_handle ? DBFGetRecordCount(m_handle->dbf) : 0;
}

// Names were stored trimmed and in capitals by open(), so the same is done to the one sought. With
// duplicate names the first field wins.
int Table::fieldIndex(QStringView name) const noexcept {
    const QString buscado = name.trimmed().toString().toUpper();
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].name == buscado)
            return static_cast<int>(i);
    return -1;
}

int Table::checkedField(QStringView name) const {
    if (!m_handle)
        throw Error(QStringLiteral("La tabla dBase no está abierta"));
    const int i = fieldIndex(name);
    if (i < 0)
        throw Error(QStringLiteral("La tabla %1 no tiene el campo %2").arg(m_path, name.toString()));
    return i;
}

// Leaves m_record on a live record or equal to the count, which is what eof() tests. With records
// 1 and 2 deleted, next() from 0 lands on 3.
void Table::skipDeleted() {
    const int total = recordCount();
    while (m_record < total && DBFIsRecordDeleted(m_handle->dbf, m_record))
        ++m_record;
}

void Table::first() {
    if (!m_handle)
        throw Error(QStringLiteral("La tabla dBase no está abierta"));
    m_record = 0;
    skipDeleted();
}

void Table::next() {
    if (!m_handle)
        throw Error(QStringLiteral("La tabla dBase no está abierta"));
    if (eof())
        return;
    ++m_record;
    skipDeleted();
}

// The pointer leads into shapelib's own record buffer, deletion mark included, and holds only
// until another record is loaded; take what is needed from it at once.
const char* Table::currentRecord() const {
    if (eof())
        throw Error(QStringLiteral("La tabla %1 no tiene un registro actual").arg(m_path));
    const char* r = DBFReadTuple(m_handle->dbf, m_record);
    if (!r)
        throw Error(QStringLiteral("No se pudo leer el registro %1 de la tabla %2").arg(m_record + 1).arg(m_path));
    return r;
}

QString Table::decode(const char* data, int length) const {
    if (m_handle->toUtf8 == reinterpret_cast<iconv_t>(-1))
        return text::fromWin1252(data, length);
    return convertir(m_handle->toUtf8, data, length, m_path.toUtf8().constData());
}

// In these code pages a character takes one byte and in UTF-8 at least one, so the UTF-8 size is
// enough room.
QByteArray Table::encode(const QString& value) const {
    if (m_handle->fromUtf8 == reinterpret_cast<iconv_t>(-1))
        return text::toWin1252(value);
    const QByteArray utf8 = value.toUtf8();
    QByteArray salida(utf8.size() + 4, Qt::Uninitialized);
    char* entrada = const_cast<char*>(utf8.constData());
    size_t quedan = static_cast<size_t>(utf8.size());
    char* out = salida.data();
    size_t libre = static_cast<size_t>(salida.size());
    iconv(m_handle->fromUtf8, nullptr, nullptr, nullptr, nullptr);
    while (quedan > 0) {
        if (iconv(m_handle->fromUtf8, &entrada, &quedan, &out, &libre) == static_cast<size_t>(-1)) {
            if (errno != EILSEQ && errno != EINVAL)
                throw Error(QStringLiteral("No se pudo convertir el texto para la tabla %1").arg(m_path));
            // A character the code page cannot hold is written as '?', one per UTF-8 sequence.
            do {
                // Skips the lead byte and then its continuation bytes (binary 10xxxxxx), so a
                // three-byte character such as "€", absent from code page 850, becomes a single
                // '?'.
                ++entrada;
                --quedan;
            } while (quedan > 0 && (static_cast<unsigned char>(*entrada) & 0xC0) == 0x80);
            if (libre > 0) {
                *out++ = '?';
                --libre;
            }
        }
    }
    salida.truncate(static_cast<qsizetype>(out - salida.constData()));
    return salida;
}

QString Table::text(QStringView field) const {
    return text(checkedField(field));
}

// An index outside the field list throws std::out_of_range, not Error.
QString Table::text(int field) const {
    const FieldInfo& f = m_fields.at(static_cast<std::size_t>(field));
    const char* r = currentRecord() + f.offset;
    int largo = f.width;
    // Only trailing blanks and NULs go; leading blanks of a C field are part of its text.
    while (largo > 0 && (r[largo - 1] == ' ' || r[largo - 1] == '\0'))
        --largo;
    if (f.type == 'C' || f.type == 'M')
        return decode(r, largo);
    return QString::fromLatin1(r, largo).trimmed();
}

QVariant Table::value(QStringView field) const {
    return value(checkedField(field));
}

QVariant Table::value(int field) const {
    const FieldInfo& f = m_fields.at(static_cast<std::size_t>(field));
    const QString t = text(field);
    switch (f.type) {
    case 'N':
    case 'F': {
        if (t.isEmpty())
            return 0.0;
        bool ok = false;
        const double v = t.toDouble(&ok);
        // Text that is no number, such as a field filled with asterisks, counts as 0 just like an
        // empty one.
        return ok ? v : 0.0;
    }
    case 'D': {
        const QDate d = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
        // The null variant keeps its date type, so callers can tell an empty date from an empty
        // text.
        return d.isValid() ? QVariant(d) : QVariant(QMetaType(QMetaType::QDate));
    }
    case 'L': {
        if (t.isEmpty())
            return QVariant(QMetaType(QMetaType::Bool));
        const QChar c = t.at(0).toUpper();
        if (c == u'T' || c == u'Y' || c == u'S')
            return true;
        if (c == u'F' || c == u'N')
            return false;
        // Any other letter, such as '?', means unset.
        return QVariant(QMetaType(QMetaType::Bool));
    }
    default:
        return t;
    }
}

void Table::append() {
    if (!m_handle)
        throw Error(QStringLiteral("La tabla dBase no está abierta"));
    if (m_mode != Mode::Append)
        throw Error(QStringLiteral("La tabla %1 está abierta solo para lectura").arg(m_path));
    // Starting another record saves the one in progress, so a loop may call append() repeatedly
    // and post() once at the end.
    if (!m_pending.isEmpty())
        post();
    int largo = 1;
    for (const FieldInfo& f : m_fields)
        largo += f.width;
    // All blanks: the first byte marks the record as not deleted, and fields never set stay empty.
    // A buffer that is not empty is also what says a record is being added.
    m_pending = QByteArray(largo, ' ');
}

// The value is converted in full before the buffer is touched, so a text that is refused leaves
// the field as it was.
void Table::setText(QStringView field, const QString& value) {
    const int i = checkedField(field);
    if (m_pending.isEmpty())
        throw Error(QStringLiteral("La tabla %1 no tiene un registro nuevo en edición").arg(m_path));
    const FieldInfo& f = m_fields[static_cast<std::size_t>(i)];
    QByteArray bytes;
    const QString v = value.trimmed();
    switch (f.type) {
    case 'N':
    case 'F': {
        if (!v.isEmpty()) {
            bool ok = false;
            // Thousands separators are not accepted: "1.234,5" turns into "1.234.5" and is
            // refused.
            const double n = QString(v).replace(u',', u'.').toDouble(&ok);
            if (!ok)
                throw Error(QStringLiteral("El valor '%1' no es un número para el campo %2").arg(value, f.name));
            bytes = QByteArray::number(n, 'f', f.decimals);
            // For width 6 and 2 decimals, "12,5" becomes " 12.50", while "1234,5" becomes
            // "1234.50", 7 characters, and throws rather than being cut.
            if (bytes.size() > f.width)
                throw Error(QStringLiteral("El valor %1 no cabe en el campo %2").arg(value, f.name));
            bytes = bytes.rightJustified(f.width, ' ');
        }
        break;
    }
    case 'D': {
        if (!v.isEmpty()) {
            const QDate d = QDate::fromString(v, QStringLiteral("dd/MM/yyyy"));
            if (!d.isValid())
                throw Error(QStringLiteral("El valor '%1' no es una fecha para el campo %2").arg(value, f.name));
            // "05/03/2024" is stored as "20240305".
            bytes = d.toString(QStringLiteral("yyyyMMdd")).toLatin1();
        }
        break;
    }
    case 'L': {
        // An empty text gives a null character and so is written as F, not as unset.
        const QChar c = v.isEmpty() ? QChar() : v.at(0).toUpper();
        bytes = (c == u'S' || c == u'T' || c == u'Y' || c == u'1') ? "T" : "F";
        break;
    }
    default:
        // Cut after encoding, because the width counts bytes of the table's code page. The value
        // is used untrimmed, so leading blanks are kept.
        bytes = encode(value).left(f.width);
        break;
    }
    char* destino = m_pending.data() + f.offset;
    // Blanks the whole field first, so setting a shorter value again leaves no tail of the longer
    // one; empty numbers and dates end as blanks.
    std::fill(destino, destino + f.width, ' ');
    std::copy(bytes.constBegin(), bytes.constEnd(), destino);
}

void Table::post() {
    if (m_pending.isEmpty())
        return;
    // The record number equal to the count is the one after the last, which makes DBFWriteTuple
    // add a record.
    const int nuevo = recordCount();
    QByteArray registro;
    // The pending buffer is emptied before writing, so a record that fails is not tried again by
    // close() or the next append().
    std::swap(registro, m_pending);
    const QDate hoy = QDate::currentDate();
    // shapelib takes years since 1900 (2024 is 124). It is set before DBFUpdateHeader, which puts
    // the date in the file with the new count.
    DBFSetLastModifiedDate(m_handle->dbf, hoy.year() - 1900, hoy.month(), hoy.day());
    if (!DBFWriteTuple(m_handle->dbf, nuevo, registro.data()))
        throw Error(QStringLiteral("No se pudo agregar el registro a la tabla ") + m_path);
    DBFUpdateHeader(m_handle->dbf);
}

} // namespace dbf
