#include "app/U_DatosAc.h"

#include "app/U_DatosC.h"
#include "platform/data/Errors.h"

TDatosAc::TDatosAc(TDatosC& datos) : m_bdActual(datos.BDActual) {}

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
