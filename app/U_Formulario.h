#pragma once

#include "app/U_CajaCodigo.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <deque>
#include <functional>
#include <initializer_list>
#include <span>
#include <vector>

class QFormLayout;
class QGridLayout;
class QLabel;
class QWidget;
class TGlobalC;

namespace data {
class DataSource;
}

// A window's fields as data: each row of a table says what a field is (its kind, its object name,
// the caption beside it, the column it is bound to, its width, the picker of a code and the label
// that names the code), in which group box or page it sits and where there. One builder reads the
// table, makes the widgets, lays them out (each caption beside its box, in a grid per container)
// and hands them back by name, so that a window's constructor lists its fields and wires only what
// is its own.
class TFormulario {
public:
    enum class TTipo {
        // A code box with its picker button and, when `etiqueta` is named, the label of the code's name.
        Codigo,
        Texto,
        // A day-first masked date.
        Fecha,
        Casilla,
        Numero,
        Lista,
        Memo,
        Boton,
        // A label the window fills with a value, its caption beside it.
        Rotulo,
        // A fixed text among a row's fields ("%", "Días"): a label showing the title, with no caption.
        Leyenda,
        // A control the window makes itself (a grid, a list), given in `propio` and placed by the table.
        Propio,
        // Containers: a titled group box, a plain panel (shown or hidden with what it holds; with a
        // title, the caption beside it, so that a row of boxes stands under one caption), a set of
        // pages and one page of a set (`dentro` names it).
        Grupo,
        Panel,
        Paginas,
        Pagina
    };

    struct TCampo {
        TTipo tipo = TTipo::Texto;
        // The object name of the box (or of the container).
        const char* nombre = nullptr;
        // The caption beside the box; the text of a check box or a button; the title of a container.
        QString titulo{};
        // The object name of the group box or page the field sits in; none for the form itself.
        const char* dentro = nullptr;
        // The column of the form's source the box is bound to (a bound box takes its width from the
        // column); none for a box the window fills itself.
        const char* columna = nullptr;
        // The characters an unbound box takes, when no column's structure gives them.
        int largo = 0;
        bool mayusculas = false;
        bool soloLectura = false;
        // A code box: its picker button, the label of its name and where its codes live (with the
        // company's structure at hand, the box takes the width of the code column).
        const char* boton = nullptr;
        const char* etiqueta = nullptr;
        TCajaCodigo::Tabla tabla{};
        // The object name of the caption beside the box; "Etiqueta" and the box's name when none.
        const char* nombreTitulo = nullptr;
        // What the picker is given besides {"seleccion": true}; with `conSelector` the builder wires
        // the button to show the catalogue and write the code chosen.
        QVariantMap argumentos{};
        bool conSelector = false;
        // A list's items (and, bound, the values stored for them); a bound check box's values when
        // ticked and not.
        QStringList opciones{};
        QStringList valores{};
        // A number's bounds.
        int minimo = 0;
        int maximo = 0;
        // A button of a box's row ("...", "Ver"): a tool button that takes no focus.
        bool herramienta = false;
        // The window's own control of a row of kind Propio (a table built as the window is made).
        QWidget* propio = nullptr;
        // Whether a check box starts ticked.
        bool marcada = false;
        // The field goes on the row of the one before it in its container, whatever the row holds.
        // Each field takes two columns of its container's grid: its caption and its box (a field
        // without caption, a check box, a button or a container, spans both).
        bool alLado = false;
        // A container: how many fields each of its rows holds before the next row begins.
        int porFila = 1;
        // A container whose fields keep their own widths, side by side at its left: what its rows
        // leave stays empty after the last.
        bool relleno = false;
        // The box's width in pixels, held (a code's box); the least width of a label.
        int ancho = 0;
        // The text a label shows until the window fills it.
        QString texto{};
        // A box that only shows a value: out of the way of the focus.
        bool sinFoco = false;
        // Where a box of text puts its text (an amount to the right).
        Qt::Alignment alineacion{};
        // A container whose fields stand at its top, whatever height it is given.
        bool arriba = false;
        // The field begins a row of its container, whatever the row before holds.
        bool filaNueva = false;
        // The field goes in the cell of the one before it, after it, its caption beside it there:
        // the cell's controls side by side, each at its own width.
        bool junto = false;
    };

    // The row of a code box: the box, its picker button and the label of its name (none without
    // `etiqueta`), its caption, its container and where its codes live.
    static TCampo CajaCodigo(const char* caja, const char* boton, const char* etiqueta, const QString& titulo,
                             const char* dentro, TCajaCodigo::Tabla tabla);

