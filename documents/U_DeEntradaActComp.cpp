/*
 * Edits the components of one entry line in a dialog bound to the data module's component dataset.
 * The caller sets IdDetalle before showing it; FormShow then opens that line's rows, asks the
 * rules what kind of asset it is and shows the boxes that suit it. Navigator actions pass through
 * DBNavigatorBeforeAction, which throws Abort to stop one, and CampoKeyDown turns keys into the
 * same navigator clicks. The condition and method combos are not bound to the dataset, so
 * ActualizaLookup has to copy the current row into them after the form's own actions.
 */
#include "documents/U_DeEntradaActComp.h"

#include "app/U_TeclasDialogo.h"
#include "documents/U_CajasInmueble.h"

#include "documents/U_DatosDocumentos.h"
#include "documents/U_ReglasEntradas.h"
#include "documents/U_VentanaDocumento.h"

#include "app/U_GlobalC.h"
#include "platform/data/ClientDataSet.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>

#include <memory>

namespace {

const QString kTitulo = QStringLiteral("Distribuir por Componentes");
// The combo is filled from this list and ActualizaLookup uses a value's position here as the
// combo's index, so both must keep using the same list.
const QStringList kEstados{QStringLiteral("B"), QStringLiteral("R"), QStringLiteral("M")};
// The order matters: an empty method or "1" selects position 0, "2" position 1 and anything else
// position 2. ActualizaLookup and Unidades spell that mapping out themselves, so moving or adding
// an entry means changing both.
const QStringList kMetodos{QStringLiteral("Por Linea Recta"), QStringLiteral("Por Horas de Trabajo"),
                           QString::fromUtf8("Por Unidades de Producción")};

} // namespace

