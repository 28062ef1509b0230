#pragma once

#include <QDialog>

class QToolButton;

// The audit menu "Auditoria" of the console: the change of the supervisor password, asked for
// again first ("TClaveSv", then "TCambiarClave" when it was accepted), and "Retornar" (also Esc).
// The focus comes back to the menu after each command.
class TAuditoria : public QDialog {
    Q_OBJECT
public:
    explicit TAuditoria(QWidget* parent = nullptr);

    QToolButton* BtnClaveSupervisor;
    QToolButton* BtnSalir;

private:
    void BtnClaveSupervisorClick();
};
