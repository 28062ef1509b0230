/*
 * Extends the document form for entries of assets: it adds header and line boxes, binds them to
 * the two datasets of Reglas().Documento() and overrides the base form's steps. Most overrides
 * call the base first and then correct the state of the entry's own boxes, so that order matters.
 * Boxes not bound to a column, such as the entry kind and the principal asset, are refilled by
 * ActualizaLookup and ActualizaLookupDe. A number starting with INI makes the entry an opening
 * one, which shows extra value boxes and changes where Return saves the line.
 */
#include "documents/U_Entradas.h"
#include "app/U_TeclasDialogo.h"

#include "documents/U_ImpresionDocumento.h"
#include "documents/U_ReglasEntradas.h"
#include "documents/U_ReglasImpArtxEnt.h"

#include "app/U_Formulario.h"
#include "app/U_GlobalC.h"
#include "app/U_Ventanas.h"
#include "platform/interaction/Service.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"
#include "posting/U_GlobalAC.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {

// The last value is the column of the record that the box works with; both callers pass AREADID,
// one for the header's area and one for the line's.
TCajaCodigo::Tabla CajaArea(const char* columna) {
    return {"TAread", "AREAD", "AREADID", "CODAREAD", "NOMAREAD", QString::fromLatin1(columna)};
}

namespace entrada {

using TTipo = TFormulario::TTipo;

// The file attached to the document, with the buttons that choose it and show it.
const TFormulario::TCampo kArchivo[] = {
    {.tipo = TTipo::Panel, .nombre = "pnlArchivo"},
    {.tipo = TTipo::Texto,
     .nombre = "DBArchivo",
     .titulo = QStringLiteral("Archivo"),
     .dentro = "pnlArchivo",
     .columna = "ARCHIVO",
     .largo = 50,
     .mayusculas = true},
    {.tipo = TTipo::Boton,
     .nombre = "BtnArchivoAbrir",
     .titulo = QStringLiteral("..."),
     .dentro = "pnlArchivo",
     .herramienta = true,
     .alLado = true},
    {.tipo = TTipo::Boton,
     .nombre = "BtnArchivo",
     .titulo = QStringLiteral("Ver"),
     .dentro = "pnlArchivo",
     .herramienta = true,
     .alLado = true},
};

// Whether the line's asset is a component, and of which principal.
const TFormulario::TCampo kComponente[] = {
    {.tipo = TTipo::Casilla,
     .nombre = "DBChkComponente",
     .titulo = QStringLiteral("Componente"),
     .columna = "COMPONENTE",
     .valores = {QStringLiteral("S"), QStringLiteral("N")}},
    {.tipo = TTipo::Codigo,
     .nombre = "EdArticuloPrincipal",
     .titulo = QStringLiteral("Activo Principal"),
     .mayusculas = true,
     .boton = "BtnArticuloPrincipal"},
};

} // namespace entrada

} // namespace

