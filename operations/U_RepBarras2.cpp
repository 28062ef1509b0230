/*
 * Runs the label dialog from its widgets to the print run and back. The constructor creates the
 * boxes and lists them in `m_cadena`, whose order drives both the keyboard moves and the event
 * filter. On showing, the stored settings fill the boxes and then the rules of the chosen printer
 * model enable or clear some of them. Printing gathers the boxes into one structure, hands it to
 * the print run and copies eight of its values back. While `m_enImpresion` is set, a showing
 * leaves the boxes as they are, so the dialog can be hidden and shown again during a run.
 */
#include "operations/U_RepBarras2.h"

#include "operations/U_CajasReporte.h"
#include "operations/U_ImpresionBarras2.h"

#include "app/U_ArchivoTexto.h"
#include "app/U_GlobalC.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/qt/ModalWindows.h"
#include "platform/ui/DBControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The row is added to `campos` here, so the order of the calls is the order on screen. The default
// of 32767 is QLineEdit's own limit, so a call without `largo` leaves the length as Qt has it. No
// validator is set: the boxes hold plain text and their values travel as strings.
QLineEdit* Edicion(QWidget* padre, QFormLayout& campos, const char* nombre, const QString& etiqueta,
                   int largo = 32767) {
    auto* e = Nombrado(new QLineEdit(padre), nombre);
    e->setMaxLength(largo);
    // Wide enough for seven digits in the current font, whatever the length limit is.
    e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
    // A label stands apart from its box whatever spacing the style gives.
    campos.setHorizontalSpacing(std::max(campos.horizontalSpacing(), 8));
    campos.addRow(etiqueta, e);
    return e;
}

// Unlike Edicion, this adds the box to no layout; the caller places it, because some boxes stand
// in a plain column and others before or after a form.
QCheckBox* Casilla(QWidget* padre, const char* nombre, const QString& texto) {
    return Nombrado(new QCheckBox(texto, padre), nombre);
}

// A button of the settings' row: its picture and hint only.
QPushButton* BotonAjustes(QDialog& dialogo, QHBoxLayout& fila, const char* nombre, QStyle::StandardPixmap imagen,
                          const QString& hint) {
    // The button has no text, so the tooltip is its only wording. Buttons appear in the order of
    // the calls, as each one is appended to the row.
    auto* b = BotonReporte(&dialogo, nombre, QString());
    b->setIcon(dialogo.style()->standardIcon(imagen));
    b->setToolTip(hint);
    fila.addWidget(b);
    return b;
}

// The configuration file's dialogs, in the installation folder.
interaction::FileRequest PedidoArchivo(interaction::FileMode modo, const QString& titulo, const QString& carpeta) {
    return {.mode = modo,
            .title = titulo,
            .folder = carpeta,
            .filters = {QStringLiteral("Todos los Archivos (*.txt *.TXT)")}};
}

// The stored form of a tick. Reading compares with "S" only, so "N", an empty value or other text
// all come back as unticked.
QString Marca(const QCheckBox* casilla) {
    return casilla->isChecked() ? QStringLiteral("S") : QStringLiteral("N");
}

} // namespace

