#pragma once

#include <QDialog>

class QToolButton;

// The audit menu "Auditoria" of the console: the change of the supervisor password, asked for
// again first ("TClaveSv", then "TCambiarClave" when it was accepted), the event editor
// ("TFastScript", shown modally with the menu hidden meanwhile) and "Retornar" (also Esc).
// The focus comes back to the menu after each command.
class TAuditoria : public QDialog {
    Q_OBJECT
public:
    explicit TAuditoria(QWidget* parent = nullptr);

    QToolButton* BtnClaveSupervisor;
    QToolButton* BtnScript;
    QToolButton* BtnSalir;

private:
    void BtnClaveSupervisorClick();
    void BtnScriptClick();
};
