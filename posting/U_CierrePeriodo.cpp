/*
 * Creates, locks and unlocks accounting months, with stored settings as the record of the last
 * created and the last locked period. The commands run their checks and a question before anything
 * is written. Locking passes through the voucher dialog: BloquearPeriodo sets the mode and shows
 * it, Aceptar runs the voucher builder and writes the lock, and BloquearPeriodo then rereads the
 * settings to decide whether CrearPeriodo follows. Periods are compared either as trimmed setting
 * text or as running month numbers, so both forms must stay consistent.
 */
#include "posting/U_CierrePeriodo.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "app/U_Periodo.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "posting/U_GlobalAC.h"

#include <QStringList>

namespace {

// Trimming matters because callers compare the result as text with flags such as "S" or with
// another setting; a padded value would otherwise count as different, and a blank one as filled.
QString variable(const TGlobalC& global, const char* clave) {
    return global.LeeVariable(QString::fromLatin1(clave)).trimmed();
}

// A period kept in two settings; a refusal with its message when either is missing or not a number.
std::optional<TPeriodo> periodoValido(const TGlobalC& global, const char* mes, const char* ano) {
    // The warning names both setting keys, so callers just return on an empty result and show no
    // message of their own.
    const std::optional<TPeriodo> periodo = TPeriodo::Leer(variable(global, mes), variable(global, ano));
    if (!periodo)
        interaction::service().warning(QStringLiteral("El periodo configurado en ") + QString::fromLatin1(mes) +
                                       QStringLiteral(" / ") + QString::fromLatin1(ano) +
                                       QStringLiteral(" no es válido, configure el periodo de actualización"));
    return periodo;
}

// Running month number, used for distances only. It makes the turn of the year an ordinary step:
// December 2024 gives 24300 and January 2025 gives 24301, a distance of 1.
int meses(const TPeriodo& p) {
    return p.Ano * 12 + p.Mes;
}

// The working period as a calendar month ("00" read as "01", "13" as "12").
std::optional<TPeriodo> periodoTrabajo(const TGlobalC& global) {
    return TPeriodo::Leer(global.PeriodoActual(), global.AnoTrabajo);
}

// The columns carried into a new month: accumulated ones add the last month's movement, month
// ones start at 0, attributes are copied.
const QStringList& movimientos() {
    // Each name stands for two columns, the month's own and the accumulated one with the prefix
    // "SA"; insertarPeriodo builds both from this list, so a name added here needs both columns in
    // both books.
    static const QStringList c = {QStringLiteral("AJUSTEXINF"),   QStringLiteral("AUMENTO"),
                                  QStringLiteral("DISMINUCION"),  QStringLiteral("AJUSTEADEP"),
                                  QStringLiteral("DEPRECIACION"), QStringLiteral("DETERIORO")};
    return c;
}

// One book's rows of the new month for every asset but 1, from its rows of the last created month.
void insertarPeriodo(db::Transaction& tr, const QString& tabla, const QString& valorCompra, bool conVenta,
                     const TPeriodo& nuevo, const TPeriodo& anterior) {
    // The two lists run in parallel: a column added to one needs its expression at the same place
    // in the other, since the INSERT matches them by position alone.
    QStringList destino = {QStringLiteral("MATID"), QStringLiteral("ANO"), QStringLiteral("MES")};
    QStringList origen = {QStringLiteral("M.MATID"), QStringLiteral("?"), QStringLiteral("?")};
    for (const QString& c : movimientos()) {
        destino << QStringLiteral("SA") + c << c;
        // The new accumulated value is the old one plus the old month's movement, and the month
        // restarts at zero: SADEPRECIACION 100 with DEPRECIACION 20 becomes 120 and 0. COALESCE
        // keeps one null from turning the whole sum null.
        origen << QStringLiteral("COALESCE(S.SA") + c + QStringLiteral(", 0) + COALESCE(S.") + c +
                      QStringLiteral(", 0)")
               << QStringLiteral("0");
    }
    QStringList atributos = {QStringLiteral("GCMATID"),    QStringLiteral("SERVICIOID"), QStringLiteral("RESPONSABLE"),
                             QStringLiteral("INACTIVO"),   QStringLiteral("ESTADO"),     QStringLiteral("UBICACIONID"),
                             QStringLiteral("ENSERVICIO"), QStringLiteral("LEASING"),    QStringLiteral("VUTIL")};
    // These two columns are requested for SALAJUSTES only; the call for the second book passes
    // false.
    if (conVenta)
        atributos << QStringLiteral("BIEN_VTA") << QStringLiteral("FECHABIEN_VTA");
    for (const QString& c : atributos) {
        destino << c;
        origen << QStringLiteral("S.") + c;
    }
    // Amounts fall back to 0, unlike the attributes above, which stay null when the asset has no
    // row in the earlier month.
    for (const QString& c : {QStringLiteral("SALVAMENTO"), valorCompra}) {
        destino << c;
        origen << QStringLiteral("COALESCE(S.") + c + QStringLiteral(", 0)");
    }
    // The LEFT JOIN starts from MATERIAL, so an asset without a row in the earlier month still
    // gets one in the new month. The year and month of S are tested in the ON clause because in
    // the WHERE clause they would drop those assets.
    db::Statement q(tr.attachment(), QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") +
                                         destino.join(QStringLiteral(", ")) + QStringLiteral(") SELECT ") +
                                         origen.join(QStringLiteral(", ")) +
                                         QStringLiteral(" FROM MATERIAL M LEFT JOIN ") + tabla +
                                         QStringLiteral(" S ON S.MATID = M.MATID AND S.ANO = ? AND S.MES = ? "
                                                        "WHERE M.MATID <> 1"));
    // Bound in the order the marks appear in the text: the new period fills the two in the select
    // list, the earlier one the two in the join.
    q.bind(nuevo.Ano, nuevo.MesTexto(), anterior.Ano, anterior.MesTexto());
    q.execute(tr);
}

// Writes the new month both as the last created period and as the working one. CrearPeriodo
// demands that the two pairs be equal, so they are saved together in the caller's transaction,
// which the caller commits.
void grabarPeriodoCreado(TGlobalC& global, db::Transaction& tr, const TPeriodo& nuevo) {
    global.GrabaVariable(tr, QStringLiteral("GAF_ULTPERIODOCREA"), nuevo.MesTexto());
    global.GrabaVariable(tr, QStringLiteral("GAF_ULTANOCREA"), nuevo.AnoTexto());
    global.GrabaVariable(tr, QStringLiteral("ULTPERIODO"), nuevo.MesTexto());
    global.GrabaVariable(tr, QStringLiteral("ULTANO"), nuevo.AnoTexto());
}

// The first two checks of the lock and the total voucher: the configuration and the locked period.
bool puedeComprobante(const TGlobalC& global, const TGLobalAC& motor) {
    return motor.ConfiguracionCompleta() && !global.PeriodoCerrado();
}

QString nombreMesTrabajo(const TGlobalC& global) {
    return TLib::NombreMes(global.PeriodoActual().toInt());
}

} // namespace

