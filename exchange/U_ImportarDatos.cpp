/*
 * Builds the dialog that chooses which master data to import, and turns its controls into the
 * options that ImportarDatos receives. The constructor lays out the groups, creates the catalogue
 * boxes from CatalogosContables and then sets the keyboard path, which needs those boxes to exist.
 * FormShow puts the main choices back to their start at each showing, and a click on the import
 * button reads the controls through Opciones. The catalogue boxes are kept in m_casillas by name,
 * which links the layout, the keyboard path and the options.
 */
#include "exchange/U_ImportarDatos.h"

#include "exchange/U_ControlesImportacion.h"

#include "app/U_TeclasDialogo.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

using namespace UControlesImportacion;

namespace {

const QString kServidor = QStringLiteral("GAF_SERVIDORZARN");
const QString kRuta = QStringLiteral("GAF_RUTAZARN");

// The catalogue boxes of a group in the order of their keys.
const char* const kOtros[] = {"chkservicios", "Chkgrupart", "chkcentros",   "ChkAreaAdm",    "chkgrupos",
                              "ChkTiposIca",  "chkBancos",  "chkConceptos", "chkCentroCosto"};
// Each name here and in kOtros must be the casilla of an entry of CatalogosContables, because the
// constructor takes the title of its box from that entry. The order is both that of the layout and
// that of the keyboard path.
const char* const kHojaVida[] = {"chkCalibre",       "chkModeloArma", "chkMarcaArma", "chkMarcaVehiculo",
                                 "chkClaseVehiculo", "chkColor",      "chkZona",      "chkCiudad"};

// A line edit that turns what the user types into capitals. It listens to textEdited, which
// setText does not emit, so the handler does not call itself.
QLineEdit* Mayusculas(const char* nombre, QWidget* padre) {
    auto* e = new QLineEdit(padre);
    e->setObjectName(QString::fromLatin1(nombre));
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& texto) {
        // setText moves the cursor to the end, so its place is saved first: after an "a" typed as
        // the second character of "1a05" the cursor stands at 2, would jump to 4, and is put back
        // at 2.
        const int cursor = e->cursorPosition();
        e->setText(texto.toUpper());
        e->setCursorPosition(cursor);
    });
    return e;
}

QGroupBox* Caja(const char* nombre, QWidget* padre) {
    auto* c = new QGroupBox(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    return c;
}

} // namespace

TImportarDatos::TImportarDatos(TGlobalC& global, QWidget* parent) : QDialog(parent), m_global(global) {
    setObjectName(QStringLiteral("TImportarDatos"));
    setWindowTitle(QStringLiteral("Importar Datos"));
    auto* capa = new QVBoxLayout(this);
    const TRuta ruta = Ruta(this);
    lservidor = ruta.servidor;
    larchivo = ruta.archivo;
    capa->addWidget(ruta.caja);

    auto* columnas = new QHBoxLayout;
    auto* primera = new QVBoxLayout;
    // The namespace is spelled out because the member Casilla, which looks a box up by name, hides
    // the function that creates one.
    ChkTerceros = UControlesImportacion::Casilla("ChkTerceros", QStringLiteral("Terceros"), this);
    GroupBox5 = Caja("GroupBox5", this);
    auto* terceros = new QVBoxLayout(GroupBox5);
    chkcliente = UControlesImportacion::Casilla("chkcliente", QStringLiteral("Clientes"), GroupBox5);
    chkEmpleado = UControlesImportacion::Casilla("chkEmpleado", QStringLiteral("Empleados"), GroupBox5);
    chkproveedor = UControlesImportacion::Casilla("chkproveedor", QStringLiteral("Proveedores"), GroupBox5);
    for (QWidget* w : {chkcliente, chkEmpleado, chkproveedor})
        terceros->addWidget(w);
    auto* fechas = new QFormLayout;
    Edfechaini = CajaFecha("Edfechaini", GroupBox5);
    Edfechafin = CajaFecha("Edfechafin", GroupBox5);
    fechas->addRow(QStringLiteral("Fecha Act. Inicial"), Edfechaini);
    fechas->addRow(QStringLiteral("Fecha Act. Final"), Edfechafin);
    terceros->addLayout(fechas);
    chkPUC = UControlesImportacion::Casilla("chkPUC", QStringLiteral("Plan de Cuentas"), this);
    GroupBox4 = Caja("GroupBox4", this);
    auto* codigos = new QFormLayout(GroupBox4);
    Edcodinicial = Mayusculas("Edcodinicial", GroupBox4);
    Edcodfinal = Mayusculas("Edcodfinal", GroupBox4);
    codigos->addRow(QStringLiteral("Codigo Inicial"), Edcodinicial);
    codigos->addRow(QStringLiteral("Codigo Final"), Edcodfinal);
    // The list type is written out because check boxes and group boxes have no common type the
    // compiler would deduce from the braces.
    for (QWidget* w : std::initializer_list<QWidget*>{ChkTerceros, GroupBox5, chkPUC, GroupBox4})
        primera->addWidget(w);
    primera->addStretch();
    columnas->addLayout(primera);

    // Every catalogue gets an entry before the boxes are made. One that neither group lists keeps
    // a null pointer, which Opciones tests for.
    for (const TCatalogoContable& c : CatalogosContables())
        m_casillas.insert(QString::fromLatin1(c.casilla), nullptr);
    // Builds one column: the group's check box above a frame with one box for each name in orden.
    // The first two parameters are references to pointers, so the call fills in the members
    // themselves.
    const auto grupo = [&](QCheckBox*& casilla, QGroupBox*& caja, const char* nombre, const char* titulo,
                           const char* nombreCaja, const auto& orden) {
        auto* columna = new QVBoxLayout;
        casilla = UControlesImportacion::Casilla(nombre, QString::fromUtf8(titulo), this);
        caja = Caja(nombreCaja, this);
        auto* lista = new QVBoxLayout(caja);
        for (const char* n : orden) {
            const auto c = std::find_if(CatalogosContables().begin(), CatalogosContables().end(),
                                        [n](const TCatalogoContable& t) { return qstrcmp(t.casilla, n) == 0; });
            QCheckBox* box = UControlesImportacion::Casilla(n, QString::fromUtf8(c->titulo), caja);
            m_casillas.insert(QString::fromLatin1(n), box);
            lista->addWidget(box);
        }
        lista->addStretch();
        columna->addWidget(casilla);
        columna->addWidget(caja, 1);
        columnas->addLayout(columna);
    };
    grupo(chkotros, GroupBox1, "chkotros", "Otros", "GroupBox1", kOtros);
    grupo(chkHojaVida, GroupBox6, "chkHojaVida", "Hoja de Vida", "GroupBox6", kHojaVida);
    capa->addLayout(columnas);

    const TPie pie = Pie(*this, *capa);
    optadicionar = pie.adicionar;
    optactualizar = pie.actualizar;
    btnImportar = pie.importar;
    btnCancelar = pie.cancelar;

    Habilita(ChkTerceros, GroupBox5);
    Habilita(chkPUC, GroupBox4);
    Habilita(chkotros, GroupBox1);
    Habilita(chkHojaVida, GroupBox6);

    auto* teclas = new TTeclasDialogo(*this);
    // The returned function copies the three pointers, since it is called after the constructor
    // has ended, and it reads the check box only then. With chkPUC checked the next control is
    // Edcodinicial, otherwise chkotros.
    const auto siCasilla = [](QCheckBox* casilla, QWidget* marcada, QWidget* otra) {
        return [=] { return casilla->isChecked() ? marcada : otra; };
    };
    teclas->Campo(ChkTerceros, siCasilla(ChkTerceros, chkcliente, chkPUC));
    teclas->Cadena({chkcliente, chkEmpleado, chkproveedor, Edfechaini, Edfechafin}, chkPUC);
    teclas->Campo(chkPUC, siCasilla(chkPUC, Edcodinicial, chkotros));
    teclas->Cadena({Edcodinicial, Edcodfinal}, chkotros);
    teclas->Campo(chkotros, siCasilla(chkotros, Casilla(QString::fromLatin1(kOtros[0])), optadicionar));
    std::vector<QWidget*> otros, hojaVida;
    for (const char* n : kOtros)
        otros.push_back(Casilla(QString::fromLatin1(n)));
    for (const char* n : kHojaVida)
        hojaVida.push_back(Casilla(QString::fromLatin1(n)));
    teclas->Cadena(otros, chkHojaVida);
    teclas->Campo(chkHojaVida, siCasilla(chkHojaVida, hojaVida.front(), optadicionar));
    teclas->Cadena(hojaVida, optadicionar);
    teclas->Cadena({optadicionar, optactualizar}, btnImportar);

    connect(btnImportar, &QPushButton::clicked, this, [this] { btnImportarClick(); });
}

