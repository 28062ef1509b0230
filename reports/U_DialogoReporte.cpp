/*
 * Builds the controls of a report dialog, drives them from the keyboard and turns their contents
 * into report options. A derived dialog creates entries one at a time with the Crear methods or
 * from a field table with Formar(), then lays them out; the controls are remembered in members,
 * where a null pointer means that the dialog lacks that control. Opciones() reads those members,
 * while eventFilter() uses the range list and the order, jump and Space tables to react to keys
 * and focus changes. Ejecutar() opens the data, produces the output and brings the dialog back.
 */
#include "reports/U_DialogoReporte.h"

#include "app/U_GlobalC.h"
#include "platform/db/Error.h"
#include "platform/interaction/Programs.h"
#include "platform/interaction/Service.h"
#include "platform/report/Error.h"
#include "platform/sheet/Error.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

TDialogoReporte::TDialogoReporte(TGlobalC& global, const QString& clase, const QString& titulo, QWidget* parent)
    : QDialog(parent), m_global(global), m_tipoEmpresa(global.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA"))) {
    setObjectName(clase);
    setWindowTitle(titulo);
}

namespace {
// The kinds of asset the type list offers.
QStringList TiposBien() {
    // The order is binding: Opciones() casts the chosen index straight to TTipoBien, so an entry
    // added or moved here needs the same change in that enum.
    return {QStringLiteral("Todos"), QStringLiteral("Bien Mueble"), QStringLiteral("Bien Inmueble")};
}

// The month of a working month: "00" is January and "13" December.
int MesDelPeriodo(const QString& mesTrabajo) {
    // PosicionMesTrabajo() counts from zero, as the month lists need, while QDate counts from 1:
    // "00" gives position 0 and month 1, "13" gives position 11 and month 12.
    return PosicionMesTrabajo(mesTrabajo) + 1;
}

} // namespace

// Only textEdited is connected, which Qt emits for typing and not for setText(). The handler
// therefore does not call itself, and a code set by a picker keeps its case.
void TDialogoReporte::EnMayusculas(QLineEdit* caja) {
    QObject::connect(caja, &QLineEdit::textEdited, caja, [caja](const QString& t) {
        // setText() moves the cursor to the end, so it is put back. Typing b between A and C gives
        // "AbC" with the cursor at 2, and it stays at 2 in "ABC".
        const int cursor = caja->cursorPosition();
        caja->setText(t.toUpper());
        caja->setCursorPosition(cursor);
    });
}

// A null `fin` makes a single entry: no end box or end button is created, and `botonFin` is not
// read. Adoptar() then does the wiring for both forms.
TDialogoReporte::TRango& TDialogoReporte::CrearRango(const char* inicio, const char* fin, const char* botonInicio,
                                                     const char* botonFin, const QString& catalogo, bool mayusculas) {
    const auto caja = [this, mayusculas](const char* nombre) {
        auto* c = new QLineEdit(this);
        c->setObjectName(QString::fromLatin1(nombre));
        if (mayusculas)
            EnMayusculas(c);
        return c;
    };
    const auto boton = [this](const char* nombre) {
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(nombre));
        b->setText(QStringLiteral("..."));
        // Without a focus policy a click on the button leaves the focus in the entry, so the check
        // and the copy that run on leaving it are not set off by the click itself.
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    return Adoptar({.inicio = caja(inicio),
                    .fin = fin ? caja(fin) : nullptr,
                    .botonInicio = boton(botonInicio),
                    .botonFin = fin ? boton(botonFin) : nullptr,
                    .catalogo = catalogo});
}

// The click handlers keep a pointer to the stored range, and callers keep the returned reference.
// m_rangos must therefore leave its elements where they are when it grows, and no range may be
// removed while the dialog lives.
TDialogoReporte::TRango& TDialogoReporte::Adoptar(const TRango& dado) {
    TRango& r = m_rangos.emplace_back(dado);
    const TRango* rango = &r;
    r.inicio->installEventFilter(this);
    connect(r.botonInicio, &QToolButton::clicked, this, [this, rango] { Elegir(*rango, rango->inicio); });
    // A single entry has no end to copy to, and SalirInicio() would dereference the null `fin`.
    // Its picker is given the code already typed, so that the catalogue can open on it.
    if (!r.fin) {
        r.copiarAlSalir = false;
        r.abrirEnCodigo = true;
        return r;
    }
    // "ZZ" stands for an open end, so an untouched range excludes nothing at the top. It replaces
    // whatever text the end box had before it was adopted.
    r.fin->setText(QStringLiteral("ZZ"));
    r.fin->installEventFilter(this);
    connect(r.botonFin, &QToolButton::clicked, this, [this, rango] { Elegir(*rango, rango->fin); });
    return r;
}

