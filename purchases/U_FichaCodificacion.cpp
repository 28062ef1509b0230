/*
 * Builds an asset coding form on the base of TfrmMaestra: the constructor lays out the boxes in a
 * four-column grid and binds them to the data source it is given. The state and depreciation
 * combos and the unit labels are not bound to fields, so ActualizaLookup reloads them from the
 * current record after a search, a list click, a copy or a navigator action. While a record is
 * being edited, CampoKeyDown turns Return, Escape and F11 into moves along the field order or
 * navigator clicks. The form registers itself in the coding window on construction and withdraws
 * on destruction.
 */
#include "purchases/U_FichaCodificacion.h"

#include "purchases/U_CodificacionCompras.h"

#include "app/U_TeclasDialogo.h"
#include "documents/U_CajasInmueble.h"
#include "documents/U_VentanaDocumento.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBNavigator.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>

namespace {

// The positions must match the results of IndiceDepreciacion, which are used directly as combo
// indexes.
const QStringList kDepreciacionesFicha{QStringLiteral("Por Linea Recta"), QStringLiteral("Por Horas de Trabajo"),
                                       QString::fromUtf8("Por Unidades de Producción")};

// Empty and "1" give 0, "2" gives 1 and anything else gives 2, so the result always fits the
// three-entry lists it indexes. The comparison is exact, which is why ActualizaLookup trims the
// field first.
int IndiceDepreciacion(const QString& tipo) {
    return tipo.isEmpty() || tipo == u"1" ? 0 : tipo == u"2" ? 1 : 2;
}

} // namespace

// The destructor writes to `ventana` again, so that object must outlive the form.
TFichaCodificacion::TFichaCodificacion(TGlobalC& global, TCodificacionCompras& reglas, TVentanaCodificacion& ventana,
                                       data::DataSource& fuente, const QString& llave, const QString& campoCodigo,
                                       QWidget* parent)
    : TfrmMaestra(global, parent), m_reglas(reglas), m_ventana(ventana), m_fuente(fuente) {
    setFixedSize(820, 640);
    Centrar();
    Enlazar(&fuente, llave);
    EdCampo1->setReadOnly(true);
    auto* ficha = new QWidget(pnCampos);
    ficha->setObjectName(QStringLiteral("pnFicha"));
    // The rows keep their own height; the panel's spare room stays below them.
    ficha->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_grilla = new QGridLayout(ficha);
    m_grilla->setContentsMargins(0, 0, 0, 0);
    // Captions sit in columns 0 and 2 and boxes in 1 and 3; only the boxes share the spare width.
    m_grilla->setColumnStretch(1, 1);
    m_grilla->setColumnStretch(3, 1);
    AgregarCampo(QString(), ficha);

    // The Latin-1 buffer is a temporary that dies at the end of this statement, so the field name
    // pointer may be used only during the call.
    DBcodigoact = Editor("DBcodigoact", campoCodigo.toLatin1().constData(), 21);
    DBcodigoact->setUpperCase(true);
    Poner(0, 0, QString::fromUtf8("Nuevo Código"), DBcodigoact);
    edNombre = Editor("edNombre", "DESMAT", 80);
    Poner(1, 0, QStringLiteral("Nombre"), edNombre);

    // The addresses passed here receive the panel and its eight boxes, so this must run before
    // MostrarInmueble or OrdenFicha uses them.
    m_grilla->addWidget(CrearCajasInmueble({&pagcaract2,
                                            {&DBCodidentif, &DBEscritura, &DBNotaria, &DBDepartamento, &DBMunicipio,
                                             &DBMatricula, &DBArea, &DBCedula}},
                                           ficha, &fuente, true),
                        2, 0, 1, 4);

    DBserial = Editor("DBserial", "SERIAL", 20);
    Poner(3, 0, QStringLiteral("Serial"), DBserial);
    dbCODBARRAS = Editor("dbCODBARRAS", "CODBARRAS", 21);
    Poner(3, 2, QString::fromUtf8("Código de Barras: "), dbCODBARRAS);
    DBModelo = Editor("DBModelo", "MODELO", 20);
    DBModelo->setUpperCase(true);
    Poner(4, 0, QStringLiteral("Modelo"), DBModelo);
    DBMarca = Editor("DBMarca", "MARCA", 20);
    DBMarca->setUpperCase(true);
    Poner(4, 2, QStringLiteral("Marca"), DBMarca);
    DBDescrip = new ui::DBMemo(this);
    DBDescrip->setObjectName(QStringLiteral("DBDescrip"));
    DBDescrip->setField(&fuente, QStringLiteral("DESCRIP"));
    DBDescrip->setFixedHeight(48);
    Poner(5, 0, QStringLiteral("Descrip"), DBDescrip, 3);
    ComboEstado = new QComboBox(this);
    ComboEstado->setObjectName(QStringLiteral("ComboEstado"));
    // Each item carries its code as data, which is how ActualizaLookup finds it from ESTADO.
    for (const TEstadoActivo& e : EstadosActivo())
        ComboEstado->addItem(e.nombre, e.codigo);
    Poner(6, 0, QStringLiteral("Estado"), ComboEstado);
    CMBDEPRE = new QComboBox(this);
    CMBDEPRE->setObjectName(QStringLiteral("CMBDEPRE"));
    CMBDEPRE->addItems(kDepreciacionesFicha);
    Poner(6, 2, QString::fromUtf8("Tipo de Depreciación"), CMBDEPRE);
    // Puts an edit and its unit label in one row widget. The label is measured with "Unidades"
    // before it is set to "Meses", so that later unit changes do not shift the layout. `unidad` is
    // a reference to the member pointer, which Unidades needs filled.
    const auto conUnidad = [this](ui::DBEdit* caja, QLabel*& unidad, const char* nombre) {
        auto* fila = new QWidget(this);
        auto* h = new QHBoxLayout(fila);
        h->setContentsMargins(0, 0, 0, 0);
        caja->setParent(fila);
        unidad = new QLabel(QStringLiteral("Unidades"), fila);
        unidad->setObjectName(QString::fromLatin1(nombre));
        unidad->setMinimumWidth(unidad->sizeHint().width());
        unidad->setText(QStringLiteral("Meses"));
        h->addWidget(caja);
        h->addWidget(unidad);
        return fila;
    };
    DBVUTIL = Editor("DBVUTIL", "VUTIL", 7);
    Poner(7, 0, QStringLiteral("Vida Util"), conUnidad(DBVUTIL, Label7, "Label7"));
    DBVutilNIIF = Editor("DBVutilNIIF", "VUTILNIIF", 7);
    Poner(7, 2, QStringLiteral("Vida Util NIIF"), conUnidad(DBVutilNIIF, Label10, "Label10"));
    DBSalvamento = Editor("DBSalvamento", "SALVAMENTO", 7);
    Poner(8, 0, QStringLiteral("Valor Salvamento"), DBSalvamento);
    DBSalvamentoNIIF = Editor("DBSalvamentoNIIF", "SALVAMENTONIIF", 7);
    Poner(8, 2, QStringLiteral("Valor Residual NIIF"), DBSalvamentoNIIF);
    DBGarantia = Editor("DBGarantia", "TGARANTIA", 11);
    Poner(9, 0, QString::fromUtf8("Garantía    (Meses)"), DBGarantia);
    // Rows 0 to 9 are taken above; 10 is the first free one.
    m_filaLibre = 10;

    CopiarComo1 = popMenu->addAction(QStringLiteral("Copiar Como"));
    CopiarComo1->setObjectName(QStringLiteral("CopiarComo1"));
    DistribuirComponentes1 = popMenu->addAction(QStringLiteral("Distribuir Componentes"));
    DistribuirComponentes1->setObjectName(QStringLiteral("DistribuirComponentes1"));
    connect(CopiarComo1, &QAction::triggered, this, [this] {
        m_reglas.CopiarComo(ActivoACopiar());
        ActualizaLookup();
        activateWindow();
    });

    // Both registrations point to this form, the second through the captured `this`, so they may
    // not outlast it.
    m_ventana.Vista = this;
    m_ventana.Enfocar = [this] {
        if (ModoLista())
            DBGdDatos->setFocus();
        else
            EdBuscar->setFocus();
    };
}

