/*
 * Posts or reverses the confirmation of an asset exit. The posting routine runs its checks in a
 * fixed order, has the "CC" accounting voucher written or removed when one applies, then marks the
 * assets and the document, all inside one TAsiento run. The voucher routine reads the exit's kind,
 * turns each asset into a row with a value, and lets a table of rules choose the credit and debit
 * accounts. The two engine methods at the end only supply the state and forward to these routines,
 * so the voucher can also be generated alone in a caller's transaction.
 */
#include "app/U_DatosC.h"
#include "app/U_EstadoAsiento.h"
#include "app/U_GlobalC.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "posting/U_Asentamiento.h"
#include "posting/U_Comprobante.h"
#include "posting/U_GlobalAC.h"
#include "posting/U_PasosValor.h"
#include "posting/U_Reactivaciones.h"

#include <cmath>
#include <vector>

namespace {

// Both the creation and the removal of the voucher use this code; if they differed, a reversal
// would look for another voucher than the one posted.
const QString Confirmacion = QStringLiteral("CC");

// The memorandum pair a confirmation closes for each kind: the account of the DB column (looked up
// first) is credited, that of the CR column debited.
const TParTipo Pares[] = {
    {.tipos = {"BJ", "AJ"},
     .primera = "CTA_BNINSDB",
     .segunda = "CTA_BNINSCR",
     .faltaPrimera = "No Existe la Cuenta de Bien Inservible o destruido DB En el Grupo Contable ",
     .faltaSegunda =
         " No Existe la Cuenta de Bien Inservible o destruido CR En el Grupo Contable o en la Base de Datos Contable "},
    {.tipos = {"RE", nullptr},
     .primera = "CTA_ORDSINIESDB",
     .segunda = "CTA_ORDSINIESCR",
     .faltaPrimera = "No Existe la Cuenta de Orden Siniestro DB En el Grupo Contable ",
     .faltaSegunda = " No Existe la Cuenta de Orden Siniestro CR En el Grupo Contable o en la Base de Datos Contable "},
    {.tipos = {"HU", "PE"},
     .primera = "CTA_BNPERDDB",
     .segunda = "CTA_BNPERCR",
     .faltaPrimera = "No Existe la Cuenta de Bien Perdido DB En el Grupo Contable ",
     .faltaSegunda = " No Existe la Cuenta de Orden CR En el Grupo Contable o en la Base de Datos Contable "},
    {.tipos = {"CO", nullptr},
     .primera = "CTA_INV_CO",
     .segunda = "CTA_ORDENTCOCR",
     .faltaPrimera = "No Existe la Cuenta de Entrega comodato DB En el Grupo Contable ",
     .faltaSegunda =
         " No Existe la Cuenta de Entrega comodato CR En el Grupo Contable o en la Base de Datos Contable "},
    {.tipos = {"DO", nullptr},
     .primera = "CTA_ORDENDONADB",
     .segunda = "CTA_ORDENDONACR",
     .faltaPrimera = "No Existe la Cuenta de Orden Donacion DB En el Grupo Contable ",
     .faltaSegunda = " No Existe la Cuenta de Orden Donacion CR En el Grupo Contable o en la Base de Datos Contable "},
};

// The word that ends the refusal of an asset without an exit of the confirmation's kind.
QString palabraTipo(const QString& tipoSal) {
    // An unlisted kind falls through to the last return and reads "Donacion", the same word as
    // "DO". "TR" needs its entry although it has no voucher, because the check for assets without
    // an exit runs before the voucher step and does not exempt transfers.
    static const char* const palabras[][2] = {{"BJ", "tipo baja"}, {"RE", "por responsabilidad"},
                                              {"TR", "Traspaso"},  {"HU", "Hurto"},
                                              {"PE", "Perdida"},   {"CO", "Comodato"},
                                              {"DO", "Donacion"},  {"AJ", "Ajuste"}};
    for (const auto& p : palabras)
        if (tipoSal == QLatin1String(p[0]))
            return QString::fromLatin1(p[1]);
    return QStringLiteral("Donacion");
}

// A line of the confirmation as its table reads it: the exit's value, or for an excluded asset its
// purchase value, and whether the chart holds both accounts of the exclusion memorandum.
struct TFilaConfirmacion {
    // Points at accounts held by the voucher object, so a row must not outlive it. Cuenta()
    // dereferences it unchecked, which means it has to be set before any account is asked for.
    const TColumnasGrupo* cuentas = nullptr;
    QString grupo;
    double valor = 0;
    bool excluido = false;
    // Worked out only for excluded assets; for the others it stays false and is not consulted.
    bool conExclusion = false;

