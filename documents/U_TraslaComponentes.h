#pragma once

#include "documents/U_VentanaDocumento.h"

#include <functional>

class TVentanas;

// "Traslados de Componentes": component assets attached to principal assets; each line names the
// component ("Activo Componente") and its principal ("Activo Principal"), both typed by code or
// barcode. No user is bound to a prefix here and the document does not print.
class TTraslaComponentes : public TfrmDocumento {
    Q_OBJECT
public:
    TTraslaComponentes(TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos, TRutinaAsiento rutina = {},
                       QWidget* parent = nullptr);

    // The component's and the principal's codes and names from the current line.
    void ActualizaLookupDe() override;

    QLineEdit* EdArticuloP;
    QToolButton* btnArticuloP;
    QLabel* lblArticuloP;
    QPushButton* BtnEliminar;

protected:
    void DBNavigatorDeClick(ui::NavigateButton boton) override;
    bool CampoDeKeyDown(QWidget* campo, QKeyEvent* tecla) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Leaving the principal's box: its code for a barcode typed, and its name.
    void PrincipalSalida();
    void SelectorPrincipal();
};

// Registers TTraslaComponentes, created on first use; after a completed posting or reversal
// `refrescarMaterial` refreshes the asset card's rows.
void RegistrarTraslaComponentes(TVentanas& ventanas, TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos,
                                std::function<void()> refrescarMaterial);
