/*
 * Configures a ready-made catalogue window for zones: the constructor hands the base form its
 * rules, dataset and texts, and all behaviour stays in TfrmCatalogo.
 */
#include "catalogs/U_Zonas.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "catalogs/U_ModuloCatalogos.h"

// Settings not named in the braces keep the defaults of the structure, and those named must follow
// its declaration order or the initializer does not compile.
TZonas::TZonas(TGlobalC& global, TModuloCatalogos& catalogos, QWidget* parent)
    : TfrmCatalogo(global, catalogos.ReglasZonas(), global.Datos().DZonas,
                   {.clase = QStringLiteral("TZonas"),
                    .titulo = QStringLiteral("Zonas"),
                    .banner = QStringLiteral("Zonas "),
                    .noEncontrado = QStringLiteral("Zona no Encontrada!!!"),
                    .columnas = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                                 {QStringLiteral("NOMBRE"), QStringLiteral("Nombre")}},
                    .busqueda = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                                 {QStringLiteral("NOMBRE"), QStringLiteral("Nombre")}},
                    .etiquetaNombre = QStringLiteral("Nombre")},
                   parent) {}