bool CrearPeriodo(TGlobalC& global, const TGLobalAC& motor, const TRefrescarPeriodo& refrescar) {
    if (!motor.ConfiguracionCompleta())
        return false;
    interaction::Service& ui = interaction::service();
    const QString mesCreado = variable(global, "GAF_ULTPERIODOCREA");
    const QString anoCreado = variable(global, "GAF_ULTANOCREA");
    // The working period is compared with the last created one as stored text, year and month
    // both. New rows are carried from the last created month, so creation starts only from there.
    if (variable(global, "ULTANO") != anoCreado || variable(global, "ULTPERIODO") != mesCreado) {
        ui.warning(QStringLiteral("No Es posible Crear Periodo, Debe estar Ubicado en el Ultimo Periodo Creado: ") +
                   TLib::NombreMes(mesCreado.toInt()) + QStringLiteral("-") + anoCreado);
        return false;
    }
    if (!ui.confirm(QStringLiteral("Esta Seguro/a de Crear nNuevo Periodo?"), interaction::Button::No))
        return false;
    // A lock counts only when both its month and its year are filled in. Otherwise the distance
    // below is measured from the update period in GAF_PERACTUALIZA and GAF_ANOACTUALIZA.
    const bool hayBloqueo =
        !variable(global, "GAF_PERIODOCERRADO").isEmpty() && !variable(global, "GAF_ANOCERRADO").isEmpty();
    const std::optional<TPeriodo> referencia = hayBloqueo
                                                   ? periodoValido(global, "GAF_PERIODOCERRADO", "GAF_ANOCERRADO")
                                                   : periodoValido(global, "GAF_PERACTUALIZA", "GAF_ANOACTUALIZA");
    const std::optional<TPeriodo> creado = periodoValido(global, "GAF_ULTPERIODOCREA", "GAF_ULTANOCREA");
    if (!referencia || !creado)
        return false;
    // Limits how far creation may run ahead of the reference month. With March as reference, May
    // as the last created month is 2 ahead and June may be created; once June exists the distance
    // is 3 and July is refused.
    if (meses(*creado) - meses(*referencia) >= 3) {
        ui.warning(QStringLiteral("La cantidad de periodos creados sin cerrar no debe ser mayor a 2, el Ultimo periodo "
                                  "cerrado es: ") +
                   TLib::NombreMes(referencia->Mes) + QStringLiteral(" - ") + referencia->AnoTexto());
        return false;
    }
    // December rolls into January of the next year: 2024-12 gives 2025-01, while 2024-05 gives
    // 2024-06.
    const TPeriodo nuevo = creado->Mes >= 12 ? TPeriodo{creado->Ano + 1, 1} : TPeriodo{creado->Ano, creado->Mes + 1};
    // Company type "O" keeps only the SALAJUSTES rows; every other value, an empty one included,
    // also gets rows in SALAJUSTESNIIF.
    const bool conNIIF = variable(global, "GAF_GTIPOEMPRESA") != u"O";
    try {
        interaction::ProgressRun progreso(QStringLiteral("Procesando Materiales Para Nuevo Periodo Fiscal"),
                                          QStringLiteral("Un momento por favor..."), 2);
        progreso.step();
        // Both books and the settings in one transaction: a failure leaves no row and no setting.
        db::Transaction tr(global.Datos().BDActual, global.Transaccion2);
        insertarPeriodo(tr, QStringLiteral("SALAJUSTES"), QStringLiteral("VALORCOMP"), true, nuevo, *creado);
        if (conNIIF)
            insertarPeriodo(tr, QStringLiteral("SALAJUSTESNIIF"), QStringLiteral("VALORCOMPNIIF"), false, nuevo,
                            *creado);
        grabarPeriodoCreado(global, tr, nuevo);
        tr.commit();
        progreso.step();
    } catch (const db::Error& e) {
        ui.error(e.message());
        return false;
    }
    // The in-memory periods move only after the commit, so a database error above returns with the
    // user still in the old month. They must be set before the refresh, which shows the current
    // period.
    global.UltPeriodoCrea = nuevo.MesTexto();
    global.UltAnoCrea = nuevo.AnoTexto();
    global.MesTrabajo = nuevo.MesTexto();
    global.AnoTrabajo = nuevo.AnoTexto();
    if (refrescar)
        refrescar();
    ui.information(QStringLiteral("Periodo Creado Con Exito!!"));
    return true;
}

