/*
 * Reads parts of a .xlsx package out of an open zip archive, which stays the caller's to close.
 * sheets() goes through parse(), and parse() through member(). A missing part travels up as an
 * empty result until a required one becomes an Error with the caller's text.
 */
#include "platform/sheet/XlsxPackage.h"

#include "platform/sheet/Error.h"

#include <pugixml.hpp>

namespace sheet::package {

std::optional<QByteArray> member(zip_t* archive, const QString& name) {
    const QByteArray n = name.toUtf8();
    zip_stat_t st;
    zip_stat_init(&st);
    // The size must be known here, as the buffer below is allocated from it.
    if (zip_stat(archive, n.constData(), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
        return std::nullopt;
    zip_file_t* f = zip_fopen(archive, n.constData(), 0);
    if (!f)
        return std::nullopt;
    QByteArray data(static_cast<qsizetype>(st.size), Qt::Uninitialized);
    const zip_int64_t read = zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    // A short or failed read (-1) yields nothing rather than part of the bytes.
    if (read != static_cast<zip_int64_t>(st.size))
        return std::nullopt;
    return data;
}

bool parse(zip_t* archive, const QString& name, pugi::xml_document& doc, bool required, const QString& failure) {
    const std::optional<QByteArray> data = member(archive, name);
    if (!data) {
        if (required)
            throw Error(failure);
        return false;
    }
    // A text of blanks alone is a text, not layout.
    if (!doc.load_buffer(data->constData(), static_cast<std::size_t>(data->size()),
                         pugi::parse_default | pugi::parse_ws_pcdata_single))
        throw Error(failure);
    return true;
}

std::vector<SheetEntry> sheets(zip_t* archive, const QString& failure) {
    pugi::xml_document workbook, rels;
    parse(archive, QStringLiteral("xl/workbook.xml"), workbook, true, failure);
    parse(archive, QStringLiteral("xl/_rels/workbook.xml.rels"), rels, true, failure);
    std::vector<SheetEntry> lista;
    for (const pugi::xml_node s : workbook.child("workbook").child("sheets").children("sheet")) {
        const QString id = QString::fromUtf8(s.attribute("r:id").value());
        QString target;
        // Each sheet gives only a relationship id; the Target of the last matching entry wins.
        for (const pugi::xml_node r : rels.child("Relationships").children("Relationship"))
            if (QString::fromUtf8(r.attribute("Id").value()) == id)
                target = QString::fromUtf8(r.attribute("Target").value());
        if (target.isEmpty())
            throw Error(failure);
        lista.push_back({QString::fromUtf8(s.attribute("name").value()),
                         target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target});
    }
    return lista;
}

} // namespace sheet::package
