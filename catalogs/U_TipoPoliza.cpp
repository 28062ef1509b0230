/*
 * Sets up the policy type catalogue purely through settings: the constructor hands TfrmCatalogo
 * the rules, the data source and the texts, columns and lengths, and adds no behaviour of its own.
 */
#include "catalogs/U_TipoPoliza.h"

#include "app/U_DatosAc.h"
#include "catalogs/U_ReglasTablas.h"

// columnas and busqueda name the same two fields but are separate lists, so a column added to one
// must be added to the other if it is also to be searchable.
TTipoPoliza::TTipoPoliza(TGlobalC& global, TDatosAc& datosAc, QWidget* parent)
    : TfrmCatalogo(global, ReglasTipoPoliza(global, datosAc), datosAc.DTipoPoliza,
                   {.clase = QStringLiteral("TTipoPoliza"),
                    .titulo = QStringLiteral("Tipos de Poliza"),
                    .banner = QStringLiteral("Tipos de Poliza"),
                    .noEncontrado = QStringLiteral("Tipo de Poliza no Encontrado!!!"),
                    .columnas = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                                 {QStringLiteral("DESCRIPCION"), QStringLiteral("Descripcion")}},
                    .busqueda = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                                 {QStringLiteral("DESCRIPCION"), QStringLiteral("Descripcion")}},
                    .etiquetaNombre = QStringLiteral("Descripcion"),
                    .codigoMayusculas = false,
                    .bannerFiltro = QStringLiteral("Modo Filtrado: "),
                    .codigoSistemaFijo = true,
                    .largoCodigo = 10,
                    .largoNombre = 50},
                   parent) {}