TEntradas::TEntradas(TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos, TRutinaAsiento rutina,
                     QWidget* parent)
    : TfrmDocumento(global, globalAC, datos, ParametrosEntrada(), std::move(rutina), parent) {
    TDocumento& d = Reglas().Documento();
    // The header after the prefix, number, date and retention.
    Servicio = &CajaCabecera(QStringLiteral("Destino"), "Edservicio", "btnservicio", "lblservicio",
                             CajaServicio("DESTINO"), false);
    // The destination is shown but not typed. AbrirSelector also refuses this box, and
    // DBNavigatorClick locks it again after the base form has handled a button.
    Servicio->Caja->setReadOnly(true);
    Servicio->Boton->setEnabled(false);
    DBContrato = new ui::DBEdit(pnCampos);
    DBContrato->setObjectName(QStringLiteral("DBContrato"));
    DBContrato->setField(&d.DCabecera, QStringLiteral("CONTRATO"));
    DBContrato->setUpperCase(true);
    DBContrato->setMaxLength(8);
    AgregarCampo(QStringLiteral("Contrato"), DBContrato);
    Recibido = &CajaCabecera(QStringLiteral("Recibido por"), "Edrecibido", "Btnrecibido", "lblrecibido",
                             CajaTercero("RECIBE"), false);
    cmbtipo = new QComboBox(pnCampos);
    cmbtipo->setObjectName(QStringLiteral("cmbtipo"));
    // The titles double as keys: ActualizaLookup finds the stored kind by its title, so two
    // subtypes with the same title could not be told apart.
    for (const TSubtipo& s : TipoDocumento(TTipoMov::EN).subtipos)
        cmbtipo->addItem(QString::fromUtf8(s.titulo));
    // Enabled when an insertion or an edit starts, and disabled again before the next navigator
    // action.
    cmbtipo->setEnabled(false);
    cmbtipo->installEventFilter(this);
    AgregarCampo(QStringLiteral("Tipo de Entrada"), cmbtipo);
    TerminarCampos();
    DBDetalle->setMaxLength(2000);
    DBCostotNiif = new ui::DBEdit(pnCampos);
    DBCostotNiif->setObjectName(QStringLiteral("DBCostotNiif"));
    DBCostotNiif->setField(&d.DCabecera, QStringLiteral("COSTOTNIIF"));
    DBCostotNiif->setReadOnly(true);
    DBCostotNiif->setFocusPolicy(Qt::NoFocus);
    AgregarCampo(QStringLiteral("Vr. Total NIIF"), DBCostotNiif);
    AreaAdm = &CajaCabecera(QStringLiteral("Area Administrativa"), "edtAreaAdm", "btnAreaAdm", "lblAreaAdm",
                            CajaArea("AREADID"), false);
    // The name goes to the widget holding the box, which is also what MostrarCampo hides below
    // when areas are not managed.
    AreaAdm->Caja->parentWidget()->setObjectName(QStringLiteral("pnlArea"));
    const TFormulario archivo(pnCampos, entrada::kArchivo, &d.DCabecera);
    archivo.EnFilas(pnCampos);
    // The boxes are fetched by the names in the kArchivo table, so a name changed there must be
    // changed here too.
    DBArchivo = archivo.Campo<ui::DBEdit>("DBArchivo");
    BtnArchivoAbrir = archivo.Campo<QToolButton>("BtnArchivoAbrir");
    BtnArchivo = archivo.Campo<QToolButton>("BtnArchivo");
    BtnArchivo->setToolTip(QStringLiteral("Busqueda"));
    DBArchivo->installEventFilter(this);
    // The total DBCostotNiif is left out of the chain because it is read-only and takes no focus.
    OrdenCabecera({DBPrefijo, EdCampo1, DBFecha, DBRetendoc, Servicio->Caja, DBContrato, Recibido->Caja, cmbtipo,
                   DBDetalle, DBRegistro, AreaAdm->Caja, DBArchivo});

    // The line: the asset, whether it is a component and of which principal, its values and purchase.
    MostrarCampo(lblSerial, false);
    const TFormulario componente(pnCamposDe, entrada::kComponente, &d.DLineas);
    componente.EnFilas(pnCamposDe);
    DBChkComponente = componente.Campo<ui::DBCheckBox>("DBChkComponente");
    // A line must be in insertion or edit before this can be ticked; DBNavigatorDeClick switches
    // it.
    DBChkComponente->setEnabled(false);
    DBChkComponente->installEventFilter(this);
    EdArticuloPrincipal = componente.Campo<QLineEdit>("EdArticuloPrincipal");
    EdArticuloPrincipal->installEventFilter(this);
    BtnArticuloPrincipal = componente.Campo<QToolButton>("BtnArticuloPrincipal");
    EdArticuloPrincipal->setEnabled(false);
    BtnArticuloPrincipal->setEnabled(false);
    AreaDet = &CajaLinea(QStringLiteral("Area Administrativa"), "edtAreadet", "btnAreadet", "lblAreadet",
                         CajaArea("AREADID"));
    AreaDet->Caja->parentWidget()->setObjectName(QStringLiteral("pnlAreaMulti"));
    DBVALCOMPNIIF = EditorLinea("DBvalorcompNIIF", "COSTOUNIIF", QStringLiteral("Valor compra NIIF"));
    DBNrocompra = EditorLinea("DBNrocompra", "NROCOMPRA", QStringLiteral("Nro. Compra"));
    DBNrocompra->setMaxLength(14);
    DBfeccompra = EditorLinea("DBfeccompra", "FECCOMPRA", QStringLiteral("Fecha Compra"));
    Proveedor = &CajaLinea(QStringLiteral("Proveedor"), "Edproveedor", "btnproveedor", nullptr, CajaTercero("PROVEE"));
    Responsable = &CajaLinea(QStringLiteral("Responsable"), "Edresponsable", "Btnresponsable", "lblresponsable",
                             CajaTercero("RESPONS"));
    ServicioSal = &CajaLinea(QStringLiteral("Servicio Destino"), "edserviciosal", "btnserviciosal", nullptr,
                             CajaServicio("ORIGEN"));
    DBAjustexinf = EditorLinea("DBAjustexinf", "AJUSTEXINF", QStringLiteral("Ajuste por Inflación"));
    DBAjusteadep = EditorLinea("DBAjusteadep", "AJUSTEADEP", QStringLiteral("Ajuste Depreciación"));
    DBAumento = EditorLinea("DBAumento", "AUMENTO", QStringLiteral("Aumento"));
    DBDepreciacion = EditorLinea("DBDepreciacion", "DEPRECIACION", QStringLiteral("Depreciación"));
    DBDepreciacionNiif = EditorLinea("DBDepreciacionNiif", "DEPRECIACIONNIIF", QStringLiteral("Depreciación NIIF"));
    DBDisminucion = EditorLinea("DBDisminucion", "DISMINUCION", QStringLiteral("Disminución"));
    // This list decides both which boxes MostrarIniciales hides and which ones eventFilter fills
    // with 0. DBDepreciacionNiif belongs to it but is treated apart in both places.
    m_iniciales = {DBAjustexinf, DBAjusteadep, DBAumento, DBDepreciacion, DBDepreciacionNiif, DBDisminucion};
    for (ui::DBEdit* e : m_iniciales)
        e->installEventFilter(this);
    // In an entry the purchase value is typed.
    DBCostou->setReadOnly(false);
    DBCostou->setFocusPolicy(Qt::StrongFocus);
    DBCostou->installEventFilter(this);
    OrdenLinea({EdArticulo, DBChkComponente, EdArticuloPrincipal, DBCostou, AreaDet->Caja, DBVALCOMPNIIF, DBNrocompra,
                DBfeccompra, Proveedor->Caja, Responsable->Caja, ServicioSal->Caja, DBAjustexinf, DBAjusteadep,
                DBAumento, DBDepreciacion, DBDepreciacionNiif, DBDisminucion});

    BtnImportar = BotonOpcion("BtnImportar", QStringLiteral("Importar Artículos que no estan en Servicio"));
    BtnEliminar = BotonOpcion("BtnEliminar", QStringLiteral("Eliminar articulos de la entrada"));
    connect(BtnImportar, &QPushButton::clicked, this, [this] { BtnImportarClick(); });
    connect(BtnEliminar, &QPushButton::clicked, this, [this] { Quitar(); });
    connect(BtnArchivoAbrir, &QToolButton::clicked, this, [this] { BtnArchivoAbrirClick(); });
    connect(BtnArchivo, &QToolButton::clicked, this, [this] { BtnArchivoClick(); });
    connect(BtnArticuloPrincipal, &QToolButton::clicked, this, [this] { BtnArticuloPrincipalClick(); });
    connect(DBChkComponente, &QCheckBox::clicked, this, [this] { DBChkComponenteClick(); });

    PopupMenuDetalle = new QMenu(this);
    PopupMenuDetalle->setObjectName(QStringLiteral("PopupMenuDetalle"));
    MenuItem1 = PopupMenuDetalle->addAction(QStringLiteral("Distribuir Componentes"));
    MenuItem1->setObjectName(QStringLiteral("MenuItem1"));
    connect(MenuItem1, &QAction::triggered, this, [this] { MenuItem1Click(); });
    DBGdDatosDe->setPopupMenu(PopupMenuDetalle);
    // The right is asked for each time the menu is about to open, so it is not fixed when the form
    // is built.
    DBGdDatosDe->beforePopup = [this] {
        return m_global.TienePermiso(QString::fromLatin1(m_reglas.Parametros().derechos.menu));
    };

    // These calls come last because they reach the boxes through members set above; run earlier,
    // they would use pointers not yet assigned.
    MostrarSegundosLibros();
    MostrarCampo(AreaAdm->Caja->parentWidget(), m_global.ManejaAreas);
    MostrarCampo(AreaDet->Caja->parentWidget(), m_global.AreasMultinivel);
    MostrarIniciales();
}

