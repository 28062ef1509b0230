/*
 * Builds the internal group catalogue window by passing its texts and columns to the base class.
 */
#include "catalogs/U_GrupoInt.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "catalogs/U_ModuloCatalogos.h"

// The rules are a reference into catalogos, so catalogos must outlive this window. The data source
// comes from global instead, and both have to serve the same dataset for the rules to act on the
// rows shown.
TGrupoInt::TGrupoInt(TGlobalC& global, TModuloCatalogos& catalogos, QWidget* parent)
    : TfrmCatalogo(global, catalogos.ReglasGrupoInt(), global.Datos().DGrupoInt,
                   {.clase = QStringLiteral("TGrupoInt"),
                    .titulo = QStringLiteral("Grupo Interno"),
                    .banner = QStringLiteral("Ubicación"),
                    .noEncontrado = QStringLiteral("Grupo Interno no Encontrado!!!"),
                    .columnas = {{QStringLiteral("CODGRUPOINT"), QStringLiteral("Código")},
                                 {QStringLiteral("NOMGRUPOINT"), QStringLiteral("Descripción")}},
                    .busqueda = {{QStringLiteral("CODGRUPOINT"), QStringLiteral("Código")},
                                 {QStringLiteral("NOMGRUPOINT"), QStringLiteral("Dirección")}},
                    .etiquetaNombre = QStringLiteral("Descripción")},
                   parent) {}
