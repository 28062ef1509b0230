#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class TGlobalC;

namespace interaction {
class ModalWindows;
}

// "Abrir Eventos Personalizados": the stored event to open in the editor. Aceptar trims and
// upper-cases the name; a name no row has is reported and the name takes the focus again; else
// the name becomes the state module's current event and the dialog closes accepted with "nombre"
// and the event's "texto". Space searches; Return goes to Aceptar; Esc cancels.
class TAbrirEvento : public QDialog {
    Q_OBJECT
public:
    explicit TAbrirEvento(TGlobalC& global, QWidget* parent = nullptr);

    QLineEdit* EdNombre;
    QPushButton* BtnBuscar;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;

    QVariantMap Valores() const { return m_valores; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BtnAceptarClick();

    TGlobalC& m_global;
    QVariantMap m_valores;
};

// Registers "TAbrirEvento", created on first use and kept.
void RegistrarAbrirEvento(interaction::ModalWindows& ventanas, TGlobalC& global);