// Must run before Rango(), which looks its entries up in m_forma. The callback puts this dialog's
// event filter on the widgets the form passes to it, so they follow the same key rules as those
// made by the Crear methods. The title, type and NIIF controls are found by name and stored where
// Opciones() looks for them.
const TFormulario& TDialogoReporte::Formar(std::span<const TFormulario::TCampo> campos) {
    m_forma = std::make_unique<TFormulario>(this, campos, nullptr, &m_global,
                                            [this](QWidget* w) { w->installEventFilter(this); });
    if (auto* titulo = m_forma->Campo<QLineEdit>("Edtitulo"))
        m_titulo = titulo;
    if (auto* tipo = m_forma->Campo<QComboBox>("cmbtipo"))
        m_tipo = tipo;
    if (auto* niif = m_forma->Campo<QCheckBox>("chkNIIF")) {
        m_niif = niif;
        // The box still exists for company type "O" but is hidden, and Opciones() reports a hidden
        // box as not ticked.
        if (m_tipoEmpresa == u"O")
            m_niif->hide();
    }
    return *m_forma;
}

// The catalogue travels inside the field's data; Rango() reads it back from there to build the
// range, so it is given only once.
TFormulario::TCampo UCamposReporte::Codigo(const char* caja, const char* boton, const QString& titulo,
                                           const char* catalogo, const char* dentro, bool mayusculas,
                                           const char* etiqueta) {
    TFormulario::TCampo c =
        TFormulario::CajaCodigo(caja, boton, etiqueta, titulo, dentro, {.catalogo = QString::fromLatin1(catalogo)});
    c.mayusculas = mayusculas;
    return c;
}

TFormulario::TCampo UCamposReporte::Casilla(const char* nombre, const QString& titulo, const char* dentro) {
    return {.tipo = TFormulario::TTipo::Casilla, .nombre = nombre, .titulo = titulo, .dentro = dentro};
}

// The fixed name "cmbtipo" is the one Formar() searches for; under another name the list would be
// shown but its choice would not reach Opciones().
TFormulario::TCampo UCamposReporte::Tipo(const QString& titulo, const char* dentro) {
    return {.tipo = TFormulario::TTipo::Lista,
            .nombre = "cmbtipo",
            .titulo = titulo,
            .dentro = dentro,
            .opciones = TiposBien()};
}

// Both names must belong to the form built by Formar(). The range takes its catalogue from the
// start entry alone, so the end entry's catalogue is not consulted.
TDialogoReporte::TRango& TDialogoReporte::Rango(const char* inicio, const char* fin) {
    const TCajaCodigo& a = m_forma->Codigo(inicio);
    const TCajaCodigo* b = fin ? &m_forma->Codigo(fin) : nullptr;
    return Adoptar({.inicio = a.Caja,
                    .fin = b ? b->Caja : nullptr,
                    .botonInicio = a.Boton,
                    .botonFin = b ? b->Boton : nullptr,
                    .catalogo = a.Datos().catalogo});
}

// Opciones() skips ranges without an end, so the dialog that creates such an entry has to read its
// text itself.
TDialogoReporte::TRango& TDialogoReporte::CrearCampo(const char* caja, const char* boton, const QString& catalogo,
                                                     bool mayusculas) {
    return CrearRango(caja, nullptr, boton, nullptr, catalogo, mayusculas);
}

