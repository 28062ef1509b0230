/*
 * Reads the asset on the card's current row as a small copy, its code trimmed, which stays valid
 * when the dataset moves on.
 */
#include "register/U_BienTarjeta.h"

#include "platform/data/ClientDataSet.h"

std::optional<TBienActual> BienActual(const data::ClientDataSet& material) {
    if (!material.isActive() || material.isEmpty())
        return std::nullopt;
    const QVariant matId = material.value(u"MATID");
    if (matId.isNull())
        return std::nullopt;
    return TBienActual{matId, material.value(u"CODIGO").toString().trimmed()};
}
