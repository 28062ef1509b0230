#pragma once

#include "app/U_Catalogo.h"

class TModuloCatalogos;

// The internal groups of third parties, on the shared dataset TGrupoInt.
class TGrupoInt : public TfrmCatalogo {
    Q_OBJECT
public:
    TGrupoInt(TGlobalC& global, TModuloCatalogos& catalogos, QWidget* parent = nullptr);
};