// The accents change the captions only; the object names stay the same. The pairs come as start
// then end, which CajaCampos() places side by side on one row.
QList<std::pair<QString, QWidget*>> TDialogoReporte::RangosArticuloCuenta(bool conAcentos) {
    const TRango& a = CrearRango("EdArticuloini", "EdArticulofin", "BtnArticuloIni", "BtnArticulofin",
                                 QStringLiteral("TMaterial"), true);
    // `a` is still used after this second range is added, one more reason why m_rangos must keep
    // its references valid.
    const TRango& c =
        CrearRango("EdPUCini", "EdPUCfin", "BtnPUCIni", "BtnPUCfin", QStringLiteral("TCodcontable"), true);
    return {
        {conAcentos ? QStringLiteral("Artículo Inicial") : QStringLiteral("Articulo Inicial"),
         ConBoton(a.inicio, a.botonInicio)},
        {conAcentos ? QStringLiteral("Artículo Final") : QStringLiteral("Articulo Final"), ConBoton(a.fin, a.botonFin)},
        {conAcentos ? QStringLiteral("Cód. Contable Ini") : QStringLiteral("Cod. Contable Ini"),
         ConBoton(c.inicio, c.botonInicio)},
        {conAcentos ? QStringLiteral("Cód. Contable Fin") : QStringLiteral("Cod. Contable Fin"),
         ConBoton(c.fin, c.botonFin)}};
}

// The boxes come in creation order, start before end. One full range followed by a single entry
// gives three boxes.
QList<QWidget*> TDialogoReporte::CajasRangos() const {
    QList<QWidget*> cajas;
    for (const TRango& r : m_rangos) {
        cajas << r.inicio;
        if (r.fin)
            cajas << r.fin;
    }
    return cajas;
}

// The layout makes the new row the parent of both widgets. The pointers held in the range stay
// valid, since only the parent changes.
QWidget* TDialogoReporte::ConBoton(QLineEdit* caja, QToolButton* boton) {
    auto* fila = new QWidget(caja->parentWidget());
    auto* l = new QHBoxLayout(fila);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    l->addWidget(caja);
    l->addWidget(boton);
    return fila;
}

QComboBox* TDialogoReporte::CrearMes(const char* nombre) {
    auto* c = new QComboBox(this);
    c->setObjectName(QString::fromLatin1(nombre));
    c->addItems(NombresMeses());
    c->setCurrentIndex(PosicionMesTrabajo(m_global.MesTrabajo));
    c->installEventFilter(this);
    // The first list created becomes the start month and a later one the end month, so a dialog
    // with two must create the start first.
    if (!m_mes)
        m_mes = c;
    else
        m_mesFin = c;
    return c;
}

QComboBox* TDialogoReporte::CrearTipo() {
    m_tipo = new QComboBox(this);
    m_tipo->setObjectName(QStringLiteral("cmbtipo"));
    m_tipo->addItems(TiposBien());
    m_tipo->installEventFilter(this);
    return m_tipo;
}

QCheckBox* TDialogoReporte::CrearCasilla(const char* nombre, const QString& texto, bool marcada) {
    auto* c = new QCheckBox(texto, this);
    c->setObjectName(QString::fromLatin1(nombre));
    c->setChecked(marcada);
    c->installEventFilter(this);
    return c;
}

QRadioButton* TDialogoReporte::CrearRadio(const char* nombre, const QString& texto, bool marcado) {
    auto* r = new QRadioButton(texto, this);
    r->setObjectName(QString::fromLatin1(nombre));
    r->setChecked(marcado);
    r->installEventFilter(this);
    return r;
}

// The controls are only created here; the dialog still has to place them. Qt makes radio buttons
// with the same parent exclude each other, so the two grouping buttons belong in the same box.
void TDialogoReporte::CrearOpcionesMes(const QString& agruparCuenta) {
    m_porCuenta = CrearRadio("chkagrupar", agruparCuenta, true);
    m_porGrupo = CrearRadio("chkgcmat", QStringLiteral("Agrupar por Grupo Contable"), false);
    m_detalle = CrearCasilla("ChkdetalleArt", QStringLiteral("Detalle de Artículos"), true);
    m_bodega = CrearCasilla("chkinclubod", QStringLiteral("Incluir Articulos en Bodega"), true);
    m_excluirDepreciados = CrearCasilla("chkexcdep", QStringLiteral("Excluir Depreciados Totalmente"), false);
}

QCheckBox* TDialogoReporte::CrearNiif(const QString& texto) {
    m_niif = CrearCasilla("chkNIIF", texto, false);
    if (m_tipoEmpresa == u"O")
        m_niif->hide();
    return m_niif;
}

