/*
 * Builds and runs the main window of a fixed assets program: menus, toolbar, header, status bar
 * and the area where document windows open. A static option table drives it: the constructor turns
 * its rows into actions, and a triggered action hands its row to EjecutarOpcion, which applies the
 * row's checks and opens a dialog, a window or a process. Access rights, then company settings
 * decide what is visible, and the registered windows decide what is enabled. Session state sits in
 * the shared TGlobalC object, so after a change of user, period or company the window refreshes
 * itself from there.
 */
#include "app/U_PrincipalAc.h"

#include "app/U_AsesoresZarn.h"
#include "app/U_DatosC.h"
#include "app/U_EstadoEmpresa.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "app/U_MenuUsuario.h"
#include "app/U_Motores.h"
#include "app/U_Password.h"
#include "app/U_Periodo.h"
#include "app/U_Permisos.h"
#include "platform/db/Error.h"
#include "platform/interaction/Service.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

// The constructor does not set this pointer; the destructor clears it, but only when it still
// points at the window being destroyed.
TPrincipalAc* PrincipalAc = nullptr;

namespace {

const QString kModulo = QStringLiteral("ACTIVOS FIJOS");
// The main program's name in the user menu file, and the image its entries get.
const QString kPrograma = QStringLiteral("Bienor");
constexpr int kImagenMenuUsuario = 20;
// The items the company type shows or hides.
const QStringList kCompras = {
    QStringLiteral("TPedidosCompras"), QStringLiteral("TCompras"),   QStringLiteral("TLineaMat"),
    QStringLiteral("TTipoIva"),        QStringLiteral("TArticulos"), QStringLiteral("TBancos"),
    QStringLiteral("TGrupoCon"),       QStringLiteral("TConceptos"), QStringLiteral("TFormaPago"),
    QStringLiteral("TTipoICA"),        QStringLiteral("TTipoIco")};

// The menu table holds char literals with accents, such as "Códigos", so they are decoded as
// UTF-8. Reading them as Latin-1 would show two characters for each accented letter.
QString texto(const char* c) {
    return QString::fromUtf8(c);
}

// Only the exact value "S" counts as set. A lowercase "s", an empty value or other text reads as
// not set.
bool marcada(const TGlobalC& global, const QString& clave) {
    return global.LeeVariable(clave) == u"S";
}

// The menu as the rights walk sees it, and its visibility copied back.
void LeerMenu(const QList<QAction*>& acciones, std::vector<TMenuItem>& items) {
    // One item is added per action, separators included, so that position i in the copy is
    // position i in the menu. EscribirMenu and agregarEntradas depend on that match.
    for (QAction* a : acciones) {
        TMenuItem item;
        item.Caption = a->isSeparator() ? QStringLiteral("-") : a->text();
        item.Codigo = a->property("codigo").toString();
        item.Visible = a->isVisible();
        // Submenus are copied recursively, so the tree has the same depth as the menu.
        if (a->menu())
            LeerMenu(a->menu()->actions(), item.Hijos);
        items.push_back(std::move(item));
    }
}

// Pairs actions and items by index, so the menu must not gain or lose actions between LeerMenu and
// this call. With fewer items than actions, at() throws std::out_of_range.
void EscribirMenu(const QList<QAction*>& acciones, const std::vector<TMenuItem>& items) {
    for (qsizetype i = 0; i < acciones.size(); ++i) {
        QAction* a = acciones.at(i);
        const TMenuItem& item = items.at(static_cast<std::size_t>(i));
        // A separator keeps its state but still uses up its index, which keeps the later pairs
        // aligned.
        if (a->isSeparator())
            continue;
        a->setVisible(item.Visible);
        // The result of the rights walk is kept apart from the visible flag, because settings
        // change visibility later. ponerVisible reads this property to know whether the user may
        // see the item at all.
        a->setProperty("permitido", item.Visible);
        if (a->menu())
            EscribirMenu(a->menu()->actions(), item.Hijos);
    }
}

} // namespace

