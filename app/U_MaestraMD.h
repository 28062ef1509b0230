#pragma once

#include "app/U_ListaBusqueda.h"
#include "platform/interaction/qt/WidgetView.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QMenu;
class QTabWidget;
class TGlobalC;

// Base window of the documents: a header dataset shown as a list or as one document, and below
// the document its lines, on the page "Detalle de Documento", as a list or as one line. Each part
// is one list-and-search component (TListaBusqueda), as the catalogue's list is: its navigator,
// search box and search column and the keys of the catalogues. Inserting or
// editing the header locks the lines page and the command panel; inserting or editing a line
// locks the header and the command panel. A document window binds both datasets (Enlazar,
// EnlazarDe), gives the search columns of both, adds its fields and its commands (pnOpciones),
// binds btnAntBusqueda and btnSigBusqueda and extends the handlers below, calling the base's.
// The window is the view of its rules: they read and set its unbound boxes by name.
class TfrmMaestraMD : public QWidget, public interaction::WidgetView {
    Q_OBJECT
public:
    explicit TfrmMaestraMD(TGlobalC& global, QWidget* parent = nullptr);
    ~TfrmMaestraMD() override;

    // Binds the header's navigator, grid and EdCampo1 (to the document's key field).
    void Enlazar(data::DataSource* fuente, const QString& campoCodigo);
    // Binds the lines' navigator, grid and EdCampo1De (to the line's key field).
    void EnlazarDe(data::DataSource* fuente, const QString& campoCodigo);
    void ColumnasBusqueda(const QList<TColumnaBusqueda>& columnas);
    void ColumnasBusquedaDe(const QList<TColumnaBusqueda>& columnas);
    // Adds a field of the document under EdCampo1, or of the line under EdCampo1De.
    void AgregarCampo(const QString& etiqueta, QWidget* campo);
    void AgregarCampoDe(const QString& etiqueta, QWidget* campo);
    // A strip under the header list (the current document's notes, say), shown while the list
    // shows and hidden with the document.
    void AgregarPieLista(QWidget* pie);
    data::ClientDataSet* DataSet() const;
    data::ClientDataSet* DataSetDe() const;

    // Header in list mode (grid) or document mode (fields and lines page); lines in list mode
    // (grid) or record mode (fields).
    bool ModoLista() const;
    bool ModoListaDe() const;
    // Whether the document, or its line, is being inserted or edited.
    bool Editando() const;
    bool EditandoDe() const;
    // 1 while the list shows or a record is inserted or edited, 0 while a record shows idle.
    int Estado() const noexcept;
    int EstadoDe() const noexcept;
    bool KeyPreview() const noexcept { return m_keyPreview; }
    int ColumnaBusqueda() const noexcept;
    int ColumnaBusquedaDe() const noexcept;
    const QString& DescripcionFiltro() const noexcept;
    const QString& DescripcionFiltroDe() const noexcept;

    // The messages shown when a search of the header or of the lines finds nothing.
    QString MensajeNoEncontrado = QStringLiteral("Dato no Encontrado!!!");
    QString MensajeNoEncontradoDe = QStringLiteral("Dato no Encontrado!!!");
    void setTitulo(const QString& titulo);

    // A further detail area on `pagina`, added to the page control after the lines page with its
    // caption: the navigator, list button, search box, search column and search button on its bar
    // and its grid or one row's fields under its key field, named as the lines' controls with
    // `sufijo` in place of "De". It behaves as the lines page does: its navigator refuses every
    // action while the header number is blank ("Debe Insertar primero el encabezado del
    // documento") and a delete while its key field is blank; an insert or edit shows its fields and
    // locks the header (the command panel stays as it is) until the row is saved or cancelled; its
    // search box, grid and fields take the lines' keys. The window extends the Area* handlers.
    TListaBusqueda& AgregarAreaDetalle(QWidget* pagina, const QString& titulo, const QString& sufijo,
                                       const QString& nombreColumna, const QString& etiquetaClave);
    // Binds the area's navigator, grid and key field; a row saved or cancelled otherwise than by
    // its navigator (a key, a rule) gives the header back at once.
    void EnlazarArea(TListaBusqueda& area, data::DataSource* fuente, const QString& campoCodigo);
    // The detail list a page of the page control shows (the lines' on pagina1); nullptr for none.
    TListaBusqueda* AreaDePagina(const QWidget* pagina) const;

