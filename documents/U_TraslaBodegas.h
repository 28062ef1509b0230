#pragma once

#include "documents/U_Traslados.h"

class TVentanas;

// "Traslados entre Bodegas": transfers of assets between two warehouses, handed over by a
// deliverer and taken by a receiver; leaving a warehouse proposes its responsible. The origin and
// the destination are fixed once the document is saved. Its report prints pending documents too
// while GIMPSINASENTTRABOD holds a value other than "N"; its certificate only posted ones.
class TTraslaBodegas : public TTraslados {
    Q_OBJECT
public:
    TTraslaBodegas(TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos, TRutinaAsiento rutina = {},
                   QWidget* parent = nullptr);

protected:
    void Imprimir() override;
    void ImprimirActa() override;
};

// Registers TTraslaBodegas, created on first use, maximised and non-modal.
void RegistrarTraslaBodegas(TVentanas& ventanas, TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos);
