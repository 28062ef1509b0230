/*
 * Holds one constant set of parameters for each of seventeen document kinds: titles, rights,
 * search fields, refusal texts, flags and the posting routine. Each Parametros accessor at the end
 * hands out its set by reference. The small Asentar wrappers stand between the sets and the
 * TGLobalAC engine, whose routines do not agree on what true means; they bring the answers to one
 * sense, true for completed work. Search rows refer to the document's header by the alias t and
 * take other tables either from the row itself or from the set.
 */
#include "documents/U_ParametrosDocumento.h"

#include "posting/U_GlobalAC.h"

namespace {

// The transfer's routine answers true when it did not complete the work.
bool AsentarTraslado(const TGLobalAC& motor, const QString& transaId, bool asentar, bool interactivo) {
    // The negation turns the engine's answer round: false from the engine, work completed, becomes
    // true here. Whatever is placed in rutina must return true for completed work, so check the
    // sense of the engine's routine before adding a wrapper.
    return !motor.AsentarTraslado(transaId, asentar, interactivo);
}

bool AsentarCambioResponsable(const TGLobalAC& motor, const QString& transaId, bool asentar, bool interactivo) {
    // Passed on as it comes, unlike the transfer above, because this routine already answers true
    // for completed work. A negation added for symmetry would report every completed change as
    // failed.
    return motor.AsentarCambioResponsable(transaId, asentar, interactivo);
}

bool AsentarConfirmacionSalida(const TGLobalAC& motor, const QString& transaId, bool asentar, bool interactivo) {
    // Same sense as the change of responsible: true stays true. The wrapper and the engine's
    // method share a name; calling through motor picks the method, so this does not call itself.
    return motor.AsentarConfirmacionSalida(transaId, asentar, interactivo);
}

bool AsentarReactivacionSalida(const TGLobalAC& motor, const QString& transaId, bool asentar, bool interactivo) {
    // Keeps the engine's answer, like the confirmation. The wrapper is still needed, since rutina
    // takes a plain function with the engine as its first argument.
    return motor.AsentarReactivacionSalida(transaId, asentar, interactivo);
}

bool AsentarSalida(const TGLobalAC& motor, const QString& transaId, bool asentar, bool interactivo) {
    // The exit keeps the engine's answer while the entry below negates it, so the two must not be
    // merged although their parameters are the same.
    return motor.AsentarSalida(transaId, asentar, interactivo);
}

// The entry's routine answers true when it did not complete the work.
bool AsentarEntrada(const TGLobalAC& motor, const QString& transaId, bool asentar, bool interactivo) {
    // When the engine answers true, this returns false and the entry counts as not completed.
    return !motor.AsentarEntrada(transaId, asentar, interactivo);
}

// The exclusion's and the valuation's routines answer true when they did not complete the work.
bool AsentarExclusion(const TGLobalAC& motor, const QString& transaId, bool asentar, bool interactivo) {
    // Turned round like the entry: an engine answer of false leaves here as true.
    return !motor.AsentarExclusion(transaId, asentar, interactivo);
}

bool AsentarAumentoDisminucion(const TGLobalAC& motor, const QString& transaId, bool asentar, bool interactivo) {
    // One routine serves both rises and falls in value; its answer needs the same negation as the
    // exclusion's.
    return !motor.AsentarAumentoDisminucion(transaId, asentar, interactivo);
}

// The return's routine answers true when it did not complete the work.
bool AsentarReintegro(const TGLobalAC& motor, const QString& transaId, bool asentar, bool interactivo) {
    // Without the negation a completed return would be taken for a failure, and a failed one for a
    // success.
    return !motor.AsentarReintegro(transaId, asentar, interactivo);
}

// Search fields kept apart from the sets' own and handed out by CamposBusquedaComunes. A row is
// filled by position: label, order columns, test, tested columns, extra tables, their join and a
// last text. Most of these are strings, so two of them exchanged would still compile. The tested
// columns here all belong to t, so these rows suit a kind whatever its other joins are.
const TCampoBusquedaDoc kCamposComunes[] = {
    {"Prefijo+Número", "CODPREFIJO;NUMERO", TPrueba::PrefijoNumero, "t.CODPREFIJO", "", "", ""},
    {"Número", "NUMERO", TPrueba::Empieza, "t.NUMERO", "", "", ""},
    {"Fecha", "FECHA", TPrueba::Fecha, "t.FECHA", "", "", ""},
};

// TERCEROS is listed twice because a document names two people, the one who hands over and the one
// who receives. With a single alias the join would ask one person to be both. The leading comma
// lets the text follow another table in a FROM list.
constexpr const char* kTerceros = ", TERCEROS te, TERCEROS te1";
// Both equalities must hold, so a document whose ENTREGA or RECIBE is null, or matches no TERCEROS
// row, drops out of the search even when the other person fits.
constexpr const char* kUnionTerceros = "t.ENTREGA = te.TERID AND t.RECIBE = te1.TERID";

// The first two rows list a column of each person, so one search covers both sides of the
// transfer. The last two join SERVICIO by themselves, as s for the origin and s1 for the
// destination, and do not touch TERCEROS; a transfer lacking one of its people can therefore still
// be found by its service. Within a row, the alias in the tested columns must be the one its
// tables and join declare.
const TCampoBusquedaDoc kBusquedaTraslado[] = {
    {"Documento", "ENTREGA;RECIBE", TPrueba::EmpiezaUno, "te.NIT,te1.NIT", kTerceros, kUnionTerceros,
     "ENTREGA;RECIBE="},
    {"Nombre", "ENTREGA;RECIBE", TPrueba::ContieneUno, "te.NOMBRE,te1.NOMBRE", kTerceros, kUnionTerceros,
     "ENTREGA;RECIBE="},
    {"Origen", "ORIGEN", TPrueba::ContieneUno, "s.CODSERVI,s.NOMSERVI", ", SERVICIO s", "t.ORIGEN = s.SERVICIOID",
     "ORIGEN="},
    // Ordered by the origin service, like "Origen".
    {"Destino", "ORIGEN", TPrueba::ContieneUno, "s1.NOMSERVI,s1.CODSERVI", ", SERVICIO s1", "t.DESTINO = s1.SERVICIOID",
     "DESTINO="},
};

// The two person rows of kBusquedaTraslado again, without the service rows. They are a separate
// copy: a change to how people are searched has to be made in both tables.
const TCampoBusquedaDoc kBusquedaCambioResp[] = {
    {"Documento", "ENTREGA;RECIBE", TPrueba::EmpiezaUno, "te.NIT,te1.NIT", kTerceros, kUnionTerceros,
     "ENTREGA;RECIBE="},
    {"Nombre", "ENTREGA;RECIBE", TPrueba::ContieneUno, "te.NOMBRE,te1.NOMBRE", kTerceros, kUnionTerceros,
     "ENTREGA;RECIBE="},
};

// Confirmations and reactivations are found by their receiver and their service; a document
// without either is never found this way.
constexpr const char* kReceptorServicio = ", TERCEROS r, SERVICIO s";
// The service is the document's DESTINO, not its ORIGEN. r and s are the aliases that the rows
// below test, so renaming one here means renaming it there.
constexpr const char* kUnionReceptorServicio = "t.RECIBE = r.TERID AND t.DESTINO = s.SERVICIOID";

// Used by both kSalidasConfirma and kSalidasReactiva, so an edit here changes the two kinds. Every
// row carries the same tables and join although it tests only r or only s; that is what makes the
// rule about receiver and service hold whichever field is chosen. The common fields name only t,
// so a search by number or date does not depend on that join.
const TCampoBusquedaDoc kBusquedaSalidasConfirma[] = {
    {"Nit", "CODPREFIJO;NUMERO", TPrueba::EmpiezaJunta, "r.NIT", kReceptorServicio, kUnionReceptorServicio, "NIT='"},
    {"Nombre", "CODPREFIJO;NUMERO", TPrueba::EmpiezaJunta, "r.NOMBRE", kReceptorServicio, kUnionReceptorServicio,
     "NOMBRE='"},
    {"Destino", "nomdestino", TPrueba::EmpiezaJunta, "s.NOMSERVI", kReceptorServicio, kUnionReceptorServicio,
     "SERVICIO='"},
};

// Every search of exits keeps to those with a receiver and a destination.
const TCampoBusquedaDoc kBusquedaSalida[] = {
    {"Nit", "CODPREFIJO;NUMERO", TPrueba::EmpiezaJunta, "te.NIT", "", "", "NIT='"},
    {"Nombre", "CODPREFIJO;NUMERO", TPrueba::EmpiezaJunta, "te.NOMBRE", "", "", "NOMBRE='"},
    {"Destino", "NOMDESTINO", TPrueba::EmpiezaJunta, "s.NOMSERVI", "", "", "SERVICIO='"},
};

// The aliases te and s are declared by kEntrada, in tablasBusqueda and unionBusqueda, not by these
// rows; rename them in both places or the search text no longer fits together. The rows equal
// those of kBusquedaSalida but are a separate copy, so the two kinds can change apart.
const TCampoBusquedaDoc kBusquedaEntrada[] = {
    {"Nit", "CODPREFIJO;NUMERO", TPrueba::EmpiezaJunta, "te.NIT", "", "", "NIT='"},
    {"Nombre", "CODPREFIJO;NUMERO", TPrueba::EmpiezaJunta, "te.NOMBRE", "", "", "NOMBRE='"},
    {"Destino", "NOMDESTINO", TPrueba::EmpiezaJunta, "s.NOMSERVI", "", "", "SERVICIO='"},
};

// Designated initializers have to follow the order in which the members are declared, and a member
// left out takes its default; this holds for every set below. The six derechos go by position, so
// two exchanged codes would compile and swap their meaning unnoticed. Both auditoria texts end in
// "No. " with a blank, ready for the document's number. The rows of kBusquedaTraslado bring their
// own joins, so the common search fields are not limited to transfers with both people.
const TParametrosDocumento kTraslado{
    .clase = "TTraslados",
    .titulo = "Traslados entre Servicios",
    .menu = "Traslado entre Servicios",
    .acceso = "A19",
    .tipo = TTipoMov::TR,
    .derechos = {"141", "142", "144", "146", "147", "148"},
    .busqueda = kBusquedaTraslado,
    .tablasBusqueda = "",
    .unionBusqueda = "",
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
    .integracion = TIntegracion::Ninguna,
    .rutina = AsentarTraslado,
    .auditoriaAsentar = "Asentar Traslado No. ",
    .auditoriaReversar = "Reversar Traslado No. ",
    .totalAlMostrar = false,
};

// Differs from the transfer in how it posts. A null sinLineas means that a document without lines
// is not refused, revisaFecha is false so its date does not stop the posting, and totalAlMostrar
// has the total follow each refresh of the header. The appraisal shares these three settings. Its
// engine routine answers true for completed work, so the wrapper in rutina does not negate.
// retencion is false here, as in four other kinds.
const TParametrosDocumento kCambioResp{
    .clase = "Tcambioresp",
    .titulo = "Cambio de Responsable",
    .menu = "Cambio de Responsable",
    .acceso = "A21",
    .tipo = TTipoMov::CR,
    .derechos = {"151", "152", "154", "156", "157", "158"},
    .busqueda = kBusquedaCambioResp,
    .tablasBusqueda = "",
    .unionBusqueda = "",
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
    .integracion = TIntegracion::Ninguna,
    .rutina = AsentarCambioResponsable,
    .auditoriaAsentar = "Asentar Cambio de Responsable No. ",
    .auditoriaReversar = "Reversar Cambio de Responsable No. ",
    .totalAlMostrar = true,
};

// The joins for te and s stand in the set rather than in the rows, which is what keeps every
// search of exits, by number and date too, to documents with a receiver and a destination: a null
// RECIBE or DESTINO matches nothing. The text in quitarAsentado speaks of importing goods, not of
// removing them, and goes with rehusaImportarAsentado. The five texts for imported exits are the
// same sentence. importadoLineaAntes and filtroOpciones are set by this kind alone.
const TParametrosDocumento kSalida{
    .clase = "TSalidas",
    .titulo = "Salida",
    .menu = "Salida del Activo",
    .acceso = "A17",
    .tipo = TTipoMov::SA,
    .derechos = {"131", "132", "134", "136", "137", "138"},
    .busqueda = kBusquedaSalida,
    .tablasBusqueda = ", TERCEROS te, SERVICIO s",
    .unionBusqueda = "t.RECIBE = te.TERID AND t.DESTINO = s.SERVICIOID",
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
            .importadoBorrar = "Salida Importada. No se puede Modificar",
            .importadoEditar = "Salida Importada. No se puede Modificar",
            .importadoInsertarLinea = "Salida Importada. No se puede Modificar",
            .importadoBorrarLinea = "Salida Importada. No se puede Modificar",
            .importadoEditarLinea = "Salida Importada. No se puede Modificar",
        },
    .revisaFecha = true,
    .integracion = TIntegracion::Primero,
    .rutina = AsentarSalida,
    .auditoriaAsentar = "Asentar Salida No. ",
    .auditoriaReversar = "Reversar Salida No. ",
    .totalAlMostrar = false,
    .fechaAntesDeLineas = true,
    .rehusaImportarAsentado = true,
    .importadoLineaAntes = true,
    .filtroOpciones = true,
};