// Creates a line box bound to a column of the line dataset. The caption given here can be replaced
// later: MostrarSegundosLibros looks up the label of DBVALCOMPNIIF in the form layout.
ui::DBEdit* TEntradas::EditorLinea(const char* nombre, const char* campo, const QString& etiqueta) {
    auto* e = new ui::DBEdit(pnCamposDe);
    e->setObjectName(QString::fromLatin1(nombre));
    e->setField(&Reglas().Documento().DLineas, QString::fromLatin1(campo));
    AgregarCampoDe(etiqueta, e);
    return e;
}

// Sets the columns, captions and boxes of the second set of books from GAF_GTIPOEMPRESA. "O" hides
// them, "E" names them NICSP, and any other value, an empty one included, names them NIIF. With
// "E" the header list gains "Total NICSP" and the line list "Valor NICSP". Both column lists are
// built afresh, so repeated calls add no duplicates.
void TEntradas::MostrarSegundosLibros() {
    const QString tipo = m_global.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA")).trimmed();
    const bool hay = tipo != u"O";
    const QString libro = tipo == u"E" ? QStringLiteral("NICSP") : QStringLiteral("NIIF");
    QList<ui::GridColumn> cabecera{{QStringLiteral("CODPREFIJO"), QStringLiteral("Prefijo")},
                                   {QStringLiteral("NUMERO"), QStringLiteral("Número")},
                                   {QStringLiteral("FECHA"), QStringLiteral("Fecha")},
                                   {QStringLiteral("nomdestino"), QStringLiteral("Destino")},
                                   {QStringLiteral("COSTOT"), QStringLiteral("Total")}};
    QList<ui::GridColumn> lineas{{QStringLiteral("codmat"), QStringLiteral("Código")},
                                 {QStringLiteral("desmat"), QStringLiteral("Artículo")},
                                 {QStringLiteral("COSTOU"), QStringLiteral("Valor")}};
    if (hay) {
        cabecera.append({QStringLiteral("COSTOTNIIF"), QStringLiteral("Total ") + libro});
        lineas.append({QStringLiteral("COSTOUNIIF"), QStringLiteral("Valor ") + libro});
    }
    // Added after the optional columns so that these stay at the right end of their lists with or
    // without second books.
    cabecera.append({QStringLiteral("FECHASENTAD"), QStringLiteral("Asentada")});
    lineas.append({QStringLiteral("nomProveedor"), QStringLiteral("Proveedor")});
    DBGdDatos->setColumns(cabecera);
    DBGdDatosDe->setColumns(lineas);
    // The casts and the label lookup give null when the panel has another layout or the box has no
    // label of its own; the caption then stays as it was.
    if (auto* f = qobject_cast<QFormLayout*>(pnCampos->layout()))
        if (auto* etiqueta = qobject_cast<QLabel*>(f->labelForField(DBCostotNiif)))
            etiqueta->setText(QStringLiteral("Vr. Total ") + libro);
    if (auto* f = qobject_cast<QFormLayout*>(pnCamposDe->layout()))
        if (auto* etiqueta = qobject_cast<QLabel*>(f->labelForField(DBVALCOMPNIIF)))
            etiqueta->setText(QStringLiteral("Valor compra ") + libro);
    MostrarCampo(DBCostotNiif, hay);
    MostrarCampo(DBVALCOMPNIIF, hay);
}

