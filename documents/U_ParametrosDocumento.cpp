#include "documents/U_ParametrosDocumento.h"

#include "app/U_GlobalC.h"
#include "platform/interaction/Service.h"
#include "posting/U_GlobalAC.h"

namespace {

// The transfer's routine answers true when it did not complete the work.
bool AsentarTraslado(const TGLobalAC& motor, const QString& transaId, bool asentar, bool interactivo) {
    return !motor.AsentarTraslado(transaId, asentar, interactivo);
}

bool AsentarCambioResponsable(const TGLobalAC& motor, const QString& transaId, bool asentar, bool interactivo) {
    return motor.AsentarCambioResponsable(transaId, asentar, interactivo);
}

// The exclusion's and the valuation's routines answer true when they did not complete the work.
bool AsentarExclusion(const TGLobalAC& motor, const QString& transaId, bool asentar, bool interactivo) {
    return !motor.AsentarExclusion(transaId, asentar, interactivo);
}

bool AsentarAumentoDisminucion(const TGLobalAC& motor, const QString& transaId, bool asentar, bool interactivo) {
    return !motor.AsentarAumentoDisminucion(transaId, asentar, interactivo);
}

// The return's routine answers true when it did not complete the work.
bool AsentarReintegro(const TGLobalAC& motor, const QString& transaId, bool asentar, bool interactivo) {
    return !motor.AsentarReintegro(transaId, asentar, interactivo);
}

const TCampoBusquedaDoc kCamposComunes[] = {
    {"Prefijo+Número", "CODPREFIJO;NUMERO", TPrueba::PrefijoNumero, "t.CODPREFIJO", "", "", ""},
    {"Número", "NUMERO", TPrueba::Empieza, "t.NUMERO", "", "", ""},
    {"Fecha", "FECHA", TPrueba::Fecha, "t.FECHA", "", "", ""},
};

constexpr const char* kTerceros = ", TERCEROS te, TERCEROS te1";
constexpr const char* kUnionTerceros = "t.ENTREGA = te.TERID AND t.RECIBE = te1.TERID";

const TCampoBusquedaDoc kBusquedaTraslado[] = {
    {"Documento", "ENTREGA;RECIBE", TPrueba::EmpiezaUno, "te.NIT,te1.NIT", kTerceros, kUnionTerceros,
     "ENTREGA;RECIBE="},
    {"Nombre", "ENTREGA;RECIBE", TPrueba::ContieneUno, "te.NOMBRE,te1.NOMBRE", kTerceros, kUnionTerceros,
     "ENTREGA;RECIBE="},
    {"Origen", "ORIGEN", TPrueba::ContieneUno, "s.CODSERVI,s.NOMSERVI", ", SERVICIO s", "t.ORIGEN = s.SERVICIOID",
     "ORIGEN="},
    // Ordered by the origin service, like "Origen".
    {"Destino", "ORIGEN", TPrueba::ContieneUno, "s1.NOMSERVI,s1.CODSERVI", ", SERVICIO s1",
     "t.DESTINO = s1.SERVICIOID", "DESTINO="},
};

const TCampoBusquedaDoc kBusquedaCambioResp[] = {
    {"Documento", "ENTREGA;RECIBE", TPrueba::EmpiezaUno, "te.NIT,te1.NIT", kTerceros, kUnionTerceros,
     "ENTREGA;RECIBE="},
    {"Nombre", "ENTREGA;RECIBE", TPrueba::ContieneUno, "te.NOMBRE,te1.NOMBRE", kTerceros, kUnionTerceros,
     "ENTREGA;RECIBE="},
};

const TParametrosDocumento kTraslado{
    .clase = "TTraslados",
    .titulo = "Traslados entre Servicios",
    .menu = "Traslado entre Servicios",
    .acceso = "A19",
    .tipo = TTipoMov::TR,
    .derechos = {"141", "142", "144", "146", "147", "148"},
    .busqueda = kBusquedaTraslado,
    .retencion = true,
    .costoLinea = TCostoLinea::PeriodoActual,
    .mensajes =
        {
            .insertarPeriodo = "No puede Insertar Traslados en este periodo.",
            .borrarAsentado = "Traslado entre servicios No se puede Borrar",
            .editarAsentado = "Traslado Asentado. No se puede Modificar",
            .insertarLinea = "Traslado asentado. No se pueden insertar artículos",
            .borrarLinea = "Traslado asentado. No puede eliminar el artículo.",
            .editarLinea = "Traslado asentado. No puede modificar el artículo.",
            .noEncontrado = "Traslado entre servicios no Encontrado!!!",
            .yaAsentado = "Traslado YA ASENTADO!!!",
            .asentadoOtro = "Traslado Asentado por otro Usuario",
            .sinLineas = "El traslado no tiene detalles. No se puede Asentar",
            .yaReversado = "Traslado YA REVERSADO!!!",
            .reversadoOtro = "Traslado Reversado por otro Usuario",
            .quitarAsentado = "Traslado Asentado. No puede eliminar Bienes.",
            .imprimirPendiente = "Debe Asentar el Traslado ",
        },
    .revisaFecha = true,
    .revisaIntegracion = false,
    .rutina = AsentarTraslado,
    .auditoriaAsentar = "Asentar Traslado No. ",
    .auditoriaReversar = "Reversar Traslado No. ",
    .totalAlMostrar = false,
};

const TParametrosDocumento kCambioResp{
    .clase = "Tcambioresp",
    .titulo = "Cambio de Responsable",
    .menu = "Cambio de Responsable",
    .acceso = "A21",
    .tipo = TTipoMov::CR,
    .derechos = {"151", "152", "154", "156", "157", "158"},
    .busqueda = kBusquedaCambioResp,
    .retencion = false,
    .costoLinea = TCostoLinea::MesTal,
    .mensajes =
        {
            .insertarPeriodo = "No puede Insertar CambioResp en este periodo.",
            .borrarAsentado = "Cambio de Responsable entre servicios No se puede Borrar",
            .editarAsentado = "Cambio de Responsable Asentado. No se puede Modificar",
            .insertarLinea = "Cambio de Responsable asentado. No se pueden insertar artículos",
            .borrarLinea = "Cambio de Responsable asentado. No puede eliminar el artículo.",
            .editarLinea = "Cambio de Responsable asentado. No puede modificar el artículo.",
            .noEncontrado = "Cambio de Responsable entre servicios no Encontrado!!!",
            .yaAsentado = "Cambio de Responsable YA ASENTADO!!!",
            .asentadoOtro = "Cambio de Responsable Asentado por otro Usuario",
            .sinLineas = nullptr,
            .yaReversado = "Cambio de Responsable YA REVERSADO!!!",
            .reversadoOtro = "Cambio de Responsable Reversado por otro Usuario",
            .quitarAsentado = "Cambio de Responsable Asentado. No puede eliminar Bienes.",
            .imprimirPendiente = "Debe Asentar el Cambio de Responsable",
        },
    .revisaFecha = false,
    .revisaIntegracion = false,
    .rutina = AsentarCambioResponsable,
    .auditoriaAsentar = "Asentar Cambio de Responsable No. ",
    .auditoriaReversar = "Reversar Cambio de Responsable No. ",
    .totalAlMostrar = true,
};

const TParametrosDocumento kExclusion{
    .clase = "TExclusiones",
    .titulo = "Exclusión de Bienes",
    .menu = "Exclusión de Activos",
    .acceso = "A18",
    .tipo = TTipoMov::EX,
    .derechos = {"161", "162", "164", "166", "167", "168"},
    .busqueda = {},
    .retencion = true,
    .costoLinea = TCostoLinea::MesTal,
    .mensajes =
        {
            .insertarPeriodo = "No puede Insertar Exclusiones en este periodo.",
            .borrarAsentado = "Exclusión de Bienes No se puede Borrar",
            .editarAsentado = "Exclusión Asentada. No se puede Modificar",
            .insertarLinea = "Exclusión Asentada. No se pueden insertar artículos",
            .borrarLinea = "Exclusión asentada. No puede eliminar el artículo.",
            .editarLinea = "Exclusión Asentada. No puede modificar el artículo.",
            .noEncontrado = "Exclusión de Bienes no Encontrada!!!",
            .yaAsentado = "Exclusión YA ASENTADA!!!",
            .asentadoOtro = "Exclusión Asentada por otro Usuario",
            .sinLineas = "La exclusion no tiene detalles. No se puede asentar",
            .yaReversado = "Exclusión YA REVERSADA!!!",
            .reversadoOtro = "Exclusion Reversada por otro Usuario",
            .quitarAsentado = nullptr,
            .imprimirPendiente = "Debe Asentar la Exclusión ",
        },
    .revisaFecha = true,
    .revisaIntegracion = true,
    .rutina = AsentarExclusion,
    .auditoriaAsentar = "Asentar Exclusión No. ",
    .auditoriaReversar = "Reversar Exclusión No. ",
    .totalAlMostrar = false,
};

const TParametrosDocumento kAumenDismin{
    .clase = "TAumenDismin",
    .titulo = "Valorizaciones/Desvalorizaciones",
    .menu = "Valorizaciones/Deterioros",
    .acceso = "A20",
    .tipo = TTipoMov::VD,
    .derechos = {"201", "202", "204", "206", "207", "208"},
    .busqueda = {},
    .retencion = true,
    .costoLinea = TCostoLinea::Ninguno,
    .mensajes =
        {
            .insertarPeriodo = "No puede Insertar Aumento/Disminucion en este periodo.",
            .borrarAsentado = "Aumento/Disminucion de Bienes No se puede Borrar",
            .editarAsentado = "Aumento/Disminucion Asentada. No se puede Modificar",
            .insertarLinea = "Aumento/Disminucion Asentada. No se pueden insertar artículos",
            .borrarLinea = "Aumento/Disminucion asentada. No puede eliminar el artículo.",
            .editarLinea = "Aumento/Disminucion Asentada. No puede modificar el artículo.",
            .noEncontrado = "Aumento/Disminucion de Bienes no Encontrada!!!",
            .yaAsentado = "Aumento/Disminucion YA ASENTADA!!!",
            .asentadoOtro = "Aumento/Disminucion Asentada por otro Usuario",
            .sinLineas = "La valorizacion no tiene detalles. No se puede asentar",
            .yaReversado = "Aumento/Disminucion YA REVERSADA!!!",
            .reversadoOtro = "Aumento/Disminucion Reversada por otro Usuario",
            .quitarAsentado = nullptr,
            .imprimirPendiente = "Debe Asentar la Aumento/Disminucion ",
        },
    .revisaFecha = true,
    .revisaIntegracion = true,
    .rutina = AsentarAumentoDisminucion,
    .auditoriaAsentar = "Asentar Aumento/Disminucion No. ",
    .auditoriaReversar = "Reversar Aumento/Disminucion No. ",
    .totalAlMostrar = false,
};

// Return to the warehouse.
const TParametrosDocumento kReintegro{
    .clase = "TReintegros",
    .titulo = "Reintegro del Activo a Bodega",
    .menu = "Reintegro a Bodega",
    .acceso = "A44",
    .tipo = TTipoMov::RE,
    .derechos = {"221", "222", "224", "226", "227", "228"},
    .busqueda = {},
    .retencion = true,
    .costoLinea = TCostoLinea::PeriodoActual,
    .mensajes =
        {
            .insertarPeriodo = "No puede Insertar Reintegros en este periodo.",
            .borrarAsentado = "Reintegro a Servicio Bodega. No se puede Borrar",
            .editarAsentado = "Reintegro Asentado. No se puede Modificar",
            .insertarLinea = "Entrada asentada. No se pueden insertar artículos",
            .borrarLinea = "Entrada asentada. No puede eliminar el artículo.",
            .editarLinea = "Entrada asentada. No puede modificar el artículo.",
            .noEncontrado = "Reintegro no Encontrado!!!",
            .yaAsentado = "Entrada YA ASENTADA!!!",
            .asentadoOtro = "Reintegro Asentada por otro Usuario",
            .sinLineas = "El reintegro no tiene detalles. No se puede asentar",
            .yaReversado = "Reintegro YA REVERSADA!!!",
            .reversadoOtro = "Reintegro Reversada por otro Usuario",
            .quitarAsentado = "Entrada asentada. No puede eliminar el artículo.",
            .imprimirPendiente = "Debe Asentar la Entrada ",
        },
    .revisaFecha = true,
    .rutina = AsentarReintegro,
    .auditoriaAsentar = "Asentar Reintegro No. ",
    .auditoriaReversar = "Reversar Reintegro No. ",
    .totalAlMostrar = false,
};

// Reclassification: the accounting check runs whatever the setting (it shows its own message); only
// with the integration on does its failure stop the posting. The routine answers true when it did
// not complete the work.
bool AsentarReclasificacion(const TGLobalAC& motor, const QString& transaId, bool asentar, bool interactivo) {
    if (asentar && !GlobalC->ValidarIntegracionContable() &&
        GlobalC->LeeVariable(QStringLiteral("GAF_INTEGRACONTA")) == u"S") {
        interaction::service().warning(
            QStringLiteral("Año fiscal de la base de datos de contabilidad menor al año fiscal de activos fijos!!"));
        return false;
    }
    return !motor.AsentarReclasificacion(transaId, asentar, interactivo);
}

const TParametrosDocumento kCambioGrupoCont{
    .clase = "Tcambiogrupocont",
    .titulo = "Reclasificacion Grupo Contable",
    .menu = "Reclasificación",
    .acceso = "A43",
    .tipo = TTipoMov::CG,
    .derechos = {"211", "212", "214", "216", "217", "218"},
    .busqueda = {},
    .retencion = true,
    .costoLinea = TCostoLinea::MesTal,
    .mensajes =
        {
            .insertarPeriodo = "No puede Insertar Reclasificacion en este periodo.",
            .borrarAsentado = "Reclasificacion No se puede Borrar",
            .editarAsentado = "Reclasificacion asentada. No se puede modificar",
            .insertarLinea = "Reclasificacion asentada. No se pueden insertar artículos",
            .borrarLinea = "Reclasificacion asentada. No puede eliminar el artículo.",
            .editarLinea = "Reclasificacion asentada. No puede modificar el artículo.",
            .noEncontrado = "Reclasificacion no Encontrado!!!",
            .yaAsentado = "Reclasificacion YA ASENTADA!!!",
            .asentadoOtro = "Reclasificacion Asentada por otro Usuario",
            .sinLineas = "La reclasificacion no tiene detalles. No se puede asentar",
            .yaReversado = "Reclasificacion YA REVERSADA!!!",
            .reversadoOtro = "Reclasificacion Reversada por otro Usuario",
            .quitarAsentado = "Reclasificacion asentada. No puede eliminar el artículo.",
            .imprimirPendiente = "Debe Asentar la Reclasificacion de Grupo Contable",
            .editarConLineas = "La reclasificacion tiene detalles. No se puede modificar",
        },
    .revisaFecha = true,
    .rutina = AsentarReclasificacion,
    .auditoriaAsentar = "Asentar Reclasificacion de Grupo Contable No. ",
    .auditoriaReversar = "Reversar Reclasificacion No. ",
    .totalAlMostrar = false,
    .fechaSoloAlAsentar = true,
};

} // namespace

std::span<const TCampoBusquedaDoc> CamposBusquedaComunes() { return kCamposComunes; }
const TParametrosDocumento& ParametrosTraslado() { return kTraslado; }
const TParametrosDocumento& ParametrosCambioResp() { return kCambioResp; }
const TParametrosDocumento& ParametrosExclusion() { return kExclusion; }
const TParametrosDocumento& ParametrosAumenDismin() { return kAumenDismin; }
const TParametrosDocumento& ParametrosReintegro() { return kReintegro; }
const TParametrosDocumento& ParametrosCambioGrupoCont() { return kCambioGrupoCont; }