void DesbloquearPeriodo(TGlobalC& global, const TGLobalAC& motor, const TRefrescarPeriodo& refrescar) {
    if (!motor.ConfiguracionCompleta())
        return;
    interaction::Service& ui = interaction::service();
    const std::optional<TPeriodo> trabajo = periodoTrabajo(global);
    // Only the last locked month can be reopened, and the user must be working in it. Moving the
    // lock back from an earlier month would open several months at once.
    if (!trabajo || trabajo->MesTexto() != variable(global, "GAF_PERIODOCERRADO") ||
        trabajo->AnoTexto() != variable(global, "GAF_ANOCERRADO")) {
        ui.warning(QStringLiteral("El año y periodo actuales, debe ser el ultimo periodo cerrado"));
        return;
    }
    // The voucher is looked for only when locking could have produced one: with GAF_COMPDEPRE at
    // "S" Aceptar writes the lock alone, and without accounting integration there is no accounting
    // database to ask.
    if (variable(global, "GAF_COMPDEPRE") != u"S" && variable(global, "GAF_INTEGRACONTA") == u"S") {
        // The path is kept per year, with the working year appended to the key, as in
        // GAF_RUTACONTA2024.
        if (global.LeeVariable(QStringLiteral("GAF_RUTACONTA") + global.AnoTrabajo).trimmed().isEmpty()) {
            ui.warning(QStringLiteral("Debe configurar la Ruta de Contabilidad!!"));
            return;
        }
        if (!global.ConectarContable()) {
            ui.warning(QStringLiteral("No se pudo desbloquear periodo, verificar la integracion contable"));
            return;
        }
        db::Attachment& contable = global.Datos().BDContable;
        // The month's voucher under any prefix; the area vouchers of a split carry the same number.
        const QVariant prefijo = contable.scalar(
            QStringLiteral("SELECT FIRST 1 CODPREFIJO FROM MOVI WHERE CODCOMP = 'CC' AND NUMERO = ? ORDER BY MOVID"),
            {QVariant(QStringLiteral("ACTDEP") + trabajo->MesTexto())});
        // Closed before the result is judged, so neither the refusal nor the question below waits
        // on the user with the accounting connection open.
        contable.close();
        if (!prefijo.isNull()) {
            ui.warning(QStringLiteral("No Fue Posible desbloquear periodo, debe borrar el comprobante de "
                                      "depreciacion: CC ") +
                       prefijo.toString().trimmed() + QStringLiteral(" ACTDEP") + trabajo->MesTexto());
            return;
        }
    }
    if (!ui.confirm(QStringLiteral("Está seguro(a) de abrir el periodo actual ") + TLib::NombreMes(trabajo->Mes) +
                        QStringLiteral("? "),
                    interaction::Button::No))
        return;
    // The lock is a single boundary, not a mark on each month: reopening a month means naming the
    // month before it as the last locked one.
    const TPeriodo anterior = trabajo->Anterior();
    db::Transaction tr(global.Datos().BDActual);
    global.GrabaVariable(tr, QStringLiteral("GAF_PERIODOCERRADO"), anterior.MesTexto());
    global.GrabaVariable(tr, QStringLiteral("GAF_ANOCERRADO"), anterior.AnoTexto());
    tr.commit();
    global.PerCerrado = anterior.MesTexto();
    global.AnoCerrado = anterior.AnoTexto();
    if (refrescar)
        refrescar();
    ui.information(QStringLiteral("Proceso finalizado exitosamente"));
}

