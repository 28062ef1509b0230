/*
 * Provides the window where opening balances of the second books are entered, one asset per line
 * with four amounts. The kMontos table drives the amounts: the constructor makes an editor from
 * each row, and MontoSalida finds the row again by the editor's name to check what was typed. That
 * check runs both on Enter and on loss of focus, and only while a line is being edited. The
 * service is locked to the main warehouse, so its code is set by the program and the lock is
 * renewed after each navigator action.
 */
#include "documents/U_SaldosIniNIIF.h"

#include "documents/U_ImpresionDocumento.h"
#include "documents/U_ReglasEstimaciones.h"

#include "app/U_GlobalC.h"
#include "platform/interaction/Service.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>

namespace {

// The amounts' fields, their boxes' names and captions and the message of a text that is no number
// (none for the purchase value, which is not checked on leaving).
struct TMonto {
    const char* campo;
    // This text becomes the editor's object name. The findChild calls in the constructor and the
    // comparison in MontoSalida depend on it, so a name changed here must be changed in those
    // calls as well.
    const char* caja;
    const char* titulo;
    const char* invalido;
};
// The order of the rows is also the order in which the editors are laid out and visited from the
// keyboard, after the article box.
constexpr TMonto kMontos[] = {
    {"COSTOUNIIF", "DBvalorcompNIIF", "Valor compra", nullptr},
    {"AUMENTO", "DBAumento", "Aumento en Valor", "Valor Aumento Inválido."},
    {"DISMINUCION", "DBDisminucion", "Disminución en Valor", "Valor Disminucón Inválido."},
    {"DEPRECIACIONNIIF", "DBDepreciacion", "Depreciación ", "Valor Depreciacion Inválido."},
};

} // namespace

