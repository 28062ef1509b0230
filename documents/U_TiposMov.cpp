/*
 * Holds the fixed table that tells the shared record rules how the movement documents differ:
 * dataset and form names, sub-kinds, audit texts, messages and behaviour flags. Each row points at
 * one of the sub-kind arrays, or at none, and at one of the message sets defined before it, so
 * everything is static data and nothing is allocated or changed at run time. TipoDocumento indexes
 * the table by the enum's value, while the code and caption searches walk it in order. Row order
 * must therefore follow TTipoMov, and the arrays must outlive the table because its spans and
 * pointers own nothing.
 */
#include "documents/U_TiposMov.h"

#include <stdexcept>

namespace {

// Codes are unique within one array but not across kinds: RE is "Por Responsabilidad" here and
// "Reposición" for an entry. A sub-kind code therefore means something only together with its
// document kind. Captions must be unique within an array as well, because CodigoSubtipo returns
// the first match and a second entry with the same caption would never be reached.
constexpr TSubtipo kSubtiposSA[] = {
    {"BJ", "Baja"},       {"TR", "Traspaso"},      {"HU", "Hurto"},
    {"PE", "Perdida"},    {"CO", "Comodato"},      {"LS", "Leasing"},
    {"ES", "A Servicio"}, {"DO", "Donacion"},      {"RE", "Por Responsabilidad"},
    {"AJ", "Ajuste"},     {"PV", "Para la venta"}, {"TF", "Transferencia"},
    {"SB", "Subvencion"},
};
// TF also exists among the SA sub-kinds, there captioned "Transferencia", so the two arrays can't
// be merged. The accent in "Reposición" is why captions are decoded as UTF-8 in the searches
// below, while the plain ASCII codes go through Latin-1.
constexpr TSubtipo kSubtiposEN[] = {
    {"FC", "Compras"},       {"DO", "Donaciones"}, {"CO", "Comodato"},       {"RE", "Reposición"},
    {"IN", "Indemnizacion"}, {"OT", "Otros"},      {"TI", "Titularizacion"}, {"TF", "Compra por Transferencia"},
};
constexpr TSubtipo kSubtiposCG[] = {
    {"R", "Reclasificación"}, {"B", "Bienes para la Venta"}, {"S", "Bienes para Servicio"}};
// A subset of the SA list with the same captions, in another order; LS, ES, PV, TF and SB are left
// out. A caption changed for one kind has to be changed here separately if both are to keep
// reading alike.
constexpr TSubtipo kSubtiposCS[] = {
    {"BJ", "Baja"},     {"RE", "Por Responsabilidad"},
    {"TR", "Traspaso"}, {"HU", "Hurto"},
    {"PE", "Perdida"},  {"CO", "Comodato"},
    {"DO", "Donacion"}, {"AJ", "Ajuste"},
};
// The CS list without CO and DO. A code outside this list gets an empty caption for RB even when
// SA or CS knows it.
constexpr TSubtipo kSubtiposRB[] = {
    {"BJ", "Baja"},   {"TR", "Traspaso"}, {"HU", "Hurto"}, {"PE", "Perdida"}, {"RE", "Por Responsabilidad"},
    {"AJ", "Ajuste"},
};

// The default messages, shared by the rows that don't word a step their own way. Some texts end in
// a blank on purpose, since a value follows them: lineaBorrada and an asset code A100 give "Borrar
// Artículo No. A100". Designated initialisers must keep the field order of TTextosReglas, and a
// field left out would become a null pointer without a compile error.
constexpr TTextosReglas kTextos{
    .sinNumero = "Debe asignar un Número al documento",
    .sinFecha = "Debe asignar la fecha al documento",
    .fueraPeriodo = "La fecha asignada al documento no corresponde al año y periodo seleccionados",
    .sinArticulo = "Debe digitar el código del Artículo ",
    .noExiste = "El Artículo no existe!! ",
    .grupoVedado = "El Bien Pertenece a Grupo de Artículo no Permitido Para el Usuario!! ",
    .modificados = "Los datos han sido modificados por otro usuario",
    .borrarLinea = "Eliminar Artículo ?",
    .lineaBorrada = "Borrar Artículo No. ",
};
// Copies the common set at compile time and replaces only the audit text of a deleted line, so a
// later change to any other message in kTextos reaches this kind too. The next two sets work the
// same way.
constexpr TTextosReglas kTextosSN = [] {
    TTextosReglas t = kTextos;
    t.lineaBorrada = "Borrar Artículo de Saldos NIIF No. ";
    return t;
}();
constexpr TTextosReglas kTextosDE = [] {
    TTextosReglas t = kTextos;
    t.lineaBorrada = "Borrar detalle deterioro No. ";
    return t;
}();
constexpr TTextosReglas kTextosUB = [] {
    TTextosReglas t = kTextos;
    t.lineaBorrada = "Borrar detalle Cambio Ubicacion No. ";
    return t;
}();
// Here the three header checks are reworded, while the line messages, lineaBorrada included, stay
// those of kTextos.
constexpr TTextosReglas kTextosAV = [] {
    TTextosReglas t = kTextos;
    t.sinNumero = "Debe asignar un Número al Avaluo";
    t.sinFecha = "Debe asignar la fecha al Avaluo";
    t.fueraPeriodo = "La fecha asignada al Avaluo no corresponde al año y periodo seleccionados";
    return t;
}();
// Written out in full instead of copied from kTextos, so changes to the common set don't reach it.
// A field added to TTextosReglas must be filled in here too, or it would be null for this kind
// alone.
constexpr TTextosReglas kTextosCE{
    .sinNumero = "Debe Asignar un Número al Documento",
    .sinFecha = "Debe Asignar la Fecha al Documento",
    .fueraPeriodo = "La Fecha Asignada al Documento no Corresponde al Año y Periodo Seleccionados",
    .sinArticulo = "Debe Digitar el Código del Artículo.",
    .noExiste = "El Artículo no Existe.",
    .grupoVedado = "El Bien Pertenece a Grupo de Artículo no Permitido Para el Usuario.",
    .modificados = "Los Datos han sido Modificados por otro Usuario",
    .borrarLinea = "Eliminar Cambio de Estimación del Artículo?",
    .lineaBorrada = "Borrar Cambio de Estimación del Artículo No. ",
};

// The flags most kinds start from: 1 + 2 + 64 + 128 = 195. Rows add to it with | and drop from it
// with & ~; CR, for example, gives (195 & ~2) | 8 = 201, which keeps the running total but doesn't
// set it to 0 on a new header.
constexpr unsigned kComun = LlevaTotal | TotalEnNuevo | LookupTrasEditar | LineaNueva;

using T = TTipoMov;
// Rows are positional and nearly all their fields are const char*, so two swapped texts still
// compile; check new rows against TTipoDocumento's field order. The form name isn't always the
// header dataset's: CE pairs TCambioEstima with TCambioEstimacion, and CR's form is spelled
// Tcambioresp, the name its window is registered under. The kinds with BorraEnTransaccion are the
// ones that carry a refusal text, so the two go together. DE, CE and UB are built without kComun
// and keep no total; TC drops only LlevaTotal, so its new header still starts at 0.
const std::array<TTipoDocumento, kNumTiposMov> kTipos{{
    {T::SA, "SA", "Salida", "TSalidas", "TDSalidas", "TSalidas", kSubtiposSA, "Insertar Salida No. ",
     "Inserta Salida del Artículo ", "Editar Salida No.", "Edita Salida del Artículo ", "Borrar Salida No. ",
     "Desea eliminar la Salida?", "El Documento tiene movimiento. No se puede Eliminar!!!",
     kComun | BorraEnTransaccion | RefrescaCabecera, &kTextos},
    {T::EN, "EN", "Entrada", "TEntradas", "TDEntradas", "TEntradas", kSubtiposEN, "Insertar Entrada No. ",
     "Inserta Entrada del Artículo ", "Editar Entrada No.", "Edita Entrada del Artículo ", "Borrar Entrada No. ",
     "Desea eliminar la Entrada?", "Entrada tiene movimiento. No se puede Eliminar!!!",
     kComun | BorraEnTransaccion | RefrescaCabecera, &kTextos},
    {T::TR,
     "TR",
     "Traslado entre Servicios",
     "TTraslados",
     "TDTraslados",
     "TTraslados",
     {},
     "Insertar Traslado entre Servicios No. ",
     "Inserta Traslado del Artículo ",
     "Editar Traslado No.",
     "Edita Traslado del artículo ",
     "Borrar Traslado entre servicios No. ",
     "Desea eliminar el Traslado entre servicios?",
     "",
     kComun | AvisaRechazo,
     &kTextos},
    {T::CR,
     "CR",
     "Cambio de Responsable",
     "TCambioresp",
     "TDCambioResp",
     "Tcambioresp",
     {},
     "Insertar Cambio de Responsable No. ",
     "Inserta Cambio de Responsable para el Artículo ",
     "Editar Cambio de Responsable No.",
     "Edita Cambio de Responsable del artículo ",
     "Borrar Cambio de Responsable No. ",
     "Desea eliminar el Cambio de Responsable?",
     "",
     (kComun & ~TotalEnNuevo) | AvisaRechazo,
     &kTextos},
    {T::EX,
     "EX",
     "Exclusión de Bienes",
     "TExclusiones",
     "TDExclusiones",
     "TExclusiones",
     {},
     "Insertar Exclusión de Bienes No. ",
     "Inserta el Artículo ",
     "Editar Exclusión No.",
     "Edita Exclusión del artículo ",
     "Borrar Exclusión No. ",
     "Desea eliminar la Exclusión de Bienes?",
     "",
     kComun | AvisaRechazo,
     &kTextos},
    {T::VD,
     "VD",
     "Valorizacion/Disminucion",
     "TAumenDismin",
     "TDAumenDismin",
     "TAumenDismin",
     {},
     "Insertar Valorizacion/Disminucion de Bienes No. ",
     "Inserta el Artículo ",
     "Editar Valorizacion/Disminucion No.",
     "Edita Exclusión del artículo ",
     "Borrar Valorizacion/Disminucion No. ",
     "Desea eliminar la Valorizacion/Disminucion de Bienes?",
     "",
     kComun | AvisaRechazo,
     &kTextos},
    {T::CG, "CG", "Cambio de Grupo Contable", "TCambioGrupoCont", "TDCambioGrupoCont", "Tcambiogrupocont", kSubtiposCG,
     "Insertar Cambio de Grupo Contable No. ", "Inserta Cambio de grupo contable para el Artículo ",
     "Editar cambio de grupo contable No.", "Edita cambio de grupo contable del artículo ",
     "Borrar Cambio de Grupo Contable No. ", "Desea eliminar el Cambio de Grupo Contable?", "",
     (kComun & ~TotalEnNuevo) | AvisaRechazo, &kTextos},
    {T::RE,
     "RE",
     "Reintegro",
     "TReintegros",
     "TDReintegros",
     "TReintegros",
     {},
     "Insertar Entrada No. ",
     "Inserta Reintegro del Artículo ",
     "Editar Entrada No.",
     "Edita Salida del Artículo ",
     "Borrar Entrada No. ",
     "Desea eliminar la Entrada?",
     "",
     kComun | RefrescaCabecera,
     &kTextos},
    {T::TC,
     "TC",
     "Traslado de Componentes",
     "TTraslaComponentes",
     "TDTraslaComponentes",
     "TTraslaComponentes",
     {},
     "Insertar Traslado entre Servicios No. ",
     "Inserta Traslado del Artículo ",
     "Editar Traslado de Componentes No.",
     "Edita Traslado del artículo ",
     "Borrar Traslado de Componentes No. ",
     "Desea eliminar el Traslado de Componentes?",
     "",
     kComun & ~LlevaTotal,
     &kTextos},
    {T::TB,
     "TB",
     "Traslado entre Bodegas",
     "TTraslaBodegas",
     "TDTraslaBodegas",
     "TTraslaBodegas",
     {},
     "Insertar Traslado entre Servicios No. ",
     "Inserta Traslado del Artículo ",
     "Editar Traslado No.",
     "Edita Traslado de Bodega ",
     "Borrar Traslado entre Bodegas No. ",
     "Desea eliminar el Traslado entre Bodegas?",
     "",
     kComun | AvisaRechazo,
     &kTextos},
    {T::SN,
     "SN",
     "Saldos NIIF",
     "TSaldosIniNIIF",
     "TDSaldosIniNIIF",
     "TSaldosIniNIIF",
     {},
     "Insertar Saldo NIIF No. ",
     "Inserta Saldos NIIF del Artículo ",
     "Editar Saldos NIIF No.",
     "Edita Saldos NIIF del Artículo ",
     "Borrar Saldo NIIF No. ",
     "Desea eliminar el Saldo NIIF?",
     "Saldo NIIF tiene movimiento. No se puede Eliminar!!!",
     kComun | BorraEnTransaccion | RefrescaCabecera | LineaNuevaNiif,
     &kTextosSN},
    {T::CS, "CS", "Confirmacion de Salida", "TSalidasConfirma", "TDSalidasConfirma", "TSalidasConfirma", kSubtiposCS,
     "Insertar Condfirmacion de Salida No. ", "Inserta Confirmacion de Salida del Artículo ",
     "Editar Confirmacion de Salida No.", "Edita Confirmacion de Salida del Artículo ",
     "Borrar Confirmacion de Salida No. ", "Desea eliminar la Confirmacion de Salida?",
     "El Documento tiene movimiento. No se puede Eliminar!!!", kComun | BorraEnTransaccion | RefrescaCabecera,
     &kTextos},
    {T::RB, "RB", "Reactivacion de Salida", "TSalidasReactiva", "TDSalidasReactiva", "TSalidasReactiva", kSubtiposRB,
     "Insertar Reactivacion de Salida No. ", "Inserta Reactivacion de Salida del Artículo ",
     "Editar Reactivacion de Salida No.", "Edita Reactivacion de Salida del Artículo ",
     "Borrar Reactivacion de Salida No. ", "Desea eliminar la Reactivacion de Salida?",
     "El Documento tiene movimiento. No se puede Eliminar!!!", kComun | BorraEnTransaccion | RefrescaCabecera,
     &kTextos},
    {T::DE,
     "DE",
     "Deterioro",
     "TDeterioro",
     "TDDeterioro",
     "TDeterioro",
     {},
     "Insertar Deterioro No. ",
     "Inserta detalle deterioro ",
     "Editar Deterioro No.",
     "Edita Detalle artículo ",
     "Borrar Deterioro No. ",
     "Desea eliminar el Deterioro?",
     "",
     LookupTrasEditar | CabeceraTrasInsertar | LineasTrasInsertar,
     &kTextosDE},
    {T::CE,
     "CE",
     "Cambio de Estimación",
     "TCambioEstima",
     "TDCambioEstima",
     "TCambioEstimacion",
     {},
     "Insertar Cambio de Estimación No. ",
     "Inserta Cambio de Estimación del Artículo ",
     "Editar Cambio de Estimación No.",
     "Edita Cambio de Estimación del Artículo ",
     "Borrar Cambio de Estimaciones No. ",
     "Desea eliminar el Cambio de Estimaciones?",
     "",
     LookupTrasEditar | AvisaRechazo,
     &kTextosCE},
    {T::UB,
     "UB",
     "Cambio de Ubicación",
     "TCambioUbica",
     "TDCambioUbica",
     "TCambioUbica",
     {},
     "Insertar Cambio de Ubicacion No. ",
     "Inserta detalle Cambio Ubicacion ",
     "Editar Cambio de ubicacion No.",
     "Edita Detalle artículo ",
     "Borrar Cambio de Ubicacion No. ",
     "Desea eliminar el Cambio de Ubicación?",
     "",
     LookupTrasEditar | CabeceraTrasInsertar | LineasTrasInsertar,
     &kTextosUB},
    {T::AV,
     "AV",
     "Avaluo",
     "TAvaluo",
     "TDAvaluo",
     "TAvaluo",
     {},
     "Insertar Avaluo No. ",
     "Inserta el Avluo para el Artículo ",
     "Editar Avaluo No.",
     "Edita el avaluo del artículo ",
     "Borrar Avaluo No. ",
     "Desea eliminar el Avaluo?",
     "",
     (kComun & ~LookupTrasEditar) | AvisaRechazo,
     &kTextosAV},
}};

} // namespace

