#pragma once

#include "documents/U_ReglasVentana.h"

#include "app/U_CajaCodigo.h"
#include "app/U_Formulario.h"
#include "app/U_MaestraMD.h"
#include "app/U_Ventanas.h"
#include "platform/report/Report.h"
#include "platform/ui/DBGrid.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QGroupBox;
class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class TGLobalAC;

namespace data {
class ClientDataSet;
class DataSource;
} // namespace data
namespace ui {
class DBEdit;
class DBMemo;
struct GridColumn;
} // namespace ui

// The code boxes of the document windows: services by CODSERVI, third parties by NIT, locations
// by CODUBICA, each held in the given column of the header or the line.
TCajaCodigo::Tabla CajaServicio(const char* columna);
TCajaCodigo::Tabla CajaTercero(const char* columna);
TCajaCodigo::Tabla CajaUbicacion(const char* columna);

// The rows of a document's prefix under the caption "Prefijo", in the panel "pnPrefijo": the box
// `caja` bound to CODPREFIJO, upper case, and its picker button "btnPrefijo"; the rows that follow.
std::vector<TFormulario::TCampo> CamposPrefijo(const char* caja, std::initializer_list<TFormulario::TCampo> siguientes);

// What the document windows and the novelty window share of their boxes and keys.
// The action a navigator button starts, as the windows' guards take it.
TAccionDocumento AccionDeBoton(ui::NavigateButton boton);
// The "..." button beside a code box, named, which the focus does not reach.
QToolButton* BotonCaja(QWidget* padre, const char* nombre);
// A box with its button and label side by side, the row as high as the box; a label takes the
// row's free width.
QWidget* FilaCampos(QWidget* padre, std::initializer_list<QWidget*> widgets);
// A box bound to a field of the source, named.
ui::DBEdit* EditorCampo(QWidget* padre, const char* nombre, data::DataSource* fuente, const char* campo);
// A command button added to the row's layout, which neither Return nor the focus reaches.
QPushButton* BotonComando(QWidget* fila, const char* nombre, const QString& texto);
// The kind's posting routine of the engine followed, once it completed the posting or the
// reversal, by `despues` (the asset card's rows refreshed).
TRutinaAsiento RutinaRefrescando(TGLobalAC& globalAC, TRutinaTabla rutina, std::function<void()> despues);
// The asset picker "TMaterial" shown for the box: whether an asset was chosen, its code then in the
// box; the focus back in the box.
bool ElegirArticulo(TGlobalC& global, QLineEdit* caja);
// The prefix picker "TPrefijo" shown for the box: the code chosen, if any; the focus back in the box.
std::optional<QString> ElegirPrefijo(TGlobalC& global, QWidget* caja);
// The prefix button of a document: while the document is edited and its prefix box is open, the
// prefix picked is written into the record and its exit rule run.
void BotonPrefijo(TGlobalC& global, data::ClientDataSet* ds, QWidget* caja, bool editando,
                  const std::function<void()>& salida);
// A new document's prefix: the kind's fixed one, when it has one, written with its box and button
// locked, its exit rule run and the focus on `siguiente`; without one the focus on the prefix box.
void PrefijoDocumentoNuevo(data::ClientDataSet& ds, const QString& prefijo, QWidget* caja, QWidget* boton,
                           const std::function<void()>& salida, QWidget* siguiente);

// The window of a movement document kind: the base document form with what every kind adds, its
// texts, rights and differences taken from the kind's parameters (U_ParametrosDocumento) and its
// decisions from TReglasVentana. It is the view of the kind's record rules, which read its code
// boxes and call back ActualizaLookup, ActualizaLookupDe and ActualizarTot. A kind's window adds
// its code boxes (CajaCabecera, CajaLinea), its Return orders, its option buttons and its prints.
// Posting and reversal call the kind's routine of the engine, or the one given.
class TfrmDocumento : public TfrmMaestraMD, public TDocumentoPeriodo {
    Q_OBJECT
public:
    TfrmDocumento(TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos,
                  const TParametrosDocumento& parametros, TRutinaAsiento rutina = {}, QWidget* parent = nullptr);
    ~TfrmDocumento() override;

