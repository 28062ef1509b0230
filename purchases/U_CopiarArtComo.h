#pragma once

#include <QDialog>
#include <QVariant>

class QLineEdit;
class QPushButton;
class TCodificacionCompras;

namespace interaction {
class ModalWindows;
}

// "Copiar Como": how many copies of a coded asset, with its components, are made at once.
class TCopiarArtComo : public QDialog {
    Q_OBJECT
public:
    explicit TCopiarArtComo(TCodificacionCompras& reglas, QWidget* parent = nullptr);

    // The coded asset the copies are made of.
    QVariant Activo;

    QLineEdit* Edcantidad;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void BtnAceptarClick();

    TCodificacionCompras& m_reglas;
};

// Registers the modal dialog "TCopiarArtComo", created on first use and kept; the argument
// "dekardexActId" names the coded asset copied.
void RegistrarCopiarArtComo(interaction::ModalWindows& ventanas, TCodificacionCompras& reglas);
