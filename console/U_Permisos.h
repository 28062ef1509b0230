#pragma once

#include <QDialog>

#include <vector>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;
class TDatos;
class TGlobalC;

namespace interaction {
class ModalWindows;
}

// The rights of the current user of TDatos.TUsuarios "Permisos de Usuario": on "Menus y Tablas" the
// list "Tablas" and the boxes of the selected entry's actions, ticked from the user's codes (a
// selection writes nothing) and granting or withdrawing the code when the user ticks one; on
// " Especifícos " the boxes of the specific rights and the user's document prefix. Created on
// first use and kept; each showing reads the user's codes and prefix again; Esc closes it.
class TPermisos : public QDialog {
    Q_OBJECT
public:
    TPermisos(TGlobalC& global, TDatos& datos, QWidget* parent = nullptr);

    QTabWidget* PageControl1;
    QListWidget* lstTablas;
    // The action boxes, in the order of UDerechosUsuario::Acciones().
    std::vector<QCheckBox*> Acciones;
    QPushButton* btntodo;
    // The menu window "TMenus" of the user.
    QPushButton* btnMenus;
    // The specific boxes, in the order of UDerechosUsuario::Especificos().
    std::vector<QCheckBox*> Especificos;
    QLineEdit* Edprefijo;
    QToolButton* Btnprefijo;
    // The user's permitted warehouses and asset groups ("TServiciosPermitidos", "TGrupmatPermitidos").
    QToolButton* btnservcio;
    QToolButton* BtnGrupmat;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int Usuario() const;
    QString Login() const;
    QString NumeroSeleccionado() const;
    void lstTablasClick();
    void AccionClick(std::size_t accion, bool marcada);
    void btntodoClick();
    void Cambiar(const QString& codigo, bool otorgar);
    void BtnprefijoClick();
    void EdprefijoExit();

    TGlobalC& m_global;
    TDatos& m_datos;
};

// Registers "TPermisos", created on first use and kept.
void RegistrarPermisos(interaction::ModalWindows& ventanas, TGlobalC& global, TDatos& datos);
