#pragma once

#include "app/U_Catalogo.h"

// The internal groups of third parties, on the shared dataset TGrupoInt.
class TGrupoInt : public TfrmCatalogo {
    Q_OBJECT
public:
    explicit TGrupoInt(TGlobalC& global, QWidget* parent = nullptr);
};
