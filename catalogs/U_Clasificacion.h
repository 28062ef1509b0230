#pragma once

#include "app/U_Catalogo.h"

class TModuloCatalogos;

// The classifications of third parties, on the shared dataset TClasifica; the code of the system row "00" is not
// edited.
class TClasificacion : public TfrmCatalogo {
    Q_OBJECT
public:
    TClasificacion(TGlobalC& global, TModuloCatalogos& catalogos, QWidget* parent = nullptr);
};
