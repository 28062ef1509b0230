/*
 * Builds the city catalogue by describing it to the shared form: the constructor hands
 * TfrmCatalogo the module's rules, the shared source DCiudane and a set of titles, columns and
 * search fields, then adds the department editor.
 */
#include "catalogs/U_Ciudane.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "catalogs/U_ModuloCatalogos.h"

TCiudane::TCiudane(TGlobalC& global, TModuloCatalogos& catalogos, QWidget* parent)
    : TfrmCatalogo(global, catalogos.ReglasCiudane(), global.Datos().DCiudane,
                   {.clase = QStringLiteral("TCiudane"),
                    .titulo = QStringLiteral("Ciudades"),
                    .banner = QStringLiteral("Modo Filtrado"),
                    .noEncontrado = QStringLiteral("Ciudad no Encontrada!!!"),
                    .columnas = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                                 {QStringLiteral("NOMBRE"), QStringLiteral("Nombre")},
                                 {QStringLiteral("DEPARTAMENTO"), QStringLiteral("Departamento")}},
                    .busqueda = {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
                                 {QStringLiteral("NOMBRE"), QStringLiteral("Nombre")}},
                    .etiquetaNombre = QStringLiteral("Nombre"),
                    .codigoMayusculas = false,
                    .codigoSistemaFijo = true},
                   parent) {
    ui::DBEdit* departamento =
        AgregarEditor("DBdepartamento", QStringLiteral("Departamento"), QStringLiteral("DEPARTAMENTO"), true);
    // The order runs code, name, department. It needs the pointer that AgregarEditor returns, so
    // the editor has to be created first.
    OrdenRetorno({EdCampo1, Nombre(), departamento});
}
