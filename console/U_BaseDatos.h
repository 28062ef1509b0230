#pragma once

#include <QDialog>

class QToolButton;
class TGlobalC;

// The window "Base de Datos" of the console: the update of the company database's structure, the
// copies menu "Copia de Seguridad" (placed 61 right and 30 below it) and the database backup and
// restore "TBackupRestore", and the optimisation "Optimizar Base de Datos". Retornar and Esc close it; the focus comes
// back to it after each command.
class TBaseDatos : public QDialog {
    Q_OBJECT
public:
    explicit TBaseDatos(TGlobalC& global, QWidget* parent = nullptr);

    QToolButton* btnActualizar;
    QToolButton* btnCopia;
    QToolButton* btnbackuprestore;
    QToolButton* btnReparar;
    QToolButton* BtnSalir;

private:
    void btnActualizarClick();
    void btnCopiaClick();
    void btnbackuprestoreClick();
    void btnRepararClick();
    void Retomar(QToolButton* boton);

    TGlobalC& m_global;
};
