#pragma once

#include <QDialog>

class QToolButton;
class TGlobalC;

// The window "Base de Datos" of the console: the update of the company database's structure.
// Retornar and Esc close it; the focus comes back to it after each command.
class TBaseDatos : public QDialog {
    Q_OBJECT
public:
    explicit TBaseDatos(TGlobalC& global, QWidget* parent = nullptr);

    QToolButton* btnActualizar;
    QToolButton* BtnSalir;

private:
    void btnActualizarClick();

    TGlobalC& m_global;
};