// Adapts the engine to the set of functions the dialog calls. Every function holds a reference or
// pointer to the engine, so the engine must outlive the returned object and any copy of it.
TGeneradoresComprobante TGeneradoresComprobante::DelMotor(TGLobalAC& motor) {
    using C = TGLobalAC::TCondicionComprobante;
    TGeneradoresComprobante g;
    // Translates the engine's enumeration into the dialog's own. The failed case leaves the switch
    // and shares the final return, so a value outside the three also counts as failed.
    g.condiciones = [&motor] {
        switch (motor.CondicionesComprobanteDepreciacion()) {
        case C::Lista:
            return Condicion::Lista;
        case C::Abandonada:
            return Condicion::Abandonada;
        case C::Fallida:
            break;
        }
        return Condicion::Fallida;
    };
    // These are fields of the engine, not arguments of the builders, so they keep their values
    // until the next call.
    g.exportacion = [&motor](bool exportar, const QString& archivo) {
        motor.ExportarPlano = exportar;
        motor.ArchivoPlano = archivo;
    };
    using std::placeholders::_1, std::placeholders::_2, std::placeholders::_3, std::placeholders::_4;
    g.gobierno = std::bind(&TGLobalAC::GenerarComprobanteDepreciacion, &motor, _1, _2, _3, _4);
    g.privada = std::bind(&TGLobalAC::GenerarComprobanteDepreciacionNIIF, &motor, _1, _2, _3, _4);
    g.uso = std::bind(&TGLobalAC::GenerarComprobanteDepreciacionUso, &motor, _1, _2, _3, _4);
    g.total = std::bind(&TGLobalAC::GenerarComprobanteDepreciacionTotal, &motor, _1, _2, _3);
    return g;
}

