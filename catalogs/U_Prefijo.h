#pragma once

#include "app/U_Catalogo.h"

// The document prefixes, on the shared dataset TPrefijo; its search compares in upper case and
// names its filter by the column alone.
class TPrefijo : public TfrmCatalogo {
    Q_OBJECT
public:
    explicit TPrefijo(TGlobalC& global, QWidget* parent = nullptr);
};