QLineEdit* TDialogoReporte::CrearTitulo() {
    m_titulo = new QLineEdit(this);
    m_titulo->setObjectName(QStringLiteral("Edtitulo"));
    EnMayusculas(m_titulo);
    m_titulo->installEventFilter(this);
    return m_titulo;
}

namespace {
QPushButton* Boton(QWidget* padre, const char* nombre, const QString& texto) {
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    // In a dialog, an auto-default button would be pressed by Enter in a text entry. Here Enter
    // moves between entries, and eventFilter() clicks a button only when it has the focus.
    b->setAutoDefault(false);
    return b;
}
} // namespace

// No click is connected here, unlike in CrearCancelar(); the button does nothing until the dialog
// connects it.
QPushButton* TDialogoReporte::CrearImprimir(const QString& texto) {
    m_imprimir = Boton(this, "Btnimprimir", texto);
    m_imprimir->installEventFilter(this);
    return m_imprimir;
}

QPushButton* TDialogoReporte::CrearExcel() {
    m_excel = Boton(this, "BtnImpExcel", QStringLiteral("Excel"));
    m_excel->setToolTip(QStringLiteral("Excel"));
    m_excel->installEventFilter(this);
    return m_excel;
}

QPushButton* TDialogoReporte::CrearCancelar(const QString& texto) {
    m_cancelar = Boton(this, "Btncancelar", texto);
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);
    m_cancelar->installEventFilter(this);
    return m_cancelar;
}

// The pair covers the whole working month. The end is the first day plus one month minus one day,
// which handles every month length: for February 2024, 01/02/2024 becomes 01/03/2024 and then
// 29/02/2024.
void TDialogoReporte::CrearFechas(const char* inicial, const char* final_) {
    const int mes = MesDelPeriodo(m_global.MesTrabajo);
    const int ano = m_global.AnoFiscal;
    m_fechaInicial = CrearFecha(inicial, QDate(ano, mes, 1));
    m_fechaFinal = CrearFecha(final_, QDate(ano, mes, 1).addMonths(1).addDays(-1));
}

QLineEdit* TDialogoReporte::CrearFecha(const char* nombre, const QDate& fecha) {
    auto* c = new QLineEdit(this);
    c->setObjectName(QString::fromLatin1(nombre));
    // Day and month may be left short, the year is four digits.
    c->setInputMask(QStringLiteral("00/00/9999;_"));
    // With this mask an empty entry still returns its separators, "//", so text().isEmpty() cannot
    // tell that a date is missing; FechasValidas() asks FechaVacia() instead.
    c->setText(fecha.toString(QStringLiteral("dd/MM/yyyy")));
    c->setMinimumWidth(c->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16);
    c->installEventFilter(this);
    return c;
}

// The message comes before setFocus(), so the user is back in the entry to correct when it closes.
// A missing date gets no message of its own here, unlike in FechasValidas().
bool TDialogoReporte::FechaEscrita(QLineEdit* caja) {
    if (FechaDe(caja->text()).isValid())
        return true;
    interaction::service().warning(QStringLiteral("Formato de Fecha No Valido"));
    caja->setFocus();
    return false;
}

// Both date entries must exist. They are checked start first, and the first failure ends the check
// with one message and the focus on that entry. Whether the start is later than the end is not
// tested.
bool TDialogoReporte::FechasValidas(const QString& invalida) {
    const struct {
        QLineEdit* caja;
        const char* vacia;
    } fechas[] = {{m_fechaInicial, "Debe Digitar la Fecha Inicial"}, {m_fechaFinal, "Debe Digitar la Fecha Final"}};
    for (const auto& f : fechas) {
        const QString texto = f.caja->text();
        if (FechaVacia(texto)) {
            interaction::service().message(QString::fromLatin1(f.vacia));
            f.caja->setFocus();
            return false;
        }
        if (!FechaDe(texto).isValid()) {
            // An empty `invalida` selects the text that quotes what was typed; otherwise the
            // caller's message is shown as it is.
            interaction::service().message(invalida.isEmpty() ? QStringLiteral("'") + texto +
                                                                    QStringLiteral("' no es una fecha válida")
                                                              : invalida);
            f.caja->setFocus();
            return false;
        }
    }
    return true;
}

