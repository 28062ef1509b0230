#pragma once

#include "app/U_CajaCodigo.h"
#include "purchases/U_Tasa.h"

class TDatosAc;

// The VAT rates, on TDatosAc.TTIva: code, percentage and the deductible-VAT account, whose box is
// not bound: ActualizaLookup fills it from the record and the save rules read it back. As a
// picker it answers the chosen rate's code.
class TTipoIva : public TfrmTasa {
    Q_OBJECT
public:
    TTipoIva(TGlobalC& global, TDatosAc& datos, QWidget* parent = nullptr);

    // The account box and its label from the current rate.
    void ActualizaLookup();

    TCajaCodigo EdCtaIVAdes;

protected:
    void FormShow() override;
    void btnListaClick() override;
    void cboxBuscarClick() override;
    bool AplicarFiltro(const QString& texto) override;
    void DBNavigatorClick(ui::NavigateButton boton) override;
    bool CampoKeyDown(QWidget* campo, QKeyEvent* tecla) override;

private:
    void Elegir();

    TGlobalC& m_global;
};
