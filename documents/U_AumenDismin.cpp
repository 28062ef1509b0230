/*
 * Edits documents that raise or lower the value of articles, with a local cost, a second-books
 * cost and an administrative cost on the line. The three cost boxes are checked by the Salida
 * methods, which run both on Enter and when the focus leaves a box, and which write or compare the
 * line's fields directly. The improvement box is bound to no field: it is filled from the line,
 * remembered for the next new line and read by the rules through a callback. The company type
 * decides whether the second-books cost is shown and what it is called.
 */
#include "documents/U_AumenDismin.h"

#include "documents/U_ImpresionDocumento.h"
#include "documents/U_ReglasExclusiones.h"

#include "app/U_GlobalC.h"
#include "platform/interaction/Service.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {

const QString kNiifMenor = QStringLiteral("Valor Aumento/Disminución NIIF no puede ser menor.");

// The label of a line box in the line's form.
QLabel* EtiquetaDe(QWidget* panel, QWidget* campo) {
    // The panel may hold several form layouts, and a layout answers null for a box that is not its
    // own, so each is asked until one has a label.
    for (QFormLayout* f : panel->findChildren<QFormLayout*>())
        if (auto* l = qobject_cast<QLabel*>(f->labelForField(campo)))
            return l;
    return nullptr;
}

} // namespace

TAumenDismin::TAumenDismin(TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos, TRutinaAsiento rutina,
                           QWidget* parent)
    : TDocumentoOrigen(global, globalAC, datos, ParametrosAumenDismin(), QStringLiteral("Modificacion Nro."),
                       std::move(rutina), parent) {
    TDocumento& d = Reglas().Documento();
    TerminarCampos();
    DBDetalle->setMaxLength(2000);
    // The cost is typed by hand in this form, so the inherited box has to accept both input and
    // focus.
    DBCostou->setReadOnly(false);
    DBCostou->setFocusPolicy(Qt::StrongFocus);
    chkMejora = new QCheckBox(QStringLiteral("Mejoras/Disminuciones"), pnCamposDe);
    chkMejora->setObjectName(QStringLiteral("chkMejora"));
    chkMejora->setEnabled(false);
    AgregarCampoDe(QString(), chkMejora);
    DBvalorcompNIIF = EditorCampo(pnCamposDe, "DBvalorcompNIIF", &d.DLineas, "COSTOUNIIF");
    AgregarCampoDe(QStringLiteral("Costo NIIF"), DBvalorcompNIIF);
    DBCostoAdmin = EditorCampo(pnCamposDe, "DBCostoAdmin", &d.DLineas, "COSTOADMIN");
    AgregarCampoDe(QStringLiteral("Costo Administrativo"), DBCostoAdmin);
    // At most 11 characters are typed; the value shown with its separators may be longer.
    for (ui::DBEdit* w : {DBCostou, DBvalorcompNIIF, DBCostoAdmin}) {
        // The pattern limits the length alone; letters get through and are caught later by
        // ValorTecleado.
        w->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral(".{0,11}")), w));
        // The filter lets eventFilter see the focus leave the box, which covers the mouse and Tab
        // as well as Enter.
        w->installEventFilter(this);
    }
    OrdenCabecera({DBPrefijo, EdCampo1, DBFecha, DBRetendoc, Origen->Caja, Entrega->Caja, DBDetalle, DBRegistro});
    OrdenLinea({EdArticulo, DBCostou, chkMejora, DBvalorcompNIIF, DBCostoAdmin});
    // The rules ask for a check box by its object name, such as "chkMejora"; a name not found
    // counts as unticked.
    d.Ventana.Marcada = [this](const QString& caja) {
        const auto* c = findChild<QCheckBox*>(caja);
        return c && c->isChecked();
    };

    // The second books by the company type: none for "O", NICSP for "E", NIIF otherwise.
    const QString tipo = m_global.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA")).trimmed();
    // The type changes captions only: NICSP and NIIF values share the field COSTOUNIIF.
    const bool nicsp = tipo == u"E";
    QList<ui::GridColumn> columnas{{QStringLiteral("codmat"), QStringLiteral("Codigo")},
                                   {QStringLiteral("desmat"), QStringLiteral("Artículo")},
                                   {QStringLiteral("COSTOU"), QStringLiteral("Valor")}};
    if (TipoO()) {
        DBvalorcompNIIF->hide();
        if (QLabel* l = EtiquetaDe(pnCamposDe, DBvalorcompNIIF))
            l->hide();
    } else {
        if (QLabel* l = EtiquetaDe(pnCamposDe, DBvalorcompNIIF))
            l->setText(nicsp ? QStringLiteral("Costo NICSP") : QStringLiteral("Costo NIIF"));
        columnas << ui::GridColumn{QStringLiteral("COSTOUNIIF"),
                                   nicsp ? QStringLiteral("Valor NICSP") : QStringLiteral("Valor NIIF")};
    }
    DBGdDatosDe->setColumns(columnas);
}

bool TAumenDismin::TipoO() const {
    return m_global.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA")).trimmed() == u"O";
}

void TAumenDismin::ActualizaLookupDe() {
    TfrmDocumento::ActualizaLookupDe();
    const data::ClientDataSet& ds = Reglas().Documento().Lineas;
    // A line without an article, or no line at all, leaves the box and m_mejora as they were, so
    // the last real line is still remembered when a new one starts.
    if (!ds.isActive() || ds.isEmpty() || ds.value(u"MATID").isNull())
        return;
    chkMejora->setEnabled(false);
    // Only "S" ticks the box; an empty or null MEJORA shows it unticked.
    chkMejora->setChecked(ds.value(u"MEJORA").toString().trimmed() == u"S");
    m_mejora = chkMejora->isChecked();
}

