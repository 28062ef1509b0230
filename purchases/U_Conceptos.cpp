/*
 * Builds the catalogue form for concepts and keeps its unbound widgets in step with the current
 * record. Data comes in through Actualizalockup, which runs when the dataset scrolls, when the
 * list is left and after most navigator buttons. It goes out by two routes: the type buttons and
 * the withholding list write to the record at once, while the account and group boxes keep their
 * content until the save. Nearly every handler asks Editando first, so browsing never writes to
 * the record.
 */
#include "purchases/U_Conceptos.h"

#include "app/U_DatosAc.h"
#include "app/U_GlobalC.h"
#include "purchases/U_FilasCompras.h"
#include "purchases/U_ReglasCatalogosCompras.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

namespace {

namespace c = cajas_compras;

// Lookup description shared by the four account boxes. They all search PLANCUENTAS by CODIGO and
// differ only in the last field, the concept's column that holds the chosen PUCID.
TCajaCodigo::Tabla Cuenta(const char* columna) {
    return {QStringLiteral("TCodcontable"), QStringLiteral("PLANCUENTAS"), QStringLiteral("PUCID"),
            QStringLiteral("CODIGO"),       QStringLiteral("NOMBRE"),      QString::fromLatin1(columna)};
}

} // namespace

// The boxes are built on pnCampos, which belongs to the base form, so they can only be members
// initialised after it. The rows are then added from top to bottom in the order of the
// AgregarCampo calls.
TConceptos::TConceptos(TGlobalC& global, TDatosAc& datos, QWidget* parent)
    : TfrmCatalogo(global, InstalarReglasConcepto(datos, global), datos.DConcepto,
                   {.clase = QStringLiteral("TConceptos"),
                    .titulo = QStringLiteral("Conceptos"),
                    .banner = QStringLiteral("Conceptos"),
                    .noEncontrado = QStringLiteral("Concepto no Encontrado!!!"),
                    .columnas = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                                 {QStringLiteral("DESCRIP"), QStringLiteral("Descripción"), 320},
                                 {QStringLiteral("TIPOIE"), QStringLiteral("Tipo")}},
                    .busqueda = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                                 {QStringLiteral("DESCRIP"), QStringLiteral("Descripción")},
                                 {QStringLiteral("TIPOIE"), QStringLiteral("Tipo")}},
                    .etiquetaNombre = QStringLiteral("Descripción"),
                    .largoCodigo = 10,
                    .largoNombre = 40},
                   parent),
      Edctaval(pnCampos, "Edctaval", "btnctaval", "lbnomctaval", 20, Cuenta("CTAVAL")),
      Edctaint(pnCampos, "Edctaint", "btnctaint", "lbnomctaint", 20, Cuenta("CTAINT")),
      Edctamor(pnCampos, "Edctamor", "btnctamor", "lbnomctamor", 20, Cuenta("CTAMOR")),
      Edctaretiva(pnCampos, "Edctaretiva", "btnctaretiva", "lbnomctaretiva", 20, Cuenta("CTAIVARSIMP")),
      EdGrupCon(pnCampos, "EdGrupCon", "btngrupcon", "lbnomgrupcon", 8,
                {QStringLiteral("TGrupoCon"), QStringLiteral("GRUPOCONCEPTO"), QStringLiteral("GRUPOCONCEPTOID"),
                 QStringLiteral("CODIGO"), QStringLiteral("DESCRIP"), QStringLiteral("GRUPOCONCEPTOID")}),
      m_global(global) {
    setFixedSize(720, 520);
    Centrar();
    auto* tipos = new QWidget(pnCampos);
    auto* h = new QHBoxLayout(tipos);
    h->setContentsMargins(0, 0, 0, 0);
    rbIngreso = new QRadioButton(QStringLiteral("Ingreso"), tipos);
    rbIngreso->setObjectName(c::kIngreso);
    rbEgreso = new QRadioButton(QStringLiteral("Egreso"), tipos);
    rbEgreso->setObjectName(QStringLiteral("rbEgreso"));
    h->addWidget(rbIngreso);
    h->addWidget(rbEgreso);
    h->addStretch();
    AgregarCampo(QStringLiteral("Tipo"), tipos);
    // clicked fires for the user's action but not for setChecked, so Actualizalockup can mark a
    // button without writing TIPOIE back.
    connect(rbIngreso, &QRadioButton::clicked, this, [this] { ElegirTipo(QStringLiteral("I")); });
    connect(rbEgreso, &QRadioButton::clicked, this, [this] { ElegirTipo(QStringLiteral("E")); });

    AgregarCampo(QStringLiteral("Cuenta Concepto"), FilaCodigo(pnCampos, Edctaval));
    m_filaInt = FilaCodigo(pnCampos, Edctaint);
    AgregarCampo(QStringLiteral("Cuenta Int. Financiero"), m_filaInt);
    m_filaMor = FilaCodigo(pnCampos, Edctamor);
    AgregarCampo(QStringLiteral("Cuenta Int. Mora"), m_filaMor);
    // The two interest rows stay hidden, yet their boxes are filled and emptied with the others,
    // so they always follow the record being shown.
    MostrarFila(pnCampos, m_filaInt, false);
    MostrarFila(pnCampos, m_filaMor, false);

    cmbRetTipo = new QComboBox(pnCampos);
    cmbRetTipo->setObjectName(QStringLiteral("cmbRetTipo"));
    cmbRetTipo->setToolTip(QStringLiteral("Seleccione tipo si la cuenta es tipo retención"));
    // Entries are added in table order because ElegirRetencion uses the list position as an index
    // into TiposRetencion. Sorting or filtering the list would store the wrong letter.
    for (const TTipoRetencion& t : TiposRetencion())
        cmbRetTipo->addItem(QString::fromUtf8(t.entrada));
    // A combo box selects its first entry as soon as it has one; -1 leaves it blank until a
    // concept is shown.
    cmbRetTipo->setCurrentIndex(-1);
    AgregarCampo(QStringLiteral("Concepto de Retención"), cmbRetTipo);
    connect(cmbRetTipo, &QComboBox::activated, this, &TConceptos::ElegirRetencion);

    m_filaRetIva = FilaCodigo(pnCampos, Edctaretiva);
    AgregarCampo(QStringLiteral("Cuenta de Acreedor"), m_filaRetIva);
    AgregarCampo(QStringLiteral("Grupo"), FilaCodigo(pnCampos, EdGrupCon));
    MostrarFila(pnCampos, m_filaRetIva, false);
    // rbEgreso is left out of this chain, so CampoKeyDown handles Return on it.
    OrdenRetorno({EdCampo1, Nombre(), rbIngreso, Edctaval.Caja, cmbRetTipo, Edctaretiva.Caja, EdGrupCon.Caja});

    // Pairs each box with the function that works out its picker's arguments. The function runs at
    // the click, not here, so it sees the box as it is at that moment. The group picker takes no
    // arguments.
    const std::pair<const TCajaCodigo*, QVariantMap (*)(const TCajaCodigo&)> selectores[] = {
        {&Edctaval, [](const TCajaCodigo& k) { return k.ArgumentosCodigo(); }},
        {&Edctaint, [](const TCajaCodigo& k) { return k.ArgumentosCodigo(); }},
        {&Edctamor, [](const TCajaCodigo& k) { return k.ArgumentosCodigo(); }},
        {&Edctaretiva, [](const TCajaCodigo& k) { return k.ArgumentosCodigo(); }},
        {&EdGrupCon, [](const TCajaCodigo&) { return QVariantMap(); }}};
    for (const auto& [caja, argumentos] : selectores) {
        caja->TomarLargo(global);
        connect(caja->Boton, &QToolButton::clicked, this,
                [this, caja, argumentos] { Elegir(*caja, argumentos(*caja)); });
        connect(caja->Caja, &QLineEdit::editingFinished, this, [this, caja] { caja->ActualizarEtiqueta(m_global); });
    }
    // The list opens ordered by description, searched by it.
    elegirColumna(1);
    // A refill during an edit would overwrite accounts typed but not yet saved. Scrolls made in
    // list mode are made up for by btnListaClick.
    connect(&datos.DConcepto, &data::DataSource::scrolled, this, [this] {
        if (!ModoLista() && !Editando())
            Actualizalockup();
    });
}

