/*
 * Creates the record rules of the shared catalogues and the configurations behind six of them.
 * Each configuration function returns a fresh TConfigCatalogo by value, which the constructor
 * hands to a rules object together with its dataset and the common context. Five of the six start
 * from Clasificacion and then change what differs, while the positions fill in their own. A field
 * that nobody sets keeps the default of TConfigCatalogo.
 */
#include "catalogs/U_ModuloCatalogos.h"

#include "app/U_DatosC.h"
#include "platform/data/Errors.h"

// Members are built in the order the class declares them, the chart of accounts first and the
// third parties last, and destroyed in reverse, whatever order is written here.
TModuloCatalogos::TModuloCatalogos(TDatosC& datos, TContextoReglas& contexto)
    : m_plancuentas(datos.TPlancuentas, contexto), m_cargo(ConfigCargo(), datos.TCargo, contexto),
      m_ciudane(ConfigCiudane(), datos.TCiudane, contexto), m_zonas(ConfigZonas(), datos.TZonas, contexto),
      m_seccionTer(ConfigSeccionTer(), datos.TSeccionTer, contexto),
      m_grupoInt(ConfigGrupoInt(), datos.TGrupoInt, contexto),
      m_clasifica(ConfigClasifica(), datos.TClasifica, contexto), m_terceros(datos, contexto) {}

namespace {
// Built during static initialization, so the configuration functions must not be called from
// another global's constructor, which could run before this string exists.
const QString kOtroUsuario = data::kOtroUsuarioEditando.toString();
} // namespace

TConfigCatalogo ConfigCargo() {
    TConfigCatalogo c;
    c.tabla = QStringLiteral("CARGO");
    c.campoCodigo = QStringLiteral("CODCARGO");
    c.campoNombre = QStringLiteral("NOMCARGO");
    c.cajaNombre = QStringLiteral("DBNombre");
    c.faltaCodigo = QStringLiteral("Debe Asignar un Código al Cargo");
    c.faltaNombre = QStringLiteral("Debe Asignar un Nombre al Cargo");
    c.insertado = QStringLiteral("Insertar Cargo No. ");
    c.editado = QStringLiteral("Editar Cargo No. ");
    c.borrado = QStringLiteral("Borrar Cargo No. ");
    c.recortarBorrado = true;
    c.confirmarBorrado = QStringLiteral("Eliminar Cargo");
    // Same wording as kSistemaNoBorrar, which is declared further down and cannot be used here; a
    // change of text has to be made in both places.
    c.sistema = QStringLiteral("Registro de Sistema. No se puede Borrar");
    // Unlike the classification catalogues, the positions report a refused edit with the
    // kDatosModificados text as a Custom message, and leave refrescarEdicion at its default.
    c.edicionRechazada = data::kDatosModificados.toString();
    c.tipoEdicionRechazada = interaction::MessageKind::Custom;
    c.borradoRechazado = kOtroUsuario;
    c.tipoBorradoRechazado = interaction::MessageKind::Custom;
    c.valoresNuevos = {{QStringLiteral("GRADO"), 1}};
    return c;
}

