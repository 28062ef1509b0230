/*
 * Builds or removes the accounting voucher, code SC, of a document that takes fixed assets out.
 * The entry points at the end lead to one of two routines: comprobanteSiniestro for the
 * responsibility and comodato exits, which differ only by a TVarianteSiniestro, and
 * GenerarComprobanteSalidaEn for the other exit kinds. Both open a TComprobante, load the lines
 * and the amounts of each asset, write a table of blocks for each line and close the voucher. The
 * tables hold column names, sides, amount functions and conditions, while TFilaSalida carries one
 * line's values into them. A failed opening or line ends the run with false before Cerrar is
 * reached.
 */
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "posting/U_Comprobante.h"
#include "posting/U_GlobalAC.h"
#include "posting/U_MontosSalida.h"
#include "posting/U_PasosValor.h"
#include "posting/U_ReglasSalida.h"

#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace {

// The same code opens, removes and looks up the voucher, so the three must keep using this
// constant.
const QString Salida = QStringLiteral("SC");
const QString SaltoDoble = QStringLiteral("\n\n");

// The exit document as its vouchers need it before opening one.
struct TDocumentoSalida {
    // The exit kind, which selects the table of GenerarComprobanteSalidaEn; "DO", "LS" and "CO"
    // have branches of their own there.
    QString tipoSal;
    bool implementacion = false;
    QString prefijo;
    QString numero;
};

// Gives nullopt when the document does not exist. Callers handle that themselves: a removal skips
// the posted-voucher test, and a generation goes on with an empty kind.
std::optional<TDocumentoSalida> leerDocumento(TGlobalC& global, db::Transaction& tr, const QString& transaId) {
    db::Statement q(
        global.Datos().BDActual,
        QStringLiteral("SELECT TIPOSAL, IMPLEMENTACION, CODPREFIJO, NUMERO FROM TRANSA WHERE TRANSAID = ?"));
    q.bind(transaId);
    q.execute(tr);
    if (!q.next())
        return std::nullopt;
    return TDocumentoSalida{TextoColumna(q, 0), TextoColumna(q, 1) == u"S", TextoColumna(q, 2), TextoColumna(q, 3)};
}

// One asset line of the exit with its balance row of the working month, that row's service and
// group, and the line's origin service.
struct TLineaSalida {
    // Key into the map of amounts from MontosSalida.
    int matId = 0;
    double costo = 0;          // absolute
    bool deBodega = false;     // the origin is the warehouse service
    bool bodegaFila = false;   // the row's service is a warehouse
    bool bodegaOrigen = false; // the origin service is a warehouse
    bool reintegrado = false;
    // 0 when the balance row names no accounting group.
    int grupoId = 0;
    QString grupo; // the group's code
    // TenenciaSalida's result for the row's LEASING column; it chooses the inventory account and,
    // for the general exits, the whole table.
    QString tenencia;
    QString obs;
};

std::vector<TLineaSalida> leerLineas(TGlobalC& global, db::Transaction& tr, const QString& transaId) {
    db::Attachment& base = global.Datos().BDActual;
    // The setting is turned into the form held by DETRANSA.ORIGEN, which joins to
    // SERVICIO.SERVICIOID, so the two can be compared as text below.
    const QString bodega =
        global.BuscarCampo(global.LeeVariable(QStringLiteral("GAF_SERBODEGA")), QStringLiteral("SERVICIO"),
                           QStringLiteral("SERVICIOID"), QStringLiteral("CODSERVI"));
    // The inner join to SALAJUSTES takes the service, tenure and group from the balance row of the
    // working month, so an asset without a row for that month yields no line. Services and groups
    // are left joined and may be missing. Only details marked CONTABILIZADO 'S' take part, in the
    // order of their identifiers.
    db::Statement q(
        base,
        QStringLiteral(
            "SELECT D.MATID, D.COSTOU, D.ORIGEN, M.CODIGO, M.DESMAT, M.REINTEGRADO, S.GCMATID, S.LEASING, SV.BODEGA, "
            "SO.BODEGA, G.CODIGO FROM DETRANSA D JOIN MATERIAL M ON M.MATID = D.MATID "
            "JOIN SALAJUSTES S ON S.MATID = D.MATID AND S.ANO = ? AND S.MES = ? "
            "LEFT JOIN SERVICIO SV ON SV.SERVICIOID = S.SERVICIOID LEFT JOIN SERVICIO SO ON SO.SERVICIOID = D.ORIGEN "
            "LEFT JOIN GCMAT G ON G.GCMATID = S.GCMATID WHERE D.TRANSAID = ? AND D.CONTABILIZADO = 'S' "
            "ORDER BY D.DETRANSAID"));
    // Year and period come before the document because their question marks stand in the join,
    // ahead of the WHERE clause.
    q.bind(global.AnoDeTrabajo(), global.PeriodoActual(), transaId);
    q.execute(tr);
    std::vector<TLineaSalida> lineas;
    while (q.next()) {
        TLineaSalida l;
        l.matId = q.asInt(0);
        // Stored costs may carry either sign; the tables choose debit or credit themselves, so
        // -1500 and 1500 both become 1500.
        l.costo = q.isNull(1) ? 0.0 : std::fabs(q.asDouble(1));
        // Without the isEmpty test, an unset warehouse and a line with no origin would compare
        // equal and the asset would be taken as coming from the warehouse.
        l.deBodega = !bodega.isEmpty() && TextoColumna(q, 2) == bodega;
        l.reintegrado = TextoColumna(q, 5) == u"S";
        l.grupoId = q.isNull(6) ? 0 : q.asInt(6);
        l.tenencia = TenenciaSalida(TextoColumna(q, 7));
        l.bodegaFila = TextoColumna(q, 8) == u"S";
        l.bodegaOrigen = TextoColumna(q, 9) == u"S";
        l.grupo = TextoColumna(q, 10);
        // This text travels with each entry of the line as its note, so the asset can be told from
        // the voucher.
        l.obs = QStringLiteral("Codigo del material ") + TextoColumna(q, 3) + QStringLiteral(" descripcion ") +
                TextoColumna(q, 4);
        lineas.push_back(l);
    }
    return lineas;
}