// The order matters towards the end: `m_cadena` can be filled only when its widgets exist, and the
// filter is installed on what it holds. The widgets are owned by their Qt parents, so the member
// pointers are plain references that need no deletion.
TRepBarras2::TRepBarras2(TGlobalC& global, QWidget* parent) : QDialog(parent), m_global(global) {
    setObjectName(QStringLiteral("TRepBarras2"));
    setWindowTitle(QStringLiteral("Impresión de Codigos de Barras"));
    auto* disposicion = new QVBoxLayout(this);
    auto* columnas = new QHBoxLayout;
    auto* izquierda = new QVBoxLayout;
    auto* derecha = new QVBoxLayout;
    columnas->addLayout(izquierda);
    columnas->addLayout(derecha);
    disposicion->addLayout(columnas);

    // The helpers create the range boxes and the code choice and return their pointers; keeping
    // them as members is what lets eventFilter compare the focused widget with them.
    const TRangoArticulos rango = RangoArticulos(this, *izquierda, m_global);
    EdcodArtIni = rango.Ini.Caja;
    BtnArtIni = rango.Ini.Boton;
    EdCodArtFin = rango.Fin.Caja;
    BtnArtFin = rango.Fin.Boton;
    const TCodigoImprimir codigo = CodigoImprimir(this, *izquierda);
    optcodigo = codigo.Codigo;
    Optbarra = codigo.Barras;

    auto* opciones = new QGroupBox(QStringLiteral("Opciones "), this);
    auto* capaOpciones = new QVBoxLayout(opciones);
    auto* camposOpciones = new QFormLayout;
    capaOpciones->addLayout(camposOpciones);
    edFecha = Edicion(opciones, *camposOpciones, "edFecha", QStringLiteral("Fecha"));
    ui::makeUpperCase(edFecha);
    edCantidad = Edicion(opciones, *camposOpciones, "edCantidad", QStringLiteral("Cantidad de Etiquetas"), 3);
    // Set only here, not on each showing, so a kept dialog shows the last count again when it is
    // reopened.
    edCantidad->setText(QStringLiteral("1"));
    chkdescripcion = Casilla(opciones, "chkdescripcion", QStringLiteral("Descripción Larga"));
    chkNomemp = Casilla(opciones, "chkNomemp", QStringLiteral("Incluir Nombre de la Empresa"));
    chkNitemp = Casilla(opciones, "chkNitemp", QStringLiteral("Incluir Nit Empresa"));
    chkcodserv = Casilla(opciones, "chkcodserv", QStringLiteral("Incluir Código Servicio"));
    chknomserv = Casilla(opciones, "chknomserv", QStringLiteral("Incluir Nombre Servicio"));
    chkcodubi = Casilla(opciones, "chkcodubi", QStringLiteral("Incluir Codigo Ubicación"));
    chknomubi = Casilla(opciones, "chknomubi", QStringLiteral("Incluir Nombre Ubicación"));
    // The boxes are placed in the same order in which `m_cadena` visits them.
    for (QCheckBox* c : {chkdescripcion, chkNomemp, chkNitemp, chkcodserv, chknomserv, chkcodubi, chknomubi})
        capaOpciones->addWidget(c);
    izquierda->addWidget(opciones);
    izquierda->addStretch();

    auto* impresora = new QGroupBox(QStringLiteral("Tipo Impresora"), this);
    auto* capaImpresora = new QVBoxLayout(impresora);
    CmbImpresora = Nombrado(new QComboBox(impresora), "CmbImpresora");
    // The position in this list is cast to TModeloZebra in CmbImpresoraChange and saved as a
    // number, so the entries have to stay in the order of the enum's values.
    CmbImpresora->addItems(ModelosZebra);
    capaImpresora->addWidget(CmbImpresora);
    derecha->addWidget(impresora);

    auto* geometria = new QGroupBox(QStringLiteral("Configuración de Etiquetas"), this);
    auto* camposGeometria = new QFormLayout(geometria);
    Edancho = Edicion(geometria, *camposGeometria, "Edancho", QStringLiteral("Ancho etiqueta"));
    EdAlto = Edicion(geometria, *camposGeometria, "EdAlto", QStringLiteral("Altura etiqueta"));
    EdMargenIzq = Edicion(geometria, *camposGeometria, "EdMargenIzq", QStringLiteral("Margen Izquierdo"), 3);
    EdEntretiq = Edicion(geometria, *camposGeometria, "EdEntretiq", QStringLiteral("Margen entre etiquetas"), 3);
    EdMargenInf = Edicion(geometria, *camposGeometria, "EdMargenInf", QStringLiteral("Margen Inferior"), 3);
    EdFuente = Edicion(geometria, *camposGeometria, "EdFuente", QStringLiteral("Tamaño Fuente"), 3);
    EdEtiqlinea = Edicion(geometria, *camposGeometria, "EdEtiqlinea", QStringLiteral("Etiquetas por linea"), 3);
    derecha->addWidget(geometria);

    auto* carton = new QGroupBox(this);
    carton->setObjectName(QStringLiteral("GrpCarton"));
    auto* capaCarton = new QVBoxLayout(carton);
    chketicarton = Casilla(carton, "chketicarton", QStringLiteral("Etiquetas de Carton"));
    capaCarton->addWidget(chketicarton);
    auto* camposCarton = new QFormLayout;
    capaCarton->addLayout(camposCarton);
    EdCarAlto = Edicion(carton, *camposCarton, "EdCarAlto", QStringLiteral("Altura etiqueta"));
    EdCarMargIzq = Edicion(carton, *camposCarton, "EdCarMargIzq", QStringLiteral("Margen Izquierdo"));
    Chksincodbar = Casilla(carton, "Chksincodbar", QStringLiteral("Sin Código de Barras"));
    capaCarton->addWidget(Chksincodbar);
    derecha->addWidget(carton);

    auto* tipo = new QGroupBox(QStringLiteral("Tipo De Código de Barras"), this);
    auto* camposTipo = new QFormLayout(tipo);
    cmbcodbar = Nombrado(new QComboBox(tipo), "cmbcodbar");
    // The position is what gets saved, so inserting or moving an entry changes the meaning of
    // settings already stored.
    cmbcodbar->addItems(CodigosBarrasZebra);
    camposTipo->addRow(cmbcodbar);
    Edmodulo = Edicion(tipo, *camposTipo, "Edmodulo", QStringLiteral("Espacio entre Barras (1 a 10)"));
    Edradio = Edicion(tipo, *camposTipo, "Edradio", QStringLiteral("Ancho de la Barra  (2.0 a 3.0)"));
    derecha->addWidget(tipo);
    derecha->addStretch();

    auto* botones = new QHBoxLayout;
    BtnPredeter = BotonAjustes(*this, *botones, "BtnPredeter", QStyle::SP_DialogResetButton,
                               QStringLiteral("Valores Predeterminados para etiquetas"));
    brecuperar = BotonAjustes(*this, *botones, "brecuperar", QStyle::SP_DialogOpenButton,
                              QStringLiteral("Recuperar Configuracion Etiqueta"));
    Btnguardar = BotonAjustes(*this, *botones, "Btnguardar", QStyle::SP_DialogSaveButton,
                              QStringLiteral("Guardar configuración etiquetas"));
    BtnAyuda = BotonAjustes(*this, *botones, "BtnAyuda", QStyle::SP_MessageBoxQuestion,
                            QStringLiteral("Ayuda configuración etiquetas"));
    botones->addStretch();
    Btnimprimir = BotonReporte(this, "Btnimprimir", QStringLiteral("&Imprimir"));
    Btncancelar = BotonReporte(this, "Btncancelar", QStringLiteral("&Cancelar"));
    botones->addWidget(Btnimprimir);
    botones->addWidget(Btncancelar);
    disposicion->addLayout(botones);

    // The order in which Return visits the fields. A widget left out gets neither the Return nor
    // the Esc handling of eventFilter. The buttons are not members: after the last field, Edradio,
    // the walk falls through to Btnimprimir.
    m_cadena = {EdcodArtIni,  EdCodArtFin, optcodigo,    Optbarra,     edFecha,     edCantidad, chkdescripcion,
                chkNomemp,    chkNitemp,   chkcodserv,   chknomserv,   chkcodubi,   chknomubi,  CmbImpresora,
                Edancho,      EdAlto,      EdMargenIzq,  EdEntretiq,   EdMargenInf, EdFuente,   EdEtiqlinea,
                chketicarton, EdCarAlto,   EdCarMargIzq, Chksincodbar, cmbcodbar,   Edmodulo,   Edradio};
    for (QWidget* w : m_cadena)
        w->installEventFilter(this);

    connect(Btncancelar, &QPushButton::clicked, this, &QDialog::reject);
    // `activated` is emitted for a choice by the user and not for setCurrentIndex, which is why
    // showEvent calls CmbImpresoraChange itself.
    connect(CmbImpresora, &QComboBox::activated, this, [this] { CmbImpresoraChange(); });
    // `clicked` does not fire on setChecked, so loading the settings or changing the model does
    // not clear the date through chketicartonClick.
    connect(chketicarton, &QCheckBox::clicked, this, [this] { chketicartonClick(); });
    connect(BtnPredeter, &QPushButton::clicked, this, [this] { BtnPredeterClick(); });
    connect(Btnguardar, &QPushButton::clicked, this, [this] { BtnguardarClick(); });
    connect(brecuperar, &QPushButton::clicked, this, [this] { brecuperarClick(); });
    connect(BtnAyuda, &QPushButton::clicked, this, [this] { BtnAyudaClick(); });
    connect(Btnimprimir, &QPushButton::clicked, this, [this] { BtnimprimirClick(); });
}

