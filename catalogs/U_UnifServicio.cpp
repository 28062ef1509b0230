/*
 * Configures the shared merge dialog for services, passing the service dataset, the TServicio
 * picker, a code length of 20 and the box names.
 */
#include "catalogs/U_UnifServicio.h"

#include "app/U_DatosAc.h"

TfrmUnifServicio::TfrmUnifServicio(TGlobalC& global, TDatosAc& datosAc, QWidget* parent)
    : TfrmUnificar(global, UnificacionServicios(datosAc.TServicio), QStringLiteral("Unificar Servicios"),
                   QStringLiteral("Servicio a Unificar "), QStringLiteral("TServicio"), 20,
                   {"EdSerIni", "BtnSerini", "EdSerFin", "btnSerFin"}, parent) {
    setObjectName(QStringLiteral("TfrmUnifServicio"));
}