    // Shows the current document with its lines, or the list of documents; the document export
    // walks the documents through them.
    void VerDocumento();
    void VerLista();

    // The document export behind btnGridExcel, given by the program: the window asks first
    // whether the lines go too and passes the answer on. The button stays disabled while there
    // is none.
    using Exportador = std::function<void(TfrmMaestraMD&, bool conDetalles)>;
    static void AsignarExportador(Exportador exportador);
    // The program's export: a workbook of the documents as their grids show them, each followed
    // by its lines when they go too.
    static Exportador ExportadorExcel();

    QWidget* PnBarra;
    ui::DBNavigator* DBNavigator;
    QToolButton* btnLista;
    QLabel* lblBuscar;
    QLineEdit* EdBuscar;
    QLabel* Label2;
    QComboBox* cboxBuscar;
    QPushButton* bbtnBuscar;
    QToolButton* btnGridExcel;
    QLabel* lbltitulo;
    QWidget* ScBoxDatos;
    ui::DBGrid* DBGdDatos;
    QWidget* pnCampos;
    ui::DBEdit* EdCampo1;
    QTabWidget* paginas;
    QWidget* pagina1;
    QWidget* pnBarraDet;
    ui::DBNavigator* DBNavigatorDe;
    QToolButton* btnListaDe;
    QToolButton* btnAntBusqueda;
    QToolButton* btnSigBusqueda;
    QLabel* Label3;
    QLineEdit* EdBuscarDe;
    QLabel* Label4;
    QComboBox* CboxBuscarDe;
    QPushButton* bbtnBuscarDe;
    QWidget* ScBoxDatosDe;
    ui::DBGrid* DBGdDatosDe;
    QWidget* pnCamposDe;
    ui::DBEdit* EdCampo1De;
    QWidget* pnOpciones;
    QMenu* Popmenu;

protected:
    // The header's handlers.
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
    virtual void PnBarraEnter();
    virtual bool DBGdDatosKeyDown(QKeyEvent* tecla);
    virtual void btnGridExcelClick();
    // The lines' handlers.
    virtual void paginasEnter();
    virtual void btnListaDeClick();
    virtual void DBNavigatorDeBeforeAction(ui::NavigateButton boton);
    virtual void DBNavigatorDeClick(ui::NavigateButton boton);
    virtual bool DBGdDatosDeKeyDown(QKeyEvent* tecla);
    virtual bool DBGdDatosDeKeyPress(QKeyEvent* tecla);
    virtual void EdBuscarDeEnter();
    virtual bool EdBuscarDeKeyDown(QKeyEvent* tecla);
    virtual void bbtnBuscarDeClick();
    virtual bool Teclas_ComunesDe(QKeyEvent* tecla);
    virtual void CboxBuscarDeClick();
    virtual void ScBoxDatosDeEnter();
    // Shows only the documents, or the lines, whose search column begins with the text ("*"
    // shows them all); false, with the previous rows back, when none does.
    virtual bool AplicarFiltro(const QString& texto);
    virtual bool AplicarFiltroDe(const QString& texto);
    // The field handlers of the document and of the line while they are inserted or edited:
    // Return to the next field, F11 save, Esc cancel.
    virtual bool CampoKeyDown(QWidget* campo, QKeyEvent* tecla);
    virtual bool CampoDeKeyDown(QWidget* campo, QKeyEvent* tecla);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The window's keys, which act wherever the focus is in the window.
    TTeclasVentana& TeclasVentana() noexcept { return m_teclas; }
    // The keys of the header's boxes while the record is changed (TeclaDeCabecera), run before the
    // base's own field keys.
    void TeclasCabecera(TTeclasCabecera teclas) { m_cabecera = std::move(teclas); }
    // The line's asset box and the labels that name the asset: a new line clears them and starts
    // in the box, an edited line starts in the box.
    void CajaArticuloDe(QLineEdit* caja, const QList<QLabel*>& etiquetas);
    // The keys of that box while the line is changed: Space opens the asset picker (Elegir), Return
    // runs the box's exit rule (Salida) and, when it takes the asset, moves on to the next box;
    // Return in the line's last box, when one is given, saves the line.
    struct TTeclasArticulo {
        std::function<void()> Elegir;
        std::function<bool()> Salida;
        QWidget* Siguiente = nullptr;
        QWidget* Ultima = nullptr;
    };
    void TeclasArticuloDe(TTeclasArticulo teclas) { m_teclasArticulo = std::move(teclas); }
    // The focus on the documents' grid in list mode, else on the search box.
    void EnfocarLista();
    // The same, reached through the search box (list mode) or the search button (a document
    // shown), so that the search box's entry and exit rules run on the way.
    void EnfocarBuscando();
    // The focus on the lines' grid in list mode, else on their search box.
    void EnfocarLineas();
    // A document action refused by the window's guard: the focus back as EnfocarLista puts it, and
    // the action aborted.
    [[noreturn]] void RehusarCabecera();
    // A line action refused by the window's guard: the focus back as EnfocarLineas puts it, and the
    // action aborted.
    [[noreturn]] void RehusarLinea();

