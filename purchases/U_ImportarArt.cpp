/*
 * Lets the user name a purchase order or a range of dates, and passes the choice to the import
 * functions, which do the database work. The window's command enters through
 * ImportarArticulosDocumentos, which shows the dialog by its registered name; Preparar then stores
 * the invoice id that the buttons use. BtnAceptarClick imports directly, while BtnArticuloClick
 * finds one order and leaves the rest to a second dialog. Refusals come back as a message and the
 * object name of a field, so the names set in the constructor are part of that contract. After a
 * successful import the purchase header is refreshed first and the lines once the dialog has
 * closed.
 */
#include "purchases/U_ImportarArt.h"

#include "purchases/U_DatosCompras.h"
#include "purchases/U_ImportarPedidos.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_MaestraMD.h"
#include "app/U_TeclasDialogo.h"
#include "platform/db/Error.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* CajaImportar(QWidget* padre, const char* nombre, int largo) {
    auto* e = new QLineEdit(padre);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setMaxLength(largo);
    ui::makeUpperCase(e);
    e->setFixedWidth(QFontMetrics(e->font()).horizontalAdvance(QString(largo + 2, u'W')));
    return e;
}

// The mask's blank is a space, which text() removes, so an untouched box gives "//". Fecha turns
// that into an invalid date, the sign for no limit.
QLineEdit* FechaImportar(QWidget* padre, const char* nombre) {
    auto* e = new QLineEdit(padre);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setInputMask(QStringLiteral("99/99/9999; "));
    e->setFixedWidth(QFontMetrics(e->font()).horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
    return e;
}

} // namespace