// Shows the warehouse service as the destination. The variable holds a service code, while
// MostrarId takes an id, so BuscarCampo first finds SERVICIOID in SERVICIO by CODSERVI.
void TEntradas::MostrarBodega() {
    Servicio->MostrarId(m_global, m_global.BuscarCampo(m_global.LeeVariable(QStringLiteral("GAF_SERBODEGA")).trimmed(),
                                                       QStringLiteral("SERVICIO"), QStringLiteral("SERVICIOID"),
                                                       QStringLiteral("CODSERVI")));
}

// Reads the number box rather than the dataset, so a number still being typed already counts. The
// test is case-sensitive after trimming: " INI004" is an opening entry, "ini004" is not.
bool TEntradas::Inicial() const {
    return EdCampo1->text().trimmed().startsWith(QStringLiteral("INI"));
}

void TEntradas::MostrarIniciales() {
    const bool inicial = Inicial();
    const bool segundos = m_global.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA")).trimmed() != u"O";
    // The NIIF depreciation needs second books as well as an opening number. For INI004 with
    // company type "O", five of the six boxes show; for number 125, none do.
    for (ui::DBEdit* e : m_iniciales)
        MostrarCampo(e, inicial && (e != DBDepreciacionNiif || segundos));
}

void TEntradas::FormShow() {
    TfrmDocumento::FormShow();
    // The constructor has already done this, but the variable may have changed since, so it is
    // read again at each showing.
    MostrarSegundosLibros();
}

