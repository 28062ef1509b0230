#pragma once

#include "posting/U_EncabezadoImpresion.h"

#include <QString>

#include <array>

class TGlobalC;

// What the print-header dialog TEncabezados holds: the six header lines and the ten signatories of
// the exits, in the dialog's order ("Entrega 1", its "Cargo", "Entrega 2", its "Cargo", "Recibe ",
// its "Cargo", "Refrenda", its "Cargo", "Resolución", "Solicita").
struct TTextosEncabezado {
    static constexpr int kFirmas = 10;
    std::array<QString, TEncabezadoImpresion::kLineas> Encabezado;
    std::array<QString, kFirmas> Firmas;
};

namespace UEncabezado {

// The dialog's layout for a document code: the acts of transfers and exclusions without the
// signatories, the exit with them; any other code leaves the layout as it was.
enum class TDisposicion { SinFirmas, ConFirmas, Igual };
TDisposicion Disposicion(const QString& codigo);

// The settings of the signatories, in the dialog's order.
const std::array<const char*, TTextosEncabezado::kFirmas>& ClavesFirmas();

// On showing: for "TR", "EX" and "SA" each header line that is blank (blanks around it ignored)
// takes its setting GENCAB1_ … GENCAB6_ followed by the code, and for "SA" each blank signatory
// its own setting; a line that still holds text keeps it. Other codes load nothing.
void Cargar(const TGlobalC& global, const QString& codigo, TTextosEncabezado& textos);

// "&Aceptar": the six lines, as typed, become the print-header state's lines; for "TR", "EX" and
// "SA" they are stored trimmed under their settings, for "SA" with the signatories, in one
// transaction. Other codes store nothing.
void Aceptar(const TGlobalC& global, TEncabezadoImpresion& estado, const TTextosEncabezado& textos);

} // namespace UEncabezado