// Progress of the voucher's lines, shown when interactive.
void mostrarProgreso(std::optional<interaction::ProgressRun>& progreso, bool interactivo, std::size_t lineas) {
    // The run is built inside the caller's optional, so the window lasts as long as the caller's
    // variable. In batch the optional stays empty, which is why the loops test it before stepping.
    if (interactivo)
        progreso.emplace(QStringLiteral("Generando Comprobante"), QStringLiteral("Asentando comprobante de Salida"),
                         static_cast<int>(lineas));
}

// The posted-voucher refusal of the responsibility and comodato vouchers: a voucher already posted
// in the accounting database is not removed, unless the company is private ("P").
bool asentadoEnContabilidad(TGlobalC& global, db::Transaction& tr, const TDocumentoSalida& doc, bool interactivo) {
    if (global.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA")) == u"P")
        return false;
    // Searches by prefix, code and number, since the accounting database is matched on the
    // document's printed identity and not on TRANSAID. Only imported vouchers count, and the one
    // with the lowest MOVID is examined.
    db::Statement q(global.Datos().BDContable,
                    QStringLiteral("SELECT FECASENT FROM MOVI WHERE CODPREFIJO = ? AND CODCOMP = ? AND NUMERO = ? "
                                   "AND IMPORTADO = 'S' ORDER BY MOVID"));
    q.bind(doc.prefijo, Salida, doc.numero);
    q.execute(tr);
    // No voucher and a voucher with a null FECASENT both give false, so the removal can go ahead.
    const bool asentado = q.next() && !q.isNull(0);
    q.close();
    if (!asentado)
        return false;
    const QString comprobante = Salida + doc.prefijo + doc.numero + SaltoDoble;
    // Reports the refusal before returning true; the caller only has to stop. For prefix "01" and
    // number "123" the voucher is named SC01123.
    FalloComprobante(global, interactivo,
                     (interactivo
                          ? QStringLiteral("Comprobante en Contabilidad se encuentra asentado, favor reversarlo ")
                          : QStringLiteral("Comprobante en Contabilidad se encuentra asentado, favor reversarlo: ")) +
                         comprobante);
    return true;
}

// What tells the responsibility voucher and the comodato voucher apart.
struct TVarianteSiniestro {
    TPorNombre porNombre{};
    QString textoFijo;
    bool terceroComprobante = false; // GAF_TERCOMPROBANTE applies
    bool lugarPorOrigen = false;     // the place is the origin service's flag, with no fallback to CTA_INV_BO
    // The columns are kept as bare pointers, so they must outlive the variant; the two variants
    // use string literals.
    const char* perdida = nullptr;   // the loss account of pair 3
    // The dialog and the batch have separate wordings for the same missing account.
    QString perdidaDialogo, perdidaLote;
    const char* ordenDb = nullptr; // pair 8
    const char* ordenCr = nullptr;
    QString ordenDbNoExiste, ordenCrNoExiste;
};

// One asset line of the exit as the kinds' tables read it: the line, its group's accounts and the
// amounts that count for it.
struct TFilaSalida {
    // The three pointers refer to data owned elsewhere: the line in the loaded vector, the group's
    // columns and the asset's amounts. A row is meant for one turn of the loop and must not
    // outlive them.
    const TLineaSalida* l = nullptr;
    const TColumnasGrupo* cuentas = nullptr;
    // Left at its defaults when the kind does not dispose of the asset, which switches off the
    // blocks conditioned on these amounts. Blocks that move balances between accounts read propios
    // instead.
    TMontosActivo m;                        // the accumulated values that count for the line's kind
    const TMontosActivo* propios = nullptr; // the asset's own, whatever its kind
    // Keeps its sign, because the loss line picks its side from it.
    double neto = 0;                        // the value left in the books
    double orden = 0;                       // the memorandum pair's amount
    bool enBodega = false;
    bool escribirMemorando = false;   // the kind's memorandum pair is written for the line
    const char* inventario = nullptr; // the inventory account of the asset's tenure and place

    // Looks up the group's account for a column; the result is null when the group has none, as
    // the test on CTA_INV_BONE relies on.
    QVariant Cuenta(const char* columna) const { return CuentaDeGrupo(*cuentas, columna); }
    QString Grupo() const { return l->grupo; }
};
using TTablaSalida = TTablaComprobante<TFilaSalida>;
using TLineaSalidaTabla = TLineaTabla<TFilaSalida>;

// The amounts of the tables' lines.
double costo(const TFilaSalida& f) {
    // Already absolute since leerLineas. This and the functions below are passed as pointers in
    // the tables, so they must keep the same signature.
    return f.l->costo;
}
// The side is fixed by the table, so the stored sign is dropped; a negative amount would otherwise
// turn the entry round.
double depreciacion(const TFilaSalida& f) {
    return std::fabs(f.m.depreciacion);
}
// No fabs here, unlike the functions around it: TLado::PorSigno needs the sign.
double neto(const TFilaSalida& f) {
    return f.neto;
}
double orden(const TFilaSalida& f) {
    return f.orden;
}
double mejoras(const TFilaSalida& f) {
    return std::fabs(f.m.mejoras);
}
double otrosAumentos(const TFilaSalida& f) {
    return f.m.otrosAumentos();
}
double disminucionMejoras(const TFilaSalida& f) {
    return std::fabs(f.m.disminucionMejoras);
}
double otrasDisminuciones(const TFilaSalida& f) {
    return std::fabs(f.m.otrasDisminuciones());
}
double deterioro(const TFilaSalida& f) {
    return std::fabs(f.m.deterioro);
}
// Read from propios because leasing and comodato exits, which move this balance, may have m zeroed
// by filaSalida.
double depreciacionAnterior(const TFilaSalida& f) {
    return f.propios->depreciacionAnterior;
}
// The inflation adjustments keep their sign, so a negative balance is undone as a negative amount
// on the same side.
double ajustexInf(const TFilaSalida& f) {
    return f.m.ajustexInf;
}
double ajusteaDep(const TFilaSalida& f) {
    return f.m.ajusteaDep;
}
// The opening adjustments come from propios for the same reason as the earlier depreciation: they
// are moved, not disposed of.
double ajustexInfApertura(const TFilaSalida& f) {
    return f.propios->ajustexInfApertura;
}
double ajusteaDepApertura(const TFilaSalida& f) {
    return f.propios->ajusteaDepApertura;
}
// Chooser functions let one table serve assets in different places; the account column is settled
// per row, not when the table is built.
const char* inventario(const TFilaSalida& f) {
    return f.inventario;
}
const char* ajusteLugarDb(const TFilaSalida& f) {
    return ParAjusteLugar(f.enBodega).debito;
}
const char* ajusteLugarCr(const TFilaSalida& f) {
    return ParAjusteLugar(f.enBodega).credito;
}
// As a line's write condition it leaves the account required while no entry is made from that
// line.
bool nunca(const TFilaSalida&) {
    return false;
}
// A fully depreciated asset has no net value, so no loss account is asked for.
bool conNeto(const TFilaSalida& f) {
    return f.neto != 0;
}
// True for either an increase or a decrease, so the valuation accounts are required even if only
// the other one applies.
bool conValorizacion(const TFilaSalida& f) {
    return f.m.disminucion > 0 || f.m.aumento > 0;
}
// The part and its total must both be positive. With aumento 500, mejoras 200 and otrosAumentos
// 300, this block and the next one both apply, for 200 and 300.
bool conMejoras(const TFilaSalida& f) {
    return f.m.aumento > 0 && f.m.mejoras > 0;
}
bool conOtrosAumentos(const TFilaSalida& f) {
    return f.m.aumento > 0 && f.m.otrosAumentos() > 0;
}
// The total must be positive, but the part only has to differ from zero, since its amount function
// takes the absolute value.
bool conDisminucionMejoras(const TFilaSalida& f) {
    return f.m.disminucion > 0 && f.m.disminucionMejoras != 0;
}
bool conOtrasDisminuciones(const TFilaSalida& f) {
    return f.m.disminucion > 0 && f.m.otrasDisminuciones() != 0;
}
bool conDeterioro(const TFilaSalida& f) {
    return f.m.deterioro != 0;
}
bool conDepreciacion(const TFilaSalida& f) {
    return f.m.depreciacion != 0;
}
bool conAjustexInf(const TFilaSalida& f) {
    return f.m.ajustexInf != 0;
}
bool conAjusteaDep(const TFilaSalida& f) {
    return f.m.ajusteaDep != 0;
}
// Tests the same propios value that ajustexInfApertura writes; testing m here would silence the
// move whenever the row's amounts are zeroed.
bool conAjustexInfApertura(const TFilaSalida& f) {
    return f.propios->ajustexInfApertura != 0;
}
bool conAjusteaDepApertura(const TFilaSalida& f) {
    return f.propios->ajusteaDepApertura != 0;
}

const QString FaltaInventario = QStringLiteral("Debe parametrizar la Cuenta de Inventario en Servicio del grupo ");
const QString NoExisteInventario =
    QStringLiteral("No Existe la Cuenta de Inventario en Servicio en la Base de Datos Contable ");
const QString FaltaDepreciacionMes = QStringLiteral("Debe parametrizar la Cuenta de Depreciación del mes del grupo ");
const QString NoExisteDepreciacion =
    QStringLiteral("No Existe la Cuenta de Depreciacion CR en la Base de Datos Contable ");
const QString NoExisteValorizacionDb =
    QStringLiteral("No Existe la Cuenta de Valorización DB en la Base de Datos Contable ");
const QString NoExisteValorizacionCr =
    QStringLiteral("No Existe la Cuenta de Valorización CR en la Base de Datos Contable ");
const QString NoExisteMejorasDb = QStringLiteral("No Existe la Cuenta para Mejoras DB en la Base de Datos Contable ");
const QString NoExisteMejorasCr = QStringLiteral("No Existe la Cuenta para Mejoras CR en la Base de Datos Contable ");
const QString NoExisteDisminucionDb =
    QStringLiteral("No Existe la Cuenta para Disminucion DB En el Grupo Contable o en la Base de Datos Contable ");
const QString NoExisteDisminucionCr =
    QStringLiteral("No Existe la Cuenta para Disminucion CR En el Grupo Contable o en la Base de Datos Contable ");
const QString NoExisteDesvalorizacionDb = QStringLiteral(
    "No Existe la Cuenta para Desvalorizacion DB En el Grupo Contable {g} en la Base de Datos Contable {c}");
const QString NoExisteDesvalorizacionCr = QStringLiteral(
    "No Existe la Cuenta para Desvalorizacion CR En el Grupo Contable {g} o en la Base de Datos Contable {c}");

// A group account on a side.
TLineaSalidaTabla cuenta(const char* columna, TLado lado, double (*importe)(const TFilaSalida&),
                         const QString& noExiste, const QString& falta = {}) {
    // With no falta text given, the field stays empty; callers that need a message for an unset
    // account pass one.
    return {.columna = columna, .lado = lado, .importe = importe, .falta = falta, .noExiste = noExiste};
}
// An account required but not written here (it is written by a later block, or only checked).
TLineaSalidaTabla requerida(const char* columna, const QString& noExiste, const QString& falta = {}) {
    // The amount is only there to fill the field, since nunca keeps the line from being written.
    return {.columna = columna, .importe = costo, .falta = falta, .noExiste = noExiste, .escribir = nunca};
}

// The responsibility and comodato vouchers: the inventory and the accumulated depreciation, the
// loss of the net value, the valuations, improvements and decreases undone, and the memorandum
// pair; the refusals end with two line breaks in the dialog.
TTablaSalida tablaSiniestro(const TVarianteSiniestro& v) {
    // For an asset costing 1000 with 600 depreciated and a net value of 400, the inventory is
    // credited 1000, the depreciation debited 600 and the loss debited 400, which balances. The
    // later blocks balance by themselves, each using one amount on both sides. They debit the CR
    // column and credit the DB column, because they undo entries made the other way round. The
    // order of blocks is also the order in which missing accounts are reported.
    TTablaSalida t{
        {.lineas = {{.elegir = inventario,
                     .lado = TLado::Credito,
                     .importe = costo,
                     .falta = FaltaInventario,
                     .noExiste = NoExisteInventario},
                    cuenta("CTA_DEPECR", TLado::Debito, depreciacion, NoExisteDepreciacion, FaltaDepreciacionMes)}},
        {.cuando = conNeto,
         .lineas = {{.columna = v.perdida,
                     .lado = TLado::PorSigno,
                     .importe = neto,
                     .noExiste = v.perdidaDialogo,
                     .noExisteLote = v.perdidaLote}}},
        {.cuando = conValorizacion,
         .lineas = {requerida("CTA_VALCR", NoExisteValorizacionCr), requerida("CTA_VALDB", NoExisteValorizacionDb)}},
        {.cuando = conMejoras,
         .lineas = {cuenta("CTA_MEJORACR", TLado::Debito, mejoras, NoExisteMejorasCr),
                    cuenta("CTA_MEJORADB", TLado::Credito, mejoras, NoExisteMejorasDb)}},
        {.cuando = conOtrosAumentos,
         .lineas = {cuenta("CTA_VALCR", TLado::Debito, otrosAumentos, NoExisteValorizacionCr),
                    cuenta("CTA_VALDB", TLado::Credito, otrosAumentos, NoExisteValorizacionDb)}},
        {.cuando = conDisminucionMejoras,
         .lineas = {cuenta("CTA_DISMICR", TLado::Debito, disminucionMejoras, NoExisteDisminucionCr),
                    cuenta("CTA_DISMIDB", TLado::Credito, disminucionMejoras, NoExisteDisminucionDb)}},
        {.cuando = conOtrasDisminuciones,
         .lineas = {cuenta("CTA_DISCR", TLado::Debito, otrasDisminuciones, NoExisteDesvalorizacionCr),
                    cuenta("CTA_DISDB", TLado::Credito, otrasDisminuciones, NoExisteDesvalorizacionDb)}},
        {.lineas = {cuenta(v.ordenDb, TLado::Debito, orden, v.ordenDbNoExiste),
                    cuenta(v.ordenCr, TLado::Credito, orden, v.ordenCrNoExiste)}},
    };
    // Every refusal after the inventory's ends with two line breaks in the dialog.
    for (std::size_t b = 0; b < t.size(); ++b)
        for (std::size_t i = b == 0 ? 1 : 0; i < t[b].lineas.size(); ++i) {
            // The inner loop starts at 1 only in the first block, to pass over the inventory line.
            // Placing another line or block ahead of it would move that exception onto the wrong
            // line.
            t[b].lineas[i].saltos = TSaltos::Dialogo;
            t[b].lineas[i].saltosFalta = TSaltos::Dialogo;
        }
    return t;
}

// The cost out of the inventory into the kind's account; only required where the kind's
// depreciation and net-value lines carry the debit.
TBloqueTabla<TFilaSalida> bloqueCosto(const TParCostoSalida& par) {
    // The name is joined between "de" and "del grupo" without spaces, so par.nombre has to bring
    // its own on both sides.
    TLineaSalidaTabla contrapartida = cuenta(par.debito, TLado::Debito, costo, NoExisteInventario,
                                             QStringLiteral("Debe parametrizar la Cuenta de") +
                                                 QString::fromUtf8(par.nombre) + QStringLiteral("del grupo "));
    // With the cost at 1000, depreciation at 600 and net value at 400, the debits of 600 and 400
    // already match the inventory's credit; writing 1000 here as well would count the cost twice.
    if (!par.lineaCosto)
        contrapartida.escribir = nunca;
    return {.lineas = {{.elegir = inventario,
                        .lado = TLado::Credito,
                        .importe = costo,
                        .falta = FaltaInventario,
                        .noExiste = NoExisteInventario},
                       contrapartida}};
}

// A disposing kind: the depreciation against the other income (the donation's own), the net value,
// and the valuations, improvements, decreases and impairment undone (the pair's debit account
// credited); in comodato the accounts are required and nothing is written.
void bloquesBaja(TTablaSalida& t, const QString& tipo, bool comodato) {
    // Builds one undoing block: the CR account is required first, so its absence is reported
    // before the DB account is credited, and then the CR account is debited by the same amount.
    // For improvements of 200 this credits CTA_MEJORADB 200 and debits CTA_MEJORACR 200. The
    // arguments go DB before CR, the reverse of the order of the checks.
    const auto deshacer = [&](bool (*cuando)(const TFilaSalida&), const char* columnaDb, const char* columnaCr,
                              const QString& noExisteDb, const QString& noExisteCr,
                              double (*importe)(const TFilaSalida&)) {
        t.push_back(
            {.cuando = cuando,
             .lineas = {requerida(columnaCr, noExisteCr), cuenta(columnaDb, TLado::Credito, importe, noExisteDb),
                        cuenta(columnaCr, TLado::Debito, importe, noExisteCr)}});
    };
    // A donation credits its depreciation to an income account of its own and has no net-value
    // block; the other kinds only require CTA_BAJCR here.
    const bool donacion = tipo == u"DO";
    TLineaSalidaTabla dep =
        cuenta("CTA_DEPECR", TLado::Debito, depreciacion, NoExisteDepreciacion, FaltaDepreciacionMes);
    TLineaSalidaTabla ingreso =
        donacion ? cuenta("CTA_DONACR", TLado::Credito, depreciacion,
                          QStringLiteral("No Existe la Cuenta de Otros Ingresos por Donacion en la Base de Datos "
                                         "Contable {g}"),
                          QStringLiteral("Debe parametrizar la Cuenta de Otros Ingresos por Donacion del grupo "))
                 : requerida("CTA_BAJCR",
                             QStringLiteral("No Existe la Cuenta de Otros Ingresos por Baja en la Base de Datos "
                                            "Contable "),
                             QStringLiteral("Debe parametrizar la Cuenta de Otros Ingresos por Baja del grupo "));
    // The write condition stands on the line and not on the block, so the depreciation account
    // remains required when there is nothing to write, be it for comodato or for zero
    // depreciation.
    dep.escribir = comodato ? nunca : conDepreciacion;
    // Needed for donations, whose income line is otherwise written; for the other kinds it is
    // already set to nunca.
    if (comodato)
        ingreso.escribir = nunca;
    t.push_back({.lineas = {dep, ingreso}});
    if (!comodato) {
        if (!donacion) {
            // The optional is dereferenced without a test, so CuentaNetoSalida must know each
            // disposing kind other than "DO". A kind added to SalidaDaDeBaja needs its net-value
            // account there too.
            const TCuentaNetoSalida cuentaNeto = *CuentaNetoSalida(tipo);
            t.push_back({.cuando = conNeto,
                         .lineas = {cuenta(cuentaNeto.columna, TLado::PorSigno, neto,
                                           QString::fromUtf8(cuentaNeto.noExiste))}});
        }
        // Both valuation accounts are checked as soon as the asset has any increase or decrease,
        // ahead of the specific pairs, so that this refusal comes first.
        t.push_back({.cuando = conValorizacion,
                     .lineas = {requerida("CTA_VALCR", NoExisteValorizacionCr),
                                requerida("CTA_VALDB", NoExisteValorizacionDb)}});
        deshacer(conMejoras, "CTA_MEJORADB", "CTA_MEJORACR", NoExisteMejorasDb, NoExisteMejorasCr, mejoras);
        deshacer(conOtrosAumentos, "CTA_VALDB", "CTA_VALCR", NoExisteValorizacionDb, NoExisteValorizacionCr,
                 otrosAumentos);
        deshacer(conDisminucionMejoras, "CTA_DISMIDB", "CTA_DISMICR", NoExisteDisminucionDb, NoExisteDisminucionCr,
                 disminucionMejoras);
        deshacer(conOtrasDisminuciones, "CTA_DISDB", "CTA_DISCR", NoExisteDesvalorizacionDb, NoExisteDesvalorizacionCr,
                 otrasDisminuciones);
        // Impairment depends on its own amount alone and does not need an increase or a decrease.
        deshacer(conDeterioro, "CTA_DETEDB", "CTA_DETECR",
                 QStringLiteral("No Existe la Cuenta para Deterioro DB En el Grupo Contable o en la Base de Datos "
                                "Contable "),
                 QStringLiteral("No Existe la Cuenta para Deterioro CR En el Grupo Contable o en la Base de Datos "
                                "Contable "),
                 deterioro);
    }
}

// Leasing and comodato: the depreciation of the months before moved to the tenure's account.
TBloqueTabla<TFilaSalida> bloqueDepreciacionTenencia(bool leasing) {
    // The same amount leaves CTA_DEPECR as a debit and enters the tenure's account as a credit, so
    // an earlier depreciation of 600 changes accounts without changing the total.
    TLineaSalidaTabla dep = cuenta("CTA_DEPECR", TLado::Debito, depreciacionAnterior, NoExisteDepreciacion,
                                   QStringLiteral("Debe parametrizar la Cuenta de Depreciación Credito del grupo "));
    // Only the batch wording is replaced; the dialog keeps the falta text given above.
    dep.faltaLote = QStringLiteral("Debe parametrizar la Cuenta de Depreciación del grupo ");
    return {.lineas = {dep, leasing
                                ? cuenta("CTA_DEPLCR", TLado::Credito, depreciacionAnterior,
                                         QStringLiteral("No Existe la Cuenta de Depreciacion Leasing Credito en la "
                                                        "Base de Datos Contable "),
                                         QStringLiteral("Debe parametrizar la Cuenta de Depreciacion Leasing Credito "
                                                        "del grupo "))
                                : cuenta("CTA_DEPCCR", TLado::Credito, depreciacionAnterior,
                                         QStringLiteral("No Existe la Cuenta de Depreciacion Comodato Credito en la "
                                                        "Base de Datos Contable "),
                                         QStringLiteral("Debe parametrizar la Cuenta de Depreciacion Comodato Credito "
                                                        "del grupo "))}};
}

// The memorandum pair of the disposed asset, written where the line says so.
void bloqueMemorando(TTablaSalida& t, const QString& tipo) {
    // Asked with neutral values just to learn the pair's accounts and texts, so the escribir of
    // this answer is not used. Whether the pair is written depends on each asset, and filaSalida
    // asks again with the real net value and flags. A kind without a pair adds no block.
    if (const std::optional<TParMemorandoSalida> memorando = ParMemorandoSalida(tipo, 0, false, false))
        t.push_back(
            {.cuando = [](const TFilaSalida& f) { return f.escribirMemorando; },
             .lineas = {
                 cuenta(memorando->debito, TLado::Debito, orden, QString::fromUtf8(memorando->noExisteDebito)),
                 cuenta(memorando->credito, TLado::Credito, orden, QString::fromUtf8(memorando->noExisteCredito))}});
}

// The inflation adjustments, their signs kept: the accumulated ones of the place and of the
// depreciation, or the opening ones moved to the leasing and comodato accounts.
void bloquesAjuste(TTablaSalida& t, const QString& tipo, const QString& tenencia) {
    const QString faltaLugar =
        QStringLiteral("Debe parametrizar la Cuenta de Ajuste x Inf. Servicio/Bodega del grupo ");
    const QString noExisteLugar =
        QStringLiteral(" No Existe la Cuenta de Ajuste x Inf. Servicio/Bodega en la Base de Datos Contable ");
    // Makes a line for the place's adjustment account. Callers give a chooser when the account
    // depends on where the asset is, and a null chooser with a fixed column when it does not;
    // escribir false leaves the line as a check only.
    const auto lugar = [&](const char* (*elegir)(const TFilaSalida&), const char* columna, TLado lado,
                           double (*importe)(const TFilaSalida&), bool escribir = true) {
        TLineaSalidaTabla l = cuenta(columna, lado, importe, noExisteLugar, faltaLugar);
        l.elegir = elegir;
        if (!escribir)
            l.escribir = nunca;
        return l;
    };
    // The kind decides which balances are undone: the accumulated ones or the opening ones. For
    // any other answer no adjustment block is added.
    if (AjusteSalida(tipo) == TAjusteSalida::Acumulado) {
        // Tenure "N" uses the accounts of the asset's place, while the other tenures have no
        // chooser and rely on CTA_AJULDB and CTA_AJULCR.
        const bool propio = tenencia == u"N";
        // The DB account is credited and the CR account debited by one amount, which empties both
        // and keeps the voucher balanced.
        t.push_back({.cuando = conAjustexInf,
                     .lineas = {lugar(propio ? ajusteLugarDb : nullptr, "CTA_AJULDB", TLado::Credito, ajustexInf),
                                lugar(propio ? ajusteLugarCr : nullptr, "CTA_AJULCR", TLado::Debito, ajustexInf)}});
        const QString falta = QStringLiteral("Debe parametrizar la Cuenta de Ajuste x Inf. a Deprec. del grupo ");
        const QString noExiste =
            QStringLiteral(" No Existe la Cuenta de Ajuste x Inf. a Deprec. en la Base de Datos Contable ");
        // Here the tenure changes only the columns: CTA_AJDECR and CTA_AJDEDB for "N", CTA_AJDCCR
        // and CTA_AJDCDB for the rest.
        t.push_back(
            {.cuando = conAjusteaDep,
             .lineas = {cuenta(propio ? "CTA_AJDECR" : "CTA_AJDCCR", TLado::Debito, ajusteaDep, noExiste, falta),
                        cuenta(propio ? "CTA_AJDEDB" : "CTA_AJDCDB", TLado::Credito, ajusteaDep, noExiste, falta)}});
    } else if (AjusteSalida(tipo) == TAjusteSalida::Apertura) {
        // The opening adjustments move to the leasing and comodato accounts.
        const QString faltaInflacion = QStringLiteral("Debe parametrizar la Cuenta de Ajuste x Inflación del grupo ");
        const QString noExiste = QStringLiteral(" No Existe la Cuenta de Ajuste x Inf en la Base de Datos Contable ");
        // Two pairs are moved, place to tenure. For an opening adjustment of 50 the place's DB
        // account is credited 50 and CTA_AJULDB debited 50, then the place's CR account is debited
        // 50 and CTA_AJULCR credited 50. The second line writes nothing: it has the place's CR
        // account checked before CTA_AJULDB, so reordering the lines changes which refusal appears
        // first.
        t.push_back({.cuando = conAjustexInfApertura,
                     .lineas = {lugar(ajusteLugarDb, nullptr, TLado::Credito, ajustexInfApertura),
                                lugar(ajusteLugarCr, nullptr, TLado::Debito, ajustexInfApertura, false),
                                cuenta("CTA_AJULDB", TLado::Debito, ajustexInfApertura, noExiste, faltaInflacion),
                                lugar(ajusteLugarCr, nullptr, TLado::Debito, ajustexInfApertura),
                                cuenta("CTA_AJULCR", TLado::Credito, ajustexInfApertura, noExiste, faltaInflacion)}});
        const QString noExisteDep =
            QStringLiteral(" No Existe la Cuenta de Ajustes x Inf. a Deprec. en la Base de Datos Contable ");
        // The same move for the depreciation adjustments, from the CTA_AJDE pair to the CTA_AJDC
        // pair; the four lines cancel out, two debits against two credits.
        t.push_back(
            {.cuando = conAjusteaDepApertura,
             .lineas = {cuenta("CTA_AJDEDB", TLado::Credito, ajusteaDepApertura, noExisteDep, faltaInflacion),
                        cuenta("CTA_AJDECR", TLado::Debito, ajusteaDepApertura, noExisteDep, faltaInflacion),
                        cuenta("CTA_AJDCDB", TLado::Debito, ajusteaDepApertura, noExisteDep, faltaInflacion),
                        cuenta("CTA_AJDCCR", TLado::Credito, ajusteaDepApertura, noExisteDep, faltaInflacion)}});
    }
}

// The voucher of an exit kind for an asset of one tenure: the cost, the kind's own blocks, the
// memorandum pair and the inflation adjustments.
TTablaSalida tablaSalida(const QString& tipo, const QString& tenencia, bool ajustexInflacion) {
    // An empty table means that the kind and tenure have no cost pair, and the caller then skips
    // the line. Otherwise the cost block goes first, and the order of the remaining blocks sets
    // the order of entries and refusals.
    TTablaSalida t;
    const std::optional<TParCostoSalida> par = ParCostoSalida(tipo, tenencia);
    if (!par)
        return t;
    t.push_back(bloqueCosto(*par));
    // The tenure decides how far a disposal goes, while leasing and comodato kinds are told apart
    // by the exit kind. "LS" and "CO" get their depreciation block only if SalidaDaDeBaja does not
    // claim them.
    if (SalidaDaDeBaja(tipo))
        bloquesBaja(t, tipo, TenenciaComodato(tenencia));
    else if (tipo == u"LS" || tipo == u"CO")
        t.push_back(bloqueDepreciacionTenencia(tipo == u"LS"));
    bloqueMemorando(t, tipo);
    if (ajustexInflacion)
        bloquesAjuste(t, tipo, tenencia);
    return t;
}

// A line as the kind's table reads it: the accumulated values count for an asset the kind disposes
// of, unless it is in comodato; the memorandum pair is written where the kind's rules say so.
TFilaSalida filaSalida(const TLineaSalida& l, const TColumnasGrupo& cuentas, const TMontosActivo& propios,
                       const QString& tipo, bool costoHistorico, bool implementacion) {
    // Zeroing the amounts at this point is what lets the tables stay free of tenure tests.
    const bool cuentan = SalidaDaDeBaja(tipo) && !TenenciaComodato(l.tenencia);
    // The row keeps pointers to the arguments, so the caller must keep all three alive while it is
    // being written.
    TFilaSalida f{.l = &l, .cuentas = &cuentas, .m = cuentan ? propios : TMontosActivo{}, .propios = &propios};
    f.neto = cuentan ? f.m.valorNeto(l.costo) : 0.0;
    // This second question uses the asset's net value and the two flags, and decides for this line
    // alone; no pair for the kind means nothing to write.
    const std::optional<TParMemorandoSalida> memorando =
        ParMemorandoSalida(tipo, f.neto, costoHistorico, implementacion);
    f.escribirMemorando = memorando && memorando->escribir;
    // With the historical-cost setting on, an asset costing 1000 with a net value of 400 goes to
    // the memorandum pair at 1000, and at 400 with it off.
    f.orden = costoHistorico ? l.costo : std::fabs(f.neto);
    // Either sign of a warehouse is enough: the line's origin or the service in the balance row.
    f.enBodega = l.deBodega || l.bodegaFila;
    // The last argument tells whether the group has a CTA_INV_BONE account, so the choice can fall
    // back when it has none.
    f.inventario = ColumnaInventarioSalida(l.tenencia, f.enBodega, l.reintegrado, !f.Cuenta("CTA_INV_BONE").isNull());
    return f;
}

// Shared path of the responsibility and comodato exits. Removal first makes sure that the
// accounting voucher is not posted; generation writes the variant's table for each line. Unlike
// filaSalida, the asset's amounts count here whatever its tenure.
bool comprobanteSiniestro(TGlobalC& global, db::Transaction& tr, const QString& transaId, bool asentar,
                          bool interactivo, const TVarianteSiniestro& v, const TDepreciacionAnulada& anulada) {
    const std::optional<TDocumentoSalida> doc = leerDocumento(global, tr, transaId);
    if (!asentar) {
        // This must precede the removal, which would otherwise take away a voucher already posted
        // in accounting. It needs the document's prefix and number, hence the read above; without
        // a document there is nothing to look up.
        if (doc && asentadoEnContabilidad(global, tr, *doc, interactivo))
            return false;
        return RemoverComprobante(global, tr, Salida, transaId);
    }
    const TDefComprobante def{.codComp = Salida,
                              .textoFijo = v.textoFijo,
                              .reglasTercero = {.comprobante = v.terceroComprobante, .receptorObligatorio = false},
                              .consolidar = true,
                              .entregar = false,
                              .verificarBalance = true};
    TComprobante comprobante(global, tr, def, interactivo);
    if (!comprobante.Abrir(transaId))
        return false;
    const std::vector<TLineaSalida> lineas = leerLineas(global, tr, transaId);
    // The map is keyed by asset and read with at(), which throws if a line's asset has no entry,
    // so MontosSalida has to cover the assets that leerLineas returns.
    const std::map<int, TMontosActivo> montos = MontosSalida(global, tr, transaId, anulada);
    const bool costoHistorico = global.LeeVariable(QStringLiteral("GMANCOSTOHISTBAJA")) == u"S";
    // One table serves all lines because it depends on the variant alone; differences between
    // assets come in through the row.
    const TTablaSalida tabla = tablaSiniestro(v);
    std::optional<interaction::ProgressRun> progreso;
    mostrarProgreso(progreso, interactivo, lineas.size());
    for (const TLineaSalida& l : lineas) {
        // The amounts are copied into the row, so the map is left untouched.
        TFilaSalida f{.l = &l, .cuentas = &comprobante.CuentasGrupo(l.grupoId), .m = montos.at(l.matId)};
        // Points into the row itself, so f must not be copied or returned after this: the copy
        // would still point at the original's amounts.
        f.propios = &f.m;
        f.neto = f.m.valorNeto(l.costo);
        f.orden = costoHistorico ? l.costo : std::fabs(f.neto);
        // The origin can mark the warehouse in both variants; the second test is the origin
        // service's flag for comodato and the balance row's service flag for responsibility.
        const bool enBodega = l.deBodega || (v.lugarPorOrigen ? l.bodegaOrigen : l.bodegaFila);
        // Passing true for comodato acts as if CTA_INV_BONE were there, so that variant gets no
        // fallback even when the group lacks the account.
        f.inventario = ColumnaInventarioSalida(l.tenencia, enBodega, l.reintegrado,
                                               v.lugarPorOrigen || !f.Cuenta("CTA_INV_BONE").isNull());
        // A refused line ends the voucher at once; entries written before it are left for the
        // caller's transaction to undo. The cost centre is the fixed "1" for each entry.
        if (!comprobante.Escribir(tabla, f,
                                  {.terId = comprobante.Tercero(), .obs = l.obs, .cenId = QStringLiteral("1")}))
            return false;
        if (progreso)
            progreso->step();
    }
    // The balance test asked for in the definition makes Cerrar's answer part of the outcome, so
    // it is returned as it is.
    return comprobante.Cerrar();
}

// The variant of the exit by responsibility.
const TVarianteSiniestro& VarianteResponsabilidad() {
    // Built once on first use and returned by reference for the rest of the program, so the texts
    // are not rebuilt for each voucher.
    static const TVarianteSiniestro variante{
        .textoFijo = QStringLiteral("Salida por responsabilidad desde Dozaviv Izuvi Numero "),
        .terceroComprobante = true,
        .lugarPorOrigen = false,
        .perdida = "CTA_SINIESDB",
        .perdidaDialogo =
            QStringLiteral(" No Existe la Cuenta de Pérdida por Responsabilidad en la Base de Datos Contable "),
        .perdidaLote =
            QStringLiteral(" No Existe la Cuenta de Pérdida por Responsabilidad DB en la Base de Datos Contable "),
        .ordenDb = "CTA_ORDSINIESDB",
        .ordenCr = "CTA_ORDSINIESCR",
        .ordenDbNoExiste =
            QStringLiteral("No Existe la Cuenta de Orden Siniestro DB En el Grupo Contable {g} o en la Base de Datos "
                           "Contable {c}"),
        .ordenCrNoExiste = QStringLiteral(
            " No Existe la Cuenta de Orden Siniestro CR En el Grupo Contable o en la Base de Datos Contable "),
    };
    return variante;
}

// The variant of the exit in comodato on the memorandum accounts.
const TVarianteSiniestro& VarianteComodato() {
    // Differs from the responsibility variant in more than texts: no GAF_TERCOMPROBANTE, the place
    // taken from the origin service, and CTA_INV_CO against CTA_ORDENTCOCR as the memorandum pair.
    static const TVarianteSiniestro variante{
        .textoFijo = QStringLiteral("Salida por comodato desde Dozaviv Izuvi Numero "),
        .terceroComprobante = false,
        .lugarPorOrigen = true,
        .perdida = "CTA_BAJPDB",
        .perdidaDialogo = QStringLiteral(" No Existe la Cuenta de Pérdida por Baja en la Base de Datos Contable "),
        .perdidaLote = QStringLiteral(" No Existe la Cuenta de Pérdida por Baja DB en la Base de Datos Contable "),
        .ordenDb = "CTA_INV_CO",
        .ordenCr = "CTA_ORDENTCOCR",
        .ordenDbNoExiste =
            QStringLiteral("No Existe la Cuenta de Entrega Comodato DB En el Grupo Contable {g} o en la Base de Datos "
                           "Contable {c}"),
        .ordenCrNoExiste =
            QStringLiteral(" No Existe la Cuenta de Entrega Comodato CR En el Grupo Contable o en la Base de Datos "
                           "Contable "),
    };
    return variante;
}

// TGLobalAC::GenerarComprobanteSalida on the state module given, with the engine's inflation setting.
bool GenerarComprobanteSalidaEn(TGlobalC& global, const TGLobalAC& motor, db::Transaction& transaccion,
                                const QString& transaId, bool asentar, bool interactivo,
                                const TDepreciacionAnulada& anulada) {
    // Removal needs neither the document nor its kind, so it returns before anything is read.
    if (!asentar)
        return RemoverComprobante(global, transaccion, Salida, transaId);
    const std::optional<TDocumentoSalida> doc = leerDocumento(global, transaccion, transaId);
    // A missing document leaves the kind empty instead of stopping here; Abrir still gets the
    // chance to refuse it.
    const QString tipo = doc ? doc->tipoSal : QString();
    const TDefComprobante def{.codComp = Salida,
                              .textoFijo = TextoSalida(doc && doc->implementacion),
                              .reglasTercero = {.comprobante = false},
                              .consolidar = true,
                              .verificarBalance = true};
    TComprobante comprobante(global, transaccion, def, interactivo);
    if (!comprobante.Abrir(transaId))
        return false;
    const std::vector<TLineaSalida> lineas = leerLineas(global, transaccion, transaId);
    const std::map<int, TMontosActivo> montos = MontosSalida(global, transaccion, transaId, anulada);
    const bool costoHistorico = global.LeeVariable(QStringLiteral("GMANCOSTOHISTBAJA")) == u"S";
    // The kind and the inflation setting are fixed for the voucher, so tenure is the only thing
    // that varies the table. Ten assets in two tenures build two tables.
    std::map<QString, TTablaSalida> tablas; // by tenure
    std::optional<interaction::ProgressRun> progreso;
    mostrarProgreso(progreso, interactivo, lineas.size());
    for (const TLineaSalida& l : lineas) {
        auto tabla = tablas.find(l.tenencia);
        // The table is built when its tenure first appears, empty ones included, so a tenure
        // without entries is not worked out again.
        if (tabla == tablas.end())
            tabla = tablas.emplace(l.tenencia, tablaSalida(tipo, l.tenencia, motor.AjustexInflacion)).first;
        // A kind with no cost pair for this tenure leaves the asset out of the voucher without
        // refusing the others.
        if (tabla->second.empty())
            continue;
        // The references passed in belong to the voucher, the map and the vector, which all
        // outlast this turn of the loop, as the row's pointers require.
        const TFilaSalida f = filaSalida(l, comprobante.CuentasGrupo(l.grupoId), montos.at(l.matId), tipo,
                                         costoHistorico, doc && doc->implementacion);
        if (!comprobante.Escribir(tabla->second, f,
                                  {.terId = comprobante.Tercero(), .obs = l.obs, .cenId = QStringLiteral("1")}))
            return false;
        if (progreso)
            progreso->step();
    }
    return comprobante.Cerrar();
}

} // namespace

