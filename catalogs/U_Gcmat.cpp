/*
 * Edits the accounting groups of goods, whose many account boxes are generated from the table
 * CuentasGcmat and spread over three tabs. The constructor creates one TCajaCodigo for each table
 * entry, in the same order, so an index means the same box in m_cajas and in the table.
 * Act_GrupoLookup fills the boxes from the current row and locks those that may no longer change,
 * and the navigator and list handlers call it when the row may have changed. While editing, Enter
 * follows the chain of boxes stored in the table and finally saves.
 */
#include "catalogs/U_Gcmat.h"

#include "app/U_DatosAc.h"
#include "app/U_GlobalC.h"
#include "app/U_Motores.h"
#include "catalogs/U_CopiarGrupoContable.h"
#include "catalogs/U_ReglasGcmat.h"
#include "catalogs/U_deprexcc.h"
#include "platform/data/Errors.h"
#include "platform/interaction/Service.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The inventory accounts, which Act_GrupoLookup locks once the group has entries.
const char* const kInventarios[] = {"CTA_INV", "CTA_INV_BO", "CTA_INV_BONE"};
const char* const kSegundosLibros[] = {"CTA_DEPLNIIFCR", "CTA_DEPCNIIFCR"};

TFormaCatalogo FormaGcmat() {
    TFormaCatalogo f;
    f.clase = QStringLiteral("TGcmat");
    f.titulo = QStringLiteral("Grupos Contables de Bienes");
    // Copied from titulo, which therefore has to be set before this line.
    f.banner = f.titulo;
    f.noEncontrado = QStringLiteral("Dato no Encontrado!!!");
    f.columnas = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                  {QStringLiteral("DESCRIP"), QStringLiteral("Descripcion")}};
    f.busqueda = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                  {QStringLiteral("DESCRIP"), QStringLiteral("Nombre")}};
    f.etiquetaNombre = QStringLiteral("Descripción");
    f.reiniciarBusqueda = true;
    f.bannerFiltro = QStringLiteral("Modo Filtrado: ");
    f.codigoSistemaFijo = true;
    return f;
}

// The concept box looks up CONCEPTO by CONCID; the other boxes look up the chart PLANCUENTAS by
// PUCID. The last value is the group's own column, where the id found is kept, and the first is
// the window used for picking.
TCajaCodigo::Tabla Tabla(const TCuentaGcmat& c) {
    const QString columna = QString::fromLatin1(c.columna);
    if (QLatin1String(c.columna) == QLatin1String(kConceptoGcmat))
        return {QStringLiteral("TConceptos"), QStringLiteral("CONCEPTO"), QStringLiteral("CONCID"),
                QStringLiteral("CODIGO"),     QStringLiteral("DESCRIP"),  columna};
    return {QStringLiteral("TCodcontable"), QStringLiteral("PLANCUENTAS"), QStringLiteral("PUCID"),
            QStringLiteral("CODIGO"),       QStringLiteral("NOMBRE"),      columna};
}

// QLatin1String makes this a comparison of the characters; comparing the pointers themselves could
// fail for equal names.
bool Es(const TCuentaGcmat& c, std::initializer_list<const char*> columnas) {
    for (const char* n : columnas)
        if (QLatin1String(c.columna) == QLatin1String(n))
            return true;
    return false;
}

// The panel a box sits in on its tab, by its column: 1 pninflacion1, 2 pninflacion, 3 panelIngresoVta.
int Panel(const TCuentaGcmat& c) {
    if (Es(c, {"CTA_AJULDB", "CTA_AJULCR", "CTA_AJDCDB", "CTA_AJDCCR"}))
        return 1;
    if (Es(c, {"CTA_AJUSDB", "CTA_AJUSCR", "CTA_AJUBDB", "CTA_AJUBCR", "CTA_AJDEDB", "CTA_AJDECR", "CTA_ORDADB"}))
        return 2;
    return Es(c, {"CTA_INGRESOVTA"}) ? 3 : 0;
}

// Only the inflation accounts of the second panel get a hint, by debit or credit; the others get
// an empty text, which shows no tooltip.
QString Hint(const TCuentaGcmat& c) {
    if (Es(c, {"CTA_AJUSDB", "CTA_AJUBDB", "CTA_AJDEDB"}))
        return QStringLiteral("Cuenta Débito de Ajustes por Inflación");
    if (Es(c, {"CTA_AJUSCR", "CTA_AJUBCR", "CTA_AJDECR"}))
        return QStringLiteral("Cuenta Crédito de Ajustes por Inflación");
    return {};
}

