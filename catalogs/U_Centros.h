#pragma once

#include "app/U_Catalogo.h"

// The cost centres, on the shared dataset TCentros.
class TCentros : public TfrmCatalogo {
    Q_OBJECT
public:
    explicit TCentros(TGlobalC& global, QWidget* parent = nullptr);
};
