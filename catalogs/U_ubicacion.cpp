/*
 * Configures the locations catalogue by giving the base form its rules, dataset, texts and length
 * limits; no behaviour is added.
 */
#include "catalogs/U_ubicacion.h"

#include "app/U_DatosAc.h"
#include "catalogs/U_ReglasTablas.h"

// The column list is passed empty, though the search still offers CODUBICA and NOMUBICA.
// ReglasUbicacion runs before the base is constructed, so it works from the two modules alone.
TUbicacion::TUbicacion(TGlobalC& global, TDatosAc& datosAc, QWidget* parent)
    : TfrmCatalogo(global, ReglasUbicacion(global, datosAc), datosAc.DUbicacion,
                   {.clase = QStringLiteral("TUbicacion"),
                    .titulo = QStringLiteral("Ubicación"),
                    .banner = QStringLiteral("Ubicación"),
                    .noEncontrado = QStringLiteral("Dato no Encontrado!!!"),
                    .columnas = {},
                    .busqueda = {{QStringLiteral("CODUBICA"), QStringLiteral("Código")},
                                 {QStringLiteral("NOMUBICA"), QStringLiteral("Nombre")}},
                    .etiquetaNombre = QStringLiteral("Descripción"),
                    .reiniciarBusqueda = true,
                    .bannerFiltro = QStringLiteral("Modo Filtrado: "),
                    .largoCodigo = 6,
                    .largoNombre = 40},
                   parent) {}
