/*
 * Builds the purchases window and turns what the user does in it into field changes,
 * recalculations and navigator actions. Four tables of field descriptions become the header, line,
 * payment and withholding boxes. Bound boxes follow their data source; the unbound ones are filled
 * by the lookup methods and written back by the leave and click handlers. eventFilter runs most of
 * those handlers when a box loses the focus. The rules and data objects call back into the window
 * through m_datos.Ventana. Boxes must be created before they are connected, formatted or locked,
 * which fixes the constructor's order.
 */
#include "purchases/U_Compras.h"

#include "purchases/U_AsentarVentanaCompra.h"
#include "purchases/U_CamposCompra.h"
#include "purchases/U_ConceptosCompra.h"
#include "purchases/U_DatosCompras.h"
#include "purchases/U_GlobalI.h"
#include "purchases/U_ImportarArt.h"
#include "purchases/U_ImprimirCompra.h"
#include "purchases/U_VentanaDocCompra.h"

#include "app/U_DatosC.h"
#include "app/U_Formulario.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "app/U_ListaBusqueda.h"
#include "documents/U_VentanaDocumento.h"
#include "platform/data/DataSource.h"
#include "platform/data/Errors.h"
#include "platform/interaction/Service.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"
#include "posting/U_GlobalAC.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace {

using B = ui::NavigateButton;
// Kept as a QString because the number formatter takes one; converting it once spares doing so for
// each amount shown.
const QString kMontoCompra = QString::fromLatin1(kFormatoMontoCompra);

// Qt reports the main keyboard's key as Key_Return and the numeric keypad's as Key_Enter, so both
// have to be tested.
bool RetornoCompra(const QKeyEvent* tecla) {
    return tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
}

// Tests that Control is among the modifiers rather than the sole one, so Ctrl+Shift with the same
// key also matches.
bool ControlCompra(const QKeyEvent* tecla, Qt::Key key) {
    return tecla->key() == key && (tecla->modifiers() & Qt::ControlModifier);
}

// A typed amount with its thousands separators removed; nothing when it is not a number.
std::optional<double> NumeroCompra(const QString& texto) {
    // A comma counts as a thousands separator wherever it stands: "1,250.50" gives 1250.5 and
    // "12,5" gives 125. Empty text fails the conversion and yields nothing, which callers tell
    // apart from a typed zero.
    bool ok = false;
    const double v = QString(texto).remove(u',').trimmed().toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

// Some of these texts are read back from their labels with NumeroCompra, in MostrarDif and
// AreaClick. The format may therefore add nothing to the digits that NumeroCompra does not strip,
// or those amounts stop being readable.
QString MontoCompra(double valor) {
    return TLib::FormatoNumero(kMontoCompra, valor);
}

using TTipo = TFormulario::TTipo;

// A value of a document the window shows only: read-only and out of the focus' way.
TFormulario::TCampo Valor(const char* nombre, const char* columna, const char* titulo, const char* dentro) {
    return {.tipo = TTipo::Texto,
            .nombre = nombre,
            .titulo = QString::fromUtf8(titulo),
            .dentro = dentro,
            .columna = columna,
            .soloLectura = true,
            .sinFoco = true};
}

// An amount of the header's totals, shown to the right of its box.
TFormulario::TCampo Monto(const char* nombre, const char* columna, const char* titulo) {
    // The box goes into the "Pntot" panel by name, so a table using this helper must hold a panel
    // of that name.
    TFormulario::TCampo c = Valor(nombre, columna, titulo, "Pntot");
    c.alineacion = Qt::AlignRight;
    return c;
}

// The unbound boxes of a dataset take no typing and no choice while its record is not being
// changed: what they show stays what the record holds.
void SoloEnEdicion(QObject* contexto, data::DataSource& fuente, const QList<QWidget*>& cajas) {
    // The source is captured by reference and the boxes as plain pointers in a copied list. The
    // connections end with contexto, so the source and the boxes must live at least as long as it
    // does.
    const auto aplicar = [&fuente, cajas] {
        const data::ClientDataSet* ds = fuente.dataSet();
        const bool cambiando = ds && (ds->state() == data::State::Insert || ds->state() == data::State::Edit);
        for (QWidget* w : cajas) {
            // A line edit has a read-only mode that still lets its text be selected and copied.
            // The combo box and the check box have none, so they are disabled instead.
            if (auto* caja = qobject_cast<QLineEdit*>(w))
                caja->setReadOnly(!cambiando);
            else
                w->setEnabled(cambiando);
        }
    };
    // Both signals are needed: one tells that the record starts or stops being changed, the other
    // that the source now points to another data set whose state may differ.
    QObject::connect(&fuente, &data::DataSource::stateChanged, contexto, aplicar);
    QObject::connect(&fuente, &data::DataSource::dataSetChanged, contexto, aplicar);
    // No signal has to arrive before the window is first used, so the boxes get their starting
    // state here.
    aplicar();
}

namespace compra {

// The header, in two columns: the document, its supplier and payment; its rates, dates and totals.
const char* const kDocumento = "pnDocumentoCompra";
// The panel names are constants because the fields below repeat them in "dentro"; a panel and its
// fields then cannot end up with different spellings.
const char* const kTasas = "pnTasasCompra";

// The names are the keys CamposCabecera and the constructor look up, so renaming an entry means
// changing both places. Entries with a column are bound to the header record. The code boxes, the
// payment list and the import check box have none: ActualizaLookup fills them. The order of the
// payment options matters, since FormaPagoClick and ActualizaLookup read index 0 as "CO", 1 as
// "CR" and 2 as "MU".
const TFormulario::TCampo kCabecera[] = {
    {.tipo = TTipo::Panel, .nombre = kDocumento, .arriba = true},
    {.tipo = TTipo::Panel, .nombre = kTasas, .alLado = true, .arriba = true},
    {.tipo = TTipo::Texto,
     .nombre = "EdCodPrefijo",
     .titulo = QStringLiteral("Prefijo"),
     .dentro = kDocumento,
     .columna = "CODPREFIJO",
     .largo = 2,
     .mayusculas = true,
     .ancho = 50},
    {.tipo = TTipo::Boton,
     .nombre = "btnPrefijo",
     .titulo = QStringLiteral("..."),
     .dentro = kDocumento,
     .herramienta = true,
     .junto = true},
    {.tipo = TTipo::Fecha,
     .nombre = "EdFecha",
     .titulo = QStringLiteral("Fecha"),
     .dentro = kDocumento,
     .columna = "FECHA",
     .ancho = 110},
    {.tipo = TTipo::Texto,
     .nombre = "EdNroFacProv",
     .titulo = QStringLiteral("N° Factura"),
     .dentro = kDocumento,
     .columna = "NROFACPROV",
     .largo = 12,
     .ancho = 110,
     .junto = true},
    {.tipo = TTipo::Codigo,
     .nombre = "EdNitTer",
     .titulo = QStringLiteral("Proveedor"),
     .dentro = kDocumento,
     .largo = 15,
     .boton = "BtnCliente",
     .etiqueta = "lblNomTer",
     .tabla = CajaTercero("CLIENTE"),
     .ancho = 120},
    {.tipo = TTipo::Casilla, .nombre = "ChkImportacion", .titulo = QStringLiteral("Importación"), .dentro = kDocumento},
    {.tipo = TTipo::Codigo,
     .nombre = "EdNitTer2",
     .titulo = QStringLiteral("Recibe"),
     .dentro = kDocumento,
     .largo = 15,
     .boton = "BtnVendedor",
     .etiqueta = "lblNomTer2",
     .tabla = CajaTercero("VENDEDOR"),
     .ancho = 120},
    {.tipo = TTipo::Lista,
     .nombre = "cmbFormapago",
     .titulo = QStringLiteral("Forma de Pago"),
     .dentro = kDocumento,
     .opciones = {QStringLiteral("Contado"), QStringLiteral("Crédito"), QStringLiteral("Varias Formas de Pago")}},
    // The list at its own width, the row's end left empty.
    {.tipo = TTipo::Rotulo, .nombre = "lblFormapago", .dentro = kDocumento, .junto = true},
    // Paid in cash: the bank and the payment's document.
    {.tipo = TTipo::Panel, .nombre = "PContado", .dentro = kDocumento},
    {.tipo = TTipo::Codigo,
     .nombre = "EdBanco",
     .titulo = QStringLiteral("Banco"),
     .dentro = "PContado",
     .largo = 4,
     .boton = "BtnBanco",
     .etiqueta = "lblnombanco",
     .tabla = TablaCompra("TBancos", "BANCO", "BCOID", "CODIGO", "NOMBRE", "BCOID"),
     .ancho = 80},
    {.tipo = TTipo::Texto,
     .nombre = "DBTipDocum",
     .titulo = QStringLiteral("Documento"),
     .dentro = "PContado",
     .columna = "TIPODOC",
     .largo = 2,
     .ancho = 50},
    {.tipo = TTipo::Texto,
     .nombre = "DBDocumento",
     .dentro = "PContado",
     .columna = "DOCUMENTO",
     .largo = 8,
     .junto = true},
    // On credit: the term, the due date and the concept of the account payable.
    {.tipo = TTipo::Panel, .nombre = "PCredito", .dentro = kDocumento},
    {.tipo = TTipo::Texto,
     .nombre = "DBPlazo",
     .titulo = QStringLiteral("Plazo"),
     .dentro = "PCredito",
     .columna = "PLAZODIAS",
     .ancho = 60},
    {.tipo = TTipo::Rotulo, .nombre = "lblDias", .dentro = "PCredito", .texto = QStringLiteral("Días"), .junto = true},
    {.tipo = TTipo::Fecha,
     .nombre = "DBFecVen",
     .titulo = QStringLiteral("Fecha Vcto."),
     .dentro = "PCredito",
     .columna = "FECVENCE",
     .junto = true},
    {.tipo = TTipo::Codigo,
     .nombre = "EdConceptoc",
     .titulo = QStringLiteral("Concepto CxP"),
     .dentro = "PCredito",
     .largo = 8,
     .boton = "btnConceptoc",
     .etiqueta = "lbconceptoc",
     .tabla = TablaCompra("TConceptos", "CONCEPTO", "CONCID", "CODIGO", "DESCRIP", "CONCEPTO"),
     .ancho = 80},
    {.tipo = TTipo::Memo,
     .nombre = "DBObservaciones",
     .titulo = QStringLiteral("Observaciones"),
     .dentro = kDocumento,
     .columna = "OBSERV"},

    {.tipo = TTipo::Panel, .nombre = "PnTasa", .dentro = kTasas},
    {.tipo = TTipo::Texto,
     .nombre = "DBfactorConv",
     .titulo = QStringLiteral("Tasa Moneda"),
     .dentro = "PnTasa",
     .columna = "FACTORCONV"},
    {.tipo = TTipo::Texto,
     .nombre = "DBRFte",
     .titulo = QStringLiteral("R. Fte"),
     .dentro = kTasas,
     .columna = "RETFTE",
     .ancho = 70},
    {.tipo = TTipo::Rotulo, .nombre = "lblPorcRFte", .dentro = kTasas, .texto = QStringLiteral("%"), .junto = true},
    {.tipo = TTipo::Codigo,
     .nombre = "DBCODICA",
     .titulo = QStringLiteral("R. Ica"),
     .dentro = kTasas,
     .largo = 4,
     .boton = "BtnTipoica",
     .tabla = TablaCompra("TTipoICA", "TIPOICA2", "TIPOICA2ID", "CODICA", "CODICA", "TIPOICA2ID"),
     .ancho = 60,
     .junto = true},
    {.tipo = TTipo::Rotulo, .nombre = "lblRetIca", .dentro = kTasas, .junto = true},
    {.tipo = TTipo::Texto,
     .nombre = "DBRIva",
     .titulo = QStringLiteral("R. Iva"),
     .dentro = kTasas,
     .columna = "RETIVA",
     .ancho = 70},
    {.tipo = TTipo::Rotulo, .nombre = "lblPorcRIva", .dentro = kTasas, .texto = QStringLiteral("%"), .junto = true},
    {.tipo = TTipo::Fecha,
     .nombre = "DBfecemi",
     .titulo = QStringLiteral("Fecha Factura"),
     .dentro = kTasas,
     .columna = "FECEMI",
     .ancho = 110,
     .junto = true},
    // The cost centre and the area, shown as the company keeps them.
    {.tipo = TTipo::Panel, .nombre = "Pncen", .dentro = kTasas},
    {.tipo = TTipo::Codigo,
     .nombre = "EdCentro",
     .titulo = QStringLiteral("C.Costo"),
     .dentro = "Pncen",
     .largo = 8,
     .boton = "BtnCentro",
     .tabla = TablaCompra("TCentros", "CENTROS", "CENID", "CODCEN", "NOMBRE", "CENID"),
     .nombreTitulo = "lblCentro",
     .ancho = 80},
    {.tipo = TTipo::Codigo,
     .nombre = "EdArea",
     .titulo = QStringLiteral("Area"),
     .dentro = "Pncen",
     .largo = 8,
     .boton = "BtnArea",
     .tabla = TablaCompra("TAread", "AREAD", "AREADID", "CODAREAD", "NOMBRE", "AREADID"),
     .nombreTitulo = "lblArea",
     .ancho = 80,
     .junto = true},
    {.tipo = TTipo::Fecha,
     .nombre = "DBText1",
     .titulo = QStringLiteral("Asentada "),
     .dentro = kTasas,
     .columna = "FECASENTAD",
     .soloLectura = true,
     .ancho = 110,
     .sinFoco = true},
    {.tipo = TTipo::Texto,
     .nombre = "DBNroEntrada",
     .titulo = QStringLiteral("Nro. Entrada"),
     .dentro = kTasas,
     .columna = "NROENTACT",
     .soloLectura = true,
     .ancho = 110,
     .sinFoco = true,
     .junto = true},
    // The totals, two to a row, then what the payment forms add up to and the supplier's regime.
    {.tipo = TTipo::Panel, .nombre = "Pntot", .dentro = kTasas, .porFila = 2},
    Monto("DBNetoBase", "NETOBASE", "Vr. Base"),
    Monto("DBNetoIva", "NETOIVA", "Vr. Iva"),
    Monto("DBVrIco", "VRICONSUMO", "Vr. ICO"),
    Monto("DBVrTotal", "VRTOTAL", "Vr. Total"),
    Monto("DBVrDctos", "VRDCTOS", "Descuentos"),
    Monto("DBNeto", "NETO", "Vr. Neto"),
    Monto("DBCalRfte", "CALVRRFTE", "Vr. R. Fte"),
    Monto("DBCalRiva", "CALVRIVA", "Vr. R. Iva"),
    Monto("DBCalRica", "CALVRICA", "Vr. R. Ica"),
    {.tipo = TTipo::Rotulo,
     .nombre = "lblTotalFP",
     .titulo = QStringLiteral("Forma Pago"),
     .dentro = "Pntot",
     .nombreTitulo = "lblfp1",
     .texto = QStringLiteral("0.00"),
     .filaNueva = true},
    {.tipo = TTipo::Rotulo,
     .nombre = "lblDiferencia",
     .titulo = QStringLiteral("Diferencia"),
     .dentro = "Pntot",
     .nombreTitulo = "lbldif",
     .texto = QStringLiteral("0.00")},
    {.tipo = TTipo::Rotulo,
     .nombre = "lblSimplificado",
     .dentro = "Pntot",
     .texto = QStringLiteral("REGIMEN SIMPLIFICADO")},
};

// The line, in three columns: the article, its quantity, cost and discount; its rates and base;
// its totals.
const char* const kArticulo = "pnLineaArticulo";
// These two names, like the one above, are the parents of the line's second and third columns.
const char* const kValores = "pnLineaValores";
const char* const kTotales = "pnLineaTotales";

// EdArticulo, cmbTipund and EdTasaConvDet carry no column, so ActualizaLookupDe fills them from
// the line and their own handlers react when they change. The unit options are read by position:
// index 0 is stored as "D" and index 1 as "M".
const TFormulario::TCampo kLinea[] = {
    {.tipo = TTipo::Panel, .nombre = kArticulo, .arriba = true},
    {.tipo = TTipo::Panel, .nombre = kValores, .alLado = true, .arriba = true},
    {.tipo = TTipo::Panel, .nombre = kTotales, .alLado = true, .arriba = true},
    {.tipo = TTipo::Codigo,
     .nombre = "EdArticulo",
     .titulo = QStringLiteral("Artículo"),
     .dentro = kArticulo,
     .largo = 25,
     .mayusculas = true,
     .boton = "BtnArticulo",
     .etiqueta = "LbNomArticulo",
     .ancho = 160},
    {.tipo = TTipo::Lista,
     .nombre = "cmbTipund",
     .titulo = QStringLiteral("Tipo Unidad"),
     .dentro = kArticulo,
     .opciones = {QStringLiteral("Detal"), QStringLiteral("Mayor")}},
    {.tipo = TTipo::Rotulo, .nombre = "lbUnd", .dentro = kArticulo, .junto = true},
    {.tipo = TTipo::Texto,
     .nombre = "DBCantidad",
     .titulo = QStringLiteral("Cantidad"),
     .dentro = kArticulo,
     .columna = "CANLISTA",
     .ancho = 120},
    {.tipo = TTipo::Texto,
     .nombre = "DBVrUnidad",
     .titulo = QStringLiteral("Costo Und."),
     .dentro = kArticulo,
     .columna = "PRECIOLISTA",
     .ancho = 120},
    {.tipo = TTipo::Texto, .nombre = "EdTasaConvDet", .dentro = kArticulo, .ancho = 120, .junto = true},
    {.tipo = TTipo::Rotulo, .nombre = "lbmoneda", .dentro = kArticulo, .junto = true},
    {.tipo = TTipo::Texto,
     .nombre = "DBDcto",
     .titulo = QStringLiteral("Descuento"),
     .dentro = kArticulo,
     .columna = "DESCUENTO",
     .ancho = 120},
    {.tipo = TTipo::Rotulo, .nombre = "lblPorcDcto", .dentro = kArticulo, .texto = QStringLiteral("%"), .junto = true},
    // The additional discount the article carries, shown only.
    {.tipo = TTipo::Panel, .nombre = "pndtoadic", .dentro = kArticulo, .junto = true},
    {.tipo = TTipo::Texto,
     .nombre = "DBDcto4",
     .titulo = QStringLiteral("Dto.A."),
     .dentro = "pndtoadic",
     .columna = "DESCUENTO4",
     .soloLectura = true,
     .sinFoco = true},
    {.tipo = TTipo::Rotulo,
     .nombre = "lblPorcDcto4",
     .dentro = "pndtoadic",
     .texto = QStringLiteral("%"),
     .junto = true},

    {.tipo = TTipo::Texto,
     .nombre = "edPorcIva",
     .titulo = QStringLiteral("Porc. IVA"),
     .dentro = kValores,
     .columna = "PORCIVA",
     .ancho = 120},
    {.tipo = TTipo::Rotulo, .nombre = "lblPorcIva", .dentro = kValores, .texto = QStringLiteral("%"), .junto = true},
    {.tipo = TTipo::Texto,
     .nombre = "edPorcICO",
     .titulo = QStringLiteral("Porc. ICO"),
     .dentro = kValores,
     .columna = "PORCICO",
     .ancho = 120},
    {.tipo = TTipo::Rotulo, .nombre = "lblPorcIco", .dentro = kValores, .texto = QStringLiteral("%"), .junto = true},
    {.tipo = TTipo::Texto,
     .nombre = "DBPreciobase",
     .titulo = QStringLiteral("Vr.  Base"),
     .dentro = kValores,
     .columna = "PRECIOBASE",
     .ancho = 120},
    {.tipo = TTipo::Rotulo, .nombre = "lblPreciobase", .dentro = kValores, .ancho = 120, .junto = true},
    Valor("DBPrecioIva", "PRECIOIVA", "Vr. Iva ", kValores),
    Valor("DBPrecioIco", "PRECIOICO", "Vr. Ico", kValores),
    Valor("DBPrecioNeto", "PRECIONETO", "Vr. Neto", kTotales),
    Valor("DBParcVta", "PARCVTA", "Vr. Parcial", kTotales),
};

// A payment form of a purchase paid several ways: its code and value, then what each kind of
// payment asks (a cash document and its third party, a card's VAT, a term, a foreign currency).
const TFormulario::TCampo kPago[] = {
    {.tipo = TTipo::Codigo,
     .nombre = "EdFormaPago",
     .titulo = QStringLiteral("Forma de Pago"),
     .mayusculas = true,
     .boton = "BtnFormaPago",
     .etiqueta = "Lblnomfp",
     .tabla = {.tabla = QStringLiteral("FORMAPAGO"), .codigo = QStringLiteral("CODIGO")},
     .ancho = 80},
    {.tipo = TTipo::Texto, .nombre = "EdValor", .titulo = QStringLiteral("Valor"), .ancho = 160},
    {.tipo = TTipo::Panel, .nombre = "pnFPContado"},
    {.tipo = TTipo::Texto,
     .nombre = "DBTipoDoc",
     .titulo = QStringLiteral("Documento"),
     .dentro = "pnFPContado",
     .columna = "TIPODOC",
     .largo = 2,
     .mayusculas = true,
     .ancho = 50},
    {.tipo = TTipo::Texto,
     .nombre = "DBDocumento1",
     .dentro = "pnFPContado",
     .columna = "DOCUMENTO",
     .largo = 8,
     .junto = true},
    {.tipo = TTipo::Codigo,
     .nombre = "EdTerFP",
     .titulo = QStringLiteral("Tercero"),
     .dentro = "pnFPContado",
     .boton = "BtnTerFP",
     .etiqueta = "lblNomTerFP",
     .tabla = {.tabla = QStringLiteral("TERCEROS"), .codigo = QStringLiteral("NIT")},
     .ancho = 140},
    {.tipo = TTipo::Panel, .nombre = "pnFPtarcred"},
    {.tipo = TTipo::Texto,
     .nombre = "Edvriva",
     .titulo = QStringLiteral("Vr. Iva"),
     .dentro = "pnFPtarcred",
     .columna = "VRIVA"},
    {.tipo = TTipo::Rotulo,
     .nombre = "lblsubtotal",
     .titulo = QStringLiteral("Subtotal"),
     .dentro = "pnFPtarcred",
     .junto = true},
    {.tipo = TTipo::Panel, .nombre = "pnFPCredito"},
    {.tipo = TTipo::Texto,
     .nombre = "DBPlazoFP",
     .titulo = QStringLiteral("Plazo"),
     .dentro = "pnFPCredito",
     .columna = "PLAZO",
     .ancho = 60},
    {.tipo = TTipo::Fecha,
     .nombre = "DBFecVence",
     .titulo = QStringLiteral("Vence"),
     .dentro = "pnFPCredito",
     .columna = "FECVENCE",
     .junto = true},
    {.tipo = TTipo::Texto,
     .nombre = "DBVrPronPag",
     .titulo = QStringLiteral("Vr. Pronto Pago"),
     .dentro = "pnFPCredito",
     .columna = "VRPRONPAG",
     .junto = true},
    {.tipo = TTipo::Panel, .nombre = "pnMonedaExt"},
    {.tipo = TTipo::Texto,
     .nombre = "DBValor",
     .titulo = QStringLiteral("Moneda Local"),
     .dentro = "pnMonedaExt",
     .columna = "VALOR",
     .soloLectura = true,
     .sinFoco = true},
    {.tipo = TTipo::Texto,
     .nombre = "DBEdit1",
     .titulo = QStringLiteral("Tasa Cambio"),
     .dentro = "pnMonedaExt",
     .columna = "FACTORCONV",
     .soloLectura = true,
     .sinFoco = true,
     .junto = true},
};

// A withholding or discount concept: its code, base, rate (with the VAT rate a VAT withholding
// asks) and value.
const TFormulario::TCampo kConcepto[] = {
    {.tipo = TTipo::Codigo,
     .nombre = "EdCampo1De1",
     .titulo = QStringLiteral("Concepto"),
     .mayusculas = true,
     .boton = "Btnconcepto",
     .etiqueta = "Lblnomconcep",
     .ancho = 100},
    {.tipo = TTipo::Texto,
     .nombre = "DBBaseret",
     .titulo = QStringLiteral("Base"),
     .columna = "BASERETD",
     .ancho = 140},
    // The rate's caption names it as the withholding type reads it.
    {.tipo = TTipo::Texto,
     .nombre = "DBPorcRet",
     .titulo = QStringLiteral("% Ret."),
     .columna = "PORCRETD",
     .nombreTitulo = "Label41",
     .ancho = 140},
    {.tipo = TTipo::Grupo, .nombre = "grpporiva", .titulo = QStringLiteral("% Iva"), .junto = true},
    {.tipo = TTipo::Texto, .nombre = "DBPorIva", .dentro = "grpporiva", .columna = "PORIVAD", .ancho = 100},
    {.tipo = TTipo::Texto,
     .nombre = "DBvalordto",
     .titulo = QStringLiteral("Valor"),
     .columna = "VALORDTO",
     .ancho = 140},
};

} // namespace compra

} // namespace

