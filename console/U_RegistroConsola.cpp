/*
 * Wires up the console before it runs: first the record rules are installed on the two data
 * modules, then the shared and own windows are entered in the registry that opens them by name.
 * The arguments of each registration show what its window works with: the registry alone, the
 * program's globals, the console's data module, or a mix of them.
 */
#include "console/U_RegistroConsola.h"

#include "app/U_DatosC.h"
#include "app/U_DisenoInformes.h"
#include "app/U_GlobalC.h"
#include "app/U_ListEmpresas.h"
#include "app/U_LogBackupRestoreVentana.h"
#include "app/U_MaestraSel.h"
#include "app/U_PasswordVentana.h"
#include "app/U_SelEmpresaSig.h"
#include "app/U_VerTexto.h"
#include "app/U_VistaPrevia.h"
#include "catalogs/U_Prefijo.h"
#include "console/U_BackupRestore.h"
#include "console/U_BorraLog.h"
#include "console/U_CambiarClave.h"
#include "console/U_CambiarClaveUsu.h"
#include "console/U_ClaveSv.h"
#include "console/U_Configurar.h"
#include "console/U_Consola.h"
#include "console/U_ConsultaSQL.h"
#include "console/U_ConsultarLog.h"
#include "console/U_CopiarUsuario.h"
#include "console/U_Datos.h"
#include "console/U_Errores.h"
#include "console/U_GrupmatPermitidos.h"
#include "console/U_Menus.h"
#include "console/U_Optimizar.h"
#include "console/U_Permisos.h"

void RegistrarConsola(interaction::ModalWindows& ventanas, TGlobalC& global, TDatos& datos, TConsola& consola) {
    datos.InstalarReglasUsuarios(global);
    global.Datos().InstalarReglasPermitidos(global);
    RegistrarMaestraSel(ventanas, global);
    RegistrarSelEmpresa(ventanas, global);
    RegistrarListEmpresas(ventanas, global);
    RegistrarVistaPrevia(ventanas);
    RegistrarDisenador(ventanas, global);
    RegistrarVerTexto(ventanas);
    RegistrarLogBackupRestore(ventanas, global);
    // The only registration that needs something from the console object itself, its Supervisor
    // member.
    RegistrarClaveSv(ventanas, global, consola.Supervisor);
    RegistrarCambiarClave(ventanas, global);
    RegistrarBackupRestore(ventanas, global);
    RegistrarPassword(ventanas, global);
    RegistrarCambiarClaveUsu(ventanas, global, datos);
    RegistrarCopiarUsuario(ventanas);
    RegistrarPermisos(ventanas, global, datos);
    RegistrarMenus(ventanas, datos);
    RegistrarPermitidos(ventanas, global, datos);
    // This catalogue goes through the generic template, so its name is spelled out here; code that
    // opens it must ask for exactly "TPrefijo", and renaming the class does not change that
    // string.
    RegistrarCatalogo<TPrefijo>(ventanas, QStringLiteral("TPrefijo"), global);
    RegistrarOptimizar(ventanas, global);
    RegistrarErrores(ventanas, global);
    RegistrarBorraLog(ventanas, global);
    RegistrarConsultarLog(ventanas, global);
    RegistrarConsultaSQL(ventanas, global, datos);
    RegistrarConfigurar(ventanas, global);
}
