#pragma once

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QList>
#include <QStringList>
#include <QTableView>

// A grid as the user reads it: the titles of the columns it shows, in the order shown, and each
// row's texts under them.
namespace grilla {

inline QList<int> Columnas(const QTableView& grid) {
    QList<int> columnas;
    const QHeaderView* titulos = grid.horizontalHeader();
    for (int v = 0; v < titulos->count(); ++v)
        if (const int c = titulos->logicalIndex(v); !grid.isColumnHidden(c))
            columnas << c;
    return columnas;
}

inline QStringList Titulos(const QTableView& grid) {
    QStringList titulos;
    for (const int c : Columnas(grid))
        titulos << grid.model()->headerData(c, Qt::Horizontal).toString();
    return titulos;
}

// The row's texts, trimmed, "|" between columns.
inline QStringList Filas(const QTableView& grid) {
    QStringList filas;
    const QList<int> columnas = Columnas(grid);
    for (int r = 0; r < grid.model()->rowCount(); ++r) {
        QStringList celdas;
        for (const int c : columnas)
            celdas << grid.model()->index(r, c).data().toString().trimmed();
        filas << celdas.join(u'|');
    }
    return filas;
}

} // namespace grilla
