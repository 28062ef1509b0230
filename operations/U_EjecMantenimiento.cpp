/*
 * Extends the programme form into the one where maintenance executions are edited. The constructor
 * slots extra rows into the header and line layouts that the base has already filled, and the
 * overrides add their part before or after calling the base. Some fields are bound to dataset
 * columns; the reviewer, novelty type and programme number are free boxes that ActualizaLookup and
 * ActualizaLookupDe refill from the current record. The key handlers move the focus and save
 * through the navigators. The picture chosen for a header is noted in the view returned by
 * Vista(), which the lookup, navigator and file methods share.
 */
#include "operations/U_EjecMantenimiento.h"

#include "operations/U_CamposOperaciones.h"
#include "operations/U_ReglasMantenimiento.h"

#include "app/U_Adjuntos.h"
#include "app/U_DatosAc.h"
#include "app/U_GlobalC.h"
#include "app/U_Rutas.h"
#include "app/U_Ventanas.h"
#include "documents/U_ReglasVentana.h"
#include "documents/U_VentanaDocumento.h"
#include "platform/data/ClientDataSet.h"
#include "platform/interaction/Service.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"

#include <QAction>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

// Set on the two cut-off date fields each time they gain the focus, see eventFilter.
const QString kMascaraFecha = QStringLiteral("!99/99/9999;1; ");