// The new layout becomes the panel's own, which is how the constructor finds it again through
// layout() when further boxes join the panel.
QWidget* Panel(QWidget* padre, const char* nombre, QVBoxLayout* destino) {
    auto* panel = new QWidget(padre);
    panel->setObjectName(QString::fromLatin1(nombre));
    auto* capa = new QVBoxLayout(panel);
    capa->setContentsMargins(0, 0, 0, 0);
    destino->addWidget(panel);
    return panel;
}

} // namespace

TGcmat::TGcmat(TGlobalC& global, TReglasGcmat& reglas, TDatosAc& datos, const TMotorContable& motor, QWidget* parent)
    : TfrmCatalogo(global, reglas, datos.DGcmat, FormaGcmat(), parent), m_global(global), m_reglas(reglas),
      m_ajuste(motor.AjustexInflacion) {
    setFixedSize(900, 640);
    Centrar();
    // The value "P" marks a private company. It decides the third tab's title, the wording of the
    // side labels and whether the concept row is shown.
    const bool privada = global.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA")) == u"P";

    cmbclasifigcont = new QComboBox(pnCampos);
    cmbclasifigcont->setObjectName(QStringLiteral("cmbclasifigcont"));
    cmbclasifigcont->addItems(TReglasGcmat::Clasificaciones());
    cmbclasifigcont->setMaxVisibleItems(3);
    cmbclasifigcont->setEnabled(false);
    AgregarCampo(QStringLiteral("Clasificación"), cmbclasifigcont);

    pcCuentas = new QTabWidget(pnCampos);
    pcCuentas->setObjectName(QStringLiteral("pcCuentas"));
    const QString titulos[] = {QStringLiteral("Cuentas en Contabilidad"),
                               QStringLiteral("  Cuentas Leasing - Comodato"),
                               privada ? QStringLiteral("Cuentas NIIF") : QStringLiteral("Cuentas NICSP")};
    QVBoxLayout* capas[3];
    for (int i = 0; i < 3; ++i) {
        auto* scroll = new QScrollArea(pcCuentas);
        scroll->setObjectName(QStringLiteral("tsCuentas%1").arg(i + 1));
        scroll->setWidgetResizable(true);
        auto* interior = new QWidget(scroll);
        capas[i] = new QVBoxLayout(interior);
        // The layout is set on the inner widget before that widget is handed to the scroll area,
        // as Qt asks; the rows added later still resize it.
        scroll->setWidget(interior);
        pcCuentas->addTab(scroll, titulos[i]);
    }
    // The scroll areas are the tabs' pages, which the rules show by name.
    for (int i = 0; i < 3; ++i)
        m_paginas[i] = pcCuentas->widget(i);
    QWidget* paneles[4] = {nullptr, nullptr, nullptr, nullptr};
    const std::span<const TCuentaGcmat> cuentas = CuentasGcmat();
    // The boxes are added in the order of the table and nothing is skipped, even a row that will
    // be hidden. Siguiente relies on this when it turns a box's position into a table index.
    m_cajas.reserve(cuentas.size());
    for (const TCuentaGcmat& c : cuentas) {
        QWidget* pagina = static_cast<QScrollArea*>(m_paginas[c.pestana])->widget();
        QVBoxLayout* capa = capas[c.pestana];
        // A panel is created when its first box appears, so it stands in the tab at that box's
        // place. Later boxes with the same number go into it, and one with number 0 goes straight
        // onto the page.
        if (const int p = Panel(c)) {
            static const char* const nombres[] = {"", "pninflacion1", "pninflacion", "panelIngresoVta"};
            if (!paneles[p])
                paneles[p] = Panel(pagina, nombres[p], capa);
            capa = static_cast<QVBoxLayout*>(paneles[p]->layout());
            pagina = paneles[p];
        }
        const TCajaCodigo& caja = m_cajas.emplace_back(pagina, c.caja, c.boton, nullptr, 20, Tabla(c));
        caja.Caja->setToolTip(Hint(c));
        auto* fila = new QWidget(pagina);
        fila->setObjectName(QStringLiteral("fila") + QString::fromLatin1(c.caja));
        auto* h = new QHBoxLayout(fila);
        h->setContentsMargins(0, 0, 0, 0);
        auto* titulo = new QLabel(QString::fromUtf8(c.titulo), fila);
        titulo->setFixedWidth(220);
        h->addWidget(titulo);
        h->addWidget(caja.Fila(fila));
        QString lado = QString::fromLatin1(c.lado);
        // The side texts are written for NIIF, so for a company that is not private that part is
        // replaced by NICSP, matching the title of the tab.
        if (!privada)
            lado.replace(QStringLiteral("NIIF"), QStringLiteral("NICSP"));
        auto* etiqueta = new QLabel(lado, fila);
        etiqueta->setObjectName(QStringLiteral("Lb") + QString::fromLatin1(c.caja));
        h->addWidget(etiqueta);
        h->addStretch();
        capa->addWidget(fila);
        // The concept only for a private company.
        if (QLatin1String(c.columna) == QLatin1String(kConceptoGcmat))
            fila->setVisible(privada);
        // The handler keeps the position and not the loop's reference. The size minus one is the
        // box just added, 0 for the first.
        connect(caja.Boton, &QToolButton::clicked, this, [this, i = m_cajas.size() - 1] { Elegir(m_cajas[i]); });
    }
    // The stretch comes after all the rows, so they stay together at the top of a tab that is
    // taller than its content.
    for (QVBoxLayout* capa : capas)
        capa->addStretch();
    // The table must hold at least one box for each of the three panels; a panel without one would
    // still be null here and could not be shown or hidden.
    pninflacion1 = paneles[1];
    pninflacion = paneles[2];
    panelIngresoVta = paneles[3];
    pninflacion1->setVisible(m_ajuste);
    pninflacion->setVisible(m_ajuste);
    AgregarCampo(QString(), pcCuentas);

    Copiargrupocontablecomo1 = popMenu->addAction(QStringLiteral("Copiar grupo contable como..."));
    Copiargrupocontablecomo1->setObjectName(QStringLiteral("Copiargrupocontablecomo1"));
    CuentasporCentrosdeCostos1 = popMenu->addAction(QStringLiteral("Cuentas por Centros de Costos"));
    CuentasporCentrosdeCostos1->setObjectName(QStringLiteral("CuentasporCentrosdeCostos1"));
    connect(Copiargrupocontablecomo1, &QAction::triggered, this, &TGcmat::CopiarGrupo);
    connect(CuentasporCentrosdeCostos1, &QAction::triggered, this, &TGcmat::CuentasPorCentro);
    // Comes last because it goes through all the boxes and the classification combo, which must
    // exist by now.
    Act_GrupoLookup();
}