QGroupBox* TDialogoReporte::CajaCampos(const QString& titulo, const QList<std::pair<QString, QWidget*>>& campos) {
    auto* caja = new QGroupBox(titulo, this);
    auto* rejilla = new QGridLayout(caja);
    for (qsizetype i = 0; i < campos.size(); ++i) {
        // Two fields share a row and each takes two columns, label and control. Field 3 (the
        // fourth) gives row 1 and column 2, so its control goes in column 3.
        const int fila = static_cast<int>(i / 2), columna = static_cast<int>(i % 2) * 2;
        rejilla->addWidget(new QLabel(campos[i].first, caja), fila, columna);
        rejilla->addWidget(campos[i].second, fila, columna + 1);
    }
    return caja;
}

QGroupBox* TDialogoReporte::CajaOpciones(const QList<QWidget*>& opciones) {
    auto* caja = new QGroupBox(QStringLiteral("Opciones"), this);
    auto* rejilla = new QGridLayout(caja);
    // Without labels each option takes one column: option 2, the third, starts row 1 at column 0.
    for (qsizetype i = 0; i < opciones.size(); ++i)
        rejilla->addWidget(opciones[i], static_cast<int>(i / 2), static_cast<int>(i % 2));
    return caja;
}

QGroupBox* TDialogoReporte::CajaTitulo(const QString& titulo) {
    auto* caja = new QGroupBox(titulo, this);
    auto* fila = new QHBoxLayout(caja);
    fila->addWidget(CrearTitulo());
    return caja;
}

// Call it once and last: it sets the dialog's own layout, and a button created afterwards would
// not be placed. The buttons are ordered print, Excel, cancel, whatever their creation order.
void TDialogoReporte::Disponer(const QList<QWidget*>& cajas) {
    auto* marco = new QVBoxLayout(this);
    for (QWidget* caja : cajas)
        marco->addWidget(caja);
    auto* botones = new QHBoxLayout;
    botones->addStretch();
    for (QPushButton* boton : {m_imprimir, m_excel, m_cancelar})
        if (boton)
            botones->addWidget(boton);
    marco->addLayout(botones);
}

// A control the dialog did not create leaves its option at the default of TOpcionesReporte, except
// the NIIF and the two exclusion flags, which are set to false.
TOpcionesReporte TDialogoReporte::Opciones() const {
    TOpcionesReporte o;
    for (const TRango& r : m_rangos) {
        QString* inicio = nullptr;
        QString* fin = nullptr;
        if (r.catalogo == u"TMaterial")
            inicio = &o.articuloIni, fin = &o.articuloFin;
        else if (r.catalogo == u"TGrupmat")
            inicio = &o.grupoIni, fin = &o.grupoFin;
        else if (r.catalogo == u"TCodcontable")
            inicio = &o.cuentaIni, fin = &o.cuentaFin;
        else if (r.catalogo == u"TServicio")
            inicio = &o.servicioIni, fin = &o.servicioFin;
        // Single entries and other catalogues are passed over. Two ranges over the same catalogue
        // would share the same fields, and the later one would win.
        if (inicio && r.fin) {
            *inicio = r.inicio->text();
            *fin = r.fin->text();
        }
    }
    if (m_tipo)
        o.tipo = static_cast<TTipoBien>(m_tipo->currentIndex());
    if (m_mes) {
        // The list counts from zero and the options from 1: the first entry gives month 1.
        o.mes = m_mes->currentIndex() + 1;
        o.nombreMes = m_mes->currentText();
    }
    if (m_mesFin) {
        o.mesFinal = m_mesFin->currentIndex() + 1;
        o.nombreMesFinal = m_mesFin->currentText();
    }
    // isHidden() is true only for a box hidden on its own account, not because the dialog is
    // hidden, so the tick still counts while the dialog is out of sight.
    o.niif = m_niif && !m_niif->isHidden() && m_niif->isChecked();
    if (m_bodega)
        o.incluirBodega = m_bodega->isChecked();
    if (m_titulo)
        o.titulo = m_titulo->text();
    // The start date stands for both: the end is read without a test, so the two must be created
    // together.
    if (m_fechaInicial) {
        o.fechaInicial = m_fechaInicial->text();
        o.fechaFinal = m_fechaFinal->text();
    }
    // With neither radio button the default grouping stays; with at least one of them but none
    // ticked the result is Ninguna.
    if (m_porCuenta || m_porGrupo)
        o.agrupacion = m_porCuenta && m_porCuenta->isChecked() ? TAgrupacion::Cuenta
                       : m_porGrupo && m_porGrupo->isChecked() ? TAgrupacion::Grupo
                                                               : TAgrupacion::Ninguna;
    if (m_detalle)
        o.detalle = m_detalle->isChecked();
    o.excluirDepreciados = m_excluirDepreciados && m_excluirDepreciados->isChecked();
    o.excluirCostoCero = m_excluirCero && m_excluirCero->isChecked();
    return o;
}

