/*
 * Runs the dialog that lists assets with their values, to the printer, to a sheet or to the
 * real-estate workbook. A table describes the form; the constructor has it built, looks its
 * widgets up by name and connects them. Changes to the asset type go through cmbtipoClick, and
 * changes to most boxes go straight to Habilitar, which works out again what is enabled from the
 * current ticks and type. Both output buttons share BtnimprimirClick, which gets checked options
 * from OpcionesBas and stops if a typed code is unknown.
 */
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

using TTipo = TFormulario::TTipo;
using UCamposReporte::Casilla;
using UCamposReporte::Codigo;

// The names here are the keys by which the constructor finds the widgets, in Rango, Codigo, Campo
// and the Return order, so renaming one means changing it there too. A field's "dentro" names the
// group that holds it, and that group stands earlier in the table.
const TFormulario::TCampo kCamposBasArticulos[] = {
    {.tipo = TTipo::Grupo, .nombre = "GrpRango", .titulo = QStringLiteral("Rango a imprimir"), .porFila = 2},
    Codigo("EdArticuloini", "BtnArticuloIni", QStringLiteral("Artículo Inicial"), "TMaterial", "GrpRango"),
    Codigo("EdArticulofin", "BtnArticulofin", QStringLiteral("Artículo Final"), "TMaterial", "GrpRango"),
    Codigo("EdPUCini", "BtnPUCIni", QStringLiteral("Cod. Contable Inicial"), "TCodcontable", "GrpRango"),
    Codigo("EdPUCfin", "BtnPUCfin", QStringLiteral("Cod. Contable Final"), "TCodcontable", "GrpRango"),
    Codigo("Edservini", "btnservini", QStringLiteral("Servicio inicial"), "TServicio", "GrpRango"),
    Codigo("Edservfin", "Btnservfin", QStringLiteral("Servicio final"), "TServicio", "GrpRango"),
    Codigo("EdGrupoini", "BtnGrupoini", QStringLiteral("Grupo Inicial"), "TGrupmat", "GrpRango", false),
    Codigo("Edgrupofin", "Btngrupofin", QStringLiteral("Grupo Final"), "TGrupmat", "GrpRango", false),
    Codigo("edTipoEquipo", "btnTipoEquipo", QStringLiteral("Tipo de Equipo"), "TTipoEquipo", "GrpRango", false),
    UCamposReporte::Tipo(QStringLiteral("Tipo"), "GrpRango"),
    {.tipo = TTipo::Lista,
     .nombre = "cmbEstado",
     .titulo = QStringLiteral("Estado del Bien"),
     .dentro = "GrpRango",
     .opciones = {QStringLiteral("Todos"), QStringLiteral("Bueno"), QStringLiteral("Regular"), QStringLiteral("Malo")}},
    Codigo("EdUbicacion", "BtnUbicacion", QStringLiteral("Ubicación"), "TUbicacion", "GrpRango"),
    {.tipo = TTipo::Texto, .nombre = "Edmatricula", .titulo = QStringLiteral("Matrícula"), .dentro = "GrpRango"},
    {.tipo = TTipo::Texto, .nombre = "EdEscritura", .titulo = QStringLiteral("Escritura"), .dentro = "GrpRango"},
    Codigo("Edproveedor", "btnProveedor", QStringLiteral("Proveedor"), "TTerceros", "GrpRango"),
    {.tipo = TTipo::Lista,
     .nombre = "CmbEstadoAdm",
     .titulo = QStringLiteral("Estado Adm"),
     .dentro = "GrpRango",
     .opciones = TCondicionesReporte::EstadosAdm()},
    {.tipo = TTipo::Grupo, .nombre = "GrpOpciones", .titulo = QStringLiteral("Opciones"), .porFila = 2},
    Casilla("chkcaract", QStringLiteral("Imprimir características")),
    Casilla("chkalfabeticamente", QStringLiteral("Ordenar Alfabéticamente")),
    Casilla("chkServicio", QStringLiteral("Ordenar por Servicio")),
    Casilla("Chkartagrupcc", QStringLiteral("Agrupados por código contable")),
    Casilla("ChkSinDetArt", QStringLiteral("Imprimir sin Detalle de Artículos ")),
    Casilla("ChkMostrarBajas", QStringLiteral("Imprimir Solo Bienes en Baja")),
    Casilla("chkExcluirConfImpl", QStringLiteral("Excluir Confirmaciones e Implementaciones")),
    Casilla("ChkSoloArtExc", QStringLiteral("Solo Artículos Excluidos.")),
    Casilla("ChKArtServBod", QStringLiteral("Solo Artículos En Servicio Bodega")),
    Casilla("Chkexist0", QStringLiteral("Imprimir artículos con existencia 0")),
    Casilla("chkSoloLeasing", QStringLiteral("Imprimir solo artículos en leasing")),
    Casilla("chkSoloComodato", QStringLiteral("Imprimir solo artículos en comodato")),
    Casilla("chktodos", QStringLiteral("Imprimir Todos los artículos")),
    Casilla("chkValdesval", QStringLiteral("Imprimir Valor Valorizaciones / Deterioros")),
    Casilla("chkVutilSal", QStringLiteral("Imprimir Valor de vida útil, valor residual")),
    Casilla("chkNIIF", QStringLiteral("Imprimir Valores NIIF")),
    Casilla("chkDetComp", QStringLiteral("Detallar Componentes")),
    Casilla("ChkSoloValyDes", QStringLiteral("Solo Valorizados y Desvalorizados")),
    Casilla("ChkListExtendido", QStringLiteral("Listado Extendido")),
    Casilla("ChkSoloNumero", QStringLiteral("Mostrar solo con Número Escritura")),
    Casilla("ChkSinNumero", QStringLiteral("Mostrar sin Número de Escritura")),
    Casilla("ChkZAVO", QStringLiteral("Mostrar Informacion Adicional ZAVO")),
    {.tipo = TTipo::Grupo, .nombre = "GrpTitulo", .titulo = QStringLiteral("Titulo ")},
    {.tipo = TTipo::Texto, .nombre = "Edtitulo", .dentro = "GrpTitulo", .mayusculas = true},
};

} // namespace

