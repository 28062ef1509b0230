#include "documents/U_ParametrosDocumento.h"

#include "posting/U_GlobalAC.h"

namespace {

// The transfer's routine answers true when it did not complete the work.
bool AsentarTraslado(const TGLobalAC& motor, const QString& transaId, bool asentar, bool interactivo) {
    return !motor.AsentarTraslado(transaId, asentar, interactivo);
}

bool AsentarCambioResponsable(const TGLobalAC& motor, const QString& transaId, bool asentar, bool interactivo) {
    return motor.AsentarCambioResponsable(transaId, asentar, interactivo);
}

bool AsentarSalida(const TGLobalAC& motor, const QString& transaId, bool asentar, bool interactivo) {
    return motor.AsentarSalida(transaId, asentar, interactivo);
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

// The exit's searches all join the receiver and the destination (kSalida's tables).
const TCampoBusquedaDoc kBusquedaSalida[] = {
    {"Nit", "CODPREFIJO;NUMERO", TPrueba::EmpiezaJunto, "te.NIT", "", "", "NIT='"},
    {"Nombre", "CODPREFIJO;NUMERO", TPrueba::EmpiezaJunto, "te.NOMBRE", "", "", "NOMBRE='"},
    {"Destino", "NOMDESTINO", TPrueba::EmpiezaJunto, "s.NOMSERVI", "", "", "SERVICIO='"},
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
    .rutina = AsentarCambioResponsable,
    .auditoriaAsentar = "Asentar Cambio de Responsable No. ",
    .auditoriaReversar = "Reversar Cambio de Responsable No. ",
    .totalAlMostrar = true,
};

const TParametrosDocumento kSalida{
    .clase = "TSalidas",
    .titulo = "Salida",
    .menu = "Salida del Activo",
    .acceso = "A17",
    .tipo = TTipoMov::SA,
    .derechos = {"131", "132", "134", "136", "137", "138"},
    .busqueda = kBusquedaSalida,
    .retencion = true,
    .costoLinea = TCostoLinea::MesTal,
    .mensajes =
        {
            .insertarPeriodo = "No puede Insertar Salidas en este periodo.",
            .borrarAsentado = "Salida . No se puede Borrar",
            .editarAsentado = "Salida Asentada. No se puede Modificar",
            .insertarLinea = "Salida asentada. No se pueden insertar artículos",
            .borrarLinea = "Salida asentada. No puede eliminar el artículo.",
            .editarLinea = "Salida asentada. No puede modificar el artículo.",
            .noEncontrado = "Salida no Encontrada!!!",
            .yaAsentado = "Salida YA ASENTADA!!!",
            .asentadoOtro = "Salida Asentada por otro Usuario",
            .sinLineas = "La salida no tiene detalles. No se puede asentar",
            .yaReversado = "Salida YA REVERSADA!!!",
            .reversadoOtro = "Salida Reversada por otro Usuario",
            .quitarAsentado = "Salida Asentada. No puede importar Bienes.",
            .imprimirPendiente = "Debe Asentar la Salida ",
        },
    .revisaFecha = true,
    .rutina = AsentarSalida,
    .auditoriaAsentar = "Asentar Salida No. ",
    .auditoriaReversar = "Reversar Salida No. ",
    .totalAlMostrar = false,
    .tablasBusqueda = " JOIN TERCEROS te ON te.TERID = t.RECIBE JOIN SERVICIO s ON s.SERVICIOID = t.DESTINO",
    .unionBusqueda = "",
    .filtroOpciones = true,
    .importado = "Salida Importada. No se puede Modificar",
    .fechaAntesDeLineas = true,
    .integracionPrimero = true,
    .avisaImportarAsentado = true,
};

} // namespace

std::span<const TCampoBusquedaDoc> CamposBusquedaComunes() { return kCamposComunes; }
const TParametrosDocumento& ParametrosTraslado() { return kTraslado; }
const TParametrosDocumento& ParametrosCambioResp() { return kCambioResp; }
const TParametrosDocumento& ParametrosSalida() { return kSalida; }