void TConceptos::Vaciar() {
    for (const TCajaCodigo* k : {&Edctaval, &Edctaint, &Edctamor, &Edctaretiva, &EdGrupCon})
        k->Limpiar();
}

void TConceptos::MostrarAcreedor(bool visible) {
    MostrarFila(pnCampos, m_filaRetIva, visible);
}

// Empties the boxes first, so a closed or empty dataset leaves no account of the previous concept
// behind. Any TIPOIE other than "I", null included, marks rbEgreso.
void TConceptos::Actualizalockup() {
    Vaciar();
    const data::ClientDataSet* ds = DataSet();
    if (!ds || !ds->isActive() || ds->isEmpty())
        return;
    Edctaval.MostrarId(m_global, ds->value(u"CTAVAL").toString());
    Edctaint.MostrarId(m_global, ds->value(u"CTAINT").toString());
    Edctamor.MostrarId(m_global, ds->value(u"CTAMOR").toString());
    (ds->value(u"TIPOIE").toString() == u"I" ? rbIngreso : rbEgreso)->setChecked(true);
    const QString retencion = ds->value(u"RETTIPO").toString();
    cmbRetTipo->setCurrentIndex(EntradaRetencion(retencion));
    EdGrupCon.MostrarId(m_global, ds->value(u"GRUPOCONCEPTOID").toString());
    // The creditor account is shown only for kind "I", blanks around the letter being ignored; for
    // other kinds its box stays as Vaciar left it.
    const bool acreedor = retencion.trimmed() == u"I";
    MostrarAcreedor(acreedor);
    if (acreedor)
        Edctaretiva.MostrarId(m_global, ds->value(u"CTAIVARSIMP").toString());
}

