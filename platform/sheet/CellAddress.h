#pragma once

#include <QString>

namespace sheet {

// A cell by row and column, both counted from 0.
struct Cell {
    int row = 0;
    int column = 0;
    friend bool operator==(const Cell&, const Cell&) = default;
};

// "A".."Z", "AA".. for a column counted from 0.
QString columnName(int column);
// The address of a cell: (0, 0) is "A1", (9, 27) is "AB10".
QString cellAddress(int row, int column);
inline QString cellAddress(const Cell& cell) {
    return cellAddress(cell.row, cell.column);
}
// Reads an address such as "B3" (letters in either case, then a row from 1); std::invalid_argument
// for anything else.
Cell parseAddress(const QString& address);

} // namespace sheet
