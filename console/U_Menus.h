#pragma once

#include <QDialog>

#include <vector>

class QAction;
class QMenuBar;
class QPushButton;
class TDatos;

namespace interaction {
class ModalWindows;
}

// The menu access of the current user of TDatos.TUsuarios "Acceso a Menu Dozaviv Izuvi": the main
// program's menu as this window's menu bar, each item with an access code a check mark, set at each
// showing from the user's codes that the rights window read. A click turns a coded item's mark
// over; the select-all button marks them all and writes nothing; "Guardar" stores the marks and
// closes; "Cancelar" closes writing nothing. Created on first use and kept.
class TMenus : public QDialog {
    Q_OBJECT
public:
    explicit TMenus(TDatos& datos, QWidget* parent = nullptr);

    QMenuBar* MainMenu1;
    // The items that carry a code, in menu order (the code is the action's data).
    std::vector<QAction*> Items;
    QPushButton* btnMarcarTodas;
    QPushButton* btnAceptar;
    QPushButton* btnCancelar;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ActivarMenus();
    void btnMarcarTodasClick();
    void btnAceptarClick();

    TDatos& m_datos;
};

// Registers "TMenus", created on first use and kept.
void RegistrarMenus(interaction::ModalWindows& ventanas, TDatos& datos);
