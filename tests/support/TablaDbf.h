#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <shapefil.h>

#include <set>
#include <stdexcept>
#include <vector>

namespace testsupport {

// A dBase field for the fixtures: name, type, width and decimals.
struct CampoDbf {
    const char* nombre;
    DBFFieldType tipo;
    int ancho;
    int decimales = 0;
};

// Writes a dBase table with shapelib: the header's code page ("LDID/2" is DOS 850, "LDID/1" DOS
// 437, "LDID/87" Windows 1252), the fields, the records as the raw bytes of each field (numbers as
// text, dates yyyymmdd, logicals T or F) and the records then marked deleted.
inline void EscribirDbf(const QString& ruta, const char* codePage, const std::vector<CampoDbf>& campos,
                        const std::vector<std::vector<QByteArray>>& registros, const std::set<int>& borrados = {}) {
    DBFHandle h = DBFCreateEx(QFile::encodeName(ruta).constData(), codePage);
    if (!h)
        throw std::runtime_error("cannot create the dBase fixture");
    for (const CampoDbf& c : campos)
        DBFAddField(h, c.nombre, c.tipo, c.ancho, c.decimales);
    for (int r = 0; r < static_cast<int>(registros.size()); ++r) {
        for (int f = 0; f < static_cast<int>(campos.size()); ++f) {
            const QByteArray& v = registros[static_cast<std::size_t>(r)][static_cast<std::size_t>(f)];
            if (campos[static_cast<std::size_t>(f)].tipo == FTString)
                DBFWriteStringAttribute(h, r, f, v.constData());
            else
                DBFWriteAttributeDirectly(h, r, f, const_cast<char*>(v.constData()));
        }
        if (borrados.count(r))
            DBFMarkRecordDeleted(h, r, 1);
    }
    DBFClose(h);
    // shapelib names the file with a small ".dbf"; the fixture keeps the name asked for.
    const QString hecho = ruta.left(ruta.lastIndexOf(u'.')) + QStringLiteral(".dbf");
    if (hecho != ruta) {
        QFile::remove(ruta);
        if (!QFile::rename(hecho, ruta))
            throw std::runtime_error("cannot name the dBase fixture");
    }
}

// Sets one byte of a file's header (28 holds the production-index mark, 29 the code page).
inline void MarcarCabeceraDbf(const QString& ruta, int posicion, unsigned char valor) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly) || !f.seek(posicion) ||
        f.write(reinterpret_cast<const char*>(&valor), 1) != 1)
        throw std::runtime_error("cannot mark the dBase fixture");
}

} // namespace testsupport
