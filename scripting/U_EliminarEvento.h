#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class TGlobalC;

namespace interaction {
class ModalWindows;
}

// "Eliminar Evento Personalizado": deletes the stored event of the name exactly as typed, clears
// the state module's current event and closes accepted, so that the editor empties itself; a name
// no row has is reported. Space searches; Return goes to "Aceptar"; Esc closes.
class TEliminarEvento : public QDialog {
    Q_OBJECT
public:
    explicit TEliminarEvento(TGlobalC& global, QWidget* parent = nullptr);

    QLineEdit* Ednomeven;
    QPushButton* BtnAbrir;
    QPushButton* BtnAceptar;
    QPushButton* BtnCancelar;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BtnAceptarClick();

    TGlobalC& m_global;
};

// Registers "TEliminarEvento", created on first use and kept.
void RegistrarEliminarEvento(interaction::ModalWindows& ventanas, TGlobalC& global);
