/*
 * Configures the functional units catalogue by giving the base form its rules, dataset, columns,
 * search fields and length limits; no behaviour is added.
 */
#include "catalogs/U_unidadf.h"

#include "app/U_DatosAc.h"
#include "catalogs/U_ReglasTablas.h"

// The name TUnidadF is also written in Tdeprexcc, whose unit box refers to this catalogue by it
// and reads CODIGO and NOMBRE, so a renaming here has to be carried over there.
TUnidadF::TUnidadF(TGlobalC& global, TDatosAc& datosAc, QWidget* parent)
    : TfrmCatalogo(global, ReglasUnidadF(global, datosAc), datosAc.DUnidadF,
                   {.clase = QStringLiteral("TUnidadF"),
                    .titulo = QStringLiteral("Unidad Funcional "),
                    .banner = QStringLiteral("Unidad Funcional "),
                    .noEncontrado = QStringLiteral("Dato no Encontrado!!!"),
                    .columnas = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                                 {QStringLiteral("NOMBRE"), QStringLiteral("Descripcion")}},
                    .busqueda = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                                 {QStringLiteral("NOMBRE"), QStringLiteral("Nombre")}},
                    .etiquetaNombre = QStringLiteral("Descripción"),
                    .reiniciarBusqueda = true,
                    .bannerFiltro = QStringLiteral("Modo Filtrado: "),
                    .largoCodigo = 6,
                    .largoNombre = 40},
                   parent) {}
