#pragma once

#include "app/U_CajaCodigo.h"
#include "app/U_Catalogo.h"

#include <QList>

class QAction;
class QCheckBox;
class QRadioButton;
class TDatosAc;

// The payment forms, on TDatosAc.TFormaPago: code, description, the kind of payment, the bank or
// cash box, the portfolio and export concepts, the credit third party, the card commission and
// whether the form is in foreign currency or a discount. The code boxes, the kind buttons and the
// check boxes are not bound: Actualizalockup fills them from the record, their handlers and the
// save rules write them back. The list's pop-up menu opens the exchange rates of a foreign form.
// As a picker it answers the chosen form's code.
class TFormaPago : public TfrmCatalogo {
    Q_OBJECT
public:
    TFormaPago(TGlobalC& global, TDatosAc& datos, QWidget* parent = nullptr);

    void Actualizalockup();
    // The pop-up item: the rates of the current form when it is in foreign currency.
    void TasasdeCambio1Click();

    QList<QRadioButton*> rbTipos; // "Contado" to "Anticipos", TIPO "1" to "8"
    TCajaCodigo EdBanco, EdConcepto, edconexporta, EdNitTer;
    ui::DBEdit* DBPorComi;
    QCheckBox* chkMonedaExt;
    QCheckBox* chktipdescuento;
    QAction* TasasdeCambio1;

protected:
    void FormShow() override;
    void btnListaClick() override;
    void DBNavigatorClick(ui::NavigateButton boton) override;
    bool CampoKeyDown(QWidget* campo, QKeyEvent* tecla) override;

private:
    void Elegir(const TCajaCodigo& caja);
    void ElegirTipo(int indice);
    void Bloquear(bool codigo, bool descripcion, bool anticipo);
    QString Codigo() const;

    TGlobalC& m_global;
};
