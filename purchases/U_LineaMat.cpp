/*
 * Shows the article lines in the generic code-and-description window and, back in the list,
 * rewrites the title whenever a filter is named.
 */
#include "purchases/U_LineaMat.h"

#include "app/U_DatosAc.h"
#include "purchases/U_ReglasArticulosCompras.h"

#include <QLabel>

// InstalarReglasLineaMat runs while the base's arguments are evaluated, so the rules are installed
// before the window is built.
TLineaMat::TLineaMat(TGlobalC& global, TDatosAc& datos, QWidget* parent)
    : TfrmTasa(global, InstalarReglasLineaMat(datos, global), datos.DLineaMat,
               FormaTasa("TLineaMat", "Líneas de Artículos", "Línea de Artículo no Encontrada!!!", "DESCRIP",
                         "Descripción", 6, 40),
               false, parent) {}

void TLineaMat::btnListaClick() {
    TfrmTasa::btnListaClick();
    // Back in the list, the line window names its filter without the colon.
    if (ModoLista() && !DescripcionFiltro().trimmed().isEmpty())
        lbltitulo->setText(QStringLiteral("Modo Filtrado ") + DescripcionFiltro());
}
