#pragma once

#include "app/U_Catalogo.h"

// The sections of third parties, on the shared dataset TSeccionTer.
class TSeccionTer : public TfrmCatalogo {
    Q_OBJECT
public:
    explicit TSeccionTer(TGlobalC& global, QWidget* parent = nullptr);
};
