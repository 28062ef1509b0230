#pragma once

#include "app/U_Catalogo.h"

class TModuloCatalogos;

// The zones of third parties, on the shared dataset TZonas.
class TZonas : public TfrmCatalogo {
    Q_OBJECT
public:
    TZonas(TGlobalC& global, TModuloCatalogos& catalogos, QWidget* parent = nullptr);
};