// Reloads the settings on a showing outside a print run. The date, the count, the asset range and
// the option boxes are not part of the settings and are not loaded here.
void TRepBarras2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_enImpresion)
        return; // shown again at the end of a run: the user's values stay
    const TAjustesBarras2 a = LeerAjustesBarras2(m_global);
    const std::pair<QLineEdit*, TAjusteBarras2> edits[] = {
        {Edancho, AnchoEtiq},       {EdAlto, AltoEtiq},       {EdMargenIzq, MargeIzq}, {EdEntretiq, EntreEtiq},
        {EdMargenInf, MargeInf},    {EdEtiqlinea, EtiqLinea}, {EdFuente, Fuente},      {EdCarAlto, CarAlto},
        {EdCarMargIzq, CarMargIzq}, {Edmodulo, ModuloCodBar}, {Edradio, RadioCodBar}};
    for (const auto& [edit, ajuste] : edits)
        edit->setText(a[ajuste]);
    // Turns a stored position into a valid one: with 5 items, "3" gives 3, while "7", "-1" and
    // text that is no number give 0, the first entry.
    const auto indice = [](const QString& texto, int items) {
        const int i = texto.trimmed().toInt();
        return i >= 0 && i < items ? i : 0;
    };
    CmbImpresora->setCurrentIndex(indice(a[Impresora], CmbImpresora->count()));
    cmbcodbar->setCurrentIndex(indice(a[CodBar], cmbcodbar->count()));
    chketicarton->setChecked(a[TipEtiqueta] == u"S");
    Chksincodbar->setChecked(a[SinCodBar] == u"S");
    // Runs after both lists and both ticks are loaded, because it may untick chketicarton for the
    // model. The date box below is enabled from the tick that remains, so the two lines can't be
    // swapped.
    CmbImpresoraChange();
    edFecha->setEnabled(!chketicarton->isChecked());
    EdcodArtIni->setFocus();
}

