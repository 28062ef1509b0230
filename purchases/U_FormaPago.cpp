/*
 * Builds the payment-form catalogue window and keeps its unbound controls in step with the current
 * record. Data flows from the dataset to the controls through Actualizalockup when a row is shown,
 * and back through the click handlers, which write only while the record is being edited. Every
 * navigator click first lifts the locks of the previous record; an edit then locks again whatever
 * the row's code calls for, and an insert starts from blank boxes. The keyboard follows the same
 * locks, with Space opening a picker and Return taking a shorter path for some codes.
 */
#include "purchases/U_FormaPago.h"

#include "app/U_DatosAc.h"
#include "app/U_GlobalC.h"
#include "platform/interaction/Service.h"
#include "purchases/U_FilasCompras.h"
#include "purchases/U_ReglasCatalogosCompras.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QToolButton>

namespace {

namespace c = cajas_compras;

const QString kConcepto = QStringLiteral("CONCEPTO");

// Both concept boxes search the same table and differ only in the last entry, the payment form's
// own column. It has to be the column Actualizalockup reads for that box: CONCID for EdConcepto,
// CONEXPORTA for edconexporta.
TCajaCodigo::Tabla Concepto(const char* columna) {
    return {QStringLiteral("TConceptos"), kConcepto,
            QStringLiteral("CONCID"),     QStringLiteral("CODIGO"),
            QStringLiteral("DESCRIP"),    QString::fromLatin1(columna)};
}

// The comparison is exact and case-sensitive, so callers pass the trimmed result of Codigo(). The
// empty code of a missing row matches none of the lists and is treated as an ordinary form.
bool Es(const QString& codigo, std::initializer_list<const char*> codigos) {
    for (const char* k : codigos)
        if (codigo == QLatin1String(k))
            return true;
    return false;
}

} // namespace

