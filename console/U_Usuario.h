#pragma once

#include "app/U_Maestra.h"

class QCheckBox;
class QPushButton;
class TDatos;

// The users of the open company "Listado de Usuarios", on TDatos.TUsuarios: name, description and
// the box "Inactivo", read for the current user after every navigator action and enabled only while
// a user is inserted or edited. Its rules are those of TDatos (TReglasUsuarios); the window hands
// them its boxes. "C&opiar Usuario como..." copies the current user with its rights under a new
// name ("TCopiarUsuario"); "P&ermisos..." shows the rights of any user but ADMIN ("TPermisos"); "Ca&mbiar Contraseña"
// sets the current user's password
// ("TCambiarClaveUsu"). Created for each use.
class TUsuario : public TfrmMaestra {
    Q_OBJECT
public:
    TUsuario(TGlobalC& global, TDatos& datos, QWidget* parent = nullptr);
    ~TUsuario() override;

    ui::DBEdit* EdDescripcion;
    QCheckBox* ChkInactivo;
    QPushButton* btnPermisos;
    QPushButton* btnCopiar;
    QPushButton* BitBtn1;

protected:
    void FormShow() override;
    void btnListaClick() override;
    void DBNavigatorClick(ui::NavigateButton boton) override;
    bool AplicarFiltro(const QString& texto) override;
    bool CampoKeyDown(QWidget* campo, QKeyEvent* tecla) override;

    // Where the focus goes after the copy, rights and password commands.
    void Retomar(bool alaVentana);

private:
    void LeerInactivo();
    void btnPermisosClick();
    void btnCopiarClick();
    void BitBtn1Click();

    TDatos& m_datos;
};