void TEntradas::ActualizaLookup() {
    // Remembered before the reset to the first kind, because a new entry has no stored TIPOSAL
    // from which to recover the user's choice.
    const int tipo = cmbtipo->currentIndex();
    cmbtipo->setCurrentIndex(0);
    TfrmDocumento::ActualizaLookup();
    const data::ClientDataSet& ds = Reglas().Documento().Cabecera;
    // A header without TRANSAID counts as no header, even if the dataset has a row.
    const bool hay = ds.isActive() && !ds.isEmpty() && !ds.value(u"TRANSAID").isNull();
    if (!hay) {
        MostrarBodega();
        // During an insertion the lookups can be refreshed without losing the chosen kind; in any
        // other state without a header the box stays on the first one.
        if (DataSet() && DataSet()->state() == data::State::Insert)
            cmbtipo->setCurrentIndex(tipo);
    } else {
        const QString titulo = TituloSubtipo(TTipoMov::EN, ds.value(u"TIPOSAL").toString().trimmed());
        // findText returns -1 for a title that is not in the list, and max turns that into 0, the
        // first kind.
        cmbtipo->setCurrentIndex(std::max(0, cmbtipo->findText(titulo)));
    }
    m_tipoAnterior = cmbtipo->currentIndex();
}

// The principal's box is not bound to the dataset, so it is cleared and filled again from
// MATIDPRINCIPAL; without the clearing, the code of the previous line would remain. It can be
// typed in just when the line has an asset and COMPONENTE is "S".
void TEntradas::ActualizaLookupDe() {
    TfrmDocumento::ActualizaLookupDe();
    EdArticuloPrincipal->clear();
    const data::ClientDataSet& ds = Reglas().Documento().Lineas;
    const bool hay = ds.isActive() && !ds.isEmpty() && !ds.value(u"MATID").isNull();
    const bool componente = hay && ds.value(u"COMPONENTE").toString().trimmed() == u"S";
    if (hay && !ds.value(u"MATIDPRINCIPAL").isNull())
        EdArticuloPrincipal->setText(m_global
                                         .BuscarCampo(ds.value(u"MATIDPRINCIPAL").toString(),
                                                      QStringLiteral("MATERIAL"), QStringLiteral("CODIGO"),
                                                      QStringLiteral("MATID"))
                                         .trimmed());
    EdArticuloPrincipal->setEnabled(componente);
    BtnArticuloPrincipal->setEnabled(componente);
    // The opening boxes depend on the header's number, so they are reviewed with the line too.
    MostrarIniciales();
}