// Built on the exit, with the same six derechos, so a check by those codes cannot tell the two
// kinds apart; acceso does differ. Unlike the exit, it leaves out tablasBusqueda and unionBusqueda
// because its rows carry their own joins, and its integracion is Ninguna instead of Primero. It
// sets importadoAntes where the exit sets importadoLineaAntes: two different flags with close
// names, not to be exchanged when copying a set.
const TParametrosDocumento kSalidasConfirma{
    .clase = "TSalidasConfirma",
    .titulo = "Confirmacion de Salida",
    .menu = "Confirmación de Salida",
    .acceso = "A87",
    .tipo = TTipoMov::CS,
    .derechos = {"131", "132", "134", "136", "137", "138"},
    .busqueda = kBusquedaSalidasConfirma,
    .retencion = true,
    .costoLinea = TCostoLinea::MesTal,
    .mensajes =
        {
            .insertarPeriodo = "No puede Insertar Confirmacion de Salidas en este periodo.",
            .borrarAsentado = "Confirmacion de Salida. No se puede Borrar",
            .editarAsentado = "Confirmacion de Salida Asentada. No se puede Modificar",
            .insertarLinea = "Confirmacion de Salida asentada. No se pueden insertar artículos",
            .borrarLinea = "Confirmacion de Salida asentada. No puede eliminar el artículo.",
            .editarLinea = "Confirmacion de Salida asentada. No puede modificar el artículo.",
            .noEncontrado = "Confirmacion de Salida no Encontrada!!!",
            .yaAsentado = "Confirmacion de Salida YA ASENTADA!!!",
            .asentadoOtro = "Confirmacion de Salida Asentada por otro Usuario",
            .sinLineas = "La Confirmacion de Salida no tiene detalles. No se puede asentar",
            .yaReversado = "Confirmacion de Salida YA REVERSADA!!!",
            .reversadoOtro = "Confirmacion de Salida Reversada por otro Usuario",
            .quitarAsentado = "Confirmacion de Salida Asentada. No puede importar Bienes.",
            .imprimirPendiente = "Debe Asentar la Confirmacion de Salida ",
            .importadoBorrar = "Confirmacion de Salida Importada. No se puede Modificar",
            .importadoEditar = "Confirmacion de Salida Importada. No se puede Modificar",
            .importadoInsertarLinea = "Confirmacion de Salida Importada. No se puede Modificar",
            .importadoBorrarLinea = "Confirmacion de Salida Importada. No se puede Modificar",
            .importadoEditarLinea = "Confirmacion de Salida Importada. No se puede Modificar",
        },
    .revisaFecha = true,
    .integracion = TIntegracion::Ninguna,
    .rutina = AsentarConfirmacionSalida,
    .auditoriaAsentar = "Asentar Confirmacion de Salida No. ",
    .auditoriaReversar = "Reversar Confirmacion de Salida No. ",
    .totalAlMostrar = false,
    .importadoAntes = true,
    .fechaAntesDeLineas = true,
    .rehusaImportarAsentado = true,
};

