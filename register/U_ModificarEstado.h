#pragma once

#include "platform/interaction/qt/WidgetView.h"
#include "register/U_BienTarjeta.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class TGlobalC;

// The change of the card's current asset's condition from the working month on: the list of
// conditions and the condition of its balance row of the working month.
class TModificarEstado : public QDialog, public interaction::WidgetView {
    Q_OBJECT
public:
    TModificarEstado(TGlobalC& global, TBienTarjeta tarjeta, QWidget* parent = nullptr);

    QComboBox* cmbestado;
    QLabel* LbEstadoActual;
    QPushButton* BtnAceptar;
    QPushButton* Btncancelar;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BtnAceptarClick();

    TGlobalC& m_global;
    TBienTarjeta m_tarjeta;
};