TImportarArt::TImportarArt(TGlobalC& global, const TMotorCompras& motor, TDatosCompras& datos, QWidget* parent)
    : QDialog(parent), m_global(global), m_motor(motor), m_datos(datos), m_pedidos(global.Datos().BDActual) {
    setObjectName(QStringLiteral("TImportarArt"));
    setWindowTitle(QStringLiteral("Importar"));
    auto* raiz = new QVBoxLayout(this);
    auto* documento = new QGridLayout;
    Edprefijo = CajaImportar(this, "Edprefijo", 2);
    EdNumero = CajaImportar(this, "EdNumero", 10);
    BtnDocumento = new QPushButton(QStringLiteral("..."), this);
    BtnDocumento->setObjectName(QStringLiteral("BtnDocumento"));
    // A push button in a dialog is auto-default unless told otherwise, so Enter could press this
    // one. Without a focus policy, a click on it also leaves the focus where it was.
    BtnDocumento->setAutoDefault(false);
    BtnDocumento->setFocusPolicy(Qt::NoFocus);
    BtnDocumento->setFixedWidth(QFontMetrics(BtnDocumento->font()).horizontalAdvance(QStringLiteral("....")) + 16);
    documento->addWidget(new QLabel(QStringLiteral("Prefijo"), this), 0, 0);
    documento->addWidget(new QLabel(QStringLiteral("Número"), this), 0, 1);
    documento->addWidget(Edprefijo, 1, 0);
    auto* numero = new QHBoxLayout;
    numero->addWidget(EdNumero);
    numero->addWidget(BtnDocumento);
    numero->addStretch(1);
    documento->addLayout(numero, 1, 1);
    documento->setColumnStretch(1, 1);
    raiz->addLayout(documento);

    grpOpciones = new QGroupBox(QStringLiteral("Opciones"), this);
    grpOpciones->setObjectName(QStringLiteral("grpOpciones"));
    auto* opciones = new QGridLayout(grpOpciones);
    Edfechaini = FechaImportar(grpOpciones, "Edfechaini");
    EdFechafin = FechaImportar(grpOpciones, "EdFechafin");
    opciones->addWidget(new QLabel(QStringLiteral("Fecha Inicial"), grpOpciones), 0, 0);
    opciones->addWidget(new QLabel(QStringLiteral("Fecha Final"), grpOpciones), 0, 1);
    opciones->addWidget(Edfechaini, 1, 0);
    opciones->addWidget(EdFechafin, 1, 1);
    chkReeCenCost = new QCheckBox(QStringLiteral("Reemplazar Centro de Costo"), grpOpciones);
    chkReeCenCost->setObjectName(QStringLiteral("chkReeCenCost"));
    chkReeCenCost->setToolTip(QStringLiteral("Solo aplica para los Pedidos de Compra o las Remisiones de Entrada"));
    opciones->addWidget(chkReeCenCost, 2, 0, 1, 2);
    opciones->setColumnStretch(2, 1);
    raiz->addWidget(grpOpciones);

    auto* fila = new QHBoxLayout;
    BtnArticulo = BotonDialogo(*this, *fila, "BtnArticulo", "Artículos del Pedido");
    BtnArticulo->setToolTip(QStringLiteral("Filtrar Articulos del Pedido Seleccionado"));
    fila->addStretch(1);
    BtnAceptar = BotonDialogo(*this, *fila, "BtnAceptar", "&Aceptar");
    BtnCancelar = BotonDialogo(*this, *fila, "BtnCancelar", "&Cancelar");
    raiz->addLayout(fila);
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    auto* teclas = new TTeclasDialogo(*this);
    teclas->Campo(Edprefijo, EdNumero);
    // Besides its next field, the number box is given the same order list that BtnDocumento opens.
    teclas->Campo(EdNumero, Edfechaini, [this] { BtnDocumentoClick(); });
    teclas->Campo(Edfechaini, EdFechafin);
    // The next field is worked out when it is needed and not here, because FormShow sets the state
    // of chkReeCenCost at each showing and a disabled box can't take the focus.
    teclas->Campo(EdFechafin, [this]() -> QWidget* {
        return chkReeCenCost->isEnabled() ? static_cast<QWidget*>(chkReeCenCost) : BtnAceptar;
    });
    teclas->Campo(chkReeCenCost, BtnAceptar);
    connect(BtnDocumento, &QPushButton::clicked, this, [this] { BtnDocumentoClick(); });
    connect(BtnAceptar, &QPushButton::clicked, this, [this] { BtnAceptarClick(); });
    connect(BtnArticulo, &QPushButton::clicked, this, [this] { BtnArticuloClick(); });
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// The id is kept as text. A null one becomes an empty text, which LeerFacturaImportacion takes as
// no invoice.
void TImportarArt::Preparar(const QVariant& kardexId) {
    m_kardexId = kardexId.toString();
    FormShow();
}

// Only the order is reset, to prefix "00" and no number. The dates and the tick stay as the
// previous use left them.
void TImportarArt::FormShow() {
    Edprefijo->setText(QStringLiteral("00"));
    EdNumero->clear();
    grpOpciones->setEnabled(true);
    chkReeCenCost->setEnabled(m_global.ManejaCentros);
    Edprefijo->setFocus();
}

// "05/03/2024" gives 5 March 2024. "//" and an impossible day such as "31/02/2024" both give an
// invalid date, which the import reads as no limit on that side.
QDate TImportarArt::Fecha(const QLineEdit* caja) {
    return QDate::fromString(caja->text().trimmed(), QStringLiteral("dd/MM/yyyy"));
}

// The field is looked up by object name among the dialog's children; when none has that name, the
// message is still shown and the focus is not moved.
void TImportarArt::Rechazar(const QString& mensaje, const QString& campo) {
    interaction::service().warning(mensaje);
    if (auto* w = findChild<QWidget*>(campo))
        w->setFocus();
}

// The invoice is read again at each click, so its supplier and date are current when the orders
// are listed. CodigoSeleccionado is shared through the global object: it is emptied before the
// list so that an old choice isn't taken for a new one, and emptied again after its use.
void TImportarArt::BtnDocumentoClick() {
    const TFacturaImportacion factura = LeerFacturaImportacion(m_global.Datos().BDActual, m_kardexId);
    AbrirPedidosImportables(m_pedidos, m_global.Sucursal, factura);
    m_global.CodigoSeleccionado.clear();
    m_global.MostrarSeleccion5(
        m_pedidos, QStringLiteral("Pedidos de Compra   "),
        {QStringLiteral("DOCUMENTO"), QStringLiteral("OBSERV"), QStringLiteral("PROVEEDOR"), QStringLiteral("FECHA")},
        {QStringLiteral("Número"), QStringLiteral("Observ"), QStringLiteral("Proveedor"), QStringLiteral("Fecha")},
        {90, 220, 200, 80});
    if (const QString elegido = m_global.CodigoSeleccionado; !elegido.isEmpty()) {
        // The list returns prefix and number joined: "001234" fills the boxes with "00" and
        // "1234".
        const auto [prefijo, numero] = PrefijoNumeroPedido(elegido);
        Edprefijo->setText(prefijo);
        EdNumero->setText(numero);
    }
    m_global.CodigoSeleccionado.clear();
    EdNumero->setFocus();
}

// Collects the boxes into a filter and runs the import. The tick counts only while its box is
// enabled, since a disabled box can still hold a tick from before.
void TImportarArt::BtnAceptarClick() {
    const TFiltroImportacion filtro{.prefijo = Edprefijo->text(),
                                    .numero = EdNumero->text(),
                                    .inicial = Fecha(Edfechaini),
                                    .final = Fecha(EdFechafin),
                                    .reemplazarCentro = chkReeCenCost->isEnabled() && chkReeCenCost->isChecked()};
    TResultadoImportacion r;
    try {
        r = ImportarPendientes(m_global, m_motor, m_kardexId, filtro);
    } catch (const db::Error& e) {
        // A database error is told and the dialog stays open with what was typed, ready for
        // another attempt.
        interaction::service().error(e.message());
        return;
    }
    if (r.rechazo) {
        Rechazar(r.rechazo->mensaje, r.rechazo->campo);
        return;
    }
    // The import writes to the invoice's own row by direct statements, so the header data set has
    // to read it again to show the new totals.
    m_datos.TCompras.refresh();
    accept();
}

// Uses the prefix and number only; the dates play no part in this path. The order is resolved
// here, so the check list receives ids and not typed text.
void TImportarArt::BtnArticuloClick() {
    const TFacturaImportacion factura = LeerFacturaImportacion(m_global.Datos().BDActual, m_kardexId);
    const TPedidoElegido pedido =
        BuscarPedidoElegido(m_global.Datos().BDActual, m_global.Sucursal, factura, Edprefijo->text(), EdNumero->text());
    if (pedido.rechazo) {
        Rechazar(pedido.rechazo->mensaje, pedido.rechazo->campo);
        return;
    }
    const interaction::ModalResult r =
        interaction::service().showModal(QStringLiteral("TImpArtxPed"), {{QStringLiteral("kardexid"), factura.kardexId},
                                                                         {QStringLiteral("pedido"), pedido.kardexId}});
    // Leaving the check list returns to this dialog with its boxes intact. Accepting it closes
    // both, as the lines were already written there.
    if (!r.accepted)
        return;
    m_datos.TCompras.refresh();
    accept();
}

void ImportarArticulosDocumentos(TfrmMaestraMD& v, TGlobalC& global, TDatosCompras& datos) {
    const data::ClientDataSet& cabecera = datos.TCompras;
    if (!cabecera.isActive() || cabecera.isEmpty())
        return;
    // PuedeImportarArticulos decides before anything is shown. Its answer skips only the dialog:
    // the focus and the refreshes below run in either case.
    if (PuedeImportarArticulos(global, cabecera.value(u"KARDEXID")))
        interaction::service().showModal(QStringLiteral("TImportarArt"),
                                         {{QStringLiteral("kardexid"), cabecera.value(u"KARDEXID")}});
    if (v.ModoLista())
        v.DBGdDatos->setFocus();
    else if (v.ModoListaDe())
        v.DBGdDatosDe->setFocus();
    else
        v.EdBuscarDe->setFocus();
    // The header was refreshed by the dialog, so the lines are what is left. The hook is tested
    // before the call because it may be unset.
    datos.TDCompras.refresh();
    if (!v.ModoLista() && datos.Ventana.ActualizaLookup)
        datos.Ventana.ActualizaLookup();
}

// The factory holds references to global, motor and datos, so the three must outlive the
// registration. No result reader is given: the effect of the dialog is in the database and the
// refreshed data sets.
void RegistrarImportarArt(interaction::ModalWindows& ventanas, TGlobalC& global, const TMotorCompras& motor,
                          TDatosCompras& datos) {
    ventanas.addDialog<TImportarArt>(
        QStringLiteral("TImportarArt"),
        [&global, &motor, &datos] { return std::make_unique<TImportarArt>(global, motor, datos); },
        [](TImportarArt& d, const QVariantMap& a) { d.Preparar(a.value(QStringLiteral("kardexid"))); }, {});
}