// clang-format off
namespace {
namespace main_menu {

using C = TComoAbre;
// These texts are also the keys by which crearMenu groups rows, trailing spaces included. A row
// that spelled its menu differently would get a second top menu. The ampersand marks the letter
// that opens the menu with Alt.
const char* const A = "&Archivo   ";
const char* const M = "&Movimientos   ";
const char* const I = "&Imprimir   ";
const char* const H = "&Herramientas   ";
const char* const Y = " A&yuda   ";

// The file menu: catalogues, tables, period, configuration.
std::vector<TOpcionMenu> MenuArchivo() {
    // A row gives menu, submenu, title, access code, class and opening mode, then the flags,
    // shortcut and status tip. The first flag asks for the configuration check. An empty submenu
    // puts the title directly in the top menu. The class is the key used by Accion, so other code
    // that names a class depends on its row being here.
    return {
        {A, "", "Bienes Muebles e Inmuebles", "A01", "TMaterial", C::Modal, true, false, false, "Ctrl+M"},
        {A, "", "Servicios", "A02", "TServicio", C::Modal, true, false, false, "Ctrl+Alt+S"},
        {A, "", "Unidad Funcional (Centro)", "A03", "TUnidadF", C::Modal},
        {A, "", "Tipo de Novedades", "A04", "TTipoNovedades", C::Modal},
        {A, "", "Grupos de Bienes", "A05", "TGrupmat", C::Modal, true},
        {A, "", "Grupos Contables", "A06", "TGcmat", C::Modal, true, false, false, "", "Grupo Contable de Bienes"},
        {A, "", "Terceros", "A07", "TTerceros", C::Modal, true, false, false, "Ctrl+W"},
        {A, "", "Códigos Contables", "A08", "TCodcontable", C::Modal, true, false, false, "Ctrl+T"},
        {A, "Tablas ", "Prefijos de Documentos", "A09", "TPrefijo", C::Modal},
        {A, "Tablas ", "Consecutivos", "A10", "TConsecutivos", C::Modal},
        {A, "Tablas ", "Tabla PAAG", "A11", "TPaag", C::Modal},
        {A, "Tablas ", "Ubicación", "A12", "TUbicacion", C::Modal, true},
        {A, "Tablas ", "Ciudades", "A13", "TCiudane", C::Modal},
        {A, "Tablas ", "Tipo Póliza", "A79", "TTipoPoliza", C::Modal},
        {A, "Tablas ", "Cargos", "A96", "TCargos", C::Modal},
        {A, "Tablas ", "Lineas de Artículos", "A64", "TLineaMat", C::Modal},
        {A, "Tablas ", "Tipos de Iva", "A65", "TTipoIva", C::Modal},
        {A, "Tablas ", "Tipos de ICO", "", "TTipoIco", C::Modal},
        {A, "Tablas ", "Listado de Artículos", "A66", "TArticulos", C::Modal},
        {A, "Tablas ", "Bancos", "A67", "TBancos", C::Modal},
        {A, "Tablas ", "Centros", "A68", "TCentros", C::Modal},
        {A, "Tablas ", "Areas Administrativas", "A69", "TAread", C::Modal},
        {A, "Tablas ", "Grupos Conceptos", "A70", "TGrupoCon", C::Modal},
        {A, "Tablas ", "Conceptos", "A71", "TConceptos", C::Modal},
        {A, "Tablas ", "Formas de Pago", "A72", "TFormaPago", C::Modal},
        {A, "Tablas ", "Tipos de ICA", "A73", "TTipoICA", C::Modal},
        {A, "Tablas ", "Grupo de Servicio", "", "TGrupoServicio", C::Modal},
        {A, "Tablas ", "Plantillas Correo", "", "TPlantilla", C::Modal},
        {A, "Tablas ", "Construcciones en Curso", "", "TConstrucciones", C::Modal},
        // The change of period runs the configuration check itself.
        {A, "", "Período", "A14", "Periodo", C::Orden, false, false, false, "Ctrl+R", "Cambiar Periodo"},
        {A, "", "Login", "A15", "Login", C::Orden},
        {A, "Configuración", "Parámetros de Usuario", "A39", "TConfiguracionUsuAC", C::Modal},
        {A, "Configuración", "Generales", "A40", "TConfigurarAf", C::Modal},
        {A, "Configuración", "Diseño de Informes FR3", "A41", "DisenoInformes", C::Proceso},
        {A, "Configuración", "Ejecutar Evento", "A42", "TEjecutarScript", C::Modal},
        {A, "Configuración", "Pensamientos", "I24", "TPiensa", C::Modal},
        {A, "", "Salir", "", "Salir", C::Orden, false, false, false, "Ctrl+S"},
    };
}

// The movements menu: documents and period processes.
std::vector<TOpcionMenu> MenuMovimientos() {
    // Row order is menu order, and a submenu takes its place at its first row: "Mantenimiento"
    // appears between "Cambio de Ubicación" and "Cambio de Vida Util". Documento rows open
    // maximized inside the window and Hijo rows at normal size, while Proceso rows run through
    // m_ventanas.Ejecutar.
    return {
        {M, "", "Pedidos de Compra", "A77", "TPedidosCompras", C::Documento, true},
        {M, "", "Compras", "A74", "TCompras", C::Documento, true},
        {M, "", "Entrada del Activo", "A16", "TEntradas", C::Documento, true},
        {M, "", "Salida del Activo", "A17", "TSalidas", C::Documento, true},
        {M, "", "Exclusión de Activos", "A18", "TExclusiones", C::Documento, true},
        {M, "", "Traslado entre Servicios", "A19", "TTraslados", C::Documento, true},
        {M, "", "Valorizaciones/Deterioros", "A20", "TAumenDismin", C::Documento, true},
        {M, "", "Reclasificación", "A43", "Tcambiogrupocont", C::Documento, true},
        {M, "", "Reintegro a Bodega", "A44", "TReintegros", C::Documento, true},
        {M, "", "Provisión de Gastos", "A75", "TFrmProvisionGastos", C::Documento},
        {M, "", "Traslado de Componentes", "A80", "TTraslaComponentes", C::Documento},
        {M, "", "Traslado entre Bodegas", "A81", "TTraslaBodegas", C::Documento, true},
        {M, "", "Deterioro", "A99", "TDeterioro", C::Documento, true},
        {M, "", "Cambio de Ubicación", "B02", "TCambioUbica", C::Documento, true},
        {M, "Mantenimiento", "Programación de Mantenimiento", "B03", "TProgMantenimiento", C::Hijo},
        {M, "Mantenimiento", "Ejecución de Mantenimiento", "B04", "TEjecMantenimiento", C::Hijo},
        {M, "", "Cambio de Vida Util", "B01", "TCambioEstimacion", C::Documento, true},
        {M, "", "Cambio de Responsable", "A21", "Tcambioresp", C::Documento, true},
        {M, "", "Novedades a un Bien", "A22", "TNovedad", C::Documento, true},
        {M, "", "Saldos Iniciales NIIF", "A82", "TSaldosIniNIIF", C::Documento, true},
        {M, "", "Confirmación de Salida", "A87", "TSalidasConfirma", C::Documento, true},
        {M, "", "Reactivación de Salida", "A88", "TSalidasReactiva", C::Documento, true},
        {M, "", "Avaluos", "", "TAvaluo", C::Documento},
        {M, "", "Ajustes por Inflación", "A23", "AjusteInflacion", C::Proceso},
        {M, "Depreciaciones", "Depreciaciones Lineal", "A24", "DepreciacionLineal", C::Proceso},
        {M, "Depreciaciones", "Depreciación por Otros Metodos", "A78", "DepreciacionOtrosMetodos", C::Proceso},
        {M, "", "Inventario Físico", "A59", "TfrmInvFisico", C::Documento},
        {M, "Especiales", "Crear Periodo", "A45", "CrearPeriodo", C::Proceso},
        {M, "Especiales", "Desbloquear Periodo", "A46", "DesbloquearPeriodo", C::Proceso},
        {M, "Especiales", "Recalcular Saldos", "A25", "RecalcularSaldos", C::Proceso},
        {M, "Especiales", "Recalcular Movimientos", "A47", "RecalcularMovimientos", C::Proceso},
        {M, "Especiales", "Generar Entradas Automáticas", "A26", "GenerarEntradasAutomaticas", C::Proceso},
        {M, "Especiales", "Bloquear Periodo y Generar Comprobante de Depreciaciones ", "A27", "BloquearPeriodo", C::Proceso},
        {M, "Especiales", "Generar Comprobante de Depreciación Total", "A28", "ComprobanteDepreciacionTotal", C::Proceso},
        {M, "Especiales", "Regenerar Comprobantes", "A29", "TRegenerarCom", C::Modal, true, true},
        {M, "Especiales", "Asentar Documentos Pendientes", "A30", "TPendientes", C::Modal, true, true},
        {M, "Especiales", "Generar Comprobante Artículos Negativos", "A48", "TCompArtNeg", C::Modal, true, true, true},
        {M, "Especiales", "Generar Comprobante de Causación de Gastos", "A76", "TGenCausaGastos", C::Modal},
    };
}

// The print menu: reports and listings.
std::vector<TOpcionMenu> MenuImprimir() {
    // Access codes are not unique: the three barcode designs share A62, so one code can govern
    // several entries. That is why actions are looked up by class and not by code. "Mantenimiento"
    // also exists in the movements menu; crearMenu keeps the two apart by putting the top menu's
    // text in the key.
    return {
        {I, "", "Listado de Bienes", "A31", "TRepBasArticulos", C::Modal},
        {I, "", "Diferencias con Inventario Físico", "A92", "TRepInvFaltantes", C::Modal},
        {I, "", "Historial del Bien", "A40", "TRepHistBien", C::Modal},
        {I, "", "Devolutivos por Ubicación", "A50", "TRepDevxUbica", C::Modal},
        {I, "Inventario", "Inventario Físico", "A60", "TRepInvFisico", C::Modal},
        {I, "Inventario", "Inventario por Responsable", "A33", "TRepArtxRespons", C::Modal},
        {I, "Inventario", "Inventario por Servicio/Centro", "A32", "TRepArtxServic", C::Modal},
        {I, "Inventario", "Inventario de Equipos con S.O", "", "TRepInvSoftware", C::Modal},
        {I, "Relación de", "Relacion de Salidas", "A53", "TRepSalidas", C::Modal},
        {I, "Relación de", "Relación de Bajas", "A98", "TRepRelBajas", C::Modal},
        {I, "Relación de", "Relación de Bajas entre Fechas", "A98", "TRepRelBajasFechas", C::Modal},
        {I, "Relación de", "Relación de Entradas", "A51", "TRepEntradas", C::Modal},
        {I, "Relación de", "Relación de Exclusiones", "A52", "TRepExclusiones", C::Modal},
        {I, "Relación de", "Relación de Movimientos", "A57", "TRepACIngresosEgresosMov", C::Modal},
        {I, "Relación de", "Relación de Traslados", "", "TRepTraslados", C::Modal},
        {I, "Relación de", "Relación de Valorizaciones/Deterioros", "", "TRepValorizacionDete", C::Modal},
        {I, "Activos", "Vencimiento de SOAT y RTM", "A97", "TRepVencimSOATRTM", C::Modal},
        {I, "Activos", "Garantía de Activos", "A91", "TRepGarantiaAct", C::Modal},
        {I, "Activos", "Activos Asegurados", "A90", "TRepActAseg", C::Modal},
        {I, "Activos", "Vencimiento Porte Armamento", "A95", "TRepVencimArmamento", C::Modal},
        {I, "Activos", "Paz y Salvo", "A89", "TRepPazSalvo", C::Modal},
        {I, "Mantenimiento", "Programación de Mantenimiento", "B05", "TRepProgMantenimiento", C::Modal},
        {I, "Mantenimiento", "Ejecución de Mantenimiento", "B06", "TRepEjecMantenimiento", C::Modal},
        {I, "", "Novedades", "A54", "TRepNovedades", C::Modal},
        {I, "", "Resumen de Depreciaciones", "", "TRepResumenDepre", C::Modal},
        {I, "", "Resumen de Depreciaciones por Rango", "", "TRepResumenDepreRango", C::Modal},
        {I, "", "Resumen de Depreciaciones por Cuenta Débito", "", "TRepResumenDepreGasto", C::Modal},
        {I, "", "Cuadro de Depreciaciones y Ajustes", "A34", "TRepDepreciaciones", C::Modal},
        {I, "", "Deterioros por Código Contable", "", "TRepDeterioroXcc", C::Modal},
        {I, "", "Costos Acumulados por Código Contable", "A35", "TRepCostoAcumXCC", C::Modal},
        {I, "", "Depreciados Totalmente", "A55", "TRepDepreciadosTotalmente", C::Modal},
        {I, "", "Movimiento Mensual", "A56", "TRepACMovMensual", C::Modal},
        {I, "", "Listado de Bienes Personalizado", "", "TRepListadoPersonalizado", C::Modal},
        {I, "", "Entradas / Salidas por Código Contable", "A61", "TRepEntraSalidaxCodContable", C::Modal},
        {I, "Códigos de Barras", "Diseño Etiquetas para Códigos de Barras (Imp Zebra)", "A62", "TRepBarras2", C::Modal},
        {I, "Códigos de Barras", "Diseño Etiquetas para Códigos de Barras (Imp Laser)", "A62", "TRepLisArtBarras", C::Modal},
        {I, "Códigos de Barras", "Diseño Etiquetas para Códigos de Barras 2", "A62", "TDisenoEtiquetas", C::Modal},
        {I, "Hoja de Vida", "Hoja de Vida Recurso Tecnológico", "A63", "HojaVidaRecTec", C::Orden},
        {I, "Hoja de Vida", "Hoja de Vida Estándar", "A83", "TRepHojaVidaEst", C::Modal},
        {I, "Hoja de Vida", "Hoja de Vida Armamento", "A84", "TRepHojaVidaArm", C::Modal},
        {I, "Hoja de Vida", "Hoja de Vida Chaleco", "A85", "TRepHojaVidaCha", C::Modal},
        {I, "Hoja de Vida", "Hoja de Vida Vehículo", "A86", "TRepHojaVidaVeh", C::Modal},
        {I, "", "Confirmación de Bajas", "A94", "TRepConfirmBajas", C::Modal},
        {I, "", "Informe Reclasificacion de Bienes", "B08", "TRepReclaBienes", C::Modal},
        {I, "", "Reporte Comodato", "B09", "TRepComodato", C::Modal},
        {I, "Informes Entes de Control", "Informe 05A-AGR", "B07", "TInforme05AAGR", C::Modal},
        {I, "Informes Entes de Control", "Informe de la Contraloría", "A36", "TRepContraloria", C::Modal},
        {I, "Informes Entes de Control", "Informe SIGA", "", "TRepSIGA", C::Modal},
        {I, "", "Reporte Aseguradora", "", "TRepSeguros", C::Modal},
        {I, "", "Reporte Construcciones en Curso", "", "TRepConstrucciones", C::Modal},
    };
}

// The tools menu: imports and unifications.
std::vector<TOpcionMenu> MenuHerramientas() {
    // The two Libre rows open as separate top-level windows instead of children of the document
    // area.
    return {
        {H, "", "Calculadora", "", "Calculadora", C::Orden, false, false, false, "Ctrl+L"},
        {H, "", "Importar Datos de Corvana", "A37", "TImportarDatos", C::Modal},
        {H, "", "Importar Datos de Nomina", "", "TImportarDatosNomina", C::Modal},
        {H, "", "Importa Archivo Plano", "A38", "TImpArchivoPlano", C::Modal},
        {H, "", "Unificar Servicios", "", "TfrmUnifServicio", C::Libre},
        {H, "", "Unificar Terceros", "A58", "TfrmUnifTer", C::Libre},
        {H, "", "Inserción Masiva de Movimientos", "", "TInsertaSalidaExcel", C::Modal},
        {H, "", "Inserción Masiva de Inventario Físico", "A93", "TInsertaInvFisicoExcel", C::Modal},
        {H, "", "Actualizar Códigos Contables", "", "TActualizarCodContables", C::Modal},
    };
}

// The help menu.
std::vector<TOpcionMenu> MenuAyuda() {
    // The names in Orden rows must match the ones ejecutarOrden compares with. A name without a
    // match there would show as enabled, since disponible answers true for it, and do nothing when
    // chosen.
    return {
        {Y, "", "Manual Dozaviv Izuvi", "", "Manual", C::Orden, false, false, false, "F1"},
        {Y, "", "Servicio al Cliente en Linea...", "", "ServicioEnLinea", C::Orden},
        {Y, "", "Chat en línea", "", "Chat", C::Orden},
        {Y, "", "Asesores Zarn Web", "", "AsesoresWeb", C::Orden},
        {Y, "", "Información de Asesores", "", "TAsesoresZarn", C::Modal},
        {Y, "", "Acerca de...", "", "TAcercaDeSig", C::Nueva},
    };
}

} // namespace main_menu
} // namespace

