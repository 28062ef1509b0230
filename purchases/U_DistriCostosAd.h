#pragma once

#include "app/U_CajaCodigo.h"

#include <QDialog>
#include <QVariant>

#include <array>
#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TCodificacionCompras;
class TGlobalC;
struct TCostosCompra;

namespace interaction {
class ModalWindows;
}

// "Distribuir Costos Adicionales": the fifteen additional costs of one purchase, each named by the
// company's settings, in pesos and dollars with the third party owed, the exchange rate of the dollar
// amounts, their total in pesos, whether treasury documents are made for them and their concept. A
// posted purchase's costs are only shown.
class TDistriCostosAd : public QDialog {
    Q_OBJECT
public:
    static constexpr int kRanuras = 15;

    TDistriCostosAd(TGlobalC& global, TCodificacionCompras& reglas, QWidget* parent = nullptr);
    ~TDistriCostosAd() override;

    // Shows the costs of the purchase: the stored ones, or none, under the slots' names as the
    // settings hold them now; a slot without a name takes nothing. A posted purchase is shown
    // greyed with the reason.
    void Preparar(const QVariant& kardexId);
    // The total of the fields, shown in its label.
    void CalcularTotal();

    QGroupBox* groubbox;
    QLineEdit* EdTasa;
    std::array<QLabel*, kRanuras> lblgasto;
    std::array<QLineEdit*, kRanuras> EdValPes;
    std::array<QLineEdit*, kRanuras> EdValDol;
    std::array<std::unique_ptr<TCajaCodigo>, kRanuras> EdNitTer;
    QLabel* lbltotal;
    // Why the costs cannot be changed, shown on a posted purchase.
    QLabel* lblAsentada;
    QCheckBox* chkgentesoreria;
    std::unique_ptr<TCajaCodigo> edConcompras;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    TCostosCompra Recoger() const;
    bool EsMonto(const QObject* objeto) const;
    void SalirDeMonto(QLineEdit* caja);
    QWidget* SiguienteDe(QObject* objeto) const;
    void BtnAceptarClick();

    TGlobalC& m_global;
    TCodificacionCompras& m_reglas;
    std::array<QString, kRanuras> m_descripciones;
    QVariant m_kardex;
};

// Registers the modal dialog "TDistriCostosAd", created on first use and kept; the argument
// "kardexId" names the purchase.
void RegistrarDistriCostosAd(interaction::ModalWindows& ventanas, TGlobalC& global, TCodificacionCompras& reglas);
