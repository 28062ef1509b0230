/*
 * Runs the dialog that chooses which assets are listed by service and prints them. The constructor
 * builds the ranges, the title and the tick boxes, and wires the boxes so that options which
 * cannot go together clear or disable one another. Pressing print takes one snapshot of the
 * controls, has UDatosArtxServic check it, and then either puts the focus on the refused field or
 * uses that same snapshot to open and print the data. The Return order is adjusted as boxes are
 * enabled and disabled.
 */
#include "reports/U_RepArtxServic.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

TRepArtxServic::TRepArtxServic(TGlobalC& global, QWidget* parent)
    : TDialogoReporte(global, QStringLiteral("TRepArtxServic"), QStringLiteral("Bienes por Servicio"), parent) {
    const TRango& grupoSer = CrearCampo("EdGrupoSer", "BtnGrupoSer", QStringLiteral("TGrupoServicio"), true);
    const TRango& servicios =
        CrearRango("Edservini", "Edservfin", "btnservini", "Btnservfin", QStringLiteral("TServicio"), true);
    const TRango& grupos =
        CrearRango("EdGrupoini", "Edgrupofin", "BtnGrupoini", "Btngrupofin", QStringLiteral("TGrupmat"), false);
    const TRango& cuenta = CrearCampo("Edcontable", "Btncontable", QStringLiteral("TCodcontable"), false);
    m_grupoServicio = grupoSer.inicio;
    m_cuenta = cuenta.inicio;
    m_estadoAdm = new QComboBox(this);
    m_estadoAdm->setObjectName(QStringLiteral("CmbEstadoAdm"));
    m_estadoAdm->addItems(TCondicionesReporte::EstadosAdm());
    m_estadoAdm->installEventFilter(this);
    // m_titulo has to exist before the range box below takes it as its last row.
    CrearTitulo();
    QGroupBox* rango =
        CajaCampos(QStringLiteral("Rango a imprimir"),
                   {{QStringLiteral("Grupo Servicio"), ConBoton(grupoSer.inicio, grupoSer.botonInicio)},
                    {QStringLiteral("Código Contable"), ConBoton(cuenta.inicio, cuenta.botonInicio)},
                    {QStringLiteral("Servicio inicial"), ConBoton(servicios.inicio, servicios.botonInicio)},
                    {QStringLiteral("Servicio final"), ConBoton(servicios.fin, servicios.botonFin)},
                    {QStringLiteral("Grupo Inicial"), ConBoton(grupos.inicio, grupos.botonInicio)},
                    {QStringLiteral("Grupo Final"), ConBoton(grupos.fin, grupos.botonFin)},
                    {QStringLiteral("Estado Adm"), m_estadoAdm},
                    {QStringLiteral("Titulo "), m_titulo}});
    m_hoja = CrearCasilla("chkhoja", QStringLiteral("Imprimir una hoja por servicio"), false);
    m_caract = CrearCasilla("chkcaract", QStringLiteral("Imprimir caracteristicas"), false);
    m_exist0 = CrearCasilla("Chkexist0", QStringLiteral("Imprimir articulos con existencia 0"), false);
    m_soloExc = CrearCasilla("ChkSoloArtExc", QStringLiteral("Solo Articulos Excluidos."), false);
    m_todos = CrearCasilla("ChkTodos", QStringLiteral("Todos ( Excluidos- No Excluidos)"), false);
    m_totDepre = CrearCasilla("chktotdepre", QStringLiteral("Mostrar solo los Totalmente Depreciados"), false);
    m_noDepre = CrearCasilla("chknodepre", QStringLiteral("Mostrar solo los NO Depreciados Totalmente"), false);
    m_sinDetalle = CrearCasilla("ChkSinDetalle", QStringLiteral("Sin Detalle"), false);
    m_agrupar = CrearCasilla("chkAgrupCodContable", QStringLiteral("Agrupar por Código Contable"), false);
    m_ordenarCodigo = CrearCasilla("ChkOrdenarCodMat", QStringLiteral("Ordenar por Codigo de Material"), false);
    m_valDesval =
        CrearCasilla("chkValdesval", QStringLiteral("Imprimir Valor Valorizaciones / Desvalorizaciones"), false);
    // Comes before the option list is built, because that list copies the m_niif pointer as it
    // stands at that moment.
    CrearNiif();
    m_detComp = CrearCasilla("chkDetComp", QStringLiteral("Detallar Componentes"), false);
    m_descrip = CrearCasilla("chkDescrip", QStringLiteral("Mostrar Descripción"), false);
    // The same list fills the options box and the tail of the Return order, so a box added here
    // appears in both, in this sequence.
    const QList<QWidget*> opciones{m_hoja,      m_caract,  m_exist0,     m_soloExc, m_todos,
                                   m_totDepre,  m_noDepre, m_sinDetalle, m_agrupar, m_ordenarCodigo,
                                   m_valDesval, m_niif,    m_detComp,    m_descrip};
    QGroupBox* caja = CajaOpciones(opciones);
    CrearImprimir();
    CrearCancelar();
    Disponer({rango, caja});
    OrdenRetorno(QList<QWidget*>{grupoSer.inicio, servicios.inicio, servicios.fin, grupos.inicio, grupos.fin,
                                 cuenta.inicio, m_estadoAdm, m_titulo} +
                 opciones);

    // Each of the four exclusion and depreciation choices clears the ones it cannot go with.
    const struct {
        QCheckBox* casilla;
        QList<QCheckBox*> limpia;
    } exclusiones[] = {{m_soloExc, {m_todos, m_totDepre, m_noDepre}},
                       {m_todos, {m_soloExc, m_totDepre, m_noDepre}},
                       {m_totDepre, {m_noDepre, m_soloExc, m_todos}},
                       {m_noDepre, {m_totDepre, m_soloExc, m_todos}}};
    // Each lambda copies its own list of boxes, since the table is a local that ends with the
    // constructor.
    for (const auto& e : exclusiones)
        connect(e.casilla, &QCheckBox::toggled, this, [limpia = e.limpia](bool marcada) {
            // Only ticking acts, so the toggled signals raised by the clearing below end here
            // instead of starting another round. With m_soloExc ticked, ticking m_totDepre clears
            // m_soloExc and stays ticked itself. All four may be unticked together.
            if (marcada)
                for (QCheckBox* c : limpia)
                    c->setChecked(false);
        });
    connect(m_sinDetalle, &QCheckBox::toggled, this, &TRepArtxServic::ChkSinDetalleClick);
    // Grouping and the undetailed listing exclude each other: ticking the grouping locks
    // m_sinDetalle, and ticking m_sinDetalle clears and locks the grouping in ChkSinDetalleClick.
    connect(m_agrupar, &QCheckBox::toggled, this, [this](bool marcada) {
        m_sinDetalle->setEnabled(!marcada);
        ActualizarSaltos();
    });
    SiguienteRetorno(m_descrip, m_imprimir);
    ActualizarSaltos();
    connect(m_imprimir, &QPushButton::clicked, this, [this] { BtnimprimirClick(); });
    // BtnimprimirClick indexes this list with the TCampo value that Verificar returns, so the
    // order must match that enumeration: 0 is the service group, 1 and 2 the services, 3 and 4 the
    // groups, 5 the account.
    m_campos = {grupoSer.inicio, servicios.inicio, servicios.fin, grupos.inicio, grupos.fin, cuenta.inicio};
}