// Leaves both entries empty, so that nothing reaches the destroyed form through them.
TFichaCodificacion::~TFichaCodificacion() {
    m_ventana.Vista = nullptr;
    m_ventana.Enfocar = {};
}

ui::DBEdit* TFichaCodificacion::Editor(const char* nombre, const char* campo, int largo) {
    ui::DBEdit* e = EditorCampo(this, nombre, &m_fuente, campo);
    e->setMaxLength(largo);
    return e;
}

// The caption goes in `columna` and the box starts one column later, spanning `ancho` columns: the
// memo, at column 0 with 3, covers columns 1 to 3.
void TFichaCodificacion::Poner(int fila, int columna, const QString& etiqueta, QWidget* caja, int ancho) {
    auto* texto = new QLabel(etiqueta, m_grilla->parentWidget());
    texto->setBuddy(caja);
    m_grilla->addWidget(texto, fila, columna);
    m_grilla->addWidget(caja, fila, columna + 1, 1, ancho);
}

void TFichaCodificacion::Unidades(const QString& tipo) {
    const QString unidad = QStringList{QStringLiteral("Meses"), QStringLiteral("Horas"),
                                       QStringLiteral("Unidades")}[IndiceDepreciacion(tipo)];
    Label7->setText(unidad);
    Label10->setText(unidad);
}

// Accepts the full word or the single letter, case-sensitively. The visibility set here also
// decides which fields OrdenFicha includes.
void TFichaCodificacion::MostrarInmueble(const QString& tipoBien) {
    pagcaract2->setVisible(tipoBien == u"Inmueble" || tipoBien == u"I");
}