void TDialogoReporte::Elegir(const TRango& rango, QLineEdit* caja) {
    QVariantMap argumentos = rango.argumentos;
    if (rango.abrirEnCodigo)
        argumentos.insert(QStringLiteral("codigo"), caja->text().trimmed());
    ElegirCodigo(caja, rango.catalogo, argumentos);
}

// `argumentos` is called each time the picker opens, so it can depend on what other controls hold
// at that moment; a null function means no arguments. The entry does not join m_rangos, so
// Opciones() ignores it and Space opens its picker only with `espacio`.
TDialogoReporte::TCampo TDialogoReporte::CrearCampoConArgumentos(const char* nombre, const char* boton,
                                                                 const QString& catalogo,
                                                                 std::function<QVariantMap()> argumentos,
                                                                 bool espacio) {
    TCampo campo;
    campo.caja = new QLineEdit(this);
    campo.caja->setObjectName(QString::fromLatin1(nombre));
    campo.caja->installEventFilter(this);
    campo.boton = new QToolButton(this);
    campo.boton->setObjectName(QString::fromLatin1(boton));
    campo.boton->setText(QStringLiteral("..."));
    campo.boton->setFocusPolicy(Qt::NoFocus);
    QLineEdit* caja = campo.caja;
    const auto elegir = [this, catalogo, argumentos = std::move(argumentos), caja] {
        ElegirCodigo(caja, catalogo, argumentos ? argumentos() : QVariantMap());
    };
    connect(campo.boton, &QToolButton::clicked, this, elegir);
    if (espacio)
        EspacioAccion(caja, elegir);
    return campo;
}

void TDialogoReporte::ElegirCodigo(QLineEdit* caja, const QString& catalogo, const QVariantMap& argumentos) {
    // The shared code is cleared first, so that a code left by an earlier pick is not taken for
    // this one when the user cancels.
    m_global.CodigoSeleccionado.clear();
    QVariantMap todos = argumentos;
    todos.insert(QStringLiteral("seleccion"), true);
    const interaction::ModalResult r = interaction::service().showModal(catalogo, todos);
    caja->setFocus();
    QString codigo = r.values.value(QStringLiteral("codigo")).toString();
    // A catalogue may return the code in its result or leave it in the shared variable; the result
    // comes first. With neither, the entry keeps its text.
    if (codigo.isEmpty())
        codigo = m_global.CodigoSeleccionado;
    if (!codigo.isEmpty())
        caja->setText(codigo);
    m_global.CodigoSeleccionado.clear();
}

// Leaving the start with "A100" sets the end to "A100", a range of one code; leaving it blank
// opens the end to "ZZ", or keeps the end when vacioDejaFin is set. The range must have an end
// box.
void TDialogoReporte::SalirInicio(const TRango& rango) {
    const QString inicio = rango.inicio->text();
    if (rango.vacioDejaFin && inicio.trimmed().isEmpty())
        return;
    rango.fin->setText(inicio.trimmed().isEmpty() ? QStringLiteral("ZZ") : inicio);
}

// Expects a real widget: a null `caja` would match the first range without an end.
const TDialogoReporte::TRango* TDialogoReporte::RangoDe(QObject* caja) const {
    for (const TRango& r : m_rangos)
        if (r.inicio == caja || r.fin == caja)
            return &r;
    return nullptr;
}