void TEntradas::DBNavigatorBeforeAction(ui::NavigateButton boton) {
    // The kind shown before the action, which a new entry keeps.
    m_tipoAnterior = cmbtipo->currentIndex();
    cmbtipo->setEnabled(false);
    TfrmDocumento::DBNavigatorBeforeAction(boton);
}

void TEntradas::DBNavigatorClick(ui::NavigateButton boton) {
    using B = ui::NavigateButton;
    // Copied before the base call, because ActualizaLookup overwrites m_tipoAnterior and may run
    // as part of it.
    const int tipo = m_tipoAnterior;
    TfrmDocumento::DBNavigatorClick(boton);
    // Done after the base call, so the destination ends up locked whatever that call did to the
    // header boxes.
    Servicio->Caja->setReadOnly(true);
    Servicio->Boton->setEnabled(false);
    // A new entry starts with the warehouse as destination, no receiver and the kind of the entry
    // shown before it.
    if (boton == B::Insert) {
        MostrarBodega();
        Recibido->Limpiar();
        cmbtipo->setCurrentIndex(tipo);
        cmbtipo->setEnabled(true);
    } else if (boton == B::Edit) {
        cmbtipo->setEnabled(true);
    }
}

void TEntradas::AlEditar() {
    TfrmDocumento::AlEditar();
    cmbtipo->setEnabled(true);
}

// On insertion the principal stays closed until the component box is ticked. On edit its state is
// left as ActualizaLookupDe set it for the current line. Any other button closes the component box
// and, outside list mode, reloads the line's lookups so that text typed but not saved does not
// linger.
void TEntradas::DBNavigatorDeClick(ui::NavigateButton boton) {
    using B = ui::NavigateButton;
    TfrmDocumento::DBNavigatorDeClick(boton);
    if (boton == B::Insert) {
        EdArticuloPrincipal->clear();
        DBChkComponente->setEnabled(true);
        EdArticuloPrincipal->setEnabled(false);
        BtnArticuloPrincipal->setEnabled(false);
    } else if (boton == B::Edit) {
        DBChkComponente->setEnabled(true);
    } else {
        if (!ModoListaDe())
            ActualizaLookupDe();
        DBChkComponente->setEnabled(false);
    }
}

// Ticking or unticking changes just whether the principal can be entered; the code in the box is
// left as it is.
void TEntradas::DBChkComponenteClick() {
    const bool marcado = DBChkComponente->isChecked();
    EdArticuloPrincipal->setEnabled(marcado);
    BtnArticuloPrincipal->setEnabled(marcado);
}

void TEntradas::BtnArticuloPrincipalClick() {
    if (!EditandoDe())
        return;
    const interaction::ModalResult r = interaction::service().showModal(QStringLiteral("TMaterial"), {});
    // The focus goes back before the result is examined, so it returns to the box after a
    // cancelled search too.
    EdArticuloPrincipal->setFocus();
    const QString codigo = r.values.value(QStringLiteral("codigo")).toString().trimmed();
    if (codigo.isEmpty())
        return;
    // A code that EsPrincipal rejects leaves the previous text in place.
    if (m_datos.ReglasEntradas().EsPrincipal(codigo))
        EdArticuloPrincipal->setText(codigo);
}

void TEntradas::CajaSalida(TCajaCodigo& caja) {
    TfrmDocumento::CajaSalida(caja);
    // The destination proposes its responsible as the receiver when none is typed.
    if (&caja != Servicio || !Editando() || caja.Caja->text().trimmed().isEmpty() ||
        !Recibido->Caja->text().trimmed().isEmpty())
        return;
    const auto responsable = Reglas().ResponsableServicio(caja.Caja->text());
    // The optional holds a code and a name; a service without a responsible leaves both the box
    // and its label empty.
    Recibido->Caja->setText(responsable ? responsable->first : QString());
    if (Recibido->Etiqueta)
        Recibido->Etiqueta->setText(responsable ? responsable->second : QString());
}

