/*
 * Turns cell positions counted from 0 into spreadsheet addresses and back.
 */
#include "platform/sheet/CellAddress.h"

#include <limits>
#include <stdexcept>

namespace sheet {

QString columnName(int column) {
    if (column < 0)
        throw std::invalid_argument("negative column");
    QString name;
    // Letters come out last first, in a base 26 without a zero: column 27 starts at c = 28, gives
    // "B", then c = 1 gives "A", so "AB".
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        name.prepend(QChar(u'A' + (c - 1) % 26));
    return name;
}

QString cellAddress(int row, int column) {
    if (row < 0)
        throw std::invalid_argument("negative row");
    return columnName(column) + QString::number(row + 1);
}

Cell parseAddress(const QString& address) {
    const QString a = address.trimmed().toUpper();
    qsizetype i = 0;
    qint64 column = 0;
    while (i < a.size() && a[i] >= u'A' && a[i] <= u'Z' && column <= std::numeric_limits<int>::max() / 26)
        column = column * 26 + (a[i++].unicode() - u'A' + 1);
    bool ok = false;
    const int row = a.mid(i).toInt(&ok);
    // The digit test is needed because toInt would also accept a space before the row, as in "A
    // 5".
    if (i == 0 || i == a.size() || !a[i].isDigit() || !ok || row < 1 || column > std::numeric_limits<int>::max())
        throw std::invalid_argument("not a cell address: " + address.toStdString());
    return {row - 1, static_cast<int>(column - 1)};
}

} // namespace sheet