// The boxes in the loop are cleared on unticking as well as on ticking, so they come back enabled
// but empty and earlier choices are not restored. m_detComp is cleared and disabled with the
// undetailed listing, and ticked and enabled again without it.
void TRepArtxServic::ChkSinDetalleClick(bool marcada) {
    for (QCheckBox* c : {m_hoja, m_caract, m_exist0, m_agrupar, m_ordenarCodigo, m_descrip}) {
        c->setChecked(false);
        c->setEnabled(!marcada);
    }
    m_detComp->setEnabled(!marcada);
    m_detComp->setChecked(!marcada);
    // Runs last because the next Return stop depends on whether the loop left m_agrupar enabled.
    ActualizarSaltos();
}

void TRepArtxServic::ActualizarSaltos() {
    // The two targets are of different widget classes, so one is cast to QWidget* to give the
    // conditional a common type.
    SiguienteRetorno(m_sinDetalle, m_agrupar->isEnabled() ? m_agrupar : static_cast<QWidget*>(m_imprimir));
}

UDatosArtxServic::TOpciones TRepArtxServic::OpcionesServicio() const {
    UDatosArtxServic::TOpciones o;
    o.comunes = Opciones();
    // Set after the base dialog's Opciones() has filled the whole of o.comunes; the other way
    // round, that assignment would overwrite it.
    o.comunes.detallarComponentes = m_detComp->isChecked();
    o.grupoServicio = m_grupoServicio->text();
    o.cuenta = m_cuenta->text();
    o.estadoAdm = m_estadoAdm->currentText();
    o.hoja = m_hoja->isChecked();
    o.caracteristicas = m_caract->isChecked();
    o.existenciaCero = m_exist0->isChecked();
    o.soloExcluidos = m_soloExc->isChecked();
    o.todos = m_todos->isChecked();
    o.totalmenteDepreciados = m_totDepre->isChecked();
    o.noDepreciados = m_noDepre->isChecked();
    o.sinDetalle = m_sinDetalle->isChecked();
    o.agruparCuenta = m_agrupar->isChecked();
    o.ordenarCodigo = m_ordenarCodigo->isChecked();
    o.valorizaciones = m_valDesval->isChecked();
    o.descripcion = m_descrip->isChecked();
    return o;
}

void TRepArtxServic::BtnimprimirClick() {
    const UDatosArtxServic::TOpciones o = OpcionesServicio();
    // A refusal ends the click here, before any data is opened.
    if (const std::optional<UDatosArtxServic::TCampo> falla = UDatosArtxServic::Verificar(m_global, o)) {
        m_campos.at(static_cast<int>(*falla))->setFocus();
        return;
    }
    // Both lambdas refer to the local o, so Ejecutar has to be done with them before this method
    // returns.
    Ejecutar([&] { return UDatosArtxServic::Abrir(m_global, o); }, [&] { UDatosArtxServic::Imprimir(m_global, o); });
}

void RegistrarRepArtxServic(interaction::ModalWindows& ventanas, TGlobalC& global) {
    RegistrarReporte<TRepArtxServic>(ventanas, QStringLiteral("TRepArtxServic"), global);
}
