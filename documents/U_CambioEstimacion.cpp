/*
 * Adapts the document window to changes of useful life. The lives sit in plain text boxes outside
 * the data binding, so the code copies them between box and line dataset itself: stored values
 * when the current line changes, proposed ones when an asset is entered. The company type decides
 * whether the second life takes part, and it is read again at each use instead of being cached.
 * The residual life and the period labels appear only after an asset has been accepted and are
 * hidden again on any move to another line.
 */
#include "documents/U_CambioEstimacion.h"

#include "documents/U_ImpresionDocumento.h"
#include "documents/U_ReglasEstimaciones.h"

#include "app/U_GlobalC.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

// A life's text: digits with at most one point.
QValidator* ValidadorVida(QObject* padre) {
    // Every part is optional, so an empty box, "12." and ".5" pass, while "1.2.3" and "-5" are
    // refused.
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), padre);
}

// A null life gives an empty box, which keeps it apart from a stored 0. Fifteen significant digits
// drop binary noise: 120.0 reads "120" and 60.5 reads "60.5".
QString TextoVida(const QVariant& vida) {
    return vida.isNull() ? QString() : QString::number(vida.toDouble(), 'g', 15);
}

} // namespace

TCambioEstimacion::TCambioEstimacion(TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos,
                                     TRutinaAsiento rutina, QWidget* parent)
    : TfrmDocumento(global, globalAC, datos, ParametrosCambioEstimacion(), std::move(rutina), parent) {
    EtiquetaNumero(QStringLiteral("Cambio Nro."));
    TerminarCampos();
    for (QWidget* w : std::initializer_list<QWidget*>{DBCostot, DBCostou, lblSerial})
        MostrarCampo(w, false);
    const auto etiqueta = [this](const char* nombre, const QString& texto) {
        auto* l = new QLabel(texto, pnCamposDe);
        l->setObjectName(QString::fromLatin1(nombre));
        return l;
    };
    // Puts the box and its two period labels in one widget, so the form treats them as a single
    // field and MostrarCampo can hide the whole row.
    const auto fila = [this](QLineEdit* caja, QLabel* texto, QLabel* periodo) {
        auto* w = new QWidget(pnCamposDe);
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(caja);
        h->addWidget(texto);
        h->addWidget(periodo);
        h->addStretch();
        return w;
    };
    EdVUtil = new QLineEdit(pnCamposDe);
    EdVUtil->setObjectName(QStringLiteral("EdVUtil"));
    EdVUtilNicsp = new QLineEdit(pnCamposDe);
    EdVUtilNicsp->setObjectName(QStringLiteral("EdVUtilNicsp"));
    for (QLineEdit* e : {EdVUtil, EdVUtilNicsp}) {
        e->setValidator(ValidadorVida(e));
        e->setMaximumWidth(120);
    }
    lbltextp = etiqueta("lbltextp", QStringLiteral("Periodo:"));
    lblperiodo = etiqueta("lblperiodo", QString());
    Lbtext = etiqueta("Lbtext", QStringLiteral("Periodo:"));
    LbPer = etiqueta("LbPer", QString());
    AgregarCampoDe(QStringLiteral("Nueva Vida Util"), fila(EdVUtil, lbltextp, lblperiodo));
    m_filaNicsp = fila(EdVUtilNicsp, Lbtext, LbPer);
    AgregarCampoDe(QStringLiteral("Nueva Vida Util NICSP"), m_filaNicsp);
    Lb1 = nullptr;
    // The caption is found by asking each form layout of the panel for the label of this row; a
    // layout that does not hold the row answers null. Lb1 stays null if none does, hence the test
    // before it is used.
    for (QFormLayout* f : pnCamposDe->findChildren<QFormLayout*>())
        if (auto* l = qobject_cast<QLabel*>(f->labelForField(m_filaNicsp)))
            Lb1 = l;
    if (Lb1)
        Lb1->setObjectName(QStringLiteral("Lb1"));
    LblVrVURes = etiqueta("LblVrVURes", QString());
    AgregarCampoDe(QStringLiteral("Vr. Vida Util Residual:"), LblVrVURes);
    LblVURes = nullptr;
    // Same search for the residual life's caption, which has to be hidden and shown along with its
    // value.
    for (QFormLayout* f : pnCamposDe->findChildren<QFormLayout*>())
        if (auto* l = qobject_cast<QLabel*>(f->labelForField(LblVrVURes)))
            LblVURes = l;
    if (LblVURes)
        LblVURes->setObjectName(QStringLiteral("LblVURes"));
    OrdenCabecera({DBPrefijo, EdCampo1, DBFecha, DBDetalle, DBRegistro});
    OrdenLinea({EdArticulo, EdVUtil, EdVUtilNicsp});
    BtnEliminar = BotonOpcion("BtnEliminar", QStringLiteral("Eliminar articulos del Cambio de Responsable"));
    connect(BtnEliminar, &QPushButton::clicked, this, [this] { Quitar(); });
    DBGdDatos->setColumns({{QStringLiteral("CODPREFIJO"), QStringLiteral("Prefijo")},
                           {QStringLiteral("NUMERO"), QStringLiteral("Número")},
                           {QStringLiteral("FECHA"), QStringLiteral("Fecha")},
                           {QStringLiteral("DETALLE"), QStringLiteral("Detalle")},
                           {QStringLiteral("FECHASENTAD"), QStringLiteral("Asentada")}});
    // Both calls come last because they use the labels, the row and the LblVURes pointer set
    // above.
    OcultarResiduales();
    TipoEmpresa();
}