// Answers null when the widget is not one of the account boxes, which CampoKeyDown uses to tell
// them from other fields. The pointer leads into m_cajas, so its distance from data() is the box's
// index.
const TCajaCodigo* TGcmat::CajaDe(const QWidget* campo) const {
    for (const TCajaCodigo& c : m_cajas)
        if (c.Caja == campo)
            return &c;
    return nullptr;
}

// Null when no box has that column. Siguiente and the inventory loop use the answer without
// checking it, so the columns they name must exist in the table.
const TCajaCodigo* TGcmat::CajaDe(QLatin1String columna) const {
    for (const TCajaCodigo& c : m_cajas)
        if (c.Datos().columna == columna)
            return &c;
    return nullptr;
}

void TGcmat::Act_CuentaLockup(const QString& id, const TCajaCodigo& caja, bool bloqueo) {
    caja.MostrarId(m_global, id);
    // Both conditions are needed: with entries and an account already set, the box is fixed; with
    // entries but an empty account it stays open, so that a missing account can still be given.
    const bool fija = bloqueo && !id.isEmpty();
    caja.Caja->setReadOnly(fija);
    caja.Boton->setEnabled(!fija);
}

// Works in three steps: empty and unlock every box, show the row's accounts, then lock the
// inventory ones. The unlocking must come first, or a box fixed for one group would stay fixed for
// the next.
void TGcmat::Act_GrupoLookup() {
    for (const TCajaCodigo& c : m_cajas) {
        c.Limpiar();
        c.Caja->setReadOnly(false);
        c.Boton->setEnabled(true);
    }
    const data::ClientDataSet* ds = DataSet();
    // A row without an id, such as a new one that has not received it yet, stops here with its
    // boxes empty and open.
    if (!ds || !ds->isActive() || ds->isEmpty() || ds->value(u"GCMATID").isNull())
        return;
    const QVariant id = ds->value(u"GCMATID");
    for (const TCajaCodigo& c : m_cajas)
        c.MostrarId(m_global, ds->value(c.Datos().columna).toString());
    if (const int entrada = TReglasGcmat::EntradaClasificacion(ds->value(u"CLASIFIGCONT").toString()); entrada >= 0)
        cmbclasifigcont->setCurrentIndex(entrada);
    // Asked once for the group, as the answer holds for all the inventory accounts.
    const bool entradas = m_reglas.TieneEntradas(id);
    for (const char* columna : kInventarios) {
        const TCajaCodigo& c = *CajaDe(QLatin1String(columna));
        Act_CuentaLockup(ds->value(c.Datos().columna).toString(), c, entradas);
    }
    // The first loop enabled every button, so this has to follow it: the concept can be picked
    // only when its catalogue window is registered.
    if (const TCajaCodigo* concepto = CajaDe(QLatin1String(kConceptoGcmat)))
        concepto->Boton->setEnabled(interaction::service().hasModal(concepto->Datos().catalogo));
}