void TAumenDismin::Imprimir() {
    ImprimirDocumento(UImpresion::AbrirReporteExclusion, QStringLiteral("RepAF_AumenDismin.fr3"),
                      QStringLiteral("Valorizaciones/Desvalorizaciones - RepAF_AumenDismin.fr3"));
}

void TAumenDismin::DBNavigatorDeClick(ui::NavigateButton boton) {
    using B = ui::NavigateButton;
    // Taken before the base handler, which may refresh the line and so overwrite m_mejora.
    const bool mejora = m_mejora;
    TfrmDocumento::DBNavigatorDeClick(boton);
    if (boton == B::Insert || boton == B::Edit) {
        chkMejora->setEnabled(true);
        // A new line starts with the box as the previous line showed it.
        if (boton == B::Insert)
            chkMejora->setChecked(mejora);
        // An administrative cost goes with an increase, so its box stays closed while the cost is
        // empty, zero or negative; SalidaCosto opens it once a positive cost is typed.
        DBCostoAdmin->setEnabled(DataSetDe()->value(u"COSTOU").toDouble() > 0);
    } else {
        chkMejora->setEnabled(false);
    }
}

bool TAumenDismin::SalidaCosto() {
    data::ClientDataSet* ds = DataSetDe();
    // Text that is no number leaves the field unchanged and brings the focus back; false tells the
    // key handler to stop.
    const std::optional<double> v = ValorTecleado(DBCostou->text());
    if (!v) {
        interaction::service().warning(QStringLiteral("Valor Aumento/Disminución Inválido."));
        DBCostou->setFocus();
        return false;
    }
    ds->setValue(u"COSTOU", *v);
    // A blank or unreadable second cost counts as 0 and takes the local one: 500 typed with no
    // NIIF value stores 500 in both, while an existing 300 is kept. For type "O", whose box is
    // hidden, the field is set to 0.
    const double niif = ValorTecleado(DBvalorcompNIIF->text()).value_or(0);
    if (TipoO())
        ds->setValue(u"COSTOUNIIF", 0.0);
    else if (*v != 0 && niif == 0)
        ds->setValue(u"COSTOUNIIF", *v);
    DBCostoAdmin->setEnabled(*v > 0);
    return true;
}

bool TAumenDismin::SalidaNiif() {
    data::ClientDataSet* ds = DataSetDe();
    const std::optional<double> v = ValorTecleado(DBvalorcompNIIF->text());
    if (!v) {
        interaction::service().warning(QStringLiteral("Valor Aumento/Disminución NIIF Inválido."));
        DBvalorcompNIIF->setFocus();
        return false;
    }
    // Stored before the comparison, so a refused value is already in the line; SalidaAdmin reads
    // the same field when it compares again.
    ds->setValue(u"COSTOUNIIF", *v);
    if (NiifMenor(ds->value(u"COSTOU").toDouble(), *v)) {
        interaction::service().warning(kNiifMenor);
        DBvalorcompNIIF->setFocus();
        return false;
    }
    return true;
}

bool TAumenDismin::SalidaAdmin() {
    const data::ClientDataSet* ds = DataSetDe();
    const double local = ds->value(u"COSTOU").toDouble();
    // A reduction must be at least as large in the second books: with a local cost of -100, -50 is
    // refused because it is greater, while -150 passes. Positive and zero costs are not compared
    // here.
    if (local < 0 && ds->value(u"COSTOUNIIF").toDouble() > local) {
        interaction::service().warning(kNiifMenor);
        // The focus goes to the NIIF box, where the value at fault was typed, and not back to the
        // administrative cost.
        DBvalorcompNIIF->setFocus();
        return false;
    }
    return true;
}

bool TAumenDismin::CampoDeKeyDown(QWidget* campo, QKeyEvent* tecla) {
    // Covers both the main Enter key and the one on the keypad.
    const bool retorno = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    if (EditandoDe() && retorno) {
        // A refused value keeps its box; the check box saves the line when the NIIF box is hidden.
        if ((campo == DBCostou && !SalidaCosto()) || (campo == DBvalorcompNIIF && !SalidaNiif()) ||
            (campo == DBCostoAdmin && !SalidaAdmin()))
            return true;
    }
    // Accepted values go on to the base handler. The focus may then leave the box and run the same
    // check again, which stores the same values and changes nothing more.
    return TfrmDocumento::CampoDeKeyDown(campo, tecla);
}

bool TAumenDismin::eventFilter(QObject* watched, QEvent* event) {
    // The checks run only while a line is edited in a visible form, so browsing or hiding the form
    // raises no warnings.
    if (event->type() == QEvent::FocusOut && isVisible() && EditandoDe()) {
        if (watched == DBCostou)
            SalidaCosto();
        else if (watched == DBvalorcompNIIF)
            SalidaNiif();
        else if (watched == DBCostoAdmin)
            SalidaAdmin();
    }
    // The results above are not used, because leaving a box cannot be refused; a failed check
    // takes the focus back itself. The event still goes to the base so that the box gets its own
    // focus handling.
    return TDocumentoOrigen::eventFilter(watched, event);
}
