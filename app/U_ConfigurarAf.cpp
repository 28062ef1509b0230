/*
 * Builds the general configuration dialog, fills it from stored settings and hands the edited
 * values back to be saved. The builder methods register the controls in hashes under their setting
 * keys, so loading, collecting, name lookup and focus checks work from a key instead of from
 * separate members. The builders also append the controls to the Return chain, which makes
 * creation order the keyboard order. On a showing, FormShow loads the values, Mostrar spreads them
 * over the controls, and the enabled and visible states are then derived from them. On accepting,
 * Recoger gathers the controls into one value set and the rules object decides whether it is
 * stored or which field needs attention. The event filter ties this together by handling Return,
 * Space and the checks on leaving a field.
 */
#include "app/U_ConfigurarAf.h"

#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "app/U_Motores.h"
#include "platform/db/Error.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "platform/ui/DBControls.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using Reglas = TConfiguracionGeneral;

// Decodes UTF-8, which the accented titles need; Latin-1 decoding would turn each accented letter
// into two characters.
QString S(const char* texto) {
    return QString::fromUtf8(texto);
}

// A key serves as hash key, as suffix of the control's object name and as the name under which the
// value is loaded and saved, so changing one affects all three uses.
const QString kServicio = QStringLiteral("GAF_SERBODEGA");
const QString kTercero = QStringLiteral("GAF_TERCOMPROBANTE");
const QString kPrefijo = QStringLiteral("GPREFIJOAD");
const QString kMonto = QStringLiteral("GAF_VREXCLUSION");
const QString kAno = QStringLiteral("GAF_ANOINI");
// CrearGenerales spells this key and the next one out again in its table of boxes. The spellings
// must agree: the constructor and FormShow look the boxes up with these constants and use the
// pointers without a null test.
const QString kAreas = QStringLiteral("GMANAREA");
const QString kAreasDetalle = QStringLiteral("GAREAADMMULNIVEL");
const QString kIntegracion = QStringLiteral("GAF_INTEGRACONTA");
// The boxes of codes are as wide as the codes they look up (an account's code, a prefix's).
constexpr int kLargoCuenta = 16;
// A setting's value holds at most this many characters (VARIOS.CONTENIDO). Paths keep the case
// they are typed in: on this system a folder's name is case-sensitive.
constexpr int kLargoAjuste = 255;

// The paths chosen with a file dialog.
bool EsArchivo(const QString& clave) {
    // The answer decides three things: Boton connects a file dialog instead of a catalogue, the
    // catalogue branch's own filter installation is skipped, and Space stays an ordinary character
    // in the field, since paths may contain spaces.
    return clave == Reglas::kRutaContable || clave == u"GAF_RUTAZARN" || clave == u"GAF_RUTANOMINA";
}

// Matches by prefix, so one test covers a whole family of keys. AbrirSelector uses it to leave out
// the name refresh.
bool EsCuentaGasto(const QString& clave) {
    return clave.startsWith(u"GCTACOSTOAD");
}

// Adds a titled box at the bottom of the page and returns its grid. A new QGridLayout already
// reports one row, so builders that place controls at rowCount() start at row 1 and leave row 0
// free. Pass `caja` when the box itself must be reached later, for example to disable it.
QGridLayout* Grupo(QVBoxLayout* pagina, const QString& titulo, QGroupBox** caja = nullptr) {
    auto* g = new QGroupBox(titulo);
    pagina->addWidget(g);
    if (caja)
        *caja = g;
    return new QGridLayout(g);
}

// Writes the new page into the caller's member through the reference. Tabs appear in the order of
// these calls, and the tab widget takes ownership of the page.
QVBoxLayout* Pagina(QTabWidget* tabs, QWidget*& pagina, const char* nombre, const QString& titulo) {
    pagina = new QWidget;
    pagina->setObjectName(QString::fromLatin1(nombre));
    tabs->addTab(pagina, titulo);
    return new QVBoxLayout(pagina);
}

} // namespace

