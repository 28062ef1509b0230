#pragma once

#include <QString>

#include <optional>

// The amounts of a stored purchase line as the posting recomputes them before it posts, for
// invoices and orders alike. Every rounding is TLib::Redondear to two decimals.

// What a stored line holds; an empty amount is read as 0.
struct TLineaGuardada {
    double precioLista = 0;
    double descuento = 0, dctoAdic = 0, descuento3 = 0, descuento4 = 0;
    double canLista = 0;
    double porcIva = 0, porcIco = 0;
    double ajusteBase = 0; // the line's share of a base adjustment
    double precioBase = 0; // as stored: a line without quantity nor list price keeps it
    double canMat = 0;     // as stored: kept when the unit is neither "D" nor "M"
    QString tipUnd;
    std::optional<double> factor; // the article's larger unit
};

// What the posting writes back into it.
struct TValoresLinea {
    double precioVta = 0, precioBase = 0, precioIva = 0, precioIco = 0, precioNeto = 0;
    double parCosto = 0, parCvta = 0;
    double canMat = 0;
};

// The price after the four successive discounts, the base, the unit VAT and consumption tax, the
// net unit price with the base adjustment, the line's base and total, and its quantity in the
// article's own unit ("M": the list quantity times the article's factor, 1 without one). A line
// with neither quantity nor list price counts once, at its stored base, without its adjustment.
TValoresLinea CalcularValoresLinea(const TLineaGuardada& linea);