    // The header's code boxes and names from the current header, then the prefix lock.
    virtual void ActualizaLookup();
    // The line's asset and location from the current line.
    virtual void ActualizaLookupDe();
    // The document's total made the sum of its lines, the header refreshed.
    bool ActualizarTot(const QString& transaId);
    // The header search of the search box's text in the chosen field, then ActualizaLookup.
    void bbtnBuscarClick() override;
    // After a change of working period: that month's documents, "*" searched again.
    void ReactivarPeriodo(const TPeriodo& periodo) override;

    TReglasVentana& Reglas() noexcept { return m_reglas; }

    ui::DBEdit* DBPrefijo;
    QToolButton* btnPrefijo;
    ui::DBEdit* DBFecha;
    QGroupBox* gtrd;
    ui::DBEdit* DBRetendoc;
    ui::DBEdit* DBDetalle;
    ui::DBMemo* DBRegistro;
    ui::DBEdit* DBCostot;
    ui::DBEdit* DBFechasentad;
    QLineEdit* EdArticulo;
    QToolButton* btnArticulo;
    QLabel* lblArticulo;
    QLabel* lblSerial;
    ui::DBEdit* DBCostou;
    QPushButton* btnAsentar;
    QPushButton* btnReversar;
    QPushButton* btnVer;
    QPushButton* btnUno;
    QPushButton* btnVerTemp;
    QPushButton* btnImprimir;
    QAction* Asentar1;
    QAction* Reversar1;
    QAction* VerTodos1;

protected:
    // A code box of the header (added to the header fields) or of the line; `nueva`: only a new
    // document fills it.
    TCajaCodigo& CajaCabecera(const QString& etiqueta, const char* caja, const char* boton, const char* nombre,
                              TCajaCodigo::Tabla tabla, bool nueva);
    TCajaCodigo& CajaLinea(const QString& etiqueta, const char* caja, const char* boton, const char* nombre,
                           TCajaCodigo::Tabla tabla);
    // The header's other fields after the kind's boxes, and the line's value after its fields.
    void TerminarCampos();
    // The orders in which Return moves through the header's and the line's fields.
    void OrdenCabecera(QList<QWidget*> orden) { m_ordenCabecera = std::move(orden); }
    void OrdenLinea(QList<QWidget*> orden) { m_ordenLinea = std::move(orden); }
    QPushButton* BotonOpcion(const char* nombre, const QString& texto);
    // The lists' columns: the header's prefix, number and date, the kind's own columns (field and
    // title), its total and posting date and the kind's last ones; the line's code (titled
    // `codigo`), asset and value.
    void ColumnasListas(const QList<ui::GridColumn>& propias, const QList<ui::GridColumn>& finales = {},
                        const QString& codigo = QStringLiteral("Código"));
    // The boxes only a new document fills, and the prefix, enabled or not.
    void HabilitarNuevas(bool habilitar);
    // The focus after a command: the list or the search box.

