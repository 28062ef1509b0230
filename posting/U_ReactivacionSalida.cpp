/*
 * Posts the reactivation of an asset's exit, or reverses it. AsentarReactivacionSalidaEn sets the
 * order: checks, marks on the lines, voucher, then balance rows and assets. The voucher routine
 * takes its amounts from MontosSalida, builds a table of lines for the exit kind and writes it
 * once per asset. It has to run before the balance rows are updated, because that update zeroes
 * the depreciation the voucher sums. When posting, each line stores what the asset held before,
 * and a reversal puts those values back.
 */
#include "app/U_DatosC.h"
#include "app/U_EstadoAsiento.h"
#include "app/U_GlobalC.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "posting/U_Asentamiento.h"
#include "posting/U_Comprobante.h"
#include "posting/U_GlobalAC.h"
#include "posting/U_MontosSalida.h"
#include "posting/U_PasosValor.h"
#include "posting/U_Reactivaciones.h"

#include <cmath>
#include <map>
#include <vector>

namespace {

// Both the writing and the removal of the voucher use this code, so a reversal looks for the same
// voucher that the posting wrote.
const QString Reactivacion = QStringLiteral("CC");

// The kinds whose exits a reactivation undoes in the register.
const QStringList TiposActivos = {QStringLiteral("BJ"), QStringLiteral("HU"), QStringLiteral("PE"),
                                  QStringLiteral("TR"), QStringLiteral("DO"), QStringLiteral("AJ"),
                                  QStringLiteral("RE")};
// The exit kinds an asset being reactivated must have been taken out by.
const QStringList TiposSalida = {QStringLiteral("BJ"), QStringLiteral("TR"), QStringLiteral("HU"), QStringLiteral("PE"),
                                 QStringLiteral("CO"), QStringLiteral("LS"), QStringLiteral("ES"), QStringLiteral("DO"),
                                 QStringLiteral("RE"), QStringLiteral("AJ")};

// The memorandum pair a reactivation closes: the CR column's account (looked up first) debited,
// the DB column's credited.
const TParTipo Ordenes[] = {
    {.tipos = {"BJ", "AJ"},
     .primera = "CTA_BNINSCR",
     .segunda = "CTA_BNINSDB",
     .faltaPrimera = "No Existe la Cuenta de Bien Inservible o destruido CR En el Grupo Contable ",
     .faltaSegunda =
         " No Existe la Cuenta de Bien Inservible o destruido DB En el Grupo Contable o en la Base de Datos Contable "},
    {.tipos = {"HU", "PE"},
     .primera = "CTA_BNPERCR",
     .segunda = "CTA_BNPERDDB",
     .faltaPrimera = "No Existe la Cuenta de Bien Perdido DB En el Grupo Contable ",
     .faltaSegunda = " No Existe la Cuenta de Bien Inservible o Destruido CR En el Grupo Contable "},
    {.tipos = {"DO", nullptr},
     .primera = "CTA_ORDENDONACR",
     .segunda = "CTA_ORDENDONADB",
     .faltaPrimera = "No Existe la Cuenta de Orden Donacion DB En el Grupo Contable ",
     .faltaSegunda = " No Existe la Cuenta de Orden Donacion CR En el Grupo Contable "},
    {.tipos = {"RE", nullptr},
     .primera = "CTA_ORDSINIESCR",
     .segunda = "CTA_ORDSINIESDB",
     .faltaPrimera = "No Existe la Cuenta de Orden Siniestro DB En el Grupo Contable ",
     .faltaSegunda = " No Existe la Cuenta de Orden Siniestro CR En el Grupo Contable o en la Base de Datos Contable "},
};

// The account of the loss the exit booked, by kind.
const char* cuentaPerdida(const QString& tipoSal) {
    if (tipoSal == u"BJ" || tipoSal == u"AJ")
        return "CTA_BAJDB";
    if (tipoSal == u"HU" || tipoSal == u"PE")
        return "CTA_BAJPDB";
    if (tipoSal == u"RE")
        return "CTA_SINIESDB";
    // Every other kind lands here, TR and DO among them, and also CO, LS and ES, which the voucher
    // accepts although the posting refuses them.
    return "CTA_TRASPASO";
}

// Only interactive runs name the kind of loss: for RE the dialog speaks of "Siniestro", while a
// batch run gets the general text at the end, as it does for every kind.
QString faltaPerdida(const QString& tipoSal, bool interactivo) {
    if (interactivo && (tipoSal == u"HU" || tipoSal == u"PE"))
        return QStringLiteral(" No Existe la Cuenta de Pérdida por Baja (Perdidas) en la Base de Datos Contable ");
    if (interactivo && tipoSal == u"RE")
        return QStringLiteral(" No Existe la Cuenta de Pérdida por Siniestro DB en la Base de Datos Contable ");
    return QStringLiteral(" No Existe la Cuenta de Pérdida por Baja DB en la Base de Datos Contable ");
}

// A line of the reactivation as its table reads it, its amounts in cents.
struct TFilaReactivacion {
    // Borrowed from the voucher and never owned. It must be set before the table sees the row,
    // since Cuenta dereferences it without a check.
    const TColumnasGrupo* cuentas = nullptr;
    // Empty when the month's balance row has no matching group, because that join is a left one.
    QString grupo;
    // The inventory of returned assets where the group keeps it.
    bool conBone = false;
    // The cost and the depreciation are absolute amounts, but neto keeps its sign: it is negative
    // when the depreciation exceeds the cost.
    double costo = 0, depreciacion = 0, neto = 0;
    // These come from the accumulated increases and decreases and open the valuation blocks; the
    // amounts below come mainly from the valuation documents. A pair is written only when both its
    // flag and its amount allow it.
    bool aumento = false, disminucion = false;
    // Decreases are stored without their sign, so the same amount can be debited and credited in
    // its pair.
    double mejoras = 0, otrosAumentos = 0, disminucionMejoras = 0, otrasDisminuciones = 0, orden = 0;

