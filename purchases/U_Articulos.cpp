/*
 * Builds the article form and keeps its unbound parts, the five code boxes and the photo, in step
 * with the current record. Fields bound to Fuente() need no such care; ActualizaLookup refreshes
 * the rest after a scroll, a search, a return from the list or a navigator action other than
 * Insert and Edit. During an edit the boxes hold what the user typed, so scrolling leaves them
 * alone. Navigator actions go through DBNavigatorBeforeAction, which informs the rules, and then
 * DBNavigatorClick, which prepares the boxes. The Return key walks m_camino and finally presses
 * Post.
 */
#include "purchases/U_Articulos.h"

#include "app/U_DatosAc.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/data/Errors.h"
#include "platform/interaction/Service.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/Jpeg.h"
#include "purchases/U_FilasCompras.h"
#include "purchases/U_ReglasArticulosCompras.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>

namespace {

namespace ca = cajas_articulos;

TCajaCodigo::Tabla TablaArticulo(const char* catalogo, const char* tabla, const char* id, const char* nombre) {
    return {QString::fromLatin1(catalogo), QString::fromLatin1(tabla),  QString::fromLatin1(id),
            QStringLiteral("CODIGO"),      QString::fromLatin1(nombre), QString::fromLatin1(id)};
}

QString HoyArticulo() {
    return QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
}

const QString kEspacioFoto = QStringLiteral("E S P A C I O\n\nF O T O");

} // namespace