// Same flags, cost rule, rights and search table as kSalidasConfirma; what changes is the class,
// the titles, acceso, tipo, the texts and the routine. A rule meant for both kinds has to be
// changed in both sets, while a change to kBusquedaSalidasConfirma reaches the two at once. Both
// engine routines answer true for completed work, so neither wrapper negates.
const TParametrosDocumento kSalidasReactiva{
    .clase = "TSalidasReactiva",
    .titulo = "Reactivación de Salida",
    .menu = "Reactivación de Salida",
    .acceso = "A88",
    .tipo = TTipoMov::RB,
    .derechos = {"131", "132", "134", "136", "137", "138"},
    .busqueda = kBusquedaSalidasConfirma,
    .retencion = true,
    .costoLinea = TCostoLinea::MesTal,
    .mensajes =
        {
            .insertarPeriodo = "No puede Insertar Reactivacion de Salida en este periodo.",
            .borrarAsentado = "Reactivacion de Salida. No se puede Borrar",
            .editarAsentado = "Reactivacion de Salida Asentada. No se puede Modificar",
            .insertarLinea = "Reactivacion de Salida asentada. No se pueden insertar artículos",
            .borrarLinea = "Reactivacion de Salida asentada. No puede eliminar el artículo.",
            .editarLinea = "Reactivacion de Salida asentada. No puede modificar el artículo.",
            .noEncontrado = "Reactivacion de Salida no Encontrada!!!",
            .yaAsentado = "Reactivacion de Salida YA ASENTADA!!!",
            .asentadoOtro = "Reactivacion de Salida Asentada por otro Usuario",
            .sinLineas = "La Reactivacion de Salida no tiene detalles. No se puede asentar",
            .yaReversado = "Reactivacion de Salida YA REVERSADA!!!",
            .reversadoOtro = "Reactivacion de Salida Reversada por otro Usuario",
            .quitarAsentado = "Reactivacion de Salida Asentada. No puede importar Bienes.",
            .imprimirPendiente = "Debe Asentar la Reactivacion de Salida ",
            .importadoBorrar = "Reactivacion de Salida Importada. No se puede Modificar",
            .importadoEditar = "Reactivacion de Salida Importada. No se puede Modificar",
            .importadoInsertarLinea = "Reactivacion de Salida Importada. No se puede Modificar",
            .importadoBorrarLinea = "Reactivacion de Salida Importada. No se puede Modificar",
            .importadoEditarLinea = "Reactivacion de Salida Importada. No se puede Modificar",
        },
    .revisaFecha = true,
    .integracion = TIntegracion::Ninguna,
    .rutina = AsentarReactivacionSalida,
    .auditoriaAsentar = "Asentar Reactivacion de Salida No. ",
    .auditoriaReversar = "Reversar Rwactivacion de Salida No. ",
    .totalAlMostrar = false,
    .importadoAntes = true,
    .fechaAntesDeLineas = true,
    .rehusaImportarAsentado = true,
};