    // Leaving a code box: its name; a kind adds what its boxes propose.
    virtual void CajaSalida(TCajaCodigo& caja);
    // The caption of the number box.
    void EtiquetaNumero(const QString& texto);
    // The picker of a code box (Space or its button), only while its record is changed.
    virtual void AbrirSelector(TCajaCodigo& caja);
    // The asset picker of a line.
    virtual void SelectorArticulo();
    // Leaving the line's asset box: the asset's name, its code for a barcode typed, and while the
    // line is changed its value; the asset found, if any.
    virtual std::optional<TArticuloLinea> ArticuloSalida();
    // The location picker of a line's location box, only while the line is changed; then its name.
    void SelectorUbicacion(TCajaCodigo& caja);
    // After a picker of the line's asset: the focus back in the box and the code chosen written
    // into it and taken as if typed; the selected code cleared.
    void ArticuloElegido();
    // A location box left with a code no location has: "¡Ubicación no existe!" as its name.
    static void UbicacionInexistente(TCajaCodigo& caja);
    // An edit of the header started: what the kind locks.
    virtual void AlEditar();
    // The kind's prints.
    virtual void Imprimir() {}
    // An asset entered into the line being changed, its value set.
    virtual void AlArticulo(const QString& matId) { Q_UNUSED(matId); }
    // Shows or hides a field of the header or the line with its caption.
    void MostrarCampo(QWidget* campo, bool visible);
    // After a completed posting (asentar) or reversal, the header refreshed.
    virtual void AlAsentar(bool asentar) { Q_UNUSED(asentar); }
    // The asset checklist: the import of the candidates the restriction allows ({"servicio": id}
    // or {"responsable": id}), then the total and the lines refreshed; the removal of the
    // document's own assets, then the lines and the header refreshed.
    // `total` false leaves the document's total as it was (the next line change or the posting
    // rewrites it).
    void Importar(const QVariantMap& restriccion, bool total = true);
    void Quitar();
    // A print of the posted current document: the layout `archivo` over the dataset `conjunto` (and
    // "Data2", the same rows) the kind's statement opened on the document (`abrir`), named `nombre`; for an act
    // (`encabezado` its print-header code) the print-header dialog first, however it is closed. The kind's own
    // variables (`propias`, made from the opened rows) are asked first.
    void ImprimirDocumento(const std::function<void(data::ClientDataSet&, const QString&)>& abrir,
                           const QString& archivo, const QString& nombre, const QString& encabezado = {},
                           bool todasLasVariables = true,
                           const std::function<report::VariableHandler(const data::ClientDataSet&)>& propias = {},
                           const QString& conjunto = QStringLiteral("Data1"));
    // The label of a box of the header or the line.
    void EtiquetaCampo(QWidget* campo, const QString& texto);
    // The focus back in a box refused while it was left, once the move away has ended.
    static void Reenfocar(QWidget* campo);
    // A service box left while the header is changed proposes the service's responsible in the
    // third-party box (cleared when the service has none); a blank service proposes nothing.
    void ProponerResponsable(const TCajaCodigo& servicio, TCajaCodigo& tercero);

    void FormShow() override;
    void btnListaClick() override;
    void btnListaDeClick() override;
    void DBNavigatorBeforeAction(ui::NavigateButton boton) override;
    void DBNavigatorClick(ui::NavigateButton boton) override;
    void DBNavigatorDeBeforeAction(ui::NavigateButton boton) override;
    void DBNavigatorDeClick(ui::NavigateButton boton) override;
    bool AplicarFiltro(const QString& texto) override;
    bool AplicarFiltroDe(const QString& texto) override;
    bool CampoDeKeyDown(QWidget* campo, QKeyEvent* tecla) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

    TGlobalC& m_global;
    TGLobalAC& m_globalAC;
    TDatosDocumentos& m_datos;
    TReglasVentana m_reglas;

private:
    // The parts of the window as it is made: the base's fields (the retention's box bound where
    // the kind keeps one), and the commands.
    void CrearCampos(bool retencion);
    void CrearComandos();
    void PrefijoSalida();
    void VerClick();
    void AsentarClick(bool asentar);
    void Coincidencia(int paso);
    TCajaCodigo* CajaDe(const QObject* w) const;
    bool Siguiente(const QList<QWidget*>& orden, QWidget* campo);

    std::vector<std::unique_ptr<TCajaCodigo>> m_cajas;
    std::vector<TCajaCodigo*> m_nuevas;
    std::vector<TCajaCodigo*> m_cajasLinea;
    QList<QWidget*> m_ordenCabecera;
    QList<QWidget*> m_ordenLinea;
    std::vector<int> m_coincidencias;
    int m_coincidencia = -1;
};
