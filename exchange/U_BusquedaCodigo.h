#pragma once

#include <QString>

// The lookup both imports make of a cell's code in a catalogue: the first row of a table whose key
// column equals the text, giving one column back. The names are the imports' own constants, never
// a cell's text; the text goes as a parameter.

// Whether a text can match a row: not blank, and no longer than any code column holds.
bool CodigoBuscable(const QString& valor);
// The statement that looks a code up; its one parameter is widened so that a text longer than the
// column compared is not refused as a truncation but simply matches no row.
QString SqlBusquedaCodigo(const QString& tabla, const QString& resultado, const QString& llave);