// The options in the order the menu shows them.
const std::vector<TOpcionMenu>& OpcionesMenu() {
    // Built once, on the first call. The actions keep pointers and references to these elements
    // for the life of the program, so the vector must stay constant: adding a row later could move
    // the elements and leave those references dangling.
    static const std::vector<TOpcionMenu> opciones = [] {
        std::vector<TOpcionMenu> todas;
        using namespace main_menu;
        // The order of this list is the order of the menus on the bar, because crearMenu adds a
        // top menu when it meets its first row.
        for (auto* parte : {&MenuArchivo, &MenuMovimientos, &MenuImprimir, &MenuHerramientas, &MenuAyuda}) {
            const std::vector<TOpcionMenu> suyas = parte();
            todas.insert(todas.end(), suyas.begin(), suyas.end());
        }
        return todas;
    }();
    return opciones;
}
// clang-format on

TPrincipalAc::TPrincipalAc(TGlobalC& global, TMotorContable& contable, TMotorCompras& compras, QWidget* parent)
    : QMainWindow(parent), m_global(global), m_contable(contable), m_compras(compras) {
    // The order of the three calls below matters: crearBarras puts menu actions on the toolbar and
    // finds them through Accion, which returns nothing until crearMenu has filled m_acciones.
    setObjectName(QStringLiteral("PrincipalAc"));
    setWindowTitle(QStringLiteral("Corvana Dozaviv Izuvi - ") + m_global.VersionPrograma);
    crearCabecera();
    crearMenu();
    crearBarras();
    setWindowState(windowState() | Qt::WindowMaximized);
}