// The base class is constructed before the members, so pnCampos already exists when the code boxes
// take it as their panel.
TFormaPago::TFormaPago(TGlobalC& global, TDatosAc& datos, QWidget* parent)
    : TfrmCatalogo(global, InstalarReglasFormaPago(datos, global), datos.DFormaPago,
                   {.clase = QStringLiteral("TFormaPago"),
                    .titulo = QStringLiteral("Formas de Pago"),
                    .banner = QStringLiteral("Formas de Pago"),
                    .noEncontrado = QStringLiteral("Forma de Pago no Encontrada!!!"),
                    .columnas = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                                 {QStringLiteral("DESCRIP"), QStringLiteral("Descripción"), 320},
                                 {QStringLiteral("nomtipo"), QStringLiteral("Tipo"), 160}},
                    .busqueda = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                                 {QStringLiteral("DESCRIP"), QStringLiteral("Descripción")}},
                    .etiquetaNombre = QStringLiteral("Descripción"),
                    .nombreMayusculas = false,
                    .largoCodigo = 4,
                    .largoNombre = 42},
                   parent),
      EdBanco(pnCampos, "EdBanco", "btnbanco", "lbnombanco", 5,
              {QStringLiteral("TBancos"), QStringLiteral("BANCO"), QStringLiteral("BCOID"), QStringLiteral("CODIGO"),
               QStringLiteral("NOMBRE"), QStringLiteral("BCOID")}),
      EdConcepto(pnCampos, "EdConcepto", "btnconcepto", "lbnomconcepto", 10, Concepto("CONCID")),
      edconexporta(pnCampos, "edconexporta", "btnconexporta", "lbnomconexporta", 10, Concepto("CONEXPORTA")),
      EdNitTer(pnCampos, "EdNitTer", "btnnitter", "lbnomter", 20,
               {QStringLiteral("TTerceros"), QStringLiteral("TERCEROS"), QStringLiteral("TERID"), QStringLiteral("NIT"),
                QStringLiteral("NOMBRE"), QStringLiteral("TERID")}),
      m_global(global) {
    setFixedSize(760, 560);
    Centrar();
    auto* tipos = new QWidget(pnCampos);
    tipos->setObjectName(QStringLiteral("rgTipo"));
    auto* grilla = new QGridLayout(tipos);
    grilla->setContentsMargins(0, 0, 0, 0);
    const std::vector<TTipoPago>& kinds = TiposPago();
    // A button's position in rbTipos is its index in TiposPago, and ElegirTipo and Actualizalockup
    // both rely on that. The grid holds four to a row: index 5 lands in row 1, column 1.
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(kinds[i].boton), tipos);
        r->setObjectName(QStringLiteral("rbTipo") + QString::fromLatin1(kinds[i].tipo));
        grilla->addWidget(r, static_cast<int>(i / 4), static_cast<int>(i % 4));
        // The index is captured by value because the loop variable is gone by the time of the
        // click. QRadioButton emits clicked for the user's action but not for setChecked, so
        // showing a record does not write TIPO back into it.
        connect(r, &QRadioButton::clicked, this, [this, i] { ElegirTipo(static_cast<int>(i)); });
        rbTipos << r;
    }
    AgregarCampo(QStringLiteral("Tipo"), tipos);
    AgregarCampo(QStringLiteral("Banco/Caja"), FilaCodigo(pnCampos, EdBanco));
    AgregarCampo(QStringLiteral("Concepto Cartera"), FilaCodigo(pnCampos, EdConcepto));
    AgregarCampo(QStringLiteral("Concepto Exportación"), FilaCodigo(pnCampos, edconexporta));
    AgregarCampo(QStringLiteral("Tercero Credito"), FilaCodigo(pnCampos, EdNitTer));
    DBPorComi = AgregarEditor("DBPorComi", QStringLiteral("Comisión"), QStringLiteral("PORCOMI"), false);
    chkMonedaExt = new QCheckBox(QStringLiteral("Moneda Extranjera"), pnCampos);
    chkMonedaExt->setObjectName(QStringLiteral("chkMonedaExt"));
    chktipdescuento = new QCheckBox(QStringLiteral("Forma de Pago Tipo Descuento"), pnCampos);
    chktipdescuento->setObjectName(QStringLiteral("chktipdescuento"));
    AgregarCampo(QString(), chkMonedaExt);
    AgregarCampo(QString(), chktipdescuento);
    // The box is not bound, so its handler stores "S" or "N" itself, and only during an edit. As
    // with the kind buttons, setChecked in Actualizalockup does not trigger it.
    connect(chkMonedaExt, &QCheckBox::clicked, this, [this](bool marcada) {
        if (Editando())
            DataSet()->setValue(u"MONEDAEXT", marcada ? QStringLiteral("S") : QStringLiteral("N"));
    });
    connect(chktipdescuento, &QCheckBox::clicked, this, [this](bool marcada) {
        if (Editando())
            DataSet()->setValue(u"TIPODESCUENTO", marcada ? QStringLiteral("S") : QStringLiteral("N"));
    });
    // The handlers keep a pointer to the member box, which lives as long as the window. Leaving a
    // box refreshes the name beside it, so a typed code gets its name without the picker.
    for (const TCajaCodigo* k : {&EdBanco, &EdConcepto, &edconexporta, &EdNitTer}) {
        k->TomarLargo(global);
        connect(k->Boton, &QToolButton::clicked, this, [this, k] { Elegir(*k); });
        connect(k->Caja, &QLineEdit::editingFinished, this, [this, k] { k->ActualizarEtiqueta(m_global); });
    }
    QList<QWidget*> orden{EdCampo1, Nombre()};
    for (QRadioButton* r : rbTipos)
        orden << r;
    orden << EdBanco.Caja << EdConcepto.Caja << edconexporta.Caja << EdNitTer.Caja << DBPorComi << chkMonedaExt
          << chktipdescuento;
    OrdenRetorno(orden);

    TasasdeCambio1 = popMenu->addAction(QStringLiteral("Tasas de Cambio"));
    TasasdeCambio1->setObjectName(QStringLiteral("TasasdeCambio1"));
    connect(TasasdeCambio1, &QAction::triggered, this, &TFormaPago::TasasdeCambio1Click);
    // A scroll refills the controls only when the record panel is showing and no edit is open.
    // Refilling during an edit would overwrite choices in the unbound boxes that are not yet in
    // the record.
    connect(&datos.DFormaPago, &data::DataSource::scrolled, this, [this] {
        if (!ModoLista() && !Editando())
            Actualizalockup();
    });
}