TRepBasArticulos::TRepBasArticulos(TGlobalC& global, QWidget* parent)
    : TDialogoReporte(global, QStringLiteral("TRepBasArticulos"), QStringLiteral("Listado de Bienes"), parent) {
    const TFormulario& forma = Formar(kCamposBasArticulos);
    Rango("EdArticuloini", "EdArticulofin");
    // The final account starts empty, whatever Rango put there.
    Rango("EdPUCini", "EdPUCfin").fin->clear();
    // Taken by reference so that the flag set below changes the dialog's own range and not a copy.
    TRango& servicios = Rango("Edservini", "Edservfin");
    servicios.fin->clear();
    servicios.copiarAlSalir = false;
    Rango("EdGrupoini", "Edgrupofin");

    // The single code fields with their pickers: Space or the button opens them.
    for (const char* nombre : {"edTipoEquipo", "EdUbicacion", "Edproveedor"}) {
        const TCajaCodigo& codigo = forma.Codigo(nombre);
        QLineEdit* caja = codigo.Caja;
        const QString catalogo = codigo.Datos().catalogo;
        // The box and the catalogue name are captured by value because both are locals of one pass
        // of the loop, while the lambda lives on in the connections.
        const auto elegir = [this, caja, catalogo] {
            QVariantMap argumentos;
            // Suppliers are picked from the third-party catalogue with the "otros" argument. The
            // location picker receives the code already typed, so " B12 " is passed as "B12"; with
            // a blank box no argument is sent. The equipment type never sends one.
            if (catalogo == u"TTerceros")
                argumentos.insert(QStringLiteral("terceros"), QStringLiteral("otros"));
            else if (catalogo == u"TUbicacion" && !caja->text().trimmed().isEmpty())
                argumentos.insert(QStringLiteral("codigo"), caja->text().trimmed());
            ElegirCodigo(caja, catalogo, argumentos);
        };
        connect(codigo.Boton, &QToolButton::clicked, this, elegir);
        EspacioAccion(caja, elegir);
    }
    m_tipoEquipo = forma.Campo<QLineEdit>("edTipoEquipo");
    m_ubicacion = forma.Campo<QLineEdit>("EdUbicacion");
    m_proveedor = forma.Campo<QLineEdit>("Edproveedor");
    m_estado = forma.Campo<QComboBox>("cmbEstado");
    m_matricula = forma.Campo<QLineEdit>("Edmatricula");
    m_escritura = forma.Campo<QLineEdit>("EdEscritura");
    m_estadoAdm = forma.Campo<QComboBox>("CmbEstadoAdm");
    const auto casilla = [&forma](const char* nombre) { return forma.Campo<QCheckBox>(nombre); };
    m_caract = casilla("chkcaract");
    m_alfabetico = casilla("chkalfabeticamente");
    m_servicio = casilla("chkServicio");
    m_agrupado = casilla("Chkartagrupcc");
    m_sinDetalle = casilla("ChkSinDetArt");
    m_bajas = casilla("ChkMostrarBajas");
    m_excluirConfImpl = casilla("chkExcluirConfImpl");
    m_excluidos = casilla("ChkSoloArtExc");
    m_bodegaServ = casilla("ChKArtServBod");
    m_existencia0 = casilla("Chkexist0");
    m_leasing = casilla("chkSoloLeasing");
    m_comodato = casilla("chkSoloComodato");
    m_todos = casilla("chktodos");
    m_valdesval = casilla("chkValdesval");
    m_vutil = casilla("chkVutilSal");
    m_detComp = casilla("chkDetComp");
    m_soloValorizados = casilla("ChkSoloValyDes");
    m_extendido = casilla("ChkListExtendido");
    m_soloNumero = casilla("ChkSoloNumero");
    m_sinNumero = casilla("ChkSinNumero");
    m_zavo = casilla("ChkZAVO");
    CrearImprimir();
    CrearExcel();
    CrearCancelar();
    Disponer({forma.Raiz()});

    // chkExcluirConfImpl, ChkSoloNumero, ChkSinNumero and ChkZAVO are not in this order; the first
    // of them gets its own step just below.
    OrdenRetorno(
        forma.Campos({"EdArticuloini",  "EdArticulofin",   "EdPUCini",           "EdPUCfin",         "Edservini",
                      "Edservfin",      "EdGrupoini",      "Edgrupofin",         "edTipoEquipo",     "cmbtipo",
                      "cmbEstado",      "EdUbicacion",     "Edmatricula",        "EdEscritura",      "Edproveedor",
                      "CmbEstadoAdm",   "chkcaract",       "chkalfabeticamente", "chkServicio",      "Chkartagrupcc",
                      "ChkSinDetArt",   "ChkMostrarBajas", "ChkSoloArtExc",      "ChKArtServBod",    "Chkexist0",
                      "chkSoloLeasing", "chkSoloComodato", "chktodos",           "chkValdesval",     "chkVutilSal",
                      "chkNIIF",        "chkDetComp",      "ChkSoloValyDes",     "ChkListExtendido", "Edtitulo"}));
    // The write-off box's companion answers Return as the write-off box does.
    SiguienteRetorno(m_excluirConfImpl, m_excluidos);

    // Space in one tenure box clears the other.
    EspacioAccion(m_leasing, [this] {
        // toggle() raises toggled, so Habilitar has already run, and has locked the other box if
        // this one is now ticked, before that other box is cleared.
        m_leasing->toggle();
        m_comodato->setChecked(false);
    });
    EspacioAccion(m_comodato, [this] {
        m_comodato->toggle();
        m_leasing->setChecked(false);
    });
    // These are connected to toggled rather than clicked, so a change made in code, such as
    // cmbtipoClick clearing m_zavo, refreshes the enabling too. The NIIF box, the two deed boxes
    // and m_excluirConfImpl are absent because no rule in Habilitar depends on their ticks.
    for (QCheckBox* caja :
         {m_leasing, m_comodato, m_todos, m_zavo, m_caract, m_alfabetico, m_servicio, m_agrupado, m_sinDetalle, m_bajas,
          m_excluidos, m_bodegaServ, m_existencia0, m_valdesval, m_vutil, m_detComp, m_soloValorizados, m_extendido})
        connect(caja, &QCheckBox::toggled, this, [this] { Habilitar(); });
    // Every click, ticking or unticking, clears the companion box, so a new choice of write-offs
    // starts without the exclusion.
    connect(m_bajas, &QCheckBox::clicked, this, [this] {
        m_excluirConfImpl->setChecked(false);
        Habilitar();
    });
    // The two deed filters exclude each other but may both be off. The clicked signal is not
    // raised by setChecked, so clearing the partner does not call its handler.
    connect(m_soloNumero, &QCheckBox::clicked, this, [this](bool marcada) {
        if (marcada)
            m_sinNumero->setChecked(false);
    });
    connect(m_sinNumero, &QCheckBox::clicked, this, [this](bool marcada) {
        if (marcada)
            m_soloNumero->setChecked(false);
    });
    connect(m_tipo, &QComboBox::currentIndexChanged, this, [this] {
        // Set only by a real change of the type and not reset afterwards. The direct call to
        // cmbtipoClick at the end of the constructor leaves it false, so the deed boxes start
        // disabled even if the initial type would allow them.
        m_tipoElegido = true;
        cmbtipoClick();
    });
    connect(m_imprimir, &QPushButton::clicked, this, [this] { BtnimprimirClick(false); });
    connect(m_excel, &QPushButton::clicked, this, [this] { BtnimprimirClick(true); });
    // Connecting a signal does not run its handler, so the enabling for the initial type is worked
    // out here, once all the widgets are in place.
    cmbtipoClick();
}

