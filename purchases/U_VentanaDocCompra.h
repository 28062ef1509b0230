#pragma once

#include "app/U_CajaCodigo.h"
#include "app/U_ListaBusqueda.h"
#include "platform/ui/DBGrid.h"

#include <QList>

#include <functional>
#include <initializer_list>

class QEvent;
class QGridLayout;
class QObject;
class QTabWidget;
class QToolButton;
class QWidget;
class TGlobalC;

namespace data {
class ClientDataSet;
class DataSource;
} // namespace data
namespace ui {
class DBEdit;
}

// What the purchase invoice window and the purchase order window build alike.

// The catalogue behind a code box: its catalogue window, table, id, code, name and the column of
// the document that holds the id.
TCajaCodigo::Tabla TablaCompra(const char* catalogo, const char* tabla, const char* id, const char* codigo,
                               const char* nombre, const char* columna);

// The columns every purchase document's line grid shows first: the article's code, name and unit,
// the quantity, the net price, the line's value and the VAT rate.
QList<ui::GridColumn> ColumnasLineasCompra();
// The search fields every purchase document's list offers first: "Prefijo+Número", "Número",
// "Fecha" and "Proveedor".
QList<TColumnaBusqueda> ColumnasBusquedaCompra();

// An amount of the header shown read-only: the box's name, its field and its caption.
struct TMontoDocCompra {
    const char *nombre, *campo, *titulo;
};
// The amounts in a grid of two captioned columns from its first row, each box right-aligned,
// read-only and out of the focus' way; the boxes, in order.
QList<ui::DBEdit*> MontosDocCompra(QGridLayout* capa, QWidget* panel, data::DataSource* fuente,
                                   std::initializer_list<TMontoDocCompra> montos);

// The prefix box's button: while the header is inserted or edited and the box is enabled, the
// prefix picked goes to CODPREFIJO and `alElegir` runs.
void ConectarPrefijoCompra(QWidget* ventana, TGlobalC& global, QToolButton* boton, QWidget* caja,
                           data::ClientDataSet& cabecera, std::function<void()> alElegir);

// A page of `paginas` hidden while it holds the focus hands the focus to the tab bar: left to
// itself the focus would go to the header's search box, which shows the first page again while
// another one is being shown, and the tab marked and the page shown would differ. Called from the
// window's event filter with every event it sees.
void FocoAlOcultarPagina(QTabWidget& paginas, QObject* watched, const QEvent* event);
