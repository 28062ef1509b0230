/*
 * Builds the dialog that collects an article range, an account range, an asset type and a voucher
 * prefix and number, and hands them to TArticulosNegativos, which does the work. The constructor
 * creates the widgets, then wires the keyboard and the buttons to them. Picker buttons go through
 * Elegir, which fills one edit, while "Aceptar" passes all fields on and moves the focus to the
 * field the rules point at.
 */
#include "posting/U_CompArtNeg.h"

#include "app/U_TeclasDialogo.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "posting/U_ArticulosNegativos.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A length of 0 sets no limit and leaves Qt's default maximum, as for the four code edits.
QLineEdit* edicion(QWidget* padre, const char* nombre, int largo = 0) {
    auto* e = new QLineEdit(padre);
    e->setObjectName(QString::fromLatin1(nombre));
    if (largo > 0)
        e->setMaxLength(largo);
    return e;
}

QPushButton* boton(QWidget* padre, const char* nombre, const QString& texto) {
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Return in an edit
    // would then press one of them instead of moving to the next field.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TCompArtNeg::TCompArtNeg(TArticulosNegativos& reglas, QWidget* parent) : QDialog(parent), m_reglas(reglas) {
    setObjectName(QStringLiteral("TCompArtNeg"));
    setWindowTitle(QStringLiteral("Comprobantes Articulos Negativos"));
    auto* disposicion = new QVBoxLayout(this);
    auto* filtro = new QGroupBox(QStringLiteral("Filtro"), this);
    auto* campos = new QFormLayout(filtro);
    // The four code edits, each with its picker button.
    const struct {
        // Pointers to the member pointers, so that the loop below can store each new widget in its
        // member. The key wiring further down uses those members and must come after the loop.
        QLineEdit** edit;
        QPushButton** boton;
        const char* nombreEdit;
        const char* nombreBoton;
        const char* etiqueta;
    } codigos[] = {{&EdArticuloIni, &BtnArticuloIni, "EdArticuloIni", "BtnArticuloIni", "Articulo Inicial"},
                   {&EdArticuloFin, &BtnArticulofin, "EdArticuloFin", "BtnArticulofin", "Articulo Final"},
                   {&EdPUCIni, &BtnPUCIni, "EdPUCIni", "BtnPUCIni", "Cod. Contable Ini"},
                   {&EdPUCFin, &BtnPUCfin, "EdPUCFin", "BtnPUCfin", "Cod. Contable Fin"}};
    for (const auto& c : codigos) {
        *c.edit = edicion(filtro, c.nombreEdit);
        *c.boton = boton(filtro, c.nombreBoton, QStringLiteral("..."));
        auto* fila = new QHBoxLayout;
        fila->addWidget(*c.edit);
        fila->addWidget(*c.boton);
        campos->addRow(QString::fromLatin1(c.etiqueta), fila);
    }
    CbTipo = new QComboBox(filtro);
    CbTipo->setObjectName(QStringLiteral("CbTipo"));
    // The chosen text itself goes into the filter, not its index, so rewording an item changes
    // what the rules receive.
    CbTipo->addItems({QStringLiteral("Todos"), QStringLiteral("Bien Mueble"), QStringLiteral("Bien Inmueble")});
    campos->addRow(QStringLiteral("Tipo"), CbTipo);
    disposicion->addWidget(filtro);
    auto* datos = new QGroupBox(QStringLiteral("Datos Comprobante de Depreciacion"), this);
    auto* camposDatos = new QFormLayout(datos);
    Edcodprefijo = edicion(datos, "Edcodprefijo", 2);
    camposDatos->addRow(QStringLiteral("Prefijo"), Edcodprefijo);
    EdNumero = edicion(datos, "EdNumero", 8);
    camposDatos->addRow(QStringLiteral("Numero"), EdNumero);
    disposicion->addWidget(datos);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    BtnAceptar = boton(this, "BtnAceptar", QStringLiteral("Aceptar"));
    BtnCancelar = boton(this, "BtnCancelar", QStringLiteral("Cancelar"));
    botones->addWidget(BtnAceptar);
    botones->addWidget(BtnCancelar);
    disposicion->addLayout(botones);

    // Typed codes become upper case. setText puts the cursor at the end, so its place is restored:
    // a "b" typed between "A" and "C" leaves the cursor at 2, not 3. textEdited reports only the
    // user's edits, so this setText does not call the handler again.
    for (QLineEdit* e : {EdArticuloIni, EdArticuloFin, EdPUCIni, EdPUCFin})
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            const int cursor = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(cursor);
        });
    // Space in a code edit opens its picker, Esc cancels, Return walks the fields to "Aceptar".
    auto* teclas = new TTeclasDialogo(*this);
    const std::pair<QLineEdit*, QPushButton*> codigosYSelectores[] = {
        {EdArticuloIni, BtnArticuloIni}, {EdArticuloFin, BtnArticulofin}, {EdPUCIni, BtnPUCIni}, {EdPUCFin, BtnPUCfin}};
    // Matched by index with the pairs above: entry i is the field Return goes to from code edit i.
    // Both arrays need the same length and order.
    QWidget* siguiente[] = {EdArticuloFin, EdPUCIni, EdPUCFin, CbTipo};
    for (std::size_t i = 0; i < std::size(codigosYSelectores); ++i) {
        QPushButton* selector = codigosYSelectores[i].second;
        // Pressing the button in code runs its clicked handler, so the key and the mouse share one
        // path through Elegir.
        teclas->Campo(codigosYSelectores[i].first, siguiente[i], [selector] { selector->click(); });
    }
    teclas->Cadena({CbTipo, Edcodprefijo, EdNumero}, BtnAceptar);
    connect(BtnArticuloIni, &QPushButton::clicked, this,
            [this] { Elegir(EdArticuloIni, QStringLiteral("TMaterial")); });
    connect(BtnArticulofin, &QPushButton::clicked, this,
            [this] { Elegir(EdArticuloFin, QStringLiteral("TMaterial")); });
    connect(BtnPUCIni, &QPushButton::clicked, this, [this] { Elegir(EdPUCIni, QStringLiteral("TCodcontable")); });
    connect(BtnPUCfin, &QPushButton::clicked, this, [this] { Elegir(EdPUCFin, QStringLiteral("TCodcontable")); });
    connect(BtnAceptar, &QPushButton::clicked, this, [this] { BtnAceptarClick(); });
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// The focus returns to the edit whether or not something was picked, and an empty result keeps the
// text already there. The picked code is stored as received, since setText does not trigger the
// upper-case handler.
void TCompArtNeg::Elegir(QLineEdit* edit, const QString& ventana) {
    const QString codigo = m_reglas.Elegir(ventana);
    edit->setFocus();
    if (!codigo.isEmpty())
        edit->setText(codigo);
}