// Sees the events of the widgets in `m_cadena` before they do. Returning true swallows a key;
// returning false lets the widget handle it as usual, so typing and ticking a box with Space still
// work.
bool TRepBarras2::eventFilter(QObject* watched, QEvent* event) {
    // The event is not consumed: the range is completed and the focus change carries on through
    // the base class.
    if (watched == EdcodArtIni && event->type() == QEvent::FocusOut)
        EdcodArtIniExit();
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    // This class installs the filter only on the members of `m_cadena`, which are all widgets, so
    // the cast holds as long as no other kind of object is added.
    auto* campo = static_cast<QWidget*>(watched);
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Escape:
        // Here Esc only moves to the cancel button. That button is not filtered, so a second Esc
        // reaches QDialog's own key handling, which rejects the dialog.
        if (campo == EdEtiqlinea)
            Btncancelar->setFocus();
        else
            reject();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The key is consumed after the move; passed on, Return could also press the dialog's
        // default button.
        Siguiente(campo)->setFocus();
        return true;
    case Qt::Key_Space:
        // Space opens the picker through the button's click, so a space can't be typed into either
        // code box. In the other fields it keeps its usual effect.
        if (campo == EdcodArtIni || campo == EdCodArtFin) {
            (campo == EdcodArtIni ? BtnArtIni : BtnArtFin)->click();
            return true;
        }
        return false;
    default:
        return false;
    }
}