TComprobanteDepreciacion::TComprobanteDepreciacion(TGlobalC& global, TGeneradoresComprobante generadores)
    : m_global(global), m_generadores(std::move(generadores)) {}

// "ACTDEP" plus the month is also the number DesbloquearPeriodo searches for; changing the stem
// here without changing it there would let a month be reopened while its voucher still exists.
QString TComprobanteDepreciacion::NumeroInicial() const {
    return (Modo == TModoComprobante::Total ? QStringLiteral("ACTDET") : QStringLiteral("ACTDEP")) +
           TLib::CerosIzq(m_global.MesTrabajo.toInt(), 2);
}

// The result tells the dialog whether to close, not whether the work succeeded: a failed builder,
// an export and a database error also return true. Only a stop at the gates returns false, so that
// the user can try again.
bool TComprobanteDepreciacion::Aceptar(const QString& prefijo, const QString& numero, bool exportar) {
    interaction::Service& ui = interaction::service();
    // Set on each acceptance, whatever the mode, so an export chosen earlier does not carry over
    // into this run.
    if (m_generadores.exportacion)
        m_generadores.exportacion(exportar, numero);
    const QString mes = m_global.MesTrabajo;
    try {
        if (Modo == TModoComprobante::Total) {
            // Three outcomes: no value keeps the dialog open, true reports success, and false
            // reports warnings but still closes it.
            const std::optional<bool> hecho = m_generadores.total(prefijo, numero, mes);
            if (!hecho)
                return false;
            ui.warning(*hecho ? QStringLiteral("Operacion Terminada con Exito")
                              : QStringLiteral("Ocurrieron Advertencias"));
            return true;
        }
        // With this setting at "S" the month is locked without a voucher, so the transaction
        // covers the company database alone and the gates are not asked.
        if (variable(m_global, "GAF_COMPDEPRE") == u"S") {
            db::Transaction tr(m_global.Datos().BDActual);
            grabarBloqueo(tr);
            tr.commit();
        } else {
            switch (m_generadores.condiciones()) {
            case TGeneradoresComprobante::Condicion::Abandonada:
                return false;
            case TGeneradoresComprobante::Condicion::Fallida:
                return true;
            case TGeneradoresComprobante::Condicion::Lista:
                break;
            }
            // False means that nothing was locked, through a failed builder or an export, so the
            // success message below is skipped.
            if (!bloquearConComprobante(prefijo, numero, exportar))
                return true;
        }
    } catch (const db::Error& e) {
        ui.error(e.message());
        return true;
    }
    ui.warning(QStringLiteral("Operacion Terminada con Exito"));
    return true;
}

