#pragma once

#include "app/U_Catalogo.h"

// The cities, on the shared dataset TCiudane, with their department; the code of the system row "00" is not edited.
class TCiudane : public TfrmCatalogo {
    Q_OBJECT
public:
    explicit TCiudane(TGlobalC& global, QWidget* parent = nullptr);
};