// Every search of entries keeps to those with a receiver and a destination.
const TParametrosDocumento kEntrada{
    .clase = "TEntradas",
    .titulo = "Entrada del Activo al Servicio",
    .menu = "Entrada del Activo",
    .acceso = "A16",
    .tipo = TTipoMov::EN,
    .derechos = {"191", "192", "194", "196", "197", "198"},
    .busqueda = kBusquedaEntrada,
    .tablasBusqueda = ", TERCEROS te, SERVICIO s",
    .unionBusqueda = "t.RECIBE = te.TERID AND t.DESTINO = s.SERVICIOID",
    .retencion = true,
    .costoLinea = TCostoLinea::PeriodoActual,
    .mensajes =
        {
            .insertarPeriodo = "No puede Insertar Entradas en este periodo.",
            .borrarAsentado = "Entrada a un Servicio. No se puede Borrar",
            .editarAsentado = "Entrada Asentada. No se puede Modificar",
            .insertarLinea = "Entrada asentada. No se pueden insertar artículos",
            .borrarLinea = "Entrada asentada. No puede eliminar el artículo.",
            .editarLinea = "Entrada asentada. No puede modificar el artículo.",
            .noEncontrado = "Entrada no Encontrada!!!",
            .yaAsentado = "Entrada YA ASENTADA!!!",
            .asentadoOtro = "Entrada Asentada por otro Usuario",
            .sinLineas = "La entrada no tiene detalles. No se puede Asentar",
            .yaReversado = "Entrada YA REVERSADA!!!",
            .reversadoOtro = "Entrada Reversada por otro Usuario",
            .quitarAsentado = "Entrada Asentada. No puede eliminar Bienes.",
            .imprimirPendiente = "Debe Asentar la Entrada ",
            .importadoBorrar = "Entrada Importada. No se puede Borrar",
            .importadoEditar = "Entrada Importada. No se puede Modificar",
            .importadoInsertarLinea = "Entrada Importada. No se pueden insertar artículos",
            .importadoBorrarLinea = "Entrada Importada. No puede eliminar el artículo.",
            .importadoEditarLinea = "Entrada Importada. No puede modificar el artículo.",
            .importadoImportar = "Entrada Importada. No puede insertar artículos.",
        },
    .revisaFecha = true,
    .integracion = TIntegracion::Primero,
    .rutina = AsentarEntrada,
    .auditoriaAsentar = "Asentar Entrada No. ",
    .auditoriaReversar = "Reversar Entrada No. ",
    .totalAlMostrar = false,
    .sistemaAlReversar = true,
    .totalAlAsentar = true,
    .costoSiCero = true,
};

