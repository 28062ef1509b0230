#pragma once

#include <QDialog>

class QToolButton;

// The audit menu "Auditoria" of the console: the audit log query ("TConsultarLog", told which
// menu it was shown from), the change of the supervisor password, asked for again first
// ("TClaveSv", then "TCambiarClave" when it was accepted), the SQL console ("TConsultaSQL"), the
// event editor ("TFastScript", shown modally with the menu hidden meanwhile), the module
// configuration ("TConfigurar") and "Retornar" (also Esc). The focus comes back to the menu after
// each command.
class TAuditoria : public QDialog {
    Q_OBJECT
public:
    explicit TAuditoria(QWidget* parent = nullptr);

    QToolButton* BtnLog;
    QToolButton* BtnClaveSupervisor;
    QToolButton* btnConsultaSQL;
    QToolButton* BtnScript;
    QToolButton* btnConfigurar;
    QToolButton* BtnSalir;

private:
    void BtnClaveSupervisorClick();
    void BtnScriptClick();
    // Shows the window of that name, then gives the focus back to the button.
    void Mostrar(const QString& ventana, QToolButton* boton, const QVariantMap& argumentos = {});
};