// The code boxes are taken out of m_campos in the initialiser list, so the class must declare
// m_campos before them: members are initialised in declaration order, whatever order this list
// has. In the body, the payment page must exist before PanelesFormaPago looks for its tab, and
// CajasSoloEnEdicion comes last because it locks boxes of all four forms.
TCompras::TCompras(TGlobalC& global, TGLobalAC& globalAC, TGlobalI& motor, TDatosCompras& datos, QWidget* parent)
    : TfrmMaestraMD(global, parent),
      m_campos(std::make_unique<TFormulario>(pnCampos, compra::kCabecera, &datos.DCompras, &global)),
      Proveedor(m_campos->Codigo("EdNitTer")), Recibe(m_campos->Codigo("EdNitTer2")),
      Banco(m_campos->Codigo("EdBanco")), Concepto(m_campos->Codigo("EdConceptoc")), Ica(m_campos->Codigo("DBCODICA")),
      Centro(m_campos->Codigo("EdCentro")), Area(m_campos->Codigo("EdArea")), m_global(global), m_globalAC(globalAC),
      m_motor(motor), m_datos(datos), m_reglas(global, motor, datos) {
    setObjectName(QStringLiteral("TCompras"));
    const QString titulo = QStringLiteral("Compras");
    setWindowTitle(titulo);
    setTitulo(titulo);
    // Sorting by document and then by line id keeps the lines of one purchase together and in the
    // order of their ids.
    datos.TDCompras.setIndexFieldNames(QStringLiteral("KARDEXID;DEKARDEXID"));
    m_reglas.Abrir();
    // The header and its lines are tied to their key fields here, before the boxes are built on
    // the same data sources.
    Enlazar(&datos.DCompras, QStringLiteral("NUMERO"));
    EnlazarDe(&datos.DDCompras, QStringLiteral("DEKARDEXID"));
    paginas->setTabText(0, QStringLiteral("Detalle de Documento   "));
    EdCampo1->setMaxLength(8);
    CamposCabecera();
    CamposLinea();
    ColumnasListas();
    // The payment forms, shown for a purchase paid several ways; the withholding and discount
    // concepts.
    CamposPagos();
    CamposConceptos();
    Comandos();
    ConectarCajas();
    ConectarSelectores();
    // From here on the rules can call into this window, so the boxes those callbacks touch have to
    // be built already.
    VistaDeReglas();
    MostrarSegunEmpresa();
    m_global.GrillaEnfocada = false;
    // Until a record is loaded the header looks like a cash purchase; ActualizaLookup also falls
    // back to "CO" when there is no record.
    PanelesFormaPago(QStringLiteral("CO"));
    AplicarOpciones();
    CajasSoloEnEdicion();
}