// Has no search fields of its own, which leaves it those of CamposBusquedaComunes. A null
// quitarAsentado means that this kind has no text for removing goods from a posted document; code
// that shows that text has to allow for null. integracion is Revision, a value shared with the
// valuation and the reclassification, while exits and entries use Primero.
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
    .integracion = TIntegracion::Revision,
    .rutina = AsentarExclusion,
    .auditoriaAsentar = "Asentar Exclusión No. ",
    .auditoriaReversar = "Reversar Exclusión No. ",
    .totalAlMostrar = false,
};

// Set up like the exclusion, with Revision, a date check and no text in quitarAsentado, except
// that costoLinea is Ninguno. The titles differ on purpose between window and menu: titulo and
// menu are separate members, and changing one does not change the other. A document without lines
// is refused, since sinLineas has a text.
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
    .integracion = TIntegracion::Revision,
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
    .integracion = TIntegracion::Ninguna,
    .rutina = AsentarReintegro,
    .auditoriaAsentar = "Asentar Reintegro No. ",
    .auditoriaReversar = "Reversar Reintegro No. ",
    .totalAlMostrar = false,
};

// The reclassification's routine answers true when it did not complete the work.
bool AsentarReclasificacion(const TGLobalAC& motor, const QString& transaId, bool asentar, bool interactivo) {
    // Stands apart from the other wrappers but follows the same rule: the engine's false, work
    // completed, leaves as true.
    return !motor.AsentarReclasificacion(transaId, asentar, interactivo);
}

// The only set with fechaSoloAlAsentar, which it gives beside revisaFecha, and the only one with a
// text in editarConLineas: once the document has lines its header is refused for editing, even
// while it is not posted. The other texts about editing concern a posted document, so the two
// refusals have different causes and need separate messages.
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
    .integracion = TIntegracion::Revision,
    .rutina = AsentarReclasificacion,
    .auditoriaAsentar = "Asentar Reclasificacion de Grupo Contable No. ",
    .auditoriaReversar = "Reversar Reclasificacion No. ",
    .totalAlMostrar = false,
    .fechaSoloAlAsentar = true,
};

// The postings of subsystem 8's own kinds. The transfers of components and between warehouses,
// the change of location, the NIIF opening balances and the impairment answer true when they did
// not complete the work; the change of useful life and the appraisal when they did.
bool AsentarTrasladoComponentes(const TGLobalAC& motor, const QString& transaId, bool asentar, bool interactivo) {
    // Negated, as the comment above explains; with the engine's own answer in place, each
    // completed transfer of components would look like a failure.
    return !motor.AsentarTrasladoComponentes(transaId, asentar, interactivo);
}

// Same negation as for components. The two transfers share their message texts but not their
// engine routine, so each keeps its own wrapper.
bool AsentarTrasladoBodegas(const TGLobalAC& motor, const QString& transaId, bool asentar, bool interactivo) {
    return !motor.AsentarTrasladoBodegas(transaId, asentar, interactivo);
}

// A completed change of location comes back from the engine as false and leaves here as true.
bool AsentarCambioUbicacion(const TGLobalAC& motor, const QString& transaId, bool asentar, bool interactivo) {
    return !motor.AsentarCambioUbicacion(transaId, asentar, interactivo);
}

// Negated like the transfers; kSaldosIniNIIF is the set that uses it.
bool AsentarSaldosInicialesNIIF(const TGLobalAC& motor, const QString& transaId, bool asentar, bool interactivo) {
    return !motor.AsentarSaldosInicialesNIIF(transaId, asentar, interactivo);
}

// The last negated wrapper of this group; the two that follow return the engine's answer
// untouched.
bool AsentarDeterioro(const TGLobalAC& motor, const QString& transaId, bool asentar, bool interactivo) {
    return !motor.AsentarDeterioro(transaId, asentar, interactivo);
}

// No negation: this routine and the appraisal's answer true for completed work, so copying the
// line above without removing its ! would turn the result round.
bool AsentarCambioEstimacion(const TGLobalAC& motor, const QString& transaId, bool asentar, bool interactivo) {
    return motor.AsentarCambioEstimacion(transaId, asentar, interactivo);
}

// Passed on unchanged, so true from the engine means that the appraisal was posted or reversed.
bool AsentarAvaluo(const TGLobalAC& motor, const QString& transaId, bool asentar, bool interactivo) {
    return motor.AsentarAvaluo(transaId, asentar, interactivo);
}

// The transfers' texts of a posted document's lines and of the posting (TC and TB).
constexpr TMensajesDocumento MensajesTrasladoBodegas(const char* borrarAsentado) {
    // Only the refusal to delete a posted document differs between the two callers, so it is the
    // one parameter; every other text changes for both kinds at once. Pass a string literal, as
    // both do, because the result ends up in a set that lasts for the whole run. The members not
    // named here, such as the texts for imported documents, keep their defaults.
    return {
        .insertarPeriodo = "No puede Insertar Traslados en este periodo.",
        .borrarAsentado = borrarAsentado,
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
    };
}