// The base is constructed before any member, so pnCampos already exists when the code boxes are
// created on it. For the same reason the base cannot be given m_reglas, and the rules are
// requested once for it and again for the member.
TArticulos::TArticulos(TGlobalC& global, TDatosAc& datos, QWidget* parent)
    : TfrmCatalogo(global, InstalarReglasArticulo(datos, global), datos.DMaterialCom,
                   {.clase = QStringLiteral("TArticulos"),
                    .titulo = QStringLiteral("Artículos"),
                    .banner = QStringLiteral("Artículos"),
                    .noEncontrado = QStringLiteral("Artículo no Encontrado!!!"),
                    .columnas = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                                 {QStringLiteral("DESCRIP"), QStringLiteral("Nombre"), 300},
                                 {QStringLiteral("UNIDAD"), QStringLiteral("Unidad")},
                                 {QStringLiteral("REFERENCIA"), QStringLiteral("Referencia")},
                                 {QStringLiteral("NOMGRUPO"), QStringLiteral("Grupo"), 220}},
                    .busqueda = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                                 {QStringLiteral("DESCRIP"), QStringLiteral("Nombre")},
                                 {QStringLiteral("CODGRUPO;DESCRIP"), QStringLiteral("Grupo:Articulo")},
                                 {QStringLiteral("REFERENCIA"), QStringLiteral("Referencia")}},
                    .etiquetaNombre = QStringLiteral("Nombre"),
                    .bannerFiltro = QStringLiteral("Modo Filtrado "),
                    .largoCodigo = 15,
                    .largoNombre = 80},
                   parent),
      EdGrupo(pnCampos, "EdGrupo", "btnGrupo", "lbGrupo", 8,
              TablaArticulo("TGrupmat", "GRUPMAT", "GRUPMATID", "DESCRIP")),
      EdIva(pnCampos, "EdIva", "btnIva", "lbIva", 6, TablaArticulo("TTipoIva", "TIPOIVA", "TIPOIVAID", "PORCIVA")),
      EdIco(pnCampos, "EdIco", "btnIco", "lbIco", 20, TablaArticulo("TTipoIco", "TIPOICO", "TIPOICOID", "PORCICO")),
      EdLinea(pnCampos, "EdLinea", "btnLinea", "lbLinea", 6,
              TablaArticulo("TLineaMat", "LINEAMAT", "LINEAMATID", "DESCRIP")),
      EdGrupoCont(pnCampos, "EdGrupoCont", "btnGrupoCont", "lbGrupoCont", 16,
                  TablaArticulo("TGcmat", "GCMAT", "GCMATID", "DESCRIP")),
      m_global(global), m_reglas(InstalarReglasArticulo(datos, global)) {
    setFixedSize(900, 640);
    Centrar();
    // A plain QLineEdit with no field set: the form fills it with today's date on Insert, Edit and
    // double click, and Vaciar blanks it. The event filter installed below is what makes the
    // double click reach eventFilter.
    edFechaAct = new QLineEdit(pnCampos);
    edFechaAct->setObjectName(ca::kFechaAct);
    edFechaAct->setFixedWidth(110);
    edFechaAct->installEventFilter(this);
    AgregarCampo(QStringLiteral("Fecha Actualización"), edFechaAct);

    pcArticulo = new QTabWidget(pnCampos);
    pcArticulo->setObjectName(QStringLiteral("pcArticulo"));
    auto* general = new QWidget;
    general->setObjectName(QStringLiteral("tsGeneral"));
    auto* otros = new QWidget;
    otros->setObjectName(ca::kPaginaBarra);
    pcArticulo->addTab(general, QStringLiteral("Datos Generales"));
    pcArticulo->addTab(otros, QStringLiteral("Otros Datos"));
    AgregarCampo(QString(), pcArticulo);
    auto* g = new QFormLayout(general);
    // Creates an editor bound to the form's data source. A width of 0 sets no fixed width, which
    // lets the photo path take the room its row leaves.
    const auto editor = [this](QWidget* padre, const char* nombre, const char* campo, bool mayusculas, int ancho) {
        auto* e = new ui::DBEdit(padre);
        e->setObjectName(QString::fromLatin1(nombre));
        e->setField(&Fuente(), QString::fromLatin1(campo));
        e->setUpperCase(mayusculas);
        if (ancho > 0)
            e->setFixedWidth(ancho);
        return e;
    };
    CkInactivo = new ui::DBCheckBox(QStringLiteral(" Inactivo"), general);
    CkInactivo->setObjectName(QStringLiteral("CkInactivo"));
    CkInactivo->setField(&Fuente(), QStringLiteral("INACTIVO"));
    g->addRow(QString(), CkInactivo);
    g->addRow(QStringLiteral("Grupo"), FilaCodigo(general, EdGrupo));
    g->addRow(QStringLiteral("Iva"), FilaCodigo(general, EdIva));
    g->addRow(QStringLiteral("Impuesto al Consumo"), FilaCodigo(general, EdIco));
    ui::DBEdit* unidad = editor(general, "DBUnidad", "UNIDAD", true, 90);
    ui::DBEdit* unimay = editor(general, "DBUniMay", "UNIMAY", true, 90);
    ui::DBEdit* factor = editor(general, "DBFactor", "FACTOR", false, 110);
    ui::DBEdit* factorGlb = editor(general, "DBFactorGlb", "FACTORGLB", false, 110);
    g->addRow(QStringLiteral("Unidad"), unidad);
    g->addRow(QStringLiteral("Unidad Mayor"), unimay);
    g->addRow(QStringLiteral("Factor"), factor);
    g->addRow(QStringLiteral("Factor Global"), factorGlb);
    g->addRow(QStringLiteral("Línea"), FilaCodigo(general, EdLinea));
    g->addRow(QStringLiteral("Grupo Contable"), FilaCodigo(general, EdGrupoCont));
    auto* tipoBien = new ui::DBComboBox(general);
    tipoBien->setObjectName(QStringLiteral("DBTipoBien"));
    tipoBien->setItems({QStringLiteral("Mueble"), QStringLiteral("Inmueble")});
    tipoBien->setField(&Fuente(), QStringLiteral("TIPOBIEN"));
    tipoBien->setFixedWidth(140);
    g->addRow(QStringLiteral("Tipo de Bien"), tipoBien);

    auto* o = new QHBoxLayout(otros);
    auto* datosOtros = new QWidget(otros);
    auto* f = new QFormLayout(datosOtros);
    DBCodBarra = editor(datosOtros, "DBCodBarra", "CODBARRA", true, 160);
    ui::DBEdit* referencia = editor(datosOtros, "DBReferencia", "REFERENCIA", true, 160);
    ui::DBEdit* peso = editor(datosOtros, "DBPeso", "PESO", false, 110);
    f->addRow(QStringLiteral("Código de Barras"), DBCodBarra);
    f->addRow(QStringLiteral("Referencia"), referencia);
    f->addRow(QStringLiteral("Peso"), peso);
    DBObserv = new ui::DBMemo(datosOtros);
    DBObserv->setObjectName(QStringLiteral("DBObserv"));
    DBObserv->setField(&Fuente(), QStringLiteral("OBSERV"));
    DBObserv->setFixedHeight(80);
    f->addRow(QStringLiteral("Observaciones"), DBObserv);
    auto* ruta = new QWidget(datosOtros);
    ruta->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* r = new QHBoxLayout(ruta);
    r->setContentsMargins(0, 0, 0, 0);
    DBRutaFoto = editor(ruta, "DBRutaFoto", "RUTAFOTO", false, 0);
    auto* btnFoto = new QToolButton(ruta);
    btnFoto->setObjectName(QStringLiteral("btnFoto"));
    btnFoto->setText(QStringLiteral("..."));
    r->addWidget(DBRutaFoto);
    r->addWidget(btnFoto);
    f->addRow(QStringLiteral("Foto"), ruta);
    o->addWidget(datosOtros, 1, Qt::AlignTop);
    auto* marco = new QWidget(otros);
    marco->setObjectName(QStringLiteral("pnFoto"));
    marco->setFixedSize(220, 220);
    marco->setStyleSheet(QStringLiteral("#pnFoto { border: 1px solid gray; }"));
    imgFoto = new QLabel(marco);
    imgFoto->setObjectName(QStringLiteral("imgFoto"));
    // 218 is the 220 pixel frame less a 1 pixel border on each side. The picture and the
    // placeholder text share this rectangle, so MostrarFoto must hide one whenever it shows the
    // other.
    imgFoto->setGeometry(1, 1, 218, 218);
    imgFoto->setAlignment(Qt::AlignCenter);
    lbEspacio = new QLabel(kEspacioFoto, marco);
    lbEspacio->setObjectName(QStringLiteral("lbEspacio"));
    lbEspacio->setGeometry(1, 1, 218, 218);
    lbEspacio->setAlignment(Qt::AlignCenter);
    o->addWidget(marco, 0, Qt::AlignTop);

    // The order in which Return moves through the form, not the order on screen. EdIco comes last:
    // after the photo path on the second page, Return goes back to the first page for it, and
    // Return there posts the record. A new field that Return should visit has to be added here.
    m_camino = {EdCampo1,   edFechaAct, Nombre(), CkInactivo, EdGrupo.Caja, EdIva.Caja,
                unidad,     unimay,     factor,   factorGlb,  EdLinea.Caja, EdGrupoCont.Caja,
                DBCodBarra, referencia, peso,     DBObserv,   DBRutaFoto,   EdIco.Caja};
    // The list is a temporary, but its pointers are to members of this form, so the captured k
    // stays valid for as long as the connections to this form exist.
    for (const TCajaCodigo* k : Cajas()) {
        connect(k->Boton, &QToolButton::clicked, this, [this, k] { Elegir(*k); });
        connect(k->Caja, &QLineEdit::editingFinished, this, [this, k] { Etiqueta(*k); });
    }
    connect(btnFoto, &QToolButton::clicked, this, [this] { ElegirFoto(); });
    connect(DBRutaFoto, &QLineEdit::editingFinished, this, [this] { MostrarFoto(); });
    // Refilling the boxes reads the database, so it is skipped while the user moves through the
    // list; btnListaClick catches up on the way back. It is skipped during an edit because it
    // would overwrite codes already typed in the boxes.
    connect(&datos.DMaterialCom, &data::DataSource::scrolled, this, [this] {
        if (!ModoLista() && !Editando())
            ActualizaLookup();
    });
    elegirColumna(0);
}

