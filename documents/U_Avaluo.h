#pragma once

#include "documents/U_VentanaDocumento.h"

class TVentanas;

// "Avaluo": appraised values of assets. The header carries a concept ("Concepto u Objeto") and the
// total of the lines, kept on every refresh and before posting; an appraisal posts and reverses
// whatever its date, with or without lines. Lines are typed or imported from the checklist;
// there is no print and no removal by checklist.
class TAvaluo : public TfrmDocumento {
    Q_OBJECT
public:
    TAvaluo(TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos, TRutinaAsiento rutina = {},
            QWidget* parent = nullptr);

    ui::DBMemo* DBDETALLE;
    ui::DBEdit* DBAvaluo;
    QPushButton* BtnImportar;

protected:
    bool CampoKeyDown(QWidget* campo, QKeyEvent* tecla) override;
};

// Registers TAvaluo, created on first use, maximised and non-modal.
void RegistrarAvaluo(TVentanas& ventanas, TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos);
