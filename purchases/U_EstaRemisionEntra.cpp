/*
 * Shows one order in a modal dialog: its lines with the ordered, invoiced and pending quantities,
 * and below them its last invoice. The constructor builds the widgets once and binds the grid to a
 * read-only dataset, without loading anything. Each showing then goes through Preparar, which
 * keeps the order id and the column title and has FormShow reload the dataset, the headings and
 * the labels. RegistrarEstaRemisionEntra ties both steps to the window's name, with the arguments
 * passed as a map.
 */
#include "purchases/U_EstaRemisionEntra.h"

#include "purchases/U_ObservacionesPedido.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "platform/ui/DBGrid.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Only the CANMAT heading varies, but the whole column list is set again to change it: at
// construction and at each showing.
void Columnas(ui::DBGrid& grid, const QString& titulo) {
    grid.setColumns({{QStringLiteral("CODIGO"), QStringLiteral("Cód. Artículo")},
                     {QStringLiteral("DESCRIP"), QStringLiteral("Artículo")},
                     {QStringLiteral("CANMAT"), titulo},
                     {QStringLiteral("REMTOTFAC"), QStringLiteral("Factu.")},
                     {QStringLiteral("SALDO"), QStringLiteral("Saldo")}});
}

} // namespace

TEstaRemisionEntra::TEstaRemisionEntra(TGlobalC& global, QWidget* parent)
    : QDialog(parent), m_global(global), m_resumen(global.Datos().BDActual) {
    setObjectName(QStringLiteral("TEstaRemisionEntra"));
    setWindowTitle(QStringLiteral("Datos Inventario  "));
    m_resumen.setReadOnly(true);
    auto* raiz = new QVBoxLayout(this);
    DBGdDatosRemi = new ui::DBGrid(this);
    DBGdDatosRemi->setObjectName(QStringLiteral("DBGdDatosRemi"));
    DBGdDatosRemi->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGdDatosRemi->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGdDatosRemi->setMinimumSize(560, 220);
    DBGdDatosRemi->setDataSource(&m_fuente);
    Columnas(*DBGdDatosRemi, QStringLiteral("Pedido"));
    raiz->addWidget(DBGdDatosRemi, 1);
    GroupBox1 = new QGroupBox(QStringLiteral(" Ultima Factura"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* filas = new QGridLayout(GroupBox1);
    FecUltCli = new QLabel(GroupBox1);
    FecUltCli->setObjectName(QStringLiteral("FecUltCli"));
    UltCli = new QLabel(GroupBox1);
    UltCli->setObjectName(QStringLiteral("UltCli"));
    UltFactu = new QLabel(GroupBox1);
    UltFactu->setObjectName(QStringLiteral("UltFactu"));
    const struct {
        const char* titulo;
        QLabel* valor;
    } etiquetas[] = {{"Fecha ", FecUltCli}, {"Cliente", UltCli}, {"Numero", UltFactu}};
    int fila = 0;
    for (const auto& e : etiquetas) {
        filas->addWidget(new QLabel(QString::fromLatin1(e.titulo), GroupBox1), fila, 0);
        e.valor->setMinimumWidth(300);
        filas->addWidget(e.valor, fila++, 1);
    }
    filas->setColumnStretch(1, 1);
    raiz->addWidget(GroupBox1);
    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    // Qt makes the buttons of a dialog auto-default, so Enter in the grid would press this one and
    // close the dialog.
    BtnAceptar->setAutoDefault(false);
    raiz->addWidget(BtnAceptar, 0, Qt::AlignRight);
    // Esc closes the dialog as "&Aceptar" does.
    connect(BtnAceptar, &QPushButton::clicked, this, &QDialog::accept);
}

// The members are filled first because FormShow reads them. A missing "titulo" gives an empty
// text, which FormShow replaces with "Pedido".
void TEstaRemisionEntra::Preparar(const QVariantMap& a) {
    m_kardexId = a.value(QStringLiteral("kardexid"));
    m_titulo = a.value(QStringLiteral("titulo")).toString();
    FormShow();
}

void TEstaRemisionEntra::FormShow() {
    setWindowTitle(QStringLiteral("Datos Inventario  "));
    db::Attachment& base = m_global.Datos().BDActual;
    AbrirResumenFacturado(m_resumen, m_kardexId, m_global.Sucursal);
    Columnas(*DBGdDatosRemi, m_titulo.isEmpty() ? QStringLiteral("Pedido") : m_titulo);
    const TUltimaFactura u = UltimaFactura(base, m_kardexId, m_global.Sucursal);
    // An invalid date clears the label, so the date of an order shown earlier does not stay on
    // screen.
    FecUltCli->setText(u.fecha.isValid() ? u.fecha.toString(QStringLiteral("dd/MM/yyyy")) : QString());
    UltCli->setText(u.cliente);
    UltFactu->setText(u.numero);
}

// The factory keeps a reference to global, which must therefore outlive the registered windows.
void RegistrarEstaRemisionEntra(interaction::ModalWindows& ventanas, TGlobalC& global) {
    ventanas.addDialog<TEstaRemisionEntra>(
        QStringLiteral("TEstaRemisionEntra"), [&global] { return std::make_unique<TEstaRemisionEntra>(global); },
        [](TEstaRemisionEntra& ventana, const QVariantMap& argumentos) { ventana.Preparar(argumentos); }, {});
}
