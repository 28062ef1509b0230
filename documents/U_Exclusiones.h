#pragma once

#include "documents/U_DocumentoOrigen.h"

class TVentanas;

// "Exclusión de Bienes": low-value assets of one origin service taken out of the inventory,
// handed over by a deliverer. Choosing the service proposes its responsible; each line costs the
// asset's purchase value of the working month; the import fills the lines with every eligible
// asset of the service. Its prints are the exclusion report and the act.
class TExclusiones : public TDocumentoOrigen {
    Q_OBJECT
public:
    TExclusiones(TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos, TRutinaAsiento rutina = {},
                 QWidget* parent = nullptr);

    QPushButton* btnActa;
    QPushButton* btnImportar;

protected:
    void Imprimir() override;
    void ImprimirActa();
    void Importar();
};

// Registers TExclusiones and TAumenDismin, each created on first use, maximised and non-modal.
void RegistrarExclusiones(TVentanas& ventanas, TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos);