// Widgets are fetched by name and type from the form the constructor built. That form stays a
// member, whereas the line, payment and concept forms are local objects whose widgets go on living
// in their areas.
void TCompras::CamposCabecera() {
    const TFormulario& f = *m_campos;
    f.Raiz()->setObjectName(QStringLiteral("pnCabecera"));
    AgregarCampo(QString(), f.Raiz());
    EdCodPrefijo = f.Campo<ui::DBEdit>("EdCodPrefijo");
    btnPrefijo = f.Campo<QToolButton>("btnPrefijo");
    EdFecha = f.Campo<ui::DBEdit>("EdFecha");
    EdFecha->setOwnEditMask(QStringLiteral("!99/99/9999;1;_"));
    EdNroFacProv = f.Campo<ui::DBEdit>("EdNroFacProv");
    ChkImportacion = f.Campo<QCheckBox>("ChkImportacion");
    cmbFormapago = f.Campo<QComboBox>("cmbFormapago");
    PContado = f.Campo("PContado");
    DBTipDocum = f.Campo<ui::DBEdit>("DBTipDocum");
    DBDocumento = f.Campo<ui::DBEdit>("DBDocumento");
    PCredito = f.Campo("PCredito");
    DBPlazo = f.Campo<ui::DBEdit>("DBPlazo");
    DBFecVen = f.Campo<ui::DBEdit>("DBFecVen");
    DBObservaciones = f.Campo<ui::DBMemo>("DBObservaciones");
    // Two date boxes high: the height follows the font and style in use rather than a fixed number
    // of pixels.
    DBObservaciones->setFixedHeight(EdFecha->sizeHint().height() * 2);
    PnTasa = f.Campo("PnTasa");
    DBfactorConv = f.Campo<ui::DBEdit>("DBfactorConv");
    DBRFte = f.Campo<ui::DBEdit>("DBRFte");
    lblRetIca = f.Campo<QLabel>("lblRetIca");
    DBRIva = f.Campo<ui::DBEdit>("DBRIva");
    DBfecemi = f.Campo<ui::DBEdit>("DBfecemi");
    Pncen = f.Campo("Pncen");
    DBText1 = f.Campo<ui::DBEdit>("DBText1");
    DBNroEntrada = f.Campo<ui::DBEdit>("DBNroEntrada");
    Pntot = f.Campo("Pntot");
    // This is the caption beside the amount, not the amount itself. It is kept because
    // PanelesFormaPago has to hide the caption together with its value, and the same goes for the
    // difference.
    lblfp1 = f.Etiqueta("lblTotalFP");
    lblTotalFP = f.Campo<QLabel>("lblTotalFP");
    lbldif = f.Etiqueta("lblDiferencia");
    lblDiferencia = f.Campo<QLabel>("lblDiferencia");
    lblSimplificado = f.Campo<QLabel>("lblSimplificado");
    lblSimplificado->setStyleSheet(QStringLiteral("font-weight: bold; color: red;"));
}

// The form object ends with this method; the widgets taken from it stay, placed in the line area
// through AgregarCampoDe.
void TCompras::CamposLinea() {
    const TFormulario f(pnCamposDe, compra::kLinea, &m_datos.DDCompras);
    f.Raiz()->setObjectName(QStringLiteral("pnLinea"));
    AgregarCampoDe(QString(), f.Raiz());
    EdArticulo = f.Campo<QLineEdit>("EdArticulo");
    BtnArticulo = f.Campo<QToolButton>("BtnArticulo");
    LbNomArticulo = f.Campo<QLabel>("LbNomArticulo");
    // A minimum width keeps the label from shrinking to nothing while no article is named.
    LbNomArticulo->setMinimumWidth(200);
    cmbTipund = f.Campo<QComboBox>("cmbTipund");
    lbUnd = f.Campo<QLabel>("lbUnd");
    DBCantidad = f.Campo<ui::DBEdit>("DBCantidad");
    DBVrUnidad = f.Campo<ui::DBEdit>("DBVrUnidad");
    EdTasaConvDet = f.Campo<QLineEdit>("EdTasaConvDet");
    lbmoneda = f.Campo<QLabel>("lbmoneda");
    DBDcto = f.Campo<ui::DBEdit>("DBDcto");
    pndtoadic = f.Campo("pndtoadic");
    edPorcIva = f.Campo<ui::DBEdit>("edPorcIva");
    edPorcICO = f.Campo<ui::DBEdit>("edPorcICO");
    DBPreciobase = f.Campo<ui::DBEdit>("DBPreciobase");
    lblPreciobase = f.Campo<QLabel>("lblPreciobase");
    EdCampo1De->setFixedWidth(100);
    // This is the order Return walks in CampoDeKeyDown, and it is not the order on screen: the
    // discount comes before the cost. EdTasaConvDet and DBVrUnidad both stand at the place of the
    // unit cost, since AplicarOpciones shows one or the other.
    m_ordenLinea = {EdArticulo, cmbTipund, DBCantidad, DBDcto,      EdTasaConvDet,
                    DBVrUnidad, edPorcIva, edPorcICO,  DBPreciobase};
}

// The list columns and the search columns are set apart: the first decide what the grids show, the
// second which fields the search boxes offer.
void TCompras::ColumnasListas() {
    DBGdDatos->setColumns({{QStringLiteral("CODPREFIJO"), QStringLiteral("Pr")},
                           {QStringLiteral("NUMERO"), QStringLiteral("Número")},
                           {QStringLiteral("FECHA"), QStringLiteral("Fecha")},
                           {QStringLiteral("NROFACPROV"), QStringLiteral("Factura")},
                           {QStringLiteral("Nombre"), QStringLiteral("Proveedor")},
                           {QStringLiteral("NETO"), QStringLiteral("Vr. Neto")},
                           {QStringLiteral("FECASENTAD"), QStringLiteral("Asentada")}});
    DBGdDatosDe->setColumns(ColumnasLineasCompra()
                            << ui::GridColumn{QStringLiteral("VrBase"), QStringLiteral("Vr. Base")}
                            << ui::GridColumn{QStringLiteral("VrIva"), QStringLiteral("Vr. IVA")}
                            << ui::GridColumn{QStringLiteral("VrIco"), QStringLiteral("Vr. ICO")});
    ColumnasBusqueda(ColumnasBusquedaCompra()
                     << TColumnaBusqueda{QStringLiteral("NROFACPROV"), QStringLiteral("Factura")});
    // The position counts here: AplicarFiltroDe takes index 1 as a search by name and any other
    // index as a search by code.
    ColumnasBusquedaDe({{QStringLiteral("codarticulo"), QStringLiteral("Código")},
                        {QStringLiteral("Nomarticulo"), QStringLiteral("Nombre")}});
}

// Builds the payment page as a detail area with its own grid, navigator and search box. The base
// class reports its events through the Area methods, which compare the area with Conceptos and
// treat any other one as this page.
void TCompras::CamposPagos() {
    ScBoxDatosDe2 = new QWidget;
    ScBoxDatosDe2->setObjectName(QStringLiteral("ScBoxDatosDe2"));
    Pagos = &AgregarAreaDetalle(ScBoxDatosDe2, QStringLiteral("Forma de Pago"), QStringLiteral("De2"),
                                QStringLiteral("CBoxBuscarDe2"), QStringLiteral("Id"));
    EnlazarArea(*Pagos, &m_datos.DDComprasFP, QStringLiteral("DEKARDEXFPID"));
    // The id box shows the row's key and takes no typing; focus goes to EdFormaPago when a row is
    // inserted or edited.
    Pagos->Clave->setReadOnly(true);
    Pagos->Clave->setFixedWidth(100);
    Pagos->Grid->setColumns({{QStringLiteral("codigo"), QStringLiteral("Código")},
                             {QStringLiteral("descrip"), QStringLiteral("Forma de Pago")},
                             {QStringLiteral("valorconv"), QStringLiteral("Valor")}});
    Pagos->ColumnasBusqueda({{QStringLiteral("codigo"), QStringLiteral("Forma de Pago")}});
    // The global is passed because this table, like the header's, names lookup tables for its code
    // boxes. The line and concept tables name none and are built without it.
    const TFormulario f(Pagos->Campos, compra::kPago, &m_datos.DDComprasFP, &m_global);
    Pagos->AgregarCampo(QString(), f.Raiz());
    EdFormaPago = f.Campo<QLineEdit>("EdFormaPago");
    BtnFormaPago = f.Campo<QToolButton>("BtnFormaPago");
    Lblnomfp = f.Campo<QLabel>("Lblnomfp");
    EdValor = f.Campo<QLineEdit>("EdValor");
    pnFPContado = f.Campo("pnFPContado");
    DBTipoDoc = f.Campo<ui::DBEdit>("DBTipoDoc");
    DBDocumento1 = f.Campo<ui::DBEdit>("DBDocumento1");
    EdTerFP = f.Campo<QLineEdit>("EdTerFP");
    BtnTerFP = f.Campo<QToolButton>("BtnTerFP");
    lblNomTerFP = f.Campo<QLabel>("lblNomTerFP");
    pnFPtarcred = f.Campo("pnFPtarcred");
    Edvriva = f.Campo<ui::DBEdit>("Edvriva");
    lblsubtotal = f.Campo<QLabel>("lblsubtotal");
    pnFPCredito = f.Campo("pnFPCredito");
    DBPlazoFP = f.Campo<ui::DBEdit>("DBPlazoFP");
    DBFecVence = f.Campo<ui::DBEdit>("DBFecVence");
    DBVrPronPag = f.Campo<ui::DBEdit>("DBVrPronPag");
    pnMonedaExt = f.Campo("pnMonedaExt");
    DBValor = f.Campo<ui::DBEdit>("DBValor");
    DBEdit1 = f.Campo<ui::DBEdit>("DBEdit1");
}

// Builds the withholding page in the same way as the payment page. Its area pointer is what the
// Area methods compare against, so it has to be set before any area event arrives.
void TCompras::CamposConceptos() {
    pagina2 = new QWidget;
    pagina2->setObjectName(QStringLiteral("pagina2"));
    Conceptos = &AgregarAreaDetalle(pagina2, QStringLiteral("  Retenciones   "), QStringLiteral("De1"),
                                    QStringLiteral("CBoxBuscarDe1"), QStringLiteral("Id"));
    // The concept's code box takes the name the rules read; the row's id keeps a name of its own.
    Conceptos->Clave->setObjectName(QStringLiteral("EdIdDe1"));
    Conceptos->Clave->setReadOnly(true);
    Conceptos->Clave->setFixedWidth(100);
    EnlazarArea(*Conceptos, &m_datos.DDComprasDto, QStringLiteral("DEKARDEXDTOID"));
    Conceptos->Grid->setColumns({{QStringLiteral("concepto"), QStringLiteral("Concepto")},
                                 {QStringLiteral("VALORDTO"), QStringLiteral("Valor"), 150}});
    Conceptos->ColumnasBusqueda({{QStringLiteral("concepto"), QStringLiteral("Concepto")}});
    const TFormulario f(Conceptos->Campos, compra::kConcepto, &m_datos.DDComprasDto);
    Conceptos->AgregarCampo(QString(), f.Raiz());
    EdCampo1De1 = f.Campo<QLineEdit>("EdCampo1De1");
    Btnconcepto = f.Campo<QToolButton>("Btnconcepto");
    Lblnomconcep = f.Campo<QLabel>("Lblnomconcep");
    DBBaseret = f.Campo<ui::DBEdit>("DBBaseret");
    DBPorcRet = f.Campo<ui::DBEdit>("DBPorcRet");
    // The rate's caption is kept because MostrarRet rewrites it according to the type of
    // withholding.
    Label41 = f.Etiqueta("DBPorcRet");
    grpporiva = f.Campo<QGroupBox>("grpporiva");
    grpporiva->setFlat(true);
    grpporiva->layout()->setContentsMargins(4, 0, 0, 0);
    DBPorIva = f.Campo<ui::DBEdit>("DBPorIva");
    DBvalordto = f.Campo<ui::DBEdit>("DBvalordto");
    // The typed amounts and rates take at most their digits.
    const struct {
        // The digit limits go with each box in one table, so adding a limited box takes one more
        // row and no further code.
        ui::DBEdit* caja;
        int digitos;
    } limites[] = {{DBBaseret, 9}, {DBPorcRet, 9}, {DBPorIva, 8}, {DBvalordto, 10}};
    for (const auto& l : limites)
        ui::limitTyping(l.caja, l.digitos);
}