    // The table names accounts by their column in the accounting group, and this resolves the name
    // for the row's own group.
    QVariant Cuenta(const char* columna) const { return CuentaDeGrupo(*cuentas, columna); }
    QString Grupo() const { return grupo; }
};

// The voucher of the kind, for the exit kind it reactivates: the asset back into the warehouse's
// inventory at its cost against the depreciation and the loss or gain of its net value, each
// valuation pair of the exit undone, and the memorandum pair of the kind closed. Every account is
// looked up in the order the refusals have always come in; a line "buscada" only looks its account
// up ahead of the lines written.
TTablaComprobante<TFilaReactivacion> tablaReactivacion(const QString& tipoSal, const TParTipo* orden) {
    using F = TFilaReactivacion;
    const QString enGrupo = QStringLiteral("{g}") + GrupoOContable() + QStringLiteral("{c}");
    // The amount is zero and escribir answers false, so the line never reaches the voucher; what
    // remains is the account lookup, with its own refusal text when the account does not exist.
    const auto buscada = [](const char* columna, const QString& noExiste) {
        return TLineaTabla<F>{.columna = columna,
                              .importe = [](const F&) { return 0.0; },
                              .noExiste = noExiste,
                              .saltos = TSaltos::Dialogo,
                              .escribir = [](const F&) { return false; }};
    };
    // The amount is a plain function pointer, so the lambdas passed here cannot capture anything:
    // whatever a line needs must already be a field of the row. An empty refusal text is given for
    // accounts that an earlier line of the table has looked up with a text of its own.
    const auto linea = [](const char* columna, TLado lado, double (*importe)(const F&), const QString& noExiste) {
        return TLineaTabla<F>{
            .columna = columna, .lado = lado, .importe = importe, .noExiste = noExiste, .saltos = TSaltos::Dialogo};
    };
    TLineaTabla<F> inventario = linea(
        nullptr, TLado::Debito, [](const F& f) { return f.costo; },
        QStringLiteral("No Existe la Cuenta de Inventario Bodega En el Grupo Contable ") + enGrupo);
    // The account depends on the row, so no fixed column is given above and the choice is made for
    // each asset.
    inventario.elegir = [](const F& f) { return f.conBone ? "CTA_INV_BONE" : "CTA_INV_BO"; };
    // This line closes the gap between cost and depreciation. With a cost of 1000 and depreciation
    // of 400, the inventory debit of 1000 is matched by the credit of 400 and by 600 here; the
    // side follows the sign of the net value.
    TLineaTabla<F> perdida = linea(
        cuentaPerdida(tipoSal), TLado::ContraSigno, [](const F& f) { return f.neto; }, faltaPerdida(tipoSal, true));
    // The batch text is set apart because it does not vary with the kind.
    perdida.noExisteLote = faltaPerdida(tipoSal, false);
    const QString disminucionCr =
        QStringLiteral("No Existe la Cuenta para Disminucion CR En el Grupo Contable o en la Base de Datos Contable ");
    const QString disminucionDb =
        QStringLiteral("No Existe la Cuenta para Disminucion DB En el Grupo Contable o en la Base de Datos Contable ");
    // The order of blocks and lines is the order in which missing accounts are reported, so moving
    // one changes which refusal the user sees first. Each valuation block debits and credits one
    // same amount and balances by itself. The inventory and depreciation lines balance alone only
    // when the net value is zero, which is when the loss block is left out.
    TTablaComprobante<F> tabla{
        {.lineas =
             {buscada("CTA_BAJDB",
                      QStringLiteral("No Existe la Cuenta de Pérdida por Baja (Inservible) En el Grupo Contable ") +
                          enGrupo),
              inventario,
              linea(
                  "CTA_DEPECR", TLado::Credito, [](const F& f) { return f.depreciacion; },
                  QStringLiteral("No Existe la Cuenta de Depreciación del mes (CR) En el Grupo Contable ") + enGrupo),
              buscada("CTA_BAJCR",
                      QStringLiteral("No Existe la Cuenta de Otros Ingresos por Baja En el Grupo Contable ") +
                          enGrupo)}},
        {.cuando = [](const F& f) { return f.neto != 0; }, .lineas = {perdida}},
        {.cuando = [](const F& f) { return f.aumento || f.disminucion; },
         .lineas = {buscada("CTA_VALCR",
                            QStringLiteral("No Existe la Cuenta de Valorización CR en la Base de Datos Contable ")),
                    buscada("CTA_VALDB",
                            QStringLiteral("No Existe la Cuenta de Valorización DB en la Base de Datos Contable "))}},
        {.cuando = [](const F& f) { return f.aumento && f.mejoras > 0; },
         .lineas = {buscada("CTA_MEJORACR",
                            QStringLiteral("No Existe la Cuenta para Mejoras CR en la Base de Datos Contable ")),
                    linea(
                        "CTA_MEJORADB", TLado::Debito, [](const F& f) { return f.mejoras; },
                        QStringLiteral("No Existe la Cuenta para Mejoras DB en la Base de Datos Contable ")),
                    linea(
                        "CTA_MEJORACR", TLado::Credito, [](const F& f) { return f.mejoras; }, QString())}},
        {.cuando = [](const F& f) { return f.aumento && f.otrosAumentos > 0; },
         .lineas = {linea(
                        "CTA_VALDB", TLado::Debito, [](const F& f) { return f.otrosAumentos; }, QString()),
                    linea(
                        "CTA_VALCR", TLado::Credito, [](const F& f) { return f.otrosAumentos; }, QString())}},
        {.cuando = [](const F& f) { return f.disminucion && f.disminucionMejoras != 0; },
         .lineas = {buscada("CTA_DISMICR", disminucionCr),
                    linea(
                        "CTA_DISMIDB", TLado::Debito, [](const F& f) { return f.disminucionMejoras; }, disminucionDb),
                    linea(
                        "CTA_DISMICR", TLado::Credito, [](const F& f) { return f.disminucionMejoras; },
                        disminucionCr)}},
        {.cuando = [](const F& f) { return f.disminucion && f.otrasDisminuciones != 0; },
         .lineas = {buscada("CTA_DISCR",
                            QStringLiteral("No Existe la Cuenta para Desvalorizacion CR En el Grupo Contable ") +
                                enGrupo),
                    linea(
                        "CTA_DISDB", TLado::Debito, [](const F& f) { return f.otrasDisminuciones; },
                        QStringLiteral("No Existe la Cuenta para Desvalorizacion DB En el Grupo Contable {g} en la "
                                       "Base de Datos Contable {c}")),
                    linea(
                        "CTA_DISCR", TLado::Credito, [](const F& f) { return f.otrasDisminuciones; }, QString())}},
    };
    // Kinds without a memorandum pair, such as TR, come with a null pointer and end with the
    // valuation blocks.
    if (orden)
        tabla.push_back({.lineas = {linea(
                                        orden->primera, TLado::Debito, [](const F& f) { return f.orden; },
                                        QString::fromUtf8(orden->faltaPrimera) + enGrupo),
                                    linea(
                                        orden->segunda, TLado::Credito, [](const F& f) { return f.orden; },
                                        QString::fromUtf8(orden->faltaSegunda))}});
    return tabla;
}

// The reactivation's voucher "CC" in the posting's context (see TGLobalAC).
bool comprobanteReactivacion(const TContextoAsiento& c, const QString& transaId, bool asentar, bool interactivo) {
    TEstadoAsiento& estado = c.estado;
    // A reversal needs no amounts: the voucher is found by its code and the document, and removed.
    if (!asentar)
        return RemoverComprobanteAsentado(estado, c.transaccion, Reactivacion, transaId, interactivo);
    db::Attachment& base = estado.Datos().BDActual;
    const QString tipoSal = TipoSalida(estado, c.transaccion, transaId);
    TDefComprobante def{.codComp = Reactivacion,
                        .textoFijo = QStringLiteral("Reactivacion de salida desde Dozaviv Izuvi Numero "),
                        .reglasTercero = {.servicio = false, .comprobante = false, .receptorObligatorio = false},
                        .netear = false};
    TComprobante comprobante(estado, c.transaccion, def, interactivo);
    if (!comprobante.Abrir(transaId))
        return false;
    // No cancelled depreciation is passed, so the working month's depreciation counts in full.
    // This holds only while the balance rows still carry it, that is, before the posting zeroes
    // them.
    const std::map<int, TMontosActivo> montos = MontosSalida(estado, c.transaccion, transaId);
    // Only the kinds an exit of which may be reactivated have lines.
    if (!TiposSalida.contains(tipoSal))
        return comprobante.Cerrar();
    // Decides the memorandum amount. With a VALORCOMP of 1000 and depreciation of 300, the pair is
    // written for 1000 when the variable is "S" and for 700 otherwise.
    const bool costoHistorico = estado.LeeVariable(QStringLiteral("GMANCOSTOHISTBAJA")) == u"S";
    const TTablaComprobante<TFilaReactivacion> tabla = tablaReactivacion(tipoSal, ParDelTipo(Ordenes, tipoSal));
    const TDestinoLinea destino{.terId = comprobante.Tercero(), .obs = QString(), .cenId = QStringLiteral("1")};
    // The inner join to the month's balance row and the exclusion filter leave out assets that
    // have no such row or carry an exclusion date, so those get no voucher lines. The group is
    // joined loosely, so a missing one does not drop the asset.
    db::Statement lineas(base,
                         QStringLiteral("SELECT D.MATID, D.COSTOU, S.VALORCOMP, S.GCMATID, G.CODIGO "
                                        "FROM DETRANSA D JOIN MATERIAL M ON M.MATID = D.MATID "
                                        "JOIN SALAJUSTES S ON S.MATID = D.MATID AND S.ANO = ? AND S.MES = ? "
                                        "LEFT JOIN GCMAT G ON G.GCMATID = S.GCMATID "
                                        "WHERE D.TRANSAID = ? AND M.FECEXCLUSION IS NULL ORDER BY D.DETRANSAID + 0"));
    // The markers follow the text of the query: the join's year and month come before the document
    // of the WHERE.
    lineas.bind(estado.AnoDeTrabajo(), estado.PeriodoActual(), transaId);
    lineas.execute(c.transaccion);
    while (lineas.next()) {
        // at() throws on an unknown key, but MontosSalida makes an entry for every asset of the
        // document found in MATERIAL, and this query joins the same two tables.
        const TMontosActivo& m = montos.at(lineas.asInt(0));
        // A null cost counts as zero, and the sign of the line is dropped because the side of each
        // entry is fixed by the table.
        const double v = std::fabs(lineas.isNull(1) ? 0.0 : lineas.asDouble(1));
        const double valorComp = lineas.isNull(2) ? 0.0 : lineas.asDouble(2);
        const TColumnasGrupo& cuentas = comprobante.CuentasGrupo(lineas.value(3));
        // The depreciation is rounded before the net value is taken from it, so the pieces add up
        // to the cost: 1000 less 333.333 gives 333.33 and 666.67.
        const double dep = Centavos(std::fabs(m.depreciacion));
        // The value left in the books is the cost less the depreciation in every mode: the
        // increases and decreases come back through their own pairs.
        const TFilaReactivacion fila{.cuentas = &cuentas,
                                     .grupo = TextoColumna(lineas, 4),
                                     .conBone =
                                         !comprobante.CodigoEmpresa(CuentaDeGrupo(cuentas, "CTA_INV_BONE")).isEmpty(),
                                     .costo = v,
                                     .depreciacion = dep,
                                     .neto = Centavos(v - dep),
                                     .aumento = m.aumento > 0,
                                     .disminucion = m.disminucion > 0,
                                     .mejoras = m.mejoras,
                                     .otrosAumentos = m.otrosAumentos(),
                                     .disminucionMejoras = std::fabs(m.disminucionMejoras),
                                     .otrasDisminuciones = std::fabs(m.otrasDisminuciones()),
                                     .orden = costoHistorico ? valorComp : std::fabs(valorComp - m.depreciacion)};
        // The first line refused ends the voucher, and the false travels up to refuse the whole
        // posting.
        if (!comprobante.Escribir(tabla, fila, destino))
            return false;
    }
    lineas.close();
    return comprobante.Cerrar();
}

// TGLobalAC::AsentarReactivacionSalida on the state module given, with the engine's checks and
// routines.
bool AsentarReactivacionSalidaEn(TGlobalC& global, const TGLobalAC& motor, const QString& transaid, bool asentar,
                                 bool interactivo) {
    TAsiento asiento(
        global,
        TextosConFalla(QStringLiteral("RB"), QStringLiteral("No Se Pudo Asentar La Reactivacion de Salida Por ")),
        transaid, asentar, interactivo, true);
    // The steps run inside Ejecutar, and each check leaves with Rechazado at the first problem.
    // The checks stand ahead of the first write to the lines, so only the voucher can still refuse
    // after the marks are written.
    return Completado(asiento.Ejecutar([&](TAsiento& a) {
        // The result reads the other way round from the usual: true means that the validation
        // found a reason to refuse.
        if (motor.ValidarReactivacionSalida(a.Contexto(), transaid, asentar, interactivo))
            return TResultadoAsiento::Rechazado;
        db::Transaction& tr = a.Transaccion();
        interaction::Service& ui = interaction::service();
        const QString tipoSal = a.Encabezado(QStringLiteral("TIPOSAL")).toString().trimmed();
        // The write-off and exit checks when posting, the confirmation check always, in one read of
        // the lines.
        const TActivosSalida activos = LeerActivosSalida(a, asentar ? TiposSalida : QStringList());
        // A reversal skips these two checks; the list of exit kinds was left empty for it when the
        // lines were read.
        if (asentar) {
            if (SinBaja(activos))
                return TResultadoAsiento::Rechazado;
            if (!activos.sinSalida.isEmpty()) {
                ui.error(QStringLiteral("Advertencia, Activo ") + activos.sinSalida +
                         QStringLiteral(", no se ha realizado salida de este tipo"));
                return TResultadoAsiento::Rechazado;
            }
        }
        // Applies in both directions: once an exit is confirmed, its reactivation can be neither
        // posted nor reversed.
        if (activos.confirmado) {
            ui.message(QStringLiteral("Activo ") + *activos.confirmado +
                       QStringLiteral(", ya tiene confirmacion de salida"));
            return TResultadoAsiento::Rechazado;
        }
        // A kind whose exit the register cannot undo would be stamped posted with nothing undone.
        if (!TiposActivos.contains(tipoSal)) {
            // This list is narrower than the one used for the exit check and the voucher: CO, LS
            // and ES belong to that one but are refused here.
            ui.error(QStringLiteral("El tipo de salida ") + tipoSal +
                     QStringLiteral(" no se puede reactivar, Verifique el Tipo del Documento"));
            return TResultadoAsiento::Rechazado;
        }
        if (!OrigenBodega(a))
            return TResultadoAsiento::Rechazado;
        if (asentar) { // each line written once: its accounted mark, its asset's values of the month and its
                       // write-off before the reactivation
            const auto delActivo = [](const char* columna, const char* expresion) {
                // The value is read from the asset by a subquery on the line's own MATID, so one
                // statement can mark all the lines. The bare expression is passed along as well in
                // delActivo.
                return TMarcaLinea{.columna = QString::fromLatin1(columna),
                                   .expresion = QStringLiteral("(SELECT ") + QLatin1String(expresion) +
                                                QStringLiteral(" FROM MATERIAL M WHERE M.MATID = DE.MATID)"),
                                   .ignorarFalla = false,
                                   .delActivo = QString::fromLatin1(expresion)};
            };
            // An asset with an exclusion date is marked "N", the same condition that keeps it out
            // of the voucher.
            std::vector<TMarcaLinea> marcas{delActivo("CONTABILIZADO", "IIF(M.FECEXCLUSION IS NULL, 'S', 'N')")};
            for (TMarcaLinea& m :
                 a.MarcasOrigen({{"RESPONS", "RESPONSABLE"}, {"ORIGEN", "SERVICIOID"}, {"ORIGENGC", "GCMATID"}}))
                marcas.push_back(std::move(m));
            // The write-off date, its value and the returned mark must be copied before the loop
            // below overwrites them on the asset; a reversal has no other source for them.
            marcas.push_back(delActivo("FEC_BAJAANT", "M.FEC_BAJA"));
            marcas.push_back(delActivo("BAJA_VALANT", "M.BAJA_VAL"));
            // A null mark is stored as "N", so after a reversal the asset holds "N" where it had
            // null.
            marcas.push_back(delActivo("REINTEGRADO", "IIF(M.REINTEGRADO IS NULL, 'N', M.REINTEGRADO)"));
            a.MarcarLineas(marcas);
        }
        motor.ActualizarCostoTotal(tr, transaid);
        struct Linea {
            QVariant matid, origen, respons, fecBaja, bajaVal, reintegrado;
        };
        // Read after the marks are written and completely before the updates start. When posting,
        // the rows hold the values just stored; when reversing, those left by the posting.
        std::vector<Linea> lineas;
        {
            db::Statement q(a.Empresa(),
                            QStringLiteral("SELECT MATID, ORIGEN, RESPONS, FEC_BAJAANT, BAJA_VALANT, "
                                           "REINTEGRADO FROM DETRANSA WHERE TRANSAID = ? ORDER BY DETRANSAID + 0"));
            q.bind(transaid);
            q.execute(tr);
            while (q.next())
                lineas.push_back({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5)});
        }
        a.Progreso(QStringLiteral("Asentando Reactivacion Salida"), QStringLiteral("Asentando Reactivacion Salida"),
                   static_cast<int>(lineas.size()) + 2);
        const bool importado = a.Encabezado(QStringLiteral("IMPORTADO")).toString().trimmed() == u"S";
        // An imported document gets no voucher, nor does one where no line counts as having a
        // balance without exclusion, since the voucher would have no lines to write.
        if (a.ConContable() && activos.conSaldoSinExclusion > 0 && !importado) {
            a.Avanzar(QStringLiteral("Generando Comprobante"));
            // Must stay ahead of the loop below, which sets to zero the depreciation that the
            // voucher credits.
            if (!comprobanteReactivacion({global, tr}, transaid, asentar, interactivo))
                return TResultadoAsiento::Rechazado;
        }
        a.Avanzar(QStringLiteral("Asentando Reactivacion de Salida"));
        const QVariant destino = a.Encabezado(QStringLiteral("DESTINO"));
        const QVariant recibe = a.Encabezado(QStringLiteral("RECIBE"));
        // Prepared once and bound again for each line; the markers are the date, the value, the
        // returned mark and the asset.
        db::Statement material(a.Empresa(), QStringLiteral("UPDATE MATERIAL SET FEC_BAJA = ?, BAJA_VAL = ?, "
                                                           "REINTEGRADO = ? WHERE MATID = ?"));
        for (const Linea& l : lineas) {
            a.Avanzar();
            // Posting moves the asset to the destination and the receiver of the header; a
            // reversal returns it to the service and the responsible person stored on the line.
            const QVariant servicio = asentar ? destino : l.origen;
            const QVariant responsable = asentar ? recibe : l.respons;
            // Both books get the same change, so that they agree on where the asset is. The
            // depreciation of the range is zeroed in either direction.
            for (const char* tabla : {"SALAJUSTES", "SALAJUSTESNIIF"}) {
                // Without a responsible person the column is left out of the update, so the
                // balance rows keep the one they have instead of being blanked.
                if (responsable.isNull() || responsable.toString().trimmed().isEmpty())
                    a.ActualizarRango(QLatin1String(tabla), QStringLiteral("DEPRECIACION = 0, SERVICIOID = ?"),
                                      {servicio}, l.matid);
                else
                    a.ActualizarRango(QLatin1String(tabla),
                                      QStringLiteral("DEPRECIACION = 0, SERVICIOID = ?, RESPONSABLE = ?"),
                                      {servicio, responsable}, l.matid);
            }
            // Posting clears the write-off date, sets its value to 0 and marks the asset as
            // returned. A reversal writes back the stored values, and a null write-off value stays
            // null instead of turning into 0.
            if (asentar)
                material.bind(QVariant(), 0.0, "S", l.matid);
            else
                material.bind(l.fecBaja, l.bajaVal.isNull() ? QVariant() : QVariant(Centavos(l.bajaVal.toDouble())),
                              l.reintegrado, l.matid);
            material.execute(tr);
        }
        a.Avanzar();
        // Only the accounted mark is cleared; the other values stored on the lines stay until the
        // next posting writes them again.
        if (!asentar)
            a.EjecutarSentencia(QStringLiteral("UPDATE DETRANSA SET CONTABILIZADO = NULL WHERE TRANSAID = ?"),
                                {transaid});
        // Comes after all the lines have been updated, so the document changes its posted state
        // only when nothing is left that could refuse it.
        a.MarcarAsentado();
        a.Avanzar();
        return TResultadoAsiento::Completado;
    }));
}

} // namespace

// Writes or removes only the voucher, in the caller's transaction and without the checks of the
// posting. An exit kind outside TiposSalida therefore gives a voucher that is opened and closed
// with no lines.
bool TMotorReactivacionSalida::GenerarComprobanteReactivacionSalida(db::Transaction& transaccion,
                                                                    const QString& transaId, bool asentar,
                                                                    bool interactivo) const {
    return comprobanteReactivacion({Estado(), transaccion}, transaId, asentar, interactivo);
}

// Runs the whole posting or its reversal; the engine from Frente() supplies the validation and the
// update of the total cost. False means that it was not completed.
bool TMotorReactivacionSalida::AsentarReactivacionSalida(const QString& transaid, bool asentar,
                                                         bool interactivo) const {
    return AsentarReactivacionSalidaEn(Estado(), Frente(), transaid, asentar, interactivo);
}