// Spaces around the variable are ignored, but the letter must be a capital E; any other value, an
// empty one included, means one set of books.
bool TCambioEstimacion::Nicsp() const {
    return m_global.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA")).trimmed() == u"E";
}

void TCambioEstimacion::TipoEmpresa() {
    const bool nicsp = Nicsp();
    MostrarCampo(m_filaNicsp, nicsp);
    // The list starts from the three fixed columns on each call, so the second life's column is
    // left out again when the company is no longer of type "E".
    QList<ui::GridColumn> columnas{{QStringLiteral("codmat"), QStringLiteral("Código")},
                                   {QStringLiteral("desmat"), QStringLiteral("Artículo")},
                                   {QStringLiteral("VUTIL"), QStringLiteral("Vida Util")}};
    if (nicsp)
        columnas << ui::GridColumn{QStringLiteral("VUTILNICSP"), QStringLiteral("Vida Util NICSP")};
    DBGdDatosDe->setColumns(columnas);
}

// Qt sends ActivationChange on losing activation too; isActiveWindow keeps only the gain.
void TCambioEstimacion::changeEvent(QEvent* event) {
    TfrmDocumento::changeEvent(event);
    // Every activation reads the company type again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        TipoEmpresa();
}

// LblVURes is tested apart because its search in the constructor may find nothing; the other
// labels are always created.
void TCambioEstimacion::OcultarResiduales() {
    for (QLabel* l : {lbltextp, lblperiodo, Lbtext, LbPer, LblVrVURes})
        l->setVisible(false);
    if (LblVURes)
        LblVURes->setVisible(false);
}

void TCambioEstimacion::ActualizaLookupDe() {
    TfrmDocumento::ActualizaLookupDe();
    // Clearing comes before the early return, so a closed or empty dataset, or a line still
    // without an asset, does not keep the lives of the line shown before.
    EdVUtil->clear();
    EdVUtilNicsp->clear();
    OcultarResiduales();
    const data::ClientDataSet& ds = Reglas().Documento().Lineas;
    if (!ds.isActive() || ds.isEmpty() || ds.value(u"MATID").isNull())
        return;
    EdVUtil->setText(TextoVida(ds.value(u"VUTIL")));
    if (Nicsp())
        EdVUtilNicsp->setText(TextoVida(ds.value(u"VUTILNICSP")));
}

void TCambioEstimacion::DBNavigatorDeClick(ui::NavigateButton boton) {
    TfrmDocumento::DBNavigatorDeClick(boton);
    // A new line starts with blank lives; the boxes are not bound to the dataset, so they would
    // otherwise keep the earlier text.
    if (boton == ui::NavigateButton::Insert) {
        EdVUtil->clear();
        EdVUtilNicsp->clear();
        OcultarResiduales();
    }
}

std::optional<TArticuloLinea> TCambioEstimacion::ArticuloSalida() {
    // Hidden before the base looks the asset up, so a failed lookup leaves no residual life of the
    // previous asset on screen.
    OcultarResiduales();
    std::optional<TArticuloLinea> a = TfrmDocumento::ArticuloSalida();
    if (!a)
        return a;
    // One period text serves both books, read once for the whole proposal.
    const QString periodo = m_global.PeriodoActual();
    // The life of the newest balance row, for each book the company keeps.
    const auto proponer = [&](const QString& tabla, QLineEdit* caja, const char16_t* campo, QLabel* texto,
                              QLabel* mes) {
        const QVariant vida = VidaMasReciente(m_global, tabla, a->MatId);
        caja->setText(TextoVida(vida));
        // The box and the field are set separately, and only a line being edited is written. A
        // life of 120 goes to both; a missing one leaves the box empty but stores 0.
        if (EditandoDe())
            DataSetDe()->setValue(QStringView(campo), vida.isNull() ? 0.0 : vida.toDouble());
        mes->setText(periodo);
        texto->setVisible(true);
        mes->setVisible(true);
    };
    proponer(QStringLiteral("SALAJUSTES"), EdVUtil, u"VUTIL", lbltextp, lblperiodo);
    // The residual life is shown for either company type and is only displayed, not written to the
    // line.
    LblVrVURes->setText(VidaResidualTexto(m_global, a->MatId));
    LblVrVURes->setVisible(true);
    if (LblVURes)
        LblVURes->setVisible(true);
    // Without the second books VUTILNICSP is left untouched and its labels stay hidden.
    if (Nicsp())
        proponer(QStringLiteral("SALAJUSTESNIIF"), EdVUtilNicsp, u"VUTILNICSP", Lbtext, LbPer);
    return a;
}

void TCambioEstimacion::Imprimir() {
    // The lambda opens the report's dataset for the document id it is given; the base window
    // drives the printing.
    ImprimirDocumento(
        [this](data::ClientDataSet& ds, const QString& id) { UImpresion::AbrirCambioEstima(m_global, ds, id); },
        QStringLiteral("RepAF_CambioEstima.fr3"), QStringLiteral("Cambio de Estimacion - RepAF_CambioEstima.fr3"),
        QString(), false);
}

void RegistrarCambioEstimacion(TVentanas& ventanas, TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos) {
    ventanas.Registrar(QStringLiteral("TCambioEstimacion"), [&global, &globalAC, &datos](QWidget* padre) {
        return new TCambioEstimacion(global, globalAC, datos, {}, padre);
    });
}