// Ticks that make no sense for the new type are cleared before the enabling is worked out.
// Movables lose both deed filters, and any type other than an immovable loses the real-estate box.
// Without that last step the box would be disabled while still ticked, and would keep the other
// options and the print button locked.
void TRepBasArticulos::cmbtipoClick() {
    if (static_cast<TTipoBien>(m_tipo->currentIndex()) == TTipoBien::Mueble) {
        m_soloNumero->setChecked(false);
        m_sinNumero->setChecked(false);
    }
    // The real-estate box belongs to the immovables: left behind, it no longer holds the dialog.
    if (static_cast<TTipoBien>(m_tipo->currentIndex()) != TTipoBien::Inmueble)
        m_zavo->setChecked(false);
    // Called even when nothing was cleared, because the type alone changes several of the rules.
    Habilitar();
}

// Works everything out afresh from the current state, so it can be called at any time and in any
// order. It changes only what is enabled and never a tick, which keeps it from setting itself off
// again through the toggled signals.
void TRepBasArticulos::Habilitar() {
    const TTipoBien tipo = static_cast<TTipoBien>(m_tipo->currentIndex());
    const bool zavo = m_zavo->isChecked();
    const bool todos = m_todos->isChecked();
    // Each box with the condition under which it is available. Ticking m_todos locks the narrowing
    // filters but leaves the ordering and value options. The leasing and loan boxes each lock the
    // other: with m_leasing ticked, m_comodato is disabled while m_leasing stays enabled, so it
    // can be unticked again.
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
    // The real-estate box overrides the whole table: while it is ticked, even the rules that read
    // true give a disabled box.
    for (const auto& r : reglas)
        r.caja->setEnabled(!zavo && r.habilitada);
    // Kept out of the table because it follows the write-off tick alone; neither m_zavo nor
    // m_todos enters into it.
    m_excluirConfImpl->setEnabled(m_bajas->isChecked());
    // With the loan box disabled, Return in the leasing box goes on to the title.
    SiguienteRetorno(m_leasing, m_comodato->isEnabled() ? nullptr : static_cast<QWidget*>(m_titulo));
    // Registration and deed texts do not apply to movables. What was typed stays in the disabled
    // boxes, and OpcionesBas leaves it out.
    m_matricula->setEnabled(tipo != TTipoBien::Mueble);
    m_escritura->setEnabled(tipo != TTipoBien::Mueble);
    m_zavo->setEnabled(tipo == TTipoBien::Inmueble);
    // The real-estate listing exists only as a workbook, so printing is locked and the Excel
    // button, which is not touched here, is the way to produce it.
    m_imprimir->setEnabled(!zavo);
}

