#pragma once

#include "platform/interaction/qt/WidgetView.h"
#include "register/U_BienTarjeta.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class TGlobalC;

// "Copiar Artículo como...": copies of the card's current asset from a start code on.
class TCopiarBien : public QDialog, public interaction::WidgetView {
    Q_OBJECT
public:
    TCopiarBien(TGlobalC& global, TBienTarjeta tarjeta, QWidget* parent = nullptr);

    QLineEdit* EdCodigo;
    QLineEdit* Edcantidad;
    QPushButton* Btnaceptar;
    QPushButton* Btncancelar;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BtnaceptarClick();

    TGlobalC& m_global;
    TBienTarjeta m_tarjeta;
};
