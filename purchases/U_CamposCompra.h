#pragma once

#include "platform/data/ClientDataSet.h"

#include <QString>

#include <cstddef>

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
