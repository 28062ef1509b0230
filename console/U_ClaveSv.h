#pragma once

#include <QDate>
#include <QDialog>

class QLabel;
class QLineEdit;
class TGlobalC;

namespace interaction {
class ModalWindows;
}

// The supervisor prompt "Supervisor": the password field, the version text, the build mark and
// the date of the program file. Showing it clears the supervisor flag; Return checks the password
// (UClaveSupervisor::Aceptar) and closes once it is accepted; Esc closes it without the flag.
class TClaveSv : public QDialog {
    Q_OBJECT
public:
    TClaveSv(TGlobalC& global, bool& supervisor, const QString& marca, const QDate& fechaPrograma,
             QWidget* parent = nullptr);

    QLabel* lblClave;
    QLineEdit* EdClaveSv;
    QLabel* lblVersion;
    QLabel* lblMarca;
    QLabel* lblFecha;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EdClaveSvKeyDown();

    TGlobalC& m_global;
    bool& m_supervisor;
};

// Registers the prompt of start-up "TClaveSvSig" (mark "A23") and the re-check "TClaveSv" (mark
// "A18"), each made anew for one showing; accepted when the supervisor flag (the console's) was set.
void RegistrarClaveSv(interaction::ModalWindows& ventanas, TGlobalC& global, bool& supervisor);
