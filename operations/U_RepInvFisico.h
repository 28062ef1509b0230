#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class TGlobalC;

namespace interaction {
class ModalWindows;
}

// "Inventario Físico ": the count against the books. The first count date (day first) and the
// asset code range, each code with the asset card as its picker; "&Imprimir" prints the lines of
// the counts dated on or after the date beside the books of the working period. Space in a code
// box opens its picker, Esc closes, Return or Enter moves date, initial code, final code,
// "&Imprimir".
class TRepInvFisico : public QDialog {
    Q_OBJECT
public:
    explicit TRepInvFisico(TGlobalC& global, QWidget* parent = nullptr);

    QLineEdit* Edfecha;
    QLineEdit* EdcodArtIni;
    QLineEdit* EdCodArtFin;
    QPushButton* BtnArtIni;
    QPushButton* BtnArtFin;
    QPushButton* BtnImprimir;
    QPushButton* BtnCancelar;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BtnImprimirClick();

    TGlobalC& m_global;
};

// Registers the dialog under "TRepInvFisico", created on first use and kept.
void RegistrarRepInvFisico(interaction::ModalWindows& ventanas, TGlobalC& global);
