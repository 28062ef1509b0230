#pragma once

#include "app/U_Excel.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"

#include <QList>
#include <QString>
#include <QStyle>

#include <functional>
#include <optional>
#include <utility>

class QComboBox;
class QFormLayout;
class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedLayout;
class QToolButton;
class QWidget;
class TCajaCodigo;

// A column the user may search and sort the list by: the field, its title in the list and the
// name the filter line gives it (the field when empty), followed by "=" and the text searched
// unless the filter line shows the name alone.
struct TColumnaBusqueda {
    QString campo;
    QString titulo;
    QString nombreFiltro{};
    bool filtroSinTexto = false;
};

// The search of a list: only the rows whose column begins with a text ('%' matches any run of
// characters, "*" alone shows every row), ordered by that column.
class TBusqueda {
public:
    // False, with the previous rows back after the message, when no row matches.
    bool Aplicar(data::ClientDataSet& dataset, const TColumnaBusqueda& columna, const QString& texto,
                 const QString& mensajeNoEncontrado);
    // The active filter: "<column>=<text>", empty when every row shows.
    const QString& Descripcion() const noexcept { return m_filtro; }
    // The title line: the window's title, or "Modo Filtrado: " and the filter.
    QString Titulo(const QString& tituloVentana) const;

private:
    std::function<bool(const data::RecordView&)> m_predicado;
    QString m_filtro;
};

// Whether a key typed in a list starts its search text: a character from "0" to "z" or one of
// the extra characters, typed without Ctrl or Alt.
bool InicioDeBusqueda(const QKeyEvent* tecla, QStringView extras);

// The keys of a list with its keys seen by the form: Return or Enter opens the record (abrir), Esc
// closes the window (cerrar). False for any other key.
bool TeclaDeLista(QKeyEvent* tecla, const std::function<void()>& abrir, const std::function<void()>& cerrar);

// Whether the widget is the container or lies inside it.
bool DentroDe(const QWidget* w, const QWidget* contenedor);

// A key that starts the search text (InicioDeBusqueda) becomes it, in upper case, in the box;
// `enfocar` gives the box the focus and the caret goes to the end. False for any other key.
bool EmpezarBusqueda(QKeyEvent* tecla, QStringView extras, QLineEdit& busca, const std::function<void()>& enfocar);

// The keys of a search box: Return or Enter presses its search button when that is the default
// one; Esc in the list goes back to the grid (alGrid), in a record clears the text or, when it is
// already empty, leaves the record (salirDelRegistro). False for any other key.
bool TeclaDeBusqueda(QKeyEvent* tecla, QLineEdit& busca, QPushButton& buscar, bool enLista,
                     const std::function<void()>& alGrid, const std::function<void()>& salirDelRegistro);

// What a search button does first: with a blank search text and a current record it edits the
// record and answers true; otherwise a text that is not blank goes to `filtrar`, and false.
bool EditarOFiltrar(const QLineEdit& busca, const QLineEdit& clave, ui::DBNavigator& navegador,
                    const std::function<bool(const QString&)>& filtrar);

// The keys of a record's fields while the record is inserted or edited: Return or Enter moves to
// the next field, F11 saves and Esc cancels through the navigator. False for any other key and
// while the record is not being edited.
bool TeclaDeCampo(ui::DBNavigator& navegador, QWidget* campo, QKeyEvent* tecla);

// The keys of a record's memo while the record is changed: Tab, F11 and Return at the text's very
// start save it through the navigator (Guardado); Return elsewhere breaks the line (Linea).
enum class TTeclaMemo { Guardado, Linea, Otra };
TTeclaMemo TeclaDeMemo(const QKeyEvent* tecla, const QPlainTextEdit& memo, ui::DBNavigator& navegador);
// Return in a record's box: the focus to the next box of the order that is enabled and shown in
// the window; false at the order's end or for a box outside it.
bool EnfocarSiguiente(const QList<QWidget*>& orden, QWidget* campo, const QWidget* ventana);
// The keys of a header box while the record is changed, as the document windows and the novelty
// window take them (the base forms run them before their own field keys once a window gives them): the memo's keys
// (TeclaDeMemo), Space on a code box opens its picker and on a box with an action of its own (the prefix's button, a
// file's picker) runs it, Return moves to the next box of the order. The answer is whether the key was taken (false
// lets the memo break the line); none when the window's base form is to handle it.
struct TTeclasCabecera {
    QPlainTextEdit* Memo = nullptr;
    ui::DBNavigator* Navegador = nullptr;
    std::function<TCajaCodigo*(QWidget*)> Caja;
    std::function<void(TCajaCodigo&)> AbrirSelector;
    QList<std::pair<QWidget*, std::function<void()>>> Espacio;
    const QList<QWidget*>* Orden = nullptr;
    const QWidget* Ventana = nullptr;
};
std::optional<bool> TeclaDeCabecera(QWidget* campo, const QKeyEvent* tecla, const TTeclasCabecera& teclas);

// The keys of a window that act wherever the focus is in it (F2 posting, F3 reversal, Ctrl+I
// printing): each key combination with its command. A key acts only while the window is not
// changing a record, so that a pending change is never left out of what the command works on.
class TTeclasVentana {
public:
    void Agregar(QKeyCombination tecla, std::function<void()> accion);
    // The posting and reversal buttons pressed by F2 and F3.
    void Asiento(QPushButton* asentar, QPushButton* reversar);
    // Runs the key's command: whether the key is one of the window's.
    bool Tecla(const QKeyEvent* tecla, bool editando) const;

private:
    QList<std::pair<QKeyCombination, std::function<void()>>> m_teclas;
};

