/*
 * Describes the service group window, builds it, then sets limits and hints on the code and name
 * boxes.
 */
#include "catalogs/U_GrupoServicio.h"

#include "app/U_DatosAc.h"

namespace {

TFormaCatalogo FormaGrupoServicio() {
    TFormaCatalogo f;
    f.clase = QStringLiteral("TGrupoServicio");
    f.titulo = QStringLiteral("Grupo Servicio");
    // Copied from titulo, which therefore has to be assigned first.
    f.banner = f.titulo;
    f.noEncontrado = QStringLiteral("Grupo de Servicio no Encontrado!!!");
    f.columnas = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                  {QStringLiteral("DESCRIPCION"), QStringLiteral("Descripción")}};
    f.busqueda = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                  {QStringLiteral("DESCRIPCION"), QStringLiteral("Dirección")}};
    f.etiquetaNombre = QStringLiteral("Descripción");
    f.codigoSistemaFijo = true;
    return f;
}

} // namespace

TGrupoServicio::TGrupoServicio(TGlobalC& global, TReglasCatalogo& reglas, TDatosAc& datos, QWidget* parent)
    : TfrmCatalogo(global, reglas, datos.DGrupoSer, FormaGrupoServicio(), parent) {
    // The boxes can be used only once the base constructor has run, so their limits are set in the
    // body; the description leaves largoCodigo and largoNombre unset.
    EdCampo1->setMaxLength(15);
    EdCampo1->setToolTip(QStringLiteral(" Código del Servicio"));
    Nombre()->setMaxLength(100);
    Nombre()->setToolTip(QStringLiteral(" Nombre Grupo de Servicio"));
}