TPrincipalAc::~TPrincipalAc() {
    // A newer main window may already have taken the global pointer, so it is cleared only when it
    // is this one.
    if (PrincipalAc == this)
        PrincipalAc = nullptr;
}

// Lays out two header rows above the document area. Apart from the module name, the value labels
// start empty; AbrirArchivos, mostrarUsuario and MostrarPeriodo fill them once there is a session.
void TPrincipalAc::crearCabecera() {
    auto* central = new QWidget(this);
    auto* columna = new QVBoxLayout(central);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    auto* cabecera = new QWidget(central);
    cabecera->setObjectName(QStringLiteral("pnCabecera"));
    cabecera->setStyleSheet(QStringLiteral("#pnCabecera { background: white; border-bottom: 1px solid gray; }"));
    // The company's location on a row of its own, so that a long one is seen whole beside nothing.
    auto* filas = new QVBoxLayout(cabecera);
    auto* filaEmpresa = new QHBoxLayout;
    auto* fila = new QHBoxLayout;
    filas->addLayout(filaEmpresa);
    filas->addLayout(fila);
    // The two lambdas below capture this pointer by reference and add their labels to the row it
    // points at. Assigning fila to it later moves the labels that follow to the second row.
    QHBoxLayout* actual = filaEmpresa;
    const auto etiqueta = [cabecera, &actual](const QString& texto) {
        auto* l = new QLabel(texto, cabecera);
        actual->addWidget(l);
        return l;
    };
    // A value label gets an object name, so that it can be found or styled by name, and a gap of
    // 16 pixels that separates it from the next caption.
    const auto valor = [cabecera, &actual](const char* nombre, const QString& estilo) {
        auto* l = new QLabel(cabecera);
        l->setObjectName(QString::fromLatin1(nombre));
        l->setStyleSheet(estilo);
        actual->addWidget(l);
        actual->addSpacing(16);
        return l;
    };
    const QString azul = QStringLiteral("color: blue;");
    etiqueta(QStringLiteral("EMPRESA:"));
    lblEmpresa = valor("lblEmpresa", azul);
    // The stretch takes the free width at the right, so the labels stay together at the left.
    filaEmpresa->addStretch();
    actual = fila;
    etiqueta(QStringLiteral("PERIODO: "));
    lblperiodo = valor("lblperiodo", azul);
    lbStatePeriodo = valor("lbStatePeriodo", QStringLiteral("font-weight: bold;"));
    etiqueta(QStringLiteral("USUARIO:"));
    lblusuario = valor("lblusuario", azul);
    etiqueta(QStringLiteral("MODULO:"));
    lblModulo = valor("lblModulo", QStringLiteral("color: blue; font-weight: bold;"));
    lblModulo->setText(kModulo);
    fila->addStretch();
    columna->addWidget(cabecera);
    m_mdi = new QMdiArea(central);
    m_mdi->setObjectName(QStringLiteral("Documentos"));
    // Stretch factor 1 gives the document area the height the header does not need.
    columna->addWidget(m_mdi, 1);
    setCentralWidget(central);
}