TSaldosIniNIIF::TSaldosIniNIIF(TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos, TRutinaAsiento rutina,
                               QWidget* parent)
    : TfrmDocumento(global, globalAC, datos, ParametrosSaldosIniNIIF(), std::move(rutina), parent) {
    TDocumento& d = Reglas().Documento();
    EtiquetaNumero(QStringLiteral("Entrada  Nro."));
    Servicio = &CajaCabecera(QStringLiteral("Servicio"), "Edservicio", "btnservicio", "lblservicio",
                             CajaServicio("ORIGEN"), false);
    Recibido = &CajaCabecera(QStringLiteral("Realizado por"), "Edrecibido", "Btnrecibido", "lblrecibido",
                             CajaTercero("RECIBE"), false);
    Recibido->Caja->setToolTip(QStringLiteral("Código de Tercero"));
    FijarServicio();
    TerminarCampos();
    // Only the value "E" switches the captions to NICSP; any other value, an empty one included,
    // gives NIIF.
    const bool nicsp = m_global.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA")).trimmed() == u"E";
    DBCostotNiif = EditorCampo(pnCampos, "DBCostotNiif", &d.DCabecera, "COSTOTNIIF");
    // The total is shown but not typed: it is read-only and takes no focus, so it is also left out
    // of the header's keyboard order below.
    DBCostotNiif->setReadOnly(true);
    DBCostotNiif->setFocusPolicy(Qt::NoFocus);
    AgregarCampo(nicsp ? QStringLiteral("Vr. Total NICSP") : QStringLiteral("Vr. Total NIIF"), DBCostotNiif);
    for (QWidget* w : std::initializer_list<QWidget*>{DBCostot, DBCostou, lblSerial})
        MostrarCampo(w, false);
    QList<QWidget*> orden{EdArticulo};
    for (const TMonto& m : kMontos) {
        // The validator limits the length, not the kind of character, so letters can still be
        // typed. Text that is no number is caught by MontoSalida.
        ui::DBEdit* e = EditorCampo(pnCamposDe, m.caja, &d.DLineas, m.campo);
        // At most 11 characters are typed; the value shown with its separators may be longer.
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral(".{0,11}")), e));
        AgregarCampoDe(QString::fromUtf8(m.titulo), e);
        // Edited without thousands separators.
        d.Lineas.fieldDef(d.Lineas.fieldIndex(QString::fromLatin1(m.campo))).editFormat =
            QStringLiteral("###########0.00");
        orden << e;
    }
    d.Lineas.fieldDef(d.Lineas.fieldIndex(u"COSTOUNIIF")).displayFormat = QStringLiteral("###,###,###,##.00");
    // The loop kept no pointers, so the editors are fetched by name. eventFilter compares against
    // three of these members, and a null one would silently lose its check on leaving.
    DBvalorcompNIIF = findChild<ui::DBEdit*>(QStringLiteral("DBvalorcompNIIF"));
    DBAumento = findChild<ui::DBEdit*>(QStringLiteral("DBAumento"));
    DBDisminucion = findChild<ui::DBEdit*>(QStringLiteral("DBDisminucion"));
    DBDepreciacion = findChild<ui::DBEdit*>(QStringLiteral("DBDepreciacion"));
    OrdenCabecera({DBPrefijo, EdCampo1, DBFecha, DBRetendoc, Servicio->Caja, Recibido->Caja, DBDetalle, DBRegistro});
    OrdenLinea(orden);
    QList<ui::GridColumn> cabecera{{QStringLiteral("CODPREFIJO"), QStringLiteral("Prefijo")},
                                   {QStringLiteral("NUMERO"), QStringLiteral("Número")},
                                   {QStringLiteral("FECHA"), QStringLiteral("Fecha")},
                                   {QStringLiteral("nomorigen"), QStringLiteral("Origen")},
                                   {QStringLiteral("COSTOT"), QStringLiteral("Total")}};
    // Either condition is enough. A company of type "E" gets the column when GAF_GEMPESTADO is "S"
    // and goes without it otherwise.
    if (m_global.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA")).trimmed() == u"P" ||
        m_global.LeeVariable(QStringLiteral("GAF_GEMPESTADO")).trimmed() == u"S")
        cabecera << ui::GridColumn{QStringLiteral("COSTOTNIIF"), QStringLiteral("Total NIIF")};
    cabecera << ui::GridColumn{QStringLiteral("FECHASENTAD"), QStringLiteral("Asentada")};
    DBGdDatos->setColumns(cabecera);
    DBGdDatosDe->setColumns(
        {{QStringLiteral("codmat"), QStringLiteral("Codigo")},
         {QStringLiteral("desmat"), QStringLiteral("Artículo")},
         {QStringLiteral("COSTOUNIIF"), nicsp ? QStringLiteral("Valor NICSP") : QStringLiteral("Valor NIIF")},
         {QStringLiteral("AUMENTO"), QStringLiteral("Aumento")},
         {QStringLiteral("DISMINUCION"), QStringLiteral("Disminucion")},
         {QStringLiteral("DEPRECIACIONNIIF"), QStringLiteral("Depreciacion")}});
    // The line grid's pop-up has no items; it asks the pop-up right all the same.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("PopmenuDe"));
    DBGdDatosDe->setPopupMenu(menu);
    DBGdDatosDe->beforePopup = [this] {
        return m_global.TienePermiso(QString::fromLatin1(Reglas().Parametros().derechos.menu));
    };
}

void TSaldosIniNIIF::FijarServicio() {
    // The text stays readable but cannot be typed over. The disabled button also serves as the
    // lock that AbrirSelector tests.
    Servicio->Caja->setReadOnly(true);
    Servicio->Boton->setEnabled(false);
}

void TSaldosIniNIIF::BodegaPrincipal() {
    // The code goes in first because the label is then refreshed for the box's current content.
    Servicio->Caja->setText(m_global.LeeVariable(QStringLiteral("GAF_SERBODEGA")).trimmed());
    Servicio->ActualizarEtiqueta(m_global);
}

void TSaldosIniNIIF::ActualizaLookup() {
    TfrmDocumento::ActualizaLookup();
    // A stored document that is not being inserted keeps the service loaded by the base call.
    // Without a document, or on a new one, the main warehouse is put in its place.
    if (Reglas().Id().isEmpty() || DataSet()->state() == data::State::Insert)
        BodegaPrincipal();
}

void TSaldosIniNIIF::AlEditar() {
    // The prefix of a pending document may change while it is edited.
    ActualizaLookup();
}

void TSaldosIniNIIF::DBNavigatorClick(ui::NavigateButton boton) {
    TfrmDocumento::DBNavigatorClick(boton);
    // Applied again after the base has handled the button, so the service ends up locked whatever
    // the base did to its box.
    FijarServicio();
    if (boton == ui::NavigateButton::Insert) {
        BodegaPrincipal();
        Recibido->Limpiar();
    }
}