// A button of a form's bar: named, with its hint and picture, never taking the focus.
QToolButton* BotonDeBarra(QWidget* barra, const QString& nombre, const QString& hint, QStyle::StandardPixmap icono);

// One list with its search, as both base forms show it (the catalogue's list, the document's
// header and its lines): the navigator, the list button, the search box with its search column
// and button on a bar, and in a panel the grid of the rows or one record's fields under its key
// field. It keeps the list's mode (grid or record), its state value, its search columns and its
// active search, and answers the keys and navigator checks every such list shares. The form lays
// the bar out, adds its own controls and decides what each handler does around these.
class TListaBusqueda {
public:
    // Builds the controls in `barra` and `panel`, named as the base forms name them followed by
    // `sufijo` ("DBNavigator", "btnLista", "EdBuscar", "bbtnBuscar", "DBGdDatos", "pnCampos",
    // "EdCampo1"); the search column is named `nombreColumna`, the key field's label is
    // `etiquetaClave`. `alElegirColumna` is the form's handler of a chosen search column. The
    // record's fields scroll ("ScDatos" followed by `sufijo`) when the panel is lower or narrower than
    // they need, instead of being pressed together.
    TListaBusqueda(QWidget* barra, QWidget* panel, const QString& sufijo, const QString& nombreColumna,
                   const QString& etiquetaClave, std::function<void()> alElegirColumna);
    TListaBusqueda(const TListaBusqueda&) = delete;
    TListaBusqueda& operator=(const TListaBusqueda&) = delete;

    ui::DBNavigator* const Navegador;
    QToolButton* const BotonLista;
    QLineEdit* const Busca;
    QComboBox* const Columna;
    QPushButton* const Buscar;
    ui::DBGrid* const Grid;
    QWidget* const Campos;
    ui::DBEdit* const Clave;

    // Binds the navigator, the grid and the key field (to the code field) to the data source.
    void Enlazar(data::DataSource* fuente, const QString& campoCodigo);
    // Fills the search column's list and chooses the first column.
    void ColumnasBusqueda(const QList<TColumnaBusqueda>& columnas);
    const QList<TColumnaBusqueda>& Columnas() const noexcept { return m_columnas; }
    // Adds a field of the record under the key field.
    void AgregarCampo(const QString& etiqueta, QWidget* campo);
    data::ClientDataSet* DataSet() const;
    // Whether a record is being inserted or edited.
    bool Editando() const;

    // The grid (list mode) or the record's fields; the list button's hint says where it leads.
    bool EnLista() const;
    void PonerModo(bool lista);
    // 1 while the list is shown or a record is inserted or edited, 0 while a record is shown idle.
    int Estado() const noexcept { return m_estado; }
    void PonerEstado(int estado) noexcept { m_estado = estado; }
    // The search box, the search column, the search button and the list button.
    void HabilitarBusqueda(bool on);

    // The chosen search column and the sort by it (when the dataset is open and browsing).
    int ColumnaBusqueda() const noexcept { return m_columna; }
    void Ordenar();
    // Chooses a search column and runs the form's handler; nothing for a column the list lacks.
    void ElegirColumna(int indice);
    // Shows only the rows whose search column begins with the text ('%' matches any run of
    // characters, "*" alone shows every row), ordered by that column; false, with the previous
    // rows back after the message, when none does, and while a record is edited.
    bool AplicarFiltro(const QString& texto, const QString& mensajeNoEncontrado);
    // Puts the active search aside: every row shows.
    void QuitarFiltro();
    const TBusqueda& Busqueda() const noexcept { return m_busqueda; }

    // Clears the search text, the search button stops being the default one, the grid takes the focus.
    void VolverAlGrid();

    // The helpers above over this list's search box, search button, key field and navigator.
    bool EmpezarBusqueda(QKeyEvent* tecla, QStringView extras, const std::function<void()>& enfocar) {
        return ::EmpezarBusqueda(tecla, extras, *Busca, enfocar);
    }
    bool TeclaDeBusqueda(QKeyEvent* tecla, const std::function<void()>& alGrid,
                         const std::function<void()>& salirDelRegistro) {
        return ::TeclaDeBusqueda(tecla, *Busca, *Buscar, EnLista(), alGrid, salirDelRegistro);
    }
    bool EditarOFiltrar(const std::function<bool(const QString&)>& filtrar) {
        return ::EditarOFiltrar(*Busca, *Clave, *Navegador, filtrar);
    }
    bool TeclaDeCampo(QWidget* campo, QKeyEvent* tecla) { return ::TeclaDeCampo(*Navegador, campo, tecla); }

    // What a common key did: nothing, an action after which a list returns to its grid (F9 edit,
    // F5 to F8 the search columns, Ins insert, Del delete), or a move between records (the arrows,
    // in record mode only).
    enum class Tecla { Ninguna, Accion, Movimiento };
    // The common keys, acted on only while the search text is blank.
    Tecla TeclaComun(QKeyEvent* tecla);

    // Before a navigator action: Delete, and Edit when `tambienEditar`, are aborted while the key
    // field is blank.
    void ExigirClave(ui::NavigateButton boton, bool tambienEditar) const;
    // Post and Cancel pressed while a record is edited in record mode first move the focus to the
    // key field.
    void EnfocarClaveAntes(ui::NavigateButton boton) const;

    // The columns the grid shows, for its spreadsheet export.
    QList<TColumnaExcel> ColumnasExcel() const;

private:
    QStackedLayout* m_pila;
    QFormLayout* m_formulario;
    std::function<void()> m_alElegirColumna;
    QList<TColumnaBusqueda> m_columnas;
    TBusqueda m_busqueda;
    int m_columna = 0;
    int m_estado = 1;
    // What the panel shows in record mode: the scroll area that holds the fields.
    QWidget* m_registro = nullptr;
};
