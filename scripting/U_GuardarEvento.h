#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class TGlobalC;

namespace interaction {
class ModalWindows;
}

// "Guardar Evento Personalizado": stores the editor's text (argument "texto") under a name (at
// most 20 characters, trimmed and upper-cased) with a description (its first 40 characters). An
// existing name is overwritten only when the user says so; No keeps the dialog open with nothing
// stored. An empty name is refused. Closes accepted with "nombre". Return moves name, description,
// "&Guardar"; Esc cancels.
class TGuardarEvento : public QDialog {
    Q_OBJECT
public:
    explicit TGuardarEvento(TGlobalC& global, QWidget* parent = nullptr);

    QLineEdit* EdNombre;
    QLineEdit* EdDescripcion;
    QPushButton* BtnGuardar;
    QPushButton* BtnCancelar;

    void Preparar(const QVariantMap& argumentos);
    QVariantMap Valores() const { return m_valores; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BtnGuardarClick();

    TGlobalC& m_global;
    QString m_texto;
    QVariantMap m_valores;
};

// Registers "TGuardarEvento", created on first use and kept.
void RegistrarGuardarEvento(interaction::ModalWindows& ventanas, TGlobalC& global);