void TImportarDatos::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show event comes from the window system, for instance when a minimised window
    // is restored; resetting then would wipe the choices the user had made.
    if (!event->spontaneous())
        FormShow();
}

// The boxes inside the groups, the dates and the add or update choice are not reset, so they keep
// their state from one showing to the next.
void TImportarDatos::FormShow() {
    MostrarRuta(lservidor, larchivo, m_global, kServidor, kRuta);
    Edcodinicial->clear();
    Edcodfinal->setText(QStringLiteral("99"));
    for (QCheckBox* c : {chkPUC, ChkTerceros, chkHojaVida, chkotros})
        c->setChecked(false);
    // The frames are disabled directly because setChecked emits no signal when a box is already
    // clear, as at the first showing.
    for (QGroupBox* g : {GroupBox6, GroupBox5, GroupBox4, GroupBox1})
        g->setEnabled(false);
    ChkTerceros->setFocus();
}

// Reads the controls as they stand, including those in a disabled frame: a catalogue box left
// checked is still reported when its group is cleared, and the group's own state travels in otros
// or hojaVida.
TOpcionesImportarDatos TImportarDatos::Opciones() const {
    TOpcionesImportarDatos o{.actualizar = optactualizar->isChecked(),
                             .plan = chkPUC->isChecked(),
                             .codInicial = Edcodinicial->text(),
                             .codFinal = Edcodfinal->text(),
                             .terceros = ChkTerceros->isChecked(),
                             .clientes = chkcliente->isChecked(),
                             .empleados = chkEmpleado->isChecked(),
                             .proveedores = chkproveedor->isChecked(),
                             .fechaIni = Edfechaini->text(),
                             .fechaFin = Edfechafin->text(),
                             .otros = chkotros->isChecked(),
                             .hojaVida = chkHojaVida->isChecked()};
    for (auto c = m_casillas.cbegin(); c != m_casillas.cend(); ++c)
        if (c.value() && c.value()->isChecked())
            o.catalogos.insert(c.key());
    return o;
}

void TImportarDatos::btnImportarClick() {
    ImportarDatos(m_global, Opciones());
}

// The factory keeps a reference to global, which must therefore outlive the registration.
void RegistrarImportarDatos(interaction::ModalWindows& ventanas, TGlobalC& global) {
    ventanas.addDialog<TImportarDatos>(QStringLiteral("TImportarDatos"),
                                       [&global] { return std::make_unique<TImportarDatos>(global); }, {}, {});
}
