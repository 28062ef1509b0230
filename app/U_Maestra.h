#pragma once

#include "app/U_Excel.h"
#include "platform/interaction/qt/WidgetView.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"

#include <QDialog>
#include <QList>

#include <functional>

class QComboBox;
class QFormLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedLayout;
class QToolButton;
class TGlobalC;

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

// A key that starts the search text (InicioDeBusqueda) becomes it, in upper case, in the box;
// `enfocar` gives the box the focus and the caret goes to the end. False for any other key.
bool EmpezarBusqueda(QKeyEvent* tecla, QStringView extras, QLineEdit& busca, const std::function<void()>& enfocar);

// The keys of a list with its keys seen by the form: Return or Enter opens the record (abrir), Esc
// closes the window (cerrar). False for any other key.
bool TeclaDeLista(QKeyEvent* tecla, const std::function<void()>& abrir, const std::function<void()>& cerrar);

// The keys of a search box that the base forms share: Return or Enter presses its search button
// when that is the default one; Esc in the list goes back to the grid (alGrid), in a record clears
// the text or, when it is already empty, leaves the record (salirDelRegistro). False for any
// other key.
bool TeclaDeBusqueda(QKeyEvent* tecla, QLineEdit& busca, QPushButton& buscar, bool enLista,
                     const std::function<void()>& alGrid, const std::function<void()>& salirDelRegistro);

// What the search button does first: with a blank search text and a current record it edits the
// record and answers true; otherwise a text that is not blank goes to `filtrar`, and false.
bool EditarOFiltrar(const QLineEdit& busca, const QLineEdit& clave, ui::DBNavigator& navegador,
                    const std::function<bool(const QString&)>& filtrar);

// Whether the widget is the container or lies inside it.
bool DentroDe(const QWidget* w, const QWidget* contenedor);

// The keys of a record's fields while the record is inserted or edited: Return or Enter moves to
// the next field, F11 saves and Esc cancels through the navigator. False for any other key and
// while the record is not being edited.
bool TeclaDeCampo(ui::DBNavigator& navegador, QWidget* campo, QKeyEvent* tecla);

// Base window of the catalogues: one dataset shown as a list (grid) or as one record (its
// fields), a navigator, a search box with its search column, the grid's pop-up menu and the
// keys every catalogue shares. As a picker it is shown modally and leaves the chosen code in the
// state module. A catalogue window binds its dataset (Enlazar), gives its search columns, adds its
// fields with AgregarCampo and extends the handlers below, calling the base's. The window is the
// view of its rules: they read and set its unbound boxes by name.
class TfrmMaestra : public QDialog, public interaction::WidgetView {
    Q_OBJECT
public:
    explicit TfrmMaestra(TGlobalC& global, QWidget* parent = nullptr);
    ~TfrmMaestra() override;

    // Binds the navigator, the grid and EdCampo1 (to the code field) to the window's data source.
    void Enlazar(data::DataSource* fuente, const QString& campoCodigo);
    void ColumnasBusqueda(const QList<TColumnaBusqueda>& columnas);
    // Adds a field of the record panel under EdCampo1.
    void AgregarCampo(const QString& etiqueta, QWidget* campo);
    data::ClientDataSet* DataSet() const;

    bool ModoLista() const;
    // Whether a record is being inserted or edited.
    bool Editando() const;
    // 1 while the list is shown or a record is inserted or edited, 0 while a record is shown idle.
    int Estado() const noexcept { return m_estado; }
    bool KeyPreview() const noexcept { return m_keyPreview; }
    int ColumnaBusqueda() const noexcept { return m_columna; }
    // The active filter: "<column>=<text>", empty when every row shows.
    const QString& DescripcionFiltro() const noexcept { return m_busqueda.Descripcion(); }

    // The message shown when a search finds nothing.
    QString MensajeNoEncontrado = QStringLiteral("Dato no Encontrado!!!");
    // The title the window shows when no filter is active.
    void setTitulo(const QString& titulo);
    // The columns a grid shows, for its spreadsheet export.
    static QList<TColumnaExcel> ColumnasExcel(const ui::DBGrid& grid);
    // The name an export of the window is given: its title, else its class name.
    QString NombreExportacion() const;

    QWidget* PnBarra;
    ui::DBNavigator* DBNavigator;
    QToolButton* btnLista;
    QToolButton* btnExporta;
    QToolButton* GridExcel;
    QLabel* lblBuscar;
    QLineEdit* EdBuscar;
    QLabel* Label2;
    QComboBox* cboxBuscar;
    QPushButton* bbtnBuscar;
    QLabel* lbltitulo;
    QWidget* ScBoxDatos;
    ui::DBGrid* DBGdDatos;
    QWidget* pnCampos;
    ui::DBEdit* EdCampo1;
    QMenu* popMenu;

protected:
    // The handlers, by the event they serve.
    virtual void FormShow();
    virtual void FormClose();
    virtual void btnListaClick();
    virtual void DBNavigatorBeforeAction(ui::NavigateButton boton);
    virtual void DBNavigatorClick(ui::NavigateButton boton);
    virtual bool FormKeyDown(QKeyEvent* tecla);
    virtual bool FormKeyPress(QKeyEvent* tecla);
    virtual void EdBuscarEnter();
    virtual void EdBuscarExit();
    virtual bool EdBuscarKeyDown(QKeyEvent* tecla);
    virtual void bbtnBuscarClick();
    virtual void cboxBuscarClick();
    virtual bool Teclas_Comunes(QKeyEvent* tecla);
    virtual void ScBoxDatosEnter();
    virtual bool DBGdDatosKeyDown(QKeyEvent* tecla);
    // Exports the grid's columns and rows to a workbook opened with the spreadsheet program.
    virtual void GridExcelClick();
    // Returns the current record's code to the caller through the state module and closes.
    virtual void btnExportaClick();
    // Shows only the rows whose search column begins with the text ('%' matches any run of
    // characters, "*" alone shows every row), ordered by that column; false, with the previous
    // rows back, when none does.
    virtual bool AplicarFiltro(const QString& texto);

    // The field handlers of the record panel while a record is inserted or edited: Return to the
    // next field, F11 save, Esc cancel.
    virtual bool CampoKeyDown(QWidget* campo, QKeyEvent* tecla);

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Clears the search text and gives the focus back to the grid with the form's keys seen first.
    void volverAlGrid();
    void elegirColumna(int indice);
    // Puts the active search aside: every row of the dataset shows under the window's title.
    void QuitarFiltro();
    // Centres the window on the screen.
    void Centrar();
    const QList<TColumnaBusqueda>& Columnas() const noexcept { return m_columnas; }

public:
    void done(int result) override;

private:
    void ponerModo(bool lista);
    void ponerKeyPreview(bool on) { m_keyPreview = on; }
    void habilitarBusqueda(bool on);
    void enfocarBusqueda();

    TGlobalC& m_global;
    QStackedLayout* m_paginas;
    QFormLayout* m_campos;
    QList<TColumnaBusqueda> m_columnas;
    TBusqueda m_busqueda;
    QString m_titulo;
    int m_columna = 0;
    int m_estado = 1;
    bool m_keyPreview = true;
};
