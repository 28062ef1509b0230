/*
 * Steps through the found ids with a cursor that is -1 when there are none; a step past either end
 * leaves it unmoved.
 */
#include "operations/U_CamposOperaciones.h"

#include <QKeyEvent>

bool TCoincidencias::Poner(std::vector<int> ids) {
    m_ids = std::move(ids);
    m_actual = m_ids.empty() ? -1 : 0;
    return !m_ids.empty();
}

std::optional<int> TCoincidencias::Paso(int paso) {
    const int nueva = m_actual + paso;
    if (m_actual < 0 || nueva < 0 || nueva >= static_cast<int>(m_ids.size()))
        return std::nullopt;
    m_actual = nueva;
    return m_ids.at(static_cast<std::size_t>(nueva));
}