// The boxes are bound to the source inside datos.Componentes(), and the destructor reaches it
// again, so datos must outlive the dialog.
TDeEntradaActComp::TDeEntradaActComp(TGlobalC& global, TDatosDocumentos& datos, QWidget* parent)
    : TfrmMaestra(global, parent), m_datos(datos) {
    setObjectName(QStringLiteral("TDeEntradaActComp"));
    setWindowTitle(kTitulo);
    setTitulo(kTitulo);
    TComponentesEntrada& c = datos.Componentes();
    Enlazar(&c.Fuente, QStringLiteral("DEENTRADAACTCOMPID"));
    EdCampo1->setReadOnly(true);
    EdCampo1->installEventFilter(this);
    DBGdDatos->setColumns({{QStringLiteral("CODIGOCOMP"), QStringLiteral("Código")},
                           {QStringLiteral("DESMAT"), QStringLiteral("Nombre")},
                           {QStringLiteral("VUTIL"), QStringLiteral("Vida Util")},
                           {QStringLiteral("PORCENTAJEVALOR"), QStringLiteral("Porcentaje Costo")}});
    ColumnasBusqueda({{QStringLiteral("CODIGOCOMP"), QStringLiteral("Codigo")}});

    DBcodigoact = Editor(pnCampos, "DBcodigoact", "CODIGOCOMP", 21);
    DBcodigoact->setUpperCase(true);
    AgregarCampo(QString::fromUtf8("Nuevo Código"), DBcodigoact);
    DBDesmat = Editor(pnCampos, "DBDesmat", "DESMAT", 80);
    AgregarCampo(QStringLiteral("Nombre"), DBDesmat);
    // The members are passed by address and receive their boxes in this call; pagcaract2 and the
    // eight deed boxes cannot be used before it.
    AgregarCampo(QString(), CrearCajasInmueble({&pagcaract2,
                                                {&DBCodidentif, &DBEscritura, &DBNotaria, &DBDepartamento, &DBMunicipio,
                                                 &DBMatricula, &DBArea, &DBCedula}},
                                               pnCampos, &c.Fuente, false));
    DBSerial = Editor(pnCampos, "DBSerial", "SERIAL", 20);
    AgregarCampo(QStringLiteral("Serial"), DBSerial);
    DBCodbarras = Editor(pnCampos, "DBCodbarras", "CODBARRAS", 21);
    AgregarCampo(QString::fromUtf8("Código de Barras: "), DBCodbarras);
    DBModelo = Editor(pnCampos, "DBModelo", "MODELO", 20);
    DBModelo->setUpperCase(true);
    AgregarCampo(QStringLiteral("Modelo"), DBModelo);
    DBMarca = Editor(pnCampos, "DBMarca", "MARCA", 20);
    DBMarca->setUpperCase(true);
    AgregarCampo(QStringLiteral("Marca"), DBMarca);
    DBDescrip = new ui::DBMemo(pnCampos);
    DBDescrip->setObjectName(QStringLiteral("DBDescrip"));
    DBDescrip->setField(&c.Fuente, QStringLiteral("DESCRIP"));
    DBDescrip->setFixedHeight(50);
    // The memo and the two combos are not made by Editor, so each gets its event filter here;
    // without it this form would not see their events.
    DBDescrip->installEventFilter(this);
    AgregarCampo(QStringLiteral("Descrip"), DBDescrip);
    ComboEstado = new QComboBox(pnCampos);
    ComboEstado->setObjectName(QStringLiteral("ComboEstado"));
    ComboEstado->addItems(kEstados);
    ComboEstado->installEventFilter(this);
    AgregarCampo(QStringLiteral("Estado"), ComboEstado);
    CMBDEPRE = new QComboBox(pnCampos);
    CMBDEPRE->setObjectName(QStringLiteral("CMBDEPRE"));
    CMBDEPRE->addItems(kMetodos);
    CMBDEPRE->installEventFilter(this);
    AgregarCampo(QString::fromUtf8("Tipo de Depreciación"), CMBDEPRE);
    // Puts a box and its unit label side by side in one form row. The label comes in by reference
    // because it is created here, while the box must already exist: the layout moves it from
    // pnCampos to the new row widget.
    const auto conUnidad = [this](ui::DBEdit* caja, QLabel*& unidad, const char* nombre) {
        auto* fila = new QWidget(pnCampos);
        auto* h = new QHBoxLayout(fila);
        h->setContentsMargins(0, 0, 0, 0);
        unidad = new QLabel(QStringLiteral("Meses"), fila);
        unidad->setObjectName(QString::fromLatin1(nombre));
        h->addWidget(caja);
        h->addWidget(unidad);
        h->addStretch();
        return fila;
    };
    DBVutil = Editor(pnCampos, "DBVutil", "VUTIL", 7);
    AgregarCampo(QStringLiteral("Vida Util"), conUnidad(DBVutil, lblUnidad, "lblUnidad"));
    DBVutilNiif = Editor(pnCampos, "DBVutilNiif", "VUTILNIIF", 7);
    AgregarCampo(QStringLiteral("Vida Util NIIF"), conUnidad(DBVutilNiif, lblUnidadNiif, "lblUnidadNiif"));
    DBSalvamento = Editor(pnCampos, "DBSalvamento", "SALVAMENTO", 7);
    AgregarCampo(QStringLiteral("Valor Salvamento"), DBSalvamento);
    DBSalvamentoNiif = Editor(pnCampos, "DBSalvamentoNiif", "SALVAMENTONIIF", 7);
    AgregarCampo(QStringLiteral("Valor Residual NIIF"), DBSalvamentoNiif);
    DBGarantia = Editor(pnCampos, "DBGarantia", "TGARANTIA", 11);
    AgregarCampo(QString::fromUtf8("Garantía    (Meses)"), DBGarantia);
    DBPorcentaje = Editor(pnCampos, "DBPorcentaje", "PORCENTAJEVALOR", 11);
    AgregarCampo(QStringLiteral("Porcentaje  sobre el costo %"), DBPorcentaje);
    // The signal activated comes from a choice by the user only, so the setCurrentIndex calls in
    // ActualizaLookup do not run this.
    connect(CMBDEPRE, &QComboBox::activated, this, [this] {
        // The labels follow the stored method, so a new one shows once the row is saved.
        const data::ClientDataSet* ds = DataSet();
        Unidades(ds && ds->isActive() && !ds->isEmpty() ? ds->value(u"TIPODEPRE").toString().trimmed() : QString());
    });
    // The component data outlives this window and reaches it through these two members. The focus
    // goes to the grid in list mode and to the search box otherwise.
    c.Vista = this;
    c.Enfocar = [this] {
        if (ModoLista())
            DBGdDatos->setFocus();
        else
            EdBuscar->setFocus();
    };
}

// Both members hold this window's address, Enfocar through its captured pointer, so they are
// emptied before the window goes; a later call would otherwise reach a destroyed object.
TDeEntradaActComp::~TDeEntradaActComp() {
    TComponentesEntrada& c = m_datos.Componentes();
    c.Vista = nullptr;
    c.Enfocar = {};
}

// Binds a box to a field of the component source. A length of 0, the default, sets no limit here.
ui::DBEdit* TDeEntradaActComp::Editor(QWidget* padre, const char* nombre, const char* campo, int largo) {
    ui::DBEdit* e = EditorCampo(padre, nombre, &m_datos.Componentes().Fuente, campo);
    if (largo > 0)
        e->setMaxLength(largo);
    return e;
}