// Finds the next field in two steps: a candidate from the three special cases or the chain, then a
// walk past disabled widgets. QList::value returns the given default past the end, so from
// Edradio, at position 27 of 28, position 28 yields Btnimprimir. A widget that is not in the chain
// has index -1 and would lead to the first field.
QWidget* TRepBarras2::Siguiente(QWidget* campo) const {
    QWidget* siguiente = nullptr;
    // The first case lands where the walk would, since the five boxes it passes are enabled and
    // disabled together. The third is needed: with cmbcodbar disabled, Edmodulo and Edradio may
    // still be enabled, and the plain walk would stop at Edmodulo instead of going to the print
    // button.
    if (campo == chkNomemp && !chkNitemp->isEnabled())
        siguiente = CmbImpresora;
    else if (campo == chketicarton && !EdCarAlto->isEnabled())
        siguiente = cmbcodbar;
    else if (campo == Chksincodbar && !cmbcodbar->isEnabled())
        siguiente = Btnimprimir;
    else
        siguiente = m_cadena.value(m_cadena.indexOf(campo) + 1, Btnimprimir);
    // Ends in every case, as the position grows with each step and running off the list gives
    // Btnimprimir. With edFecha disabled, for example, Return in Optbarra goes on to edCantidad.
    while (siguiente != Btnimprimir && !siguiente->isEnabled())
        siguiente = m_cadena.value(m_cadena.indexOf(siguiente) + 1, Btnimprimir);
    return siguiente;
}

// Makes a one-asset range from a single entry: leaving the first box with "A10" puts "A10" in an
// empty last box. A last code already present is kept.
void TRepBarras2::EdcodArtIniExit() {
    if (!EdcodArtIni->text().isEmpty() && EdCodArtFin->text().isEmpty())
        EdCodArtFin->setText(EdcodArtIni->text());
}

// Applies what the chosen model allows. It works on the enabled state and the ticks only; texts
// and the barcode choice are left alone. It is called for a choice by the user and on showing.
void TRepBarras2::CmbImpresoraChange() {
    const auto modelo = static_cast<TModeloZebra>(CmbImpresora->currentIndex());
    const bool cartones = modelo == TModeloZebra::StripeS600 || modelo == TModeloZebra::S4M;
    const bool gk = modelo == TModeloZebra::GK420t;
    // Unticked before it is disabled, so a model without carton labels can't keep a tick the user
    // could no longer remove and that Ediciones would still read.
    if (!cartones)
        chketicarton->setChecked(false);
    // The casts give the braced list a single element type; without them the range can't be
    // deduced from a mix of edits and check boxes.
    for (QWidget* w : {static_cast<QWidget*>(EdCarAlto), static_cast<QWidget*>(EdCarMargIzq),
                       static_cast<QWidget*>(chketicarton), static_cast<QWidget*>(Chksincodbar)})
        w->setEnabled(cartones);
    // One model more than the carton widgets: the 2844-Z may choose its barcode type but has no
    // carton labels.
    cmbcodbar->setEnabled(cartones || modelo == TModeloZebra::Z2844Z);
    for (QCheckBox* c : {chkNitemp, chkcodserv, chknomserv, chkcodubi, chknomubi}) {
        // The ticks are cleared and not remembered: going from the GK420t to another model enables
        // the five boxes again, all of them empty.
        if (gk)
            c->setChecked(false);
        c->setEnabled(!gk);
    }
}

// Narrows what the model allowed: the carton fields follow the tick from the first click on. The
// date is cleared on ticking and on unticking alike.
void TRepBarras2::chketicartonClick() {
    const bool marcada = chketicarton->isChecked();
    for (QWidget* w :
         {static_cast<QWidget*>(EdCarAlto), static_cast<QWidget*>(Chksincodbar), static_cast<QWidget*>(EdCarMargIzq)})
        w->setEnabled(marcada);
    edFecha->clear();
}

