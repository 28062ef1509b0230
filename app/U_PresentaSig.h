#pragma once

#include <QDialog>

class QLabel;
class TGlobalC;

namespace interaction {
class ModalWindows;
}

// The welcome window "Bienvenidos": the program file's date in words, the version text and the
// release label. Any key closes it, and so does its close box. Shown by name ("TPresentaSig"), a
// new window each time.
class TPresentaSig : public QDialog {
    Q_OBJECT
public:
    explicit TPresentaSig(const TGlobalC& global, QWidget* parent = nullptr);

    QLabel* lblFecha;
    QLabel* lblVersion;
    QLabel* lblLanzamiento;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Registers the welcome window.
void RegistrarPresentaSig(interaction::ModalWindows& ventanas, TGlobalC& global);
