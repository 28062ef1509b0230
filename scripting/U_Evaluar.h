#pragma once

#include <QDialog>

class QLineEdit;
class TEjecucionScript;

namespace interaction {
class ModalWindows;
}

// "Evaluar": an expression evaluated with the event editor's script object (in the paused routine
// while a run is stepped). Return shows its value and selects the expression again; Esc closes.
class TEvaluar : public QDialog {
    Q_OBJECT
public:
    explicit TEvaluar(TEjecucionScript& ejecucion, QWidget* parent = nullptr);

    QLineEdit* EdExpresion;
    QLineEdit* EdResultado;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TEjecucionScript& m_ejecucion;
};

// Registers "TEvaluar", created on first use and kept.
void RegistrarEvaluar(interaction::ModalWindows& ventanas, TEjecucionScript& ejecucion);
