/*
 * Registers the catalogue windows with the modal window service, pairing each class with the name
 * it is opened by. The name is a plain string that callers repeat: TAread, for one, asks for
 * "TPrefijo" to pick a prefix, so changing a name here means changing its callers too.
 */
#include "catalogs/U_Catalogos.h"

#include "catalogs/U_Aread.h"
#include "catalogs/U_Centros.h"
#include "catalogs/U_Construcciones.h"
#include "catalogs/U_Grupmat.h"
#include "catalogs/U_ListasHojaVida.h"
#include "catalogs/U_Prefijo.h"
#include "catalogs/U_RepConstrucciones.h"
#include "catalogs/U_TipoEquipo.h"
#include "catalogs/U_TipoPoliza.h"
#include "catalogs/U_ubicacion.h"
#include "catalogs/U_unidadf.h"

void RegistrarCatalogosTablas(interaction::ModalWindows& ventanas, TGlobalC& global, TDatosAc& datosAc) {
    RegistrarCatalogo<TUnidadF>(ventanas, QStringLiteral("TUnidadF"), global, datosAc);
    RegistrarCatalogo<TUbicacion>(ventanas, QStringLiteral("TUbicacion"), global, datosAc);
    RegistrarCatalogo<TGrupmat>(ventanas, QStringLiteral("TGrupmat"), global, datosAc);
    RegistrarCatalogo<TCentros>(ventanas, QStringLiteral("TCentros"), global);
    RegistrarCatalogo<TAread>(ventanas, QStringLiteral("TAread"), global);
    RegistrarCatalogo<TPrefijo>(ventanas, QStringLiteral("TPrefijo"), global);
    RegistrarCatalogo<TTipoEquipo>(ventanas, QStringLiteral("TTipoEquipo"), global, datosAc);
    RegistrarCatalogo<TTipoPoliza>(ventanas, QStringLiteral("TTipoPoliza"), global, datosAc);
    // The remaining windows are registered by functions of their own modules, on the same
    // `ventanas`.
    RegistrarListasHojaVida(ventanas, global, datosAc);
    RegistrarConstrucciones(ventanas, global);
    RegistrarRepConstrucciones(ventanas, global);
}
