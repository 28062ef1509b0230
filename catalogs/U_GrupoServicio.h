#pragma once

#include "app/U_Catalogo.h"

class TDatosAc;

// The service groups' catalogue window over TDatosAc.TGrupoSer: code and description; the system
// group "00" keeps its code.
class TGrupoServicio : public TfrmCatalogo {
    Q_OBJECT
public:
    TGrupoServicio(TGlobalC& global, TReglasCatalogo& reglas, TDatosAc& datos, QWidget* parent = nullptr);
};
