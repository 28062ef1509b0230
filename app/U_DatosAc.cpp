#include "app/U_DatosAc.h"

#include "app/U_DatosC.h"
#include "platform/data/Errors.h"

namespace {

struct Columna {
    const char* nombre;
    data::FieldKind tipo;
    int tamano;
};

void Declarar(data::ClientDataSet& ds, std::initializer_list<Columna> columnas) {
    for (const Columna& c : columnas)
        ds.addField({.name = QString::fromLatin1(c.nombre), .kind = c.tipo, .size = c.tamano});
}

} // namespace

TDatosAc::TDatosAc(TDatosC& datos) : m_bdActual(datos.BDActual) {
    using K = data::FieldKind;
    Declarar(TServicio, {{"SERVICIOID", K::Integer, 0},
                         {"CODSERVI", K::Text, 20},
                         {"NOMSERVI", K::Text, 100},
                         {"CEDSERVI", K::Text, 20},
                         {"TERID", K::Integer, 0},
                         {"UNIDADFID", K::Integer, 0},
                         {"CTA_EXORDDB", K::Integer, 0},
                         {"CTA_EXORDCR", K::Integer, 0},
                         {"BODEGA", K::Text, 1},
                         {"GRUPOSERID", K::Integer, 0},
                         {"TIPOBODEGA", K::Text, 20},
                         {"TERIDCOM", K::Integer, 0}});
    TServicio.addField(
        {.name = QStringLiteral("Responsable"), .kind = K::Text, .size = 100, .role = data::FieldRole::Calculated});
    Declarar(TGrupoSer, {{"GRUPOSERID", K::Integer, 0}, {"CODIGO", K::Text, 15}, {"DESCRIPCION", K::Text, 100}});
    Declarar(TPaag, {{"PAAGID", K::Integer, 0}, {"MES", K::Text, 2}, {"ANO", K::Integer, 0}, {"FACTOR", K::Float, 0}});
    TPaag.addField(
        {.name = QStringLiteral("nommes"), .kind = K::Text, .size = 11, .role = data::FieldRole::Calculated});
}

// --- Mail templates ---
TConfigCatalogo ConfigPlantilla() {
    TConfigCatalogo c;
    c.tabla = QStringLiteral("PLANTILLA");
    c.campoCodigo = QStringLiteral("CODPLANTILLA");
    c.campoNombre = QStringLiteral("DESCRIPCION");
    c.cajaNombre = QStringLiteral("DBDescripcion");
    c.faltaCodigo = QStringLiteral("Debe asignar un Código a la Plantilla.");
    c.insertado = QStringLiteral("Insertar Plantilla No. ");
    c.editado = QStringLiteral("Editar Plantilla Cod. ");
    c.borrado = QStringLiteral("Borrar Plantilla Cód. ");
    c.recortarBorrado = true;
    c.confirmarBorrado = QStringLiteral("Eliminar Plantilla ");
    c.sistema = QStringLiteral("Registro de Sistema. No se puede Borrar");
    c.permisoInsertar = QStringLiteral("361");
    c.permisoEditar = QStringLiteral("362");
    c.permisoBorrar = QStringLiteral("364");
    c.edicionRechazada = data::kOtroUsuarioEditando.toString();
    c.refrescarEdicion = false;
    c.borradoRechazado = data::kOtroUsuarioEditando.toString();
    c.tipoBorradoRechazado = interaction::MessageKind::Warning;
    return c;
}