// Takes its texts from MensajesTrasladoBodegas, giving its own only for the deletion of a posted
// document. derechosPorLinea is set here, in kTraslaBodegas and in kAvaluo; sinPrefijoUsuario is
// set by this kind alone. It has neither retencion nor a line cost, two points in which it differs
// from the transfer between warehouses, so the two sets cannot be taken as copies of each other.
const TParametrosDocumento kTraslaComponentes{
    .clase = "TTraslaComponentes",
    .titulo = "Traslados de Componentes",
    .menu = "Traslado de Componentes",
    .acceso = "A80",
    .tipo = TTipoMov::TC,
    .derechos = {"381", "382", "384", "386", "387", "388"},
    .busqueda = {},
    .retencion = false,
    .costoLinea = TCostoLinea::Ninguno,
    .mensajes = MensajesTrasladoBodegas("Traslado de Componentes No se puede Borrar"),
    .revisaFecha = true,
    .integracion = TIntegracion::Ninguna,
    .rutina = AsentarTrasladoComponentes,
    .auditoriaAsentar = "Asentar Traslado de Componentes No. ",
    .auditoriaReversar = "Reversar Traslado No. ",
    .totalAlMostrar = false,
    .derechosPorLinea = true,
    .sinPrefijoUsuario = true,
};

// imprimirPendiente appears at two levels that must not be confused: the one inside mensajes is
// the sentence shown to the user, while the one at the end of this set is a separate member
// holding a name in capitals, given by this kind alone. Unlike the transfer of components it has
// retencion, and its line cost follows MesTal.
const TParametrosDocumento kTraslaBodegas{
    .clase = "TTraslaBodegas",
    .titulo = "Traslados entre Bodegas",
    .menu = "Traslado entre Bodegas",
    .acceso = "A81",
    .tipo = TTipoMov::TB,
    .derechos = {"391", "392", "394", "396", "397", "398"},
    .busqueda = {},
    .retencion = true,
    .costoLinea = TCostoLinea::MesTal,
    .mensajes = MensajesTrasladoBodegas("Traslado entre servicios No se puede Borrar"),
    .revisaFecha = true,
    .integracion = TIntegracion::Ninguna,
    .rutina = AsentarTrasladoBodegas,
    .auditoriaAsentar = "Asentar Traslado No. ",
    .auditoriaReversar = "Reversar Traslado No. ",
    .totalAlMostrar = false,
    .derechosPorLinea = true,
    .imprimirPendiente = "GIMPSINASENTTRABOD",
};

// Both quitarAsentado and imprimirPendiente are null, as in the appraisal, so code that shows
// either text must test for null first. It still refuses to post a document without lines, because
// sinLineas has a text, and it checks the date. There is no line cost and no search table of its
// own.
const TParametrosDocumento kCambioUbica{
    .clase = "TCambioUbica",
    .titulo = "Cambio de Ubicación",
    .menu = "Cambio de Ubicación",
    .acceso = "B02",
    .tipo = TTipoMov::UB,
    .derechos = {"451", "452", "454", "456", "457", "458"},
    .busqueda = {},
    .retencion = false,
    .costoLinea = TCostoLinea::Ninguno,
    .mensajes =
        {
            .insertarPeriodo = "No puede Insertar Cambios de Ubicación en este periodo.",
            .borrarAsentado = "Cambio de Ubicacion No se puede Borrar",
            .editarAsentado = "Cambio de Ubicacion Asentado. No se puede Modificar",
            .insertarLinea = "Cambio de Ubicacion Asentado. No se pueden insertar artículos",
            .borrarLinea = "Cambio de Ubicacion Asentado. No puede eliminar el artículo.",
            .editarLinea = "Cambio de Ubicacion Asentado. No puede modificar el artículo.",
            .noEncontrado = "Cambio de Ubicacion no Encontrado!!!",
            .yaAsentado = "Cambio de Ubicación YA ASENTADO!!!",
            .asentadoOtro = "Cambio de Ubicación asentado por otro Usuario",
            .sinLineas = "Cambio de Ubicación no tiene detalles. No se puede asentar",
            .yaReversado = "Cambio de Ubicaión YA REVERSADO!!!",
            .reversadoOtro = "Cambio de Ubicación Reversado por otro Usuario",
            .quitarAsentado = nullptr,
            .imprimirPendiente = nullptr,
        },
    .revisaFecha = true,
    .integracion = TIntegracion::Ninguna,
    .rutina = AsentarCambioUbicacion,
    .auditoriaAsentar = "Asentar Cambio de Ubicación No. ",
    .auditoriaReversar = "Reversar Cambio de Ubicación No. ",
    .totalAlMostrar = false,
};

// NIIF opening balances are found by their performer and their service; a document without
// either is never found.
const TCampoBusquedaDoc kBusquedaSaldosIniNIIF[] = {
    {"Nit", "CODPREFIJO;NUMERO", TPrueba::EmpiezaJunta, "r.NIT", "", "", "NIT='"},
    {"Nombre", "CODPREFIJO;NUMERO", TPrueba::EmpiezaJunta, "r.NOMBRE", "", "", "NOMBRE='"},
    {"Destino", "NOMORIGEN", TPrueba::EmpiezaJunta, "s.NOMSERVI", "", "", "SERVICIO='"},
};

