#pragma once

#include <QDialog>
#include <QVariant>

class QLabel;
class QListWidget;
class QPushButton;
class TGlobalC;
class TMotorCompras;

namespace interaction {
class ModalWindows;
}

// "Importar Articulos por Pedido": every line of one posted order, one fixed-width item with a tick
// box each; "&Aceptar" writes the ticked ones into the invoice. Created once and kept; it is given
// the invoice and the order before each showing.
class TImpArtxPed : public QDialog {
    Q_OBJECT
public:
    TImpArtxPed(TGlobalC& global, const TMotorCompras& motor, QWidget* parent = nullptr);

    // Before each showing: the invoice's and the order's KARDEXID; the order's lines listed.
    void Preparar(const QVariant& kardexId, const QVariant& pedidoId);
    // The lines written by the last "&Aceptar".
    int Insertadas() const noexcept { return m_insertadas; }

    QLabel* lblSerial;
    QListWidget* lstArticulos;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BtnaceptarClick();

    TGlobalC& m_global;
    const TMotorCompras& m_motor;
    QVariant m_kardexId;
    int m_insertadas = 0;
};

// Registers "TImpArtxPed" with the arguments "kardexid" (the invoice) and "pedido" (the order); it
// answers {"insertadas": the lines written}.
void RegistrarImpArtxPed(interaction::ModalWindows& ventanas, TGlobalC& global, const TMotorCompras& motor);
