#pragma once

#include "app/U_Catalogo.h"

class TModuloCatalogos;

// The cities, on the shared dataset TCiudane, with their department; the code of the system row "00" is not edited.
class TCiudane : public TfrmCatalogo {
    Q_OBJECT
public:
    TCiudane(TGlobalC& global, TModuloCatalogos& catalogos, QWidget* parent = nullptr);
};
