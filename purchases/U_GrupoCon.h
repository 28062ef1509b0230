#pragma once

#include "app/U_Catalogo.h"

class TDatosAc;

// The concept groups, on TDatosAc.TGrupoCon: code and description. The group "00" is the
// system's own: its code stays as it is in an edit and it is never deleted. As a picker it
// answers the chosen group's code.
class TGrupoCon : public TfrmCatalogo {
    Q_OBJECT
public:
    TGrupoCon(TGlobalC& global, TDatosAc& datos, QWidget* parent = nullptr);

    // Every group, ordered by code.
    void ConsxDef();

protected:
    void DBNavigatorClick(ui::NavigateButton boton) override;
};