// Fills just the seven label measurements. The printer, the carton fields and the barcode settings
// stay as they are, and the values live in the boxes until they are saved.
void TRepBarras2::BtnPredeterClick() {
    if (!interaction::service().confirm(QStringLiteral("Restaurar Valores predeterminados"), interaction::Button::No))
        return;
    const std::pair<QLineEdit*, const char*> valores[] = {{Edancho, "40"},   {EdAlto, "30"},     {EdMargenIzq, "14"},
                                                          {EdEntretiq, "3"}, {EdMargenInf, "2"}, {EdEtiqlinea, "2"},
                                                          {EdFuente, "1"}};
    for (const auto& [edit, valor] : valores)
        edit->setText(QString::fromLatin1(valor));
}

// Saves in two steps, the stored settings first and the file second. Cancelling the file dialog
// skips only the second step, so the final message still appears. A failure in either step ends
// the method without that message.
void TRepBarras2::BtnguardarClick() {
    TAjustesBarras2 a;
    const std::pair<TAjusteBarras2, const QLineEdit*> edits[] = {
        {AnchoEtiq, Edancho},       {AltoEtiq, EdAlto},       {MargeIzq, EdMargenIzq}, {EntreEtiq, EdEntretiq},
        {MargeInf, EdMargenInf},    {EtiqLinea, EdEtiqlinea}, {Fuente, EdFuente},      {CarAlto, EdCarAlto},
        {CarMargIzq, EdCarMargIzq}, {ModuloCodBar, Edmodulo}, {RadioCodBar, Edradio}};
    for (const auto& [ajuste, edit] : edits)
        a[ajuste] = edit->text();
    // Both lists are saved as positions counted from 0, the form showEvent reads back.
    a[Impresora] = QString::number(CmbImpresora->currentIndex());
    a[CodBar] = QString::number(cmbcodbar->currentIndex());
    a[TipEtiqueta] = Marca(chketicarton);
    a[SinCodBar] = Marca(Chksincodbar);
    if (!GuardarAjustesBarras2(m_global, a))
        return;
    const interaction::FileRequest pedido =
        PedidoArchivo(interaction::FileMode::Save, QStringLiteral("Guardar Archivo"), m_global.Rutas.Instalacion());
    // The call is not handed `a`, so the settings have to be stored before it.
    if (const std::optional<QString> nombre = interaction::service().chooseFile(pedido))
        if (!GrabarArchivoBarras2(m_global, *nombre))
            return;
    interaction::service().information(QStringLiteral("Configuración Guardada"));
}

// Loads a file into the boxes only; the stored settings change when the user saves. A cancelled
// choice or a file that gives no settings leaves the dialog untouched.
void TRepBarras2::brecuperarClick() {
    const interaction::FileRequest pedido =
        PedidoArchivo(interaction::FileMode::Open, QStringLiteral("Recuperar Archivo"), m_global.Rutas.Instalacion());
    const std::optional<QString> nombre = interaction::service().chooseFile(pedido);
    if (!nombre)
        return;
    const std::optional<TAjustesBarras2> a = LeerArchivoBarras2(m_global, *nombre);
    if (!a)
        return;
    const std::pair<QLineEdit*, TAjusteBarras2> geometria[] = {
        {Edancho, AnchoEtiq},    {EdAlto, AltoEtiq},       {EdMargenIzq, MargeIzq}, {EdEntretiq, EntreEtiq},
        {EdMargenInf, MargeInf}, {EdEtiqlinea, EtiqLinea}, {EdFuente, Fuente}};
    for (const auto& [edit, ajuste] : geometria)
        edit->setText((*a)[ajuste]);
    const struct {
        QComboBox* lista;
        TAjusteBarras2 ajuste;
        const char* campo;
    } listas[] = {{CmbImpresora, Impresora, "Tipo Impresora"}, {cmbcodbar, CodBar, "Tipo De Código de Barras"}};
    // Each position is checked against the size of its list, with the caption passed along as the
    // field's name. No result ends the load before the carton and barcode fields are set.
    for (const auto& [lista, ajuste, campo] : listas) {
        const std::optional<int> i = IndiceBarras2(campo, (*a)[ajuste], lista->count());
        if (!i)
            return;
        lista->setCurrentIndex(*i);
    }
    EdCarAlto->setText((*a)[CarAlto]);
    EdCarMargIzq->setText((*a)[CarMargIzq]);
    chketicarton->setChecked((*a)[TipEtiqueta] == u"S");
    Chksincodbar->setChecked((*a)[SinCodBar] == u"S");
    Edmodulo->setText((*a)[ModuloCodBar]);
    Edradio->setText((*a)[RadioCodBar]);
}

