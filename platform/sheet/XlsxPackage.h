#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

#include <zip.h>

namespace pugi {
class xml_document;
}

namespace sheet {

// The parts of a .xlsx package the reader and the template filler share.
namespace package {

struct ZipDiscard {
    void operator()(zip_t* z) const noexcept { zip_discard(z); }
};

// The bytes of one member of the archive; nothing when it is missing.
std::optional<QByteArray> member(zip_t* archive, const QString& name);
// Parses a member; false when it is missing and not `required`. A member that is missing while
// required, or that is no XML, throws sheet::Error with `failure`.
bool parse(zip_t* archive, const QString& name, pugi::xml_document& doc, bool required, const QString& failure);

// The sheets of the workbook in their order: their names and the members that hold them.
struct SheetEntry {
    QString name;
    QString member;
};
std::vector<SheetEntry> sheets(zip_t* archive, const QString& failure);

} // namespace package
} // namespace sheet
