#pragma once

#include "app/U_Catalogo.h"

class TModuloCatalogos;

// The sections of third parties, on the shared dataset TSeccionTer.
class TSeccionTer : public TfrmCatalogo {
    Q_OBJECT
public:
    TSeccionTer(TGlobalC& global, TModuloCatalogos& catalogos, QWidget* parent = nullptr);
};
