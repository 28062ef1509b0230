#pragma once

#include "app/U_Catalogo.h"

// The classifications of third parties, on the shared dataset TClasifica; the code of the system row "00" is not
// edited.
class TClasificacion : public TfrmCatalogo {
    Q_OBJECT
public:
    explicit TClasificacion(TGlobalC& global, QWidget* parent = nullptr);
};
