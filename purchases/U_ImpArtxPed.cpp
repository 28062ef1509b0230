/*
 * Shows the lines of one purchase order with a tick box each and imports the ticked ones into the
 * document being edited. The registered window passes the document and order ids to Preparar,
 * which fills the list; accepting sends the items to ImportarLineasElegidas, and the number it
 * answers goes back to the opener as "insertadas". The item's text is the only record the window
 * keeps of a line, so its format must stay in step with what the import reads.
 */
#include "purchases/U_ImpArtxPed.h"

#include "purchases/U_ImportarPedidos.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_TeclasDialogo.h"
#include "platform/db/Error.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QVBoxLayout>

TImpArtxPed::TImpArtxPed(TGlobalC& global, const TMotorCompras& motor, QWidget* parent)
    : QDialog(parent), m_global(global), m_motor(motor) {
    setObjectName(QStringLiteral("TImpArtxPed"));
    setWindowTitle(QStringLiteral("Importar Articulos por Pedido"));
    const QFont fija = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    auto* grupo = new QGroupBox(QStringLiteral("Articulos"), this);
    auto* lista = new QVBoxLayout(grupo);
    auto* titulos = new QHBoxLayout;
    titulos->setSpacing(0);
    // The captions over the items' fields: the first quantity's ends where its field ends, the
    // second's begins just after it.
    auto* columnas = new QLabel(
        QStringLiteral("Código").leftJustified(16, u' ') + QStringLiteral("Referencia").leftJustified(30, u' ') +
            QStringLiteral("Descripción").leftJustified(40, u' ') + QStringLiteral("Cant. Pedida Exis. Actual"),
        grupo);
    columnas->setObjectName(QStringLiteral("lblColumnas"));
    columnas->setFont(fija);
    lblSerial = new QLabel(QStringLiteral("Serial/Lote"), grupo);
    lblSerial->setObjectName(QStringLiteral("lblSerial"));
    lblSerial->setFont(fija);
    lblSerial->hide();
    titulos->addWidget(columnas);
    titulos->addWidget(lblSerial);
    titulos->addStretch(1);
    lstArticulos = new QListWidget(grupo);
    lstArticulos->setObjectName(QStringLiteral("lstArticulos"));
    lstArticulos->setFont(fija);
    // The captions start where the items' texts do, past the frame and the tick box.
    QStyleOptionViewItem opcion;
    opcion.initFrom(lstArticulos);
    opcion.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    opcion.rect = QRect(0, 0, 400, QFontMetrics(fija).height() + 4);
    opcion.font = fija;
    const QRect texto = lstArticulos->style()->subElementRect(QStyle::SE_ItemViewItemText, &opcion, lstArticulos);
    // The caption row lies outside the list, so it is indented by the list's frame plus the
    // style's offset of the text: a frame of 1 and a text starting at 20 give 21 pixels.
    titulos->setContentsMargins(lstArticulos->frameWidth() + texto.left(), 0, 0, 0);
    lista->addLayout(titulos);
    lista->addWidget(lstArticulos, 1);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(grupo, 1);
    const TBotonesAceptar botones = BotonesAceptar(*this, *raiz);
    BtnAceptar = botones.Aceptar;
    BtnCancelar = botones.Cancelar;
    // The list holds the focus and would see the keys first, so eventFilter takes Escape and
    // Return before it does.
    lstArticulos->installEventFilter(this);
    connect(BtnAceptar, &QPushButton::clicked, this, [this] { BtnaceptarClick(); });
    // The widest item and the captions above it fit without scrolling sideways.
    const int ancho = QFontMetrics(fija).horizontalAdvance(QString(16 + 30 + 42 + 10 + 10 + 15 + 4, u'W'));
    resize(ancho + 60, 420);
}

void TImpArtxPed::Preparar(const QVariant& kardexId, const QVariant& pedidoId) {
    m_kardexId = kardexId;
    // Reset on each opening, so that a cancelled window reports 0 and not the count of an earlier
    // import.
    m_insertadas = 0;
    lstArticulos->clear();
    for (const TLineaPedidoLista& l : LineasPedidoElegido(m_global.Datos().BDActual, pedidoId)) {
        auto* item = new QListWidgetItem(ItemLineaPedido(l), lstArticulos);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Qt draws no tick box until an item has a check state; the flag alone is not enough.
        item->setCheckState(Qt::Unchecked);
    }
    // An order without lines leaves the list empty, with no row to select.
    if (lstArticulos->count() > 0)
        lstArticulos->setCurrentRow(0);
    lstArticulos->setFocus();
}

void TImpArtxPed::BtnaceptarClick() {
    // Every item is passed in list order, ticked or not, with its mark beside the text.
    std::vector<TItemLineaPedido> items;
    for (int i = 0; i < lstArticulos->count(); ++i)
        items.push_back({lstArticulos->item(i)->text(), lstArticulos->item(i)->checkState() == Qt::Checked});
    try {
        m_insertadas = ImportarLineasElegidas(m_global, m_motor, m_kardexId, items);
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
        // The window stays open with its ticks as they were, so the user can try again or cancel;
        // m_insertadas keeps the 0 set by Preparar.
        return;
    }
    lstArticulos->clear();
    accept();
}

bool TImpArtxPed::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lstArticulos && event->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(event);
        if (tecla->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        // Return only moves the focus to the accept button, so choosing lines from the keyboard
        // does not start the import at once. Answering true keeps the key from the list and the
        // dialog.
        if (EsRetorno(tecla)) {
            BtnAceptar->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The factory keeps references to global and motor, so both must outlive the registration in
// ventanas.
void RegistrarImpArtxPed(interaction::ModalWindows& ventanas, TGlobalC& global, const TMotorCompras& motor) {
    ventanas.addDialog<TImpArtxPed>(
        QStringLiteral("TImpArtxPed"), [&global, &motor] { return std::make_unique<TImpArtxPed>(global, motor); },
        [](TImpArtxPed& d, const QVariantMap& a) {
            d.Preparar(a.value(QStringLiteral("kardexid")), a.value(QStringLiteral("pedido")));
        },
        [](TImpArtxPed& d) {
            return QVariantMap{{QStringLiteral("insertadas"), d.Insertadas()}};
        });
}