    const QList<TColumnaBusqueda>& Columnas() const noexcept;
    const QList<TColumnaBusqueda>& ColumnasDe() const noexcept;

    // The handlers of a further detail area, each given the area.
    virtual void AreaBeforeAction(TListaBusqueda& area, ui::NavigateButton boton);
    virtual void AreaClick(TListaBusqueda& area, ui::NavigateButton boton);
    virtual void AreaListaClick(TListaBusqueda& area);
    virtual void AreaBuscarClick(TListaBusqueda& area);
    // The area's search: its rows whose search column begins with the text; false when none does.
    virtual bool AreaFiltro(TListaBusqueda& area, const QString& texto);
    virtual bool AreaGridKeyDown(TListaBusqueda& area, QKeyEvent* tecla);
    virtual bool AreaBuscarKeyDown(TListaBusqueda& area, QKeyEvent* tecla);
    virtual bool Teclas_ComunesArea(TListaBusqueda& area, QKeyEvent* tecla);
    virtual bool CampoAreaKeyDown(TListaBusqueda& area, QWidget* campo, QKeyEvent* tecla);
    // The area's fields given back to browsing: header unlocked, search enabled.
    void LiberarArea(TListaBusqueda& area);
    // The focus on the area's grid in list mode, else on its search box.
    void EnfocarArea(TListaBusqueda& area);

private:
    // The header's list or document mode; the lines page shows with the document.
    void ponerModo(bool lista);
    // Ctrl+J and Ctrl+K press the previous and next line search buttons.
    bool teclasBusquedaLineas(QKeyEvent* tecla);
    void volverAlGrid();
    void enfocarBusqueda();
    // The lines return to their grid when they show a line.
    void lineasAlGrid();
    void enfocarBusquedaDe();
    void resaltar(bool lineas);
    bool editandoArea() const;

    TGlobalC& m_global;
    // The header's list and the lines' list.
    std::unique_ptr<TListaBusqueda> m_enc;
    std::unique_ptr<TListaBusqueda> m_det;
    // The further detail areas and their pages.
    std::vector<std::pair<QWidget*, std::unique_ptr<TListaBusqueda>>> m_areas;
    TListaBusqueda* areaDe(const QWidget* w) const;
    QString m_titulo;
    QWidget* m_pieLista = nullptr;
    TTeclasVentana m_teclas;
    std::optional<TTeclasCabecera> m_cabecera;
    QLineEdit* m_articuloDe = nullptr;
    std::optional<TTeclasArticulo> m_teclasArticulo;
    QList<QLabel*> m_etiquetasArticuloDe;
    bool m_keyPreview = true;
    bool m_enLineas = false;
};