// `abrir` runs outside the try block, so it has to show its own errors. When it returns false
// nothing is produced and the dialog is left as it was.
void TDialogoReporte::Ejecutar(const std::function<bool()>& abrir, const std::function<void()>& producir) {
    if (!abrir())
        return;
    // Hidden as a widget: hiding the dialog itself would end its modal run.
    if (m_ocultar)
        QWidget::setVisible(false);
    // Errors of these four kinds end here as a message, so the code below still runs and a hidden
    // dialog is shown again.
    try {
        producir();
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
    } catch (const sheet::Error& e) {
        interaction::service().error(e.message());
    } catch (const interaction::StartError& e) {
        interaction::service().error(e.message());
    } catch (const report::Error& e) {
        interaction::service().error(e.message());
    }
    if (m_ocultar) {
        // Showing the widget again sends a showEvent(); the flag makes it return early, before it
        // resets the months, calls AlMostrar() or moves the focus.
        m_volviendo = true;
        QWidget::setVisible(true);
        m_volviendo = false;
    }
    raise();
    activateWindow();
    if (m_imprimir)
        m_imprimir->setFocus();
}

void TDialogoReporte::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Coming back from a preview or a workbook keeps the options as they are.
    if (event->spontaneous() || m_volviendo)
        return;
    // The months return to the working month on the first showing, or on each one with
    // m_mesCadaVez. AlMostrar() comes afterwards, so what a derived dialog sets there is not
    // overwritten.
    if (m_mesCadaVez || !m_mostrado)
        for (QComboBox* mes : {m_mes, m_mesFin})
            if (mes)
                mes->setCurrentIndex(PosicionMesTrabajo(m_global.MesTrabajo));
    m_mostrado = true;
    AlMostrar();
    if (m_focoInicial)
        m_focoInicial->setFocus();
    else if (!m_orden.isEmpty())
        m_orden.first()->setFocus();
}

bool TDialogoReporte::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // Moving to another window or a popup does not count as leaving the entry. Without this
        // test, switching programs with a half-typed date would bring up the warning.
        const Qt::FocusReason razon = static_cast<QFocusEvent*>(event)->reason();
        if (const auto valido = m_alSalir.find(qobject_cast<QWidget*>(watched));
            valido != m_alSalir.end() && razon != Qt::ActiveWindowFocusReason && razon != Qt::PopupFocusReason &&
            !(*valido)()) {
            // A failed check returns the focus and stops the event, so the range copy below is not
            // reached with a rejected value.
            static_cast<QWidget*>(watched)->setFocus();
            return true;
        }
        const TRango* r = RangoDe(watched);
        // Leaving for a picker or another window keeps the end as it is.
        if (r && r->copiarAlSalir && watched == r->inicio &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
            static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            SalirInicio(*r);
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int tecla = static_cast<QKeyEvent*>(event)->key();
    if (tecla == Qt::Key_Escape) {
        reject();
        return true;
    }
    if (tecla == Qt::Key_Space) {
        // Space is tried in order: an action registered for the widget, the entry it is linked to
        // in m_espacios, then its own range. A range box therefore never receives a blank, while a
        // tick box with none of these still toggles.
        if (const auto accion = m_accionesEspacio.find(qobject_cast<QWidget*>(watched));
            accion != m_accionesEspacio.end()) {
            (*accion)();
            return true;
        }
        QLineEdit* caja = m_espacios.value(qobject_cast<QWidget*>(watched));
        if (!caja && RangoDe(watched))
            caja = static_cast<QLineEdit*>(watched);
        if (caja) {
            // RangoDe() is dereferenced untested, so an entry linked through m_espacios must
            // belong to a range.
            Elegir(*RangoDe(caja), caja);
            return true;
        }
    }
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        // The buttons are not auto-default, so Qt would not press them on Enter; the click is made
        // here.
        if (auto* boton = qobject_cast<QPushButton*>(watched)) {
            boton->click();
            return true;
        }
        // A registered jump takes precedence over the normal order and does not test whether its
        // target is hidden or disabled.
        if (QWidget* salto = m_saltos.value(qobject_cast<QWidget*>(watched))) {
            salto->setFocus();
            return true;
        }
        const qsizetype i = m_orden.indexOf(qobject_cast<QWidget*>(watched));
        if (i < 0)
            return QDialog::eventFilter(watched, event);
        // Hidden and disabled controls are skipped: with A, B hidden and C in the order, Enter in
        // A goes to C. After the last one the focus passes to the print button.
        for (qsizetype j = i + 1; j < m_orden.size(); ++j)
            if (!m_orden[j]->isHidden() && m_orden[j]->isEnabled()) {
                m_orden[j]->setFocus();
                return true;
            }
        if (m_imprimir)
            m_imprimir->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
