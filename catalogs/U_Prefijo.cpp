/*
 * Builds the document prefix catalogue window by giving the base class its description, with the
 * rules and the data source both obtained from global.
 */
#include "catalogs/U_Prefijo.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "catalogs/U_ReglasTablas.h"

// Each search entry carries an extra name, CODIGO for CODPREFIJO and DESCRIPCION for DESPREFIJO,
// and a flag; they set up the filter naming and upper-case comparison.
TPrefijo::TPrefijo(TGlobalC& global, QWidget* parent)
    : TfrmCatalogo(
          global, ReglasPrefijo(global), global.Datos().DPrefijo,
          {.clase = QStringLiteral("TPrefijo"),
           .titulo = QStringLiteral("Prefijos de Documentos"),
           .banner = QStringLiteral("Prefijos de Documentos"),
           .noEncontrado = QStringLiteral("Prefijo no Encontrado!!!"),
           .columnas = {},
           .busqueda = {{QStringLiteral("CODPREFIJO"), QStringLiteral("Código"), QStringLiteral("CODIGO"), true},
                        {QStringLiteral("DESPREFIJO"), QStringLiteral("Descripción"), QStringLiteral("DESCRIPCION"),
                         true}},
           .etiquetaNombre = QStringLiteral("Descripción"),
           .bannerFiltro = QStringLiteral("Modo Filtrado: "),
           .codigoSistemaFijo = true},
          parent) {}
