/*
 * Builds the asset card in code, a header over six tabs, and keeps it in step with the current
 * record. Data-bound editors follow the datasets, while free boxes, lists and labels are refilled
 * by Actualizalockup from what m_datosMaterial.Refrescar returns. The navigator's buttons pass
 * DBNavigatorBeforeAction, which may refuse them, and then DBNavigatorClick, which sets what can
 * be edited. Widgets are found again by object name, so names in chains and loops must match those
 * given at creation. RegistrarMaterial offers the card as a modal dialog that returns a code and a
 * name.
 */
#include "register/U_Material.h"

#include "register/U_CombosMaterial.h"
#include "register/U_ReglasMaterial.h"

#include "app/U_DatosAc.h"
#include "app/U_GlobalC.h"
#include "platform/data/Errors.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <optional>

namespace {

// The six tabs of the record, their captions as the users know them.
const char* const kPestanas[] = {" Características  Generales",
                                 "   Información de Compra",
                                 "  Saldos Iniciales Acum",
                                 "Mantenimiento",
                                 "  Acum Depreciación y Ajustes Local",
                                 "  Acum Depreciación y Ajustes  NIIF"};
const QString kIniciales = QString::fromUtf8(kPestanas[2]);
// The card's width when its tabs' captions need no more.
constexpr int kAnchoTarjeta = 1200;

QComboBox* lista(QWidget* padre, const char* nombre, const QList<TItemLista>& items) {
    auto* c = new QComboBox(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    LlenarLista(*c, items);
    return c;
}

// An index outside the list leaves the present choice untouched, so -1 from the rules does not
// blank the box.
void ponerIndice(QComboBox* c, int i) {
    if (i >= 0 && i < c->count())
        c->setCurrentIndex(i);
}

} // namespace

TMaterial::TMaterial(TGlobalC& global, TDatosAc& datos, const TEntradasMaterial& entradas, QWidget* parent)
    : TfrmMaestra(global, parent), m_global(global), m_datos(datos), m_entradas(entradas),
      m_datosMaterial(global, datos.TMaterial, datos.QSalajustes, datos.QSalajustesNIIF) {
    setObjectName(QStringLiteral("TMaterial"));
    setWindowTitle(QStringLiteral("Bienes Muebles e Inmuebles"));
    setTitulo(QStringLiteral("Bienes Muebles e Inmuebles"));
    setFixedSize(kAnchoTarjeta, 720);
    Centrar();

    auto* registro = new QWidget(pnCampos);
    registro->setObjectName(QStringLiteral("pnRegistro"));
    auto* v = new QVBoxLayout(registro);
    v->setContentsMargins(0, 0, 0, 0);
    crearCabecera(registro);
    pcDatos = new QTabWidget(registro);
    pcDatos->setObjectName(QStringLiteral("pcDatos"));
    // Every tab stays in the bar: the card is as wide as its captions side by side.
    pcDatos->tabBar()->setUsesScrollButtons(false);
    QWidget* paginas[6];
    QScrollArea* areas[6];
    for (int i = 0; i < 6; ++i) {
        // Each page scrolls within the card's fixed size, so that a real estate's rows stay whole.
        areas[i] = new QScrollArea(pcDatos);
        // The rules turn to a page by its caption without the blanks around it.
        areas[i]->setObjectName(QString::fromUtf8(kPestanas[i]).trimmed());
        areas[i]->setWidgetResizable(true);
        areas[i]->setFrameShape(QFrame::NoFrame);
        paginas[i] = new QWidget(areas[i]);
        areas[i]->setWidget(paginas[i]);
        pcDatos->addTab(areas[i], QString::fromUtf8(kPestanas[i]));
    }
    // Kept as pointers because aplicarMarco can change a tab's caption; indexOf then finds the tab
    // whatever it is called.
    m_paginaIniciales = areas[2];
    m_paginaNIIF = areas[5];
    crearCaracteristicas(paginas[0]);
    crearCompra(paginas[1]);
    crearIniciales(paginas[2]);
    crearMantenimiento(paginas[3]);
    // The two balance pages share one builder. The local one reads its purchase value from the
    // same source as its balances, the other reads VALORCOMPNIIF from the asset dataset; the
    // suffix keeps their object names and label keys apart.
    crearSaldos(paginas[4], &datos.DSalajustes, &datos.DSalajustes, QStringLiteral("VALORCOMP"), QString());
    crearSaldos(paginas[5], &datos.DSalajustesNIIF, &datos.DMaterial, QStringLiteral("VALORCOMPNIIF"),
                QStringLiteral("NIIF"));
    v->addWidget(pcDatos, 1);
    AgregarCampo(QString(), registro);

    // item() casts the chosen position straight to TItemBusqueda, so these texts must come in the
    // order of that enumeration.
    cboxBuscar->addItems(ItemsBusquedaMaterial());
    crearEntradas();

    // Creation: bound to the asset dataset, opened on the system asset, captions by company type.
    Enlazar(&datos.DMaterial, QStringLiteral("CODIGO"));
    m_datosMaterial.AbrirSistema();
    // Must run before columnasGrid, which leaves out the second value column according to the
    // m_sinSegundoLibro set here.
    aplicarMarco();
    columnasGrid();
    cboxBuscar->setCurrentIndex(static_cast<int>(TItemBusqueda::Nombre));
    m_datosMaterial.ElegirItem(TItemBusqueda::Nombre);
    // Comes last because it looks the fields up by name: one created afterwards would be stored as
    // null, and alcanzable dereferences what is stored.
    cadenasRetorno();
}

// Builds the orders in which Return walks the fields. siguiente takes the chains in the order they
// are added here, and a field may stand in two: edvutil ends the second and begins the fourth,
// which carries the walk on to edSalvamento, and DBObserv ends the third but is followed by
// EdAdminstrador in the second.
void TMaterial::cadenasRetorno() {
    const auto w = [this](const char* n) { return findChild<QWidget*>(QString::fromLatin1(n)); };
    const auto cadena = [&](std::initializer_list<const char*> nombres) {
        std::vector<QWidget*> c;
        for (const char* n : nombres)
            c.push_back(w(n));
        m_cadenas.push_back(std::move(c));
    };
    cadena({"EdCampo1", "DBDesmat", "cmbtipo", "DBDescrip", "EdGrupmat", "EdGcmat", "Edservicio", "DBCodbarras",
            "DBVrcomercial", "DBRiesgo", "cmbTipoHV", "edTipoEquipo", "CMBDEPRE", "DBPlaca"});
    cadena({"EdNitTer", "cmbestado", "DBRecurso", "DBModelo", "DBSerial", "DBSerial2", "DBTadquisicion", "DBMarca",
            "Edubicacion", "DBObserv", "EdAdminstrador", "DBAvacatastral", "DBFechaavacat", "DBAvacomercial",
            "DBFechaavacom", "edvutil"});
    cadena({"Edcodidentif", "Edubicacion2", "Eddepartamento", "Edmunicipio", "Edescritura", "Ednotaria",
            "Eddepartamento2", "Edmunicipio2", "Edmatricula", "Edarea", "Edcedula", "CmbMatricula", "DBDireccion",
            "DBObserv"});
    cadena({"edvutil", "edSalvamento", "DBTgarantia"});
}

TMaterial::~TMaterial() = default;

// Makes an editor bound to one column of the asset dataset. It starts under pnCampos, and the
// layout it is later added to moves it to its page; an editor put in no layout, such as the hidden
// DBCosto, remains in pnCampos.
ui::DBEdit* TMaterial::editor(const char* nombre, const QString& campo, bool mayusculas) {
    auto* e = new ui::DBEdit(pnCampos);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setField(&m_datos.DMaterial, campo);
    e->setUpperCase(mayusculas);
    return e;
}

QLineEdit* TMaterial::libre(const char* nombre, int largo, bool mayusculas) {
    auto* e = new QLineEdit(pnCampos);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setMaxLength(largo);
    if (mayusculas)
        ui::makeUpperCase(e);
    return e;
}

// Registers the label under its name in m_etiquetas, where aplicarMarco and Actualizalockup fetch
// it and use it at once. The names must therefore be unique and spelled alike in both places.
QLabel* TMaterial::etiqueta(const char* nombre, const QString& texto) {
    auto* l = new QLabel(texto, pnCampos);
    l->setObjectName(QString::fromLatin1(nombre));
    m_etiquetas.insert(l->objectName(), l);
    return l;
}

TCajaCodigo& TMaterial::caja(const char* nombre, const char* boton, const char* etiquetaNombre, int largo,
                             TCajaCodigo::Tabla tabla, bool mayusculas) {
    // The boxes live on the heap behind unique_ptr so that their addresses hold when the vector
    // grows: the two lambdas below and the returned reference keep pointing to the same object.
    m_cajas.push_back(std::make_unique<TCajaCodigo>(pnCampos, nombre, boton, etiquetaNombre, largo, std::move(tabla)));
    TCajaCodigo& c = *m_cajas.back();
    if (mayusculas)
        ui::makeUpperCase(c.Caja);
    connect(c.Boton, &QToolButton::clicked, this, [this, &c] { elegir(c); });
    connect(c.Caja, &QLineEdit::editingFinished, this, [this, &c] { c.ActualizarEtiqueta(m_global); });
    return c;
}

// Null means that the widget is no code box; CampoKeyDown uses this to let Space type a blank in
// ordinary fields.
const TCajaCodigo* TMaterial::cajaDe(const QWidget* w) const {
    for (const auto& c : m_cajas)
        if (c->Caja == w)
            return c.get();
    return nullptr;
}

// An unknown name throws instead of returning null, so callers can use the reference at once and a
// misspelt name shows at its first use.
const TCajaCodigo& TMaterial::cajaDe(const char* nombre) const {
    for (const auto& c : m_cajas)
        if (c->Caja->objectName() == QLatin1String(nombre))
            return *c;
    throw std::invalid_argument(nombre);
}

void TMaterial::crearCabecera(QWidget* padre) {
    auto* g = new QGridLayout;
    // The cast needs padre to have a box layout already; the constructor gives registro its
    // QVBoxLayout before calling this method.
    static_cast<QBoxLayout*>(padre->layout())->addLayout(g);
    auto* desmat = editor("DBDesmat", QStringLiteral("DESMAT"));
    cmbtipo = lista(padre, "cmbtipo", ListaTipoBien());
    auto* descrip = new ui::DBMemo(padre);
    descrip->setObjectName(QStringLiteral("DBDescrip"));
    descrip->setField(&m_datos.DMaterial, QStringLiteral("DESCRIP"));
    descrip->setFixedHeight(44);
    descrip->setTabChangesFocus(true);
    const TCajaCodigo& grupmat = caja("EdGrupmat", "BtnGrupmat", "Lblgrupmat", 11,
                                      {"TGrupmat", "GRUPMAT", "GRUPMATID", "CODIGO", "DESCRIP", "GRUPMATID"}, false);
    const TCajaCodigo& gcmat =
        caja("EdGcmat", "BtnGcmat", "lblgcmat", 11, {"TGcmat", "GCMAT", "GCMATID", "CODIGO", "DESCRIP", "GCMATID"});
    const TCajaCodigo& gcmatNiif = caja("EdGcmatNIIF", "BtnGcmatNIIF", "lblgcmatNIIF", 11,
                                        {"TGcmat", "GCMAT", "GCMATID", "CODIGO", "DESCRIP", "GCMATID"});
    const TCajaCodigo& servicio = caja("Edservicio", "btnservcio", "lblservicio", 20,
                                       {"TServicio", "SERVICIO", "SERVICIOID", "CODSERVI", "NOMSERVI", "SERVICIOID"});
    auto* codbarras = editor("DBCodbarras", QStringLiteral("CODBARRAS"));
    auto* comercial = editor("DBVrcomercial", QStringLiteral("VRCOMERCIAL"));
    auto* riesgo = editor("DBRiesgo", QStringLiteral("RIESGO"));
    cmbTipoHV = lista(padre, "cmbTipoHV", ListaTipoHojaVida());
    const TCajaCodigo& tipoEquipo =
        caja("edTipoEquipo", "btnTipoEquipo", "lblTipoEquipo", 11,
             {"TTipoEquipo", "TIPOEQUIPO", "TIPOEQUIPOID", "CODIGO", "DESCRIP", "TIPOEQUIPOID"}, false);
    CMBDEPRE = lista(padre, "CMBDEPRE", ListaMetodo());
    // activated reports a choice by the user and not a call to setCurrentIndex, so when a record
    // is loaded Actualizalockup has to set the titles and the real-estate block itself.
    connect(CMBDEPRE, &QComboBox::activated, this, [this](int i) { mostrarMetodo(i); });
    connect(cmbtipo, &QComboBox::activated, this, [this](int i) { mostrarInmueble(i == 1); });
    auto* placa = editor("DBPlaca", QStringLiteral("PLACACODBARRAS"));
    auto* actualiza = editor("DBFecactualiza", QStringLiteral("FECACTUALIZA"));
    actualiza->setReadOnly(true);
    lblTenencia = etiqueta("lblTenencia", QString());
    lblValorActual = etiqueta("lblValorActual", QString());
    lblValorActualNIIF = etiqueta("lblValorActualNIIF", QString());
    // The current values are read-only fields: their box shows before the asset is first saved.
    for (QLabel* valor : {lblValorActual, lblValorActualNIIF}) {
        valor->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        valor->setMinimumWidth(valor->fontMetrics().horizontalAdvance(QStringLiteral("999,999,999,999.99")) + 8);
    }
    auto* tituloActual = etiqueta("lblTitValorActual", QStringLiteral("Valor Actual"));
    auto* tituloActualNiif = etiqueta("lblTitValorActualNIIF", QStringLiteral("Valor Actual NIIF"));
    auto* tituloGcmatNiif = etiqueta("lblTitGcmatNIIF", QStringLiteral("Grupo Contable NIIF"));
    // This row is hidden from the start, but its box must exist: Limpiarcampos and atributos fetch
    // EdGcmatNIIF by name, and cajaDe throws if it finds none.
    for (QWidget* w :
         std::initializer_list<QWidget*>{gcmatNiif.Caja, gcmatNiif.Boton, gcmatNiif.Etiqueta, tituloGcmatNiif})
        w->hide();
    // Present, never shown.
    for (const auto& [nombre, campo] :
         {std::pair{"DBUnidad", "UNIDAD"}, std::pair{"DBCosto", "COSTO"}, std::pair{"DBCodigocomp", "CODIGOCOMP"}})
        editor(nombre, QString::fromLatin1(campo))->hide();

    int r = 0;
    // Places a title and its field as a pair in the current row: col 0 takes grid columns 0 and 1,
    // col 1 takes 2 and 3. r is captured by reference, so each ++r moves the later calls down a
    // row.
    const auto poner = [&](const QString& titulo, QWidget* w, int col = 0) {
        g->addWidget(new QLabel(titulo, padre), r, col * 2);
        g->addWidget(w, r, col * 2 + 1);
    };
    poner(QStringLiteral("Nombre"), desmat);
    poner(QStringLiteral("Tipo"), cmbtipo, 1);
    ++r;
    poner(QStringLiteral("Descripción"), descrip);
    poner(QStringLiteral("Grupo"), grupmat.Fila(padre), 1);
    ++r;
    poner(QStringLiteral("Grupo Contable"), gcmat.Fila(padre));
    g->addWidget(tituloGcmatNiif, r, 2);
    g->addWidget(gcmatNiif.Fila(padre), r, 3);
    ++r;
    poner(QStringLiteral("Servicio"), servicio.Fila(padre));
    poner(QStringLiteral("Cod. Barras"), codbarras, 1);
    ++r;
    poner(QStringLiteral("Valor Comercial"), comercial);
    poner(QStringLiteral("Riesgo"), riesgo, 1);
    ++r;
    poner(QStringLiteral("Tipo Hoja de Vida"), cmbTipoHV);
    poner(QStringLiteral("Tipo Equipo"), tipoEquipo.Fila(padre), 1);
    ++r;
    poner(QStringLiteral("Método Depreciación"), CMBDEPRE);
    poner(QStringLiteral("Placa"), placa, 1);
    ++r;
    poner(QStringLiteral("Fecha Actualización"), actualiza);
    g->addWidget(lblTenencia, r, 2, 1, 2);
    ++r;
    g->addWidget(tituloActual, r, 0);
    g->addWidget(lblValorActual, r, 1);
    g->addWidget(tituloActualNiif, r, 2);
    g->addWidget(lblValorActualNIIF, r, 3);
    // What belongs to the second book is collected here and in the tab builders, so that
    // aplicarMarco can hide it as a whole for company type "O".
    m_segundoLibro << tituloActualNiif << lblValorActualNIIF;
}

void TMaterial::crearCaracteristicas(QWidget* pagina) {
    auto* g = new QGridLayout(pagina);
    const TCajaCodigo& responsable = caja("EdNitTer", "btnNitTer", "lblNomTer", 13,
                                          {"TTerceros", "TERCEROS", "TERID", "NIT", "NOMBRE", "RESPONSABLE"});
    cmbestado = lista(pagina, "cmbestado", ListaEstado());
    const TCajaCodigo& ubicacion =
        caja("Edubicacion", "btnubicacion", "lblubicacion", 20,
             {"TUbicacion", "UBICACION", "UBICACIONID", "CODUBICA", "NOMUBICA", "UBICACIONID"});
    const TCajaCodigo& administrador = caja("EdAdminstrador", "BtnAdministrador", "lblAdministrador", 13,
                                            {"TTerceros", "TERCEROS", "TERID", "NIT", "NOMBRE", "ADMINISTRADOR"});
    administrador.Caja->setReadOnly(true);
    int r = 0;
    const auto poner = [&](const QString& titulo, QWidget* w, int col) {
        auto* l = new QLabel(titulo, pagina);
        g->addWidget(l, r, col * 2);
        g->addWidget(w, r, col * 2 + 1);
        return l;
    };
    poner(QStringLiteral("Responsable"), responsable.Fila(pagina), 0);
    poner(QStringLiteral("Estado"), cmbestado, 1);
    ++r;
    poner(QStringLiteral("Recurso"), editor("DBRecurso", QStringLiteral("RECURSO")), 0);
    poner(QStringLiteral("Modelo"), editor("DBModelo", QStringLiteral("MODELO")), 1);
    ++r;
    poner(QStringLiteral("Serial"), editor("DBSerial", QStringLiteral("SERIAL")), 0);
    poner(QStringLiteral("Serial 2"), editor("DBSerial2", QStringLiteral("SERIAL2")), 1);
    ++r;
    poner(QStringLiteral("Tipo Adquisición"), editor("DBTadquisicion", QStringLiteral("TADQUISICION")), 0);
    poner(QStringLiteral("Marca"), editor("DBMarca", QStringLiteral("MARCA")), 1);
    ++r;
    poner(QStringLiteral("Ubicación"), ubicacion.Fila(pagina), 0);
    poner(QStringLiteral("Observación"), editor("DBObserv", QStringLiteral("OBSERV")), 1);
    ++r;
    poner(QStringLiteral("Administrador"), administrador.Fila(pagina), 0);
    ++r;
    m_avaluos << poner(QStringLiteral("Avalúo Catastral"), editor("DBAvacatastral", QStringLiteral("AVACATASTRAL")), 0)
              << poner(QStringLiteral("Fecha"), editor("DBFechaavacat", QStringLiteral("FECHAAVACAT")), 1);
    ++r;
    m_avaluos << poner(QStringLiteral("Avalúo Comercial"), editor("DBAvacomercial", QStringLiteral("AVACOMERCIAL")), 0)
              << poner(QStringLiteral("Fecha"), editor("DBFechaavacom", QStringLiteral("FECHAAVACOM")), 1);
    // An appraisal date is typed through a date mask while its amount holds text.
    for (const auto& [monto, fecha] :
         {std::pair{"DBAvacatastral", "DBFechaavacat"}, std::pair{"DBAvacomercial", "DBFechaavacom"}}) {
        auto* m = findChild<ui::DBEdit*>(QString::fromLatin1(monto));
        auto* f = findChild<ui::DBEdit*>(QString::fromLatin1(fecha));
        // focusChanged gives the widget left and the one entered. With text in DBAvacatastral,
        // entering DBFechaavacat puts the mask on and leaving it takes the mask off; with a blank
        // amount the date stays unmasked. Using f as the context ends the connection when that
        // editor is destroyed.
        connect(qApp, &QApplication::focusChanged, f, [m, f](QWidget* antes, QWidget* ahora) {
            if (ahora == f && !m->text().trimmed().isEmpty())
                f->setOwnEditMask(QStringLiteral("!99/99/9999;1;_"));
            else if (antes == f)
                f->setOwnEditMask({});
        });
    }
    for (const char* n : {"DBAvacatastral", "DBFechaavacat", "DBAvacomercial", "DBFechaavacom"})
        m_avaluos << findChild<QWidget*>(QString::fromLatin1(n));
    ++r;
    poner(QStringLiteral("Fecha Exclusión"), editor("DBFecexclusion", QStringLiteral("FECEXCLUSION")), 0);
    lblFecBaja = etiqueta("lblFecBaja", QStringLiteral("Fecha de Baja"));
    g->addWidget(lblFecBaja, r, 2);
    g->addWidget(editor("DBFecbaja", QStringLiteral("FEC_BAJA")), r, 3);
    ++r;
    poner(QStringLiteral("Valor Baja"), editor("DBBajaval", QStringLiteral("BAJA_VAL")), 0);
    lblConfirmada = etiqueta("lblConfirmada", QString());
    g->addWidget(lblConfirmada, r, 2);
    ++r;
    poner(QStringLiteral("Fecha Depreciado"), editor("DBFecdepre", QStringLiteral("FEC_DEPRE")), 0);
    ++r;

    gbInmueble = new QGroupBox(QStringLiteral("Bien Inmueble"), pagina);
    gbInmueble->setObjectName(QStringLiteral("gbInmueble"));
    auto* gi = new QGridLayout(gbInmueble);
    // A second view of Edubicacion for real estate: it has the same table, and Actualizalockup
    // copies the code and label of the first into it.
    const TCajaCodigo& ubicacion2 =
        caja("Edubicacion2", "btnubicacion2", "lblubicacion2", 20,
             {"TUbicacion", "UBICACION", "UBICACIONID", "CODUBICA", "NOMUBICA", "UBICACIONID"});
    struct Libre {
        const char* nombre;
        const char* titulo;
        int largo;
        bool mayusculas;
    };
    // The names are also keys: Limpiarcampos empties these boxes by name and Actualizalockup
    // writes r.datosInmueble into them. The number is the longest text accepted, such as 3
    // characters for Edmunicipio.
    static const Libre libres[] = {
        {"Edcodidentif", "Cód. Identificación", 1, false},
        {"Edescritura", "Escritura", 15, true},
        {"Ednotaria", "Notaría", 2, false},
        {"Eddepartamento", "Departamento", 2, false},
        {"Edmunicipio", "Municipio", 3, false},
        {"Eddepartamento2", "Departamento 2", 2, false},
        {"Edmunicipio2", "Municipio 2", 3, false},
        {"Edmatricula", "Matrícula", 20, true},
        {"Edarea", "Área", 10, false},
        {"Edcedula", "Cédula", 45, true},
    };
    int ri = 0;
    gi->addWidget(new QLabel(QStringLiteral("Ubicación"), gbInmueble), ri, 0);
    gi->addWidget(ubicacion2.Fila(gbInmueble), ri, 1, 1, 3);
    ++ri;
    int col = 0;
    for (const Libre& l : libres) {
        gi->addWidget(new QLabel(QString::fromUtf8(l.titulo), gbInmueble), ri, col * 2);
        gi->addWidget(libre(l.nombre, l.largo, l.mayusculas), ri, col * 2 + 1);
        // Two pairs to a row. The location took row 0, so the ten boxes fill rows 1 to 5 and leave
        // ri at 6 and col at 0 for CmbMatricula, with the address in row 7. With an eleventh box,
        // CmbMatricula would take the second half of row 6.
        if (++col == 2) {
            col = 0;
            ++ri;
        }
    }
    CmbMatricula = lista(gbInmueble, "CmbMatricula", ListaMatricula());
    gi->addWidget(new QLabel(QStringLiteral("Matrícula Principal"), gbInmueble), ri, col * 2);
    gi->addWidget(CmbMatricula, ri, col * 2 + 1);
    ++ri;
    gi->addWidget(new QLabel(QStringLiteral("Dirección"), gbInmueble), ri, 0);
    gi->addWidget(editor("DBDireccion", QStringLiteral("DIRECCION")), ri, 1, 1, 3);
    g->addWidget(gbInmueble, r, 0, 1, 4);
}

void TMaterial::crearCompra(QWidget* pagina) {
    auto* g = new QFormLayout(pagina);
    for (const auto& [nombre, titulo, campo] : {std::tuple{"DBFeccompra", "Fecha Compra", "FECCOMPRA"},
                                                std::tuple{"DBValorcomp", "Valor Compra", "VALORCOMP"},
                                                std::tuple{"DBNrocompra", "No. Compra", "NROCOMPRA"}}) {
        ui::DBEdit* e = editor(nombre, QString::fromLatin1(campo));
        // The purchase data is shown and not typed; DBValorcomp is an exception on Insert, which
        // makes it writable through Desactivarcampos(false).
        e->setReadOnly(true);
        g->addRow(QString::fromUtf8(titulo), e);
    }
    const TCajaCodigo& proveedor = caja("Edproveedor", "btnproveedor", "LBLproveedor", 13,
                                        {"TTerceros", "TERCEROS", "TERID", "NIT", "NOMBRE", "PROVEEDOR"});
    proveedor.Caja->setReadOnly(true);
    g->addRow(QStringLiteral("Proveedor"), proveedor.Fila(pagina));
    ui::DBEdit* compraNiif = editor("DBValorcompNIIF", QStringLiteral("VALORCOMPNIIF"));
    compraNiif->setReadOnly(true);
    QLabel* tituloCompraNiif = etiqueta("lblValorCompNIIF", QStringLiteral("Valor Compra NIIF"));
    g->addRow(tituloCompraNiif, compraNiif);
    ui::DBEdit* contrato = editor("DBContrato", QStringLiteral("CONTRATO"));
    contrato->setReadOnly(true);
    g->addRow(QStringLiteral("Contrato"), contrato);
    // 0 is the position of the first depreciation method; mostrarMetodo or Actualizalockup later
    // sets the title for the method in force.
    lblVutil = etiqueta("lblVutil", TituloVidaUtil(0));
    g->addRow(lblVutil, libre("edvutil", 15));
    lblVutilNIIF = etiqueta("lblVutilNIIF", QStringLiteral("Vida Util NIIF en Meses"));
    QLineEdit* vutilNiif = libre("edvutilNIIF", 15);
    g->addRow(lblVutilNIIF, vutilNiif);
    g->addRow(QStringLiteral("Valor Salvamento"), libre("edSalvamento", 15));
    QLabel* tituloResidual = etiqueta("lblSalvamentoNIIF", QStringLiteral("Valor Residual NIIF"));
    QLineEdit* residual = libre("edSalvamentoNIIF", 15);
    g->addRow(tituloResidual, residual);
    g->addRow(QStringLiteral("Garantía (Meses)"), editor("DBTgarantia", QStringLiteral("TGARANTIA")));
    m_segundoLibro << tituloCompraNiif << compraNiif << lblVutilNIIF << vutilNiif << tituloResidual << residual;

    pnAreaAdm = new QWidget(pagina);
    pnAreaAdm->setObjectName(QStringLiteral("pnAreaAdm"));
    auto* h = new QHBoxLayout(pnAreaAdm);
    h->setContentsMargins(0, 0, 0, 0);
    const TCajaCodigo& area = caja("edtAreaAdm", "btnAreaAdm", "LbAreaAdm", 11,
                                   {"TAread", "AREAD", "AREADID", "CODAREAD", "NOMAREAD", "AREADID"});
    area.Caja->setReadOnly(true);
    area.Boton->hide();
    h->addWidget(new QLabel(QStringLiteral("Área Administrativa"), pnAreaAdm));
    h->addWidget(area.Fila(pnAreaAdm));
    g->addRow(pnAreaAdm);
}

void TMaterial::crearIniciales(QWidget* pagina) {
    auto* g = new QFormLayout(pagina);
    static const char* const iniciales[][2] = {
        {"Edajustexinf", "Ajuste por Inflación"}, {"EdAumento", "Aumento"},
        {"EdDisminucion", "Disminución"},         {"EdAjusteaDep", "Ajuste a Depreciación"},
        {"Eddepreciacion", "Depreciación"},       {"EddepreciacionNIIF", "Depreciación NIIF"}};
    // The boxes start read-only and become writable on Insert, when Desactivarcampos(false) opens
    // them and Limpiarcampos then sets them to "0".
    for (const auto& i : iniciales) {
        QLineEdit* e = libre(i[0], 20, false);
        e->setReadOnly(true);
        QLabel* l = new QLabel(QString::fromUtf8(i[1]), pagina);
        g->addRow(l, e);
        if (e->objectName() == u"EddepreciacionNIIF")
            m_segundoLibro << l << e;
    }
}

void TMaterial::crearMantenimiento(QWidget* pagina) {
    auto* g = new QFormLayout(pagina);
    g->addRow(QStringLiteral("Días"), editor("DBPeriodicidad", QStringLiteral("PERIODICIDAD")));
    ui::DBEdit* ultimo = editor("DBFecultmto", QStringLiteral("FECULTMTO"));
    ultimo->setReadOnly(true);
    g->addRow(QStringLiteral("Fecha Ultimo Mantenimiento:"), ultimo);
    ui::DBEdit* tercero = editor("DBTerceromnto", QStringLiteral("TERCEROMNTO"));
    tercero->setReadOnly(true);
    g->addRow(QStringLiteral("Elaboro Mantenimiento:"), tercero);
}

void TMaterial::crearSaldos(QWidget* pagina, data::DataSource* fuente, data::DataSource* compra,
                            const QString& campoCompra, const QString& sufijo) {
    auto* g = new QGridLayout(pagina);
    const QStringList columnas{QStringLiteral("Saldo Anterior"), QStringLiteral("Mov/to  mes"),
                               QStringLiteral("Acumulado")};
    for (int c = 0; c < 3; ++c)
        g->addWidget(new QLabel(columnas[c], pagina), 0, c + 1);
    static const char* const filas[][4] = {
        {"(+) Ajuste por Inflación", "SAAJUSTEXINF", "AJUSTEXINF", "TAJUSXINF"},
        {"(+) Aumento en Valor", "SAAUMENTO", "AUMENTO", "TAUM"},
        {"(-) Disminución en Valor ", "SADISMINUCION", "DISMINUCION", "TDISMIN"},
        {"(-) Ajuste  Depreciación", "SAAJUSTEADEP", "AJUSTEADEP", "TAJUADEP"},
        {"(-) Depreciación", "SADEPRECIACION", "DEPRECIACION", "TDEPREC"},
        {"(-) Deterioro en Valor ", "SADETERIORO", "DETERIORO", "TDETERIORO"},
    };
    int r = 1;
    for (const auto& f : filas) {
        g->addWidget(new QLabel(QString::fromUtf8(f[0]), pagina), r, 0);
        for (int c = 0; c < 3; ++c) {
            auto* e = new ui::DBEdit(pagina);
            // The suffix tells the pages apart: AUMENTO becomes "DBAUMENTO" on the local page and
            // "DBAUMENTONIIF" on the other. Besides being read-only, the fields refuse the focus,
            // so keyboard and mouse do not stop in them.
            e->setObjectName(QStringLiteral("DB") + QString::fromLatin1(f[c + 1]) + sufijo);
            e->setField(fuente, QString::fromLatin1(f[c + 1]));
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
            g->addWidget(e, r, c + 1);
        }
        ++r;
    }
    const auto par = [&](const QString& titulo, const char* anterior, const char* acumulado) {
        g->addWidget(new QLabel(titulo, pagina), r, 0);
        g->addWidget(etiqueta(anterior, QString()), r, 1);
        g->addWidget(etiqueta(acumulado, QString()), r, 3);
        ++r;
    };
    const QByteArray s = sufijo.toLatin1();
    // The joined name is a temporary that lives until the end of the whole call, long enough for
    // etiqueta to copy it into a QString.
    par(QStringLiteral("Valor Ajustado"), QByteArray("lblAjustadoAnt" + s).constData(),
        QByteArray("lblAjustado" + s).constData());
    par(QStringLiteral("Deprec. Ajustada "), QByteArray("lblDepAjustadaAnt" + s).constData(),
        QByteArray("lblDepAjustada" + s).constData());
    auto* valor = new ui::DBEdit(pagina);
    valor->setObjectName(QStringLiteral("DBValorMes") + sufijo);
    valor->setField(compra, campoCompra);
    valor->setReadOnly(true);
    valor->setFocusPolicy(Qt::NoFocus);
    g->addWidget(new QLabel(QStringLiteral("Valor Compra"), pagina), r, 0);
    g->addWidget(valor, r, 3);
    ++r;
    g->addWidget(new QLabel(QStringLiteral("Costo Neto"), pagina), r, 0);
    g->addWidget(etiqueta(QByteArray("lblCostoNeto" + s).constData(), QString()), r, 3);
}

// Gives each registered entry a control in the side panel, the menu or the toolbar. The panel
// stands beside the record, which means rearranging the layout that the base form has already
// built.
void TMaterial::crearEntradas() {
    pnOpciones = new QWidget(this);
    pnOpciones->setObjectName(QStringLiteral("pnOpciones"));
    auto* panel = new QVBoxLayout(pnOpciones);
    panel->setContentsMargins(2, 2, 2, 2);
    auto* raiz = qobject_cast<QBoxLayout*>(layout());
    // The position is read before the scroll box is taken out, so that the row of panel and record
    // returns to the same place between its neighbours.
    const int donde = raiz->indexOf(ScBoxDatos);
    raiz->removeWidget(ScBoxDatos);
    auto* centro = new QHBoxLayout;
    centro->addWidget(pnOpciones);
    centro->addWidget(ScBoxDatos, 1);
    raiz->insertLayout(donde, centro, 1);
    auto* barra = qobject_cast<QBoxLayout*>(PnBarra->layout());

    bool enMenu = false;
    for (const TDescripcionEntrada& d : DescripcionEntradas()) {
        if (!m_entradas.Registrada(d.entrada))
            continue;
        // The entry is captured by value because d is just a reference within the loop.
        // ActivoActual is built at the click, so it concerns the record current then and not the
        // one open at creation.
        const auto ejecutar = [this, e = d.entrada] { m_entradas.Ejecutar(e, ActivoActual()); };
        const QString pista = QString::fromUtf8(d.pista);
        switch (d.lugar) {
        case TLugarEntrada::Panel: {
            auto* b = new QToolButton(pnOpciones);
            b->setObjectName(QString::fromLatin1(d.objeto));
            b->setText(QString::fromUtf8(d.texto));
            b->setToolTip(pista);
            b->setFocusPolicy(Qt::NoFocus);
            b->setToolButtonStyle(Qt::ToolButtonTextOnly);
            connect(b, &QToolButton::clicked, this, ejecutar);
            panel->addWidget(b);
            break;
        }
        case TLugarEntrada::Menu: {
            // enMenu lets a separator in only after an entry added by this loop, so an
            // unregistered neighbour does not leave one at the head of these entries.
            if (d.separadorAntes && enMenu)
                popMenu->addSeparator();
            QAction* a = popMenu->addAction(QString::fromUtf8(d.texto));
            a->setObjectName(QString::fromLatin1(d.objeto));
            a->setToolTip(pista);
            connect(a, &QAction::triggered, this, ejecutar);
            enMenu = true;
            break;
        }
        case TLugarEntrada::Barra: {
            auto* b = new QToolButton(PnBarra);
            b->setObjectName(QString::fromLatin1(d.objeto));
            b->setToolTip(pista);
            b->setText(pista);
            b->setFocusPolicy(Qt::NoFocus);
            connect(b, &QToolButton::clicked, this, ejecutar);
            // Each button goes right after GridExcel, so they end in the reverse of their listed
            // order: A then B gives GridExcel, B, A.
            barra->insertWidget(barra->indexOf(GridExcel) + 1, b);
            break;
        }
        }
    }
    pnOpciones->setVisible(!panel->isEmpty());
    panel->addStretch();
}

// Packs what an entry needs to work on the current asset: the data, a way to refresh the card and
// a way to bring the user back to the grid or the search box. Both callbacks hold this, so the
// result must not be used after the form is gone.
TActivoActual TMaterial::ActivoActual() {
    return TActivoActual(
        m_global, m_datos, m_datos.TMaterial, [this] { Actualizalockup(); },
        [this] {
            activateWindow();
            if (ModoLista())
                DBGdDatos->setFocus();
            else
                EdBuscar->setFocus();
        });
}

// Adapts the card to the company type: "P" keeps the NIIF captions, any other type gets NICSP
// ones, and "O" also loses the second book. It renames and hides existing widgets, so it must
// follow the methods that create them.
void TMaterial::aplicarMarco() {
    const QString tipo = m_datosMaterial.TipoEmpresa();
    if (tipo != u"P") {
        m_etiquetas.value(QStringLiteral("lblTitGcmatNIIF"))->setText(QStringLiteral("Grupo Contable NICSP"));
        m_etiquetas.value(QStringLiteral("lblTitValorActualNIIF"))->setText(QStringLiteral("Valor Actual NICSP"));
        m_etiquetas.value(QStringLiteral("lblValorCompNIIF"))->setText(QStringLiteral("Valor Compra NICSP"));
        lblVutilNIIF->setText(QStringLiteral("Vida Util NICSP en Meses"));
        m_etiquetas.value(QStringLiteral("lblSalvamentoNIIF"))->setText(QStringLiteral("Valor Residual NICSP"));
        pcDatos->setTabText(pcDatos->indexOf(m_paginaNIIF), QStringLiteral("Depreciación-Ajus NICSP"));
    }
    m_sinSegundoLibro = tipo == u"O";
    if (m_sinSegundoLibro) {
        pcDatos->setTabVisible(pcDatos->indexOf(m_paginaNIIF), false);
        for (QWidget* w : m_segundoLibro)
            w->hide();
    }
    // The card widens as far as its tabs' captions need, every tab in reach.
    layout()->invalidate();
    // Invalidating drops the size cached with the old captions. The result is not narrower than
    // 1200: a need of 1100 gives 1200, one of 1350 gives 1350, and the height of 720 stays.
    setFixedWidth(std::max(kAnchoTarjeta, layout()->totalMinimumSize().width()));
}

// Runs at creation and again in FormShow, so GMOSTRARSERART is read anew at each showing. Type "P"
// gets "Valor" and "Valor NIIF"; type "O" gets just "Valor NICSP".
void TMaterial::columnasGrid() {
    const bool nicsp = m_datosMaterial.TipoEmpresa() != u"P";
    QList<ui::GridColumn> columnas{{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                                   {QStringLiteral("componente"), QStringLiteral("Comp")},
                                   {QStringLiteral("DESMAT"), QStringLiteral("Descripción")}};
    if (m_global.LeeVariable(QStringLiteral("GMOSTRARSERART")).trimmed() == u"S")
        columnas.append({QStringLiteral("SERIAL"), QStringLiteral("Serial")});
    columnas.append({QStringLiteral("VALORCOMP"), nicsp ? QStringLiteral("Valor NICSP") : QStringLiteral("Valor")});
    if (!m_sinSegundoLibro)
        columnas.append({QStringLiteral("VALORCOMPNIIF"), QStringLiteral("Valor NIIF")});
    columnas.append({{QStringLiteral("nomservi"), QStringLiteral("Servicio")},
                     {QStringLiteral("estadoadm"), QStringLiteral("Estado Adm")},
                     {QStringLiteral("nomproveedor"), QStringLiteral("Proveedor")}});
    DBGdDatos->setColumns(columnas);
}

void TMaterial::listas(bool habilitadas) {
    for (QComboBox* c : {cmbtipo, cmbestado, cmbTipoHV, CMBDEPRE})
        c->setEnabled(habilitadas);
}

// Shows or hides the group and the appraisal fields together. siguiente tests the group and
// alcanzable skips hidden fields, so Return follows what is on view.
void TMaterial::mostrarInmueble(bool mostrar) {
    gbInmueble->setVisible(mostrar);
    for (QWidget* w : m_avaluos)
        w->setVisible(mostrar);
}

void TMaterial::mostrarMetodo(int metodo) {
    lblVutil->setText(TituloVidaUtil(metodo));
    lblVutilNIIF->setText(TituloVidaUtilSegundo(metodo, m_datosMaterial.Marco()));
}

// The base runs first and the card's own state is laid over it. The lists stay locked until Insert
// or Edit, and each showing starts by searching on the code, although creation left the search on
// the name.
void TMaterial::FormShow() {
    TfrmMaestra::FormShow();
    listas(false);
    pnAreaAdm->setVisible(m_datosMaterial.TipoEmpresa() == u"P" && m_global.AreasMultinivel);
    cboxBuscar->setCurrentIndex(static_cast<int>(TItemBusqueda::Codigo));
    cboxBuscarClick();
    const data::ClientDataSet& ds = m_datos.TMaterial;
    mostrarInmueble(ds.isActive() && !ds.isEmpty() &&
                    ds.value(QStringLiteral("TIPOBIEN")).toString().trimmed() == u"I");
    columnasGrid();
}

void TMaterial::FormClose() {
    TfrmMaestra::FormClose();
    // A service range given for one opening must not restrict the next one.
    m_datosMaterial.FiltroAdicional = {};
}

void TMaterial::btnListaClick() {
    TfrmMaestra::btnListaClick();
    Actualizalockup();
}

TItemBusqueda TMaterial::item() const {
    return static_cast<TItemBusqueda>(qBound(0, cboxBuscar->currentIndex(), static_cast<int>(TItemBusqueda::Todos)));
}

// The rules learn the search item before the focus moves. EdBuscarEnter is called outright, so it
// runs even when EdBuscar already had the focus.
void TMaterial::cboxBuscarClick() {
    m_datosMaterial.ElegirItem(item());
    if (ModoLista()) {
        DBGdDatos->setFocus();
    } else {
        EdBuscar->setFocus();
        EdBuscarEnter();
    }
}

// A blank text is left to the base form, and a cancelled search changes nothing more here.
// Otherwise the boxes are refilled; then the grid gets the user back in list mode, or EdBuscar is
// emptied for the next search in record mode.
void TMaterial::bbtnBuscarClick() {
    const QString texto = EdBuscar->text().trimmed();
    if (texto.isEmpty()) {
        TfrmMaestra::bbtnBuscarClick();
        return;
    }
    if (m_datosMaterial.Buscar(item(), texto) == TResultadoBusqueda::Cancelada)
        return;
    if (ModoLista() && !m_datosMaterial.TextoFiltro.trimmed().isEmpty())
        lbltitulo->setText(QStringLiteral("Modo Filtrado: ") + m_datosMaterial.TextoFiltro);
    Actualizalockup();
    if (ModoLista()) {
        volverAlGrid();
    } else {
        EdBuscar->clear();
        EdBuscar->setFocus();
        EdBuscarEnter();
    }
}

void TMaterial::DBNavigatorBeforeAction(ui::NavigateButton boton) {
    TfrmMaestra::DBNavigatorBeforeAction(boton);
    using B = ui::NavigateButton;
    // Asks the rules about inserting, deleting and editing; the other buttons, Post among them,
    // pass this test.
    const bool permitido = boton == B::Insert   ? m_datosMaterial.PuedeInsertar()
                           : boton == B::Delete ? m_datosMaterial.PuedeBorrar()
                           : boton == B::Edit   ? m_datosMaterial.PuedeEditar()
                                                : true;
    // The exception keeps the navigator from carrying on; a plain return would let the action go
    // ahead.
    if (!permitido)
        throw data::Abort();
}

// Opens or locks as a group the values that CambiaAtributos guards on Edit: useful lives, salvage
// values and accounting groups. A code box is made read-only and its button disabled too, since
// either way would change the code.
void TMaterial::atributos(bool editables) {
    for (const char* n : {"edvutil", "edvutilNIIF", "edSalvamento", "edSalvamentoNIIF"})
        findChild<QLineEdit*>(QString::fromLatin1(n))->setReadOnly(!editables);
    for (const char* n : {"EdGcmat", "EdGcmatNIIF"}) {
        const TCajaCodigo& c = cajaDe(n);
        c.Caja->setReadOnly(!editables);
        c.Boton->setEnabled(editables);
    }
}

// Follows the navigator's action and sets what can be edited. listas(false) comes first, so Insert
// and Edit open the lists they need and after any other button the lists are closed.
void TMaterial::DBNavigatorClick(ui::NavigateButton boton) {
    TfrmMaestra::DBNavigatorClick(boton);
    using B = ui::NavigateButton;
    listas(false);
    const TCajaCodigo& servicio = cajaDe("Edservicio");
    const TCajaCodigo& responsable = cajaDe("EdNitTer");
    const TCajaCodigo& ubicacion = cajaDe("Edubicacion");
    const TCajaCodigo& ubicacion2 = cajaDe("Edubicacion2");
    switch (boton) {
    case B::Insert:
        Desactivarcampos(false);
        // Must come before the "00" codes below, which it would otherwise wipe out.
        Limpiarcampos();
        listas(true);
        atributos(true);
        servicio.Caja->setEnabled(true);
        servicio.Boton->setEnabled(true);
        // A new asset begins with service and responsible "00". The service stays read-only, while
        // the responsible was opened by Desactivarcampos(false).
        servicio.Caja->setText(QStringLiteral("00"));
        servicio.Caja->setReadOnly(true);
        lblTenencia->clear();
        responsable.Caja->setText(QStringLiteral("00"));
        for (const TCajaCodigo* u : {&ubicacion, &ubicacion2}) {
            u->Caja->setReadOnly(false);
            u->Boton->setEnabled(true);
        }
        if (m_global.AreasMultinivel)
            cajaDe("edtAreaAdm").Caja->clear();
        break;
    case B::Edit: {
        servicio.Caja->setReadOnly(true);
        // Enabling the service lets Return stop at it; its code is still read-only and puedeElegir
        // refuses to choose it, for an administrator too.
        const bool admin = m_datosMaterial.EsAdmin();
        servicio.Caja->setEnabled(admin);
        servicio.Boton->setEnabled(admin);
        // On an existing asset the responsible and both locations cannot be retyped or chosen:
        // puedeElegir refuses the first while it is read-only and the others by their disabled
        // buttons.
        responsable.Caja->setReadOnly(true);
        for (const TCajaCodigo* u : {&ubicacion, &ubicacion2}) {
            u->Caja->setReadOnly(true);
            u->Boton->setEnabled(false);
        }
        cmbtipo->setEnabled(true);
        cmbTipoHV->setEnabled(true);
        const bool cambia = m_datosMaterial.CambiaAtributos();
        cmbestado->setEnabled(cambia);
        atributos(cambia);
        CMBDEPRE->setEnabled(m_datosMaterial.SinDepreciacion());
        m_datosMaterial.MarcarActualizacion();
        break;
    }
    case B::Post:
        m_datosMaterial.EventoGuardado();
        Actualizalockup();
        break;
    default:
        Actualizalockup();
        break;
    }
    // Any other button lifts the locks that Edit may have set on the service and the guarded
    // attributes. Outside editing, puedeElegir still refuses to open a selector.
    if (boton != B::Insert && boton != B::Edit) {
        servicio.Caja->setEnabled(true);
        servicio.Boton->setEnabled(true);
        atributos(true);
    }
}

// The argument says whether to lock: false opens the fields, as Insert does, and true closes them.
// It covers the responsible, the opening balances and DBValorcomp, which can be typed when an
// asset is created.
void TMaterial::Desactivarcampos(bool soloLectura) {
    const TCajaCodigo& responsable = cajaDe("EdNitTer");
    responsable.Caja->setReadOnly(soloLectura);
    responsable.Boton->setEnabled(!soloLectura);
    for (const char* n :
         {"Edajustexinf", "EdAumento", "EdDisminucion", "EdAjusteaDep", "Eddepreciacion", "EddepreciacionNIIF"})
        findChild<QLineEdit*>(QString::fromLatin1(n))->setReadOnly(soloLectura);
    findChild<QLineEdit*>(QStringLiteral("DBValorcomp"))->setReadOnly(soloLectura);
}

// Resets controls that no dataset feeds; the bound editors follow their record and are left alone,
// and so are the drop-down lists. clear() and setText() do not emit editingFinished, so emptying a
// code does not start the lookup connected in caja.
void TMaterial::Limpiarcampos() {
    for (const char* n : {"EdGrupmat", "EdGcmat", "EdGcmatNIIF", "EdNitTer", "Edubicacion", "Edubicacion2",
                          "Edproveedor", "Edservicio", "edTipoEquipo"})
        cajaDe(n).Limpiar();
    cajaDe("EdAdminstrador").Caja->clear();
    for (const char* n : {"Edcodidentif", "Edescritura", "Ednotaria", "Eddepartamento", "Edmunicipio",
                          "Eddepartamento2", "Edmunicipio2", "Edmatricula", "Edarea", "Edcedula", "edvutil",
                          "edvutilNIIF", "edSalvamento", "edSalvamentoNIIF"})
        findChild<QLineEdit*>(QString::fromLatin1(n))->clear();
    for (const char* n : {"lblCostoNeto", "lblAjustadoAnt", "lblAjustado", "lblDepAjustadaAnt", "lblDepAjustada"})
        m_etiquetas.value(QString::fromLatin1(n))->clear();
    for (const char* n :
         {"Edajustexinf", "EdAumento", "EdDisminucion", "EdAjusteaDep", "Eddepreciacion", "EddepreciacionNIIF"})
        findChild<QLineEdit*>(QString::fromLatin1(n))->setText(QStringLiteral("0"));
}

// Clearing first means that without an active record the free boxes stay empty and keep nothing of
// the previous asset. With one, the answer of the rules is written in as ready text; its maps are
// keyed by object name, so the keys must match boxes on the card.
void TMaterial::Actualizalockup() {
    Limpiarcampos();
    const TRefrescoMaterial r = m_datosMaterial.Refrescar();
    if (!r.activo)
        return;
    lblFecBaja->setText(r.etiquetaBaja);
    for (const auto& c : m_cajas) {
        const auto id = r.ids.constFind(c->Caja->objectName());
        if (id != r.ids.cend())
            c->MostrarId(m_global, *id);
    }
    const TCajaCodigo& ubicacion = cajaDe("Edubicacion");
    const TCajaCodigo& ubicacion2 = cajaDe("Edubicacion2");
    lblTenencia->setText(r.tenencia);
    cmbtipo->setCurrentIndex(r.inmueble ? 1 : 0);
    mostrarInmueble(r.inmueble);
    if (r.inmueble) {
        for (auto i = r.datosInmueble.cbegin(); i != r.datosInmueble.cend(); ++i)
            findChild<QLineEdit*>(i.key())->setText(i.value());
        // Must follow the loop over m_cajas, which fills Edubicacion; before it, an empty code
        // would be copied.
        ubicacion2.Caja->setText(ubicacion.Caja->text());
        ubicacion2.Etiqueta->setText(ubicacion.Etiqueta->text());
    }
    ponerIndice(cmbestado, r.estado);
    for (auto i = r.iniciales.cbegin(); i != r.iniciales.cend(); ++i)
        findChild<QLineEdit*>(i.key())->setText(i.value());
    // Writes the five totals of one book. The suffix is the one given to crearSaldos: with "NIIF"
    // the net cost goes to lblCostoNetoNIIF, with none to lblCostoNeto.
    const auto totales = [this](const TTotalesLibro& t, const QString& s) {
        m_etiquetas.value(QStringLiteral("lblAjustadoAnt") + s)->setText(t.ajustadoAnterior);
        m_etiquetas.value(QStringLiteral("lblAjustado") + s)->setText(t.ajustado);
        m_etiquetas.value(QStringLiteral("lblDepAjustadaAnt") + s)->setText(t.depreciacionAnterior);
        m_etiquetas.value(QStringLiteral("lblDepAjustada") + s)->setText(t.depreciacion);
        m_etiquetas.value(QStringLiteral("lblCostoNeto") + s)->setText(t.costoNeto);
    };
    totales(r.local, QString());
    totales(r.niif, QStringLiteral("NIIF"));
    for (auto i = r.vidaUtil.cbegin(); i != r.vidaUtil.cend(); ++i)
        findChild<QLineEdit*>(i.key())->setText(i.value());
    ponerIndice(cmbTipoHV, r.hojaVida);
    ponerIndice(CMBDEPRE, r.metodo);
    ponerIndice(CmbMatricula, r.matricula);
    lblVutil->setText(r.tituloVida);
    lblVutilNIIF->setText(r.tituloVidaNIIF);
    lblValorActual->setText(r.valorActual);
    lblValorActualNIIF->setText(r.valorActualNIIF);
    lblConfirmada->setText(r.confirmada);
}

// Empties the name first, so with no record nothing old is handed on. The name is in place before
// the base method runs, and the result callback in RegistrarMaterial returns it as "nombre".
void TMaterial::btnExportaClick() {
    const data::ClientDataSet& ds = m_datos.TMaterial;
    m_global.NombreSeleccionado.clear();
    if (ds.isActive() && !ds.isEmpty())
        m_global.NombreSeleccionado = ds.value(QStringLiteral("CODIGOCOMP")).toString().trimmed();
    TfrmMaestra::btnExportaClick();
}

bool TMaterial::puedeElegir(const TCajaCodigo& c) const {
    // Outside editing nothing can be chosen. The button's state is tested because Space reaches
    // elegir without going through the button: on Edit this is what stops the two locations.
    if (!Editando() || !c.Boton->isEnabled())
        return false;
    // The service is never chosen on the card; the responsible only while its code is writable.
    if (c.Caja->objectName() == u"Edservicio" || c.Caja->objectName() == u"edtAreaAdm")
        return false;
    // Insert leaves EdNitTer writable and so open to choosing; Edit makes it read-only and closes
    // the selector with it.
    if (c.Caja->objectName() == u"EdNitTer")
        return !c.Caja->isReadOnly();
    return true;
}

void TMaterial::elegir(const TCajaCodigo& c) {
    if (!puedeElegir(c))
        return;
    const QString nombre = c.Caja->objectName();
    QVariantMap argumentos;
    // The responsible asks for employees, supplier and administrator open the selector with no
    // arguments, and the remaining boxes pass those of their own code.
    if (nombre == u"EdNitTer")
        argumentos.insert(QStringLiteral("terceros"), QStringLiteral("empleados"));
    else if (nombre != u"Edproveedor" && nombre != u"EdAdminstrador")
        argumentos = c.ArgumentosCodigo();
    c.AbrirSelector(m_global, argumentos);
}

// Tells whether Return may stop at a field. isVisible would not do, because a field on another tab
// is not visible yet can be reached; so the walk goes up the parents and looks for a hidden one on
// the way.
bool TMaterial::alcanzable(const QWidget* w) const {
    if (!w->isEnabled())
        return false;
    for (const QWidget* x = w; x && x != pnCampos; x = x->parentWidget()) {
        // A QTabWidget keeps its pages in an inner stacked widget, so a page is the widget whose
        // grandparent is pcDatos. This test comes before isHidden because pages other than the
        // current one are hidden; something hidden within the page, such as gbInmueble, has
        // already ended the walk.
        if (x->parentWidget() && x->parentWidget()->parentWidget() == pcDatos)
            return true; // a tab page: the tab is switched to
        if (x->isHidden())
            return false;
    }
    return true;
}

void TMaterial::ir(QWidget* w) {
    // The page is brought up before the focus is given, since a field on a hidden page cannot take
    // it at once. A field of the header lies on no page and leaves the tab as it is. The Tab
    // reason makes a line edit select its text, ready to be overtyped.
    for (int i = 0; i < pcDatos->count(); ++i)
        if (pcDatos->widget(i)->isAncestorOf(w))
            pcDatos->setCurrentIndex(i);
    w->setFocus(Qt::TabFocusReason);
}

// Has three kinds of answer. A widget is the next stop; a null pointer inside the optional means a
// known field with nowhere to go, and Return is swallowed; nullopt means the field is in no chain,
// and the base form decides. The fields named first override or complete the chains.
std::optional<QWidget*> TMaterial::siguiente(QWidget* campo) const {
    const auto w = [this](const char* n) { return findChild<QWidget*>(QString::fromLatin1(n)); };
    const QString nombre = campo->objectName();
    if (nombre == u"EdGcmat") {
        QWidget* s = w("Edservicio");
        // With the service disabled, as on Edit for a user who is not an administrator, Return
        // stays at EdGcmat and does not go on to DBCodbarras, the next in the chain.
        return s->isEnabled() ? s : static_cast<QWidget*>(nullptr);
    }
    // isVisibleTo asks whether the group would show if the first page did, so the answer holds
    // with any tab in front: real estate goes on to Edcodidentif, the rest to EdNitTer.
    if (nombre == u"DBPlaca")
        return gbInmueble->isVisibleTo(pcDatos->widget(0)) ? w("Edcodidentif") : w("EdNitTer");
    // This box and edSalvamentoNIIF stand in no chain; the two jumps lead from them back into the
    // fourth one.
    if (nombre == u"edvutilNIIF")
        return w("edSalvamento");
    if (nombre == u"edSalvamentoNIIF")
        return w("DBTgarantia");
    // A field that ends one chain may begin another (the useful life ends the first tab's).
    bool encontrado = false;
    for (const std::vector<QWidget*>& cadena : m_cadenas) {
        const auto donde = std::find(cadena.begin(), cadena.end(), campo);
        if (donde == cadena.end())
            continue;
        encontrado = true;
        // Takes the first reachable field after this one. For edvutil the second chain has nothing
        // left, so the outer loop goes on and the fourth gives edSalvamento.
        for (auto i = donde + 1; i != cadena.end(); ++i)
            if (alcanzable(*i))
                return *i;
    }
    if (encontrado)
        return static_cast<QWidget*>(nullptr);
    return std::nullopt;
}

void TMaterial::guardarYMostrarIniciales() {
    // The tab turns only if the navigator reports that the save was done; otherwise the user stays
    // at the field.
    if (DBNavigator->btnClick(ui::NavigateButton::Post))
        pcDatos->setCurrentWidget(m_paginaIniciales);
}

bool TMaterial::CampoKeyDown(QWidget* campo, QKeyEvent* tecla) {
    if (!Editando())
        return TfrmMaestra::CampoKeyDown(campo, tecla);
    const QString nombre = campo->objectName();
    switch (tecla->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        // Return in these two fields saves the record. They are tested before siguiente, which has
        // no next field for either.
        if (nombre == u"DBTgarantia" || nombre == u"DBPeriodicidad") {
            guardarYMostrarIniciales();
            return true;
        }
        // At the start of the memo Return moves on to the next field; anywhere else the key is
        // left to the memo, to break the line.
        if (auto* memo = qobject_cast<QPlainTextEdit*>(campo); memo && memo->textCursor().position() != 0)
            return false;
        const std::optional<QWidget*> s = siguiente(campo);
        if (!s)
            return TfrmMaestra::CampoKeyDown(campo, tecla);
        if (*s)
            ir(*s);
        return true;
    }
    case Qt::Key_Space:
        // In a code box Space opens the selector and is used up even if elegir refuses; elsewhere
        // it types a blank.
        if (const TCajaCodigo* c = cajaDe(campo)) {
            elegir(*c);
            return true;
        }
        return false;
    default:
        return TfrmMaestra::CampoKeyDown(campo, tecla);
    }
}

// Registers three callbacks that create the card, prepare it for a showing and read its result.
// They keep references, so global, datos, entradas and reglas must live as long as the
// registration is in use.
void RegistrarMaterial(interaction::ModalWindows& ventanas, TGlobalC& global, TDatosAc& datos,
                       const TEntradasMaterial& entradas, TReglasMaterial& reglas) {
    ventanas.addDialog<TMaterial>(
        QStringLiteral("TMaterial"),
        [&global, &datos, &entradas, &reglas] {
            auto ventana = std::make_unique<TMaterial>(global, datos, entradas);
            // The rules get a bare pointer to the window and a callback to refresh it. They do not
            // own the window, so both hold only while it exists.
            reglas.VentanaMaterial = {ventana.get(), [v = ventana.get()] { v->Actualizalockup(); }};
            return ventana;
        },
        [&global](TMaterial& ventana, const QVariantMap& argumentos) {
            // Emptied while preparing the card, so that a choice left by an earlier dialog is not
            // returned as this one's.
            global.CodigoSeleccionado.clear();
            global.NombreSeleccionado.clear();
            const auto argumento = [&argumentos](const char* clave) {
                return argumentos.value(QString::fromLatin1(clave)).toString();
            };
            const QString desde = argumento("servicioDesde");
            const QString hasta = argumento("servicioHasta");
            // Without servicioHasta the filter starts from the single service; the two limits
            // below then replace one end each. With servicioDesde "05" and servicioMaximo "09",
            // Servicio("05") is built and its hasta becomes "09".
            TFiltroAdicional filtro =
                hasta.isEmpty() ? TFiltroAdicional::Servicio(desde) : TFiltroAdicional::Servicios(desde, hasta);
            if (const QString minimo = argumento("servicioMinimo"); !minimo.isEmpty())
                filtro.desde = minimo;
            if (const QString maximo = argumento("servicioMaximo"); !maximo.isEmpty())
                filtro.hasta = maximo;
            ventana.Datos().FiltroAdicional = filtro;
        },
        [&global](TMaterial& ventana) {
            // A card closed without accepting returns two empty strings, even if something had
            // already set the globals while it was open.
            const bool elegido = ventana.result() == QDialog::Accepted;
            if (!elegido) {
                global.CodigoSeleccionado.clear();
                global.NombreSeleccionado.clear();
            }
            return QVariantMap{{QStringLiteral("codigo"), global.CodigoSeleccionado},
                               {QStringLiteral("nombre"), global.NombreSeleccionado}};
        });
}
