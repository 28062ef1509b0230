#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class TDatosAc;
class TGlobalC;

namespace interaction {
class ModalWindows;
}

// "Inventario Físico ": the count sheet of the count current in the count window, limited to a
// range of asset codes (the asset card as picker) and of asset groups (the groups' catalogue as
// picker). Space opens the box's picker, Esc closes, Return or Enter moves initial code, final
// code, initial group, final group, "&Imprimir".
class TRepInvFisico2 : public QDialog {
    Q_OBJECT
public:
    TRepInvFisico2(TGlobalC& global, const TDatosAc& datos, QWidget* parent = nullptr);

    QLineEdit* EdcodArtIni;
    QLineEdit* EdCodArtFin;
    QLineEdit* EdGrupArtIni;
    QLineEdit* EdGrupArtFin;
    QPushButton* BtnArtIni;
    QPushButton* BtnArtFin;
    QPushButton* BtnGrupIni;
    QPushButton* BtnGrupFin;
    QPushButton* BtnImprimir;
    QPushButton* BtnCancelar;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TGlobalC& m_global;
    const TDatosAc& m_datos;
};

// Registers the dialog under "TRepInvFisico2", created on first use and kept.
void RegistrarRepInvFisico2(interaction::ModalWindows& ventanas, TGlobalC& global, const TDatosAc& datos);