// Takes the stored method code, not the combo's position, and gives both useful lives the same
// unit: "" or "1" shows "Meses", "2" shows "Horas" and "3" falls through to "Unidades".
void TDeEntradaActComp::Unidades(const QString& metodo) {
    const QString unidad = metodo.isEmpty() || metodo == u"1" ? QStringLiteral("Meses")
                           : metodo == u"2"                   ? QStringLiteral("Horas")
                                                              : QStringLiteral("Unidades");
    lblUnidad->setText(unidad);
    lblUnidadNiif->setText(unidad);
}

// Reads nothing from a closed or empty dataset; the method then counts as empty, which selects the
// straight line and "Meses". A condition outside kEstados gives index -1 and leaves the combo's
// choice as it is. With method "2" the combo goes to position 1 and the labels to "Horas".
void TDeEntradaActComp::ActualizaLookup() {
    const data::ClientDataSet* ds = DataSet();
    const bool hay = ds && ds->isActive() && !ds->isEmpty();
    const QString estado = hay ? ds->value(u"ESTADO").toString().trimmed() : QString();
    if (const qsizetype i = kEstados.indexOf(estado); i >= 0)
        ComboEstado->setCurrentIndex(static_cast<int>(i));
    const QString metodo = hay ? ds->value(u"TIPODEPRE").toString().trimmed() : QString();
    CMBDEPRE->setCurrentIndex(metodo.isEmpty() || metodo == u"1" ? 0 : metodo == u"2" ? 1 : 2);
    Unidades(metodo);
}

// The rows are opened before the lookups are refreshed, since ActualizaLookup reads the current
// one. As the dialog is kept between calls, the layout is worked out again at each showing.
void TDeEntradaActComp::FormShow() {
    TfrmMaestra::FormShow();
    m_datos.AbrirComponentes(IdDetalle);
    if (!IdDetalle.isNull()) {
        // A movable asset ("M") or one without a type hides the deed group and real estate ("I")
        // shows it. The rest of the form reads this choice back from the group's own hidden flag.
        const QString tipo = m_datos.ReglasEntradas().TipoBienDeLinea(IdDetalle);
        if (tipo == u"M" || tipo.isEmpty())
            pagcaract2->hide();
        else if (tipo == u"I")
            pagcaract2->show();
    }
    // isHidden tells what was asked of the group itself, whereas isVisible would also depend on
    // its parents being on screen. Hiding the whole row takes its label and spacing away too.
    if (auto* f = qobject_cast<QFormLayout*>(pnCampos->layout()))
        f->setRowVisible(pagcaract2, !pagcaract2->isHidden());
    // Serial, bar code, model and brand take the place of the deed group: their rows show exactly
    // when it is hidden. Orden makes the same choice.
    for (ui::DBEdit* e : {DBSerial, DBCodbarras, DBModelo, DBMarca})
        if (auto* f = qobject_cast<QFormLayout*>(pnCampos->layout()))
            f->setRowVisible(e, pagcaract2->isHidden());
    elegirColumna(0);
    ActualizaLookup();
}

void TDeEntradaActComp::btnListaClick() {
    TfrmMaestra::btnListaClick();
    ActualizaLookup();
}

void TDeEntradaActComp::DBNavigatorBeforeAction(ui::NavigateButton boton) {
    TfrmMaestra::DBNavigatorBeforeAction(boton);
    using B = ui::NavigateButton;
    const TReglasEntradas& reglas = m_datos.ReglasEntradas();
    // Once the line is posted its components can no longer be added, changed or removed; Abort
    // stops the action before the navigator carries it out.
    if ((boton == B::Insert || boton == B::Delete || boton == B::Edit) && reglas.LineaAsentada(IdDetalle))
        throw data::Abort();
    if (boton != B::Post)
        return;
    const QString propuesto = DataSet()->value(u"CODIGOCOMP").toString().trimmed();
    // The rules answer with no code, the same code or another one, and only the same one lets the
    // save go on. If "A10" is typed and "A11" comes back, the row takes "A11" and this save stops
    // with the focus on the code, so the user sees the change; the next save passes if the rules
    // return "A11" unchanged.
    const std::optional<QString> codigo = reglas.ValidarCodigoActivo(reglas.CodigoActivoDeLinea(IdDetalle), propuesto);
    if (!codigo || *codigo != propuesto) {
        DBcodigoact->setFocus();
        if (codigo)
            DataSet()->setValue(u"CODIGOCOMP", *codigo);
        throw data::Abort();
    }
}

void TDeEntradaActComp::DBNavigatorClick(ui::NavigateButton boton) {
    TfrmMaestra::DBNavigatorClick(boton);
    using B = ui::NavigateButton;
    // Insert and edit leave the combos alone and start typing at the code; the other buttons may
    // leave a different row current, so the combos are read again.
    if (boton == B::Insert || boton == B::Edit)
        DBcodigoact->setFocus();
    else
        ActualizaLookup();
}

