#pragma once

#include "platform/dbf/Error.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace dbf {

enum class Mode {
    Read,   // the records, nothing written
    Append, // the records, and new ones added at the end
};

// One field of a table's header: its name, its type letter (C, N, F, D, L, M …), its width and
// decimals, and where it starts in a record (after the deletion mark).
struct FieldInfo {
    QString name;
    char type = 'C';
    int width = 0;
    int decimals = 0;
    int offset = 0;
};

// One dBase table, walked in physical order without the deleted records. Text is converted from
// the code page the header names (DOS 437 and 850, Windows 1252); a table naming none is read as
// Windows 1252, the suite's own. Field names are found without regard to case.
class Table {
public:
    Table();
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // Opens the file and moves to its first record that is not deleted. A table whose header marks
    // a production index is not opened to append: its index would go stale. Throws Error.
    void open(const QString& path, Mode mode = Mode::Read);
    // Writes the pending record (when one was started) and closes; an appended table's header keeps
    // its record count and the date of the change, and the file its end mark.
    void close();
    bool isOpen() const noexcept;
    const QString& path() const noexcept { return m_path; }
    Mode mode() const noexcept { return m_mode; }

    // Records in the header, the deleted ones included.
    int recordCount() const;
    const std::vector<FieldInfo>& fields() const noexcept { return m_fields; }
    int fieldIndex(QStringView name) const noexcept; // -1 when there is no such field
    // The iconv name of the code page the text is read in ("IBM437", "IBM850", "CP1252").
    const QString& codePage() const noexcept { return m_codePage; }

    void first();
    void next();
    bool eof() const noexcept { return m_record >= recordCount(); }
    // The physical number of the current record (0-based).
    int recordNumber() const noexcept { return m_record; }

    // The field as text: C without its padding blanks, N and F trimmed, D as stored (yyyymmdd),
    // L as its letter. Throws Error naming an unknown field.
    QString text(QStringView field) const;
    QString text(int field) const;
    // The field typed: N and F as double (empty is 0), D as QDate (empty or invalid is null), L as
    // bool (unset is null), the others as text.
    QVariant value(QStringView field) const;
    QVariant value(int field) const;

    // Starts a new blank record at the end; the values set go into it and post() writes it.
    void append();
    // Sets a field of the new record from text: C encoded and cut to its width; N and F read as a
    // number ("." or "," as decimal mark) and written right-aligned with the field's decimals; D
    // from dd/mm/yyyy; L from S, T, Y or 1 (true) and anything else (false). Throws Error when the
    // text does not convert or the number does not fit.
    void setText(QStringView field, const QString& value);
    void post();
    bool isAppending() const noexcept { return !m_pending.isEmpty(); }

private:
    int checkedField(QStringView name) const;
    const char* currentRecord() const;
    void skipDeleted();
    QByteArray encode(const QString& text) const;
    QString decode(const char* data, int length) const;

    struct Handle;
    std::unique_ptr<Handle> m_handle;
    QString m_path;
    QString m_codePage;
    Mode m_mode = Mode::Read;
    std::vector<FieldInfo> m_fields;
    int m_record = 0;
    QByteArray m_pending; // the record being appended
};

} // namespace dbf
