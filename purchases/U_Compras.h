#pragma once

#include "purchases/U_ReglasCompras.h"

#include "app/U_CajaCodigo.h"
#include "app/U_MaestraMD.h"
#include "app/U_Ventanas.h"

#include <QList>

#include <memory>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class TAsentarVentanaCompra;
class TDatosCompras;
class TFormulario;
class TGLobalAC;
class TGlobalI;
class TImprimirCompra;
class TListaBusqueda;

namespace ui {
class DBEdit;
class DBMemo;
} // namespace ui

// "Compras": the purchase invoices on the document base form, the view of TDatosCompras. The
// header holds the prefix, number, dates, the supplier and receiver, the payment selector with its
// cash and credit panels, the rates and withholdings and the totals; its code boxes are unbound and
// the header's save rule reads them. Three pages follow: the lines ("Detalle de Documento   "), the
// payment forms of a purchase paid several ways ("Forma de Pago", shown only for "MU") and the
// withholding and discount concepts ("  Retenciones   "). The decisions are TReglasCompras'; the
// record rules call back the captions through the data module's window hooks.
class TCompras : public TfrmMaestraMD, public TDocumentoPeriodo {
    Q_OBJECT
    // The header's fields, built from their table before the code boxes below are taken from it.
    std::unique_ptr<TFormulario> m_campos;

public:
    TCompras(TGlobalC& global, TGLobalAC& globalAC, TGlobalI& motor, TDatosCompras& datos, QWidget* parent = nullptr);
    ~TCompras() override;

    // The header's code boxes, captions and panels from the current header.
    void ActualizaLookup();
    // The line's article, unit, foreign price and captions from the current line.
    void ActualizaLookupDe();
    // The base price editable only while the unit price and the quantity both read 0.
    void MostrarPrecioBase();
    // The concept line's code and description, and the tab adapted to its withholding type.
    void ActualizaLookupDto();
    void MostrarRet();
    // The payment form's boxes and panels from the current payment row; the sum of the rows and
    // its difference from the net value.
    void Act_DCompraLookup2();
    void MostrarTotalFP();
    void MostrarDif();
    // The header search of the search box's text in the chosen field, then the captions.
    void bbtnBuscarClick() override;
    // After a change of working period: that month's invoices, "*" searched again.
    void ReactivarPeriodo(const TPeriodo& periodo) override;

    TReglasCompras& Reglas() noexcept { return m_reglas; }