// Answers an empty text when there is no current row, so callers can compare the code without
// checking the dataset first.
QString TFormaPago::Codigo() const {
    const data::ClientDataSet* ds = DataSet();
    return ds && ds->isActive() && !ds->isEmpty() ? ds->value(u"CODIGO").toString().trimmed() : QString();
}

// The code boxes are cleared before the dataset is checked, so an empty catalogue does not go on
// showing the codes and names of the last record.
void TFormaPago::Actualizalockup() {
    for (const TCajaCodigo* k : {&EdBanco, &EdConcepto, &edconexporta, &EdNitTer})
        k->Limpiar();
    const data::ClientDataSet* ds = DataSet();
    if (!ds || !ds->isActive() || ds->isEmpty())
        return;
    EdBanco.MostrarId(m_global, ds->value(u"BCOID").toString());
    EdConcepto.MostrarId(m_global, ds->value(u"CONCID").toString());
    EdNitTer.MostrarId(m_global, ds->value(u"TERID").toString());
    edconexporta.MostrarId(m_global, ds->value(u"CONEXPORTA").toString());
    chkMonedaExt->setChecked(ds->value(u"MONEDAEXT").toString() == u"S");
    // TIPO counts from 1 and the buttons from 0: "3" checks rbTipos[2]. Blank or non-numeric text
    // converts to 0, which matches no button.
    const int tipo = ds->value(u"TIPO").toString().trimmed().toInt();
    for (int i = 0; i < rbTipos.size(); ++i)
        if (i + 1 == tipo)
            rbTipos[i]->setChecked(true);
    // The commission can be typed only for the card kind, the same rule ElegirTipo applies when
    // the kind changes.
    DBPorComi->setEnabled(ds->value(u"TIPO").toString().trimmed() == kTipoTarjeta);
    chktipdescuento->setChecked(ds->value(u"TIPODESCUENTO").toString() == u"S");
}

void TFormaPago::FormShow() {
    TfrmCatalogo::FormShow();
    // The refresh is limited to the Browse state so that reopening the window leaves an edit or
    // insert in progress alone.
    if (data::ClientDataSet* ds = DataSet(); ds && ds->isActive() && ds->state() == data::State::Browse)
        ds->refresh();
}

void TFormaPago::btnListaClick() {
    TfrmCatalogo::btnListaClick();
    // The scroll handler ignores moves made while the list is showing, so the controls must be
    // filled here when the view switches.
    Actualizalockup();
}

// Stores the code of the kind at that index. Leaving the card kind sets PORCOMI to null, so a
// percentage typed earlier is not saved with a kind that has no commission.
void TFormaPago::ElegirTipo(int indice) {
    if (!Editando())
        return;
    const QString tipo = QString::fromLatin1(TiposPago().at(static_cast<std::size_t>(indice)).tipo);
    DataSet()->setValue(u"TIPO", tipo);
    const bool tarjeta = tipo == kTipoTarjeta;
    if (!tarjeta)
        DataSet()->setValue(u"PORCOMI", QVariant());
    DBPorComi->setEnabled(tarjeta);
}

// Each flag sets its controls both ways, so calling it with three false values undoes any earlier
// lock. The advance flag closes the kinds, both concepts and the check boxes but leaves the bank
// and the third party alone.
void TFormaPago::Bloquear(bool codigo, bool descripcion, bool anticipo) {
    EdCampo1->setReadOnly(codigo);
    Nombre()->setReadOnly(descripcion);
    for (QRadioButton* r : rbTipos)
        r->setEnabled(!anticipo);
    for (const TCajaCodigo* k : {&EdConcepto, &edconexporta}) {
        k->Caja->setEnabled(!anticipo);
        k->Boton->setEnabled(!anticipo);
    }
    chkMonedaExt->setEnabled(!anticipo);
    chktipdescuento->setEnabled(!anticipo);
}

