#pragma once

#include "platform/interaction/qt/WidgetView.h"
#include "register/U_ReglasComodato.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class TGlobalC;

// "Información Comodato": the loan-for-use document and dates of the card's current asset.
class TInformacionComodato : public QDialog, public interaction::WidgetView {
    Q_OBJECT
public:
    TInformacionComodato(TGlobalC& global, TBienTarjeta tarjeta, QWidget* parent = nullptr);

    // Before each showing: the values the card proposes.
    void Preparar(const UComodato::TDatos& datos);

    QLineEdit* EdDocumento;
    QLineEdit* MEFechaIni;
    QLineEdit* MEFechaFin;
    QPushButton* BtnAceptar;
    QPushButton* Btncancelar;

private:
    void BtnAceptarClick();

    TGlobalC& m_global;
    TBienTarjeta m_tarjeta;
};