// Here s is joined on ORIGEN, while exits and entries join it on DESTINO, and the person alias is
// r, matching the rows of kBusquedaSaldosIniNIIF. As the join belongs to the set, it limits
// searches by the common fields too. sistemaAlReversar and totalAlAsentar are set as in kEntrada,
// but costoSiCero is not, and costoLinea is Ninguno.
const TParametrosDocumento kSaldosIniNIIF{
    .clase = "TSaldosIniNIIF",
    .titulo = "Saldos Iniciales NIIF",
    .menu = "Saldos Iniciales NIIF",
    .acceso = "A82",
    .tipo = TTipoMov::SN,
    .derechos = {"401", "402", "404", "406", "407", "408"},
    .busqueda = kBusquedaSaldosIniNIIF,
    .tablasBusqueda = ", TERCEROS r, SERVICIO s",
    .unionBusqueda = "t.RECIBE = r.TERID AND t.ORIGEN = s.SERVICIOID",
    .retencion = true,
    .costoLinea = TCostoLinea::Ninguno,
    .mensajes =
        {
            .insertarPeriodo = "No puede Insertar Saldos NIIF en este periodo.",
            .borrarAsentado = "Saldo NIIF No se puede Borrar",
            .editarAsentado = "Saldo NIIF Asentado. No se puede Modificar",
            .insertarLinea = "Saldo NIIF asentado. No se pueden insertar artículos",
            .borrarLinea = "Saldo NIIF asentado. No puede eliminar el artículo.",
            .editarLinea = "Saldo NIIF asentado. No puede modificar el artículo.",
            .noEncontrado = "Saldo NIIF no Encontrado!!!",
            .yaAsentado = "Saldo NIIF YA ASENTADO!!!",
            .asentadoOtro = "Saldo NIIF Asentado por otro Usuario",
            .sinLineas = "El Saldo NIIF no tiene detalles. No se puede Asentar",
            .yaReversado = "Saldo NIIF YA REVERSADO!!!",
            .reversadoOtro = "Saldo NIIF Reversado por otro Usuario",
            .quitarAsentado = nullptr,
            .imprimirPendiente = "Debe Asentar la Entrada ",
        },
    .revisaFecha = true,
    .integracion = TIntegracion::Ninguna,
    .rutina = AsentarSaldosInicialesNIIF,
    .auditoriaAsentar = "Asentar Saldo NIIF No. ",
    .auditoriaReversar = "Reversar Saldo NIIF No. ",
    .totalAlMostrar = false,
    .sistemaAlReversar = true,
    .totalAlAsentar = true,
};

// Follows the valuation in having no line cost, no search table of its own and no text in
// quitarAsentado, but its integracion is Ninguna where the valuation has Revision. Its engine
// routine answers true for work not completed, hence the negating wrapper in rutina.
const TParametrosDocumento kDeterioro{
    .clase = "TDeterioro",
    .titulo = "Deterioros",
    .menu = "Deterioro",
    .acceso = "A99",
    .tipo = TTipoMov::DE,
    .derechos = {"431", "432", "434", "436", "437", "438"},
    .busqueda = {},
    .retencion = true,
    .costoLinea = TCostoLinea::Ninguno,
    .mensajes =
        {
            .insertarPeriodo = "No puede Insertar Deterioros en este periodo.",
            .borrarAsentado = "Deterioro de bienes No se puede Borrar",
            .editarAsentado = "Deterioro Asentado. No se puede Modificar",
            .insertarLinea = "Deterioro Asentado. No se pueden insertar artículos",
            .borrarLinea = "Deterioro Asentado. No puede eliminar el artículo.",
            .editarLinea = "Deterioro Asentado. No puede modificar el artículo.",
            .noEncontrado = "Deterioro de Bienes no Encontrada!!!",
            .yaAsentado = "Deterioro YA ASENTADO!!!",
            .asentadoOtro = "Deterioro Asentado por otro Usuario",
            .sinLineas = "Deterioro no tiene detalles. No se puede asentar",
            .yaReversado = "Deterioro YA REVERSADA!!!",
            .reversadoOtro = "Deterioro Reversado por otro Usuario",
            .quitarAsentado = nullptr,
            .imprimirPendiente = "Debe Asentar el Deterioro ",
        },
    .revisaFecha = true,
    .integracion = TIntegracion::Ninguna,
    .rutina = AsentarDeterioro,
    .auditoriaAsentar = "Asentar Deteriro No. ",
    .auditoriaReversar = "Reversar Deterioro No. ",
    .totalAlMostrar = false,
};

// Posts without lines, since sinLineas is null, yet still checks the date: with revisaFecha true
// it shares only the first of these two freedoms with the change of responsible and the appraisal.
// Its total does not follow the refresh of the header either. The wrapper in rutina passes the
// engine's answer on unchanged.
const TParametrosDocumento kCambioEstimacion{
    .clase = "TCambioEstimacion",
    .titulo = "Cambio de Vida Util",
    .menu = "Cambio de Vida Util",
    .acceso = "B01",
    .tipo = TTipoMov::CE,
    .derechos = {"441", "442", "444", "446", "447", "448"},
    .busqueda = {},
    .retencion = false,
    .costoLinea = TCostoLinea::Ninguno,
    .mensajes =
        {
            .insertarPeriodo = "No puede Insertar Cambio de Estimación en este periodo.",
            .borrarAsentado = "Cambio de Estimación entre servicios No se puede Borrar",
            .editarAsentado = "Cambio de Estimación Asentado. No se puede Modificar",
            .insertarLinea = "Cambio de Estimación asentado. No se pueden insertar artículos",
            .borrarLinea = "Cambio de Estimación asentado. No puede eliminar el artículo.",
            .editarLinea = "Cambio de Estimación asentado. No puede modificar el artículo.",
            .noEncontrado = "Cambio de Estimación entre servicios no Encontrado!!!",
            .yaAsentado = "Cambio de Estimación YA ASENTADO!!!",
            .asentadoOtro = "Cambio de Estimación Asentado por otro Usuario",
            .sinLineas = nullptr,
            .yaReversado = "Cambio de Estimación YA REVERSADO!!!",
            .reversadoOtro = "Cambio de Estimación Reversado por otro Usuario",
            .quitarAsentado = "Cambio de Estimación Asentado. No puede eliminar Bienes.",
            .imprimirPendiente = "Debe Asentar el Cambio de Estimación",
        },
    .revisaFecha = true,
    .integracion = TIntegracion::Ninguna,
    .rutina = AsentarCambioEstimacion,
    .auditoriaAsentar = "Asentar Cambio de Estimación No. ",
    .auditoriaReversar = "Reversar Cambio de Estimación No. ",
    .totalAlMostrar = false,
};

