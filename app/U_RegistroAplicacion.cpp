/*
 * Fills the registry of modal windows by passing it to one registration function after another,
 * together with what each needs to work on: the state module, the asset data module or the posting
 * engines. The objects named in TPrograma must exist beforehand, since it holds references and
 * owns nothing.
 */
#include "app/U_RegistroAplicacion.h"

#include "app/U_AcercaDeSig.h"
#include "app/U_AsesoresZarn.h"
#include "app/U_ConfiguracionUsuAC.h"
#include "app/U_ConfigurarAf.h"
#include "app/U_Consecutivos.h"
#include "app/U_DatosAc.h"
#include "app/U_DisenoInformes.h"
#include "app/U_ListEmpresas.h"
#include "app/U_LogBackupRestoreVentana.h"
#include "app/U_MaestraMD.h"
#include "app/U_MaestraSel.h"
#include "app/U_Paag.h"
#include "app/U_PasswordVentana.h"
#include "app/U_Piensa.h"
#include "app/U_Plantilla.h"
#include "app/U_PresentaSig.h"
#include "app/U_PrincipalAc.h"
#include "app/U_SelEmpresaSig.h"
#include "app/U_SelInicioAct.h"
#include "app/U_SelPeriodo.h"
#include "app/U_UserPassEmail.h"
#include "app/U_VerTexto.h"
#include "app/U_VistaPrevia.h"

// A closed dataset is left closed: the refresh never opens it.
void TPrograma::RefrescarMaterial() const {
    if (datosAc.TMaterial.isActive())
        datosAc.TMaterial.refresh();
}

void RegistrarAplicacion(const TPrograma& programa, TMotorContable& contable, TMotorCompras& compras) {
    interaction::ModalWindows& ventanas = programa.ventanas;
    TGlobalC& global = programa.global;
    // Taken out of the struct so that the callback below captures the main window itself and does
    // not depend on how long the TPrograma passed in lives.
    TPrincipalAc& principal = programa.principal;
    RegistrarMaestraSel(ventanas, global);
    RegistrarPresentaSig(ventanas, global);
    RegistrarSelEmpresa(ventanas, global);
    RegistrarListEmpresas(ventanas, global);
    RegistrarPassword(ventanas, global);
    RegistrarSelInicioAct(ventanas, global);
    RegistrarSelPeriodo(ventanas, global);
    RegistrarLogBackupRestore(ventanas, global);
    RegistrarAcercaDeSig(ventanas, global);
    RegistrarAsesoresZarn(ventanas);
    RegistrarVerTexto(ventanas);
    RegistrarPiensa(ventanas, global);
    RegistrarConsecutivos(ventanas, global);
    RegistrarVistaPrevia(ventanas);
    RegistrarDisenador(ventanas, global);
    // This one goes to the main window's own set of kept windows, not to the modal registry.
    RegistrarDisenoInformes(programa.principal.Ventanas(), global);
    // The callback lets the configuration window have the period header redrawn without knowing
    // the main window, which must still exist whenever it is called.
    RegistrarConfigurarAf(ventanas, global, contable, compras, [&principal] { principal.MostrarPeriodo(); });
    RegistrarUserPassEmail(ventanas, global);
    RegistrarConfiguracionUsuAC(ventanas, global);
    RegistrarPlantilla(ventanas, global, programa.datosAc);
    RegistrarPaag(ventanas, global, programa.datosAc);
    // Set on the class, not on one form.
    TfrmMaestraMD::AsignarExportador(TfrmMaestraMD::ExportadorExcel());
}