bool TDeEntradaActComp::AplicarFiltro(const QString& texto) {
    const bool hallado = m_datos.ReglasEntradas().BuscarComponentes(m_datos.Componentes(), texto);
    if (ModoLista())
        lbltitulo->clear();
    return hallado;
}

void TDeEntradaActComp::bbtnBuscarClick() {
    TfrmMaestra::bbtnBuscarClick();
    ActualizaLookup();
}

// The order in which Enter walks the boxes. It must leave out the hidden ones, because
// CampoKeyDown gives the focus to the next entry without testing it.
QList<QWidget*> TDeEntradaActComp::Orden() const {
    QList<QWidget*> orden{DBcodigoact, DBDesmat};
    if (!pagcaract2->isHidden())
        orden << DBCodidentif << DBEscritura << DBNotaria << DBDepartamento << DBMunicipio << DBMatricula << DBArea
              << DBCedula;
    else
        orden << DBSerial << DBCodbarras << DBModelo << DBMarca;
    orden << DBDescrip << ComboEstado << CMBDEPRE << DBVutil << DBVutilNiif << DBSalvamento << DBSalvamentoNiif
          << DBGarantia << DBPorcentaje;
    return orden;
}

bool TDeEntradaActComp::CampoKeyDown(QWidget* campo, QKeyEvent* tecla) {
    if (!Editando())
        return TfrmMaestra::CampoKeyDown(campo, tecla);
    const int k = tecla->key();
    if (k == Qt::Key_Escape) {
        DBNavigator->btnClick(ui::NavigateButton::Cancel);
        return true;
    }
    // The percentage is the last box, so Enter saves there instead of moving on. This test stands
    // before the walk through Orden.
    if (campo == DBPorcentaje && (EsRetorno(tecla) || k == Qt::Key_F11)) {
        DBNavigator->btnClick(ui::NavigateButton::Post);
        return true;
    }
    // F11 in the guarantee goes to the percentage rather than saving, so this must come before the
    // general F11 case below.
    if (campo == DBGarantia && k == Qt::Key_F11) {
        DBPorcentaje->setFocus();
        return true;
    }
    if (k == Qt::Key_F11) {
        DBNavigator->btnClick(ui::NavigateButton::Post);
        return true;
    }
    // Inside the memo's text Enter is left to the memo, which breaks the line. In a movable asset
    // Enter on the name goes to the serial; in real estate it goes to the first deed box.
    if (EsRetorno(tecla)) {
        // The memo is left only from its very beginning.
        if (campo == DBDescrip && DBDescrip->textCursor().position() != 0)
            return false;
        const QList<QWidget*> orden = Orden();
        const qsizetype i = orden.indexOf(campo);
        if (i >= 0 && i + 1 < orden.size()) {
            orden.at(i + 1)->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return TfrmMaestra::CampoKeyDown(campo, tecla);
}

bool TDeEntradaActComp::eventFilter(QObject* watched, QEvent* event) {
    // The key box passes the focus on to the code while that can be typed.
    if (watched == EdCampo1 && event->type() == QEvent::FocusIn && DBcodigoact->isEnabled() && Editando())
        DBcodigoact->setFocus();
    return TfrmMaestra::eventFilter(watched, event);
}

void RegistrarDeEntradaActComp(interaction::ModalWindows& ventanas, TGlobalC& global, TDatosDocumentos& datos) {
    // The lambda holds a shared pointer because a unique one would make it impossible to copy; its
    // copies then share one dialog, which lives as long as the last of them. global and datos are
    // held by reference and must outlive the registration.
    auto dialogo = std::make_shared<std::unique_ptr<TDeEntradaActComp>>();
    ventanas.add(QStringLiteral("TDeEntradaActComp"), [dialogo, &global, &datos](const QVariantMap& a) {
        if (!*dialogo)
            *dialogo = std::make_unique<TDeEntradaActComp>(global, datos);
        TDeEntradaActComp& d = **dialogo;
        // Set before exec, since FormShow reads it. A missing argument gives a null value, and
        // FormShow then skips the question about the asset's type.
        d.IdDetalle = a.value(QStringLiteral("idDetalle"));
        const QString titulo = a.value(QStringLiteral("titulo")).toString();
        // The caption is set at every call, so one given by an earlier caller does not stay on the
        // kept dialog.
        d.setWindowTitle(titulo.isEmpty() ? kTitulo : titulo);
        const bool aceptado = d.exec() == QDialog::Accepted;
        return interaction::ModalResult{aceptado, {}};
    });
}
