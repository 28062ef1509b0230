#pragma once

#include <QString>

#include <array>

// The print-header state of the run: the code of the document whose print comes next ("SA",
// "TR", "EX", "TB"), set by the calling window before it shows the print-header dialog, and the
// six header lines last accepted in that dialog, as typed. Empty at start; only an accepted
// dialog changes the lines, whatever document they were accepted for, and every document print
// reads them as vencabeza1 to vencabeza6.
struct TEncabezadoImpresion {
    static constexpr int kLineas = 6;
    QString Documento;
    std::array<QString, kLineas> Lineas;
};