void TPrincipalAc::crearMenu() {
    // Menus are found by text: a top menu by its own title, a submenu by "top/submenu". Rows of
    // the same submenu therefore share one menu even when they are not next to each other in the
    // table.
    QHash<QString, QMenu*> menus;
    for (const TOpcionMenu& opcion : OpcionesMenu()) {
        const QString superior = texto(opcion.menu);
        QMenu*& menu = menus[superior];
        if (!menu)
            menu = menuBar()->addMenu(superior);
        // A row without a submenu text keeps the top menu as its destination.
        QMenu* destino = menu;
        if (*opcion.submenu) {
            QMenu*& sub = menus[superior + QLatin1Char('/') + texto(opcion.submenu)];
            if (!sub)
                sub = menu->addMenu(texto(opcion.submenu));
            destino = sub;
        }
        QAction* accion = destino->addAction(texto(opcion.titulo));
        accion->setObjectName(QStringLiteral("m") + texto(opcion.clase));
        // LeerMenu copies this code into the tree that the rights walk receives.
        accion->setProperty("codigo", texto(opcion.codigo));
        // Until the first rights walk nothing is refused, so settings alone could show the item.
        accion->setProperty("permitido", true);
        if (*opcion.atajo)
            accion->setShortcut(QKeySequence(texto(opcion.atajo)));
        if (*opcion.pista)
            accion->setStatusTip(texto(opcion.pista));
        // The row is captured by reference, which holds because the table is static and outlives
        // the window. Passing the window as context ends the connection when it is destroyed.
        connect(accion, &QAction::triggered, this, [this, &opcion] { EjecutarOpcion(opcion); });
        // Menu order is kept here, and both Accion and actualizarDisponibles go through this list.
        m_acciones.emplace_back(&opcion, accion);
    }
    // Hidden until the rights are applied.
    for (const char* clase : {"TTraslaComponentes", "TDeterioro", "AjusteInflacion"})
        Accion(texto(clase))->setVisible(false);
}

void TPrincipalAc::crearBarras() {
    ToolBar1 = addToolBar(QStringLiteral("Herramientas"));
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    // This action has no row in the option table, so the rights walk over the menu bar does not
    // reach it and actualizarDisponibles enables it separately.
    AEmpresa = new QAction(QStringLiteral("Empresa"), this);
    AEmpresa->setObjectName(QStringLiteral("AEmpresa"));
    connect(AEmpresa, &QAction::triggered, this, &TPrincipalAc::AEmpresaExecute);
    auto* recordatorio = new QAction(QStringLiteral("Mantenimientos"), this);
    recordatorio->setObjectName(QStringLiteral("ARecordatorio"));
    recordatorio->setToolTip(QStringLiteral("Recordatorio de Mantenimientos Pendientes"));
    recordatorio->setStatusTip(recordatorio->toolTip());
    connect(recordatorio, &QAction::triggered, this,
            [this] { m_ventanas.Ejecutar(QStringLiteral("RecordatorioMantenimiento")); });
    // The asset card's button shows the action's own caption; the menu item keeps its own and
    // the button follows it when the item is enabled or hidden.
    QAction* material = Accion(QStringLiteral("TMaterial"));
    auto* articulos = new QAction(QStringLiteral("Artículos"), this);
    articulos->setObjectName(QStringLiteral("AArticulos"));
    // Triggering the menu action instead of opening the window directly sends the button through
    // EjecutarOpcion, with the same checks as the menu item.
    connect(articulos, &QAction::triggered, material, &QAction::trigger);
    const auto seguir = [articulos, material] {
        articulos->setEnabled(material->isEnabled());
        articulos->setVisible(material->isVisible());
    };
    // The button's action is the context object, so the connection goes away with it.
    connect(material, &QAction::changed, articulos, seguir);
    // The changed signal reports only later changes, so the present state is copied once by hand.
    seguir();
    // Except for the three made in this method, these are the very actions of the menu. Hiding or
    // disabling one there does the same to its button, with no copying needed.
    const QList<QList<QAction*>> grupos = {
        {articulos, Accion(QStringLiteral("TGrupmat"))},
        {Accion(QStringLiteral("TTerceros"))},
        {Accion(QStringLiteral("Periodo")), Accion(QStringLiteral("Login")), AEmpresa},
        {Accion(QStringLiteral("Calculadora")), Accion(QStringLiteral("TPrefijo"))},
        {recordatorio}};
    for (const QList<QAction*>& grupo : grupos) {
        // An empty toolbar means this is the first group, which gets no separator in front. The
        // five groups end up with four separators between them.
        if (!ToolBar1->actions().isEmpty())
            ToolBar1->addSeparator();
        ToolBar1->addActions(grupo);
    }

    // Permanent widgets sit at the right of the status bar and are not covered by temporary
    // messages such as the status tips of the menu.
    const auto panel = [this](const char* nombre, int ancho) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(nombre));
        l->setAlignment(Qt::AlignCenter);
        // At least as wide as given, wider when its text needs it.
        l->setMinimumWidth(ancho);
        l->setStyleSheet(QStringLiteral("color: navy; font-weight: bold;"));
        statusBar()->addPermanentWidget(l);
        return l;
    };
    pnlEstado1 = panel("pnlEstado1", 350);
    pnlEstado2 = panel("pnlEstado2", 300);
    pnlEstado3 = panel("pnlEstado3", 70);
}

// Searches the table's rows in order and returns the first one with this class, or nullptr.
// crearMenu and ponerVisible use the result without a check, so the classes they name must have a
// row in the table.
QAction* TPrincipalAc::Accion(const QString& clase) const {
    for (const auto& [opcion, accion] : m_acciones)
        if (texto(opcion->clase) == clase)
            return accion;
    return nullptr;
}

// Tells whether the thing a row opens has been registered, by asking the same place EjecutarOpcion
// will later use: the interaction service for dialogs, m_ventanas for windows and processes.
bool TPrincipalAc::disponible(const TOpcionMenu& opcion) const {
    const interaction::Service& ui = interaction::service();
    const QString clase = texto(opcion.clase);
    switch (opcion.como) {
    case TComoAbre::Modal:
    case TComoAbre::Nueva:
        return ui.hasModal(clase);
    case TComoAbre::Documento:
    case TComoAbre::Hijo:
    case TComoAbre::Libre:
        return m_ventanas.Contiene(clase);
    case TComoAbre::Proceso:
        return m_ventanas.ContieneProceso(clase);
    case TComoAbre::Orden:
        if (clase == u"Periodo")
            return ui.hasModal(QStringLiteral("TSelPeriodo"));
        if (clase == u"Login")
            return ui.hasModal(QStringLiteral("TPassword"));
        // A setting read at the moment of the click chooses between the two dialogs, so both must
        // exist for the entry to be usable.
        if (clase == u"HojaVidaRecTec")
            return ui.hasModal(QStringLiteral("TRepHojaVida")) && ui.hasModal(QStringLiteral("TRepHojaVidaRecTec2"));
        // The remaining orders open no registered dialog; they close the window or start something
        // outside it.
        return true;
    }
    // Reached only if the mode holds a value outside the cases above; such a row stays disabled.
    return false;
}