// The destination has no selector. The supplier and the two areas open theirs here, the supplier
// with the "otros" argument and the areas with the box's own arguments; every other box goes to
// the base form.
void TEntradas::AbrirSelector(TCajaCodigo& caja) {
    if (&caja == Servicio)
        return;
    if (&caja == Proveedor || &caja == AreaAdm || &caja == AreaDet) {
        // The header's area needs the header in edit, while the line's area and the supplier need
        // the line in edit.
        const bool linea = &caja != AreaAdm;
        if (!(linea ? EditandoDe() : Editando()))
            return;
        caja.AbrirSelector(m_global, &caja == Proveedor
                                         ? QVariantMap{{QStringLiteral("terceros"), QStringLiteral("otros")}}
                                         : caja.ArgumentosCodigo());
        // A picked code goes through the same steps as a typed one whose box is left.
        CajaSalida(caja);
        return;
    }
    TfrmDocumento::AbrirSelector(caja);
}

// Inserts into the entry the assets that NoEnServicio returns, when the rules permit it. The total
// and the lines are refreshed even if they do not, as long as there is a header, and the focus
// returns to the list in all cases.
void TEntradas::BtnImportarClick() {
    // Taken first, so the import and the refresh work on the same header.
    const QString id = Reglas().Id();
    if (Reglas().PermiteImportar()) {
        TImportarBienes bienes(m_global);
        bienes.Accion = QStringLiteral("INSERTAR");
        bienes.IdDocumento = id;
        bienes.Insertar(bienes.NoEnServicio());
    }
    if (!id.isEmpty()) {
        // The total is stored from the lines before the line dataset is read again.
        ActualizarTot(id);
        DataSetDe()->refresh();
    }
    EnfocarLista();
}

// Opens the distribution of the current line among its components. It stops when the rules refuse,
// given whether the entry is posted, or when there is no stored line to distribute.
void TEntradas::MenuItem1Click() {
    if (!m_datos.ReglasEntradas().PermiteComponentes(Reglas().Asentado()))
        return;
    const data::ClientDataSet& lineas = Reglas().Documento().Lineas;
    if (!lineas.isActive() || lineas.isEmpty() || lineas.value(u"DETRANSAID").isNull())
        return;
    const QVariant detalle = lineas.value(u"DETRANSAID");
    // The component rows are opened for this line before the form that shows them; entry 125 gives
    // the title "Entrada:125".
    m_datos.AbrirComponentes(detalle);
    interaction::service().showModal(
        QStringLiteral("TDeEntradaActComp"),
        {{QStringLiteral("idDetalle"), detalle},
         {QStringLiteral("titulo"), QString(QStringLiteral("Entrada:") + DataSet()->value(u"NUMERO").toString())}});
}

void TEntradas::BtnArchivoAbrirClick() {
    if (!Editando())
        return;
    interaction::FileRequest pedido;
    pedido.title = QStringLiteral("Abrir Archivos Imagenes de Novedades");
    pedido.filters = {QStringLiteral("Todos (*.pdf *.doc *.docx *.xls *.xlsx *.jpeg *.jpg *.bmp *.png *.ico)"),
                      QStringLiteral("PDF (*.pdf)"),
                      QStringLiteral("OFFICE (*.doc *.docx *.xls *.xlsx)"),
                      QStringLiteral("JPG (*.jpeg *.jpg)"),
                      QStringLiteral("Bitmaps (*.bmp)"),
                      QStringLiteral("PINGs (*.png)"),
                      QStringLiteral("Icons (*.ico)")};
    const std::optional<QString> ruta = interaction::service().chooseFile(pedido);
    DBArchivo->setFocus();
    // A cancelled choice leaves the previously picked path and the file name untouched.
    if (!ruta)
        return;
    // The full path keeps its case because the save needs it to find the file, whereas the column
    // gets the bare name in capitals: /tmp/Factura 12.pdf is stored as FACTURA 12.PDF.
    Reglas().Documento().Ventana.ArchivoElegido = ruta->trimmed();
    DataSet()->setValue(u"ARCHIVO", QFileInfo(ruta->trimmed()).fileName().toUpper());
}