void TCompArtNeg::BtnAceptarClick() {
    // The values are matched to the filter's fields by position, so their order must follow the
    // declaration of TFiltroNegativos.
    const TFiltroNegativos filtro{EdArticuloIni->text(), EdArticuloFin->text(), EdPUCIni->text(), EdPUCFin->text(),
                                  CbTipo->currentText()};
    // The result names only the field to correct. No case closes the dialog, so after "Aceptar" it
    // stays open for another run.
    switch (m_reglas.Aceptar(Edcodprefijo->text(), EdNumero->text(), filtro)) {
    case TArticulosNegativos::TFoco::Prefijo:
        Edcodprefijo->setFocus();
        break;
    case TArticulosNegativos::TFoco::Numero:
        EdNumero->setFocus();
        break;
    case TArticulosNegativos::TFoco::Ninguno:
        break;
    }
}

// The factory builds a new dialog at each call and keeps a reference to the rules, which must
// therefore outlive the registration. Parameters passed on opening are ignored.
void RegistrarCompArtNeg(interaction::ModalWindows& ventanas, TArticulosNegativos& reglas) {
    ventanas.addDialog<TCompArtNeg>(
        QStringLiteral("TCompArtNeg"), [&reglas] { return std::make_unique<TCompArtNeg>(reglas); },
        [](TCompArtNeg&, const QVariantMap&) {}, {});
}
