#pragma once

class TDatos;
class TGlobalC;

// What the console does between its start and its main window, and the main window's commands
// that are not windows of their own. Windows are asked for by name through the interaction
// service: "TClaveSvSig" (the supervisor prompt; it sets the supervisor flag), "TCambiarClave"
// (the first supervisor password), "TfrmSelEmpresaSig" and "TfrmSelEmpresa" (the company
// selection).
class TConsola {
public:
    TConsola(TGlobalC& global, TDatos& datos) : m_global(global), m_datos(datos) {}

    // The supervisor password was accepted (by the prompt "TClaveSvSig", which sets it).
    bool Supervisor = false;

    // Console mode, terminal and installation password, administration database, supervisor
    // password, company, the company's users and operations, and the settings of ADMIN. False
    // when a step failed or was cancelled: the program ends without its main window. A
    // database with no supervisor password asks for the first one, which the supervisor confirms.
    bool Arrancar();

    // The change of company: the selection is shown over the closed company connection; when it
    // opens no company, the previous one is put back with its connections. The users are read
    // again either way, and ADMIN becomes the current user. True when another company was opened.
    bool CambiarEmpresa();

    // The id of ADMIN of the open company becomes the current user id (empty when the company has
    // no ADMIN).
    void UbicarAdmin();

    // The ADMIN prompt before the audit menu: the company's users read again, the current user
    // cleared, then the login dialog "TPassword" for the fixed user ADMIN. True when it set the
    // current user.
    bool AccesoAdmin();

    TDatos& Datos() const noexcept { return m_datos; }

    // Salir: the audit row of leaving the console.
    void Salir();

private:
    bool AccesoSupervisor();
    void LeerConfiguracionAdmin();

    TGlobalC& m_global;
    TDatos& m_datos;
};