// The two rate boxes are recognised by address, so the argument must be the member itself; a copy
// of EdIva would lose its percent sign.
void TArticulos::Etiqueta(const TCajaCodigo& caja) const {
    caja.ActualizarEtiqueta(m_global);
    if (&caja == &EdIva || &caja == &EdIco)
        caja.Etiqueta->setText(caja.Etiqueta->text() + QStringLiteral(" %"));
}

void TArticulos::Vaciar() {
    for (const TCajaCodigo* k : Cajas())
        k->Limpiar();
    edFechaAct->clear();
}

void TArticulos::ActualizaLookup() {
    // Blanking comes first so that the early returns below leave no codes from the previous
    // article in the boxes.
    Vaciar();
    const data::ClientDataSet* ds = DataSet();
    if (!ds || !ds->isActive() || ds->isEmpty() || ds->value(u"MATID").isNull())
        return;
    if (ds->value(u"GRUPMATID").isNull() && ds->value(u"GCMATID").isNull() && ds->value(u"LINEAMATID").isNull())
        return;
    MostrarFoto();
    const TReferenciasArticulo r = ReferenciasArticulo(m_global.Datos().BDActual, ds->value(u"MATID"));
    const QList<const TCajaCodigo*> cajas = Cajas();
    // Codes and boxes are paired by position alone: r.codigos[0] goes to EdGrupo, [1] to EdIva,
    // and so on. A change in the order of Cajas() must be matched in ReferenciasArticulo, or codes
    // land in the wrong boxes. For a rate box a name of 19 is shown as "19 %", while an empty code
    // gets no percent sign.
    for (qsizetype i = 0; i < cajas.size(); ++i) {
        const auto& [codigo, nombre] = r.codigos[static_cast<std::size_t>(i)];
        cajas[i]->Caja->setText(codigo);
        const bool tasa = cajas[i] == &EdIva || cajas[i] == &EdIco;
        cajas[i]->Etiqueta->setText(tasa && !codigo.isEmpty() ? nombre + QStringLiteral(" %") : nombre);
    }
}

