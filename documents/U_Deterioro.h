#pragma once

#include "documents/U_VentanaDocumento.h"

class TVentanas;

// "Deterioros": impairment losses of assets. The header carries the percentage to impair (1 to
// 100); a new line proposes that share of the asset's net book value of the working month and
// shows its purchase value, increases less decreases, accumulated depreciation and impairment.
// The posted document prints by inventory account over the dataset "DataDete".
class TDeterioro : public TfrmDocumento {
    Q_OBJECT
public:
    TDeterioro(TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos, TRutinaAsiento rutina = {},
               QWidget* parent = nullptr);

    // The line's asset and its four values from the current line; its value as stored.
    void ActualizaLookupDe() override;

    ui::DBEdit* DBPorcentaje;
    ui::DBEdit* DBvalordete;
    QLabel* lblValCompra;
    QLabel* lblAumenDismin;
    QLabel* lblDeprecia;
    QLabel* lblDeterioro;

protected:
    void Imprimir() override;
    std::optional<TArticuloLinea> ArticuloSalida() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The asset's four values of the working month in their labels (cleared without a row).
    void MostrarValores(const QString& matId);
    // Leaving the percentage: a number from 1 to 100, else the message and the focus back.
    void PorcentajeSalida();
    // Leaving the value: empty is 0, a text that is no number refused; the value edited with
    // decimals again.
    void ValorSalida();
    void FormatoValor(const char* formato);
};

// Registers TDeterioro, created on first use, maximised and non-modal.
void RegistrarDeterioro(TVentanas& ventanas, TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos);
