#pragma once

#include "app/U_Catalogo.h"

// The zones of third parties, on the shared dataset TZonas.
class TZonas : public TfrmCatalogo {
    Q_OBJECT
public:
    explicit TZonas(TGlobalC& global, QWidget* parent = nullptr);
};
