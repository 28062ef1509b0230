#pragma once

#include "app/U_GlobalC.h"

#include <utility>

// A configuration the period processes accept: no accounting integration, opening balances from
// January 2020, March 2024 the last month created and February 2024 the last one locked.
inline void GrabarConfiguracionCompleta(const TGlobalC& global) {
    for (const auto& [clave, valor] : {std::pair{"GAF_INTEGRACONTA", "N"},
                                       {"GAF_MESINI", "01"},
                                       {"GAF_ANOINI", "2020"},
                                       {"GAF_ULTPERIODOCREA", "03"},
                                       {"GAF_ULTANOCREA", "2024"},
                                       {"GAF_PERIODOCERRADO", "02"},
                                       {"GAF_ANOCERRADO", "2024"}})
        global.GrabaVariable(QString::fromLatin1(clave), QString::fromLatin1(valor));
}