// Hands out the table itself, not a copy, so callers may keep references to its rows and rely on
// their order.
const std::array<TTipoDocumento, kNumTiposMov>& TiposDocumento() {
    return kTipos;
}

// The enum's value is the row index: TTipoMov::TB is 9 and gives the tenth row. The range check in
// at() turns a value cast from outside the enum into std::out_of_range instead of a read past the
// table, but it can't notice rows placed in the wrong order.
const TTipoDocumento& TipoDocumento(TTipoMov tipo) {
    return kTipos.at(static_cast<std::size_t>(tipo));
}

// A linear search, exact and case-sensitive after trimming: " TB " gives TTipoMov::TB, while "tb"
// gives nothing. An empty or blank code also ends in nullopt because each row has a code, so
// callers must test the result before using it.
std::optional<TTipoMov> TipoMovDeCodigo(QStringView codigo) {
    const QStringView c = codigo.trimmed();
    for (const TTipoDocumento& t : kTipos)
        if (c == QLatin1String(t.codigo))
            return t.tipo;
    return std::nullopt;
}

// Searches only the sub-kinds of the given kind: "RE" gives "Reposición" for EN and "Por
// Responsabilidad" for SA. Kinds with an empty span, such as TR, skip the loop and return an empty
// string.
QString TituloSubtipo(TTipoMov tipo, QStringView codigo) {
    const QStringView c = codigo.trimmed();
    for (const TSubtipo& s : TipoDocumento(tipo).subtipos)
        if (c == QLatin1String(s.codigo))
            return QString::fromUtf8(s.titulo);
    return {};
}

// The reverse of TituloSubtipo, but the caption isn't trimmed and must match exactly, accents and
// case included: for EN, "Reposición" gives "RE" and "Reposicion" gives an empty string. Pass the
// caption just as the form lists it, and treat an empty result as not found before storing it.
QString CodigoSubtipo(TTipoMov tipo, QStringView titulo) {
    for (const TSubtipo& s : TipoDocumento(tipo).subtipos)
        if (titulo == QString::fromUtf8(s.titulo))
            return QString::fromLatin1(s.codigo);
    return {};
}
