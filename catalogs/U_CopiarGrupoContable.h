#pragma once

#include "platform/interaction/qt/WidgetView.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class TDatosAc;

namespace interaction {
class ModalWindows;
}

// The dialog that copies the current accounting group of TDatosAc.TGcmat under a new code and
// description, both proposed from the group. A refused or failed copy keeps the dialog open.
class TCopiarGrupoContable : public QDialog, public interaction::WidgetView {
    Q_OBJECT
public:
    explicit TCopiarGrupoContable(TDatosAc& datos, QWidget* parent = nullptr);

    // Before each showing: the code proposed by the caller, the description the group's.
    void Preparar(const QString& codigo);

    QLineEdit* EdCodigo;
    QLineEdit* Eddescrip;
    QPushButton* Btnaceptar;
    QPushButton* Btncancelar;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BtnaceptarClick();

    TDatosAc& m_datos;
};

// Registers "TCopiarGrupoContable", shown with {"codigo": the proposed code}.
void RegistrarCopiarGrupoContable(interaction::ModalWindows& ventanas, TDatosAc& datos);
