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
    Declarar(
        TGcmat,
        {{"GCMATID", K::Integer, 0}, {"CODIGO", K::Text, 16}, {"DESCRIP", K::Text, 40}, {"CLASIFIGCONT", K::Text, 1}});
    // The account columns and the purchase concept, ids all.
    for (const char* c :
         {"CONCOMPRAS",        "CTA_INV",         "CTA_INV_BO",        "CTA_INV_BONE",      "CTA_DEPEDB",
          "CTA_DEPECR",        "CTA_VALDB",       "CTA_VALCR",         "CTA_DISDB",         "CTA_DISCR",
          "CTA_ORDDB",         "CTA_ORDCR",       "CTA_EXCR",          "CTA_EXORDDB",       "CTA_EXORDCR",
          "ENTRADADONACR",     "CTA_SINIESDB",    "CTA_ORDSINIESDB",   "CTA_ORDSINIESCR",   "CTA_COSTOSADMINDB",
          "CTA_COSTOSADMINCR", "CTA_ORDENDONADB", "CTA_ORDENDONACR",   "CTA_INGRESOVTA",    "CTA_BNINSDB",
          "CTA_BNINSCR",       "CTA_BNPERDDB",    "CTA_BNPERCR",       "CTA_BAJDB",         "CTA_BAJPDB",
          "CTA_BAJCR",         "CTA_TRASPASO",    "CTA_MEJORADB",      "CTA_MEJORACR",      "CTA_DISMIDB",
          "CTA_DISMICR",       "CTA_DETEDB",      "CTA_DETECR",        "CTA_DONADB",        "CTA_DONACR",
          "CTA_INV_RECR",      "CTA_INV_INDEMCR", "CTA_ENTRADATITUCR", "CTA_TRANSFERENCIA", "CTA_SUBVENCION",
          "CTA_INV_LE",        "CTA_DEPLDB",      "CTA_DEPLCR",        "CTA_DEPLNIIFCR",    "CTA_INV_CO",
          "CTA_ORDENTCOCR",    "CTA_DEPCDB",      "CTA_DEPCCR",        "CTA_DEPCNIIFCR",    "CTA_INV_COCR",
          "CTA_INGRESOCOCR",   "CTA_AJULDB",      "CTA_AJULCR",        "CTA_AJDCDB",        "CTA_AJDCCR",
          "CTA_AJUSDB",        "CTA_AJUSCR",      "CTA_AJUBDB",        "CTA_AJUBCR",        "CTA_AJDEDB",
          "CTA_AJDECR",        "CTA_ORDADB",      "CTA_DEPENIIFCR",    "CTA_VALNIIFDB",     "CTA_DISNIIFCR",
          "CTA_MEJORANIIFDB",  "CTA_DISMINIIFCR", "CTA_IVACOM"})
        TGcmat.addField({.name = QString::fromLatin1(c), .kind = K::Integer});
    Declarar(TCtaxcc, {{"CTAXCCID", K::Integer, 0},
                       {"GCMATID", K::Integer, 0},
                       {"UNIDADFID", K::Integer, 0},
                       {"CTADEPRE", K::Integer, 0}});
    for (const Columna& c :
         {Columna{"codcentro", K::Text, 5}, Columna{"centro", K::Text, 25}, Columna{"cuentadepre", K::Text, 15}})
        TCtaxcc.addField({.name = QString::fromLatin1(c.nombre),
                          .kind = c.tipo,
                          .size = c.tamano,
                          .role = data::FieldRole::Calculated});
    Declarar(TImagen, {{"IMAGENID", K::Integer, 0},
                       {"MATID", K::Integer, 0},
                       {"FECHA", K::Timestamp, 0},
                       {"NOMBRE", K::Text, 40},
                       {"EXTENSION", K::Text, 5}});
    TImagen.addField({.name = QStringLiteral("ARCHIVO"), .kind = K::Blob, .binary = true});
    Declarar(TImagen, {{"OBSERVA", K::Text, 300},
                       {"RUTA", K::Text, 300},
                       {"IPORIGEN", K::Text, 30},
                       {"NOMBREARCHIVO", K::Text, 20}});
    TImagen.addField(
        {.name = QStringLiteral("Descrip"), .kind = K::Text, .size = 150, .role = data::FieldRole::Calculated});
}

// --- Pictures and documents ---
void TDatosAc::AbrirImagenes(const QVariant& matId) {
    TImagen.close();
    TImagen.setCommandText(QStringLiteral("SELECT * FROM IMAGEN WHERE MATID = ? ORDER BY IMAGENID"), {matId});
    TImagen.open();
}

void TDatosAc::selectImagen(const QVariant& imagenId) {
    TImagen.close();
    TImagen.setCommandText(QStringLiteral("SELECT * FROM IMAGEN WHERE IMAGENID = ?"), {imagenId});
    TImagen.open();
}
// --- end of the pictures and documents ---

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