// An empty dataset, a blank path, a file that does not open and content that does not decode all
// end in a null image, and so in the placeholder instead of an error.
void TArticulos::MostrarFoto() {
    const data::ClientDataSet* ds = DataSet();
    const QString ruta = ds && ds->isActive() && !ds->isEmpty()
                             ? m_global.Rutas.Ruta(ds->value(u"RUTAFOTO").toString().trimmed())
                             : QString();
    QImage imagen;
    if (!ruta.isEmpty()) {
        QFile archivo(ruta);
        if (archivo.open(QIODevice::ReadOnly))
            imagen = ui::decodePicture(archivo.readAll());
    }
    if (imagen.isNull()) {
        imgFoto->clear();
        imgFoto->hide();
        lbEspacio->show();
        return;
    }
    lbEspacio->hide();
    // The picture is fitted inside the label without distortion: one of 800 x 400 becomes 218 x
    // 109.
    imgFoto->setPixmap(
        QPixmap::fromImage(imagen.scaled(imgFoto->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    imgFoto->show();
}

void TArticulos::ElegirFoto() {
    if (!Editando())
        return;
    const QString actual = m_global.Rutas.Ruta(DataSet()->value(u"RUTAFOTO").toString().trimmed());
    const QFileInfo info(actual);
    interaction::FileRequest pedido;
    pedido.title = QStringLiteral("Abrir Archivo de Foto");
    pedido.folder = actual.isEmpty() ? m_global.Rutas.Ruta(QStringLiteral("C:\\")) : info.absolutePath();
    pedido.fileName = actual.isEmpty() ? QString() : info.fileName();
    pedido.filters = interaction::pictureFilters(interaction::Pictures::WithoutJpeg);
    if (const std::optional<QString> archivo = interaction::service().chooseFile(pedido))
        DataSet()->setValue(u"RUTAFOTO", *archivo);
    MostrarFoto();
    DBRutaFoto->setFocus();
}

void TArticulos::FormShow() {
    TfrmCatalogo::FormShow();
    // The refresh follows the base's own FormShow and is left out when the dataset is not open.
    if (data::ClientDataSet* ds = DataSet(); ds && ds->isActive())
        ds->refresh();
}

void TArticulos::btnListaClick() {
    // The base runs first because the test below needs the mode that results from the click, not
    // the one before it.
    TfrmCatalogo::btnListaClick();
    if (ModoLista()) {
        if (!m_reglas.Filtro().trimmed().isEmpty())
            lbltitulo->setText(QStringLiteral("Modo Filtrado ") + m_reglas.Filtro());
    } else {
        // Scrolls were ignored in the list, so the boxes may still show the article that was
        // current when it was opened.
        ActualizaLookup();
    }
}

bool TArticulos::AplicarFiltro(const QString& texto) {
    data::ClientDataSet* ds = DataSet();
    // Only a dataset in Browse state is searched; during an insert or edit the search is refused,
    // as it would replace or move the record being worked on.
    if (!ds || ds->state() != data::State::Browse)
        return false;
    // The column number is cast to the enum, so the four entries of .busqueda in the constructor
    // must keep the order of TBusquedaArticulo. The bounds hold a stray number within them: -1
    // becomes 0 and 5 becomes 3.
    const auto columna = static_cast<TBusquedaArticulo>(qBound(0, ColumnaBusqueda(), 3));
    const bool hallado = m_reglas.Buscar(columna, texto);
    ds->first();
    if (hallado && ModoLista() && !m_reglas.Filtro().trimmed().isEmpty())
        lbltitulo->setText(QStringLiteral("Modo Filtrado: ") + m_reglas.Filtro());
    // Called directly because the scrolled handler does nothing in list mode.
    ActualizaLookup();
    return hallado;
}

// Runs ahead of the action itself. On Edit the group box still shows the code the article had,
// which is what RecordarGrupo must receive; Insert has no earlier code, so OlvidarGrupo is called
// instead. ComprobarGrupo comes before the Post is carried out.
void TArticulos::DBNavigatorBeforeAction(ui::NavigateButton boton) {
    TfrmCatalogo::DBNavigatorBeforeAction(boton);
    using B = ui::NavigateButton;
    if (boton == B::Insert)
        m_reglas.OlvidarGrupo();
    else if (boton == B::Edit)
        m_reglas.RecordarGrupo(EdGrupo.Caja->text().trimmed());
    else if (boton == B::Post)
        m_reglas.ComprobarGrupo();
}

void TArticulos::DBNavigatorClick(ui::NavigateButton boton) {
    TfrmCatalogo::DBNavigatorClick(boton);
    using B = ui::NavigateButton;
    // Lifts the lock that editing a system article puts on the code, so that it does not outlast
    // that edit. The Edit branch sets it again when needed.
    EdCampo1->setReadOnly(false);
    if (boton == B::Insert) {
        Vaciar();
        EdLinea.Caja->setText(QStringLiteral("00"));
        Etiqueta(EdLinea);
        edFechaAct->setText(HoyArticulo());
        pcArticulo->setCurrentIndex(0);
        return;
    }
    if (boton == B::Edit) {
        edFechaAct->setText(HoyArticulo());
        if (Reglas().EsSistema()) {
            // The focus leaves the code first: a box refreshed as it loses the focus is writable again.
            Nombre()->setFocus();
            EdCampo1->setReadOnly(true);
        }
        return;
    }
    // Reached by the actions other than Insert and Edit, such as Post, Cancel or a move. Those two
    // return earlier because a reload here would wipe the date and defaults just put in the boxes.
    ActualizaLookup();
}

void TArticulos::Elegir(const TCajaCodigo& caja) {
    if (!Editando())
        return;
    // The line picker gets its own argument, todas, while the other boxes pass what
    // ArgumentosCodigo gives. The label is refreshed afterwards whether or not a choice was made.
    caja.AbrirSelector(m_global,
                       &caja == &EdLinea ? QVariantMap{{QStringLiteral("todas"), true}} : caja.ArgumentosCodigo());
    Etiqueta(caja);
}

bool TArticulos::CampoKeyDown(QWidget* campo, QKeyEvent* tecla) {
    if (!Editando())
        return TfrmCatalogo::CampoKeyDown(campo, tecla);
    // Space opens the picker instead of being typed in the four boxes listed; in EdIco it goes on
    // to the base like other keys.
    if (tecla->key() == Qt::Key_Space)
        for (const TCajaCodigo* k : {&EdGrupo, &EdIva, &EdLinea, &EdGrupoCont})
            if (k->Caja == campo) {
                Elegir(*k);
                return true;
            }
    // indexOf gives -1 for a control outside the path, such as the kind of asset, and the base
    // then handles its Return.
    const qsizetype i = m_camino.indexOf(campo);
    if (i < 0 || (tecla->key() != Qt::Key_Return && tecla->key() != Qt::Key_Enter))
        return TfrmCatalogo::CampoKeyDown(campo, tecla);
    // In the observations Return starts a new line unless the caret is at the very beginning.
    if (campo == DBObserv && DBObserv->textCursor().position() != 0)
        return false;
    if (i + 1 == m_camino.size()) {
        DBNavigator->btnClick(ui::NavigateButton::Post);
        return true;
    }
    QWidget* siguiente = m_camino[i + 1];
    // The page holding the next field is brought forward before the focus moves, so that the focus
    // does not go to a hidden control. From EdGrupoCont to DBCodBarra this turns to the second
    // page; a field outside the tabs matches no page and leaves the current one.
    for (int p = 0; p < pcArticulo->count(); ++p)
        if (pcArticulo->widget(p)->isAncestorOf(siguiente))
            pcArticulo->setCurrentIndex(p);
    siguiente->setFocus();
    return true;
}

bool TArticulos::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edFechaAct && event->type() == QEvent::MouseButtonDblClick) {
        edFechaAct->setText(HoyArticulo());
        // Returning true consumes the double click, so the edit box does not go on to select a
        // word in the date.
        return true;
    }
    return TfrmCatalogo::eventFilter(watched, event);
}
