#pragma once

#include "catalogs/U_Unificar.h"

// "Unificar Terceros": folds a third party registered twice into the one that stays.
class TfrmUnifTer : public TfrmUnificar {
    Q_OBJECT
public:
    explicit TfrmUnifTer(TGlobalC& global, QWidget* parent = nullptr);
};
