#pragma once
// Workbooks the import tests write: one sheet of rows of cells from A1, each a text, or, marked by
// its first character, a number ("#1500.5") or a date cell shown as dd/mm/yyyy ("%15/03/2024").
// An empty text leaves the cell empty.

#include "app/U_GlobalC.h"
#include "platform/sheet/XlsxWriter.h"

#include <QFile>

#include <QDate>
#include <QString>

#include <vector>

using TFilasLibro = std::vector<std::vector<QString>>;

inline QString EscribirLibro(const QString& ruta, const TFilasLibro& filas) {
    sheet::XlsxWriter libro(ruta);
    for (int r = 0; r < static_cast<int>(filas.size()); ++r) {
        const std::vector<QString>& celdas = filas[static_cast<size_t>(r)];
        for (int c = 0; c < static_cast<int>(celdas.size()); ++c) {
            const QString& v = celdas[static_cast<size_t>(c)];
            if (v.isEmpty())
                continue;
            if (v.startsWith(u'#')) {
                libro.writeNumber(r, c, v.mid(1).toDouble());
            } else if (v.startsWith(u'%')) {
                const QDate fecha = QDate::fromString(v.mid(1), QStringLiteral("dd/MM/yyyy"));
                libro.writeNumber(r, c, static_cast<double>(QDate(1899, 12, 30).daysTo(fecha)),
                                  {QStringLiteral("dd/mm/yyyy")});
            } else {
                libro.writeText(r, c, v);
            }
        }
    }
    libro.close();
    return ruta;
}

// The lines of the warnings file an import left, without empty ones.
inline QStringList LineasAdvertencias(const TGlobalC& global) {
    QFile f(global.ArchivoAdvertencias());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lineas = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    lineas.removeAll(QString());
    return lineas;
}