// Without an active, non-empty dataset both values are empty: depreciation falls back to the first
// entry with "Meses".
void TFichaCodificacion::ActualizaLookup() {
    const data::ClientDataSet* ds = DataSet();
    const bool hay = ds && ds->isActive() && !ds->isEmpty();
    const QString estado = hay ? ds->value(u"ESTADO").toString().trimmed() : QString();
    // A code not in the list leaves the combo's selection as it was.
    if (const int i = ComboEstado->findData(estado); i >= 0)
        ComboEstado->setCurrentIndex(i);
    const QString tipo = hay ? ds->value(u"TIPODEPRE").toString().trimmed() : QString();
    CMBDEPRE->setCurrentIndex(IndiceDepreciacion(tipo));
    Unidades(tipo);
}

void TFichaCodificacion::FormShow() {
    TfrmMaestra::FormShow();
    elegirColumna(0);
}

void TFichaCodificacion::btnListaClick() {
    TfrmMaestra::btnListaClick();
    ActualizaLookup();
}

void TFichaCodificacion::DBNavigatorClick(ui::NavigateButton boton) {
    TfrmMaestra::DBNavigatorClick(boton);
    // Insert and Edit start typing at the code; the other buttons may change the record shown, so
    // the unbound controls are reloaded.
    if (boton == ui::NavigateButton::Insert || boton == ui::NavigateButton::Edit)
        DBcodigoact->setFocus();
    else
        ActualizaLookup();
}

void TFichaCodificacion::bbtnBuscarClick() {
    TfrmMaestra::bbtnBuscarClick();
    ActualizaLookup();
}

QList<QWidget*> TFichaCodificacion::OrdenFicha(const QList<QWidget*>& antes, const QList<QWidget*>& despues) const {
    QList<QWidget*> orden = antes;
    // isHidden reflects the panel's own flag, so the choice holds even before the form is shown.
    if (!pagcaract2->isHidden())
        orden << DBCodidentif << DBEscritura << DBNotaria << DBDepartamento << DBMunicipio << DBMatricula << DBArea
              << DBCedula;
    else
        orden << DBserial << dbCODBARRAS << DBModelo << DBMarca;
    orden << DBDescrip << ComboEstado << CMBDEPRE << DBVUTIL << DBVutilNIIF << DBSalvamento << DBSalvamentoNIIF;
    return orden + despues;
}

bool TFichaCodificacion::AplicarFiltro(const QString& texto) {
    const bool hallado = Buscar(texto);
    if (ModoLista())
        lbltitulo->clear();
    return hallado;
}

// With false, F11 posts the record in CampoKeyDown instead of moving to the next field.
bool TFichaCodificacion::F11Avanza(const QWidget*) const {
    return false;
}

// With false, Space is not consumed and follows the normal path of the key.
bool TFichaCodificacion::Elegir(QWidget*) {
    return false;
}

bool TFichaCodificacion::CampoKeyDown(QWidget* campo, QKeyEvent* tecla) {
    if (!Editando())
        return TfrmMaestra::CampoKeyDown(campo, tecla);
    const int k = tecla->key();
    const QList<QWidget*> orden = Orden();
    qsizetype i = -1;
    // Finds the entry that is or contains the widget with the key; `i` stays -1 when it lies
    // outside the order.
    for (qsizetype n = 0; n < orden.size() && i < 0; ++n)
        if (DentroDe(campo, orden.at(n)))
            i = n;
    if (k == Qt::Key_Escape) {
        DBNavigator->btnClick(ui::NavigateButton::Cancel);
        return true;
    }
    if (k == Qt::Key_Space && i >= 0 && Elegir(orden.at(i)))
        return true;
    const bool avanzar = EsRetorno(tecla) || (k == Qt::Key_F11 && i >= 0 && F11Avanza(orden.at(i)));
    // This comes before the check on `i`, so F11 posts even from a widget outside the order.
    if (k == Qt::Key_F11 && !avanzar) {
        DBNavigator->btnClick(ui::NavigateButton::Post);
        return true;
    }
    if (!avanzar || i < 0)
        return TfrmMaestra::CampoKeyDown(campo, tecla);
    // The memo is left only from its very beginning.
    if (orden.at(i) == DBDescrip && DBDescrip->textCursor().position() != 0)
        return false;
    // Hidden and disabled fields are skipped; with entries 4 and 5 disabled, Return on 3 goes to
    // 6.
    for (qsizetype n = i + 1; n < orden.size(); ++n)
        if (orden.at(n)->isVisibleTo(this) && orden.at(n)->isEnabled()) {
            orden.at(n)->setFocus(Qt::TabFocusReason);
            return true;
        }
    // No usable field follows, so Return on the last one posts the record.
    DBNavigator->btnClick(ui::NavigateButton::Post);
    return true;
}

bool TFichaCodificacion::eventFilter(QObject* watched, QEvent* event) {
    // The key box passes the focus on to the code while that can be typed.
    if (watched == EdCampo1 && event->type() == QEvent::FocusIn && DBcodigoact->isEnabled() && Editando())
        DBcodigoact->setFocus();
    // The base filter still receives the event after the focus has moved.
    return TfrmMaestra::eventFilter(watched, event);
}
