#include "reports/U_RepBasArticulos.h"

#include "app/U_GlobalC.h"
#include "platform/interaction/Service.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

QLineEdit* Campo(QWidget* padre, const char* nombre) {
    auto* c = new QLineEdit(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    return c;
}

QToolButton* BotonElegir(QWidget* padre, const char* nombre) {
    auto* b = new QToolButton(padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setText(QStringLiteral("..."));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

} // namespace

TRepBasArticulos::TRepBasArticulos(TGlobalC& global, QWidget* parent)
    : TDialogoReporte(global, QStringLiteral("TRepBasArticulos"), QStringLiteral("Listado de Bienes"), parent) {
    const TRango& articulos = CrearRango("EdArticuloini", "EdArticulofin", "BtnArticuloIni", "BtnArticulofin",
                                         QStringLiteral("TMaterial"), true);
    const TRango& cuentas =
        CrearRango("EdPUCini", "EdPUCfin", "BtnPUCIni", "BtnPUCfin", QStringLiteral("TCodcontable"), true);
    cuentas.fin->clear();
    TRango& servicios =
        CrearRango("Edservini", "Edservfin", "btnservini", "Btnservfin", QStringLiteral("TServicio"), true);
    servicios.fin->clear();
    servicios.copiarAlSalir = false;
    const TRango& grupos =
        CrearRango("EdGrupoini", "Edgrupofin", "BtnGrupoini", "Btngrupofin", QStringLiteral("TGrupmat"), false);

    // The single code fields with their pickers: Space or the button opens them.
    struct TUnico {
        QLineEdit*& caja;
        const char* nombre;
        const char* boton;
        QString catalogo;
        bool mayusculas;
    };
    QList<QWidget*> conBoton;
    const TUnico unicos[] = {{m_tipoEquipo, "edTipoEquipo", "btnTipoEquipo", QStringLiteral("TTipoEquipo"), false},
                             {m_ubicacion, "EdUbicacion", "BtnUbicacion", QStringLiteral("TUbicacion"), true},
                             {m_proveedor, "Edproveedor", "btnProveedor", QStringLiteral("TTerceros"), true}};
    for (const TUnico& u : unicos) {
        u.caja = Campo(this, u.nombre);
        u.caja->installEventFilter(this);
        if (u.mayusculas)
            EnMayusculas(u.caja);
        QToolButton* boton = BotonElegir(this, u.boton);
        QLineEdit* caja = u.caja;
        const QString catalogo = u.catalogo;
        const auto elegir = [this, caja, catalogo] {
            QVariantMap argumentos;
            if (catalogo == u"TTerceros")
                argumentos.insert(QStringLiteral("terceros"), QStringLiteral("otros"));
            else if (catalogo == u"TUbicacion" && !caja->text().trimmed().isEmpty())
                argumentos.insert(QStringLiteral("codigo"), caja->text().trimmed());
            ElegirCodigo(caja, catalogo, argumentos);
        };
        connect(boton, &QToolButton::clicked, this, elegir);
        EspacioAccion(caja, elegir);
        conBoton << ConBoton(caja, boton);
    }
    CrearTipo();
    m_estado = new QComboBox(this);
    m_estado->setObjectName(QStringLiteral("cmbEstado"));
    m_estado->addItems(
        {QStringLiteral("Todos"), QStringLiteral("Bueno"), QStringLiteral("Regular"), QStringLiteral("Malo")});
    m_estado->installEventFilter(this);
    m_matricula = Campo(this, "Edmatricula");
    m_matricula->installEventFilter(this);
    m_escritura = Campo(this, "EdEscritura");
    m_escritura->installEventFilter(this);
    m_estadoAdm = new QComboBox(this);
    m_estadoAdm->setObjectName(QStringLiteral("CmbEstadoAdm"));
    m_estadoAdm->addItems(TCondicionesReporte::EstadosAdm());
    m_estadoAdm->installEventFilter(this);

    QGroupBox* rango =
        CajaCampos(QStringLiteral("Rango a imprimir"),
                   {{QStringLiteral("Artículo Inicial"), ConBoton(articulos.inicio, articulos.botonInicio)},
                    {QStringLiteral("Artículo Final"), ConBoton(articulos.fin, articulos.botonFin)},
                    {QStringLiteral("Cod. Contable Inicial"), ConBoton(cuentas.inicio, cuentas.botonInicio)},
                    {QStringLiteral("Cod. Contable Final"), ConBoton(cuentas.fin, cuentas.botonFin)},
                    {QStringLiteral("Servicio inicial"), ConBoton(servicios.inicio, servicios.botonInicio)},
                    {QStringLiteral("Servicio final"), ConBoton(servicios.fin, servicios.botonFin)},
                    {QStringLiteral("Grupo Inicial"), ConBoton(grupos.inicio, grupos.botonInicio)},
                    {QStringLiteral("Grupo Final"), ConBoton(grupos.fin, grupos.botonFin)},
                    {QStringLiteral("Tipo de Equipo"), conBoton[0]},
                    {QStringLiteral("Tipo"), m_tipo},
                    {QStringLiteral("Estado del Bien"), m_estado},
                    {QStringLiteral("Ubicación"), conBoton[1]},
                    {QStringLiteral("Matrícula"), m_matricula},
                    {QStringLiteral("Escritura"), m_escritura},
                    {QStringLiteral("Proveedor"), conBoton[2]},
                    {QStringLiteral("Estado Adm"), m_estadoAdm}});

    m_caract = CrearCasilla("chkcaract", QStringLiteral("Imprimir características"), false);
    m_alfabetico = CrearCasilla("chkalfabeticamente", QStringLiteral("Ordenar Alfabéticamente"), false);
    m_servicio = CrearCasilla("chkServicio", QStringLiteral("Ordenar por Servicio"), false);
    m_agrupado = CrearCasilla("Chkartagrupcc", QStringLiteral("Agrupados por código contable"), false);
    m_sinDetalle = CrearCasilla("ChkSinDetArt", QStringLiteral("Imprimir sin Detalle de Artículos "), false);
    m_bajas = CrearCasilla("ChkMostrarBajas", QStringLiteral("Imprimir Solo Bienes en Baja"), false);
    m_excluidos = CrearCasilla("ChkSoloArtExc", QStringLiteral("Solo Artículos Excluidos."), false);
    m_bodegaServ = CrearCasilla("ChKArtServBod", QStringLiteral("Solo Artículos En Servicio Bodega"), false);
    m_existencia0 = CrearCasilla("Chkexist0", QStringLiteral("Imprimir artículos con existencia 0"), false);
    m_leasing = CrearCasilla("chkSoloLeasing", QStringLiteral("Imprimir solo artículos en leasing"), false);
    m_comodato = CrearCasilla("chkSoloComodato", QStringLiteral("Imprimir solo artículos en comodato"), false);
    m_todos = CrearCasilla("chktodos", QStringLiteral("Imprimir Todos los artículos"), false);
    m_valdesval = CrearCasilla("chkValdesval", QStringLiteral("Imprimir Valor Valorizaciones / Deterioros"), false);
    m_vutil = CrearCasilla("chkVutilSal", QStringLiteral("Imprimir Valor de vida útil, valor residual"), false);
    CrearNiif(QStringLiteral("Imprimir Valores NIIF"));
    m_detComp = CrearCasilla("chkDetComp", QStringLiteral("Detallar Componentes"), false);
    m_soloValorizados = CrearCasilla("ChkSoloValyDes", QStringLiteral("Solo Valorizados y Desvalorizados"), false);
    m_extendido = CrearCasilla("ChkListExtendido", QStringLiteral("Listado Extendido"), false);
    m_soloNumero = CrearCasilla("ChkSoloNumero", QStringLiteral("Mostrar solo con Número Escritura"), false);
    m_sinNumero = CrearCasilla("ChkSinNumero", QStringLiteral("Mostrar sin Número de Escritura"), false);
    m_zavo = CrearCasilla("ChkZAVO", QStringLiteral("Mostrar Informacion Adicional ZAVO"), false);
    m_excluirConfImpl =
        CrearCasilla("chkExcluirConfImpl", QStringLiteral("Excluir Confirmaciones e Implementaciones"), false);
    QGroupBox* opciones =
        CajaOpciones({m_caract,          m_alfabetico, m_servicio,   m_agrupado,    m_sinDetalle, m_bajas,
                      m_excluirConfImpl, m_excluidos,  m_bodegaServ, m_existencia0, m_leasing,    m_comodato,
                      m_todos,           m_valdesval,  m_vutil,      m_niif,        m_detComp,    m_soloValorizados,
                      m_extendido,       m_soloNumero, m_sinNumero,  m_zavo});
    QGroupBox* titulo = CajaTitulo(QStringLiteral("Titulo "));
    CrearImprimir();
    CrearExcel();
    CrearCancelar();
    Disponer({rango, opciones, titulo});

    OrdenRetorno({articulos.inicio, articulos.fin, cuentas.inicio,    cuentas.fin, servicios.inicio, servicios.fin,
                  grupos.inicio,    grupos.fin,    m_tipoEquipo,      m_tipo,      m_estado,         m_ubicacion,
                  m_matricula,      m_escritura,   m_proveedor,       m_estadoAdm, m_caract,         m_alfabetico,
                  m_servicio,       m_agrupado,    m_sinDetalle,      m_bajas,     m_excluidos,      m_bodegaServ,
                  m_existencia0,    m_leasing,     m_comodato,        m_todos,     m_valdesval,      m_vutil,
                  m_niif,           m_detComp,     m_soloValorizados, m_extendido, m_titulo});
    // The write-off box's companion answers Return as the write-off box does.
    SiguienteRetorno(m_excluirConfImpl, m_excluidos);

    // Space in one tenure box clears the other.
    EspacioAccion(m_leasing, [this] {
        m_leasing->toggle();
        m_comodato->setChecked(false);
    });
    EspacioAccion(m_comodato, [this] {
        m_comodato->toggle();
        m_leasing->setChecked(false);
    });
    for (QCheckBox* caja :
         {m_leasing, m_comodato, m_todos, m_zavo, m_caract, m_alfabetico, m_servicio, m_agrupado, m_sinDetalle, m_bajas,
          m_excluidos, m_bodegaServ, m_existencia0, m_valdesval, m_vutil, m_detComp, m_soloValorizados, m_extendido})
        connect(caja, &QCheckBox::toggled, this, [this] { Habilitar(); });
    connect(m_bajas, &QCheckBox::clicked, this, [this] {
        m_excluirConfImpl->setChecked(false);
        Habilitar();
    });
    connect(m_soloNumero, &QCheckBox::clicked, this, [this](bool marcada) {
        if (marcada)
            m_sinNumero->setChecked(false);
    });
    connect(m_sinNumero, &QCheckBox::clicked, this, [this](bool marcada) {
        if (marcada)
            m_soloNumero->setChecked(false);
    });
    connect(m_tipo, &QComboBox::currentIndexChanged, this, [this] {
        m_tipoElegido = true;
        cmbtipoClick();
    });
    connect(m_imprimir, &QPushButton::clicked, this, [this] { BtnimprimirClick(false); });
    connect(m_excel, &QPushButton::clicked, this, [this] { BtnimprimirClick(true); });
    cmbtipoClick();
}

void TRepBasArticulos::cmbtipoClick() {
    if (static_cast<TTipoBien>(m_tipo->currentIndex()) == TTipoBien::Mueble) {
        m_soloNumero->setChecked(false);
        m_sinNumero->setChecked(false);
    }
    // The real-estate box belongs to the immovables: left behind, it no longer holds the dialog.
    if (static_cast<TTipoBien>(m_tipo->currentIndex()) != TTipoBien::Inmueble)
        m_zavo->setChecked(false);
    Habilitar();
}

void TRepBasArticulos::Habilitar() {
    const TTipoBien tipo = static_cast<TTipoBien>(m_tipo->currentIndex());
    const bool zavo = m_zavo->isChecked();
    const bool todos = m_todos->isChecked();
    const struct {
        QCheckBox* caja;
        bool habilitada;
    } reglas[] = {{m_caract, true},
                  {m_alfabetico, true},
                  {m_servicio, true},
                  {m_agrupado, !todos},
                  {m_sinDetalle, !todos},
                  {m_bajas, !todos},
                  {m_excluidos, !todos},
                  {m_bodegaServ, !todos},
                  {m_existencia0, !todos},
                  {m_leasing, !todos && !m_comodato->isChecked()},
                  {m_comodato, !todos && !m_leasing->isChecked()},
                  {m_todos, true},
                  {m_valdesval, true},
                  {m_vutil, true},
                  {m_niif, true},
                  {m_detComp, true},
                  {m_soloValorizados, true},
                  {m_extendido, true},
                  {m_soloNumero, m_tipoElegido && tipo != TTipoBien::Mueble},
                  {m_sinNumero, m_tipoElegido && tipo != TTipoBien::Mueble}};
    for (const auto& r : reglas)
        r.caja->setEnabled(!zavo && r.habilitada);
    m_excluirConfImpl->setEnabled(m_bajas->isChecked());
    // With the loan box disabled, Return in the leasing box goes on to the title.
    SiguienteRetorno(m_leasing, m_comodato->isEnabled() ? nullptr : static_cast<QWidget*>(m_titulo));
    m_matricula->setEnabled(tipo != TTipoBien::Mueble);
    m_escritura->setEnabled(tipo != TTipoBien::Mueble);
    m_zavo->setEnabled(tipo == TTipoBien::Inmueble);
    m_imprimir->setEnabled(!zavo);
}

std::optional<UDatosBasArticulos::TOpcionesBas> TRepBasArticulos::OpcionesBas() {
    UDatosBasArticulos::TOpcionesBas o;
    o.base = Opciones();
    o.base.niif = m_niif && !m_niif->isHidden() && m_niif->isChecked();
    // The codes checked against their catalogues, each refusal with its field focused.
    const struct {
        QLineEdit* caja;
        const char *tabla, *id, *clave, *mensaje;
        QString* destino;
    } codigos[] = {
        {m_tipoEquipo, "TIPOEQUIPO", "TIPOEQUIPOID", "CODIGO", "Código de Tipo de Equipo Invalido.", &o.tipoEquipoId},
        {m_proveedor, "TERCEROS", "TERID", "NIT", "Código de Proveedor Invalido.", &o.proveedorId},
        {m_ubicacion, "UBICACION", "UBICACIONID", "CODUBICA", "Código de Ubicación Invalido.", &o.ubicacionId}};
    for (const auto& c : codigos) {
        const QString codigo = c.caja->text().trimmed();
        if (codigo.isEmpty())
            continue;
        *c.destino = m_global.BuscarCampo(codigo, QString::fromLatin1(c.tabla), QString::fromLatin1(c.id),
                                          QString::fromLatin1(c.clave));
        if (c.destino->isEmpty()) {
            interaction::service().warning(QString::fromUtf8(c.mensaje));
            c.caja->setFocus();
            return std::nullopt;
        }
    }
    o.estado = m_estado->currentText();
    o.ubicacion = m_ubicacion->text().trimmed();
    o.matricula = m_matricula->isEnabled() ? m_matricula->text() : QString();
    o.escritura = m_escritura->isEnabled() ? m_escritura->text() : QString();
    o.proveedor = m_proveedor->text().trimmed();
    o.estadoAdm = m_estadoAdm->currentText();
    o.caracteristicas = m_caract->isChecked();
    o.alfabetico = m_alfabetico->isChecked();
    o.porServicio = m_servicio->isChecked();
    o.agrupado = m_agrupado->isChecked();
    o.sinDetalle = m_sinDetalle->isChecked();
    o.soloBajas = m_bajas->isChecked();
    o.excluirConfImpl = m_excluirConfImpl->isChecked();
    o.soloExcluidos = m_excluidos->isChecked();
    o.servicioBodega = m_bodegaServ->isChecked();
    o.existenciaCero = m_existencia0->isChecked();
    o.soloLeasing = m_leasing->isChecked();
    o.soloComodato = m_comodato->isChecked();
    o.todos = m_todos->isChecked();
    o.valorizaciones = m_valdesval->isChecked();
    o.vidaUtil = m_vutil->isChecked();
    o.detallarComponentes = m_detComp->isChecked();
    o.soloValorizados = m_soloValorizados->isChecked();
    o.extendido = m_extendido->isChecked();
    o.soloConEscritura = m_soloNumero->isChecked();
    o.sinEscritura = m_sinNumero->isChecked();
    o.inmuebles = m_zavo->isEnabled() && m_zavo->isChecked();
    return o;
}

void TRepBasArticulos::BtnimprimirClick(bool excel) {
    const std::optional<UDatosBasArticulos::TOpcionesBas> opciones = OpcionesBas();
    if (!opciones)
        return;
    const UDatosBasArticulos::TOpcionesBas& o = *opciones;
    bool cerrar = false;
    Ejecutar([&] { return UDatosBasArticulos::Abrir(m_global, o); },
             [&] {
                 if (!excel)
                     UDatosBasArticulos::Imprimir(m_global, o);
                 else if (o.inmuebles)
                     cerrar = UDatosBasArticulos::ExcelInmuebles(m_global);
                 else
                     UDatosBasArticulos::Excel(m_global, o);
             });
    if (cerrar)
        accept();
}

void RegistrarRepBasArticulos(interaction::ModalWindows& ventanas, TGlobalC& global) {
    RegistrarReporte<TRepBasArticulos>(ventanas, QStringLiteral("TRepBasArticulos"), global);
}