    // The header.
    ui::DBEdit* EdCodPrefijo;
    QToolButton* btnPrefijo;
    ui::DBEdit* EdFecha;
    ui::DBEdit* EdNroFacProv;
    TCajaCodigo Proveedor;
    QCheckBox* ChkImportacion;
    TCajaCodigo Recibe;
    QComboBox* cmbFormapago;
    QWidget* PContado;
    TCajaCodigo Banco;
    ui::DBEdit* DBTipDocum;
    ui::DBEdit* DBDocumento;
    QWidget* PCredito;
    ui::DBEdit* DBPlazo;
    ui::DBEdit* DBFecVen;
    TCajaCodigo Concepto;
    ui::DBMemo* DBObservaciones;
    QWidget* PnTasa;
    ui::DBEdit* DBfactorConv;
    ui::DBEdit* DBRFte;
    TCajaCodigo Ica;
    QLabel* lblRetIca;
    ui::DBEdit* DBRIva;
    ui::DBEdit* DBfecemi;
    QWidget* Pncen;
    TCajaCodigo Centro;
    TCajaCodigo Area;
    ui::DBEdit* DBText1;
    ui::DBEdit* DBNroEntrada;
    QWidget* Pntot;
    QLabel* lblSimplificado;
    QLabel* lblfp1;
    QLabel* lblTotalFP;
    QLabel* lbldif;
    QLabel* lblDiferencia;
    // The line.
    QLineEdit* EdArticulo;
    QToolButton* BtnArticulo;
    QLabel* LbNomArticulo;
    QComboBox* cmbTipund;
    QLabel* lbUnd;
    ui::DBEdit* DBCantidad;
    ui::DBEdit* DBVrUnidad;
    QLineEdit* EdTasaConvDet;
    QLabel* lbmoneda;
    ui::DBEdit* DBDcto;
    QWidget* pndtoadic;
    ui::DBEdit* edPorcIva;
    ui::DBEdit* edPorcICO;
    ui::DBEdit* DBPreciobase;
    QLabel* lblPreciobase;
    // The concepts' page.
    QWidget* pagina2;
    TListaBusqueda* Conceptos;
    QLineEdit* EdCampo1De1;
    QToolButton* Btnconcepto;
    QLabel* Lblnomconcep;
    ui::DBEdit* DBBaseret;
    ui::DBEdit* DBPorcRet;
    QLabel* Label41;
    QGroupBox* grpporiva;
    ui::DBEdit* DBPorIva;
    ui::DBEdit* DBvalordto;
    // The payment forms' page.
    QWidget* ScBoxDatosDe2;
    TListaBusqueda* Pagos;
    QLineEdit* EdFormaPago;
    QToolButton* BtnFormaPago;
    QLabel* Lblnomfp;
    QLineEdit* EdValor;
    QWidget* pnFPContado;
    ui::DBEdit* DBTipoDoc;
    ui::DBEdit* DBDocumento1;
    QLineEdit* EdTerFP;
    QToolButton* BtnTerFP;
    QLabel* lblNomTerFP;
    QWidget* pnFPtarcred;
    ui::DBEdit* Edvriva;
    QLabel* lblsubtotal;
    QWidget* pnFPCredito;
    ui::DBEdit* DBPlazoFP;
    ui::DBEdit* DBFecVence;
    ui::DBEdit* DBVrPronPag;
    QWidget* pnMonedaExt;
    ui::DBEdit* DBValor;
    ui::DBEdit* DBEdit1;
    // The commands.
    QPushButton* BtnVer;
    QPushButton* BtnUno;
    QPushButton* BtnScript;
    // "Importar Artículos de Documentos": the pending lines of posted orders.
    QPushButton* BtnImportar;
    QAction* VerTodosLosPeriodos1;
    // The line grid's pop-up menu (Space in the grid), for the commands on the current line.
    QMenu* PopMenuDe;
    // The asset coding of the current line and the additional costs of the current purchase.
    QAction* CodificarActivos1;
    QAction* DistribuirCostosAdicionales1;
    // The print of the current purchase (also Ctrl+I), of a range of purchases and, from the
    // list's pop-up menu, of the current purchase's equivalent invoice.
    QPushButton* btnImprimir;
    QPushButton* BtnRango;
    QAction* FacturaEquivalenteRgSimp1;
    // Posting and reversal of the current purchase: the buttons and the list's pop-up items, with
    // F2 and F3 in the grids and search boxes of every page.
    QPushButton* btnAsentar;
    QPushButton* btnReversar;
    QAction* Asentar1;
    QAction* Reversar1;
    TAsentarVentanaCompra& Asiento() noexcept { return *m_asiento; }

protected:
    void FormShow() override;
    void btnListaClick() override;
    void btnListaDeClick() override;
    void DBNavigatorBeforeAction(ui::NavigateButton boton) override;
    void DBNavigatorClick(ui::NavigateButton boton) override;
    void DBNavigatorDeBeforeAction(ui::NavigateButton boton) override;
    void DBNavigatorDeClick(ui::NavigateButton boton) override;
    bool AplicarFiltro(const QString& texto) override;
    bool AplicarFiltroDe(const QString& texto) override;
    void paginasEnter() override;
    void AreaBeforeAction(TListaBusqueda& area, ui::NavigateButton boton) override;
    void AreaClick(TListaBusqueda& area, ui::NavigateButton boton) override;
    void AreaListaClick(TListaBusqueda& area) override;
    void AreaBuscarClick(TListaBusqueda& area) override;
    bool AreaBuscarKeyDown(TListaBusqueda& area, QKeyEvent* tecla) override;
    bool AreaGridKeyDown(TListaBusqueda& area, QKeyEvent* tecla) override;
    bool CampoKeyDown(QWidget* campo, QKeyEvent* tecla) override;
    bool CampoDeKeyDown(QWidget* campo, QKeyEvent* tecla) override;
    bool CampoAreaKeyDown(TListaBusqueda& area, QWidget* campo, QKeyEvent* tecla) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    data::ClientDataSet& Cabecera() const;
    bool Editando() const;
    bool EditandoDe() const;
    static bool Cambiando(const data::ClientDataSet& ds);
    void Enfocar();
    void AplicarOpciones();
    // The unbound boxes of the header, the line, the concept and the payment form follow their
    // dataset: typed and chosen only while its record is inserted or edited.
    void CajasSoloEnEdicion();
    // The constructor's steps: the fields of the header, the line, the payment forms and the
    // concepts; the lists' columns; the commands; the boxes' actions and pickers; the rules' view of
    // the window; what the company's options show.
    void CamposCabecera();
    void CamposLinea();
    void CamposPagos();
    void CamposConceptos();
    void ColumnasListas();
    void Comandos();
    void ComandosAsiento();
    void ConectarCajas();
    void ConectarSelectores();
    void VistaDeReglas();
    void MostrarSegunEmpresa();
    // The payment selector's position applied to the header being changed, and its panels and
    // tab shown for a form of payment.
    void FormaPagoClick();
    void PanelesFormaPago(const QString& forma);
    void PrefijoSalida();
    void PlazoSalida();
    // The due date follows the term (not typed) while the term is not 0.
    void VencimientoFijo(bool fijo);
    void ProveedorSalida(TCajaCodigo& caja, const QString& inactivo);
    void IcaSalida();
    void Totales();
    void ArticuloSalida();
    void UnidadClick();
    void TasaDetSalida();
    void Recalcular();
    void ConceptoSalida();
    void ValorConceptoSalida();
    void FormaPagoSalida();
    void PlazoFPSalida();
    void Coincidencia(int paso);
    void PaginaPulsada(int indice);
    void VerClick();
    TCajaCodigo* CajaDe(const QObject* w);
    void AbrirSelector(TCajaCodigo& caja);
    bool Siguiente(const QList<QWidget*>& orden, QWidget* campo);
    double Neto() const;
    void btnImprimirClick();
    void BtnRangoClick();

    TGlobalC& m_global;
    TGLobalAC& m_globalAC;
    TGlobalI& m_motor;
    TDatosCompras& m_datos;
    TReglasCompras m_reglas;
    std::unique_ptr<TImprimirCompra> m_impresion;
    std::vector<int> m_coincidencias;
    int m_coincidencia = -1;
    QList<QWidget*> m_ordenLinea;
    // F2 posts and F3 reverses from a grid or search box.
    std::unique_ptr<TAsentarVentanaCompra> m_asiento;
};

// Registers TCompras under its class name, created on first use, maximised and non-modal.
void RegistrarCompras(TVentanas& ventanas, TGlobalC& global, TGLobalAC& globalAC, TGlobalI& motor,
                      TDatosCompras& datos);
