#pragma once

#include "app/U_CajaCodigo.h"
#include "platform/interaction/qt/WidgetView.h"
#include "register/U_BienTarjeta.h"

#include <QDialog>

class QLabel;
class QPushButton;
class TGlobalC;

// The change of the card's current asset's location from the working month on: the new location's
// code with its picker and name, and the location of the card's loaded balance row.
class TModificarUbicacion : public QDialog, public interaction::WidgetView {
    Q_OBJECT
public:
    TModificarUbicacion(TGlobalC& global, TBienTarjeta tarjeta, QWidget* parent = nullptr);

    TCajaCodigo Ubicacion;
    QLineEdit* EdUbicacion;
    QLabel* LbCodActual;
    QLabel* LbNomActual;
    QPushButton* BtnAceptar;
    QPushButton* Btncancelar;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BtnAceptarClick();

    TGlobalC& m_global;
    TBienTarjeta m_tarjeta;
};