void TRepBarras2::BtnAyudaClick() {
    UArchivoTexto::Mostrar(TRutas::Unir(m_global.Rutas.Instalacion(), QStringLiteral("AyudaEtiq.txt")));
}

// A snapshot of the boxes as they stand, disabled ones included, with the numbers still as text.
// Of the two code choices only Optbarra is read. Designated initialisers must follow the order in
// which the structure declares its fields, so a new field goes in the same place in both.
TEdicionesBarras2 TRepBarras2::Ediciones() const {
    return {.codIni = EdcodArtIni->text(),
            .codFin = EdCodArtFin->text(),
            .codigoBarras = Optbarra->isChecked(),
            .fecha = edFecha->text(),
            .cantidad = edCantidad->text(),
            .descripcion = chkdescripcion->isChecked(),
            .nomEmp = chkNomemp->isChecked(),
            .nitEmp = chkNitemp->isChecked(),
            .codServ = chkcodserv->isChecked(),
            .nomServ = chknomserv->isChecked(),
            .codUbi = chkcodubi->isChecked(),
            .nomUbi = chknomubi->isChecked(),
            .ancho = Edancho->text(),
            .alto = EdAlto->text(),
            .margenIzq = EdMargenIzq->text(),
            .entretiq = EdEntretiq->text(),
            .margenInf = EdMargenInf->text(),
            .fuente = EdFuente->text(),
            .etiqLinea = EdEtiqlinea->text(),
            .carton = chketicarton->isChecked(),
            .carAlto = EdCarAlto->text(),
            .carMargIzq = EdCarMargIzq->text(),
            .sinCodBar = Chksincodbar->isChecked(),
            .modelo = CmbImpresora->currentIndex(),
            .codBar = cmbcodbar->currentIndex(),
            .modulo = Edmodulo->text(),
            .radio = Edradio->text()};
}

// `e` is not const because the run may change it: the eight values copied back afterwards show the
// user what the run left in them.
void TRepBarras2::BtnimprimirClick() {
    TEdicionesBarras2 e = Ediciones();
    const TDialogoBarras2 dialogo = DialogoBarras(*this, [this] { Btnimprimir->setFocus(); });
    // Set before the run and cleared after it: the run can show the dialog again through
    // `dialogo`, and without the flag showEvent would overwrite the user's entries with the stored
    // settings.
    m_enImpresion = true;
    ImprimirBarras2(m_global, e, dialogo);
    m_enImpresion = false;
    const std::pair<QLineEdit*, const QString*> sugeridos[] = {
        {edCantidad, &e.cantidad}, {Edancho, &e.ancho},         {EdAlto, &e.alto},     {EdMargenIzq, &e.margenIzq},
        {EdEntretiq, &e.entretiq}, {EdMargenInf, &e.margenInf}, {EdFuente, &e.fuente}, {EdEtiqlinea, &e.etiqLinea}};
    for (const auto& [edit, valor] : sugeridos)
        edit->setText(*valor);
}

// The returned functions hold a reference to `dialogo`, so they must not be used after it is
// destroyed. Showing also activates the window; hiding does nothing more.
TDialogoBarras2 DialogoBarras(QDialog& dialogo, std::function<void()> enfocarImprimir) {
    return {// QWidget's own: QDialog's would end the dialog's modal loop.
            .mostrar =
                [&dialogo](bool visible) {
                    dialogo.QWidget::setVisible(visible);
                    if (visible)
                        dialogo.activateWindow();
                },
            .enfocarImprimir = std::move(enfocarImprimir)};
}

// The factory keeps a reference to `global`, which therefore has to outlive the registration.
void RegistrarRepBarras2(interaction::ModalWindows& ventanas, TGlobalC& global) {
    ventanas.addDialog<TRepBarras2>(QStringLiteral("TRepBarras2"),
                                    [&global] { return std::make_unique<TRepBarras2>(global); }, {}, {});
}