namespace {

// The shared part of the five classification catalogues of third parties: the edit refused as
// it is applied is cancelled without reading the rows again, a refused delete shows a plain message.
TConfigCatalogo Clasificacion(const QString& tabla, const QString& codigo, const QString& nombre,
                              const QString& cajaNombre, const QString& nombreAuditoria, const QString& articulo) {
    TConfigCatalogo c;
    c.tabla = tabla;
    c.campoCodigo = codigo;
    c.campoNombre = nombre;
    c.cajaNombre = cajaNombre;
    // The article has to agree with the name: "a la" and "Ciudad" give "Debe asignar un Código a
    // la Ciudad", while "al" and "Grupo Interno" end the text in "al Grupo Interno".
    c.faltaCodigo = QStringLiteral("Debe asignar un Código ") + articulo + u' ' + nombreAuditoria;
    c.insertado = QStringLiteral("Insertar ") + nombreAuditoria + QStringLiteral(" No. ");
    c.editado = QStringLiteral("Editar ") + nombreAuditoria + QStringLiteral(" No. ");
    c.borrado = QStringLiteral("Borrar ") + nombreAuditoria + QStringLiteral(" No. ");
    c.confirmarBorrado = QStringLiteral("Eliminar ") + nombreAuditoria;
    c.edicionRechazada = kOtroUsuario;
    c.refrescarEdicion = false;
    c.borradoRechazado = kOtroUsuario;
    c.tipoBorradoRechazado = interaction::MessageKind::Custom;
    return c;
}

const QString kSistemaNoBorrar = QStringLiteral("Registro de Sistema. No se puede Borrar");

} // namespace

TConfigCatalogo ConfigCiudane() {
    TConfigCatalogo c =
        Clasificacion(QStringLiteral("CIUDANE"), QStringLiteral("CODIGO"), QStringLiteral("NOMBRE"),
                      QStringLiteral("DBDescripcion"), QStringLiteral("Ciudad"), QStringLiteral("a la"));
    c.faltaNombre = QStringLiteral("Debe asignar un Nombre a la Ciudad");
    c.sistema = kSistemaNoBorrar;
    return c;
}

TConfigCatalogo ConfigZonas() {
    TConfigCatalogo c = Clasificacion(QStringLiteral("ZONAS"), QStringLiteral("CODIGO"), QStringLiteral("NOMBRE"),
                                      QStringLiteral("DBNombre"), QStringLiteral("Zona"), QStringLiteral("a la"));
    c.faltaNombre = QStringLiteral("Debe asignar un Nombre a la Zona");
    c.recortarBorrado = true;
    c.sistema = kSistemaNoBorrar;
    // Of the configurations in this module, only this one and ConfigClasifica name right codes.
    c.permisoInsertar = QStringLiteral("031");
    c.permisoEditar = QStringLiteral("032");
    c.permisoBorrar = QStringLiteral("034");
    return c;
}

TConfigCatalogo ConfigSeccionTer() {
    TConfigCatalogo c =
        Clasificacion(QStringLiteral("SECCIONTER"), QStringLiteral("CODSECCIONTER"), QStringLiteral("NOMSECCIONTER"),
                      QStringLiteral("DBDescripcion"), QStringLiteral("Sección de Tercero"), QStringLiteral("a la"));
    // Replaces two of the composed texts with shorter or more natural wording. The insert and
    // delete audit texts and the delete question keep the composed name "Sección de Tercero".
    c.faltaCodigo = QStringLiteral("Debe asignar un Código a la Sección del Tercero");
    c.editado = QStringLiteral("Editar Sección Tercero No. ");
    return c;
}

TConfigCatalogo ConfigGrupoInt() {
    // Nothing is changed after the shared part, so internal groups set no missing-name text, no
    // system-record text and no right codes.
    return Clasificacion(QStringLiteral("GRUPOINT"), QStringLiteral("CODGRUPOINT"), QStringLiteral("NOMGRUPOINT"),
                         QStringLiteral("DBDescripcion"), QStringLiteral("Grupo Interno"), QStringLiteral("al"));
}

TConfigCatalogo ConfigClasifica() {
    TConfigCatalogo c = Clasificacion(QStringLiteral("CLASIFICA"), QStringLiteral("CODIGO"), QStringLiteral("NOMBRE"),
                                      QStringLiteral("DBDescripcion"), QStringLiteral("Clasificación de Tercero"),
                                      QStringLiteral("a la"));
    c.sistema = kSistemaNoBorrar;
    c.permisoInsertar = QStringLiteral("041");
    c.permisoEditar = QStringLiteral("042");
    c.permisoBorrar = QStringLiteral("044");
    return c;
}