bool TComprobanteDepreciacion::bloquearConComprobante(const QString& prefijo, const QString& numero, bool exportar) {
    const QString tipo = variable(m_global, "GAF_GTIPOEMPRESA");
    // Type "P" takes the private builder and "E" the one for use; anything else, including an
    // empty type, falls to the government one.
    const TGeneradoresComprobante::Generador& generador =
        tipo == u"P" ? m_generadores.privada : (tipo == u"E" ? m_generadores.uso : m_generadores.gobierno);
    // The voucher and the lock in one transaction over both databases: one two-phase commit keeps
    // both or neither.
    db::Transaction tr(m_global.Datos().BDActual, m_global.Datos().BDContable);
    // The builder stands first in the condition so that it also runs for an export. An export then
    // leaves without a commit, and neither voucher nor lock is kept.
    if (!generador(tr, prefijo, numero, m_global.MesTrabajo) || exportar)
        return false;
    grabarBloqueo(tr);
    tr.commit();
    return true;
}

// Leaves the commit to the caller, which lets the lock share the voucher's transaction or stand in
// one of its own.
void TComprobanteDepreciacion::grabarBloqueo(db::Transaction& transaccion) {
    const QString mes = m_global.PeriodoActual();
    m_global.GrabaVariable(transaccion, QStringLiteral("GAF_PERIODOCERRADO"), mes);
    m_global.GrabaVariable(transaccion, QStringLiteral("GAF_ANOCERRADO"), m_global.AnoTrabajo);
    m_global.PerCerrado = mes;
    m_global.AnoCerrado = m_global.AnoTrabajo;
}

void BloquearPeriodo(TGlobalC& global, const TGLobalAC& motor, TComprobanteDepreciacion& dialogo,
                     const std::function<void()>& mostrar, const TRefrescarPeriodo& refrescar) {
    if (!puedeComprobante(global, motor))
        return;
    interaction::Service& ui = interaction::service();
    const std::optional<TPeriodo> cerrado = periodoValido(global, "GAF_PERIODOCERRADO", "GAF_ANOCERRADO");
    const std::optional<TPeriodo> trabajo = periodoTrabajo(global);
    if (!cerrado || !trabajo)
        return;
    // Months are locked in sequence. With April locked, May is 1 ahead and passes, while June is 2
    // ahead and is refused until May is locked.
    if (meses(*trabajo) - meses(*cerrado) > 1) {
        ui.warning(QStringLiteral("El Año y Periodo Anteriores Deben Estar Cerrados Para Realizar el Comprobante de "
                                  "Depreciación"));
        return;
    }
    if (!ui.confirm(QStringLiteral("Está seguro de generar Comprobante de Depreciación para el mes de ") +
                    nombreMesTrabajo(global) + QStringLiteral(" este proceso cerrará el periodo automáticamente")))
        return;
    // A true result stops the command here, before the dialog is shown.
    if (motor.VerificarDepreciacionCalculada())
        return;
    // The same dialog object serves both voucher commands, so the mode is set before each showing;
    // NumeroInicial and Aceptar both read it.
    dialogo.Modo = TModoComprobante::Depreciacion;
    mostrar();
    if (refrescar)
        refrescar();
    // `mostrar` returns nothing, so the outcome is read from the settings. If May was the last
    // created month and is now locked, no open month remains and June is offered; CrearPeriodo
    // repeats its own checks and asks its own question.
    if (variable(global, "GAF_PERIODOCERRADO") == variable(global, "GAF_ULTPERIODOCREA") &&
        variable(global, "GAF_ANOCERRADO") == variable(global, "GAF_ULTANOCREA"))
        CrearPeriodo(global, motor, refrescar);
}

// Shares the configuration and lock checks with BloquearPeriodo but not the sequence or
// depreciation checks, and no period is created afterwards.
void ComprobanteDepreciacionTotal(TGlobalC& global, const TGLobalAC& motor, TComprobanteDepreciacion& dialogo,
                                  const std::function<void()>& mostrar) {
    if (!puedeComprobante(global, motor))
        return;
    if (!interaction::service().confirm(
            QStringLiteral("Está Seguro de Generar Comprobante de Depreciación Total para el Mes de ") +
            nombreMesTrabajo(global) + QStringLiteral(" ?")))
        return;
    dialogo.Modo = TModoComprobante::Total;
    mostrar();
}
