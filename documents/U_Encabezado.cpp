/*
 * Runs the dialog in which the header lines and signatories of a print are typed. On showing, it
 * takes its layout from the document code in m_globalAC.Encabezado, passes the current texts
 * through UEncabezado::Cargar and writes the result back into the boxes. Accepting hands the texts
 * to UEncabezado::Aceptar and closes; cancelling closes without storing. The document code must
 * therefore be set before the dialog is shown.
 */
#include "documents/U_Encabezado.h"

#include "app/U_Ventanas.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "posting/U_GlobalAC.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace {

constexpr int kLargoLinea = 100;
constexpr int kLargoFirma = 60;
// Heights of the dialog without and with the signatories, and of their group.
constexpr int kAltoSinFirmas = 239;
constexpr int kAltoConFirmas = 524;
constexpr int kAltoFirmas = 291;
constexpr int kAncho = 560;

// The object name is read as Latin-1 and the caption as UTF-8, which accented captions such as
// "Resolución" need.
struct TFirma {
    const char* nombre;
    const char* etiqueta;
};
// In the dialog's order, the one of TTextosEncabezado::Firmas.
constexpr std::array<TFirma, TTextosEncabezado::kFirmas> kFirmas = {{
    {"EdEntrega1", "Entrega 1"},
    {"EdCargo1", "Cargo"},
    {"EdEntrega2", "Entrega 2"},
    {"EdCargo2", "Cargo"},
    {"EdRecibe", "Recibe "},
    {"EdCargoRec", "Cargo"},
    {"EdRefrenda", "Refrenda"},
    {"EdCargoRefr", "Cargo"},
    {"EdResolucion", "Resolución"},
    {"EdSolicita", "Solicita"},
}};

QLineEdit* Caja(QWidget* padre, const QString& nombre, int largo) {
    auto* c = new QLineEdit(padre);
    c->setObjectName(nombre);
    c->setMaxLength(largo);
    return c;
}

} // namespace

TEncabezados::TEncabezados(TGlobalC& global, TGLobalAC& globalAC, QWidget* parent)
    : QDialog(parent), m_global(global), m_globalAC(globalAC) {
    setObjectName(QStringLiteral("TEncabezados"));
    setWindowTitle(QStringLiteral("Imprimir Encabezado"));
    GBEncabezado = new QGroupBox(QStringLiteral("Encabezado"), this);
    GBEncabezado->setObjectName(QStringLiteral("GBEncabezado"));
    auto* lineas = new QVBoxLayout(GBEncabezado);
    for (int i = 0; i < TEncabezadoImpresion::kLineas; ++i) {
        // A reference into the array, so the assignment below fills the member itself; for i = 0
        // the box is named EdEncabeza1.
        QLineEdit*& c = EdEncabeza.at(static_cast<std::size_t>(i));
        c = Caja(GBEncabezado, QStringLiteral("EdEncabeza%1").arg(i + 1), kLargoLinea);
        lineas->addWidget(c);
    }
    GBPersonal = new QGroupBox(QStringLiteral("Personal Presente"), this);
    GBPersonal->setObjectName(QStringLiteral("GBPersonal"));
    auto* firmas = new QFormLayout(GBPersonal);
    for (std::size_t i = 0; i < kFirmas.size(); ++i) {
        EdFirma.at(i) = Caja(GBPersonal, QString::fromLatin1(kFirmas.at(i).nombre), kLargoFirma);
        firmas->addRow(QString::fromUtf8(kFirmas.at(i).etiqueta), EdFirma.at(i));
    }
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    BtnAceptar = BotonDialogo(this, botones, "BtnAceptar", QStringLiteral("&Aceptar"));
    BtnCancelar = BotonDialogo(this, botones, "BtnCancelar", QStringLiteral("&Cancelar"));
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(GBEncabezado);
    raiz->addWidget(GBPersonal);
    raiz->addStretch();
    raiz->addLayout(botones);
    for (QLineEdit* c : EdEncabeza)
        c->installEventFilter(this);
    for (QLineEdit* c : EdFirma)
        c->installEventFilter(this);
    connect(BtnAceptar, &QPushButton::clicked, this, &TEncabezados::BtnAceptarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(kAncho, kAltoSinFirmas);
}

void TEncabezados::Disponer() {
    // The dialog is reused, so the first two cases set both visibility and height, whichever
    // layout was there before. Igual keeps the layout of the previous showing.
    switch (UEncabezado::Disposicion(m_globalAC.Encabezado.Documento)) {
    case UEncabezado::TDisposicion::SinFirmas:
        GBPersonal->setVisible(false);
        setFixedHeight(kAltoSinFirmas);
        break;
    case UEncabezado::TDisposicion::ConFirmas:
        GBPersonal->setVisible(true);
        GBPersonal->setMinimumHeight(kAltoFirmas);
        setFixedHeight(kAltoConFirmas);
        break;
    case UEncabezado::TDisposicion::Igual:
        break;
    }
}

TTextosEncabezado TEncabezados::Textos() const {
    TTextosEncabezado t;
    for (std::size_t i = 0; i < EdEncabeza.size(); ++i)
        t.Encabezado.at(i) = EdEncabeza.at(i)->text();
    for (std::size_t i = 0; i < EdFirma.size(); ++i)
        t.Firmas.at(i) = EdFirma.at(i)->text();
    return t;
}

void TEncabezados::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; reloading then would overwrite what is being typed.
    if (event->spontaneous())
        return;
    Disponer();
    // Cargar starts from the texts already in the boxes, so an entry it does not touch keeps its
    // value from the last showing.
    TTextosEncabezado t = Textos();
    UEncabezado::Cargar(m_global, m_globalAC.Encabezado.Documento, t);
    for (std::size_t i = 0; i < EdEncabeza.size(); ++i)
        EdEncabeza.at(i)->setText(t.Encabezado.at(i));
    for (std::size_t i = 0; i < EdFirma.size(); ++i)
        EdFirma.at(i)->setText(t.Firmas.at(i));
    EdEncabeza.front()->setFocus();
}

// The chain is rebuilt for each event, so it follows the layout Disponer chose. An event that
// TeclaDeCadena takes stops here; the others go on to QDialog.
bool TEncabezados::eventFilter(QObject* watched, QEvent* event) {
    // Header lines 1 to 6, then the signatories while they show, then "&Aceptar".
    QList<QWidget*> orden(EdEncabeza.begin(), EdEncabeza.end());
    if (GBPersonal->isVisible())
        orden.append(QList<QWidget*>(EdFirma.begin(), EdFirma.end()));
    orden.append(BtnAceptar);
    return TeclaDeCadena(watched, event, orden, BtnCancelar) || QDialog::eventFilter(watched, event);
}

void TEncabezados::BtnAceptarClick() {
    // Stored before accept(), so the texts are in place when the modal call returns.
    UEncabezado::Aceptar(m_global, m_globalAC.Encabezado, Textos());
    accept();
}

void RegistrarEncabezado(interaction::ModalWindows& ventanas, TGlobalC& global, TGLobalAC& globalAC) {
    // The factory captures global and globalAC by reference, so both must outlive its registration
    // in ventanas.
    ventanas.addDialog<TEncabezados>(QStringLiteral("TEncabezados"),
                                     [&global, &globalAC] { return std::make_unique<TEncabezados>(global, globalAC); },
                                     {}, {});
}
