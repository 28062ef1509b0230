/*
 * Sets up the cost centres window purely by configuring TfrmCatalogo with its rules, shared
 * dataset, texts and lengths; it adds only tooltips to the inherited code and name editors.
 */
#include "catalogs/U_Centros.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "catalogs/U_ReglasTablas.h"

// These settings are designated initialisers, so they must keep the order in which the base's
// structure declares its fields.
TCentros::TCentros(TGlobalC& global, QWidget* parent)
    : TfrmCatalogo(global, ReglasCentros(global), global.Datos().DCentros,
                   {.clase = QStringLiteral("TCentros"),
                    .titulo = QStringLiteral("Centros de Costos"),
                    .banner = QStringLiteral("Centros de Costos"),
                    .noEncontrado = QStringLiteral("Dato no Encontrado!!!"),
                    .columnas = {},
                    .busqueda = {{QStringLiteral("CODCEN"), QStringLiteral("Código")},
                                 {QStringLiteral("DESCEN"), QStringLiteral("Descripción")}},
                    .etiquetaNombre = QStringLiteral("Descripción"),
                    .bannerFiltro = QStringLiteral("Modo Filtrado: "),
                    .codigoSistemaFijo = true,
                    .largoCodigo = 2,
                    .largoNombre = 40},
                   parent) {
    EdCampo1->setToolTip(QStringLiteral("Código del Centro de Costo"));
    Nombre()->setToolTip(QStringLiteral("Descripción del Centro de Costo"));
}
