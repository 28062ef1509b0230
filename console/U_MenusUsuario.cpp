/*
 * Holds the menu tree as a constant table and stores the marks a user is given on it. The menu
 * window reads the table through Arbol, builds its menus from it and later hands the marks to
 * Guardar as pairs of code and state. Guardar passes them one by one to UDerechosUsuario and then
 * has the user's codes loaded again, whether or not the writing went through. Database errors end
 * here as messages, so the caller gets neither an exception of that kind nor a result to test.
 */
#include "console/U_MenusUsuario.h"

#include "console/U_Datos.h"
#include "console/U_DerechosUsuario.h"
#include "platform/db/Error.h"
#include "platform/interaction/Service.h"

namespace UMenusUsuario {

namespace {

// The tree is written flat, parents before children, and only order and depth tell what belongs to
// what: Tablas has depth 1, and the rows of depth 2 after it are its items until Periodo returns
// to depth 1. Depth may grow by only one from a row to the next, because the window takes the last
// open menu as the parent. It may fall by more, as from the last item of Especiales at 2 to
// Imprimir at 0. Moving a row can therefore change its parent, or make the row before it a submenu
// header.
const TItem kArbol[] = {
    {.nivel = 0, .titulo = "Archivo", .codigo = ""},
    {.nivel = 1, .titulo = "Bienes Muebles e Inmuebles", .codigo = "A01"},
    {.nivel = 1, .titulo = "Servicios", .codigo = "A02"},
    {.nivel = 1, .titulo = "Unidad Funcional (Centro)", .codigo = "A03"},
    {.nivel = 1, .titulo = "Tipo de Novedades", .codigo = "A04"},
    {.nivel = 1, .titulo = "Grupos de Bienes", .codigo = "A05"},
    {.nivel = 1, .titulo = "Grupos Contables", .codigo = "A06"},
    {.nivel = 1, .titulo = "Terceros", .codigo = "A07"},
    {.nivel = 1, .titulo = "Códigos Contables", .codigo = "A08"},
    {.nivel = 1, .titulo = "Tablas", .codigo = ""},
    {.nivel = 2, .titulo = "Prefijos de Documentos", .codigo = "A09"},
    {.nivel = 2, .titulo = "Consecutivos", .codigo = "A10"},
    {.nivel = 2, .titulo = "Tabla PAAG", .codigo = "A11"},
    {.nivel = 2, .titulo = "Ubicación", .codigo = "A12"},
    {.nivel = 2, .titulo = "Ciudades", .codigo = "A13"},
    {.nivel = 2, .titulo = "Tipo Poliza", .codigo = "A79"},
    {.nivel = 2, .titulo = "Cargos", .codigo = "A96"},
    {.nivel = 2, .titulo = "Lineas de Artículos", .codigo = "A64"},
    {.nivel = 2, .titulo = "Tipos de Iva", .codigo = "A65"},
    {.nivel = 2, .titulo = "Listado de Artículos", .codigo = "A66"},
    {.nivel = 2, .titulo = "Bancos", .codigo = "A67"},
    {.nivel = 2, .titulo = "Centros", .codigo = "A68"},
    {.nivel = 2, .titulo = "Areas Administrativas", .codigo = "A69"},
    {.nivel = 2, .titulo = "Grupos Conceptos", .codigo = "A70"},
    {.nivel = 2, .titulo = "Conceptos", .codigo = "A71"},
    {.nivel = 2, .titulo = "Formas de Pago", .codigo = "A72"},
    {.nivel = 2, .titulo = "Tipos de ICA", .codigo = "A73"},
    {.nivel = 1, .titulo = "Periodo", .codigo = "A14"},
    {.nivel = 1, .titulo = "Login", .codigo = "A15"},
    {.nivel = 1, .titulo = "Configuración", .codigo = ""},
    {.nivel = 2, .titulo = "Parametros de Usuario", .codigo = "A39"},
    {.nivel = 2, .titulo = "Generales", .codigo = "A40"},
    {.nivel = 2, .titulo = "Diseño de Informes FR3", .codigo = "A41"},
    {.nivel = 2, .titulo = "Ejecutar Evento", .codigo = "A42"},
    {.nivel = 2, .titulo = "Pensamientos", .codigo = "I24"},
    {.nivel = 0, .titulo = "Movimientos", .codigo = ""},
    {.nivel = 1, .titulo = "Pedidos de Compra", .codigo = "A77"},
    {.nivel = 1, .titulo = "Compras", .codigo = "A74"},
    {.nivel = 1, .titulo = "Entrada del Activo", .codigo = "A16"},
    {.nivel = 1, .titulo = "Salida del Activo", .codigo = "A17"},
    {.nivel = 1, .titulo = "Exclusión de Activos", .codigo = "A18"},
    {.nivel = 1, .titulo = "Traslado entre Servicios", .codigo = "A19"},
    {.nivel = 1, .titulo = "Valorizaciones/Desvalorizaciones", .codigo = "A20"},
    {.nivel = 1, .titulo = "Reclasificacion", .codigo = "A43"},
    {.nivel = 1, .titulo = "Reintegro a Bodega", .codigo = "A44"},
    {.nivel = 1, .titulo = "Provisión de Gastos", .codigo = "A75"},
    {.nivel = 1, .titulo = "Traslado de Componentes", .codigo = "A80"},
    {.nivel = 1, .titulo = "Traslado entre Bodegas", .codigo = "A81"},
    {.nivel = 1, .titulo = "Deterioro", .codigo = "A99"},
    {.nivel = 1, .titulo = "Cambio de Ubicación", .codigo = "B02"},
    {.nivel = 1, .titulo = "Mantenimiento", .codigo = ""},
    {.nivel = 2, .titulo = "Programación de Mantenimiento", .codigo = "B03"},
    {.nivel = 2, .titulo = "Ejecución de Mantenimiento", .codigo = "B04"},
    {.nivel = 1, .titulo = "Cambio de Estimaciones", .codigo = "B01"},
    {.nivel = 1, .titulo = "Cambio de Responsable", .codigo = "A21"},
    {.nivel = 1, .titulo = "Novedades a un Bien", .codigo = "A22"},
    {.nivel = 1, .titulo = "Saldos Iniciales NIIF", .codigo = "A82"},
    {.nivel = 1, .titulo = "Confirmacion de Salida", .codigo = "A87"},
    {.nivel = 1, .titulo = "Reactivacion de Salida", .codigo = "A88"},
    {.nivel = 1, .titulo = "Ajustes por Inflación", .codigo = "A23"},
    {.nivel = 1, .titulo = "Depreciaciones", .codigo = "A24"},
    {.nivel = 1, .titulo = "Depreciación por Otros Metodos", .codigo = "A78"},
    {.nivel = 1, .titulo = "Inventario Fisico", .codigo = "A59"},
    {.nivel = 1, .titulo = "Especiales", .codigo = ""},
    {.nivel = 2, .titulo = "Crear Periodo", .codigo = "A45"},
    {.nivel = 2, .titulo = "Desbloquear Periodo", .codigo = "A46"},
    {.nivel = 2, .titulo = "Recalcular Saldos", .codigo = "A25"},
    {.nivel = 2, .titulo = "Recalcular Movimientos", .codigo = "A47"},
    {.nivel = 2, .titulo = "Generar Entradas Automáticas", .codigo = "A26"},
    {.nivel = 2, .titulo = "Bloquear Periodo y Generar Comprobante de Depreciaciones", .codigo = "A27"},
    {.nivel = 2, .titulo = "Generar Comprobante de Depreciacion Total", .codigo = "A28"},
    {.nivel = 2, .titulo = "Regenerar Comprobantes", .codigo = "A29"},
    {.nivel = 2, .titulo = "Asentar Documentos Pendientes", .codigo = "A30"},
    {.nivel = 2, .titulo = "Generar Comprobante Articulos Negativos", .codigo = "A48"},
    {.nivel = 2, .titulo = "Generar Comprobante de Causación de Gastos", .codigo = "A76"},
    {.nivel = 0, .titulo = "Imprimir", .codigo = ""},
    {.nivel = 1, .titulo = "Listado de Bienes", .codigo = "A31"},
    {.nivel = 1, .titulo = "Diferencias con Inventario Físico", .codigo = "A92"},
    {.nivel = 1, .titulo = "Historial del Bien", .codigo = "A49"},
    {.nivel = 1, .titulo = "Devolutivos por Ubicacion", .codigo = "A50"},
    {.nivel = 1, .titulo = "Inventario", .codigo = ""},
    {.nivel = 2, .titulo = "Inventario Fisico", .codigo = "A60"},
    {.nivel = 2, .titulo = "Inventario por Responsable", .codigo = "A33"},
    {.nivel = 2, .titulo = "Inventario por Servicio/centro", .codigo = "A32"},
    {.nivel = 2, .titulo = "Inventario con Software", .codigo = ""},
    {.nivel = 1, .titulo = "Relación de", .codigo = ""},
    {.nivel = 2, .titulo = "Relacion de Salidas", .codigo = "A53"},
    {.nivel = 2, .titulo = "Relación de Bajas", .codigo = "A98"},
    {.nivel = 2, .titulo = "Relacion de Entradas", .codigo = "A51"},
    {.nivel = 2, .titulo = "Relacion de Exclusiones", .codigo = "A52"},
    {.nivel = 2, .titulo = "Relacion de Movimientos", .codigo = "A57"},
    {.nivel = 1, .titulo = "Activos", .codigo = ""},
    {.nivel = 2, .titulo = "Vencimiento de SOAT y RTM", .codigo = "A97"},
    {.nivel = 2, .titulo = "Garantia de Activos", .codigo = "A91"},
    {.nivel = 2, .titulo = "Activos Asegurados", .codigo = "A90"},
    {.nivel = 2, .titulo = "Vencimiento Porte Armamento", .codigo = "A95"},
    {.nivel = 2, .titulo = "Paz y Salvo", .codigo = "A89"},
    {.nivel = 1, .titulo = "Mantenimiento", .codigo = ""},
    {.nivel = 2, .titulo = "Programación de Mantenimiento", .codigo = "B05"},
    {.nivel = 2, .titulo = "Ejecución de Mantenimiento", .codigo = "B06"},
    {.nivel = 1, .titulo = "Novedades", .codigo = "A54"},
    {.nivel = 1, .titulo = "Cuadro de Depreciaciones y Ajustes", .codigo = "A34"},
    {.nivel = 1, .titulo = "Costos Acumulados por código contable", .codigo = "A35"},
    {.nivel = 1, .titulo = "Depreciados Totalmente", .codigo = "A55"},
    {.nivel = 1, .titulo = "Informe de la Contraloria", .codigo = "A36"},
    {.nivel = 1, .titulo = "Movimiento Mensual", .codigo = "A56"},
    {.nivel = 1, .titulo = "Entradas / Salidas por Codigo Contable", .codigo = "A61"},
    {.nivel = 1, .titulo = "Diseño Etiquetas para Códigos de Barras", .codigo = "A62"},
    {.nivel = 1, .titulo = "Hoja de Vida", .codigo = ""},
    {.nivel = 2, .titulo = "Hoja de Vida Recurso Tecnológico", .codigo = "A63"},
    {.nivel = 2, .titulo = "Hoja de Vida Estándar", .codigo = "A83"},
    {.nivel = 2, .titulo = "Hoja de Vida Armamento", .codigo = "A84"},
    {.nivel = 2, .titulo = "Hoja de Vida Chaleco", .codigo = "A85"},
    {.nivel = 2, .titulo = "Hoja de Vida Vehículo", .codigo = "A86"},
    {.nivel = 1, .titulo = "Confirmación de Bajas", .codigo = "A94"},
    {.nivel = 1, .titulo = "Informe 05A-AGR", .codigo = "B07"},
    {.nivel = 1, .titulo = "Informe Reclasificacion de Bienes", .codigo = "B08"},
    {.nivel = 1, .titulo = "Reporte Comodato", .codigo = "B09"},
    {.nivel = 0, .titulo = "Herramientas", .codigo = ""},
    {.nivel = 1, .titulo = "Importar Datos de Corvana", .codigo = "A37"},
    {.nivel = 1, .titulo = "Importa Archivo Plano", .codigo = "A38"},
    {.nivel = 1, .titulo = "Unificar Terceros", .codigo = "A58"},
    {.nivel = 1, .titulo = "Inserción Masiva de Inventario Físico", .codigo = "A93"},
};

} // namespace

// An item is known by its code, not by its caption: Programación de Mantenimiento stands once
// under Movimientos with B03 and once under Imprimir with B05. The codes that are filled in are
// all different, and a new row needs one not yet in use, or two items would share one right. Their
// numbers say nothing about position; in Tablas, A79 comes right after A13. Changing a caption
// leaves the stored rights alone, while changing a code cuts the item off from the rights already
// given under it.
std::span<const TItem> Arbol() {
    // The span is only a view of a table with static storage, so it stays valid for the whole run
    // and nobody has to free it. The captions hold accented letters and must be read as UTF-8; the
    // codes are plain ASCII.
    return kArbol;
}

// Only the codes in marcas are visited, so a code left out keeps its present state, and
// withdrawing one takes an entry with marcada false. An empty list writes nothing and just loads
// the codes again. The function returns nothing, so a caller cannot tell a full save from one that
// stopped halfway.
void Guardar(TDatos& datos, int usuid, const std::vector<TMarca>& marcas) {
    // The try encloses the whole loop, not each write, and that is what ends the walk at the first
    // error. With marks for A01, A02 and A03 and a refusal at A02, A01 is already written, A02
    // keeps its old state and A03 is not attempted.
    try {
        for (const TMarca& m : marcas)
            UDerechosUsuario::Escribir(datos, usuid, m.codigo, m.marcada);
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
    }
    // A separate try, so that the codes are loaded again even after a failed write. The rights in
    // memory then follow what the database really holds, not the marks that were asked for, and
    // the next showing of the menu window starts from them.
    try {
        UDerechosUsuario::Cargar(datos, usuid);
    } catch (const db::Error& e) {
        // A failure here is reported on its own, so a lost connection can bring two messages, one
        // for the writing and one for the reading.
        interaction::service().error(e.message());
    }
}

} // namespace UMenusUsuario
