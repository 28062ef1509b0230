#pragma once

#include "platform/interaction/Message.h"
#include "register/U_ListasMaterial.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

class TDatosAc;
class TEntradasMaterial;
class TGlobalC;

// The dialogs that keep a column group of an asset's companion row in MATERIALSELF (legal and
// insurance data, real-estate data, the weapon, vehicle, vest and technology life sheets) are each
// described by a table of their fields: the control, its column and how its value is read and
// stored. The windows build their controls from the table and hand over what the controls hold;
// the rules here read the group of the asset's row into control values, check and convert what
// was typed, and write the group through the companion-row writer. The rules check no right and
// write no audit row.
namespace UFicha {

// The entries of a drop-down list, after its blank first entry when it has one.
struct TLista {
    QList<TItemLista> items;
    // A blank first entry that stores NULL; without it, no selection stores NULL.
    bool conVacio = true;
    // The entry (position in `items`) that any other non-empty stored value selects; -1 none.
    int otro = -1;
};

// Where the codes typed into an edit live: the picker window registered under `selector`, the
// table, its id, code and name columns (no name: no label).
struct TCatalogo {
    QString selector, tabla, id, codigo, nombre;
};

enum class Clase {
    Texto,          // the text as typed, NULL when empty
    TextoRecortado, // NULL when blank after trimming, else the text as typed
    NumeroTexto,    // the text as typed, 0 when empty
    Fecha,          // a date typed day first; NULL while blank
    Catalogo,       // the id of the catalogue's row with the code typed; NULL when empty
    Lista,          // the chosen entry's value; NULL for the blank entry or none
    Posicion,       // the chosen entry's position, 0 for the blank entry
    Marca,          // "S" ticked, "N" not
    Entero,         // a whole number; NULL when empty
};

// A field of a dialog: the control and its caption, the column it keeps and how.
struct TCampo {
    QString control;
    QString columna;
    Clase clase = Clase::Texto;
    QString etiqueta;
    int largo = 0;              // the most characters the edit takes; 0 no limit of its own
    bool mayusculas = false;    // what is typed turns to capitals
    TLista lista{};             // Lista, Posicion
    TCatalogo catalogo{};       // Catalogo
    QString boton{};            // its picker button (an edit's own picker when it is no code edit)
    QString etiquetaNombre{};   // Catalogo: the label that shows the name of the code's row; empty none
    bool espacio = true;        // Catalogo: Space in the edit opens the picker
    bool abrirEnCodigo = false; // Catalogo: the picker is reopened on the code the edit holds
    QVariantMap argumentos{};   // Catalogo: what the picker is always given
    bool recortar = false;      // the value is trimmed before it is read (a blank one is empty)
    QString falta{};            // required: the refusal of an empty value
    QString invalido{};         // the refusal of a code of no row, of a text that is no date or no
                                // number; for a date without one, the date's own error
    bool mascara = true;        // Fecha: the edit has the day-first date mask
    QString pista{};            // the control's hint
    QString sufijo{};           // a caption after the control
};

// A page of a dialog, or the single group of one without pages.
struct TPagina {
    QString nombre; // the page's object name; empty for the single group
    QString titulo; // the tab's caption
    QString marco;  // the caption of its framed group
    QString tipo;   // technology sheet: the equipment kind (TIPOEQUIPO.TIPO) it is the page of
    QString sufijo; // technology sheet: what the window's caption gets after " - "
    QList<TCampo> campos;
};

// A dialog: its name, caption, fields and messages.
struct TFicha {
    QString clase;
    QString titulo;
    QList<TPagina> paginas;
    // The controls whose checks come first, in this order; the other fields follow in their order.
    QStringList ordenChequeo{};
    // Every column a save writes; the columns of the fields not converted are written NULL. Empty:
    // the columns of the fields.
    QStringList grupo{};
    interaction::MessageKind tipoExito = interaction::MessageKind::Warning;
    QString exito;
    // A refusal of the database: the prefix, followed by the database's text when `conTexto`.
    interaction::MessageKind tipoFallo = interaction::MessageKind::Error;
    QString fallo{};
    bool conTexto = true;
    // Saving with no current asset shows this and writes nothing; empty: nothing shown.
    QString sinBien{};
};

// The id of the asset current in TDatosAc.TMaterial; null when no asset is current.
QVariant BienActual(const TDatosAc& datosAc);

// Every column of the dialog's fields, in their order, once each.
QStringList Columnas(const TFicha& ficha);
// The field of that control; nullptr when there is none.
const TCampo* Campo(const TFicha& ficha, const QString& control);
// The texts of a drop-down's entries, with its blank first entry when it has one.
QStringList Textos(const TLista& lista);

// What a showing puts in the controls: text edits their text (dates day first), drop-downs the
// entry to select (-1 none), check boxes whether they are ticked, code edits the id of the
// catalogue's row (the window shows its code and name). Every field starts blank: the asset
// without an id or without a row shows blanks. `pagina` -1: the fields of every page, else only
// those of that page.
QVariantMap Cargar(TGlobalC& global, const TFicha& ficha, const QVariant& matId, int pagina = -1);

enum class Resultado {
    Guardado,  // written, the success message shown
    Rechazado, // a check refused, its message shown; nothing written
    Fallido,   // the database refused, its message shown; the row as it was
    SinBien,   // no current asset: nothing written
};
struct TGuardado {
    Resultado resultado;
    QString control; // Rechazado: the control the check was about
};

// A save ("Aceptar"): the controls' values as the window holds them (edits QString, drop-downs
// the entry's position int, check boxes bool) are checked and converted field by field, the first
// refusal shown as a warning; then the group is written through the companion-row writer, the
// columns of fields not converted (other pages, `pagina` not -1) as NULL, and the outcome shown.
TGuardado Guardar(TGlobalC& global, const TFicha& ficha, const QVariant& matId, const QVariantMap& valores,
                  int pagina = -1);

// The technology sheet's page of the asset's equipment kind, compared exactly; -1 when the asset
// has no equipment type, its type has no kind or a kind of no page.
int PaginaTipo(TGlobalC& global, const TFicha& ficha, const QVariant& matId);

// The land-asset picker: the selection list "Material" over the assets whose companion row has
// TIPOI "T", by code, with the columns "Código" and "Nombre"; the code chosen, empty when none.
QString ElegirTerreno(TGlobalC& global);

// The card's two entries of additional data: "Datos Adicionales" of the legal state and insurance
// (TDatosAdicBien) with an asset current, and "Datos Adicionales" of the real estate
// (TDatosAdicBienInmueble) with an asset current of kind "I", another refused with "El Articulo No
// es de Tipo Inmueble.".
void RegistrarEntradas(TEntradasMaterial& entradas);

} // namespace UFicha