// The order matters here: the five builders fill the hashes and the chain, and only then can the
// jumps and the connections look their controls up. BtnAceptar is appended after them so that it
// ends the Return chain.
TConfigurarAf::TConfigurarAf(TGlobalC& global, TMotorContable& contable, TMotorCompras& compras,
                             std::function<void()> periodoCambiado, QWidget* parent)
    : QDialog(parent), m_global(global), m_reglas(global, contable, compras),
      m_periodoCambiado(std::move(periodoCambiado)) {
    setObjectName(QStringLiteral("TConfigurarAf"));
    setWindowTitle(S("Configuración General"));
    auto* principal = new QVBoxLayout(this);
    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    principal->addWidget(PageControl1);
    CrearGenerales();
    CrearCompras();
    CrearInformes();
    CrearAdicionales();
    CrearIntegracion();

    auto* botones = new QHBoxLayout;
    principal->addLayout(botones);
    botones->addStretch();
    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"));
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"));
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    botones->addWidget(BtnAceptar);
    botones->addWidget(BtnCancelar);
    connect(BtnAceptar, &QPushButton::clicked, this, &TConfigurarAf::BtnAceptarClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    m_cadena.append(BtnAceptar);
    // The two payroll fields are outside m_cadena, so their route is given here: path to server,
    // server to BtnAceptar. Siguiente consults this table before the chain.
    m_saltos.insert(m_textos.value(QStringLiteral("GAF_RUTANOMINA")),
                    m_textos.value(QStringLiteral("GAF_SERVIDORNOMINA")));
    m_saltos.insert(m_textos.value(QStringLiteral("GAF_SERVIDORNOMINA")), BtnAceptar);

    // Connected to clicked, which setChecked() does not emit, so this runs for the user's own
    // clicks and not while Mostrar loads values. FormShow therefore has to set the enabled state
    // itself. Unticking the box also clears the detail box, so no ticked but unreachable option is
    // collected.
    connect(m_banderas.value(kAreas), &QCheckBox::clicked, this, [this](bool marcada) {
        QCheckBox* detalle = m_banderas.value(kAreasDetalle);
        detalle->setEnabled(marcada);
        if (!marcada)
            detalle->setChecked(false);
    });
    connect(m_banderas.value(kIntegracion), &QCheckBox::clicked, this, [this] { HabilitarIntegracion(); });
    // Must follow the last append to m_cadena, or the late widget would miss Return handling.
    // Fields with a catalogue button already got the filter in Boton; installing it again does not
    // make it run twice, because Qt keeps a single entry per filter object.
    for (QWidget* w : std::as_const(m_cadena))
        w->installEventFilter(this);
    // The jump sources were taken out of m_cadena, so the loop above does not reach them.
    for (QWidget* w : m_saltos.keys())
        w->installEventFilter(this);
}

TConfigurarAf::~TConfigurarAf() = default;

// Creates a text field on a new row and registers it under its key. A `largo` of 0 leaves Qt's
// default length limit, and an empty title leaves out the label. Callers that want the field
// elsewhere move it afterwards; its place in the hash and in the chain stays as it was.
QLineEdit* TConfigurarAf::Texto(QGridLayout* rejilla, const QString& clave, const QString& titulo, int largo,
                                bool mayusculas) {
    const int fila = rejilla->rowCount();
    auto* caja = new QLineEdit;
    caja->setObjectName(QStringLiteral("Ed") + clave);
    if (largo > 0)
        caja->setMaxLength(largo);
    if (mayusculas)
        ui::makeUpperCase(caja);
    if (!titulo.isEmpty()) {
        auto* etiqueta = new QLabel(titulo);
        // The buddy gives the label's shortcut, if its title has one, to the field.
        etiqueta->setBuddy(caja);
        rejilla->addWidget(etiqueta, fila, 0);
    }
    rejilla->addWidget(caja, fila, 1);
    m_textos.insert(clave, caja);
    m_cadena.append(caja);
    return caja;
}

// The box takes a row of its own across four columns, so its long title does not widen the label
// column.
QCheckBox* TConfigurarAf::Bandera(QGridLayout* rejilla, const QString& clave, const QString& titulo) {
    auto* caja = new QCheckBox(titulo);
    caja->setObjectName(QStringLiteral("chk") + clave);
    rejilla->addWidget(caja, rejilla->rowCount(), 0, 1, 4);
    m_banderas.insert(clave, caja);
    m_cadena.append(caja);
    return caja;
}

// Adds the "..." button of a field. Call it after Texto with the same key, because for a catalogue
// field the hash entry is used at once to install the filter.
QToolButton* TConfigurarAf::Boton(QGridLayout* rejilla, const QString& clave, int fila, int columna) {
    auto* boton = new QToolButton;
    boton->setObjectName(QStringLiteral("Btn") + clave);
    boton->setText(QStringLiteral("..."));
    // Without focus of its own, the button leaves the focus in the field when clicked, so opening
    // a picker does not first trigger the check on leaving that field. It also keeps the button
    // out of the Tab order.
    boton->setFocusPolicy(Qt::NoFocus);
    rejilla->addWidget(boton, fila, columna);
    m_botones.insert(clave, boton);
    const bool archivo = EsArchivo(clave);
    connect(boton, &QToolButton::clicked, this,
            [this, clave, archivo] { archivo ? AbrirArchivo(clave) : AbrirSelector(clave); });
    if (!archivo)
        m_textos.value(clave)->installEventFilter(this);
    return boton;
}

// Registers the label that shows the name behind a code. Having an entry in m_nombres also makes
// eventFilter call AlSalir when the field of that key loses the focus.
QLabel* TConfigurarAf::Nombre(QGridLayout* rejilla, const QString& clave, int fila, int columna) {
    auto* etiqueta = new QLabel;
    etiqueta->setObjectName(QStringLiteral("lbl") + clave);
    rejilla->addWidget(etiqueta, fila, columna);
    m_nombres.insert(clave, etiqueta);
    return etiqueta;
}

void TConfigurarAf::CrearGenerales() {
    QVBoxLayout* pagina = Pagina(PageControl1, tsGenerales, "tsGenerales", QStringLiteral(" Generales"));
    QGridLayout* entidad = Grupo(pagina, QStringLiteral("Datos de la Entidad"));
    Texto(entidad, QStringLiteral("GAF_EMPRESA"), QStringLiteral("Nombre"), 100, true);
    Texto(entidad, QStringLiteral("GAF_NITEMP"), QStringLiteral("Nit"), 100, true);
    Texto(entidad, QStringLiteral("GAF_CIUDADEMP"), QStringLiteral("Ciudad "), 100, true)
        ->setToolTip(QStringLiteral("Ciudad de la Empresa"));

    QGridLayout* g = Grupo(pagina, QString());
    const int filaMes = g->rowCount();
    m_mes = new QComboBox;
    m_mes->setObjectName(QStringLiteral("CbGAF_MESINI"));
    // Items are added from month 1 to 12, so the index is the month minus one: March is index 2.
    // Mostrar and Recoger rely on this offset.
    for (int mes = 1; mes <= 12; ++mes)
        m_mes->addItem(TLib::NombreMes(mes));
    g->addWidget(new QLabel(QStringLiteral("Saldos Iniciales Acumulados al Mes de")), filaMes, 0);
    g->addWidget(m_mes, filaMes, 1);
    m_cadena.append(m_mes);
    Texto(g, kAno, S("Año"), 4, false);
    Texto(g, kServicio, S("Código del Servicio/Centro  Deposito"), 6, true)->setToolTip(QStringLiteral("Servicio"));
    // Texto has just added its row, so rowCount() - 1 is the row of that field. The call must stay
    // directly after Texto.
    Boton(g, kServicio, g->rowCount() - 1, 2);
    Texto(g, kMonto, S("Valor del Bien máximo para Exclusión"), 100, true);
    Texto(g, kTercero, QStringLiteral("Tercero para Comprobantes"), 13, true)->setToolTip(S("Código de Tercero"));
    Boton(g, kTercero, g->rowCount() - 1, 2);
    Nombre(g, kTercero, g->rowCount() - 1, 3);
    struct Caja {
        const char* clave;
        const char* titulo;
        const char* pista;
    };
    // Called twice so that the image folder field lands between the two groups, both on the page
    // and in the Return chain.
    const auto banderas = [this, g](std::initializer_list<Caja> cajas) {
        for (const Caja& c : cajas)
            Bandera(g, QString::fromLatin1(c.clave), S(c.titulo))->setToolTip(S(c.pista));
    };
    banderas({{"GINCTERMOVCONTA", "Incluir Tercero Responsable en Movimientos de Contabilidad", ""},
              {"GSOLICRETENDOC", " Solicitar en Movimientos Nro Retención Documental", ""},
              {"GMANAREA", "Maneja  Áreas Administrativas", "Pregunta Area administrativa en comprobantes"},
              {"GAREAADMMULNIVEL", "Áreas Administrativas en el Detalle", ""},
              {"GMANCEN", "Maneja Centros de Costo", "Pregunta centro de costos en asientos"},
              {"GMANCOSTOHISTBAJA", "Causar Costo Histórico en Comprobante de Baja", ""},
              {"GMANRECTEC2", "Maneja Recurso Tecnológico 2", ""},
              {"GMOSTRARSERART", "Visualizar Serial de Articulos en la Grid", ""},
              {"GIMPSINASENTTRABOD", "Permitir Imprimir Sin Asentar Traslados entre Bodegas", ""}});
    Texto(g, QStringLiteral("GNOMCARPIMAGNOV"), QStringLiteral("Ruta Carpeta Imagenes"), kLargoAjuste, false);
    g->addWidget(new QLabel(QStringLiteral("Ejemplo: \\\\SERVIDOR\\CARPETACOMPARTIDA")), g->rowCount(), 1);
    banderas({{"GMANBODPERM", "Maneja Bodegas Permitidas", ""},
              {"GENTREGACOMOCTAORD", "Maneja Entregados Comodato en Cuentas de Orden", ""},
              {"GDEPCOSTONETO", "Calcula Depreciacion con Costo Neto y Vida Util Ajustada", ""},
              {"GDISIVACOMPRAS", "Discriminar IVA en Compras de Activos", ""},
              {"GNCALCULARDEPRE", "No Calcular Depreciación a los Bienes que estan en Bodega", ""},
              {"GVERIFICARCOMPROB", "Verificar para No Generar Comprobante", ""},
              {"GMOSTRARREGISTROAU", "Mostrar Registro en comprobante de Valorizaciones/Desvalorizaciones", ""},
              {"GAGRUPARMOVSAL", "Agrupar por Cuenta en Movimientos de Salidas", ""},
              {"GMOSTRARDETACOMPRO", "Insertar Detalle de Movimientos en Comprobantes de Contabilidad", ""},
              {"GASENMOVMISMAFECHA", "Permitir Asentar Movimientos en la misma Fecha", ""}});
}

void TConfigurarAf::CrearCompras() {
    QVBoxLayout* pagina = Pagina(PageControl1, tsCompras, "tsCompras", QStringLiteral("Compras"));
    QGridLayout* opciones = Grupo(pagina, QString());
    const QStringList titulos = {QStringLiteral("Redondear Retenciones a la unidad"),
                                 S("Maneja Tasa de Conversión en Compras"), QStringLiteral("Maneja Importaciones"),
                                 QStringLiteral("Confirmar Base e IVA en Compras")};
    // Titles and keys are paired by position, so both lists must keep the same order, and the key
    // list needs at least as many entries as there are titles.
    for (int i = 0; i < titulos.size(); ++i)
        Bandera(opciones, Reglas::ClavesCompras().at(i), titulos.at(i));
    QGridLayout* cuentas = Grupo(pagina, QString(), &gbCuentas);
    gbCuentas->setObjectName(QStringLiteral("gbCuentas"));
    const QStringList nombres = {QStringLiteral("Auxiliar Proveedores"), QStringLiteral("Ret. Fuente Compras"),
                                 QStringLiteral("Rete IVA"), QStringLiteral("IVA Descont. Reg. Simplificado"),
                                 QStringLiteral("Rete IVA Regimen Simplificado")};
    // Paired by position like the options above. These accounts have a picker and a name label,
    // and AlSalir validates them when the focus leaves.
    for (int i = 0; i < nombres.size(); ++i) {
        const QString& clave = Reglas::CuentasCompras().at(i);
        Texto(cuentas, clave, nombres.at(i), kLargoCuenta, false);
        Boton(cuentas, clave, cuentas->rowCount() - 1, 2);
        Nombre(cuentas, clave, cuentas->rowCount() - 1, 3);
    }
    pagina->addStretch();
}

void TConfigurarAf::CrearInformes() {
    QVBoxLayout* pagina = Pagina(PageControl1, tsInformes, "tsInformes", QStringLiteral(" Informes"));
    QGridLayout* firmas = Grupo(pagina, QStringLiteral("Informes"));
    // The position field is first created on a row of its own and then moved up beside its
    // signatory. The grid does not shrink when a widget is removed, so the signatories stand on
    // rows 1, 3 and 5 with empty rows between them.
    for (int n = 1; n <= 3; ++n) {
        const QString i = QString::number(n);
        Texto(firmas, QStringLiteral("GAF_FIRMA") + i + QStringLiteral("INF"), QStringLiteral("Firma ") + i, 60, false);
        const int fila = firmas->rowCount() - 1;
        QLineEdit* cargo = Texto(firmas, QStringLiteral("GAF_CARGO") + i + QStringLiteral("INF"), QString(), 60, false);
        // The position stands beside its signatory.
        firmas->removeWidget(cargo);
        firmas->addWidget(new QLabel(QStringLiteral("Cargo")), fila, 2);
        firmas->addWidget(cargo, fila, 3);
    }
    QGridLayout* opciones = Grupo(pagina, QStringLiteral("Opciones"));
    Bandera(opciones, QStringLiteral("GSALSERVICIOCORREO"),
            QStringLiteral("Enviar salida a servicio por correo a responsable"));
    pagina->addStretch();
}

void TConfigurarAf::CrearAdicionales() {
    QVBoxLayout* pagina = Pagina(PageControl1, tsAdicionales, "tsAdicionales", QStringLiteral("Adicionales"));
    QGridLayout* costos = Grupo(pagina, QStringLiteral(" Costos Adicionales "));
    // The headings use row 0, which the fields leave free because their first rowCount() is 1.
    costos->addWidget(new QLabel(S("Descripción")), 0, 1);
    costos->addWidget(new QLabel(QStringLiteral("Cuentas")), 0, 3);
    for (int n = 1; n <= TMotorContable::kGastosAdicionales; ++n) {
        const int fila = costos->rowCount();
        Texto(costos, Reglas::Gasto(n), QString::number(n), 0, true);
        // Creates an account field on a fresh row and moves it to the row of the description. For
        // n = 1 the description is on row 1; field C is made on row 2 and moved to row 1, column
        // 3, with its button in column 4; field D is made on row 3 and moved to column 6, with its
        // button in column 7. The next expense then starts on row 4.
        const auto cuenta = [&](const QString& clave, const char* letra, int columna) {
            QLineEdit* caja = Texto(costos, clave, QString(), kLargoCuenta, false);
            costos->removeWidget(caja);
            costos->addWidget(new QLabel(QString::fromLatin1(letra)), fila, columna);
            costos->addWidget(caja, fila, columna + 1);
            Boton(costos, clave, fila, columna + 2);
        };
        cuenta(Reglas::CuentaGasto(n), "C", 2);
        cuenta(Reglas::CuentaGastoD(n), "D", 5);
    }
    QGridLayout* otros = Grupo(pagina, QString());
    Texto(otros, kPrefijo, S("Prefijo Facturación Adicional"), 2, false);
    Boton(otros, kPrefijo, otros->rowCount() - 1, 2);
    Nombre(otros, kPrefijo, otros->rowCount() - 1, 3);
    // The two radio buttons share this parent, which makes them exclusive. They represent one
    // setting and are not in m_banderas, so Mostrar and Recoger treat them separately.
    auto* distribuir = new QGroupBox(QStringLiteral("Distribuir Costos por"));
    auto* filaRadio = new QHBoxLayout(distribuir);
    m_valores = new QRadioButton(QStringLiteral("Valores"));
    m_valores->setObjectName(QStringLiteral("rbValores"));
    m_cantidad = new QRadioButton(QStringLiteral("Cantidad"));
    m_cantidad->setObjectName(QStringLiteral("rbCantidad"));
    filaRadio->addWidget(m_valores);
    filaRadio->addWidget(m_cantidad);
    otros->addWidget(distribuir, otros->rowCount(), 0, 1, 4);
    m_cadena.append(m_valores);
    m_cadena.append(m_cantidad);
    Bandera(otros, QStringLiteral("GGENCONTCOSTOS"),
            S("Generar contabilización de costos adicionales en  un Comprobante."));
    Bandera(otros, QStringLiteral("GCOSTOADIMAYVAL"),
            QStringLiteral("Costo Adicional Como Mayor Valor Activo Norma Local"));
}

void TConfigurarAf::CrearIntegracion() {
    QVBoxLayout* pagina = Pagina(PageControl1, tsIntegracion, "tsIntegracion", S("Integración"));
    QGridLayout* caja = Grupo(pagina, QString());
    Bandera(caja, kIntegracion, S("Integración Contable"));
    // The box is kept in a member because HabilitarIntegracion disables it as a whole, and with it
    // the fields inside.
    QGridLayout* contable = Grupo(pagina, QString(), &gbContable);
    gbContable->setObjectName(QStringLiteral("gbContable"));
    Texto(contable, Reglas::kRutaContable, QStringLiteral("Ruta"), 100, false);
    Boton(contable, Reglas::kRutaContable, contable->rowCount() - 1, 2);
    Texto(contable, QStringLiteral("GAF_SERVIDORCONTA"), QStringLiteral("Servidor "), 100, true);
    Bandera(contable, QStringLiteral("GASENTARDOCAF"), QStringLiteral("Generar Documentos Asentados a Contabilidad"));
    QGridLayout* corvana = Grupo(pagina, QStringLiteral("Ruta para Importar Terceros y Cuentas "));
    Texto(corvana, QStringLiteral("GAF_RUTAZARN"), QStringLiteral("Ruta de Corvana"), 100, false);
    Boton(corvana, QStringLiteral("GAF_RUTAZARN"), corvana->rowCount() - 1, 2);
    Texto(corvana, QStringLiteral("GAF_SERVIDORZARN"), QStringLiteral("Servidor Corvana"), 100, true);
    QGridLayout* nomina = Grupo(pagina, S("Integración Con Nomina"));
    // Outside the Return chain: the payroll path goes to its server, the server to "&Aceptar".
    m_cadena.removeOne(Texto(nomina, QStringLiteral("GAF_RUTANOMINA"), QStringLiteral("Ruta "), 100, false));
    Boton(nomina, QStringLiteral("GAF_RUTANOMINA"), nomina->rowCount() - 1, 2);
    m_cadena.removeOne(Texto(nomina, QStringLiteral("GAF_SERVIDORNOMINA"), QStringLiteral("Servidor "), 100, true));
    pagina->addStretch();
}

void TConfigurarAf::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

// Reloads the dialog for a showing. The controls are kept between showings, so states that depend
// on the user or on the data are set again here, whichever way they go.
void TConfigurarAf::FormShow() {
    interaction::Service& ui = interaction::service();
    try {
        PageControl1->setCurrentWidget(tsGenerales);
        const bool admin = m_reglas.EsAdmin();
        if (!admin)
            ui.warning(Reglas::MensajeSoloAdmin());
        // For a user who is not an administrator, the pages not named here stay enabled for
        // browsing, but with BtnAceptar disabled a click on it cannot save their changes.
        tsGenerales->setEnabled(admin);
        tsInformes->setEnabled(admin);
        BtnAceptar->setEnabled(admin);
        const Reglas::Valores valores = m_reglas.Cargar();
        Mostrar(valores);
        // Decided from the loaded value, not from what is typed later, so the field does not lock
        // while it is being edited.
        const bool editable = Reglas::BodegaEditable(valores.value(kServicio));
        m_textos.value(kServicio)->setEnabled(editable);
        m_botones.value(kServicio)->setEnabled(editable);
        const bool privada = m_reglas.Privada();
        // Hiding a tab keeps its index and its controls, so Recoger still collects the purchase
        // settings; Disponible keeps Return from going there.
        PageControl1->setTabVisible(PageControl1->indexOf(tsCompras), privada);
        m_banderas.value(kAreasDetalle)->setVisible(privada);
        // Needs Mostrar to have run, because it reads the box that was just loaded. The same holds
        // for HabilitarIntegracion below.
        m_banderas.value(kAreasDetalle)->setEnabled(m_banderas.value(kAreas)->isChecked());
        HabilitarIntegracion();
        if (admin)
            m_textos.value(QStringLiteral("GAF_EMPRESA"))->setFocus();
    } catch (const db::Error& e) {
        ui.error(e.message());
    }
}

// Copies the values into the controls. A key without a value empties its text field and unticks
// its box, since only "S" counts as ticked.
void TConfigurarAf::Mostrar(const Reglas::Valores& valores) {
    for (auto i = m_textos.cbegin(); i != m_textos.cend(); ++i)
        i.value()->setText(valores.value(i.key()));
    for (auto i = m_banderas.cbegin(); i != m_banderas.cend(); ++i)
        i.value()->setChecked(valores.value(i.key()) == u"S");
    // Turns month 1 to 12 into index 0 to 11. A missing or non-numeric value converts to 0 and
    // gives -1, which leaves the list without a selection.
    m_mes->setCurrentIndex(valores.value(QStringLiteral("GAF_MESINI")).toInt() - 1);
    // Only "N" selects distribution by quantity; a missing value falls to distribution by values.
    const bool cantidad = valores.value(QStringLiteral("GDISCOSTOSVAL")) == u"N";
    m_cantidad->setChecked(cantidad);
    m_valores->setChecked(!cantidad);
    // Runs after the text fields are filled, because ActualizarNombre reads the code from its
    // field.
    for (const QString& clave : m_nombres.keys())
        ActualizarNombre(clave);
}

// The inverse of Mostrar. It takes the registered controls regardless of whether they are disabled
// or on a hidden tab, so the rules object receives the full set and not just what was changed.
Reglas::Valores TConfigurarAf::Recoger() const {
    Reglas::Valores v;
    for (auto i = m_textos.cbegin(); i != m_textos.cend(); ++i)
        v.insert(i.key(), i.value()->text());
    for (auto i = m_banderas.cbegin(); i != m_banderas.cend(); ++i)
        v.insert(i.key(), i.value()->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    v.insert(QStringLiteral("GAF_MESINI"), QString::number(m_mes->currentIndex() + 1));
    v.insert(QStringLiteral("GDISCOSTOSVAL"), m_cantidad->isChecked() ? QStringLiteral("N") : QStringLiteral("S"));
    return v;
}

// Looks the name up by the kind of code: third party, prefix, or otherwise an account. Keys
// without a label return early, so callers may pass one such as kAno.
void TConfigurarAf::ActualizarNombre(const QString& clave) {
    QLabel* etiqueta = m_nombres.value(clave);
    if (!etiqueta)
        return;
    const QString texto = m_textos.value(clave)->text();
    if (clave == kTercero)
        etiqueta->setText(m_reglas.NombreTercero(texto));
    else if (clave == kPrefijo)
        etiqueta->setText(m_reglas.DescripcionPrefijo(texto));
    else
        etiqueta->setText(m_reglas.NombreCuenta(texto));
}

void TConfigurarAf::HabilitarIntegracion() {
    const bool integrada = m_banderas.value(kIntegracion)->isChecked();
    gbContable->setEnabled(integrada);
    gbCuentas->setEnabled(integrada);
}

// Opens the catalogue that belongs to the field, with account codes as the default. The service
// catalogue is given the current code if there is one, and the third-party catalogue an argument
// naming employees.
void TConfigurarAf::AbrirSelector(const QString& clave) {
    QLineEdit* caja = m_textos.value(clave);
    QString catalogo = QStringLiteral("TCodcontable");
    QVariantMap argumentos;
    if (clave == kServicio) {
        catalogo = QStringLiteral("TServicio");
        if (!caja->text().isEmpty())
            argumentos.insert(QStringLiteral("codigo"), caja->text());
    } else if (clave == kTercero) {
        catalogo = QStringLiteral("TTerceros");
        argumentos.insert(QStringLiteral("terceros"), QStringLiteral("empleados"));
    } else if (clave == kPrefijo)
        catalogo = QStringLiteral("TPrefijo");
    // The selection shared through m_global is cleared before and after, so neither an older
    // choice reaches this picker nor this one the next user of the field. The code itself is taken
    // from the returned values.
    m_global.CodigoSeleccionado.clear();
    try {
        const interaction::ModalResult r = interaction::service().showModal(catalogo, argumentos);
        caja->setFocus();
        const QString elegido = r.values.value(QStringLiteral("codigo")).toString();
        // An empty code means nothing was chosen, and the field keeps its text.
        if (!elegido.isEmpty())
            caja->setText(elegido);
        if (!EsCuentaGasto(clave))
            ActualizarNombre(clave);
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
    }
    m_global.CodigoSeleccionado.clear();
}

void TConfigurarAf::AbrirArchivo(const QString& clave) {
    QLineEdit* caja = m_textos.value(clave);
    interaction::FileRequest pedido;
    pedido.mode = interaction::FileMode::Open;
    pedido.title = QStringLiteral("Abrir Archivo");
    pedido.filters = {QStringLiteral("Todos los Archivos (*.gdb)")};
    // Without a chosen file the path stays as it was; the focus returns to the field in both
    // cases.
    if (const std::optional<QString> archivo = interaction::service().chooseFile(pedido))
        caja->setText(*archivo);
    caja->setFocus();
}

// Only the amount, the year and the purchase accounts can be refused. Other keys just get their
// name refreshed and return true.
bool TConfigurarAf::AlSalir(const QString& clave) {
    QLineEdit* caja = m_textos.value(clave);
    const QString texto = caja->text();
    bool valido = true;
    if (clave == kMonto)
        valido = Reglas::ValidarMonto(texto);
    else if (clave == kAno)
        valido = Reglas::ValidarAno(texto);
    else if (Reglas::CuentasCompras().contains(clave))
        valido = m_reglas.ValidarCuenta(texto);
    if (!valido) {
        caja->setFocus();
        return false;
    }
    ActualizarNombre(clave);
    return true;
}

// Tells whether Return may stop at a widget. It climbs the parents to find the tab page; a widget
// outside the tabs, such as BtnAceptar, finds none and only has to be enabled.
bool TConfigurarAf::Disponible(QWidget* w) const {
    QWidget* pagina = w;
    while (pagina && pagina->parentWidget() && PageControl1->indexOf(pagina) < 0)
        pagina = pagina->parentWidget();
    const int indice = PageControl1->indexOf(pagina);
    if (indice >= 0 && !PageControl1->isTabVisible(indice))
        return false;
    // isVisible() would be false for widgets on a tab that is not in front. isVisibleTo(pagina)
    // ignores that and rejects only what is hidden within its page, such as the area detail box
    // when FormShow hides it. isEnabled() already reflects disabled parents.
    return w->isEnabled() && (indice < 0 || w->isVisibleTo(pagina));
}

void TConfigurarAf::Enfocar(QWidget* w) {
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (PageControl1->indexOf(p) >= 0) {
            // The page comes first so that the widget is visible when it receives the focus. For
            // BtnAceptar no page is found and the current tab stays.
            PageControl1->setCurrentWidget(p);
            break;
        }
    // With the Tab reason a line edit selects its whole text, so typing replaces the old value.
    w->setFocus(Qt::TabFocusReason);
}

// Moves on from a widget after Return. With integration unticked, for example, gbContable is
// disabled, so Return on that box passes over its fields and goes to GAF_RUTAZARN.
void TConfigurarAf::Siguiente(QWidget* desde) {
    if (QWidget* salto = m_saltos.value(desde)) {
        Enfocar(salto);
        return;
    }
    // For a widget not in the chain indexOf gives -1, i starts at 0 and the test i > 0 ends the
    // loop at once. If nothing further on is available, the focus stays.
    for (qsizetype i = m_cadena.indexOf(desde) + 1; i > 0 && i < m_cadena.size(); ++i)
        if (Disponible(m_cadena.at(i))) {
            Enfocar(m_cadena.at(i));
            return;
        }
}

void TConfigurarAf::BtnAceptarClick() {
    interaction::Service& ui = interaction::service();
    try {
        const Reglas::Resultado r = m_reglas.Guardar(Recoger());
        // Tested separately from `guardado` and before closing, so the callback runs for a changed
        // period even when the result says the save was not completed.
        if (r.periodoCambiado && m_periodoCambiado)
            m_periodoCambiado();
        if (r.guardado) {
            accept();
            return;
        }
        // Reached when the rules did not save. `foco` is a key of a text field; an unknown or
        // empty key gives null, and the dialog just stays open.
        if (QWidget* foco = m_textos.value(r.foco))
            Enfocar(foco);
    } catch (const db::Error& e) {
        ui.error(e.message());
    }
}

bool TConfigurarAf::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return QDialog::eventFilter(watched, event);
    // Reverse lookup from widget to key. For a check box, the list or a button the cast gives
    // null, no entry matches and the key is empty, which excludes them from the Space and focus
    // handling below.
    const QString clave = m_textos.key(qobject_cast<QLineEdit*>(w));
    if (event->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(event);
        const bool retorno = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
        // The key is consumed here so that QDialog does not press its default button. BtnAceptar
        // is excepted, so Return on it still accepts.
        if (retorno && w != BtnAceptar && (m_cadena.contains(w) || m_saltos.contains(w))) {
            Siguiente(w);
            return true;
        }
        // In a field with a catalogue, Space opens the picker and is not typed. Fields without a
        // button and file paths receive it as text.
        if (tecla->key() == Qt::Key_Space && !clave.isEmpty() && m_botones.contains(clave) && !EsArchivo(clave)) {
            AbrirSelector(clave);
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && !clave.isEmpty() && !m_validando && isVisible()) {
        const auto razon = static_cast<QFocusEvent*>(event)->reason();
        // Losing the focus because another window or a popup opens, as with the picker, is not
        // leaving the field, so nothing is checked.
        if (razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason) {
            // Set before AlSalir, which may itself move the focus; the focus events this causes
            // would otherwise start a second check inside the first.
            m_validando = true;
            if ((clave == kMonto || clave == kAno || m_nombres.contains(clave)) && !AlSalir(clave)) {
                // Whatever moved the focus away (another tab, a click) has not finished yet: the field
                // takes its tab and the focus back once it has, and leaving it meanwhile is not
                // checked again.
                QTimer::singleShot(0, this, [this, clave] {
                    Enfocar(m_textos.value(clave));
                    m_validando = false;
                });
                // The flag stays set on this path until the timer runs. The event is still passed
                // on, since the line edit needs its own focus-out handling.
                return QDialog::eventFilter(watched, event);
            }
            m_validando = false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The factory holds references to `global`, `contable` and `compras`, so these must outlive its
// use by `ventanas`. The callback is copied.
void RegistrarConfigurarAf(interaction::ModalWindows& ventanas, TGlobalC& global, TMotorContable& contable,
                           TMotorCompras& compras, std::function<void()> periodoCambiado) {
    ventanas.addDialog<TConfigurarAf>(QStringLiteral("TConfigurarAf"),
                                      [&global, &contable, &compras, periodoCambiado] {
                                          return std::make_unique<TConfigurarAf>(global, contable, compras,
                                                                                 periodoCambiado);
                                      },
                                      {}, {});
}
