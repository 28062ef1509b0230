#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TGlobalC;

namespace interaction {
class ModalWindows;
}

// "Faltantes/Sobrantes del Sistema con respecto al Fisico": the assets the books hold in a month
// against the month's posted physical counts. The asset code range, the service or the responsible
// (each excluding the other: the one left with a text disables the other box and its button), the
// month, preset to the working month at each showing, and the alphabetical order; "&Imprimir"
// shows the report while the dialog hides. Space in a box opens its picker, Esc closes, Return or
// Enter moves initial code, final code, service, (responsible), month, "Orden Alfabético",
// "&Imprimir".
class TRepInvFaltantes : public QDialog {
    Q_OBJECT
public:
    explicit TRepInvFaltantes(TGlobalC& global, QWidget* parent = nullptr);

    QLineEdit* EdcodArtIni;
    QLineEdit* EdCodArtFin;
    QLineEdit* EdServicio;
    QLineEdit* EdResponsable;
    QPushButton* BtnArtIni;
    QPushButton* BtnArtFin;
    QPushButton* BtnServini;
    QPushButton* Btnresponsable;
    QComboBox* CmbMes;
    QCheckBox* ChkOrden;
    QPushButton* BtnImprimir;
    QPushButton* BtnCancelar;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The box left: the other box and its button disabled while it holds a text.
    void Excluir(QLineEdit* caja);
    void BtnImprimirClick();

    TGlobalC& m_global;
};

// Registers the dialog under "TRepInvFaltantes", created on first use and kept.
void RegistrarRepInvFaltantes(interaction::ModalWindows& ventanas, TGlobalC& global);