// Enabling is independent of visibility: an entry whose window is not registered stays in the
// menu, greyed out, while rights and settings hide entries completely.
void TPrincipalAc::actualizarDisponibles() {
    for (const auto& [opcion, accion] : m_acciones)
        accion->setEnabled(disponible(*opcion));
    const interaction::Service& ui = interaction::service();
    // Changing company shows the company selection and then the login, so one without the other is
    // not enough.
    AEmpresa->setEnabled(ui.hasModal(QStringLiteral("TfrmSelEmpresa")) && ui.hasModal(QStringLiteral("TPassword")));
    // The reminder action is not kept in a member and is found by its object name. The result is
    // used directly, so the name must stay equal to the one given in crearBarras.
    findChild<QAction*>(QStringLiteral("ARecordatorio"))
        ->setEnabled(m_ventanas.ContieneProceso(QStringLiteral("RecordatorioMantenimiento")));
}

// The rights code works on a plain tree and not on widgets: the menu is copied out, adjusted for
// the current user and copied back. Nothing may add or remove actions between the first and the
// last step, because the copy back goes by position.
void TPrincipalAc::aplicarPermisos() {
    std::vector<TMenuItem> arbol;
    LeerMenu(menuBar()->actions(), arbol);
    m_global.AplicarPermisosMenu(arbol, m_global.UsuarioId);
    EscribirMenu(menuBar()->actions(), arbol);
}

void TPrincipalAc::cargarMenuUsuario() {
    // AplicarConfiguracion runs again at a change of user or company. Without this test the user's
    // entries would be inserted a second time.
    if (m_global.MenuUsuarioCargado)
        return;
    std::vector<TMenuItem> arbol;
    LeerMenu(menuBar()->actions(), arbol);
    m_global.CargarMenuUsuario(arbol, kPrograma, kImagenMenuUsuario);
    agregarEntradas(menuBar(), arbol);
}

// Merges the tree, which now holds added items among the existing ones, back into the real menu.
// For actions A and B and items A, X, B, with X added: A takes index 0, X is inserted before the
// action at index 1, which is B, and B then takes index 1.
void TPrincipalAc::agregarEntradas(QWidget* contenedor, const std::vector<TMenuItem>& items) {
    // A copy taken before inserting, so that new actions do not shift the indexes counted by
    // siguiente.
    const QList<QAction*> acciones = contenedor->actions();
    qsizetype siguiente = 0;
    for (const TMenuItem& item : items) {
        QAction* accion = nullptr;
        // Added items do not advance siguiente, which counts only the actions that were there
        // before.
        if (item.Agregado) {
            accion = new QAction(item.Caption, contenedor);
            accion->setObjectName(QStringLiteral("mMenuUsuario"));
            accion->setProperty("evento", item.Evento);
            accion->setProperty("imagen", item.Imagen);
            // On the menu bar a picture would stand in place of the caption.
            if (item.Imagen >= 0 && contenedor != menuBar())
                accion->setIcon(style()->standardIcon(QStyle::SP_CommandLink));
            // The event is captured by value because the tree is local to cargarMenuUsuario and is
            // gone when the user clicks.
            connect(accion, &QAction::triggered, this,
                    [this, evento = item.Evento] { m_global.OpcionMenuClick(evento); });
            // With no existing action left to stand before, a null position makes insertAction
            // append at the end.
            contenedor->insertAction(siguiente < acciones.size() ? acciones.at(siguiente) : nullptr, accion);
        } else {
            // The existing items must come in their original order with none removed, since each
            // one simply takes the next action.
            accion = acciones.at(siguiente++);
        }
        if (item.Hijos.empty())
            continue;
        // An item given entries of its own becomes a submenu.
        if (!accion->menu())
            accion->setMenu(new QMenu(accion->text(), contenedor));
        // For a submenu just created the list of existing actions is empty, so its entries are
        // appended in the order of the tree.
        agregarEntradas(accion->menu(), item.Hijos);
    }
}

// Settings decide over these items, but never show one whose access code the user lacks.
void TPrincipalAc::ponerVisible(const QString& clase, bool visible) {
    QAction* accion = Accion(clase);
    // Both conditions must hold. With company type "P" but no right to TCompras, the item stays
    // hidden. The "permitido" property is left alone, so a later change of settings can show a
    // permitted item again.
    accion->setVisible(visible && accion->property("permitido").toBool());
}

// Type "P" offers the purchase items and TSaldosIniNIIF, type "E" only the latter, and any other
// or empty value neither. Rights can still hide what the type offers.
void TPrincipalAc::aplicarTipoEmpresa() {
    const QString tipo = m_global.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA"));
    for (const QString& clase : kCompras)
        ponerVisible(clase, tipo == u"P");
    ponerVisible(QStringLiteral("TSaldosIniNIIF"), tipo == u"P" || tipo == u"E");
    // Hidden whatever the type and the rights, because the rights walk may just have made it
    // visible.
    ponerVisible(QStringLiteral("TTraslaComponentes"), false);
    ponerVisible(QStringLiteral("TAvaluo"), marcada(m_global, QStringLiteral("GCIRCULAR030")));
}

void TPrincipalAc::showEvent(QShowEvent* event) {
    setWindowState(windowState() | Qt::WindowMaximized);
    // The company type is read from the settings, so it is applied only while the company database
    // is open. Availability depends on registered windows alone and is refreshed either way.
    if (m_global.Datos().BDActual.isOpen())
        aplicarTipoEmpresa();
    actualizarDisponibles();
    QMainWindow::showEvent(event);
}

// Opens or closes the current company's database. Opening also fills the header and applies the
// settings; closing does nothing more, so the labels keep their old text until the next opening.
void TPrincipalAc::AbrirArchivos(bool abrir) {
    db::Attachment& base = m_global.Datos().BDActual;
    if (abrir) {
        // An open database is not opened again. To move to another company the caller must close
        // first, as AEmpresaExecute does by calling this with false and then true.
        if (!base.isOpen())
            base.open();
    } else
        base.close();
    interaction::ProgressRun progreso(
        abrir ? QStringLiteral("Un Momento mientras se Abren los Archivos necesarios para Ejecutar la Aplicación...")
              : QStringLiteral("Cerrando la Base de Datos Actual ..."),
        QString(), 3);
    if (!abrir)
        return;
    progreso.step(QStringLiteral("Configuraciones Generales"));
    lblEmpresa->setText(base.location());
    mostrarUsuario();
    // The identity comes with the other session copies of the settings.
    AplicarConfiguracion();
}

