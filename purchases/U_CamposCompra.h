#pragma once

#include "platform/data/ClientDataSet.h"

#include <QString>

#include <cstddef>

// One display format per kind of number, in every purchase grid, box and print: an amount of money,
// a quantity (its decimals only where it has them), a rate in percent, an exchange rate.
inline constexpr const char* kFormatoMontoCompra = "###,###,###,##0.00";
inline constexpr const char* kFormatoCantidadCompra = "###,###,###,##0.#####";
inline constexpr const char* kFormatoPorcentajeCompra = "#0.00";
inline constexpr const char* kFormatoTasaCompra = "###,###,##0.000";

// A field of a purchase document dataset, as its table of fields declares it: data read from the
// dataset's statement unless calculated.
struct TCampoCompra {
    const char* nombre;
    const char* formato = "";
    data::FieldRole papel = data::FieldRole::Data;
    data::FieldKind tipo = data::FieldKind::Unknown;
    int tamano = 0;
};

// Declares the fields of the table on the dataset, in its order.
template <std::size_t N> void Declarar(data::ClientDataSet& ds, const TCampoCompra (&campos)[N]) {
    for (const TCampoCompra& c : campos)
        ds.addField({.name = QString::fromLatin1(c.nombre),
                     .kind = c.tipo,
                     .size = c.tamano,
                     .role = c.papel,
                     .displayFormat = QString::fromLatin1(c.formato)});
}