// Creates the buttons and menu entries and connects them. Where a button and a menu entry do the
// same, the entry clicks the button, so that a disabled button also stops the menu entry.
void TCompras::Comandos() {
    BtnVer = BotonComando(pnOpciones, "BtnVer", QStringLiteral("Ver Todos los Periodos"));
    // The tag is the state VerClick flips: 1 now, so the first click makes it 0 and lifts the
    // month limit, and the second makes it 1 again.
    BtnVer->setProperty("tag", 1);
    BtnUno = BotonComando(pnOpciones, "BtnUno", QStringLiteral("Ver el Periodo Actual"));
    BtnUno->setProperty("tag", 0);
    // Never shown by this code: BtnUno just holds the hint and tag of the state BtnVer is not in,
    // which VerClick swaps.
    BtnUno->hide();
    BtnScript = BotonComando(pnOpciones, "BtnScript", QStringLiteral("Datos Adicionales"));
    // The import of the pending lines of posted orders.
    BtnImportar = BotonComando(pnOpciones, "BtnImportar", QStringLiteral("Importar Artículos de Documentos"));
    connect(BtnImportar, &QPushButton::clicked, this,
            [this] { ImportarArticulosDocumentos(*this, m_global, m_datos); });
    PopMenuDe = new QMenu(this);
    PopMenuDe->setObjectName(QStringLiteral("PopMenuDe"));
    DBGdDatosDe->setPopupMenu(PopMenuDe);
    VerTodosLosPeriodos1 = Popmenu->addAction(QStringLiteral("Ver Todos Los Periodos"));
    VerTodosLosPeriodos1->setObjectName(QStringLiteral("VerTodosLosPeriodos1"));
    // The permission is asked each time the menu is about to open, not once at start, so the
    // answer is that of the moment.
    DBGdDatos->beforePopup = [this] { return m_global.TienePermiso(QStringLiteral("346")); };
    connect(VerTodosLosPeriodos1, &QAction::triggered, this, [this] { BtnVer->click(); });
    CodificarActivos1 = PopMenuDe->addAction(QStringLiteral("Codificar Activos"));
    CodificarActivos1->setObjectName(QStringLiteral("CodificarActivos1"));
    connect(CodificarActivos1, &QAction::triggered, this, [this] { m_datos.Codificacion.CodificarActivos(); });
    DistribuirCostosAdicionales1 = Popmenu->addAction(QStringLiteral("Distribuir Costos Adicionales ..."));
    DistribuirCostosAdicionales1->setObjectName(QStringLiteral("DistribuirCostosAdicionales1"));
    connect(DistribuirCostosAdicionales1, &QAction::triggered, this,
            [this] { m_datos.Codificacion.DistribuirCostosAdicionales(); });
    // The prints.
    m_impresion = std::make_unique<TImprimirCompra>(m_global);
    btnImprimir = BotonComando(pnOpciones, "btnImprimir", QStringLiteral("Imprimir"));
    BtnRango = BotonComando(pnOpciones, "BtnRango", QStringLiteral("Imprimir Rango de Facturas"));
    FacturaEquivalenteRgSimp1 = Popmenu->addAction(QStringLiteral("Factura Equivalente Rég. Simp."));
    FacturaEquivalenteRgSimp1->setObjectName(QStringLiteral("FacturaEquivalenteRgSimp1"));
    connect(btnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(BtnRango, &QPushButton::clicked, this, [this] { BtnRangoClick(); });
    connect(FacturaEquivalenteRgSimp1, &QAction::triggered, this, [this] {
        // Without an active header there is no field to read, so a null id goes to the print
        // instead of a value from a closed data set.
        m_impresion->FacturaEquivalenteRgSimp1Click(Cabecera().isActive() ? Cabecera().value(u"KARDEXID") : QVariant());
        Enfocar();
    });
    connect(BtnVer, &QPushButton::clicked, this, [this] { VerClick(); });
    connect(BtnScript, &QPushButton::clicked, this, [this] {
        // In a closed period the additional data are not opened and the focus goes back to the
        // search box.
        if (m_global.PeriodoCerrado()) {
            EdBuscar->setFocus();
            return;
        }
        m_reglas.DatosAdicionales();
    });
    // Entering the concepts reads them again; a click on a tab whose row is being changed cancels
    // the change and shows its list.
    connect(paginas, &QTabWidget::currentChanged, this, [this] {
        // The visibility test keeps the page changes made while the window is being built or shown
        // from triggering a refresh.
        if (paginas->currentWidget() == pagina2 && isVisible())
            Conceptos->Navegador->btnClick(B::Refresh);
    });
    // PaginaPulsada returns unless the clicked page is the current one. The zero timer runs it
    // after the click has been handled, when the tab change has already taken place.
    connect(paginas, &QTabWidget::tabBarClicked, this,
            [this](int indice) { QTimer::singleShot(0, this, [this, indice] { PaginaPulsada(indice); }); });
    ComandosAsiento();
}

// Posting and reversing are handed whole to m_asiento; this method just gives them a button, a key
// and a menu entry each.
void TCompras::ComandosAsiento() {
    m_asiento = std::make_unique<TAsentarVentanaCompra>(m_global, m_motor, m_globalAC, m_datos);
    btnAsentar = BotonComando(pnOpciones, "btnAsentar", QStringLiteral("Asentar (F2)"));
    btnReversar = BotonComando(pnOpciones, "btnReversar", QStringLiteral("Reversar (F3)"));
    // The window's key handler gets the same two buttons the menu clicks, so F2, F3, the menu and
    // the mouse lead to one path.
    TeclasVentana().Asiento(btnAsentar, btnReversar);
    Asentar1 = Popmenu->addAction(QStringLiteral("Asentar (F2)"));
    Asentar1->setObjectName(QStringLiteral("Asentar1"));
    Reversar1 = Popmenu->addAction(QStringLiteral("Reversar (F3)"));
    Reversar1->setObjectName(QStringLiteral("Reversar1"));
    connect(btnAsentar, &QPushButton::clicked, this, [this] { m_asiento->Asentar(); });
    connect(btnReversar, &QPushButton::clicked, this, [this] { m_asiento->Reversar(); });
    connect(Asentar1, &QAction::triggered, btnAsentar, &QPushButton::click);
    connect(Reversar1, &QAction::triggered, btnReversar, &QPushButton::click);
    // The two arrows walk the matches that AplicarFiltroDe left, one back and one forward.
    connect(btnAntBusqueda, &QToolButton::clicked, this, [this] { Coincidencia(-1); });
    connect(btnSigBusqueda, &QToolButton::clicked, this, [this] { Coincidencia(1); });
}

// Uses activated and clicked, which Qt emits for the user's own choice and not for setCurrentIndex
// or setChecked. Loading a record through ActualizaLookup therefore writes nothing back into it.
void TCompras::ConectarCajas() {
    connect(cmbFormapago, &QComboBox::activated, this, [this] { FormaPagoClick(); });
    connect(cmbTipund, &QComboBox::activated, this, [this] { UnidadClick(); });
    connect(ChkImportacion, &QCheckBox::clicked, this, [this](bool marcado) {
        // The check box is unbound, so its state reaches the record here as "S" or "N";
        // ActualizaLookup reads the same letters.
        if (Editando())
            Cabecera().setValue(u"EXPORTACION", marcado ? QStringLiteral("S") : QStringLiteral("N"));
    });
    ConectarPrefijoCompra(this, m_global, btnPrefijo, EdCodPrefijo, Cabecera(), [this] { PrefijoSalida(); });
    // The lambda copies the pointer, because the loop variable is gone by the time of the click.
    // The pointer leads to a member of the window and so stays valid as long as the window does.
    for (TCajaCodigo* caja : {&Proveedor, &Recibe, &Banco, &Concepto, &Ica, &Centro, &Area})
        connect(caja->Boton, &QToolButton::clicked, this, [this, caja] { AbrirSelector(*caja); });
}

// The four buttons follow one pattern: do nothing unless the row is being changed, clear the
// shared selected code, open the chooser, take its code if it gave one and then do the work of
// leaving the box. A cancelled chooser leaves the typed code as it was.
void TCompras::ConectarSelectores() {
    connect(BtnArticulo, &QToolButton::clicked, this, [this] {
        // A chosen article would have to go into the line, so the list does not open unless the
        // line is being inserted or edited.
        if (!EditandoDe())
            return;
        m_global.CodigoSeleccionado.clear();
        const interaction::ModalResult r = interaction::service().showModal(
            QStringLiteral("TArticulos"),
            {{QStringLiteral("codigo"), EdArticulo->text().trimmed()}, {QStringLiteral("seleccion"), true}});
        // The focus returns to the box first. As the box then keeps it, no focus-out follows, and
        // the leave handler has to be called explicitly.
        EdArticulo->setFocus();
        if (const QString codigo = r.values.value(QStringLiteral("codigo")).toString(); !codigo.isEmpty())
            EdArticulo->setText(codigo);
        m_global.CodigoSeleccionado.clear();
        ArticuloSalida();
    });
    connect(Btnconcepto, &QToolButton::clicked, this, [this] {
        if (!Cambiando(m_datos.TDComprasDto))
            return;
        m_global.CodigoSeleccionado.clear();
        const interaction::ModalResult r =
            interaction::service().showModal(QStringLiteral("TConceptos"), {{QStringLiteral("seleccion"), true}});
        EdCampo1De1->setFocus();
        if (const QString codigo = r.values.value(QStringLiteral("codigo")).toString(); !codigo.isEmpty())
            EdCampo1De1->setText(codigo);
        // The concept's name and rate are brought up to date here for the same reason: the code
        // changed without the box being left.
        ConceptoSalida();
        m_global.CodigoSeleccionado.clear();
    });
    connect(BtnFormaPago, &QToolButton::clicked, this, [this] {
        if (!Cambiando(m_datos.TDComprasFP))
            return;
        m_global.CodigoSeleccionado.clear();
        const interaction::ModalResult r =
            interaction::service().showModal(QStringLiteral("TFormaPago"), {{QStringLiteral("seleccion"), true}});
        EdFormaPago->setFocus();
        if (const QString codigo = r.values.value(QStringLiteral("codigo")).toString(); !codigo.isEmpty())
            EdFormaPago->setText(codigo);
        // Besides the name, this chooses the panels for the payment's type and may fill its value,
        // term or due date.
        FormaPagoSalida();
        m_global.CodigoSeleccionado.clear();
    });
    connect(BtnTerFP, &QToolButton::clicked, this, [this] {
        if (!Cambiando(m_datos.TDComprasFP))
            return;
        m_global.CodigoSeleccionado.clear();
        // The typed code is passed along when there is one; an empty box opens the list without a
        // code argument.
        QVariantMap argumentos{{QStringLiteral("seleccion"), true}};
        if (!EdTerFP->text().trimmed().isEmpty())
            argumentos.insert(QStringLiteral("codigo"), EdTerFP->text().trimmed());
        const interaction::ModalResult r = interaction::service().showModal(QStringLiteral("TTerceros"), argumentos);
        EdTerFP->setFocus();
        if (const QString codigo = r.values.value(QStringLiteral("codigo")).toString(); !codigo.isEmpty())
            EdTerFP->setText(codigo);
        // Nothing but the name depends on the third party, so the label is refreshed directly and
        // no leave handler is needed.
        lblNomTerFP->setText(m_reglas.NombreTercero(EdTerFP->text()));
        m_global.CodigoSeleccionado.clear();
    });
}

// Fills the set of callbacks through which the rules refresh this window without knowing its
// class. There is one such set per data object, so a second window over the same data would
// replace these callbacks. The destructor empties it.
void TCompras::VistaDeReglas() {
    TVentanaCompras& v = m_datos.Ventana;
    v.Vista = this;
    v.ListaVisible = [this] { return ModoLista(); };
    v.ActualizaLookup = [this] { ActualizaLookup(); };
    v.ActualizaLookupDe = [this] { ActualizaLookupDe(); };
    v.Act_DCompraLookup2 = [this] { Act_DCompraLookup2(); };
    v.MostrarTotalFP = [this] { MostrarTotalFP(); };
    v.ActualizaLookupDto = [this] { ActualizaLookupDto(); };
    // A new purchase starts with cost centre and area "00" and the other five code boxes empty,
    // names included.
    v.NuevaCompra = [this] {
        for (TCajaCodigo* caja : {&Centro, &Area})
            caja->Caja->setText(QStringLiteral("00"));
        for (TCajaCodigo* caja : {&Proveedor, &Recibe, &Banco, &Concepto, &Ica})
            caja->Limpiar();
    };
    v.Enfocar = [this] { Enfocar(); };
}

// Applies the settings that depend on how the company works and are read once, at construction;
// those that can be read again are in AplicarOpciones.
void TCompras::MostrarSegunEmpresa() {
    // The panel stays while either of its two halves is in use; each half is then shown or hidden
    // by its own setting.
    Pncen->setVisible(m_global.ManejaCentros || m_global.ManejaAreas);
    // The caption is found by the name kCabecera gives it. If that name changes there, findChild
    // returns null and the loop would use a null pointer. The casts give the three widgets one
    // common type for the list.
    for (QWidget* w : {static_cast<QWidget*>(Centro.Caja), static_cast<QWidget*>(Centro.Boton),
                       Pncen->findChild<QWidget*>(QStringLiteral("lblCentro"))})
        w->setVisible(m_global.ManejaCentros);
    for (QWidget* w : {static_cast<QWidget*>(Area.Caja), static_cast<QWidget*>(Area.Boton),
                       Pncen->findChild<QWidget*>(QStringLiteral("lblArea"))})
        w->setVisible(m_global.ManejaAreas);
    // A fixed prefix is not for the user to choose, so both ways of changing it are closed.
    // ActualizaLookup does this again for each record.
    if (!m_reglas.Prefijo().isEmpty()) {
        EdCodPrefijo->setEnabled(false);
        btnPrefijo->setEnabled(false);
    }
    // A quantity or an amount is edited without thousands separators while its box has the focus;
    // leaving the box gives its field the edit format kept afterwards.
    const struct {
        ui::DBEdit* caja;
        const char *alEntrar, *alSalir;
    } formatos[] = {{DBCantidad, "###########0", "###,###,###,##0"},
                    {DBVrUnidad, "#############.00", "###,###,###,###.00"},
                    {DBDcto, "##0.00", "##0.00"},
                    {DBPreciobase, "#############.00", "###,###,###,###.00"},
                    {DBBaseret, "############.00", "###,###,###,###.00"},
                    {DBvalordto, "############.00", "###,###,###,###.00"}};
    for (const auto& f : formatos)
        f.caja->setFocusFormats(QString::fromLatin1(f.alEntrar), QString::fromLatin1(f.alSalir));
}

// Lists the boxes that have no column and so get no protection from their data source. A new
// unbound box that writes to a record belongs in one of these lists.
void TCompras::CajasSoloEnEdicion() {
    SoloEnEdicion(this, m_datos.DCompras,
                  {Proveedor.Caja, Recibe.Caja, Banco.Caja, Concepto.Caja, Ica.Caja, Centro.Caja, Area.Caja,
                   cmbFormapago, ChkImportacion});
    SoloEnEdicion(this, m_datos.DDCompras, {EdArticulo, cmbTipund, EdTasaConvDet});
    SoloEnEdicion(this, m_datos.DDComprasDto, {EdCampo1De1});
    SoloEnEdicion(this, m_datos.DDComprasFP, {EdFormaPago, EdValor, EdTerFP});
}

// Empties the callbacks, which hold this window's address; without it the rules could call into a
// destroyed window.
TCompras::~TCompras() {
    m_datos.Ventana = TVentanaCompras{};
}

// The data set is not part of the window, so a const method may return it for writing; this lets
// Editando and Neto be const as well.
data::ClientDataSet& TCompras::Cabecera() const {
    return m_datos.TCompras;
}

// Browsing and closed data sets both count as not changing. The handlers rely on this before
// calling setValue.
bool TCompras::Cambiando(const data::ClientDataSet& ds) {
    return ds.state() == data::State::Insert || ds.state() == data::State::Edit;
}

bool TCompras::Editando() const {
    return Cambiando(m_datos.TCompras);
}

bool TCompras::EditandoDe() const {
    return Cambiando(m_datos.TDCompras);
}

// In list mode the focus passes through the search box before reaching the grid, so the grid
// receives a new focus-in even if it already had the focus.
void TCompras::Enfocar() {
    if (ModoLista()) {
        EdBuscar->setFocus();
        DBGdDatos->setFocus();
    } else {
        EdBuscar->setFocus();
    }
}

// The id is read before printing and is null when the header is not open. Afterwards the focus
// returns to the list or the search box.
void TCompras::btnImprimirClick() {
    m_impresion->btnImprimirClick(Cabecera().isActive() ? Cabecera().value(u"KARDEXID") : QVariant());
    if (!ModoLista())
        bbtnBuscar->setFocus();
    Enfocar();
}

// After a range print from the document view, the first page is brought up and its grid gets the
// focus when it is visible; otherwise the search box keeps it.
void TCompras::BtnRangoClick() {
    m_impresion->BtnRangoClick();
    if (ModoLista()) {
        Enfocar();
    } else {
        paginas->setCurrentIndex(0);
        EdBuscarDe->setFocus();
        if (DBGdDatosDe->isVisible())
            DBGdDatosDe->setFocus();
    }
}

// Called at construction and again on each FormShow, so that settings changed in between take
// effect without rebuilding the window.
void TCompras::AplicarOpciones() {
    // With a fixed VAT rate the box still shows the rate but cannot be edited.
    edPorcIva->setEnabled(m_global.LeeVariable(QStringLiteral("GIIVAFIJO")).trimmed() != u"S");
    // With currency conversion the unit cost is typed in EdTasaConvDet, and TasaDetSalida turns it
    // into the local cost. DBVrUnidad gives up its place, so one cost box is visible at a time.
    const bool tasa = m_motor.ConversionMoneda;
    PnTasa->setVisible(tasa);
    EdTasaConvDet->setVisible(tasa);
    lbmoneda->setVisible(tasa);
    DBVrUnidad->setVisible(!tasa);
    lbmoneda->setText(m_global.LeeVariable(QStringLiteral("GMONEDAEXT")));
    ChkImportacion->setVisible(m_motor.ManejaImportaciones);
}

// The base class goes first. Then both searches return to their first column and the lines page
// comes to the front, so each showing starts from the same place.
void TCompras::FormShow() {
    TfrmMaestraMD::FormShow();
    cboxBuscar->setCurrentIndex(0);
    cboxBuscarClick();
    CboxBuscarDe->setCurrentIndex(0);
    CboxBuscarDeClick();
    paginas->setCurrentWidget(pagina1);
    // Gives the cost a starting edit format without decimals. After the cost box has had the
    // focus, the format set in MostrarSegunEmpresa replaces it.
    if (data::ClientDataSet* ds = DataSetDe())
        ds->fieldDef(ds->fieldIndex(u"PRECIOLISTA")).editFormat = QStringLiteral("###,###,###,###");
    AplicarOpciones();
    EdBuscar->setFocus();
    DBGdDatos->setFocus();
}

void TCompras::resizeEvent(QResizeEvent* event) {
    TfrmMaestraMD::resizeEvent(event);
    m_global.GrillaEnfocada = false;
}

// --- Header ---

void TCompras::PanelesFormaPago(const QString& forma) {
    // Any code other than "CO" and "CR", an empty one included, counts as several payment forms:
    // both panels are hidden and the payments tab and its totals appear.
    const bool contado = forma == u"CO", credito = forma == u"CR";
    PContado->setVisible(contado);
    PCredito->setVisible(credito);
    // The tab is looked up by its page, so the position of the page among the tabs may change.
    const int pestana = paginas->indexOf(ScBoxDatosDe2);
    paginas->setTabVisible(pestana, !contado && !credito);
    for (QWidget* w : {static_cast<QWidget*>(lblfp1), static_cast<QWidget*>(lblTotalFP), static_cast<QWidget*>(lbldif),
                       static_cast<QWidget*>(lblDiferencia)})
        w->setVisible(!contado && !credito);
}

// Stores the chosen way of paying and clears the fields that belong to the other ways, so that a
// credit purchase does not keep a bank and a cash one does not keep a due date.
void TCompras::FormaPagoClick() {
    if (!Editando())
        return;
    data::ClientDataSet& ds = Cabecera();
    switch (cmbFormapago->currentIndex()) {
    case 0:
        ds.setValue(u"FORMAPAGO", QStringLiteral("CO"));
        ds.setValue(u"PLAZODIAS", QVariant());
        ds.setValue(u"FECVENCE", QVariant());
        break;
    case 1:
        ds.setValue(u"FORMAPAGO", QStringLiteral("CR"));
        // A term that is already there is kept. Without one the purchase gets 0 days and falls due
        // on its own date.
        if (ds.value(u"PLAZODIAS").isNull()) {
            ds.setValue(u"PLAZODIAS", 0);
            ds.setValue(u"FECVENCE", ds.value(u"FECHA"));
        }
        ds.setValue(u"BCOID", QVariant());
        ds.setValue(u"TIPODOC", QVariant());
        ds.setValue(u"DOCUMENTO", QVariant());
        // The bank's box is unbound, so clearing BCOID does not empty it and it has to be cleared
        // separately.
        Banco.Limpiar();
        break;
    // Index 2 is the third option. An unset combo index of -1 would also end here and be stored as
    // "MU".
    default:
        ds.setValue(u"FORMAPAGO", QStringLiteral("MU"));
        for (QStringView campo : {u"PLAZODIAS", u"FECVENCE", u"BCOID", u"TIPODOC", u"DOCUMENTO"})
            ds.setValue(campo, QVariant());
        Banco.Limpiar();
        break;
    }
    // The panels follow what the record now holds, not the combo's index.
    PanelesFormaPago(ds.value(u"FORMAPAGO").toString().trimmed());
    VencimientoFijo(ds.value(u"PLAZODIAS").toInt() != 0);
}

// With a term the due date is calculated, so its box is locked. With 0 days nothing calculates it
// and the user may type it.
void TCompras::VencimientoFijo(bool fijo) {
    DBFecVen->setEnabled(!fijo);
}

// Turns the term into a due date counted from the document's date: 30 days from 15 January give 14
// February. A term of 0 leaves the due date as it is, and so does a document without a date.
void TCompras::PlazoSalida() {
    if (!Editando())
        return;
    data::ClientDataSet& ds = Cabecera();
    // An emptied box is stored as 0 days rather than null, the same value FormaPagoClick gives a
    // new credit.
    if (DBPlazo->text().trimmed().isEmpty())
        ds.setValue(u"PLAZODIAS", 0);
    const int plazo = ds.value(u"PLAZODIAS").toInt();
    VencimientoFijo(plazo != 0);
    if (plazo != 0 && !ds.value(u"FECHA").isNull())
        ds.setValue(u"FECVENCE", QDateTime(ds.value(u"FECHA").toDateTime().date().addDays(plazo), QTime(0, 0)));
}

// The number is proposed while inserting and not while editing, so an existing purchase keeps its
// number when its prefix box is left.
void TCompras::PrefijoSalida() {
    data::ClientDataSet& ds = Cabecera();
    if (ds.state() == data::State::Insert && !ds.value(u"CODPREFIJO").toString().trimmed().isEmpty())
        ds.setValue(u"NUMERO", m_reglas.NumeroSiguiente(ds.value(u"CODPREFIJO").toString()));
}

// Serves both the supplier and the receiver, with a message for each. The name is refreshed in any
// state, but an inactive third party is reported only while the header is being changed.
void TCompras::ProveedorSalida(TCajaCodigo& caja, const QString& inactivo) {
    caja.Etiqueta->setText(m_reglas.NombreTercero(caja.Caja->text()));
    // The simplified-regime notice concerns the supplier, so leaving the receiver's box must not
    // change it.
    if (&caja == &Proveedor)
        lblSimplificado->setVisible(m_reglas.TerceroSimplificado(caja.Caja->text()));
    if (Editando() && m_reglas.TerceroInactivo(caja.Caja->text())) {
        interaction::service().information(inactivo);
        // The box is in the middle of losing the focus, so taking it back waits until that event
        // is over. With the box as the timer's context, the call is dropped if the box is
        // destroyed first.
        QTimer::singleShot(0, caja.Caja, [c = caja.Caja] { c->setFocus(); });
    }
}

// The record stores the rate that belongs to the typed code. The totals depend on that rate, so
// they follow after it.
void TCompras::IcaSalida() {
    if (!Editando())
        return;
    Cabecera().setValue(u"RETICA", m_reglas.PorcentajeIca(Ica.Caja->text()));
    Totales();
}

// The totals write into the header, so they are calculated only while it is being inserted or
// edited.
void TCompras::Totales() {
    if (Editando())
        m_datos.CalcularTotales();
}

// Rebuilds the header's unbound boxes from the current record. Call it after anything that may
// have moved to another record, because the data source does not refresh these boxes.
void TCompras::ActualizaLookup() {
    // Cleared first, so that a value of the previous purchase cannot remain when the new one has
    // none or there is no record.
    for (TCajaCodigo* caja : {&Centro, &Area, &Proveedor, &Recibe, &Banco, &Concepto, &Ica})
        caja->Limpiar();
    const data::ClientDataSet& ds = Cabecera();
    const bool hay = ds.isActive() && !ds.isEmpty();
    const QString forma = hay ? ds.value(u"FORMAPAGO").toString().trimmed() : QStringLiteral("CO");
    // "CO" and "CR" select their own options; every other code shows the third, which matches the
    // way PanelesFormaPago reads it.
    cmbFormapago->setCurrentIndex(forma == u"CO" ? 0 : forma == u"CR" ? 1 : 2);
    PanelesFormaPago(forma);
    // One call returns the codes and names for all the boxes, and the lines below just spread them
    // out.
    const TNombresCabeceraCompra c = m_reglas.Cabecera();
    Centro.Caja->setText(c.centro);
    Area.Caja->setText(c.area);
    Proveedor.Caja->setText(c.nitProveedor);
    Proveedor.Etiqueta->setText(c.proveedor);
    Recibe.Caja->setText(c.nitRecibe);
    Recibe.Etiqueta->setText(c.recibe);
    Banco.Caja->setText(c.banco);
    Banco.Etiqueta->setText(c.nombreBanco);
    Ica.Caja->setText(c.codIca);
    Concepto.Caja->setText(c.concepto);
    Concepto.Etiqueta->setText(c.nombreConcepto);
    lblSimplificado->setVisible(c.simplificado);
    // The stored rate is shown with its unit, so a rate of 7 reads "7 xM"; without a record the
    // label is empty.
    lblRetIca->setText(hay ? QString::number(ds.value(u"RETICA").toDouble()) + QStringLiteral(" xM") : QString());
    // Ticked when imports are handled at all, there is a record and its EXPORTACION holds "S".
    ChkImportacion->setChecked(m_motor.ManejaImportaciones && hay &&
                               ds.value(u"EXPORTACION").toString().trimmed() == u"S");
    // Decides again whether the due date can be typed, since the new record has a term of its own.
    VencimientoFijo(hay && ds.value(u"PLAZODIAS").toInt() != 0);
    if (!m_reglas.Prefijo().isEmpty()) {
        EdCodPrefijo->setEnabled(false);
        btnPrefijo->setEnabled(false);
    }
    // The total of the payments is worked out just for purchases paid several ways, as its labels
    // are hidden for the others.
    if (hay && forma != u"CO" && forma != u"CR")
        MostrarTotalFP();
}

// A search may leave the header on another purchase, so the unbound boxes are read again.
void TCompras::bbtnBuscarClick() {
    TfrmMaestraMD::bbtnBuscarClick();
    ActualizaLookup();
}

// The base class passes the search text here, and the rules do the search on the chosen column.
// The title changes in list mode when the rules have one to show.
bool TCompras::AplicarFiltro(const QString& texto) {
    const bool hallado = m_reglas.Buscar(ColumnaBusqueda(), texto);
    if (ModoLista() && !m_reglas.Titulo().isEmpty())
        lbltitulo->setText(m_reglas.Titulo());
    return hallado;
}

void TCompras::ReactivarPeriodo(const TPeriodo& periodo) {
    // The month's last day is the first of the next month minus one day: for month 2 of 2024 the
    // range runs from 1 to 29 February, with no table of month lengths.
    const QDate desde(periodo.Ano, periodo.Mes, 1);
    m_reglas.PonerRango(std::pair{desde, desde.addMonths(1).addDays(-1)});
    EdBuscar->setText(QStringLiteral("*"));
    // The range has to be in place before the search runs, because the search is what brings it to
    // the list.
    bbtnBuscarClick();
    DataSet()->refresh();
}

// Switches the list between the current month and all periods, then lets the filter dialog
// override that choice. Starting from tag 1, the first click gives tag 0 and no range; the next
// gives tag 1 and the month. The dialog's options 1, 2 and 3 mean month, year and no range, while
// cancelling it counts as 0 and keeps the range of the switch.
void TCompras::VerClick() {
    // The button takes the other state's hint and tag.
    const int tag = 1 - BtnVer->property("tag").toInt();
    // The hint is saved first, since the next lines overwrite it; the two buttons then exchange
    // theirs.
    const QString pista = BtnUno->toolTip();
    BtnUno->setToolTip(BtnVer->toolTip());
    BtnUno->setText(BtnVer->toolTip());
    BtnUno->setProperty("tag", 1 - tag);
    BtnVer->setToolTip(pista);
    BtnVer->setText(pista);
    BtnVer->setProperty("tag", tag);
    // An empty optional means that the dates are not limited.
    std::optional<std::pair<QDate, QDate>> rango;
    if (tag == 1)
        rango = m_reglas.RangoMes();
    // The option is shared with other code through m_globalAC, so the value of an earlier filter
    // is cleared before the dialog opens.
    m_globalAC.OpcionFiltro = 0;
    const interaction::ModalResult r = interaction::service().showModal(QStringLiteral("TOpcFiltro"));
    m_globalAC.OpcionFiltro = r.accepted ? r.values.value(QStringLiteral("opcion")).toInt() : 0;
    if (m_globalAC.OpcionFiltro == 1)
        rango = m_reglas.RangoMes();
    else if (m_globalAC.OpcionFiltro == 2)
        rango = m_reglas.RangoAno();
    else if (m_globalAC.OpcionFiltro == 3)
        rango.reset();
    // The rules get both the option and the range before the search below uses them.
    m_reglas.PonerOpcionFiltro(m_globalAC.OpcionFiltro);
    m_reglas.PonerRango(rango);
    VerTodosLosPeriodos1->setText(BtnVer->toolTip());
    EdBuscar->setText(QStringLiteral("*"));
    bbtnBuscarClick();
    Enfocar();
}

// Switches between list and document. The mode is read before the base class changes it, because
// afterwards it no longer tells where the window came from.
void TCompras::btnListaClick() {
    const bool aDocumento = ModoLista();
    TfrmMaestraMD::btnListaClick();
    if (aDocumento) {
        paginas->setCurrentWidget(pagina1);
        ActualizaLookup();
        // Entering a document starts its lines, withholdings and payments at their first row;
        // closed and empty data sets are skipped.
        for (data::ClientDataSet* ds : {&m_datos.TDCompras, &m_datos.TDComprasDto, &m_datos.TDComprasFP})
            if (ds->isActive() && !ds->isEmpty())
                ds->first();
        ActualizaLookupDe();
    }
    // The header is read again only while browsing, so that a change in progress is not disturbed.
    if (Cabecera().isActive() && Cabecera().state() == data::State::Browse)
        Cabecera().refresh();
}

// Asks the rules before the button acts. Throwing Abort is what stops the action; the Enfocar
// answer also refuses it, but moves the focus first.
void TCompras::DBNavigatorBeforeAction(ui::NavigateButton boton) {
    TfrmMaestraMD::DBNavigatorBeforeAction(boton);
    const TPermisoCompra p = m_reglas.PermiteCabecera(AccionDeBoton(boton));
    if (p == TPermisoCompra::Si)
        return;
    if (p == TPermisoCompra::Enfocar)
        Enfocar();
    throw data::Abort();
}

// Runs after the navigator has acted and prepares the boxes for the new state: defaults for a new
// purchase, the focus for an edit and fresh lookups for anything else in document mode.
void TCompras::DBNavigatorClick(ui::NavigateButton boton) {
    TfrmMaestraMD::DBNavigatorClick(boton);
    const bool fijo = !m_reglas.Prefijo().isEmpty();
    // The state is tested along with the button, because a click on Insert need not have ended in
    // an insertion.
    if (boton == B::Insert && Cabecera().state() == data::State::Insert) {
        EdCodPrefijo->setEnabled(!fijo);
        btnPrefijo->setEnabled(!fijo);
        data::ClientDataSet& ds = Cabecera();
        // With a fixed prefix the number can be given at once and the focus goes to it. Otherwise
        // the user types the prefix first, and PrefijoSalida numbers the purchase when that box is
        // left.
        if (fijo) {
            ds.setValue(u"CODPREFIJO", m_reglas.Prefijo());
            PrefijoSalida();
            EdCampo1->setFocus();
        } else {
            EdCodPrefijo->setFocus();
        }
        Centro.Caja->setText(QStringLiteral("00"));
        Area.Caja->setText(QStringLiteral("00"));
        lblSimplificado->hide();
        // Setting the index in code does not emit activated, so FormaPagoClick is called by hand
        // to write "CO" and choose the panels.
        cmbFormapago->setCurrentIndex(0);
        FormaPagoClick();
        // The date is stored with the time at midnight, like the due dates worked out in this
        // window.
        ds.setValue(u"FECHA", QDateTime(QDate::currentDate(), QTime(0, 0)));
        // At most ten characters of the user's name are stored.
        ds.setValue(u"USUARIO", m_global.UsuarioNombre.left(10));
        Concepto.Limpiar();
        return;
    }
    // An edit starts in the prefix box, or in the number box when the prefix is fixed and its box
    // is disabled.
    if (boton == B::Edit && Editando()) {
        EdCodPrefijo->setEnabled(!fijo);
        btnPrefijo->setEnabled(!fijo);
        (fijo ? static_cast<QWidget*>(EdCampo1) : EdCodPrefijo)->setFocus();
        return;
    }
    if (!ModoLista())
        ActualizaLookup();
}

// --- Lines ---

void TCompras::ActualizaLookupDe() {
    // Everything unbound is emptied first, so a line without an article, or no line at all, leaves
    // nothing of the previous line on screen.
    EdArticulo->clear();
    LbNomArticulo->clear();
    lbUnd->clear();
    // A line starts with its base price as a plain label; MostrarPrecioBase swaps in the editable
    // box when its rule allows.
    DBPreciobase->hide();
    lblPreciobase->show();
    MostrarDif();
    data::ClientDataSet& ds = m_datos.TDCompras;
    // A row without an id counts as no line, just like a closed or empty data set.
    const bool hay = ds.isActive() && !ds.isEmpty() && !ds.value(u"DEKARDEXID").isNull();
    lblPreciobase->setText(hay ? MontoCompra(ds.value(u"PRECIOBASE").toDouble()) : QString());
    if (!hay) {
        pndtoadic->hide();
        return;
    }
    // Without conversion the box is hidden, so it is left empty rather than showing an amount that
    // is not used.
    EdTasaConvDet->setText(m_motor.ConversionMoneda ? QString::number(ds.value(u"PRECIOTASA").toDouble(), 'f', 2)
                                                    : QString());
    const std::optional<TArticuloVentanaCompra> a = m_reglas.ArticuloId(ds.value(u"MATID"));
    // "D" stands for the first option and any other value, an empty one included, for the second.
    // The same flag picks which of the article's two units is named.
    const bool detal = ds.value(u"TIPUND").toString().trimmed() == u"D";
    cmbTipund->setCurrentIndex(detal ? 0 : 1);
    if (a) {
        EdArticulo->setText(a->codigo);
        LbNomArticulo->setText(a->descripcion);
        lbUnd->setText(detal ? a->unidad : a->unidadMayor);
    }
    // The additional discount takes up room only on lines that have one.
    pndtoadic->setVisible(ds.value(u"DESCUENTO4").toDouble() != 0);
}

// The base price can be typed only when quantity and unit cost are both written as zero. With
// quantity 3 and cost 0 it stays a label, and so it does when either box is empty, because an
// empty box is not a zero.
void TCompras::MostrarPrecioBase() {
    const std::optional<double> precio = NumeroCompra(DBVrUnidad->text());
    const std::optional<double> cantidad = NumeroCompra(DBCantidad->text());
    const bool directo = precio && cantidad && *precio == 0 && *cantidad == 0;
    DBPreciobase->setVisible(directo);
    lblPreciobase->setVisible(!directo);
    // The label has no binding, so the amount the last calculation left in the line is copied to
    // it.
    if (!directo)
        lblPreciobase->setText(MontoCompra(m_datos.TDCompras.value(u"PRECIOBASE").toDouble()));
}

// Completes the line from the typed article: its code as stored, its name, its tax rates and its
// unit. An unknown code empties the name and leaves the rates alone.
void TCompras::ArticuloSalida() {
    if (!EditandoDe())
        return;
    data::ClientDataSet& ds = m_datos.TDCompras;
    const std::optional<TArticuloVentanaCompra> a = m_reglas.Articulo(EdArticulo->text());
    if (a) {
        EdArticulo->setText(a->codigo);
        LbNomArticulo->setText(a->descripcion);
    } else {
        LbNomArticulo->clear();
    }
    // The article's rates fill a new line or one without a VAT rate. Editing a line that has a
    // rate keeps it, even if the article's has changed since.
    if (a && (ds.value(u"PORCIVA").isNull() || ds.state() == data::State::Insert)) {
        // An article that gives no VAT rate leaves the field untouched instead of writing a zero.
        if (a->porcIva)
            ds.setValue(u"PORCIVA", *a->porcIva);
        // An article without a consumption-tax type buys without it.
        ds.setValue(u"PORCICO", a->porcIco.value_or(0.0));
    }
    // The unit's name depends on the article as well as on the list, so it is worked out again
    // here.
    UnidadClick();
}

// Stores the unit type and shows the matching unit name. It is called from the list, and by
// ArticuloSalida after the article changes.
void TCompras::UnidadClick() {
    if (!EditandoDe())
        return;
    const bool detal = cmbTipund->currentIndex() == 0;
    m_datos.TDCompras.setValue(u"TIPUND", detal ? QStringLiteral("D") : QStringLiteral("M"));
    const std::optional<TArticuloVentanaCompra> a = m_reglas.Articulo(EdArticulo->text());
    lbUnd->setText(a ? (detal ? a->unidad : a->unidadMayor) : QString());
}

// Turns the cost typed in foreign currency into the line's local cost with the header's rate:
// 12.50 at a rate of 4000 gives 50,000. Empty or unreadable text changes nothing.
void TCompras::TasaDetSalida() {
    const QString texto = QString(EdTasaConvDet->text()).remove(u',').trimmed();
    if (texto.isEmpty() || !EditandoDe())
        return;
    const std::optional<double> precio = NumeroCompra(texto);
    if (!precio)
        return;
    double tasa = Cabecera().value(u"FACTORCONV").toDouble();
    // A header without a rate counts as 1 to 1, so the typed cost is stored as it is instead of
    // becoming zero.
    if (tasa == 0)
        tasa = 1;
    m_datos.TDCompras.setValue(u"PRECIOLISTA", *precio * tasa);
    // The line is calculated before its base price is shown, since the label reads the result of
    // that calculation.
    Recalcular();
    MostrarPrecioBase();
    // Two decimals unless the settings say otherwise: with GCANTVALTASAC at "S" and
    // GCANTDECVALTASAC at 4, the format ends in four places. A count of zero or an unreadable one
    // keeps the two.
    QString decimales = QStringLiteral("##");
    if (m_global.LeeVariable(QStringLiteral("GCANTVALTASAC")).trimmed() == u"S") {
        const int n = m_global.LeeVariable(QStringLiteral("GCANTDECVALTASAC")).toInt();
        if (n > 0)
            decimales = QString(n, u'#');
    }
    const QString formato = QStringLiteral("###,###,###,##0.") + decimales;
    // The field gets the same format as the box, so both show the price with equal decimals.
    m_datos.TDCompras.fieldDef(m_datos.TDCompras.fieldIndex(u"PRECIOTASA")).editFormat = formato;
    EdTasaConvDet->setText(TLib::FormatoNumero(formato, *precio));
}

// The calculation writes into the line, so it is skipped while the line is only being looked at.
void TCompras::Recalcular() {
    if (EditandoDe())
        m_datos.CalcularLinea();
}

// Changing between the line's list and its form may show another row, so the unbound boxes follow.
void TCompras::btnListaDeClick() {
    TfrmMaestraMD::btnListaDeClick();
    ActualizaLookupDe();
}

// The same protocol as DBNavigatorBeforeAction, with the line rules and the focus kept on the
// lines.
void TCompras::DBNavigatorDeBeforeAction(ui::NavigateButton boton) {
    TfrmMaestraMD::DBNavigatorDeBeforeAction(boton);
    const TPermisoCompra p = m_reglas.PermiteLinea(AccionDeBoton(boton));
    if (p == TPermisoCompra::Si)
        return;
    if (p == TPermisoCompra::Enfocar)
        EnfocarLineas();
    throw data::Abort();
}

void TCompras::DBNavigatorDeClick(ui::NavigateButton boton) {
    TfrmMaestraMD::DBNavigatorDeClick(boton);
    if (boton == B::Insert && EditandoDe()) {
        // Clears what the previous line left in the unbound boxes. The unit type is then set to
        // the first option, because the lookup may have chosen the other one.
        ActualizaLookupDe();
        cmbTipund->setCurrentIndex(0);
        EdTasaConvDet->clear();
        EdArticulo->setFocus();
    } else if (boton == B::Edit && EditandoDe()) {
        EdArticulo->setFocus();
    } else if (!ModoLista()) {
        ActualizaLookupDe();
    }
}

// Keeps the ids of all matching lines for Coincidencia to walk and moves to the first. It returns
// true even when nothing matches; in that case the current line simply stays.
bool TCompras::AplicarFiltroDe(const QString& texto) {
    m_coincidencias = m_reglas.BuscarLineas(ColumnaBusquedaDe() == 1, texto);
    // Index -1 means that there is nothing to walk; Coincidencia returns at once on it.
    m_coincidencia = -1;
    if (m_coincidencias.empty())
        return true;
    m_coincidencia = 0;
    DataSetDe()->locate(QStringLiteral("DEKARDEXID"), {m_coincidencias.front()});
    ActualizaLookupDe();
    return true;
}

// Moves one match back or forward and stops at the ends without wrapping: with three matches at
// index 2, a step of 1 would be 3 and is ignored.
void TCompras::Coincidencia(int paso) {
    const int nueva = m_coincidencia + paso;
    if (m_coincidencia < 0 || nueva < 0 || nueva >= static_cast<int>(m_coincidencias.size()))
        return;
    // The index is stored only after the bounds test, so an ignored click does not lose the
    // position.
    m_coincidencia = nueva;
    DataSetDe()->locate(QStringLiteral("DEKARDEXID"), {m_coincidencias.at(static_cast<std::size_t>(nueva))});
    ActualizaLookupDe();
}

// --- Concepts ---

void TCompras::ActualizaLookupDto() {
    // Emptied before the checks, so leaving early shows a blank concept and not the one of the row
    // before.
    EdCampo1De1->clear();
    Lblnomconcep->clear();
    const data::ClientDataSet& ds = m_datos.TDComprasDto;
    if (!ds.isActive() || ds.isEmpty() || ds.value(u"CONCID").isNull())
        return;
    // The row holds the concept's id, while the box shows its code; the lookup goes from CONCID to
    // CODIGO. The description is then read from that code.
    EdCampo1De1->setText(m_global
                             .BuscarCampo(ds.value(u"CONCID").toString(), QStringLiteral("CONCEPTO"),
                                          QStringLiteral("CODIGO"), QStringLiteral("CONCID"))
                             .trimmed());
    Lblnomconcep->setText(m_reglas.DescripcionConcepto(EdCampo1De1->text()));
}

// Adapts the page to the withholding type of the concept's account and proposes its rate. It
// throws Abort when the account's withholding cannot be obtained, so each caller has to catch it.
void TCompras::MostrarRet() {
    const QString cuenta = CuentaConcepto(m_global.Datos().BDActual, EdCampo1De1->text());
    if (cuenta.isEmpty())
        return;
    const std::optional<TRetencionCuenta> r = RetencionCuenta(m_global, cuenta);
    if (!r)
        throw data::Abort();
    // Types that are not shown leave the VAT group and the caption as they were.
    if (!TipoRetencionMostrado(r->tipo))
        return;
    // Type "I" also asks for a VAT rate, and "C" changes the caption to a rate in "xM"; the other
    // types share the general caption.
    grpporiva->setVisible(r->tipo == u"I");
    Label41->setText(r->tipo == u"C" ? QStringLiteral("(xM) Ica ") : QStringLiteral("% Ret."));
    // The account's rate is a proposal: it is written only into an empty box of a row being
    // changed, so a typed rate stays.
    data::ClientDataSet& ds = m_datos.TDComprasDto;
    if (Cambiando(ds) && DBPorcRet->text().trimmed().isEmpty() && !r->porcentaje.isNull())
        ds.setValue(u"PORCRETD", r->porcentaje.toDouble());
}

void TCompras::ConceptoSalida() {
    if (!Cambiando(m_datos.TDComprasDto))
        return;
    Lblnomconcep->setText(m_reglas.DescripcionConcepto(EdCampo1De1->text()));
    try {
        MostrarRet();
    } catch (const data::Abort&) {
        // The message is shown; the concept stays as typed.
    }
}

// Works out the withheld value from the account's type, the rate and the base. It runs on leaving
// the base or the rate, so a value typed by hand lasts until one of those boxes is left again.
void TCompras::ValorConceptoSalida() {
    data::ClientDataSet& ds = m_datos.TDComprasDto;
    if (!Cambiando(ds))
        return;
    const QString cuenta = CuentaConcepto(m_global.Datos().BDActual, EdCampo1De1->text());
    if (cuenta.isEmpty())
        return;
    // Unlike in MostrarRet, an account without withholding data just ends the calculation, with no
    // exception.
    const std::optional<TRetencionCuenta> r = RetencionCuenta(m_global, cuenta);
    if (!r)
        return;
    ds.setValue(u"VALORDTO", ValorConcepto(r->tipo, ds.value(u"PORCRETD").toDouble(), ds.value(u"BASERETD").toDouble(),
                                           m_motor.RedondearRetenciones));
}

// --- Payment forms ---

double TCompras::Neto() const {
    // Without a purchase the net is 0, which lets callers subtract from it with no test of their
    // own.
    return Cabecera().isActive() && !Cabecera().isEmpty() ? Cabecera().value(u"NETO").toDouble() : 0;
}

void TCompras::Act_DCompraLookup2() {
    // Starts from empty boxes and no panels, so each panel shown below is there because this row's
    // payment type asked for it.
    for (QLineEdit* e : {EdFormaPago, EdTerFP, EdValor})
        e->clear();
    Lblnomfp->clear();
    lblNomTerFP->clear();
    for (QWidget* w : {pnFPContado, pnFPtarcred, pnFPCredito, pnMonedaExt})
        w->hide();
    const data::ClientDataSet& ds = m_datos.TDComprasFP;
    // A row being inserted stays blank; AreaClick then proposes its value and third party.
    if (!ds.isActive() || ds.isEmpty() || ds.state() == data::State::Insert)
        return;
    const std::optional<TFormaPagoCompra> f = m_reglas.FormaPagoId(ds.value(u"FORMAPAGOID"));
    if (!f)
        return;
    EdFormaPago->setText(f->codigo);
    Lblnomfp->setText(f->descripcion);
    const double valor = ds.value(u"VALOR").toDouble();
    const double tasa = ds.value(u"FACTORCONV").toDouble();
    // VALOR is kept in local currency, and a rate other than 0 marks a foreign payment: 400,000 at
    // a rate of 4000 is shown as 100. The test also avoids dividing by zero.
    const double enMoneda = tasa != 0 ? RedondearCentavos(valor / tasa) : valor;
    // Type "2" shows the term fields. All other types show the document fields, and type "3" adds
    // the card's panel to them.
    if (f->tipo == u"2") {
        pnFPCredito->show();
    } else {
        pnFPContado->show();
        if (f->tipo == u"3") {
            pnFPtarcred->show();
            lblsubtotal->setText(MontoCompra(enMoneda - Cabecera().value(u"VRIVA").toDouble()));
        }
    }
    EdValor->setText(MontoCompra(enMoneda));
    pnMonedaExt->setVisible(tasa != 0);
    const auto [nit, nombre] = m_reglas.Tercero(ds.value(u"TERID"));
    EdTerFP->setText(nit);
    lblNomTerFP->setText(nombre);
}

// The total goes into its label first, because MostrarDif reads it from there.
void TCompras::MostrarTotalFP() {
    lblTotalFP->setText(MontoCompra(m_reglas.TotalFormasPago()));
    MostrarDif();
}

// Shows what is still to be paid: a net of 100,000 with 60,000 in payments leaves 40,000, and
// payments above the net give a negative amount. Purchases not paid several ways show 0.00.
void TCompras::MostrarDif() {
    const data::ClientDataSet& c = Cabecera();
    if (!c.isActive() || c.isEmpty() || c.value(u"FORMAPAGO").toString().trimmed() != u"MU") {
        lblDiferencia->setText(QStringLiteral("0.00"));
        return;
    }
    std::optional<double> total = NumeroCompra(lblTotalFP->text());
    // A label that cannot be read as a number counts as no payments and is set to 0.00, so that
    // the total and the difference agree.
    if (!total) {
        lblTotalFP->setText(QStringLiteral("0.00"));
        total = 0;
    }
    // Rounded to cents so that the small errors of floating-point subtraction do not appear as a
    // difference.
    lblDiferencia->setText(MontoCompra(RedondearCentavos(Neto() - *total)));
}

// Arranges the panels for the typed payment form and fills what depends on it: the foreign amount,
// the due date or the advance. An empty code or a row that is not being changed is left alone.
void TCompras::FormaPagoSalida() {
    data::ClientDataSet& ds = m_datos.TDComprasFP;
    if (EdFormaPago->text().trimmed().isEmpty() || !Cambiando(ds))
        return;
    const std::optional<TFormaPagoCompra> f = m_reglas.FormaPago(EdFormaPago->text());
    Lblnomfp->setText(f ? f->descripcion : QString());
    const QString tipo = f ? f->tipo : QString();
    // An unknown code has an empty type and so gets the same panels as a cash payment.
    if (tipo != u"2") {
        pnFPContado->show();
        pnFPCredito->hide();
        pnFPtarcred->setVisible(tipo == u"3");
        if (f && f->extranjera) {
            // The conversion runs while VALOR is still 0. Leaving the box again with a value in
            // place must not divide the amount by the rate a second time.
            if (ds.value(u"VALOR").toDouble() == 0) {
                const double tasa = m_reglas.TasaFormaPago(f->id);
                ds.setValue(u"FACTORCONV", tasa);
                if (tasa != 0) {
                    // Here the box still holds a local amount. At a rate of 3000, 100,000 becomes
                    // 33.33 in the box, and VALOR is taken back from that rounded figure as
                    // 99,990, so the stored value matches what is shown.
                    if (const std::optional<double> local = NumeroCompra(EdValor->text())) {
                        const double extranjero = RedondearCentavos(*local / tasa);
                        EdValor->setText(MontoCompra(extranjero));
                        ds.setValue(u"VALOR", RedondearCentavos(tasa * extranjero));
                    } else {
                        interaction::service().error(QStringLiteral("'") + EdValor->text() +
                                                     QStringLiteral("' no es un valor numérico válido"));
                    }
                } else {
                    // Without a rate there is nothing to convert with, so both the box and the
                    // field go to zero.
                    EdValor->setText(QStringLiteral("0.00"));
                    ds.setValue(u"VALOR", 0.0);
                }
            }
            pnMonedaExt->show();
        }
    } else {
        // A due date that is already set is kept; a new credit payment starts at 0 days and the
        // document's date.
        if (ds.value(u"FECVENCE").isNull()) {
            ds.setValue(u"PLAZO", 0);
            ds.setValue(u"FECVENCE", Cabecera().value(u"FECHA"));
        }
        pnFPCredito->show();
        pnFPContado->hide();
        pnFPtarcred->hide();
    }
    // A code beginning with "CIE" carries a key in the rest of its text: "CIE123" asks for the
    // advance of "123".
    const QString codigo = EdFormaPago->text().trimmed();
    if (codigo.left(3) == u"CIE") {
        const double anticipo = m_reglas.Anticipo(codigo.mid(3));
        // With GCHKCRUANTPED at "S" the advance is shown in the box but VALOR is not written here.
        if (m_global.LeeVariable(QStringLiteral("GCHKCRUANTPED")).trimmed() != u"S")
            ds.setValue(u"VALOR", anticipo);
        EdValor->setText(QString::number(anticipo, 'f', 2));
    }
}

// Counts the payment's term from the purchase's date, not from today. An empty term converts to 0,
// so the payment then falls due on the document's own date.
void TCompras::PlazoFPSalida() {
    data::ClientDataSet& ds = m_datos.TDComprasFP;
    if (!Cambiando(ds) || Cabecera().value(u"FECHA").isNull())
        return;
    ds.setValue(
        u"FECVENCE",
        QDateTime(Cabecera().value(u"FECHA").toDateTime().date().addDays(ds.value(u"PLAZO").toInt()), QTime(0, 0)));
}

// --- The further pages ---

void TCompras::AreaBeforeAction(TListaBusqueda& area, ui::NavigateButton boton) {
    // A closed period stops the recognised actions before the base class sees them; those that map
    // to Otra go through to the checks below.
    const TAccionDocumento accion = AccionDeBoton(boton);
    if (accion != TAccionDocumento::Otra && m_global.PeriodoCerrado())
        throw data::Abort();
    TfrmMaestraMD::AreaBeforeAction(area, boton);
    // The two areas share this method and differ just in which rule is asked.
    const TPermisoCompra p = &area == Conceptos ? m_reglas.PermiteConcepto(accion) : m_reglas.PermitePago(accion);
    if (p == TPermisoCompra::Si)
        return;
    if (p == TPermisoCompra::Enfocar)
        EnfocarArea(area);
    throw data::Abort();
}

// Does for the withholding and payment pages what the navigator methods do for the header and the
// lines: it prepares a new row, places the focus for an edit and otherwise reads the unbound boxes
// again.
void TCompras::AreaClick(TListaBusqueda& area, ui::NavigateButton boton) {
    TfrmMaestraMD::AreaClick(area, boton);
    const bool cambiando = area.Editando();
    if (&area == Conceptos) {
        if (boton == B::Insert && cambiando) {
            EdCampo1De1->clear();
            Lblnomconcep->clear();
            EdCampo1De1->setFocus();
        } else if (boton == B::Edit && cambiando) {
            EdCampo1De1->setFocus();
        } else {
            ActualizaLookupDto();
            try {
                MostrarRet();
            } catch (const data::Abort&) {
                // The message is shown; the tab keeps its captions.
            }
        }
        return;
    }
    // A new payment is proposed with what is still owed and with the supplier as its third party.
    // The boxes are cleared first, since the lookup would otherwise wipe the proposal.
    if (boton == B::Insert && cambiando) {
        Act_DCompraLookup2();
        const std::optional<double> diferencia = NumeroCompra(lblDiferencia->text());
        // Nothing is proposed once the payments cover the net, because the difference is then zero
        // or negative.
        if (diferencia && *diferencia > 0)
            EdValor->setText(lblDiferencia->text());
        EdTerFP->setText(Proveedor.Caja->text());
        lblNomTerFP->setText(m_reglas.NombreTercero(EdTerFP->text()));
        EdFormaPago->setFocus();
    } else if (boton == B::Edit && cambiando) {
        EdFormaPago->setFocus();
    } else {
        Act_DCompraLookup2();
    }
}

// The base class switches the view, and the boxes are read only if the page ended in its form; the
// list does not show them.
void TCompras::AreaListaClick(TListaBusqueda& area) {
    TfrmMaestraMD::AreaListaClick(area);
    if (area.EnLista())
        return;
    if (&area == Conceptos) {
        ActualizaLookupDto();
        try {
            MostrarRet();
        } catch (const data::Abort&) {
            // The message is shown.
        }
    } else {
        Act_DCompraLookup2();
    }
}

// The user types a code, but the rows hold ids, so the code is translated before the row is
// located. An unknown code leaves the current row in place. With an empty box the base class takes
// over.
void TCompras::AreaBuscarClick(TListaBusqueda& area) {
    const QString texto = area.Busca->text().trimmed();
    if (!texto.isEmpty()) {
        data::ClientDataSet* ds = area.DataSet();
        if (&area == Conceptos) {
            const QString id = m_global.BuscarCampo(texto, QStringLiteral("CONCEPTO"), QStringLiteral("CONCID"),
                                                    QStringLiteral("CODIGO"));
            if (!id.isEmpty())
                ds->locate(QStringLiteral("CONCID"), {id.toInt()});
            ActualizaLookupDto();
        } else if (const std::optional<TFormaPagoCompra> f = m_reglas.FormaPago(texto)) {
            ds->locate(QStringLiteral("FORMAPAGOID"), {f->id});
            Act_DCompraLookup2();
        }
        // The box is emptied and the focus returned whether or not a row was found.
        area.Busca->clear();
        EnfocarArea(area);
        return;
    }
    TfrmMaestraMD::AreaBuscarClick(area);
}

// Ctrl+Left goes back to the lines page. A page showing its form is first returned to its list, so
// it is in list mode when the user comes back.
bool TCompras::AreaBuscarKeyDown(TListaBusqueda& area, QKeyEvent* tecla) {
    if (ControlCompra(tecla, Qt::Key_Left)) {
        if (!area.EnLista())
            AreaListaClick(area);
        paginas->setCurrentWidget(pagina1);
        return true;
    }
    return TfrmMaestraMD::AreaBuscarKeyDown(area, tecla);
}

// The grid belongs to the list view, so there is no form to leave before changing page.
bool TCompras::AreaGridKeyDown(TListaBusqueda& area, QKeyEvent* tecla) {
    if (ControlCompra(tecla, Qt::Key_Left)) {
        paginas->setCurrentWidget(pagina1);
        return true;
    }
    return TfrmMaestraMD::AreaGridKeyDown(area, tecla);
}

// Runs after a click on a tab has settled and ignores pages without an area and clicks that did
// not make their page the current one.
void TCompras::PaginaPulsada(int indice) {
    TListaBusqueda* area = AreaDePagina(paginas->widget(indice));
    if (!area || paginas->currentIndex() != indice)
        return;
    if (area->Editando()) {
        // Cancelling comes before switching to the list, so the switch does not meet a row that is
        // still being changed.
        area->Navegador->btnClick(B::Cancel);
        if (area == AreaDePagina(pagina1))
            btnListaDeClick();
        else
            AreaListaClick(*area);
    }
    if (area->EnLista())
        area->Grid->setFocus();
    else
        area->Busca->setFocus();
}

// While a row of any of the three detail sets is being changed, the base class's handling of
// entering the pages is skipped.
void TCompras::paginasEnter() {
    if (EditandoDe() || Cambiando(m_datos.TDComprasDto) || Cambiando(m_datos.TDComprasFP))
        return;
    TfrmMaestraMD::paginasEnter();
}

// --- Keys ---

TCajaCodigo* TCompras::CajaDe(const QObject* w) {
    // Finds the code box that owns a widget by comparing addresses; any other widget gives null,
    // which callers use as the test.
    for (TCajaCodigo* caja : {&Proveedor, &Recibe, &Banco, &Concepto, &Ica, &Centro, &Area})
        if (w == caja->Caja)
            return caja;
    return nullptr;
}

// Opens the chooser of a header code box and then does the work that leaving the box would do.
// Supplier, receiver and the Ica code have such follow-up work; the other four need none here.
void TCompras::AbrirSelector(TCajaCodigo& caja) {
    if (!Editando())
        return;
    // These four pass the typed code to their chooser; the concept, the Ica code and the cost
    // centre open it without arguments.
    const bool filtro = &caja == &Proveedor || &caja == &Recibe || &caja == &Banco || &caja == &Area;
    caja.AbrirSelector(m_global, filtro ? caja.ArgumentosCodigo() : QVariantMap());
    if (&caja == &Proveedor)
        ProveedorSalida(caja, QStringLiteral("Proveedor Inactivo!!!"));
    else if (&caja == &Recibe)
        ProveedorSalida(caja, QStringLiteral("Vendedor Inactivo!!!"));
    else if (&caja == &Ica)
        IcaSalida();
}

bool TCompras::Siguiente(const QList<QWidget*>& orden, QWidget* campo) {
    return EnfocarSiguiente(orden, campo, this);
}

// Handles the keys of the header while it is being changed and leaves them to the base class
// otherwise. Keys go first to the shared header handling, then to the posting rule and last to the
// base class.
bool TCompras::CampoKeyDown(QWidget* campo, QKeyEvent* tecla) {
    if (!Editando())
        return TfrmMaestraMD::CampoKeyDown(campo, tecla);
    // The order in which Return moves through the header. It holds the fields of both payment
    // panels, although at most one of the panels is visible at a time.
    const QList<QWidget*> orden = {EdCodPrefijo,   EdCampo1,    EdFecha,      EdNroFacProv,  Proveedor.Caja,
                                   ChkImportacion, Recibe.Caja, cmbFormapago, Banco.Caja,    DBTipDocum,
                                   DBDocumento,    DBPlazo,     DBFecVen,     Concepto.Caja, DBObservaciones,
                                   DBfactorConv,   DBRFte,      Ica.Caja,     DBRIva,        DBfecemi,
                                   Centro.Caja,    Area.Caja};
    // Return on the payment list with credit chosen writes a term of 0 into an empty box before
    // the focus moves on.
    if (RetornoCompra(tecla) && campo == cmbFormapago && cmbFormapago->currentIndex() == 1 && DBPlazo->text().isEmpty())
        Cabecera().setValue(u"PLAZODIAS", 0);
    // It keeps the address of orden, a local list, so it may not be stored or used after this
    // method returns.
    const TTeclasCabecera teclas{DBObservaciones,
                                 DBNavigator,
                                 [this](QWidget* w) { return CajaDe(w); },
                                 [this](TCajaCodigo& c) { AbrirSelector(c); },
                                 {{EdCodPrefijo, [this] { btnPrefijo->click(); }}},
                                 &orden,
                                 this};
    // An empty result means that the key was not taken and the checks go on; otherwise its value
    // is this method's answer.
    if (const std::optional<bool> tomada = TeclaDeCabecera(campo, tecla, teclas))
        return *tomada;
    // Return on a listed field that the shared handling did not take posts the purchase.
    if (RetornoCompra(tecla) && orden.contains(campo)) {
        DBNavigator->btnClick(B::Post);
        return true;
    }
    return TfrmMaestraMD::CampoKeyDown(campo, tecla);
}

// While the line is being changed, Space in the article box opens the article list, and Return
// walks m_ordenLinea.
bool TCompras::CampoDeKeyDown(QWidget* campo, QKeyEvent* tecla) {
    if (!EditandoDe())
        return TfrmMaestraMD::CampoDeKeyDown(campo, tecla);
    if (campo == EdArticulo && tecla->key() == Qt::Key_Space) {
        BtnArticulo->click();
        return true;
    }
    if (RetornoCompra(tecla) && m_ordenLinea.contains(campo)) {
        // Leaving a value recomputes the line first, so that the base-price rule reads it.
        if (campo != EdArticulo && campo != cmbTipund) {
            Recalcular();
            MostrarPrecioBase();
        }
        // When no further field can take the focus, Return posts the line.
        if (!Siguiente(m_ordenLinea, campo))
            DBNavigatorDe->btnClick(B::Post);
        return true;
    }
    return TfrmMaestraMD::CampoDeKeyDown(campo, tecla);
}

// Serves both detail pages while their row is being changed: Escape cancels, F11 posts, Space
// opens the chooser of a code box and Return moves on or posts.
bool TCompras::CampoAreaKeyDown(TListaBusqueda& area, QWidget* campo, QKeyEvent* tecla) {
    const bool cambiando = area.Editando();
    ui::DBNavigator* nav = area.Navegador;
    if (!cambiando)
        return TfrmMaestraMD::CampoAreaKeyDown(area, campo, tecla);
    if (tecla->key() == Qt::Key_Escape) {
        nav->btnClick(B::Cancel);
        return true;
    }
    if (tecla->key() == Qt::Key_F11) {
        nav->btnClick(B::Post);
        return true;
    }
    if (tecla->key() == Qt::Key_Space && (campo == EdCampo1De1 || campo == EdFormaPago || campo == EdTerFP)) {
        (campo == EdCampo1De1 ? Btnconcepto : campo == EdFormaPago ? BtnFormaPago : BtnTerFP)->click();
        return true;
    }
    if (!RetornoCompra(tecla))
        return TfrmMaestraMD::CampoAreaKeyDown(area, campo, tecla);
    // Each page has its own order; a payment's list holds the fields of all its types, whichever
    // panels are visible.
    const QList<QWidget*> orden = &area == Conceptos
                                      ? QList<QWidget*>{EdCampo1De1, DBBaseret, DBPorcRet, DBPorIva, DBvalordto}
                                      : QList<QWidget*>{EdFormaPago, EdValor,   DBTipoDoc,  DBDocumento1, EdTerFP,
                                                        Edvriva,     DBPlazoFP, DBFecVence, DBVrPronPag};
    const bool alFinal =
        campo == DBvalordto || campo == EdTerFP || campo == DBVrPronPag || campo == Edvriva || campo == DBEdit1;
    if (alFinal || !Siguiente(orden, campo))
        nav->btnClick(B::Post);
    return true;
}

// Central dispatch for the boxes: losing the focus runs the box's leave handler, and a few keys of
// the grids and search boxes are taken here. Focus events are not consumed, so they still reach
// the base class and the box itself.
bool TCompras::eventFilter(QObject* watched, QEvent* event) {
    // Focus changes before the window is shown or after it is hidden must not run handlers that
    // write to the records.
    if (isVisible()) {
        FocoAlOcultarPagina(*paginas, watched, event);
        auto* w = qobject_cast<QWidget*>(watched);
        // The line's key box is not for typing, so a focus that lands on it is passed on to the
        // article.
        if (event->type() == QEvent::FocusIn && w == EdCampo1De) {
            EdArticulo->setFocus();
        } else if (event->type() == QEvent::FocusOut) {
            // One branch at most runs for each box. Leaving the number copies it into an empty
            // supplier invoice number, and leaving the date copies it into an empty invoice date;
            // both happen only while the header is being changed.
            if (watched == EdCodPrefijo)
                PrefijoSalida();
            else if (watched == DBPlazo)
                PlazoSalida();
            else if (watched == Proveedor.Caja)
                ProveedorSalida(Proveedor, QStringLiteral("Proveedor Inactivo!!!"));
            else if (watched == Recibe.Caja)
                ProveedorSalida(Recibe, QStringLiteral("Vendedor Inactivo!!!"));
            else if (watched == Ica.Caja)
                IcaSalida();
            else if (watched == DBRFte || watched == DBRIva) {
                // An emptied rate is stored as 0 before the totals are calculated, so they do not
                // work with a null.
                if (Editando() && static_cast<QLineEdit*>(w)->text().trimmed().isEmpty())
                    Cabecera().setValue(watched == DBRFte ? u"RETFTE" : u"RETIVA", 0.0);
                Totales();
            } else if (watched == EdCampo1 && Editando() && EdNroFacProv->text().trimmed().isEmpty())
                Cabecera().setValue(u"NROFACPROV", EdCampo1->text());
            else if (watched == EdFecha && Editando() && Cabecera().value(u"FECEMI").isNull())
                Cabecera().setValue(u"FECEMI", Cabecera().value(u"FECHA"));
            else if (watched == EdArticulo)
                ArticuloSalida();
            else if (watched == EdTasaConvDet)
                TasaDetSalida();
            else if (watched == DBCantidad || watched == DBVrUnidad) {
                // Quantity and cost decide whether the base price may be typed, so that rule is
                // applied again after the line is calculated.
                Recalcular();
                MostrarPrecioBase();
            } else if (watched == DBDcto || watched == edPorcIva || watched == edPorcICO || watched == DBPreciobase)
                Recalcular();
            else if (watched == EdCampo1De1)
                ConceptoSalida();
            else if (watched == DBBaseret || watched == DBPorcRet)
                ValorConceptoSalida();
            else if (watched == EdFormaPago)
                FormaPagoSalida();
            else if (watched == DBPlazoFP)
                PlazoFPSalida();
            else if (watched == EdTerFP)
                lblNomTerFP->setText(m_reglas.NombreTercero(EdTerFP->text()));
            else if (TCajaCodigo* caja = CajaDe(watched))
                caja->ActualizarEtiqueta(m_global);
        } else if (event->type() == QEvent::KeyPress && w) {
            // The event type was tested just above, which is what makes this cast valid.
            auto* tecla = static_cast<QKeyEvent*>(event);
            // Space opens the lines' menu near the middle of the screen, as there is no mouse
            // position to go by. The key is consumed even when the menu has no entries.
            if (w == DBGdDatosDe && tecla->key() == Qt::Key_Space) {
                if (!PopMenuDe->isEmpty())
                    DBGdDatosDe->showPopupMenu(QPoint(screen()->geometry().width() / 2 - 85,
                                                      paginas->mapToGlobal(paginas->rect().center()).y() + 100));
                return true;
            }
            if ((w == DBGdDatos || w == EdBuscar || w == DBGdDatosDe || w == EdBuscarDe) &&
                ControlCompra(tecla, Qt::Key_I)) {
                btnImprimirClick();
                return true;
            }
            // Ctrl+Right leaves the lines for the next page, the counterpart of Ctrl+Left on the
            // other pages. From the search box the lines are first returned to their list if their
            // form was showing.
            if ((w == DBGdDatosDe || w == EdBuscarDe) && ControlCompra(tecla, Qt::Key_Right)) {
                if (w == EdBuscarDe && !ModoListaDe())
                    btnListaDeClick();
                paginas->setCurrentIndex(paginas->currentIndex() + 1);
                return true;
            }
        }
    }
    return TfrmMaestraMD::eventFilter(watched, event);
}

// Registers how to build the window under the name "TCompras"; nothing is created until the window
// is asked for. The function captures the four objects by reference, so they must outlive the
// registration.
void RegistrarCompras(TVentanas& ventanas, TGlobalC& global, TGLobalAC& globalAC, TGlobalI& motor,
                      TDatosCompras& datos) {
    ventanas.Registrar(QStringLiteral("TCompras"), [&global, &globalAC, &motor, &datos](QWidget* padre) {
        return new TCompras(global, globalAC, motor, datos, padre);
    });
}
