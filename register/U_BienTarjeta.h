#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace data {
class ClientDataSet;
}

// What the dialogs that work on one asset use of the asset card: its asset dataset, whose current
// row is the asset they work on and which they refresh once they have written, and its balance
// row of the working month as the card loaded it last.
struct TBienTarjeta {
    data::ClientDataSet& Material;
    data::ClientDataSet& Salajustes;
};

// The asset current in the card's asset dataset.
struct TBienActual {
    QVariant MatId;
    QString Codigo;
};

// Nothing when the dataset is closed or empty or its current row has no MATID.
std::optional<TBienActual> BienActual(const data::ClientDataSet& material);
