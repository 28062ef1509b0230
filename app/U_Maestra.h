#pragma once

#include "app/U_ListaBusqueda.h"
#include "platform/interaction/qt/WidgetView.h"

#include <QDialog>
#include <QList>

#include <memory>
#include <optional>

class QLabel;
class QMenu;
class TGlobalC;

// Base window of the catalogues: one dataset shown as a list (grid) or as one record (its
// fields), a navigator, a search box with its search column, the grid's pop-up menu and the
// keys every catalogue shares. The list, its search and the keys it shares with the document
// form are one list-and-search component (TListaBusqueda); the window adds the return and export
// buttons, the title line, the pop-up menu and the keys of its own. As a picker it is shown
// modally and leaves the chosen code in the state module. A catalogue window binds its dataset
// (Enlazar), gives its search columns, adds its fields with AgregarCampo and extends the handlers
// below, calling the base's. The window is the view of its rules: they read and set its unbound
// boxes by name.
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
    int Estado() const noexcept { return m_lista->Estado(); }
    bool KeyPreview() const noexcept { return m_keyPreview; }
    int ColumnaBusqueda() const noexcept { return m_lista->ColumnaBusqueda(); }
    // The active filter: "<column>=<text>", empty when every row shows.
    const QString& DescripcionFiltro() const noexcept { return m_lista->Busqueda().Descripcion(); }

    // Whether the window is shown as a picker: a double click on a row then chooses it, as Tab and
    // the export button do; otherwise a double click opens the record.
    void ModoSeleccion(bool seleccion) noexcept { m_seleccion = seleccion; }

    // The message shown when a search finds nothing.
    QString MensajeNoEncontrado = QStringLiteral("Dato no Encontrado!!!");
    // The title the window shows when no filter is active.
    void setTitulo(const QString& titulo);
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
    // A double click on the grid: the row chosen in a picker, the record opened otherwise.
    virtual void DBGdDatosDblClick();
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

    // The window's keys, which act wherever the focus is in the window.
    TTeclasVentana& TeclasVentana() noexcept { return m_teclas; }
    // The keys of the header's boxes while the record is changed (TeclaDeCabecera), run before the
    // base's own field keys.
    void TeclasCabecera(TTeclasCabecera teclas) { m_cabecera = std::move(teclas); }

    // The focus on the grid in list mode, else on the search box.
    void EnfocarLista();
    // A record action refused by the window's guard: the focus back as EnfocarLista puts it, and
    // the action aborted.
    [[noreturn]] void RehusarRegistro();
    // Clears the search text and gives the focus back to the grid with the form's keys seen first.
    void volverAlGrid();
    void elegirColumna(int indice);
    // Puts the active search aside: every row of the dataset shows under the window's title.
    void QuitarFiltro();
    // Centres the window on the screen.
    void Centrar();
    const QList<TColumnaBusqueda>& Columnas() const noexcept { return m_lista->Columnas(); }

public:
    void done(int result) override;

private:
    void enfocarBusqueda();

    TGlobalC& m_global;
    std::unique_ptr<TListaBusqueda> m_lista;
    QString m_titulo;
    TTeclasVentana m_teclas;
    std::optional<TTeclasCabecera> m_cabecera;
    bool m_keyPreview = true;
    bool m_seleccion = false;
};