void TConceptos::btnListaClick() {
    TfrmCatalogo::btnListaClick();
    if (!ModoLista())
        Actualizalockup();
}

// The base acts first, so the code below sees the dataset in its new state. Insert starts from
// blank widgets, Edit on a protected code locks the code and the type, and every other case
// unlocks them.
void TConceptos::DBNavigatorClick(ui::NavigateButton boton) {
    TfrmCatalogo::DBNavigatorClick(boton);
    using B = ui::NavigateButton;
    if (boton == B::Insert) {
        Vaciar();
        // Neither type chosen.
        for (QRadioButton* r : {rbIngreso, rbEgreso}) {
            // An exclusive group does not let its checked button be unchecked, so exclusivity is
            // lifted while both are cleared.
            r->setAutoExclusive(false);
            r->setChecked(false);
            r->setAutoExclusive(true);
        }
        cmbRetTipo->setCurrentIndex(0);
        MostrarAcreedor(false);
        EdCampo1->setReadOnly(false);
        rbIngreso->setEnabled(true);
        rbEgreso->setEnabled(true);
        // Leaves before the refill at the end, which would mark one of the type buttons again.
        return;
    }
    const data::ClientDataSet* ds = DataSet();
    if (boton == B::Edit && ds && TReglasConcepto::CodigoProtegido(ds->value(u"CODIGO").toString())) {
        EdCampo1->setReadOnly(true);
        rbIngreso->setEnabled(false);
        rbEgreso->setEnabled(false);
        Nombre()->setFocus();
        return;
    }
    EdCampo1->setReadOnly(false);
    rbIngreso->setEnabled(true);
    rbEgreso->setEnabled(true);
    // After a cancel, for instance, this replaces what was typed with the record's accounts. Edit
    // needs no refill, as the boxes already show the record.
    if (boton != B::Edit)
        Actualizalockup();
}

void TConceptos::ElegirTipo(const QString& tipo) {
    if (Editando())
        DataSet()->setValue(u"TIPOIE", tipo);
}

void TConceptos::ElegirRetencion(int entrada) {
    // A negative entry means no choice; cast to size_t, -1 would become a huge index.
    if (!Editando() || entrada < 0)
        return;
    const TTipoRetencion& t = TiposRetencion().at(static_cast<std::size_t>(entrada));
    DataSet()->setValue(u"RETTIPO", QString::fromLatin1(t.letra));
    const bool acreedor = QLatin1String(t.letra) == QLatin1String("I");
    // Changing from "I" to another kind empties the box before its row is hidden, so the save
    // rules do not read back an account the user can no longer see.
    if (!acreedor)
        Edctaretiva.Limpiar();
    MostrarAcreedor(acreedor);
}

void TConceptos::Elegir(const TCajaCodigo& caja, const QVariantMap& argumentos) {
    if (Editando())
        caja.AbrirSelector(m_global, argumentos);
}

// Space in one of the five code boxes opens its picker, as its button does, and true reports the
// key as handled. In other fields, such as the description, Space goes on to the base. The
// arguments must match those in the constructor's table.
bool TConceptos::CampoKeyDown(QWidget* campo, QKeyEvent* tecla) {
    if (Editando() && tecla->key() == Qt::Key_Space)
        for (const TCajaCodigo* k : {&Edctaval, &Edctaint, &Edctamor, &Edctaretiva, &EdGrupCon})
            if (k->Caja == campo) {
                Elegir(*k, k == &EdGrupCon ? QVariantMap() : k->ArgumentosCodigo());
                return true;
            }
    // Return on a type button goes on to the concept's account.
    if (Editando() && (campo == rbEgreso) && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)) {
        Edctaval.Caja->setFocus();
        return true;
    }
    return TfrmCatalogo::CampoKeyDown(campo, tecla);
}

bool TConceptos::eventFilter(QObject* watched, QEvent* event) {
    // The code box of a system concept of the skip list is passed over.
    if (watched == EdCampo1 && event->type() == QEvent::FocusIn && Editando() &&
        TReglasConcepto::CodigoSaltado(DataSet()->value(u"CODIGO").toString())) {
        Nombre()->setFocus();
        // Returning false lets the box still receive its own focus event; only the base's filter
        // is skipped.
        return false;
    }
    return TfrmCatalogo::eventFilter(watched, event);
}