// Starts from the base dialog's options, resolves the three typed codes to identifiers and then
// copies the remaining controls. The codes come first, so a refusal returns before the rest is
// read. Only the first unknown code is reported, in the order equipment type, supplier, location.
std::optional<UDatosBasArticulos::TOpcionesBas> TRepBasArticulos::OpcionesBas() {
    UDatosBasArticulos::TOpcionesBas o;
    o.base = Opciones();
    // Counts only while the box exists and has not itself been hidden. isHidden() is used because
    // isVisible() would also be false whenever the dialog around the box is not on screen.
    o.base.niif = m_niif && !m_niif->isHidden() && m_niif->isChecked();
    // The codes checked against their catalogues, each refusal with its field focused.
    const struct {
        // Each row gives the box, where to look its code up, the message and the member of o that
        // receives the identifier. For the supplier, the text is matched against NIT in TERCEROS
        // and the TERID found goes to o.proveedorId. The pointers lead into the local o, which
        // must stay in place until the loop ends.
        QLineEdit* caja;
        const char *tabla, *id, *clave, *mensaje;
        QString* destino;
    } codigos[] = {
        {m_tipoEquipo, "TIPOEQUIPO", "TIPOEQUIPOID", "CODIGO", "Código de Tipo de Equipo Invalido.", &o.tipoEquipoId},
        {m_proveedor, "TERCEROS", "TERID", "NIT", "Código de Proveedor Invalido.", &o.proveedorId},
        {m_ubicacion, "UBICACION", "UBICACIONID", "CODUBICA", "Código de Ubicación Invalido.", &o.ubicacionId}};
    for (const auto& c : codigos) {
        const QString codigo = c.caja->text().trimmed();
        // A blank code is no restriction: its identifier stays empty and no warning is given.
        if (codigo.isEmpty())
            continue;
        *c.destino = m_global.BuscarCampo(codigo, QString::fromLatin1(c.tabla), QString::fromLatin1(c.id),
                                          QString::fromLatin1(c.clave));
        // An empty identifier is how a code that was not found shows itself.
        if (c.destino->isEmpty()) {
            interaction::service().warning(QString::fromUtf8(c.mensaje));
            c.caja->setFocus();
            return std::nullopt;
        }
    }
    o.estado = m_estado->currentText();
    o.ubicacion = m_ubicacion->text().trimmed();
    // Text left over from another type must not filter the listing, so a disabled box counts as
    // empty.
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
    // Decides in BtnimprimirClick which workbook is written; the tick counts only while the type
    // keeps the box enabled.
    o.inmuebles = m_zavo->isEnabled() && m_zavo->isChecked();
    return o;
}

void TRepBasArticulos::BtnimprimirClick(bool excel) {
    const std::optional<UDatosBasArticulos::TOpcionesBas> opciones = OpcionesBas();
    // The user has already been warned and the focus is on the field, so there is nothing more to
    // say.
    if (!opciones)
        return;
    const UDatosBasArticulos::TOpcionesBas& o = *opciones;
    // Set inside the second lambda and read after Ejecutar returns, which relies on Ejecutar
    // running its callables before returning. It stays false for printing, for the ordinary sheet
    // and when ExcelInmuebles returns false.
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
    // Closing waits until Ejecutar has returned, so the dialog is not closed from inside its own
    // run.
    if (cerrar)
        accept();
}

void RegistrarRepBasArticulos(interaction::ModalWindows& ventanas, TGlobalC& global) {
    RegistrarReporte<TRepBasArticulos>(ventanas, QStringLiteral("TRepBasArticulos"), global);
}
