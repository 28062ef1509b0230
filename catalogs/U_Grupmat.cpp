/*
 * Builds the asset group catalogue window entirely from data: the base class receives the rules
 * from ReglasGrupmat, the data source Dgrupmat and one description of captions, search columns and
 * lengths.
 */
#include "catalogs/U_Grupmat.h"

#include "app/U_DatosAc.h"
#include "catalogs/U_ReglasTablas.h"

// The designated initializers must follow the declaration order of TFormaCatalogo's members, or
// the call does not compile.
TGrupmat::TGrupmat(TGlobalC& global, TDatosAc& datosAc, QWidget* parent)
    : TfrmCatalogo(global, ReglasGrupmat(global, datosAc), datosAc.Dgrupmat,
                   {.clase = QStringLiteral("TGrupmat"),
                    .titulo = QStringLiteral("Grupo de Artículos"),
                    .banner = QStringLiteral("Grupo de Artículos"),
                    .noEncontrado = QStringLiteral("Dato no Encontrado!!!"),
                    .columnas = {},
                    .busqueda = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                                 {QStringLiteral("DESCRIP"), QStringLiteral("Nombre")}},
                    .etiquetaNombre = QStringLiteral("Descripción"),
                    .reiniciarBusqueda = true,
                    .bannerFiltro = QStringLiteral("Modo Filtrado: "),
                    .largoCodigo = 11,
                    .largoNombre = 40},
                   parent) {}