void TEntradas::BtnArchivoClick() {
    // The picked path goes along with the name, since during an edit the chosen file may not have
    // been stored yet.
    m_datos.ReglasEntradas().AbrirArchivo(DBArchivo->text(), Reglas().Documento().Ventana.ArchivoElegido, Editando());
    DBArchivo->setFocus();
}

void TEntradas::Imprimir() {
    ImprimirDocumento(UImpresion::AbrirReporteEntrada, QStringLiteral("RepAF_Entrada.fr3"),
                      QStringLiteral("Entrada del Activo al Servicio - RepAF_Entrada.fr3"), QString(), true,
                      [this](const data::ClientDataSet& ds) { return UImpresion::VariablesEntrada(m_global, ds); });
}

// In the DBRegistro memo, Return saves just when the cursor is at position 0, as in an empty memo;
// further on it goes to the base form. When areas are managed it does not save there, because the
// area box is still to come.
bool TEntradas::CampoKeyDown(QWidget* campo, QKeyEvent* tecla) {
    // Without the header area the memo saves; Return in the file name saves.
    if (Editando() && EsRetorno(tecla) &&
        (campo == DBArchivo ||
         (campo == DBRegistro && !m_global.ManejaAreas && DBRegistro->textCursor().position() == 0))) {
        DBNavigator->btnClick(ui::NavigateButton::Post);
        return true;
    }
    return TfrmDocumento::CampoKeyDown(campo, tecla);
}

bool TEntradas::CampoDeKeyDown(QWidget* campo, QKeyEvent* tecla) {
    // In an entry that is not an opening one the destination service saves the line.
    if (EditandoDe() && EsRetorno(tecla) && campo == ServicioSal->Caja && !Inicial()) {
        // The key arrives while the box still has the focus, so its leaving steps are run by hand;
        // otherwise the line could be posted without the service just typed. An opening entry goes
        // on to its extra value boxes instead.
        CajaSalida(*ServicioSal);
        DBNavigatorDe->btnClick(ui::NavigateButton::Post);
        return true;
    }
    return TfrmDocumento::CampoDeKeyDown(campo, tecla);
}

// Fills values when a line box loses the focus, then lets the base form handle the event as well.
bool TEntradas::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && EditandoDe()) {
        data::ClientDataSet& ds = *DataSetDe();
        // The purchase value is proposed as the NIIF one while that is null: 500 gives 500, but a
        // NIIF value already present is kept.
        if (watched == DBCostou && ds.value(u"COSTOUNIIF").isNull())
            ds.setValue(u"COSTOUNIIF", ds.value(u"COSTOU"));
        // A first-books opening value left empty reads 0.
        auto* inicial = qobject_cast<ui::DBEdit*>(watched);
        // The cast gives null for widgets that are not DBEdit. DBDepreciacionNiif is excluded, so
        // its empty value stays null instead of becoming 0.
        if (inicial && inicial != DBDepreciacionNiif && m_iniciales.contains(inicial) &&
            ds.value(inicial->link().fieldName()).isNull())
            ds.setValue(inicial->link().fieldName(), 0.0);
    }
    return TfrmDocumento::eventFilter(watched, event);
}

void RegistrarEntradas(TVentanas& ventanas, TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos) {
    // The factory runs after this function has returned and keeps references to global, globalAC
    // and datos, so these must live as long as the registration. The form gets an empty posting
    // routine and belongs to padre.
    ventanas.Registrar(QStringLiteral("TEntradas"), [&global, &globalAC, &datos](QWidget* padre) {
        return new TEntradas(global, globalAC, datos, {}, padre);
    });
}
