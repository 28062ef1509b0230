/*
 * Builds the range dialog in code, keeps its fields between showings and hands back what was typed
 * as a map of texts. The constructor lays out the boxes, ties each to the one after it and links
 * the two prefix boxes and their buttons to the same picker. RegistrarImpRangoCom supplies the
 * three steps of a use: the making of the dialog, FormShow before it is shown and Valores for its
 * answer. Nothing is parsed or compared here, so whoever receives the map interprets the dates and
 * the limits.
 */
#include "purchases/U_ImpRangoCom.h"

#include "app/U_TeclasDialogo.h"
#include "documents/U_VentanaDocumento.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "platform/ui/DBControls.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TImpRangoCom::TImpRangoCom(TGlobalC& global, QWidget* parent) : QDialog(parent), m_global(global) {
    setObjectName(QStringLiteral("TImpRangoCom"));
    setWindowTitle(QStringLiteral("Imprimir Rango de Compras"));
    auto* raiz = new QVBoxLayout(this);
    auto* filas = new QGridLayout;
    // Makes a date box whose mask takes digits only and keeps the slashes in place. With a mask,
    // text() drops the blanks but not the separators, so an untouched box reads "//" and not an
    // empty text.
    const auto fecha = [this](const char* nombre) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nombre));
        e->setInputMask(QStringLiteral("99/99/9999;_"));
        e->setText(QString());
        e->setFixedWidth(QFontMetrics(e->font()).horizontalAdvance(QStringLiteral("00/00/00000")) + 12);
        return e;
    };
    // The width is measured on two letters more than the box accepts: a prefix of 2 gets the room
    // of 4 "W", a number of 8 the room of 10.
    const auto caja = [this](const char* nombre, int largo, const QString& inicial) {
        auto* e = new QLineEdit(inicial, this);
        e->setObjectName(QString::fromLatin1(nombre));
        e->setMaxLength(largo);
        ui::makeUpperCase(e);
        e->setFixedWidth(QFontMetrics(e->font()).horizontalAdvance(QString(largo + 2, u'W')));
        return e;
    };
    Edfecini = fecha("Edfecini");
    Edfecfin = fecha("Edfecfin");
    EdPreIni = caja("EdPreIni", 2, QString());
    EdNumIni = caja("EdNumIni", 8, QString());
    // In plain character order "ZZ" comes after digits, so an untouched end lies above numeric
    // prefixes and numbers.
    EdPreFin = caja("EdPreFin", 2, QStringLiteral("ZZ"));
    EdNumfin = caja("EdNumfin", 8, QStringLiteral("ZZ"));
    BtnPreIni = BotonCaja(this, "BtnPreIni");
    BtnPreFin = BotonCaja(this, "BtnPreFin");
    filas->addWidget(new QLabel(QStringLiteral("Fecha Inicial"), this), 0, 0);
    filas->addWidget(Edfecini, 0, 1, Qt::AlignLeft);
    filas->addWidget(new QLabel(QStringLiteral("Fecha Final"), this), 1, 0);
    filas->addWidget(Edfecfin, 1, 1, Qt::AlignLeft);
    // Puts prefix, button and number in a single cell of the grid, with a stretch that keeps them
    // to the left. The widgets already belong to the dialog; only their placing happens here.
    const auto compra = [&](int fila, const char* titulo, QLineEdit* prefijo, QToolButton* boton, QLineEdit* numero) {
        filas->addWidget(new QLabel(QString::fromUtf8(titulo), this), fila, 0);
        auto* linea = new QHBoxLayout;
        linea->addWidget(prefijo);
        linea->addWidget(boton);
        linea->addWidget(numero);
        linea->addStretch(1);
        filas->addLayout(linea, fila, 1);
    };
    compra(2, "Compra Inicial", EdPreIni, BtnPreIni, EdNumIni);
    compra(3, "Compra Final", EdPreFin, BtnPreFin, EdNumfin);
    raiz->addLayout(filas);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    Btnimprimir = BotonDialogo(*this, *botones, "Btnimprimir", "&Imprimir");
    Btncancelar = BotonDialogo(*this, *botones, "Btncancelar", "&Cancelar");
    raiz->addLayout(botones);
    // The dialog follows the size its layout asks for and can't be resized by hand.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    // The calls follow the order of the form, each naming a field and the one after it, down to
    // Btnimprimir. A field added to the form needs its own link here, and the one before it must
    // point to it.
    auto* teclas = new TTeclasDialogo(*this);
    teclas->Campo(Edfecini, Edfecfin);
    teclas->Campo(Edfecfin, EdPreIni);
    teclas->Campo(EdPreIni, EdNumIni, [this] { ElegirPrefijoRango(EdPreIni); });
    teclas->Campo(EdNumIni, EdPreFin);
    teclas->Campo(EdPreFin, EdNumfin, [this] { ElegirPrefijoRango(EdPreFin); });
    teclas->Campo(EdNumfin, Btnimprimir);
    connect(Btnimprimir, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btncancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(BtnPreIni, &QToolButton::clicked, this, [this] { ElegirPrefijoRango(EdPreIni); });
    connect(BtnPreFin, &QToolButton::clicked, this, [this] { ElegirPrefijoRango(EdPreFin); });
}

// Only the focus and the cursor are set, so the earlier range survives. Position 0 makes typing
// start at the first digit of the day within the mask.
void TImpRangoCom::FormShow() {
    Edfecini->setFocus();
    Edfecini->setCursorPosition(0);
}

QVariantMap TImpRangoCom::Valores() const {
    return {{QStringLiteral("fechaini"), Edfecini->text()}, {QStringLiteral("fechafin"), Edfecfin->text()},
            {QStringLiteral("preini"), EdPreIni->text()},   {QStringLiteral("numini"), EdNumIni->text()},
            {QStringLiteral("prefin"), EdPreFin->text()},   {QStringLiteral("numfin"), EdNumfin->text()}};
}

// An empty optional leaves the box as it was, so leaving the picker without a choice doesn't erase
// a typed prefix.
void TImpRangoCom::ElegirPrefijoRango(QLineEdit* caja) {
    if (const std::optional<QString> codigo = ElegirPrefijo(m_global, caja))
        caja->setText(*codigo);
}

// The factory keeps a reference to global, which must outlive the registration. The arguments of
// the call are ignored, as the dialog needs none.
void RegistrarImpRangoCom(interaction::ModalWindows& ventanas, TGlobalC& global) {
    ventanas.addDialog<TImpRangoCom>(
        QStringLiteral("TImpRangoCom"), [&global] { return std::make_unique<TImpRangoCom>(global); },
        [](TImpRangoCom& ventana, const QVariantMap&) { ventana.FormShow(); },
        [](TImpRangoCom& ventana) { return ventana.Valores(); });
}