void TGcmat::FormShow() {
    TfrmCatalogo::FormShow();
    cmbclasifigcont->setEnabled(false);
    // These variables are read at each showing and not in the constructor, so a changed setting
    // takes effect the next time the window is shown.
    panelIngresoVta->setVisible(m_global.LeeVariable(QStringLiteral("GCIRCULAR030")) == u"S");
    CuentasporCentrosdeCostos1->setVisible(m_global.LeeVariable(QStringLiteral("GMANCEN")) == u"S");
    if (const TCajaCodigo* concepto = CajaDe(QLatin1String(kConceptoGcmat)))
        concepto->Boton->setEnabled(interaction::service().hasModal(concepto->Datos().catalogo));
}

void TGcmat::btnListaClick() {
    TfrmCatalogo::btnListaClick();
    // Coming back from the list may mean another row, so the boxes are filled again; while the
    // list is shown they can wait.
    if (!ModoLista())
        Act_GrupoLookup();
}

void TGcmat::DBNavigatorBeforeAction(ui::NavigateButton boton) {
    // In a closed period an action that the catalogue rules know is stopped before the base begins
    // it. The buttons classed as Otra still work, so the groups can be consulted.
    if (AccionCatalogo(boton) != TReglasCatalogo::Accion::Otra && m_global.PeriodoCerrado())
        throw data::Abort();
    TfrmCatalogo::DBNavigatorBeforeAction(boton);
}

void TGcmat::DBNavigatorClick(ui::NavigateButton boton) {
    TfrmCatalogo::DBNavigatorClick(boton);
    // The classification can be changed only between Insert or Edit and the next button. Edit
    // keeps the boxes as they are, because the row is the same.
    cmbclasifigcont->setEnabled(boton == ui::NavigateButton::Insert || boton == ui::NavigateButton::Edit);
    if (boton == ui::NavigateButton::Insert) {
        // Act_GrupoLookup returns before it reaches the combo when the row has no id, so the entry
        // of the previous group has to be removed here.
        cmbclasifigcont->setCurrentIndex(-1);
        Act_GrupoLookup();
    } else if (boton != ui::NavigateButton::Edit && !ModoLista()) {
        Act_GrupoLookup();
    }
}

void TGcmat::Elegir(const TCajaCodigo& c) {
    // The button's state is checked as well because Space in a box also leads here; without it a
    // locked account could be changed from the keyboard.
    if (!Editando() || !c.Boton->isEnabled())
        return;
    c.AbrirSelector(m_global, c.ArgumentosCodigo());
}

// Visibility is asked relative to the tab's page: a box on a tab that is not selected still counts
// as shown, while one in a hidden panel or row does not.
bool TGcmat::Mostrada(const QWidget* caja) const {
    for (QWidget* pagina : m_paginas)
        if (pagina->isAncestorOf(caja))
            return caja->isVisibleTo(pagina) && caja->isEnabled();
    return false;
}

// The tab is selected first, so that the box is on screen when it receives the focus.
void TGcmat::IrA(QWidget* caja) {
    for (QWidget* pagina : m_paginas)
        if (pagina->isAncestorOf(caja))
            pcCuentas->setCurrentWidget(pagina);
    caja->setFocus();
}

