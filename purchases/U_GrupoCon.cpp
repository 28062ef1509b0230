/*
 * Sets up the catalogue window of the concept groups. The constructor installs the dataset's rules
 * and gives the base form its texts, columns, search fields and length limits; ConsxDef reloads
 * the whole list, and the navigator handler adds focus and reloading to what the base does.
 */
#include "purchases/U_GrupoCon.h"

#include "app/U_DatosAc.h"
#include "platform/db/Error.h"
#include "platform/interaction/Service.h"
#include "purchases/U_ReglasCatalogosCompras.h"

TGrupoCon::TGrupoCon(TGlobalC& global, TDatosAc& datos, QWidget* parent)
    : TfrmCatalogo(global, InstalarReglasGrupoCon(datos, global), datos.DGrupoCon,
                   {.clase = QStringLiteral("TGrupoCon"),
                    .titulo = QStringLiteral("Grupo de Conceptos"),
                    .banner = QStringLiteral("Grupo de Conceptos"),
                    .noEncontrado = QStringLiteral("Grupo de Concepto no Encontrado!!!"),
                    .columnas = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                                 {QStringLiteral("DESCRIP"), QStringLiteral("Descripción"), 360}},
                    .busqueda = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                                 {QStringLiteral("DESCRIP"), QStringLiteral("Descripción")}},
                    .etiquetaNombre = QStringLiteral("Descripción"),
                    .bannerFiltro = QStringLiteral("Modo Filtrado: "),
                    .codigoSistemaFijo = true,
                    .largoCodigo = 8,
                    .largoNombre = 80},
                   parent) {}

void TGrupoCon::ConsxDef() {
    try {
        // The filter goes before the rules open the list, so that no earlier search narrows it. A
        // database error is shown here and does not reach the caller.
        QuitarFiltro();
        Reglas().Abrir();
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
    }
}

void TGrupoCon::DBNavigatorClick(ui::NavigateButton boton) {
    TfrmCatalogo::DBNavigatorClick(boton);
    using B = ui::NavigateButton;
    // Runs after the base has handled the button. The system group's code is fixed, so editing it
    // leaves the focus alone; deleting or refreshing also drops an active filter through ConsxDef.
    if (boton == B::Edit && !Reglas().EsSistema())
        EdCampo1->setFocus();
    else if (boton == B::Delete || boton == B::Refresh)
        ConsxDef();
}