    // The row of a control the window made itself; inside a container, beside the field before it.
    static TCampo Propio(const char* nombre, const QString& titulo, QWidget* propio, const char* dentro = nullptr);
    // The "..." button beside the box before it in its container: a tool button the focus does not reach.
    static TCampo Puntos(const char* nombre, const char* dentro);
    // A fixed text beside the field before it in its container.
    static TCampo Leyenda(const char* texto, const char* dentro, const char* nombre = nullptr);
    // A row of boxes under one caption: a titled plain panel whose fields keep their own widths;
    // inside a container, untitled and beside the field before it.
    static TCampo Fila(const char* nombre, const QString& titulo, const char* dentro = nullptr);

    // Builds the fields inside `padre`, bound to `fuente`; `global` gives the code columns' widths
    // and the pickers; `alCrear` is told of each box, check box, list and button made (a window
    // that watches its controls' keys installs its filter there).
    TFormulario(QWidget* padre, std::span<const TCampo> campos, data::DataSource* fuente = nullptr,
                TGlobalC* global = nullptr, std::function<void(QWidget*)> alCrear = {});
    TFormulario(const TFormulario&) = delete;
    TFormulario& operator=(const TFormulario&) = delete;

    // The widget holding the fields that sit in no container, laid out.
    QWidget* Raiz() const noexcept { return m_raiz; }
    // The root added as a row of the window's own form of fields (the form layout of `campos`, where
    // the window places fields itself), across both its columns, and kept in its grid: the captions
    // of the fields that sit in no container (or in a plain panel of none) stand in the form's
    // caption column and their boxes, check boxes and buttons in its box column.
    void EnFilas(QWidget* campos) const;

    // The field or container of that object name; null when the table has none (or of another kind).
    template <class T = QWidget> T* Campo(const char* nombre) const {
        return qobject_cast<T*>(m_widgets.value(QString::fromLatin1(nombre)));
    }
    // The fields of those object names, in that order (a window's own order of Return).
    QList<QWidget*> Campos(std::initializer_list<const char*> nombres) const;
    // The code box of that object name; it must be in the table.
    const TCajaCodigo& Codigo(const char* nombre) const;
    // Every code box of the table, in its order.
    const std::deque<TCajaCodigo>& Codigos() const noexcept { return m_codigos; }
    // The caption beside the field of that object name; null when it has none.
    QLabel* Etiqueta(const char* nombre) const { return m_etiquetas.value(QString::fromLatin1(nombre)); }
    // The fields' boxes in the table's order (a code's box, not its button): the order of Return.
    const QList<QWidget*>& Orden() const noexcept { return m_orden; }

private:
    // A field's place in its container's grid, laid once the table is read: the last field of each
    // row takes what the row leaves.
    struct TLugar {
        QWidget* caja = nullptr;
        QLabel* etiqueta = nullptr;
        int fila = 0;
        int columna = 0;
        bool boton = false;
        // A plain panel or a set of pages: it takes the whole row, its own captions in its grid.
        bool entero = false;
        // The controls that share the box's cell, after it.
        std::vector<QWidget*> junto{};
    };
    struct TContenedor {
        QGridLayout* rejilla = nullptr;
        int porFila = 1;
        int fila = -1;
        int celdas = 0;
        // The fields of a page (or of a container that asks it) stand at its top.
        bool pagina = false;
        // The form itself or an untitled plain panel of none: its captions line up with the window's own.
        bool raiz = false;
        bool relleno = false;
        std::vector<TLugar> lugares{};
    };

    QWidget* Crear(const TCampo& c, QWidget* padre);
    QWidget* CrearContenedor(const TCampo& c, QWidget* padre);
    QWidget* CrearCodigo(const TCampo& c, QWidget* padre);
    void Colocar(const TCampo& c, QWidget* caja, TContenedor& dentro);
    QLabel* Titulo(const TCampo& c, QWidget* caja);
    TContenedor& ContenedorDe(const TCampo& c);
    static void Disponer(const TContenedor& c);
    static bool UltimoDeFila(const TContenedor& c, std::size_t i);
    static void CajasEnColumna(const TContenedor& c);

    data::DataSource* m_fuente;
    TGlobalC* m_global;
    std::function<void(QWidget*)> m_alCrear;
    QWidget* m_raiz;
    QHash<QString, QWidget*> m_widgets;
    QHash<QString, QLabel*> m_etiquetas;
    QHash<QString, TContenedor> m_contenedores;
    std::deque<TCajaCodigo> m_codigos;
    QList<QWidget*> m_orden;
};