void TPrincipalAc::AplicarConfiguracion() {
    // The rights walk comes first because it sets visibility again from the tree and records
    // "permitido". Run after the settings, it could undo what they had hidden.
    aplicarPermisos();
    // After the rights walk: the user menu's entries are not subject to menu rights.
    cargarMenuUsuario();
    // Loaded before the TPaag item is decided, because that decision reads AjustexInflacion from
    // the accounting object.
    CargarConfiguracion(m_global, m_contable, m_compras);
    ponerVisible(QStringLiteral("TPaag"), m_contable.AjustexInflacion);
    aplicarTipoEmpresa();
    actualizarDisponibles();
}

// The name is looked up in the USUARIOS table by the current user id and written to both the
// header and the status bar, so the two agree.
void TPrincipalAc::mostrarUsuario() {
    const QString nombre = m_global.BuscarCampo(m_global.UsuarioId, QStringLiteral("USUARIOS"),
                                                QStringLiteral("NOMBRE"), QStringLiteral("USUID"));
    lblusuario->setText(nombre);
    pnlEstado3->setText(QStringLiteral("USUARIO: ") + nombre);
}

void TPrincipalAc::MostrarPeriodo() {
    // A month that is not a number becomes 0 here, without an error.
    const int mes = m_global.MesTrabajo.toInt();
    lblperiodo->setText(TLib::NombreMes(mes).toUpper() + QStringLiteral(" - ") + m_global.AnoTrabajo);
    mostrarUsuario();
    // An empty result means the state could not be told. The label then keeps its earlier text and
    // colour instead of showing a guess.
    const std::optional<bool> abierto = UPeriodo::EstadoPeriodoAbierto(m_global);
    if (!abierto)
        return;
    lbStatePeriodo->setText(*abierto ? QStringLiteral("ABIERTO") : QStringLiteral("CERRADO"));
    lbStatePeriodo->setStyleSheet(*abierto ? QStringLiteral("font-weight: bold; color: blue;")
                                           : QStringLiteral("font-weight: bold; color: red;"));
}

// The document windows that ReactivarDocumentos filters again after a change of period. A window
// listed here must also be a TDocumentoPeriodo, or it is skipped without a message.
const QStringList& TPrincipalAc::DocumentosPeriodo() {
    static const QStringList nombres = {QStringLiteral("TEntradas"),  QStringLiteral("TCompras"),
                                        QStringLiteral("TSalidas"),   QStringLiteral("TAumenDismin"),
                                        QStringLiteral("TTraslados"), QStringLiteral("TExclusiones"),
                                        QStringLiteral("TNovedad")};
    return nombres;
}

void TPrincipalAc::ReactivarDocumentos() {
    // The opening and closing months show the calendar month they are read as.
    const std::optional<TPeriodo> periodo = TPeriodo::Leer(m_global.PeriodoActual(), m_global.AnoTrabajo);
    for (const QString& nombre : DocumentosPeriodo()) {
        // The cast gives null both for a window that does not exist and for one that cannot follow
        // the period, so one test covers the two cases. It also covers a period that could not be
        // read, in which case no window is touched.
        auto* documento = dynamic_cast<TDocumentoPeriodo*>(m_ventanas.Existente(nombre));
        if (documento && periodo) {
            try {
                documento->ReactivarPeriodo(*periodo);
            } catch (const std::exception&) {
                // A window that cannot be re-filtered keeps its rows; the others are still done.
            }
        }
        // Runs on each turn, also when there was no window to filter, so the main window is active
        // at the end.
        activateWindow();
    }
}

// Common path for the table's actions. The checks run from the configuration to the closed period
// to the backup question, so the user is not asked about a backup for a process that would be
// refused anyway. A database error from the checks or from the opening ends as a message instead
// of leaving the slot.
void TPrincipalAc::EjecutarOpcion(const TOpcionMenu& opcion) {
    interaction::Service& ui = interaction::service();
    try {
        if (opcion.chequeo && !m_contable.ConfiguracionCompleta())
            return;
        // In a closed period the option is dropped without a message from here; the main window
        // only becomes active again.
        if (opcion.bloqueo && m_global.PeriodoCerrado()) {
            activateWindow();
            return;
        }
        if (opcion.copia &&
            !ui.confirm(QStringLiteral("Por Favor Antes de Ejecutar este Proceso Realizar Copia de Seguridad"),
                        interaction::Button::No))
            return;
        const QString clase = texto(opcion.clase);
        switch (opcion.como) {
        case TComoAbre::Modal:
        case TComoAbre::Nueva:
            abrirModal(clase);
            break;
        case TComoAbre::Documento:
        case TComoAbre::Hijo:
        case TComoAbre::Libre:
            // The mode goes along with the window, because mostrarVentana decides the frame and
            // size by it.
            mostrarVentana(m_ventanas.Ventana(clase, this), opcion.como);
            break;
        case TComoAbre::Proceso:
            m_ventanas.Ejecutar(clase);
            break;
        case TComoAbre::Orden:
            ejecutarOrden(clase);
            break;
        }
    } catch (const db::Error& e) {
        ui.error(e.message());
    }
}

// The dialog's result is not used. Callers that need to know whether it was accepted call
// showModal themselves.
void TPrincipalAc::abrirModal(const QString& clase) {
    interaction::service().showModal(clase);
    activateWindow();
}

void TPrincipalAc::mostrarVentana(QWidget* ventana, TComoAbre como) {
    // With no window to show, the option ends quietly.
    if (!ventana)
        return;
    if (como == TComoAbre::Libre) {
        // Changing a window flag hides the widget, so it is done only when the widget is not yet a
        // window of its own, and show() must follow.
        if (!ventana->isWindow())
            ventana->setWindowFlag(Qt::Window);
        ventana->show();
        // Brings the window to the front when it was already open behind another.
        ventana->raise();
        ventana->activateWindow();
        return;
    }
    // A window opened before already has its frame in the document area. Reusing it brings that
    // frame forward instead of wrapping the same widget again.
    QMdiSubWindow* hijo = nullptr;
    for (QMdiSubWindow* s : m_mdi->subWindowList())
        if (s->widget() == ventana)
            hijo = s;
    if (!hijo)
        hijo = m_mdi->addSubWindow(ventana);
    // Only Documento and Hijo get this far, since Libre has returned above; Hijo is shown at
    // normal size.
    if (como == TComoAbre::Documento)
        hijo->showMaximized();
    else
        hijo->show();
    m_mdi->setActiveSubWindow(hijo);
}

