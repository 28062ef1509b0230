#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class TArticulosNegativos;

// The dialog "Comprobantes Articulos Negativos": the filters of the assets (codes and inventory
// accounts from and to, each with its picker, and the kind of asset) and the voucher's prefix and
// number. "Aceptar" runs TArticulosNegativos. Space in a code edit opens its picker, Esc in an
// edit or in "Tipo" cancels, Return or Enter moves along the fields to "Aceptar".
class TCompArtNeg : public QDialog {
    Q_OBJECT
public:
    explicit TCompArtNeg(TArticulosNegativos& reglas, QWidget* parent = nullptr);

private:
    void BtnAceptarClick();
    void Elegir(QLineEdit* edit, const QString& ventana);

    TArticulosNegativos& m_reglas;
    QLineEdit* EdArticuloIni = nullptr;
    QLineEdit* EdArticuloFin = nullptr;
    QLineEdit* EdPUCIni = nullptr;
    QLineEdit* EdPUCFin = nullptr;
    QPushButton* BtnArticuloIni = nullptr;
    QPushButton* BtnArticulofin = nullptr;
    QPushButton* BtnPUCIni = nullptr;
    QPushButton* BtnPUCfin = nullptr;
    QComboBox* CbTipo = nullptr;
    QLineEdit* Edcodprefijo = nullptr;
    QLineEdit* EdNumero = nullptr;
    QPushButton* BtnAceptar = nullptr;
    QPushButton* BtnCancelar = nullptr;
};

namespace interaction {
class ModalWindows;
}

// Registers the dialog under "TCompArtNeg", created on first use and kept.
void RegistrarCompArtNeg(interaction::ModalWindows& ventanas, TArticulosNegativos& reglas);
