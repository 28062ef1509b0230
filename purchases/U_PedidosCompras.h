#pragma once

#include "app/U_CajaCodigo.h"
#include "app/U_MaestraMD.h"
#include "platform/ui/FieldLink.h"

#include <QList>

class QAction;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TDatosPedidos;
class TVentanas;

namespace ui {
class DBEdit;
class DBMemo;
} // namespace ui

// "Pedidos de Compras": the purchase orders of the month that was the working month when the window
// was made, on the document base form, with their lines. The header holds the prefix and number,
// the date, the supplier and the receiver, the payment (cash with its bank and document, or credit
// with its term and due date), the order reference, the observations, the exchange rate, the
// withholdings, the cost centre and the totals; a line its article, unit, quantity, discount, unit
// price (or the price in the foreign currency) and VAT rate. It is the view of TDatosPedidos, which
// holds the rules and calls back its refills.
class TPedidosCompras : public TfrmMaestraMD {
    Q_OBJECT
public:
    TPedidosCompras(TGlobalC& global, TDatosPedidos& datos, QWidget* parent = nullptr);
    ~TPedidosCompras() override;

    // The header's code boxes, names and panels from the current order.
    void ActualizaLookup();
    // The line's article, unit and foreign price from the current line.
    void ActualizaLookupDe();

    ui::DBEdit* EdCodPrefijo;
    QToolButton* btnPrefijo;
    ui::DBEdit* EdFecha;
    ui::DBEdit* DBText1;
    QLabel* pnanulado;
    TCajaCodigo Proveedor;
    TCajaCodigo Vendedor;
    QComboBox* cmbFormapago;
    QWidget* PCredito;
    ui::DBEdit* DBPlazo;
    ui::DBEdit* DBFecVen;
    QWidget* PContado;
    TCajaCodigo Banco;
    ui::DBEdit* DBTipDocum;
    ui::DBEdit* DBDocumento;
    QWidget* pnPedido;
    QLineEdit* Edpedido;
    ui::DBMemo* DBObservaciones;
    // Under the list, the current order's observations.
    QWidget* pnObservLista;
    QPlainTextEdit* DBObservLista;
    QWidget* PnTasa;
    ui::DBEdit* DBfactorConv;
    ui::DBEdit* DBRFte;
    TCajaCodigo TipoIca;
    ui::DBEdit* lbretica;
    ui::DBEdit* DBRIva;
    TCajaCodigo Centro;
    QLabel* lblRegSimp;
    QWidget* pnTotales;
    TCajaCodigo Articulo;
    QComboBox* cmbTipund;
    QLabel* lbUnd;
    ui::DBEdit* DBCantidad;
    ui::DBEdit* DBDcto;
    ui::DBEdit* DBVrUnidad;
    QLineEdit* EdTasaConvDet;
    QLineEdit* edPorcIva;
    QPushButton* btnAsentar;
    QPushButton* btnReversar;
    QPushButton* btnImprimir;
    QPushButton* BtnScript;
    QPushButton* btnCopiar;
    QPushButton* btnObsmat;
    QAction* Asentar1;
    QAction* Reversar1;
    QAction* Copiar1;
    QAction* ResumenFacturado1;
    QAction* Observaciones1;
    QAction* CerrarPedido1;
    QAction* ObservacionesArticulo1;

protected:
    void FormShow() override;
    void FormClose() override;
    void btnListaClick() override;
    void btnListaDeClick() override;
    void DBNavigatorBeforeAction(ui::NavigateButton boton) override;
    void DBNavigatorClick(ui::NavigateButton boton) override;
    void DBNavigatorDeBeforeAction(ui::NavigateButton boton) override;
    void DBNavigatorDeClick(ui::NavigateButton boton) override;
    bool AplicarFiltro(const QString& texto) override;
    bool AplicarFiltroDe(const QString& texto) override;
    bool CampoKeyDown(QWidget* campo, QKeyEvent* tecla) override;
    bool CampoDeKeyDown(QWidget* campo, QKeyEvent* tecla) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The parts of the window as it is made.
    void CrearCabecera();
    void CrearTotales();
    void CrearLista();
    void CrearLinea();
    void CrearComandos();
    void ConectarCajas();

    data::ClientDataSet& Cabecera() const;
    data::ClientDataSet& Lineas() const;
    bool Editando() const;
    bool EditandoDe() const;
    bool HayPedido() const;
    void FormActivate();
    // The data module's and the other slots' focus: the documents, through the search box.
    void Enfocar();
    void NuevoPedido();
    void MostrarPago(bool contado);
    void FormaPagoClick();
    void PlazoSalida();
    void PrefijoSalida();
    void ProveedorSalida();
    void VendedorSalida();
    void IcaSalida();
    void RetencionSalida(ui::DBEdit* caja);
    void ArticuloSalida();
    void UnidadClick();
    void TasaDetSalida();
    void Calcular();
    void AbrirSelector(TCajaCodigo& caja);
    TCajaCodigo* CajaDe(const QObject* w);
    void Imprimir();
    void DatosAdicionales();
    void Copiar();
    void ObservacionArticulo();
    void ResumenFacturado();

    TGlobalC& m_global;
    TDatosPedidos& m_datos;
    // Refills the list's observations from the current order.
    ui::FieldLink m_observLista;
    QList<QWidget*> m_ordenCabecera;
    QList<QWidget*> m_ordenLinea;
    bool m_activa = false;
};

// Registers TPedidosCompras, created on first use, maximised and non-modal.
void RegistrarPedidosCompras(TVentanas& ventanas, TGlobalC& global, TDatosPedidos& datos);