    QVariant Cuenta(const char* columna) const { return CuentaDeGrupo(*cuentas, columna); }
    QString Grupo() const { return grupo; }
};

// Both lines of a pair take their amount from here, so the debit and the credit of an asset are
// equal.
double valorConfirmacion(const TFilaConfirmacion& f) {
    return f.valor;
}

// The voucher of the kind: an excluded asset closes its exclusion memorandum when the chart holds
// both accounts; any other closes the kind's pair, the DB column credited and looked up first.
TTablaComprobante<TFilaConfirmacion> tablaConfirmacion(const TParTipo* par, const QString& tipoSal) {
    // The two rules cannot both match: this one needs an excluded asset, the one added below needs
    // one that is not. An excluded asset lacking either account matches neither, and the caller
    // skips it before the table is used.
    TTablaComprobante<TFilaConfirmacion> tabla{
        {.cuando = [](const TFilaConfirmacion& f) { return f.excluido && f.conExclusion; },
         .lineas = {{.columna = "CTA_EXORDDB", .lado = TLado::Credito, .importe = valorConfirmacion},
                    {.columna = "CTA_EXORDCR", .lado = TLado::Debito, .importe = valorConfirmacion}}}};
    if (!par)
        return tabla;
    // For "RE" the batch text has to be built before faltaPrimera is replaced, since it keeps the
    // pair's own wording while the other text gets a slightly different one. The remaining kinds
    // leave the batch text empty. The marks {g} and {c} go into the table as they are, not filled
    // in here.
    QString faltaPrimera = QString::fromUtf8(par->faltaPrimera);
    QString faltaPrimeraLote;
    if (tipoSal == u"RE") {
        faltaPrimeraLote = faltaPrimera + QStringLiteral("{g}") + GrupoOContable() + QStringLiteral("{c}");
        faltaPrimera = QStringLiteral("No Existe la Cuenta de Orden SiniestroDB En el Grupo Contable ");
    }
    tabla.push_back(
        {.cuando = [](const TFilaConfirmacion& f) { return !f.excluido; },
         .lineas = {{.columna = par->primera,
                     .lado = TLado::Credito,
                     .importe = valorConfirmacion,
                     .noExiste = faltaPrimera + QStringLiteral("{g}") + GrupoOContable() + QStringLiteral("{c}"),
                     .noExisteLote = faltaPrimeraLote,
                     .saltos = TSaltos::Dialogo},
                    {.columna = par->segunda,
                     .lado = TLado::Debito,
                     .importe = valorConfirmacion,
                     .noExiste = QString::fromUtf8(par->faltaSegunda),
                     .saltos = TSaltos::Dialogo}}});
    return tabla;
}

// The confirmation's voucher "CC" in the posting's context (see TGLobalAC).
bool comprobanteConfirmacion(const TContextoAsiento& c, const QString& transaId, bool asentar, bool interactivo) {
    TEstadoAsiento& estado = c.estado;
    db::Attachment& base = estado.Datos().BDActual;
    // The kind decides everything that follows, and transfers leave with success before the
    // removal branch, so reversing one does not look for a voucher either.
    const QString tipoSal = TipoSalida(estado, c.transaccion, transaId);
    // Transfers have no confirmation voucher.
    if (tipoSal == u"TR")
        return true;
    if (!asentar)
        return RemoverComprobanteAsentado(estado, c.transaccion, Confirmacion, transaId, interactivo);

    TComprobante comprobante(estado, c.transaccion,
                             {.codComp = Confirmacion,
                              .textoFijo = QStringLiteral("Confirmacion de salida desde Dozaviv Izuvi Numero "),
                              .reglasTercero = {.servicio = false, .receptor = false, .comprobante = false},
                              .netear = false},
                             interactivo);
    const TParTipo* par = ParDelTipo(Pares, tipoSal);
    const bool costoHistorico = estado.LeeVariable(QStringLiteral("GMANCOSTOHISTBAJA")) == u"S";
    const bool comodatoEnOrden = estado.LeeVariable(QStringLiteral("GENTREGACOMOCTAORD")) == u"S";
    const bool terceroResponsable = estado.LeeVariable(QStringLiteral("GINCTERMOVCONTA")) == u"S";
    // The && binds before the ?:, so the pair is kept only if the kind has one and, for "CO", only
    // if GENTREGACOMOCTAORD is "S". With that setting at "N", a "CO" exit gets a null pair: its
    // ordinary assets post nothing, while excluded ones can still close their exclusion
    // memorandum.
    const TParTipo* cierre = par && (tipoSal != u"CO" || comodatoEnOrden) ? par : nullptr;
    const TTablaComprobante<TFilaConfirmacion> tabla = tablaConfirmacion(cierre, tipoSal);
    // This lookup reads the accounting database while the lines come from the asset database, yet
    // both run in the same transaction, which therefore has to cover the two.
    TValorPorLlave tercero(estado.Datos().BDContable, c.transaccion,
                           QStringLiteral("SELECT TERID FROM TERCEROS WHERE NIT = ?"));
    const int ano = estado.AnoDeTrabajo();
    const QString mes = estado.PeriodoActual();
    // The last column is accumulated depreciation: adjustments of earlier years, those of the
    // working year up to the current month, and the asset's own DEPRECIACION. For year 2020 and
    // month "03" it adds all of 2019 and before plus 2020 up to "03", leaving out month "00"
    // throughout. The inner join on SALAJUSTES drops an asset with no row for the working period,
    // whereas a missing group or responsible party only gives nulls. Adding 0 to DETRANSAID sorts
    // by number.
    db::Statement lineas(
        base, QStringLiteral(
                  "SELECT M.CODIGO, M.FECEXCLUSION, M.BAJA_VAL, S.VALORCOMP, S.GCMATID, G.CODIGO, R.NIT, "
                  "COALESCE((SELECT SUM(A.DEPRECIACION) FROM SALAJUSTES A WHERE A.MATID = D.MATID AND A.MES <> '00' "
                  "AND (A.ANO < ? OR (A.ANO = ? AND A.MES <= ?))), 0) + COALESCE(M.DEPRECIACION, 0) "
                  "FROM DETRANSA D JOIN MATERIAL M ON M.MATID = D.MATID "
                  "JOIN SALAJUSTES S ON S.MATID = D.MATID AND S.ANO = ? AND S.MES = ? "
                  "LEFT JOIN GCMAT G ON G.GCMATID = S.GCMATID LEFT JOIN TERCEROS R ON R.TERID = S.RESPONSABLE "
                  "WHERE D.TRANSAID = ? ORDER BY D.DETRANSAID + 0"));
    // Positional: the first three values limit the depreciation sum, the next two pick the
    // period's SALAJUSTES row, and the last is the document.
    lineas.bind(ano, ano, mes, ano, mes, transaId);
    lineas.execute(c.transaccion);
    // The voucher is opened with its first line: one without lines is not written.
    bool abierto = false;
    while (lineas.next()) {
        const QString codigo = TextoColumna(lineas, 0);
        const double valorComp = lineas.isNull(3) ? 0.0 : lineas.asDouble(3);
        const double bajaVal = lineas.isNull(2) ? 0.0 : lineas.asDouble(2);
        // Needs no null test, unlike the two values above, because both terms of the sum are
        // coalesced to 0 in the query.
        const double depreciacion = lineas.asDouble(7);
        QString terId = QStringLiteral("1");
        if (terceroResponsable) {
            const QString nit = TextoColumna(lineas, 6);
            // The lookup comes before the test that skips lines, so with GINCTERMOVCONTA at "S"
            // even an asset that would post nothing needs a responsible party known to accounting;
            // otherwise the whole voucher fails.
            terId = tercero.Valor(nit);
            if (terId.isEmpty()) {
                interaction::service().message(QStringLiteral("Tercero nit = ") + nit +
                                               QStringLiteral(", No existe en contabilidad"));
                return false;
            }
        }
        TFilaConfirmacion fila{.cuentas = &comprobante.CuentasGrupo(lineas.value(4)),
                               .grupo = TextoColumna(lineas, 5),
                               .excluido = !lineas.isNull(1)};
        if (fila.excluido) {
            fila.valor = Centavos(valorComp);
            // Both accounts are required together, as closing the memorandum with one of them
            // would leave a single-sided entry.
            fila.conExclusion = !comprobante.PucIdDeEmpresa(fila.Cuenta("CTA_EXORDDB")).isEmpty() &&
                                !comprobante.PucIdDeEmpresa(fila.Cuenta("CTA_EXORDCR")).isEmpty();
        } else {
            // Historical cost wins over the kind. With VALORCOMP 1000, depreciation 300 and
            // BAJA_VAL 650, the value is 1000 when GMANCOSTOHISTBAJA is "S"; otherwise it is 700
            // for "CO" and 650 for the other kinds. The absolute value keeps a "CO" amount
            // positive when depreciation exceeds the cost.
            fila.valor = Centavos(costoHistorico     ? valorComp
                                  : tipoSal == u"CO" ? std::fabs(valorComp - depreciacion)
                                                     : bajaVal);
        }
        // Skipping here keeps the voucher unopened for a line with no rule to post it. If every
        // line is skipped, the routine ends in success without a voucher.
        if (fila.excluido ? !fila.conExclusion : !cierre)
            continue;
        // Opens the voucher on the first call and only describes the destination on later ones. A
        // failed opening yields no destination and leaves abierto false.
        const auto destino = [&]() -> std::optional<TDestinoLinea> {
            if (!abierto && !comprobante.Abrir(transaId))
                return std::nullopt;
            abierto = true;
            return TDestinoLinea{
                .terId = terId, .obs = QStringLiteral("codigo activo=") + codigo, .cenId = QStringLiteral("1")};
        };
        if (!comprobante.Escribir(tabla, fila, destino))
            return false;
    }
    lineas.close();
    // Cerrar is reached only after a successful opening; a confirmation with nothing to post is
    // not an error.
    if (!abierto)
        return true;
    return comprobante.Cerrar();
}

// TGLobalAC::AsentarConfirmacionSalida on the state module given, with the engine's checks and
// routines.
bool AsentarConfirmacionSalidaEn(TGlobalC& global, const TGLobalAC& motor, const QString& transaid, bool asentar,
                                 bool interactivo) {
    TAsiento asiento(
        global,
        TextosConFalla(QStringLiteral("CS"), QStringLiteral("No Se Pudo Asentar La Confirmacion de Sálida Por ")),
        transaid, asentar, interactivo, true);
    return Completado(asiento.Ejecutar([&](TAsiento& a) {
        // The validation's result is inverted with respect to the other checks: true means the
        // confirmation must stop.
        if (motor.ValidarConfirmacionSalida(a.Contexto(), transaid, asentar, interactivo))
            return TResultadoAsiento::Rechazado;
        db::Transaction& tr = a.Transaccion();
        motor.ActualizarCostoTotal(tr, transaid);
        interaction::Service& ui = interaction::service();
        const QString tipoSal = a.Encabezado(QStringLiteral("TIPOSAL")).toString().trimmed();
        const TActivosSalida activos = LeerActivosSalida(a, {tipoSal});
        if (SinBaja(activos))
            return TResultadoAsiento::Rechazado;
        // Applies to posting and reversal alike, since asentar is not consulted. The same text
        // goes out both as a message and as an error with a warning prefix.
        if (!activos.sinSalida.isEmpty()) {
            const QString t = QStringLiteral("Activo ") + activos.sinSalida +
                              QStringLiteral(", no se ha realizado salida ") + palabraTipo(tipoSal);
            ui.message(t);
            ui.error(QStringLiteral("Advertencia, ") + t);
            return TResultadoAsiento::Rechazado;
        }
        if (!OrigenBodega(a))
            return TResultadoAsiento::Rechazado;
        // Four Avanzar calls follow when a voucher step runs, three when it is skipped.
        a.Progreso(QStringLiteral("Asentando Salida"), QStringLiteral("Asentando Salida"), 4);
        const bool importado = a.Encabezado(QStringLiteral("IMPORTADO")).toString().trimmed() == u"S";
        // The voucher step needs accounting enabled, at least one asset with balance and a
        // document not marked as imported. The same condition governs its removal on reversal; the
        // asset marks below are updated either way.
        if (a.ConContable() && activos.conSaldo > 0 && !importado) {
            a.Avanzar(QStringLiteral("Generando Comprobante"));
            // Works in the run's own transaction, so the voucher and the asset marks belong to the
            // same unit of work.
            if (!comprobanteConfirmacion({global, tr}, transaid, asentar, interactivo))
                return TResultadoAsiento::Rechazado;
        }
        a.Avanzar(QStringLiteral("Asentando Confirmacion de Salida"));
        // Each asset of the document once, in one statement.
        a.PorCadaActivo(QStringLiteral("MARCA TYPE OF COLUMN MATERIAL.CONFIRMABAJA = ?"), {asentar ? "S" : "N"},
                        QStringLiteral("UPDATE MATERIAL SET CONFIRMABAJA = :MARCA WHERE MATID = :ACTIVO;"));
        a.Avanzar();
        // Only a reversal clears CONTABILIZADO on the document's lines; posting leaves that column
        // untouched here.
        if (!asentar)
            a.EjecutarSentencia(QStringLiteral("UPDATE DETRANSA SET CONTABILIZADO = NULL WHERE TRANSAID = ?"),
                                {transaid});
        // Comes last, once the voucher and the asset updates have gone through, because every
        // refusal above returns before reaching it.
        a.MarcarAsentado();
        a.Avanzar();
        return TResultadoAsiento::Completado;
    }));
}

} // namespace

bool TMotorConfirmacionSalida::GenerarComprobanteConfirmacionSalida(db::Transaction& transaccion,
                                                                    const QString& transaId, bool asentar,
                                                                    bool interactivo) const {
    // Goes straight to the voucher: the validation, the asset checks and the conditions on
    // accounting, balance and import are not applied on this path, so they are up to the caller.
    return comprobanteConfirmacion({Estado(), transaccion}, transaId, asentar, interactivo);
}

bool TMotorConfirmacionSalida::AsentarConfirmacionSalida(const QString& transaid, bool asentar,
                                                         bool interactivo) const {
    return AsentarConfirmacionSalidaEn(Estado(), Frente(), transaid, asentar, interactivo);
}