void TFormaPago::DBNavigatorClick(ui::NavigateButton boton) {
    TfrmCatalogo::DBNavigatorClick(boton);
    using B = ui::NavigateButton;
    // Unlocking comes first on every click; otherwise the locks of a reserved code would carry
    // over to the next record edited or inserted.
    Bloquear(false, false, false);
    // A new record has no ids to look up, so the controls are set to their starting state
    // directly. setChecked emits no clicked signal, so these lines show the defaults without
    // writing them.
    if (boton == B::Insert) {
        for (const TCajaCodigo* k : {&EdBanco, &EdConcepto, &edconexporta, &EdNitTer})
            k->Limpiar();
        rbTipos.front()->setChecked(true);
        DBPorComi->setEnabled(false);
        chkMonedaExt->setChecked(false);
        chktipdescuento->setChecked(false);
        return;
    }
    if (boton != B::Edit) {
        Actualizalockup();
        return;
    }
    const QString codigo = Codigo();
    // The code of a listed form cannot be changed. "CIA" and "CEA" also lose the kind, concepts
    // and check boxes, and "CC" and "CT" their description; any other code stays fully open.
    if (Es(codigo, {"00", "CNC"}))
        Bloquear(true, false, false);
    else if (Es(codigo, {"CIA", "CEA"}))
        Bloquear(true, false, true);
    else if (Es(codigo, {"CC", "CT"}))
        Bloquear(true, true, false);
    // With the code read-only, typing starts in the description. "CC" and "CT" are left out
    // because their description is locked as well.
    if (Es(codigo, {"00", "CNC", "CIA", "CEA"}))
        Nombre()->setFocus();
}

// The disabled-button test makes the locks of Bloquear hold for the Space key too. The third-party
// box is recognised by its address, so callers must pass the member itself and not a copy.
void TFormaPago::Elegir(const TCajaCodigo& caja) {
    if (!Editando() || !caja.Boton->isEnabled())
        return;
    caja.AbrirSelector(m_global, &caja == &EdNitTer ? QVariantMap{{QStringLiteral("terceros"), QStringLiteral("todos")}}
                                                    : caja.ArgumentosCodigo());
}

bool TFormaPago::CampoKeyDown(QWidget* campo, QKeyEvent* tecla) {
    if (!Editando())
        return TfrmCatalogo::CampoKeyDown(campo, tecla);
    if (tecla->key() == Qt::Key_Space)
        for (const TCajaCodigo* k : {&EdBanco, &EdConcepto, &edconexporta, &EdNitTer})
            if (k->Caja == campo) {
                // The key counts as handled even when Elegir declines to open the picker, so Space
                // is not typed into a code box during an edit.
                Elegir(*k);
                return true;
            }
    const bool retorno = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    const QString codigo = Codigo();
    // The advances and the system's credit note skip the kind; the advances save from the bank.
    if (retorno && campo == Nombre() && Es(codigo, {"CIA", "CNC", "CEA"})) {
        EdBanco.Caja->setFocus();
        return true;
    }
    // "CNC" is missing here on purpose of the flow: it skips the kind like the advances, but
    // Return in its bank box goes on along the normal order.
    if (retorno && campo == EdBanco.Caja && Es(codigo, {"CIA", "CEA"})) {
        DBNavigator->btnClick(ui::NavigateButton::Post);
        return true;
    }
    return TfrmCatalogo::CampoKeyDown(campo, tecla);
}

void TFormaPago::TasasdeCambio1Click() {
    const data::ClientDataSet* ds = DataSet();
    if (!ds || !ds->isActive() || ds->isEmpty())
        return;
    if (ds->value(u"MONEDAEXT").toString() != u"S")
        interaction::service().information(QStringLiteral("La forma de pago debe ser moneda extranjera"));
    else
        interaction::service().showModal(
            QStringLiteral("TTasaCambio"),
            {{QStringLiteral("titulo"),
              QString(QStringLiteral("Tasas de Cambio Forma de Pago ") + ds->value(u"DESCRIP").toString())}});
    // The focus returns to the list after the rates window and after the message alike.
    DBGdDatos->setFocus();
}