// A performer already named is kept; the proposal is made only while that box is blank.
void TSaldosIniNIIF::CajaSalida(TCajaCodigo& caja) {
    TfrmDocumento::CajaSalida(caja);
    // The service's responsible performs the load unless someone is named already.
    if (&caja == Servicio && Recibido->Caja->text().trimmed().isEmpty())
        ProponerResponsable(*Servicio, *Recibido);
}

void TSaldosIniNIIF::AbrirSelector(TCajaCodigo& caja) {
    // Stops a request to open the list that does not come from the button, such as one made from
    // the box itself.
    if (&caja == Servicio && !Servicio->Boton->isEnabled())
        return;
    TfrmDocumento::AbrirSelector(caja);
}

std::optional<TArticuloLinea> TSaldosIniNIIF::ArticuloSalida() {
    // A missing balance row only blanks the description. The article is still returned and the
    // line goes on with it.
    std::optional<TArticuloLinea> a = TfrmDocumento::ArticuloSalida();
    // The description comes with the asset's balance row of the working month.
    if (a && !ValoresDeterioro(m_global, a->MatId))
        lblArticulo->clear();
    return a;
}

bool TSaldosIniNIIF::MontoSalida(QWidget* campo) {
    // The purchase value has no message, so its row is skipped and the method ends with true, as
    // it does for an editor that is not in the table. Leaving DBAumento blank stores 0.0 in
    // AUMENTO, while a text ValorTecleado cannot convert brings the warning and false.
    for (const TMonto& m : kMontos) {
        if (campo->objectName() != QLatin1String(m.caja) || !m.invalido)
            continue;
        auto* e = static_cast<ui::DBEdit*>(campo);
        const std::optional<double> v = ValorTecleado(e->text());
        if (!v) {
            interaction::service().warning(QString::fromUtf8(m.invalido));
            Reenfocar(e);
            return false;
        }
        // Only the blank case is written here; a number that was typed is not stored by this
        // method.
        if (e->text().trimmed().isEmpty())
            DataSetDe()->setValue(QString::fromLatin1(m.campo), 0.0);
    }
    return true;
}

bool TSaldosIniNIIF::CampoDeKeyDown(QWidget* campo, QKeyEvent* tecla) {
    // The conditions are tested from left to right, so the amount is checked only on Enter during
    // an edit and other keys raise no warning. Returning true ends the handling of the key before
    // the base can act on it.
    if (EditandoDe() && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) && !MontoSalida(campo))
        return true;
    return TfrmDocumento::CampoDeKeyDown(campo, tecla);
}

bool TSaldosIniNIIF::eventFilter(QObject* watched, QEvent* event) {
    // Covers leaving by mouse or Tab, which CampoDeKeyDown does not check. The visibility test
    // keeps the warning away when the focus is lost because the window is hidden. The result is
    // ignored on purpose, since the focus event must still reach the base.
    if (event->type() == QEvent::FocusOut && isVisible() && EditandoDe() &&
        (watched == DBAumento || watched == DBDisminucion || watched == DBDepreciacion))
        MontoSalida(static_cast<QWidget*>(watched));
    return TfrmDocumento::eventFilter(watched, event);
}

void TSaldosIniNIIF::Imprimir() {
    ImprimirDocumento(UImpresion::AbrirSaldosNIIF, QStringLiteral("RepAF_SaldosNIIF.fr3"), QString(), QString(), true,
                      [this](const data::ClientDataSet& ds) { return UImpresion::VariablesEntrada(m_global, ds); });
}

void RegistrarSaldosIniNIIF(TVentanas& ventanas, TGlobalC& global, TGLobalAC& globalAC, TDatosDocumentos& datos,
                            std::function<void()> refrescarMaterial) {
    // The refresh function is copied into the lambda, while the other objects are held by
    // reference and must outlive the registration. Each window created gets its own wrapped
    // routine.
    ventanas.Registrar(
        QStringLiteral("TSaldosIniNIIF"), [&global, &globalAC, &datos, refrescarMaterial](QWidget* padre) {
            return new TSaldosIniNIIF(global, globalAC, datos,
                                      RutinaRefrescando(globalAC, ParametrosSaldosIniNIIF().rutina, refrescarMaterial),
                                      padre);
        });
}