// Finds the next box that can be reached, starting from the table entry i. If A leads to B, B is
// hidden and A has no alternative, the search goes on from B and takes B's own successor C. The
// loop makes at most as many steps as there are entries, so a chain that returns to itself also
// ends.
void TGcmat::Siguiente(std::size_t i) {
    const std::span<const TCuentaGcmat> cuentas = CuentasGcmat();
    for (int pasos = 0; pasos < static_cast<int>(cuentas.size()); ++pasos) {
        const TCuentaGcmat& c = cuentas[i];
        const char* destino = c.siguiente;
        // For an entry marked porAjuste the adjustment setting alone decides between its two
        // successors. For the rest, the alternative is taken only when the normal successor is not
        // shown.
        if (c.porAjuste && !m_ajuste)
            destino = c.otro;
        else if (c.otro && *destino) {
            const TCajaCodigo* d = CajaDe(QLatin1String(destino));
            if (!Mostrada(d->Caja))
                destino = c.otro;
        }
        // An empty name marks the end of the chain.
        if (!*destino)
            break;
        const TCajaCodigo* d = CajaDe(QLatin1String(destino));
        if (Mostrada(d->Caja)) {
            IrA(d->Caja);
            return;
        }
        i = static_cast<std::size_t>(d - m_cajas.data());
    }
    // With no further box to visit, Enter saves the record, just as the navigator's button would.
    DBNavigator->btnClick(ui::NavigateButton::Post);
}

bool TGcmat::CampoKeyDown(QWidget* campo, QKeyEvent* tecla) {
    // Outside editing these keys have no special meaning here and go to the base.
    if (!Editando())
        return TfrmCatalogo::CampoKeyDown(campo, tecla);
    const bool retorno = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    // Enter goes from the name to the classification, from there to the first account, and then
    // along the table's chain. DentroDe is used because the key may come from a widget inside the
    // combo.
    if (retorno && DentroDe(campo, cmbclasifigcont)) {
        IrA(m_cajas.front().Caja);
        return true;
    }
    if (retorno && campo == Nombre()) {
        cmbclasifigcont->setFocus();
        return true;
    }
    const TCajaCodigo* c = CajaDe(campo);
    if (c && retorno) {
        Siguiente(static_cast<std::size_t>(c - m_cajas.data()));
        return true;
    }
    if (c && tecla->key() == Qt::Key_Space) {
        Elegir(*c);
        return true;
    }
    return TfrmCatalogo::CampoKeyDown(campo, tecla);
}

void TGcmat::CopiarGrupo() {
    const data::ClientDataSet* ds = DataSet();
    if (!ds || ds->isEmpty())
        return;
    // The code is only the proposal that the dialog shows; the dialog takes the description from
    // the same current row, so that row must not move in between.
    interaction::service().showModal(QStringLiteral("TCopiarGrupoContable"),
                                     QVariantMap{{QStringLiteral("codigo"), ds->value(u"CODIGO").toString()}});
    activateWindow();
}

// The window receives the group's id to work with and a title ending in its code, for example "...
// del Grupo Contable 05" for the code 05. Without a row there is no group to pass, and nothing
// opens.
void TGcmat::CuentasPorCentro() {
    const data::ClientDataSet* ds = DataSet();
    if (!ds || ds->isEmpty())
        return;
    interaction::service().showModal(
        QStringLiteral("Tdeprexcc"),
        QVariantMap{
            {QStringLiteral("gcmatid"), ds->value(u"GCMATID").toString()},
            {QStringLiteral("titulo"), QString(QStringLiteral("Cuentas por Centro de Costos del Grupo Contable ") +
                                               ds->value(u"CODIGO").toString())}});
}

void RegistrarGcmat(interaction::ModalWindows& ventanas, TGlobalC& global, TDatosAc& datos,
                    const TMotorContable& motor) {
    // The rules are installed first because the factory below needs them for each window. The
    // captured objects are held by reference, so the rules, the data, the engine and global must
    // outlive the registration.
    TReglasGcmat& reglas = InstalarReglasGcmat(datos, global);
    RegistrarCopiarGrupoContable(ventanas, datos);
    RegistrarDeprexcc(ventanas, global, datos);
    RegistrarCatalogo(ventanas, QStringLiteral("TGcmat"), [&global, &reglas, &datos, &motor] {
        return std::make_unique<TGcmat>(global, reglas, datos, motor);
    });
}
