#pragma once

#include "app/U_CajaCodigo.h"
#include "app/U_Catalogo.h"

class QComboBox;
class QPushButton;
class TDatosAc;

// The banks and cash boxes, on TDatosAc.TBanco: code, name, account number and ledger account.
// The payment-voucher format, the cheque numbering, the branches allowed, the online-payment code
// and the credit-card group (commission, levy, bank third party) are kept hidden. The account and
// third-party boxes are not bound: Actualizalockup fills them from the record's ids and the save
// rules read them back. As a picker it answers the chosen bank's code.
class TBancos : public TfrmCatalogo {
    Q_OBJECT
public:
    TBancos(TGlobalC& global, TDatosAc& datos, QWidget* parent = nullptr);

    void Actualizalockup();

    TCajaCodigo Edcodcta, EdNitTer;
    QComboBox* CmbTipoEgreso;
    QPushButton* btnConfigurarCheque;

protected:
    void btnListaClick() override;
    void DBNavigatorClick(ui::NavigateButton boton) override;
    bool CampoKeyDown(QWidget* campo, QKeyEvent* tecla) override;

private:
    void Elegir(const TCajaCodigo& caja);

    TGlobalC& m_global;
    ui::DBEdit* m_nroCuenta;
};
