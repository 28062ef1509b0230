#pragma once

#include <QDialog>

class QToolButton;
class TGlobalC;

// The copies menu "Copia de Seguridad": the compressed copy and its recovery, each dialog made
// anew and shown modally, the menu keeping the focus afterwards; "Retornar" and Esc close it, and
// closing puts the current folder back at the installation folder, which the update's scripts are
// read from.
class TOCopia : public QDialog {
    Q_OBJECT
public:
    explicit TOCopia(TGlobalC& global, QWidget* parent = nullptr);

    QToolButton* btnRealizar;
    QToolButton* btnRecuperar;
    QToolButton* BtnSalir;

    void done(int resultado) override;

private:
    template <class Dialogo> void Mostrar(QToolButton* boton);

    TGlobalC& m_global;
};
