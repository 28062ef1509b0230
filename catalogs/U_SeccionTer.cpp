/*
 * Defines the catalogue window for sections of third parties by configuration alone: the
 * constructor passes rules, data source, texts and columns to TfrmCatalogo, which supplies the
 * behaviour.
 */
#include "catalogs/U_SeccionTer.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "catalogs/U_ModuloCatalogos.h"

// The designated initialisers must keep the order in which TFormaCatalogo declares its members; a
// member left out takes its default. Each pair joins a dataset column to its caption.
TSeccionTer::TSeccionTer(TGlobalC& global, TModuloCatalogos& catalogos, QWidget* parent)
    : TfrmCatalogo(global, catalogos.ReglasSeccionTer(), global.Datos().DSeccionTer,
                   {.clase = QStringLiteral("TSeccionTer"),
                    .titulo = QStringLiteral("Sección del Tercero"),
                    .banner = QStringLiteral("Modo Filtrado"),
                    .noEncontrado = QStringLiteral("Sección de Tercero no Encontrada!!!"),
                    .columnas = {{QStringLiteral("CODSECCIONTER"), QStringLiteral("Código")},
                                 {QStringLiteral("NOMSECCIONTER"), QStringLiteral("Descripción")}},
                    .busqueda = {{QStringLiteral("CODSECCIONTER"), QStringLiteral("Codigo")},
                                 {QStringLiteral("NOMSECCIONTER"), QStringLiteral("Descripcion")}},
                    .etiquetaNombre = QStringLiteral("Descripción"),
                    .codigoMayusculas = false,
                    .reiniciarBusqueda = true},
                   parent) {}
