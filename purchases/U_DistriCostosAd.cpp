/*
 * Shows and edits the additional costs of one purchase: a fixed number of slots, each with pesos,
 * dollars and a third party, plus an exchange rate and the treasury options. Preparar must run
 * before the dialog is used, since it sets the purchase and slot names that later calculations and
 * saving rely on. The widgets themselves hold the values as text, and Recoger packs them for the
 * rules object, which does the arithmetic and the storing. A single event filter strips and
 * restores number formatting, recalculates the total and moves the focus. The dialog accepts only
 * when GuardarCostos reports success.
 */
#include "purchases/U_DistriCostosAd.h"

#include "purchases/U_CodificacionCompras.h"

#include "app/U_Lib.h"
#include "app/U_Ventanas.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "platform/interaction/qt/WidgetView.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Commas group the thousands and two decimals are fixed. The commas are for display: they are
// removed on entering an amount and before it is parsed.
const QString kMascaraCostos = QStringLiteral("###,###,###,##0.00");

// Slots count from 0 in code and from 1 in object names: slot 0 of "EdValPes" becomes "EdValPes1".
QString Numerado(const char* nombre, int i) {
    return QString::fromLatin1(nombre) + QString::number(i + 1);
}

} // namespace

TDistriCostosAd::TDistriCostosAd(TGlobalC& global, TCodificacionCompras& reglas, QWidget* parent)
    : QDialog(parent), m_global(global), m_reglas(reglas) {
    setObjectName(QStringLiteral("TDistriCostosAd"));
    setWindowTitle(QStringLiteral("Distribuir Costos Adicionales"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* raiz = new QVBoxLayout(this);
    groubbox = new QGroupBox(this);
    groubbox->setObjectName(QStringLiteral("groubbox"));
    auto* grilla = new QGridLayout(groubbox);
    grilla->setVerticalSpacing(2);
    EdTasa = new QLineEdit(groubbox);
    EdTasa->setObjectName(QStringLiteral("EdTasa"));
    EdTasa->setAlignment(Qt::AlignRight);
    EdTasa->setMaxLength(20);
    auto* tasa = new QLabel(QStringLiteral("Tasa de Cambio"), groubbox);
    tasa->setBuddy(EdTasa);
    grilla->addWidget(tasa, 0, 0);
    grilla->addWidget(EdTasa, 0, 1);
    const char* titulos[] = {"Descripción", "Valor Pesos", "Valor Dolares", "Terceros"};
    for (int c = 0; c < 4; ++c)
        grilla->addWidget(new QLabel(QString::fromUtf8(titulos[c]), groubbox), 1, c);
    // Row 0 holds the rate and row 1 the headings, so slot i sits on row i + 2 and the total
    // follows at kRanuras + 2.
    for (int i = 0; i < kRanuras; ++i) {
        const auto u = static_cast<std::size_t>(i);
        lblgasto[u] = new QLabel(groubbox);
        lblgasto[u]->setObjectName(Numerado("lblgasto", i));
        lblgasto[u]->setMinimumWidth(180);
        EdValPes[u] = new QLineEdit(groubbox);
        EdValPes[u]->setObjectName(Numerado("EdValPes", i));
        EdValDol[u] = new QLineEdit(groubbox);
        EdValDol[u]->setObjectName(Numerado("EdValDol", i));
        for (QLineEdit* e : {EdValPes[u], EdValDol[u]}) {
            e->setAlignment(Qt::AlignRight);
            e->setMaxLength(20);
            e->installEventFilter(this);
        }
        // Named arrays keep the characters alive while the box is built from their pointers.
        const QByteArray caja = Numerado("EdNitTer", i).toLatin1();
        const QByteArray boton = Numerado("Btnproveedor", i).toLatin1();
        EdNitTer[u] = std::make_unique<TCajaCodigo>(
            groubbox, caja.constData(), boton.constData(), nullptr, 13,
            TCajaCodigo::Tabla{QStringLiteral("TTerceros"), QStringLiteral("TERCEROS"), QStringLiteral("TERID"),
                               QStringLiteral("NIT"), QStringLiteral("NOMBRE"), QStringLiteral("TERID")});
        EdNitTer[u]->Caja->installEventFilter(this);
        // The lambda keeps a plain pointer; the box belongs to the EdNitTer array and lives as
        // long as the dialog.
        TCajaCodigo* tercero = EdNitTer[u].get();
        tercero->TomarLargo(global);
        connect(tercero->Boton, &QToolButton::clicked, this, [this, tercero] { tercero->AbrirSelector(m_global, {}); });
        grilla->addWidget(lblgasto[u], i + 2, 0);
        grilla->addWidget(EdValPes[u], i + 2, 1);
        grilla->addWidget(EdValDol[u], i + 2, 2);
        grilla->addWidget(tercero->Fila(groubbox), i + 2, 3);
    }
    auto* total = new QLabel(QStringLiteral("Total Costos en Pesos"), groubbox);
    lbltotal = new QLabel(QStringLiteral("0"), groubbox);
    lbltotal->setObjectName(QStringLiteral("lbltotal"));
    lbltotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grilla->addWidget(total, kRanuras + 2, 0);
    grilla->addWidget(lbltotal, kRanuras + 2, 1);
    chkgentesoreria = new QCheckBox(QString::fromUtf8("Generar a Tesorería"), groubbox);
    chkgentesoreria->setObjectName(QStringLiteral("chkgentesoreria"));
    chkgentesoreria->installEventFilter(this);
    grilla->addWidget(chkgentesoreria, kRanuras + 3, 0);
    // Here the last name, CONCOSTADIC, differs from the table's key, CONCID, while the third-party
    // boxes use TERID for both.
    edConcompras = std::make_unique<TCajaCodigo>(
        groubbox, "edConcompras", "bconcompras", nullptr, 10,
        TCajaCodigo::Tabla{QStringLiteral("TConceptos"), QStringLiteral("CONCEPTO"), QStringLiteral("CONCID"),
                           QStringLiteral("CODIGO"), QStringLiteral("DESCRIP"), QStringLiteral("CONCOSTADIC")});
    edConcompras->TomarLargo(global);
    edConcompras->Caja->installEventFilter(this);
    connect(edConcompras->Boton, &QToolButton::clicked, this,
            [this] { edConcompras->AbrirSelector(m_global, edConcompras->ArgumentosCodigo()); });
    grilla->addWidget(new QLabel(QStringLiteral("Concepto Costos en Tesoreria"), groubbox), kRanuras + 4, 0);
    grilla->addWidget(edConcompras->Fila(groubbox), kRanuras + 4, 1, 1, 2);
    raiz->addWidget(groubbox);
    lblAsentada =
        new QLabel(QStringLiteral("La compra está asentada: sus costos adicionales no se pueden modificar."), this);
    lblAsentada->setObjectName(QStringLiteral("lblAsentada"));
    lblAsentada->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    lblAsentada->hide();
    raiz->addWidget(lblAsentada);
    auto* botones = new QHBoxLayout();
    botones->addStretch();
    BtnAceptar = BotonDialogo(this, botones, "BtnAceptar", QStringLiteral("&Aceptar"));
    BtnCancelar = BotonDialogo(this, botones, "BtnCancelar", QStringLiteral("&Cancelar"));
    // The button is watched too, so that Enter presses it and Escape closes the dialog from there.
    BtnAceptar->installEventFilter(this);
    raiz->addLayout(botones);
    // The layout holds the window at its preferred size, so it follows changes such as the posted
    // notice appearing.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    EdTasa->installEventFilter(this);
    connect(BtnAceptar, &QPushButton::clicked, this, [this] { BtnAceptarClick(); });
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

TDistriCostosAd::~TDistriCostosAd() = default;

// Copies the texts exactly as displayed, commas included, with no parsing. The total is the one
// last shown in the label, not a fresh sum.
TCostosCompra TDistriCostosAd::Recoger() const {
    TCostosCompra c;
    for (std::size_t i = 0; i < kRanuras; ++i) {
        c.pesos[i] = EdValPes[i]->text();
        c.dolares[i] = EdValDol[i]->text();
        c.terceros[i] = EdNitTer[i]->Caja->text();
    }
    c.tasa = EdTasa->text();
    c.total = lbltotal->text();
    c.concepto = edConcompras->Caja->text();
    c.tesoreria = chkgentesoreria->isChecked();
    return c;
}

// Loads a purchase into the dialog, replacing everything from the previous one. The group is
// enabled first because an earlier posted purchase may have left it disabled.
void TDistriCostosAd::Preparar(const QVariant& kardexId) {
    m_kardex = kardexId;
    groubbox->setEnabled(true);
    // Just the treasury flag and the concept are carried in from the screen; the other members
    // keep their defaults. What CargarCostos returns then overwrites all the widgets, these two
    // included.
    TCostosCompra antes;
    antes.tesoreria = chkgentesoreria->isChecked();
    antes.concepto = edConcompras->Caja->text();
    const TCostosCompra c = m_reglas.CargarCostos(kardexId, antes);
    // The names are kept so that the total and the saving work with the same ones the user sees.
    m_descripciones = m_reglas.DescripcionesCostos();
    for (std::size_t i = 0; i < kRanuras; ++i) {
        lblgasto[i]->setText(m_descripciones[i]);
        EdValPes[i]->setText(c.pesos[i]);
        EdValDol[i]->setText(c.dolares[i]);
        EdNitTer[i]->Caja->setText(c.terceros[i]);
        // A slot without a name takes no amount.
        const bool activa = !m_descripciones[i].trimmed().isEmpty();
        // The casts give the list one element type, as the members belong to different widget
        // classes.
        for (QWidget* w : {static_cast<QWidget*>(EdValPes[i]), static_cast<QWidget*>(EdValDol[i]),
                           static_cast<QWidget*>(EdNitTer[i]->Caja), static_cast<QWidget*>(EdNitTer[i]->Boton)})
            w->setEnabled(activa);
    }
    EdTasa->setText(c.tasa);
    lbltotal->setText(c.total);
    chkgentesoreria->setChecked(c.tesoreria);
    edConcompras->Caja->setText(c.concepto);
    // Centres the window on the usable screen area. With 1920 by 1040 at the origin and a dialog
    // of 600 by 400, (959, 519) minus (299, 199) puts the corner at (660, 320).
    if (const QScreen* pantalla = screen())
        move(pantalla->availableGeometry().center() - rect().center());
    // A posted purchase is shown but its whole group is disabled, so the focus goes to the accept
    // button, which lies outside it.
    const bool asentada = m_reglas.CompraAsentada(kardexId);
    lblAsentada->setVisible(asentada);
    if (asentada) {
        groubbox->setEnabled(false);
        BtnAceptar->setFocus();
    } else {
        EdTasa->setFocus();
    }
}

// The rules calculate from the texts on screen. When they give no total, the label keeps its
// previous value.
void TDistriCostosAd::CalcularTotal() {
    interaction::WidgetView vista(*this);
    if (const std::optional<double> total = m_reglas.TotalCostos(Recoger(), m_descripciones, &vista))
        lbltotal->setText(TLib::FormatoNumero(kMascaraCostos, *total).trimmed());
}

// The rate counts as an amount for formatting, along with both amounts of every slot.
bool TDistriCostosAd::EsMonto(const QObject* objeto) const {
    for (std::size_t i = 0; i < kRanuras; ++i)
        if (objeto == EdValPes[i] || objeto == EdValDol[i])
            return true;
    return objeto == EdTasa;
}

// Normalises an amount as its box is left. "1,234.5" is stripped to "1234.5", parsed and shown as
// "1,234.50"; an empty box counts as "0". Text such as "12a" is not a number: it stays as typed
// and the total is not recalculated.
void TDistriCostosAd::SalirDeMonto(QLineEdit* caja) {
    QString texto = caja->text().remove(u',').trimmed();
    if (texto.isEmpty())
        texto = QStringLiteral("0");
    // kRanuras stands for "no slot" and remains so for the rate box, so the recalculation below
    // runs for slot amounts alone.
    std::size_t ranura = kRanuras;
    for (std::size_t i = 0; i < kRanuras; ++i)
        if (caja == EdValPes[i] || caja == EdValDol[i])
            ranura = i;
    bool numero = false;
    const double valor = texto.toDouble(&numero);
    caja->setText(numero ? TLib::FormatoNumero(kMascaraCostos, valor).trimmed() : texto);
    if (ranura < kRanuras && numero)
        CalcularTotal();
}

// Gives the Enter order: rate, then pesos, dollars and third party of each slot in turn, then the
// treasury box, the concept and the accept button. Any other object gets null, which leaves the
// key to the default handling.
QWidget* TDistriCostosAd::SiguienteDe(QObject* objeto) const {
    if (objeto == EdTasa)
        return EdValPes[0];
    for (std::size_t i = 0; i < kRanuras; ++i) {
        if (objeto == EdValPes[i])
            return EdValDol[i];
        if (objeto == EdValDol[i])
            return EdNitTer[i]->Caja;
        // After the last slot there is no next pesos box, so the path continues at the treasury
        // box.
        if (objeto == EdNitTer[i]->Caja)
            return i + 1 < kRanuras ? static_cast<QWidget*>(EdValPes[i + 1]) : chkgentesoreria;
    }
    if (objeto == chkgentesoreria)
        return edConcompras->Caja;
    if (objeto == edConcompras->Caja)
        return BtnAceptar;
    return nullptr;
}

// Focus events are acted on and still passed along, since the boxes need them too; a key is
// swallowed once it has been handled.
bool TDistriCostosAd::eventFilter(QObject* objeto, QEvent* evento) {
    auto* caja = qobject_cast<QLineEdit*>(objeto);
    if (caja && EsMonto(objeto)) {
        // Editing starts from plain digits. Leaving is skipped while the group is disabled,
        // because disabling it takes the focus from its boxes and must not reformat or
        // recalculate.
        if (evento->type() == QEvent::FocusIn)
            caja->setText(caja->text().remove(u','));
        else if (evento->type() == QEvent::FocusOut && groubbox->isEnabled())
            SalirDeMonto(caja);
    }
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Escape) {
            reject();
            return true;
        }
        // In a code box the space bar opens the picker and is consumed, so no blank is typed.
        // Elsewhere it passes through, which lets it toggle the treasury box.
        if (tecla == Qt::Key_Space) {
            for (const auto& t : EdNitTer)
                if (objeto == t->Caja) {
                    t->AbrirSelector(m_global, {});
                    return true;
                }
            if (objeto == edConcompras->Caja) {
                edConcompras->AbrirSelector(m_global, edConcompras->ArgumentosCodigo());
                return true;
            }
        }
        // Must precede the general Enter case, where the accept button has no successor.
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && objeto == BtnAceptar) {
            BtnAceptar->click();
            return true;
        }
        // Consuming Enter here keeps QDialog from treating it as a press of the default button
        // while the user is moving between fields.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (QWidget* siguiente = SiguienteDe(objeto)) {
                siguiente->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// A refused save leaves the dialog open with the entries intact.
void TDistriCostosAd::BtnAceptarClick() {
    interaction::WidgetView vista(*this);
    if (m_reglas.GuardarCostos(m_kardex, Recoger(), m_descripciones, &vista))
        accept();
}

void RegistrarDistriCostosAd(interaction::ModalWindows& ventanas, TGlobalC& global, TCodificacionCompras& reglas) {
    // Preparar receives "kardexId" from the arguments; if it is absent, the value is an invalid
    // QVariant. The captured references must outlive the dialog.
    ventanas.addDialog<TDistriCostosAd>(
        QStringLiteral("TDistriCostosAd"),
        [&global, &reglas] { return std::make_unique<TDistriCostosAd>(global, reglas); },
        [](TDistriCostosAd& d, const QVariantMap& a) { d.Preparar(a.value(QStringLiteral("kardexId"))); }, {});
}
