/*
 * Runs the console's session: start-up, the access checks, the change of company and the log entry
 * on leaving. Arrancar works in a strict order, administration database, supervisor, company, then
 * users and operations, and returns false where a step is refused. Several modal windows answer
 * through shared state (Supervisor, EmpresaNoAbierta, UsuarioId), so it is reset before they are
 * shown and tested afterwards. CambiarEmpresa repeats the company step within a session and can go
 * back to the previous company.
 */
#include "console/U_Consola.h"

#include "app/U_DatosC.h"
#include "app/U_EstadoEmpresa.h"
#include "app/U_GlobalC.h"
#include "console/U_ClaveSupervisor.h"
#include "console/U_Datos.h"
#include "platform/db/Error.h"
#include "platform/interaction/Service.h"

bool TConsola::Arrancar() {
    interaction::Service& ui = interaction::service();
    m_global.ModoConsola = true;
    m_global.CalcularTerminal();
    m_global.CargarClaveBaseDatos();
    if (!m_global.ConectarAdmin())
        return false;
    TDatos::Abrir(m_datos.TVarios);

    if (!AccesoSupervisor())
        return false;

    m_global.Datos().BDActual.close();
    // Taken as not open until the selection says otherwise; a window that is not accepted sets the
    // flag again, so the single test below covers both cases.
    m_global.EmpresaNoAbierta = true;
    if (!ui.showModal(QStringLiteral("TfrmSelEmpresaSig")).accepted)
        m_global.EmpresaNoAbierta = true;
    m_global.CodigoSeleccionado.clear();
    if (m_global.EmpresaNoAbierta)
        return false;

    TDatos::Abrir(m_datos.TUsuarios);
    TDatos::Abrir(m_datos.TOperacion);
    m_global.Transaccion = db::Isolation::RepeatableRead;
    m_global.Transaccion2 = db::Isolation::RepeatableRead;
    LeerConfiguracionAdmin();
    return true;
}

bool TConsola::AccesoSupervisor() {
    interaction::Service& ui = interaction::service();
    Supervisor = false;
    if (UClaveSupervisor::Definida(m_global)) {
        ui.showModal(QStringLiteral("TClaveSvSig"));
        return Supervisor;
    }
    // No installation comes with a supervisor password: the first start sets one.
    if (!ui.showModal(QStringLiteral("TCambiarClave")).accepted || !UClaveSupervisor::Definida(m_global))
        return false;
    // Setting the password counts as passing the check, so the first start does not ask for it
    // again.
    Supervisor = true;
    return true;
}

void TConsola::LeerConfiguracionAdmin() {
    const QString texto = QStringLiteral("GPTOTEXTOADMIN");
    QString programa = m_global.LeeVariable(texto);
    // An empty text is filled once from GPTOTEXTO and read back, after which the console has a
    // value of its own. While GPTOTEXTO is empty too, the copy is tried at each start.
    if (programa.isEmpty()) {
        m_global.GrabaVariable(texto, m_global.LeeVariable(QStringLiteral("GPTOTEXTO")));
        programa = m_global.LeeVariable(texto);
    }
    m_global.ProgramaTexto = programa;

    const QString ruta = QStringLiteral("GRUTAUSUADMIN");
    QString carpeta = m_global.LeeVariable(ruta);
    if (carpeta.isEmpty()) {
        carpeta = QStringLiteral("C:\\");
        m_global.GrabaVariable(ruta, carpeta);
    }
    m_global.RutaUsuario = m_global.Rutas.Usuario(carpeta);
}

bool TConsola::CambiarEmpresa() {
    interaction::Service& ui = interaction::service();
    // Taken before anything is closed, since Restaurar has to bring back the company as it is at
    // this point.
    const TEstadoEmpresa anterior(m_global);
    bool abierta = false;
    try {
        m_datos.TUsuarios.close();
        m_datos.TOperacion.close();
        m_global.Datos().BDActual.close();
        m_global.EmpresaNoAbierta = true;
        abierta = ui.showModal(QStringLiteral("TfrmSelEmpresa")).accepted && !m_global.EmpresaNoAbierta;
        m_global.CodigoSeleccionado.clear();
    } catch (const db::Error& e) {
        ui.error(e.message());
        abierta = false;
    }
    if (!abierta)
        anterior.Restaurar(m_global);
    // Both are opened again on either path, on the new company or on the restored one.
    TDatos::Abrir(m_datos.TUsuarios);
    TDatos::Abrir(m_datos.TOperacion);
    if (abierta)
        UbicarAdmin();
    return abierta;
}

void TConsola::UbicarAdmin() {
    m_global.UsuarioId = m_datos.IdAdmin();
}

bool TConsola::AccesoAdmin() {
    TDatos::Abrir(m_datos.TUsuarios);
    // Cleared first because the id alone decides the result: one left from an earlier login would
    // otherwise count as success after a cancelled prompt.
    m_global.UsuarioId.clear();
    interaction::service().showModal(QStringLiteral("TPassword"),
                                     {{QStringLiteral("usuarioFijo"), QStringLiteral("ADMIN")}});
    return !m_global.UsuarioId.isEmpty();
}

void TConsola::Salir() {
    m_global.GrabarLog(QStringLiteral("988"), QStringLiteral("E/S Sale de Módulo de Administración"));
}