// Runs the orders that need their own steps. An unknown name does nothing. "Salir" goes through
// close(), so closeEvent still asks for confirmation, and "HojaVidaRecTec" picks its dialog by the
// GMANRECTEC2 setting on each click.
void TPrincipalAc::ejecutarOrden(const QString& orden) {
    if (orden == u"Periodo")
        APeriodoExecute();
    else if (orden == u"Login")
        APasswordExecute();
    else if (orden == u"Salir")
        close();
    else if (orden == u"Calculadora")
        ACalculadoraExecute();
    else if (orden == u"Manual")
        ManualActivosFijos1Click();
    else if (orden == u"ServicioEnLinea")
        ServicioalClienteenLinea1Click();
    else if (orden == u"Chat")
        Chatenlnea1Click();
    else if (orden == u"AsesoresWeb")
        AsesoresZarn1Click();
    else if (orden == u"HojaVidaRecTec")
        abrirModal(marcada(m_global, QStringLiteral("GMANRECTEC2")) ? QStringLiteral("TRepHojaVidaRecTec2")
                                                                    : QStringLiteral("TRepHojaVida"));
}

void TPrincipalAc::APasswordExecute() {
    interaction::Service& ui = interaction::service();
    // Both values are copied before the dialog opens, because the login changes them in the shared
    // state and they are needed afterwards for the comparison and the log.
    const QString idAnterior = m_global.UsuarioId;
    const QString nombreAnterior = m_global.UsuarioNombre;
    if (!ui.showModal(QStringLiteral("TPassword")).accepted)
        TPassword::Cancelar(m_global);
    // Without a user the program cannot go on. EmpresaNoAbierta is set first so that closeEvent
    // skips its question and the window really closes.
    if (m_global.UsuarioId.isEmpty()) {
        m_global.EmpresaNoAbierta = true;
        ui.warning(QStringLiteral("No Digitó Usuario.\nEl programa se cerrará."));
        close();
        return;
    }
    // When the same user logs in again, nothing is reloaded. For another user, rights and settings
    // are applied first, then the period is shown and the change is logged with both names.
    if (m_global.UsuarioId != idAnterior) {
        AplicarConfiguracion();
        MostrarPeriodo();
        m_global.GrabarLog(QStringLiteral("913"), QStringLiteral("Cambiar Usuario de ") + nombreAnterior +
                                                      QStringLiteral(" a ") + m_global.UsuarioNombre);
    }
    activateWindow();
}

void TPrincipalAc::APeriodoExecute() {
    // The check is made here because the option's row leaves its flag off; setting both would run
    // it twice.
    if (!m_contable.ConfiguracionCompleta())
        return;
    interaction::service().showModal(QStringLiteral("TSelPeriodo"));
    // The dialog's answer is not examined, so the label and the open documents are refreshed from
    // the current period even after a cancel.
    MostrarPeriodo();
    ReactivarDocumentos();
}

// Changes company in two steps, selection and login, and counts as done only when both succeed.
// Success leaves by the return inside the try block; a cancel, a missing user or a database error
// falls through to the restore at the end.
void TPrincipalAc::AEmpresaExecute() {
    interaction::Service& ui = interaction::service();
    // Taken before anything is changed, since the dialogs write straight into the shared state.
    const TEstadoEmpresa anterior(m_global);
    try {
        // Only an accepted selection that opened its company goes on.
        m_global.EmpresaNoAbierta = true;
        // The flag was raised just before, so the selection must have lowered it by opening the
        // company; accepting the dialog is not enough.
        if (ui.showModal(QStringLiteral("TfrmSelEmpresa")).accepted && !m_global.EmpresaNoAbierta) {
            m_global.CodigoSeleccionado.clear();
            if (!ui.showModal(QStringLiteral("TPassword")).accepted)
                TPassword::Cancelar(m_global);
            if (!m_global.UsuarioId.isEmpty()) {
                // Closing comes first because AbrirArchivos(true) leaves an open database as it
                // is. The period is shown last, once the new company's settings are in place.
                AbrirArchivos(false);
                AbrirArchivos(true);
                MostrarPeriodo();
                return;
            }
        }
    } catch (const db::Error& e) {
        ui.error(e.message());
    }
    // Whatever did not end in a login leaves the previous company as it was.
    anterior.Restaurar(m_global);
}

// With an empty parameter the program is started by itself, as for the calculator; otherwise it is
// told to open the parameter, as for the PDF manual. A program that fails to start gives a message
// and the main window carries on.
void TPrincipalAc::iniciar(interaction::ProgramRole rol, const QString& parametro) {
    try {
        if (parametro.isEmpty())
            interaction::service().startRole(rol);
        else
            interaction::service().open(rol, parametro);
    } catch (const interaction::StartError& e) {
        interaction::service().error(e.message());
    }
}

void TPrincipalAc::ACalculadoraExecute() {
    iniciar(interaction::ProgramRole::Calculator, QString());
}

void TPrincipalAc::ManualActivosFijos1Click() {
    iniciar(interaction::ProgramRole::PdfReader,
            TRutas::Unir(m_global.Rutas.Instalacion(), QStringLiteral("Manual Dozaviv Izuvi.pdf")));
}

// This program is started by its path in the installation folder and not by a role, so it cannot
// go through iniciar and handles the start error itself.
void TPrincipalAc::ServicioalClienteenLinea1Click() {
    try {
        interaction::service().startProgram(
            TRutas::Unir(m_global.Rutas.Instalacion(), QStringLiteral("Servicio_al_cliente_Zarn")));
    } catch (const interaction::StartError& e) {
        interaction::service().error(e.message());
    }
}

// The chat entry and the web entry below both open the address given by SitioWeb.
void TPrincipalAc::Chatenlnea1Click() {
    TAsesoresZarn::Abrir(TAsesoresZarn::SitioWeb());
}

void TPrincipalAc::AsesoresZarn1Click() {
    TAsesoresZarn::Abrir(TAsesoresZarn::SitioWeb());
}

// Asks before closing, unless EmpresaNoAbierta is set, as it is when a login ends without a user.
// A negative answer ignores the event, and the window stays open.
void TPrincipalAc::closeEvent(QCloseEvent* event) {
    interaction::Service& ui = interaction::service();
    if (!m_global.EmpresaNoAbierta && !ui.confirm(QStringLiteral("Salir del Programa"), interaction::Button::No)) {
        event->ignore();
        activateWindow();
        return;
    }
    event->accept();
    // The log entry is written after the event has been accepted. If the database fails at this
    // point the error is shown, but the window still closes.
    try {
        m_global.GrabarLog(QString(), QStringLiteral("E/S Sale de Módulo de Dozaviv Izuvi"));
    } catch (const db::Error& e) {
        ui.error(e.message());
    }
    QMainWindow::closeEvent(event);
}
