/*
 * Sets up the catalogue of third-party classifications purely through the description passed to
 * TfrmCatalogo, together with the module's rules and the shared source DClasifica; the form adds
 * no behaviour of its own.
 */
#include "catalogs/U_Clasificacion.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "catalogs/U_ModuloCatalogos.h"

// Designated initializers must follow the order in which the members are declared, and one left
// out, such as codigoMayusculas, keeps its default.
TClasificacion::TClasificacion(TGlobalC& global, TModuloCatalogos& catalogos, QWidget* parent)
    : TfrmCatalogo(global, catalogos.ReglasClasifica(), global.Datos().DClasifica,
                   {.clase = QStringLiteral("TClasificacion"),
                    .titulo = QStringLiteral("Clasificación de Terceros"),
                    .banner = QStringLiteral("Clasificación de Terceros "),
                    .noEncontrado = QStringLiteral("Clasificación de Tercero no Encontrada!!!"),
                    .columnas = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                                 {QStringLiteral("NOMBRE"), QStringLiteral("Descripción")}},
                    .busqueda = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                                 {QStringLiteral("NOMBRE"), QStringLiteral("Descripción")}},
                    .etiquetaNombre = QStringLiteral("Descripción"),
                    .codigoSistemaFijo = true,
                    .todasAlCrear = true},
                   parent) {}
