/*
 * Asks how many copies of one coded asset to make and hands that number to the purchase coding
 * rules. The registration stores the asset's id in Activo for a showing, the user types a
 * quantity, and accepting passes both to CopiarActivo. That call decides whether the dialog
 * closes, so the dialog holds no copying logic and does no checking of its own.
 */
#include "purchases/U_CopiarArtComo.h"

#include "purchases/U_CodificacionCompras.h"

#include "app/U_Ventanas.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TCopiarArtComo::TCopiarArtComo(TCodificacionCompras& reglas, QWidget* parent) : QDialog(parent), m_reglas(reglas) {
    setObjectName(QStringLiteral("TCopiarArtComo"));
    setWindowTitle(QStringLiteral("Copiar Como"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* raiz = new QVBoxLayout(this);
    auto* grupo = new QGroupBox(QStringLiteral("Copiar Articulo Como "), this);
    grupo->setObjectName(QStringLiteral("GroupBox1"));
    auto* fila = new QHBoxLayout(grupo);
    auto* etiqueta = new QLabel(QStringLiteral("Cantidad"), grupo);
    Edcantidad = new QLineEdit(grupo);
    Edcantidad->setObjectName(QStringLiteral("Edcantidad"));
    Edcantidad->setMaxLength(6);
    // Keys typed in the quantity pass through eventFilter first, which is how the field hands over
    // to the buttons.
    Edcantidad->installEventFilter(this);
    etiqueta->setBuddy(Edcantidad);
    fila->addWidget(etiqueta);
    fila->addWidget(Edcantidad);
    raiz->addWidget(grupo);
    auto* botones = new QHBoxLayout();
    botones->addStretch();
    BtnAceptar = BotonDialogo(this, botones, "BtnAceptar", QStringLiteral("&Aceptar"));
    BtnCancelar = BotonDialogo(this, botones, "BtnCancelar", QStringLiteral("&Cancelar"));
    raiz->addLayout(botones);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    connect(BtnAceptar, &QPushButton::clicked, this, [this] { BtnAceptarClick(); });
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TCopiarArtComo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The dialog is kept between uses, so the focus is put back on the quantity at each showing,
    // not just once in the constructor.
    Edcantidad->setFocus();
}

bool TCopiarArtComo::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == Edcantidad && TeclaDeCadena(objeto, evento, {Edcantidad, BtnAceptar}, BtnCancelar))
        return true;
    return QDialog::eventFilter(objeto, evento);
}

void TCopiarArtComo::BtnAceptarClick() {
    // The text goes over as typed, unparsed. A false result leaves the dialog open with the
    // quantity still there to correct.
    if (m_reglas.CopiarActivo(Activo, Edcantidad->text()))
        accept();
}

// The factory keeps a reference to reglas, so that object must outlive the registered dialog.
void RegistrarCopiarArtComo(interaction::ModalWindows& ventanas, TCodificacionCompras& reglas) {
    ventanas.addDialog<TCopiarArtComo>(
        QStringLiteral("TCopiarArtComo"), [&reglas] { return std::make_unique<TCopiarArtComo>(reglas); },
        [](TCopiarArtComo& d, const QVariantMap& a) { d.Activo = a.value(QStringLiteral("dekardexActId")); }, {});
}
