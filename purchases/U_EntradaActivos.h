#pragma once

#include <QVariant>

#include <vector>

// The costs at which the assets coded on a purchase enter the warehouse. Every rounding is
// TLib::Redondear to two decimals.

// One coded asset, in the order of the codes: its purchase line and the line's amounts.
struct TActivoComprado {
    QVariant dekardexId;
    double parCosto = 0, parCvta = 0, canMat = 0, dAjusteBase = 0;
};

// How the costs are taken.
struct TOpcionesCostoActivos {
    bool sinIva = false;         // the cost excludes VAT (GDISIVACOMPRAS "S"): the base, no share
    bool porValor = false;       // additional costs shared by value (GDISCOSTOSVAL "S"), else equally
    bool adicionalLocal = false; // the local books take the share too (GCOSTOADIMAYVAL "S")
    double repartir = 0;         // the additional costs to share
    double total = 0;            // the purchase's TOTAL, what shares by value are taken of
};

// The entry line's costs of one asset.
struct TCostoActivo {
    double costoU = 0;    // local books
    double costoNiif = 0; // second books: always with the share
};

// The unit cost of each asset: its line's total (or base, without VAT) over the line's quantity;
// with a base adjustment on the line, the line's last asset takes what the others leave of its
// total. Its share of the additional costs: by value, the line's unit total over the purchase's
// total (equal shares when the total is 0); otherwise equal; the last asset takes what the others
// leave, so that the shares add up to the amount shared.
std::vector<TCostoActivo> CostosActivosComprados(const std::vector<TActivoComprado>& activos,
                                                 const TOpcionesCostoActivos& opciones);