bool TMotorComprobanteSalida::GenerarComprobanteSalidaResponsabilidad(db::Transaction& transaccion,
                                                                      const QString& transaId, bool asentar,
                                                                      bool interactivo) const {
    // The trailing {} selects the overload below with an empty TDepreciacionAnulada, for callers
    // that have annulled no depreciation.
    return GenerarComprobanteSalidaResponsabilidad(transaccion, transaId, asentar, interactivo, {});
}

bool TMotorComprobanteSalida::GenerarComprobanteSalidaResponsabilidad(db::Transaction& transaccion,
                                                                      const QString& transaId, bool asentar,
                                                                      bool interactivo,
                                                                      const TDepreciacionAnulada& anulada) const {
    // Estado() supplies the state module that the free functions work on; the variant is all that
    // separates this from the comodato voucher.
    return comprobanteSiniestro(Estado(), transaccion, transaId, asentar, interactivo, VarianteResponsabilidad(),
                                anulada);
}

bool TMotorComprobanteSalida::GenerarComprobanteSalidaComodato(db::Transaction& transaccion, const QString& transaId,
                                                               bool asentar, bool interactivo) const {
    return GenerarComprobanteSalidaComodato(transaccion, transaId, asentar, interactivo, {});
}

bool TMotorComprobanteSalida::GenerarComprobanteSalidaComodato(db::Transaction& transaccion, const QString& transaId,
                                                               bool asentar, bool interactivo,
                                                               const TDepreciacionAnulada& anulada) const {
    // Same routine as the responsibility exit, so a change in comprobanteSiniestro affects both
    // vouchers.
    return comprobanteSiniestro(Estado(), transaccion, transaId, asentar, interactivo, VarianteComodato(), anulada);
}

bool TMotorComprobanteSalida::GenerarComprobanteSalida(db::Transaction& transaccion, const QString& transaId,
                                                       bool asentar, bool interactivo) const {
    return GenerarComprobanteSalida(transaccion, transaId, asentar, interactivo, {});
}

bool TMotorComprobanteSalida::GenerarComprobanteSalida(db::Transaction& transaccion, const QString& transaId,
                                                       bool asentar, bool interactivo,
                                                       const TDepreciacionAnulada& anulada) const {
    // Frente() is passed along for its AjustexInflacion setting, which decides whether the
    // inflation blocks enter the tables.
    return GenerarComprobanteSalidaEn(Estado(), Frente(), transaccion, transaId, asentar, interactivo, anulada);
}