// These buttons take no focus, so a click leaves it in the field being edited and Tab passes them
// by.
QToolButton* BotonCampo(QWidget* padre, const char* nombre, const QString& texto) {
    auto* b = new QToolButton(padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setText(texto);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The row of the form layout that holds the widget (or a row widget holding it).
int FilaDe(QFormLayout& formulario, QWidget* campo) {
    // Climbs from the field through its parents, since a field made with FilaCampos sits inside a
    // row widget and only that widget is in the layout. getWidgetPosition gives row -1 for a
    // widget the layout does not hold; if no ancestor is found either, the row count is returned,
    // and inserting there appends at the end.
    for (QWidget* w = campo; w; w = w->parentWidget()) {
        int fila = -1;
        QFormLayout::ItemRole rol;
        formulario.getWidgetPosition(w, &fila, &rol);
        if (fila >= 0)
            return fila;
    }
    return formulario.rowCount();
}

// Forward Tab alone: Qt reports Shift+Tab as Key_Backtab, so going backwards does not save the
// record.
bool EsTab(const QKeyEvent* tecla) {
    return tecla->key() == Qt::Key_Tab;
}

// Also true for an empty memo. The key handlers use it to tell a Return that leaves the memo from
// one that adds a line to it.
bool AlInicio(const QPlainTextEdit& memo) {
    return memo.textCursor().position() == 0;
}

} // namespace

// The base is constructed before the members, so pnCampos already exists when Revisa and
// TipoNovedad are built on it. The body relies on the base's rows too: it finds DBObservacion and
// EdArticulo in the layouts and inserts next to them.
TEjecMantenimiento::TEjecMantenimiento(TGlobalC& global, TDatosAc& datos, TGLobalAC& motor,
                                       TReglasMantenimiento& reglas, QWidget* parent)
    : TProgMantenimiento(global, datos, motor,
                         {.tipo = kVentanaEjecucion,
                          .vista = reglas.VentanaEjec,
                          .cabecera = datos.DEjecMnto,
                          .lineas = datos.DDEjecMnto,
                          .titulo = QStringLiteral("Ejecución de Mantenimiento"),
                          .generarAno = false},
                         parent),
      Revisa(pnCampos, "Edrevisa", "Btnrevisa", "lblrevisa", 13, CajaTercero("REVISADO")),
      TipoNovedad(pnCampos, "edtiponovedad", "btiponov", nullptr, 15,
                  {QStringLiteral("TTipoNovedades"), QStringLiteral("TIPONOVEDAD"), QStringLiteral("TIPONOVEDADID"),
                   QStringLiteral("CODIGO"), QStringLiteral("DESCRIPCION"), QStringLiteral("TIPONOVEDADID")}),
      m_global(global) {
    setObjectName(QStringLiteral("TEjecMantenimiento"));
    data::DataSource* cabecera = &datos.DEjecMnto;
    data::DataSource* lineas = &datos.DDEjecMnto;

    // The header: the reviewer after the responsible; the cut-off dates, the novelty type and the
    // image after the observations.
    auto& encabezado = *qobject_cast<QFormLayout*>(pnCampos->layout());
    ui::makeUpperCase(Revisa.Caja);
    Revisa.Caja->setToolTip(QStringLiteral("Código de Tercero"));
    // Inserted at the row the observations hold now, which pushes them down by one.
    encabezado.insertRow(FilaDe(encabezado, DBObservacion), QStringLiteral("Revisa"), Revisa.Fila(pnCampos));
    DBObservacion->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Looked up again because the reviewer row has just moved the observations. If they were in
    // row 5 they are now in row 6, so the first date goes into row 7 and fila++ gives rows 8, 9
    // and 10 to the second date, the novelty type and the file.
    int fila = FilaDe(encabezado, DBObservacion) + 1;
    DBFechaIni = EditorCampo(pnCampos, "DBFechaIni", cabecera, "FECHAINI");
    DBFechaIni->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    encabezado.insertRow(fila++, QStringLiteral("Fecha de Corte Inicial"), DBFechaIni);
    DBFechaFin = EditorCampo(pnCampos, "DBFechaFin", cabecera, "FECHAFIN");
    DBFechaFin->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    encabezado.insertRow(fila++, QStringLiteral("Fecha de Corte Final"), DBFechaFin);
    ui::makeUpperCase(TipoNovedad.Caja);
    TipoNovedad.Caja->setToolTip(QStringLiteral("Tipo de Novedad"));
    encabezado.insertRow(fila++, QStringLiteral("Tipo Novedad"), TipoNovedad.Fila(pnCampos));
    DBArchivo = EditorCampo(pnCampos, "DBArchivo", cabecera, "IMAGEN");
    DBArchivo->setUpperCase(true);
    DBArchivo->setMaxLength(30);
    BtnArchivo = BotonCampo(pnCampos, "BtnArchivo", QStringLiteral("..."));
    BtnArchivo->setToolTip(QStringLiteral("Busqueda"));
    BtnArchivoAbrir = BotonCampo(pnCampos, "BtnArchivoAbrir", QStringLiteral("Ver"));
    BtnArchivoAbrir->setToolTip(QStringLiteral("Ver la Imagen"));
    encabezado.insertRow(fila++, QStringLiteral("Archivo"),
                         FilaCampos(pnCampos, {DBArchivo, BtnArchivo, BtnArchivoAbrir, new QLabel(pnCampos)}));
    // Follows the rows as laid out above: the reviewer just before the observations, the four new
    // fields after them. A row that is added or moved has to be changed here as well.
    m_ordenCabecera = {EdCodPrefijo,  EdCampo1,   DBFecha,    Responsable.Caja, Revisa.Caja,
                       DBObservacion, DBFechaIni, DBFechaFin, TipoNovedad.Caja, DBArchivo};

    // The line: the programme number before the asset, the value and the observations after the date.
    auto& detalle = *qobject_cast<QFormLayout*>(pnCamposDe->layout());
    edProgramacion = new QLineEdit(pnCamposDe);
    edProgramacion->setObjectName(QStringLiteral("edProgramacion"));
    edProgramacion->setMaxLength(13);
    edProgramacion->setToolTip(QStringLiteral("Número de Programación para la Ejecución"));
    ui::makeUpperCase(edProgramacion);
    BtnProgramacion = BotonCampo(pnCamposDe, "BtnProgramacion", QStringLiteral("..."));
    // Takes the row of the asset and pushes it down, so the programme number comes first:
    // ArticuloAceptado checks the asset against the number already typed.
    detalle.insertRow(FilaDe(detalle, EdArticulo), QStringLiteral("Programación"),
                      FilaCampos(pnCamposDe, {edProgramacion, BtnProgramacion, new QLabel(pnCamposDe)}));
    DBValor = EditorCampo(pnCamposDe, "DBValor", lineas, "VALOR");
    DBValor->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    AgregarCampoDe(QStringLiteral("Valor"), DBValor);
    DBObservDet = new ui::DBMemo(pnCamposDe);
    DBObservDet->setObjectName(QStringLiteral("DBObservDet"));
    DBObservDet->setField(lineas, QStringLiteral("OBSERVACION"));
    DBObservDet->setFixedHeight(DBFecha->sizeHint().height() * 3);
    AgregarCampoDe(QStringLiteral("Observaciones"), DBObservDet);
    DBGdDatosDe->setColumns({{QStringLiteral("codmat"), QStringLiteral("Codigo")},
                             {QStringLiteral("desmat"), QStringLiteral("Artículo")},
                             {QStringLiteral("FECHAMNTO"), QStringLiteral("Fecha")},
                             {QStringLiteral("VALOR"), QStringLiteral("Valor")}});

    // The commands.
    BtnImportar = BotonComando(pnOpciones, "BtnImportar", QStringLiteral("Importar"));
    BtnImportar->setToolTip(QStringLiteral("Importar Activos Programación de Mantenimiento"));
    VerTodosLosPeriodos1 = Popmenu->addAction(QStringLiteral("Ver Todos Los Periodos"));
    VerTodosLosPeriodos1->setObjectName(QStringLiteral("VerTodosLosPeriodos1"));
    // Connected after the form's own toggle, so the caption follows the button's new hint.
    connect(btnVer, &QPushButton::clicked, this, [this] { VerTodosLosPeriodos1->setText(btnVer->toolTip()); });
    // The menu entry does no work of its own. It clicks btnVer, so the menu and the button run the
    // same handlers, including the one that renews the caption.
    connect(VerTodosLosPeriodos1, &QAction::triggered, btnVer, &QPushButton::click);
    // The pickers of the reviewer and the novelty type open only while the header is being edited;
    // at other times the click does nothing.
    connect(Revisa.Boton, &QToolButton::clicked, this, [this] {
        if (Editando())
            AbrirSelectorCabecera(Revisa);
    });
    connect(TipoNovedad.Boton, &QToolButton::clicked, this, [this] {
        if (Editando())
            AbrirSelectorCabecera(TipoNovedad);
    });
    connect(BtnArchivo, &QToolButton::clicked, this, [this] { BtnArchivoClick(); });
    connect(BtnArchivoAbrir, &QToolButton::clicked, this, [this] { BtnArchivoAbrirClick(); });
    connect(BtnProgramacion, &QToolButton::clicked, this, [this] { BtnProgramacionClick(); });
    connect(BtnImportar, &QPushButton::clicked, this, [this] { BtnImportarClick(); });
}

void TEjecMantenimiento::Limpiarcampos() {
    TProgMantenimiento::Limpiarcampos();
    TipoNovedad.Caja->clear();
}

void TEjecMantenimiento::ActualizaLookup() {
    TProgMantenimiento::ActualizaLookup();
    const data::ClientDataSet& ds = Cabecera();
    // With the dataset closed or empty, or on a header whose MANTENIMIENTOID is still null, this
    // method leaves its two boxes and the picture's state alone, so what has been entered for a
    // new header is not replaced by empty columns.
    if (!ds.isActive() || ds.isEmpty() || ds.value(u"MANTENIMIENTOID").isNull())
        return;
    TipoNovedad.MostrarId(m_global, ds.value(u"TIPONOVEDADID").toString());
    Revisa.MostrarId(m_global, ds.value(u"REVISADO").toString());
    TVentanaMantenimiento& v = Vista();
    const QString imagen = ds.value(u"IMAGEN").toString().trimmed();
    // The stored name joined to the attachments folder, or an empty path when the header names no
    // picture. ImagenAnterior keeps the bare name as the record had it.
    v.CarpetaOrigen = imagen.isEmpty() ? QString() : TRutas::Unir(TAdjuntos(m_global).Carpeta(), imagen);
    v.ImagenAnterior = imagen;
}

void TEjecMantenimiento::ActualizaLookupDe() {
    TProgMantenimiento::ActualizaLookupDe();
    // Cleared before the checks, so an execution with no lines does not go on showing the number
    // of the line seen before.
    edProgramacion->clear();
    const data::ClientDataSet& ds = Lineas();
    if (!ds.isActive() || ds.isEmpty())
        return;
    edProgramacion->setText(Reglas().NumeroProgramacion(ds.value(u"PROGRAMACIONID")));
}

// The base cannot know the two boxes added here, so they are matched first, by their edit widget,
// and every other field is passed on.
TCajaCodigo* TEjecMantenimiento::CajaCabecera(QWidget* campo) {
    if (campo == Revisa.Caja)
        return &Revisa;
    if (campo == TipoNovedad.Caja)
        return &TipoNovedad;
    return TProgMantenimiento::CajaCabecera(campo);
}

// Boxes are told apart by address, so the caller must pass the member itself and not a copy. The
// reviewer's picker gets a fixed argument, the novelty type's gets those its own box supplies.
void TEjecMantenimiento::AbrirSelectorCabecera(TCajaCodigo& caja) {
    if (&caja == &Revisa)
        caja.AbrirSelector(m_global, {{QStringLiteral("terceros"), QStringLiteral("todos")}});
    else if (&caja == &TipoNovedad)
        caja.AbrirSelector(m_global, caja.ArgumentosCodigo());
    else
        TProgMantenimiento::AbrirSelectorCabecera(caja);
}

// Lets the rules decide whether the asset belongs to the programme number in the box. A refusal
// clears the asset's name, warns and brings the focus back to the asset. Outside line editing
// there is nothing to check and the asset is accepted.
bool TEjecMantenimiento::ArticuloAceptado(const TArticuloLinea& articulo) {
    if (!EditandoDe())
        return true;
    const QString numero = edProgramacion->text().trimmed();
    if (Reglas().AceptarArticuloProgramado(numero, articulo.MatId.toInt()))
        return true;
    LbNomArticulo->clear();
    interaction::service().warning(QStringLiteral("Articulo no pertenece a la Programación ") + numero +
                                   QStringLiteral("!!!"));
    // When the box is being left, the focus change is still under way and a direct setFocus could
    // be overridden by it. The zero timer runs once control is back in the event loop; having
    // EdArticulo as its context, it is dropped if the box is destroyed first. After Return no
    // change is in progress, so the focus is set at once.
    if (m_saliendo)
        QTimer::singleShot(0, EdArticulo, [caja = EdArticulo] { caja->setFocus(); });
    else
        EdArticulo->setFocus();
    return false;
}

void TEjecMantenimiento::DBNavigatorClick(ui::NavigateButton boton) {
    using B = ui::NavigateButton;
    TVentanaMantenimiento& v = Vista();
    // Done before the base acts on the button, so a file chosen for an earlier edit is not carried
    // into the next one. Post is left out on purpose: the chosen file is still in the view when
    // the base handles the saving.
    if (boton == B::Insert || boton == B::Edit || boton == B::Cancel)
        v.ArchivoOrigen.clear();
    // A new header has no earlier picture, whereas Edit and Cancel concern a record whose name
    // ActualizaLookup has noted.
    if (boton == B::Insert)
        v.ImagenAnterior.clear();
    TProgMantenimiento::DBNavigatorClick(boton);
}

// The base goes first, so the focus set here is the one that stays. Insert also empties the
// programme number, which is not bound and would otherwise keep the previous line's; Edit keeps
// it.
void TEjecMantenimiento::DBNavigatorDeClick(ui::NavigateButton boton) {
    TProgMantenimiento::DBNavigatorDeClick(boton);
    using B = ui::NavigateButton;
    if (boton == B::Insert) {
        edProgramacion->clear();
        edProgramacion->setFocus();
    } else if (boton == B::Edit) {
        edProgramacion->setFocus();
    }
}

void TEjecMantenimiento::BtnArchivoClick() {
    if (!Editando())
        return;
    interaction::FileRequest pedido;
    pedido.title = QStringLiteral("Abrir Archivos Imagenes de Novedades");
    pedido.folder = m_global.Rutas.Ruta(QStringLiteral("C:\\"));
    pedido.filters = interaction::pictureFilters();
    const std::optional<QString> ruta = interaction::service().chooseFile(pedido);
    // The focus returns to the field whether a file was chosen or the dialog was cancelled.
    DBArchivo->setFocus();
    if (!ruta || ruta->trimmed().isEmpty())
        return;
    QString carpeta;
    // The rules give the name to store and fill carpeta. Without a name the method stops before
    // touching the view or the record, so an earlier choice stays as it was.
    const std::optional<QString> nombre = Reglas().NombreImagen(*ruta, carpeta);
    if (!nombre)
        return;
    TVentanaMantenimiento& v = Vista();
    v.ArchivoOrigen = ruta->trimmed();
    v.CarpetaOrigen = carpeta;
    // Written straight to the dataset, past the editor that turns typing into capitals, hence
    // toUpper: the name foto.jpg is stored as FOTO.JPG.
    Cabecera().setValue(u"IMAGEN", nombre->toUpper());
    DBArchivo->setFocus();
}

void TEjecMantenimiento::BtnArchivoAbrirClick() {
    const bool editando = Editando();
    // While editing, the name is taken from the box, since what was just typed may not have
    // reached the record; otherwise it is taken from the record.
    Reglas().VerImagen(Vista(), editando ? DBArchivo->text() : Cabecera().value(u"IMAGEN").toString(), editando);
    if (DBArchivo->text().trimmed().isEmpty())
        DBArchivo->setFocus();
}

void TEjecMantenimiento::BtnProgramacionClick() {
    if (!EditandoDe())
        return;
    // The picker answers through this shared field. It is emptied beforehand so that closing
    // without a choice is not mistaken for an older selection, and again at the end so that the
    // number does not linger for the next reader. An empty answer leaves the number in the box
    // unchanged.
    m_global.CodigoSeleccionado.clear();
    m_global.MostrarSeleccion5(Reglas().AbrirProgramas(), QStringLiteral("Programación"),
                               {QStringLiteral("numero"), QStringLiteral("responsable"), QStringLiteral("FECHA")},
                               {QStringLiteral("Número"), QStringLiteral("Responsable"), QStringLiteral("Fecha")},
                               {14, 40, 12});
    edProgramacion->setFocus();
    if (const QString numero = m_global.CodigoSeleccionado.trimmed(); !numero.isEmpty())
        edProgramacion->setText(numero);
    m_global.CodigoSeleccionado.clear();
}

void TEjecMantenimiento::BtnImportarClick() {
    // The rules do the whole import; the form then only refreshes the line navigator and moves to
    // the lines.
    Reglas().Importar();
    DBNavigatorDe->update();
    EnfocarLineas();
}

// Returning true means the key is used up, false lets the field handle it. Outside header editing
// the base decides everything.
bool TEjecMantenimiento::CampoKeyDown(QWidget* campo, QKeyEvent* tecla) {
    if (!Editando())
        return TProgMantenimiento::CampoKeyDown(campo, tecla);
    // Saves by pressing the navigator's own button, so the keyboard and the mouse follow the same
    // path.
    const auto guardar = [this] {
        DBNavigator->btnClick(ui::NavigateButton::Post);
        return true;
    };
    if (campo == DBObservacion) {
        if (EsTab(tecla) || tecla->key() == Qt::Key_F11)
            return guardar();
        if (EsRetorno(tecla)) {
            // In an empty memo the position is 0 and Return goes on to the first cut-off date.
            // After typing one letter the position is 1, so Return reaches the memo and starts a
            // new line.
            if (!AlInicio(*DBObservacion))
                return false;
            DBFechaIni->setFocus();
            return true;
        }
        // Calls TfrmMaestraMD directly, skipping the key handling of TProgMantenimiento for this
        // memo.
        return TfrmMaestraMD::CampoKeyDown(campo, tecla);
    }
    // Tab saves from whichever field after the observations has the focus, not just from the last.
    // Return saves only in DBArchivo; in the other three it is left to the base.
    const bool ultimos = campo == DBFechaIni || campo == DBFechaFin || campo == TipoNovedad.Caja || campo == DBArchivo;
    if (ultimos && EsTab(tecla))
        return guardar();
    if (campo == DBArchivo) {
        if (EsRetorno(tecla))
            return guardar();
        // Space opens the file chooser, so it cannot be typed into the name.
        if (tecla->key() == Qt::Key_Space) {
            BtnArchivoClick();
            return true;
        }
    }
    return TProgMantenimiento::CampoKeyDown(campo, tecla);
}

// The line's counterpart of CampoKeyDown. Return goes from the programme to the asset, and from
// the date to the value and then the observations, where it can save; the step out of the asset is
// the base's.
bool TEjecMantenimiento::CampoDeKeyDown(QWidget* campo, QKeyEvent* tecla) {
    if (!EditandoDe())
        return TProgMantenimiento::CampoDeKeyDown(campo, tecla);
    const auto guardar = [this] {
        DBNavigatorDe->btnClick(ui::NavigateButton::Post);
        return true;
    };
    if (campo == edProgramacion) {
        if (tecla->key() == Qt::Key_Space) {
            BtnProgramacionClick();
            return true;
        }
        if (EsRetorno(tecla)) {
            // The number is not checked at this point, because the rule needs the asset as well;
            // see ArticuloAceptado.
            EdArticulo->setFocus();
            return true;
        }
    } else if (campo == DBFechaMnto && EsRetorno(tecla)) {
        DBValor->setFocus();
        return true;
    } else if (campo == DBValor && EsRetorno(tecla)) {
        DBObservDet->setFocus();
        return true;
    } else if (campo == DBObservDet) {
        // Tab and F11 save from anywhere in the memo, Return only with the cursor at the very
        // start. Elsewhere Return falls through to the next test and adds a line.
        if (EsTab(tecla) || tecla->key() == Qt::Key_F11 || (EsRetorno(tecla) && AlInicio(*DBObservDet)))
            return guardar();
        if (EsRetorno(tecla))
            return false;
        return TfrmMaestraMD::CampoDeKeyDown(campo, tecla);
    }
    return TProgMantenimiento::CampoDeKeyDown(campo, tecla);
}

bool TEjecMantenimiento::eventFilter(QObject* watched, QEvent* event) {
    // Focus changes while the form is hidden get only the base's handling.
    if (isVisible()) {
        if (event->type() == QEvent::FocusOut) {
            if (watched == Revisa.Caja)
                Revisa.ActualizarEtiqueta(m_global);
            if (watched == EdArticulo) {
                // Raised just for the base's handling of this event, so that a refusal in
                // ArticuloAceptado during it postpones the focus. It must be lowered again before
                // returning, or a later refusal after Return would be treated as leaving the box.
                m_saliendo = true;
                const bool resultado = TProgMantenimiento::eventFilter(watched, event);
                m_saliendo = false;
                return resultado;
            }
        } else if (event->type() == QEvent::FocusIn && (watched == DBFechaIni || watched == DBFechaFin)) {
            // The cast holds because watched has just been compared with these two DBEdit
            // pointers.
            static_cast<ui::DBEdit*>(watched)->setOwnEditMask(kMascaraFecha);
        }
    }
    return TProgMantenimiento::eventFilter(watched, event);
}

void RegistrarEjecMantenimiento(TVentanas& ventanas, TGlobalC& global, TDatosAc& datos, TGLobalAC& motor,
                                TReglasMantenimiento& reglas) {
    // The factory keeps references and runs later, when the window is asked for, so the four
    // objects must outlive the registration.
    ventanas.Registrar(QStringLiteral("TEjecMantenimiento"), [&global, &datos, &motor, &reglas](QWidget* padre) {
        return new TEjecMantenimiento(global, datos, motor, reglas, padre);
    });
}