// The appraisal posts and reverses whatever its date, with or without lines; its total follows
// every refresh of the header.
const TParametrosDocumento kAvaluo{
    .clase = "TAvaluo",
    .titulo = "Avaluo",
    .menu = "Avaluos",
    .acceso = "",
    .tipo = TTipoMov::AV,
    .derechos = {"461", "462", "464", "466", "467", "468"},
    .busqueda = {},
    .retencion = false,
    .costoLinea = TCostoLinea::Ninguno,
    .mensajes =
        {
            .insertarPeriodo = "No puede Insertar Avaluo en este periodo.",
            .borrarAsentado = "Avaluo No se puede Borrar",
            .editarAsentado = "Avaluo Asentado. No se puede Modificar",
            .insertarLinea = "Avaluo asentado. No se pueden insertar artículos",
            .borrarLinea = "Avaluo asentado. No puede eliminar el artículo.",
            .editarLinea = "Avaluo asentado. No puede modificar el artículo.",
            .noEncontrado = "Avaluos no Encontrado!!!",
            .yaAsentado = "Avaluo YA ASENTADO!!!",
            .asentadoOtro = "Avaluo Asentado por otro Usuario",
            .sinLineas = nullptr,
            .yaReversado = "Avaluo YA REVERSADO!!!",
            .reversadoOtro = "Avaluo Reversado por otro Usuario",
            .quitarAsentado = nullptr,
            .imprimirPendiente = nullptr,
        },
    .revisaFecha = false,
    .integracion = TIntegracion::Ninguna,
    .rutina = AsentarAvaluo,
    .auditoriaAsentar = "Asentar Avaluo No. ",
    .auditoriaReversar = "Reversar Avaluo No. ",
    .totalAlMostrar = true,
    .totalAlAsentar = true,
    .derechosPorLinea = true,
};

} // namespace

// The span looks into a constant array that lasts for the whole run, so it may be kept; nothing is
// copied and nothing has to be released.
std::span<const TCampoBusquedaDoc> CamposBusquedaComunes() {
    return kCamposComunes;
}
// Like every accessor below, returns a reference to a constant with static lifetime. Callers may
// keep it or its address, and two calls give the same object.
const TParametrosDocumento& ParametrosTraslado() {
    return kTraslado;
}
// One of the three kinds that can be posted without lines; test sinLineas for null before showing
// it.
const TParametrosDocumento& ParametrosCambioResp() {
    return kCambioResp;
}
// Its search rows are incomplete without the set's tablasBusqueda and unionBusqueda; use the three
// together.
const TParametrosDocumento& ParametrosSalida() {
    return kSalida;
}
// Its search rows are complete in themselves, joins included, so nothing from the set has to be
// added to them.
const TParametrosDocumento& ParametrosSalidasConfirma() {
    return kSalidasConfirma;
}
// A separate object from the confirmation's set, although both point to the same search table.
const TParametrosDocumento& ParametrosSalidasReactiva() {
    return kSalidasReactiva;
}
const TParametrosDocumento& ParametrosEntrada() {
    // Among the sets here, only the entry's has costoSiCero and a text in importadoImportar. It
    // shares integracion Primero with the exit and takes its line cost from PeriodoActual, as the
    // transfer and the return do. Its joins stand in the set, so they limit every search of
    // entries.
    return kEntrada;
}
// busqueda is empty in this set and in eight others; a loop over it simply does nothing.
const TParametrosDocumento& ParametrosExclusion() {
    return kExclusion;
}
const TParametrosDocumento& ParametrosAumenDismin() {
    return kAumenDismin;
}
const TParametrosDocumento& ParametrosReintegro() {
    // The return takes its line cost from PeriodoActual, has no search table of its own and sets
    // none of the optional flags that other kinds add after totalAlMostrar.
    return kReintegro;
}
// Check editarConLineas as well as editarAsentado before letting a header of this kind be edited;
// the first applies to documents not yet posted.
const TParametrosDocumento& ParametrosCambioGrupoCont() {
    return kCambioGrupoCont;
}
const TParametrosDocumento& ParametrosTraslaComponentes() {
    return kTraslaComponentes;
}
// The member imprimirPendiente of this set is not the message of the same name in mensajes; read
// the one meant.
const TParametrosDocumento& ParametrosTraslaBodegas() {
    return kTraslaBodegas;
}
const TParametrosDocumento& ParametrosCambioUbica() {
    return kCambioUbica;
}
// Searches need its joins: the rows test r and s, which only the set declares.
const TParametrosDocumento& ParametrosSaldosIniNIIF() {
    return kSaldosIniNIIF;
}
const TParametrosDocumento& ParametrosDeterioro() {
    return kDeterioro;
}
// Combines a date check with posting without lines, so neither setting can be inferred from the
// other.
const TParametrosDocumento& ParametrosCambioEstimacion() {
    return kCambioEstimacion;
}
const TParametrosDocumento& ParametrosAvaluo() {
    // The appraisal's set leaves three messages null: sinLineas, quitarAsentado and
    // imprimirPendiente. It is the only one to set both totalAlMostrar and totalAlAsentar to true.
    return kAvaluo;
}
