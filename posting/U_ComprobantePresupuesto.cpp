/*
 * Decides whether a voucher may be posted or reversed under budget and withholding control, and
 * sets or clears its FECASENT stamp. AsentarComprobantePresupuesto drives the work: it reads the
 * header, runs the checks in a fixed order and stops at the first refusal, so the stamp is written
 * after the checks have passed. The helpers read through the caller's transaction, which makes
 * them see the sign flips and totals written earlier in the same run. A refusal comes back as
 * false, except a denied budget authorisation, which throws. ReglaRetencion holds the withholding
 * rules as a plain function, shared by the posting check and by the single-line check
 * ValidarRetencionesTercero.
 */
#include "posting/U_ComprobantePresupuesto.h"

#include "app/U_Autorizacion.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/data/Errors.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "posting/U_CabeceraComprobante.h"

#include <QRegularExpression>

#include <cmath>
#include <optional>
#include <vector>

namespace {

const QString kSi = QStringLiteral("S");
// Signed amount of a line: a debit counts as plus, anything else as minus, so a debit of 100 and a
// credit of 30 add up to 70. The expression names the alias D, so a query that embeds it must
// alias DEMOVI as D.
const QString kNetoLinea = QStringLiteral("CASE WHEN D.TIPOCD = 'D' THEN D.VALORTRA ELSE -D.VALORTRA END");

// A null variant becomes an empty string, which lets callers test isEmpty() for both "no value"
// and "blanks only".
QString Texto(const QVariant& v) {
    return v.toString().trimmed();
}

// How the budget of an account is keyed, and so how its lines and budget rows are matched.
enum class ClavePresupuesto { Centro, AreaComprobante, AreaLinea };

// Picks the key from the budget type and two settings. Type 0 or GMANAREA off gives the cost
// centre; with GMANAREA on, GAREAADMMULNIVEL decides between the area of the voucher header and
// the area of each line. For example type 1, GMANAREA "S" and GAREAADMMULNIVEL "N" gives
// AreaComprobante.
ClavePresupuesto ClaveDePresupuesto(const TGlobalC& global, const db::Transaction& tr, int tipoPresupuesto) {
    if (tipoPresupuesto == 0 || global.LeeVariableContable(tr, QStringLiteral("GMANAREA")) != kSi)
        return ClavePresupuesto::Centro;
    if (global.LeeVariableContable(tr, QStringLiteral("GAREAADMMULNIVEL")) != kSi)
        return ClavePresupuesto::AreaComprobante;
    return ClavePresupuesto::AreaLinea;
}

// One account's budget position. Despite its name, total is what remains after posted lines and
// this voucher, so a negative total means the budget is exceeded.
struct FilaPresupuesto {
    QString codigo;
    double presupuesto = 0;
    double total = 0;
};

// Every account of class 5 or 7 of the voucher that has a budget row for the branch and the key,
// in code order: the month's budget and what is left of it once the branch's posted lines of the
// month and this voucher's are taken.
std::vector<FilaPresupuesto> FilasPresupuesto(TGlobalC& global, db::Transaction& tr, const QString& movId,
                                              ClavePresupuesto clave, const QString& mes) {
    // Columns of the key: this voucher's line, a posted line, the budget row.
    QString linea, publicada, presupuesto;
    // The three columns must describe the same key, since the SQL equates them with one another.
    // With AreaComprobante the key comes from the voucher header (M, M2), so a voucher's lines all
    // share one key and are grouped by account alone.
    switch (clave) {
    case ClavePresupuesto::Centro:
        linea = QStringLiteral("D.CENID");
        publicada = QStringLiteral("D2.CENID");
        presupuesto = QStringLiteral("B.CENID");
        break;
    case ClavePresupuesto::AreaComprobante:
        linea = QStringLiteral("M.AREADID");
        publicada = QStringLiteral("M2.AREADID");
        presupuesto = QStringLiteral("B.AREADID");
        break;
    case ClavePresupuesto::AreaLinea:
        linea = QStringLiteral("D.AREADID");
        publicada = QStringLiteral("D2.AREADID");
        presupuesto = QStringLiteral("B.AREADID");
        break;
    }
    // The month's columns (the month was checked to be "01" to "12"); an empty one counts as 0.
    const QString montoMes = QStringLiteral("(COALESCE(B.PRDB") + mes + QStringLiteral(", 0) - COALESCE(B.PRCR") + mes +
                             QStringLiteral(", 0))");
    // The inner query L nets this voucher per account and key, and the correlated sum adds the
    // posted lines of the branch and month for that same pair. A voucher whose FECASENT is null is
    // outside the posted sum, so its lines count once, through L. With a budget of 1000, posted
    // lines of 700 and a voucher net of 400, the third column is 1000 - (400 + 700) = -100. A null
    // key equals nothing in SQL, so such lines drop out of the join.
    const QString sql =
        QStringLiteral("SELECT P.CODIGO, ") + montoMes + QStringLiteral(", ") + montoMes +
        QStringLiteral(" - (L.NETO + COALESCE((SELECT SUM(CASE WHEN D2.TIPOCD = 'D' THEN D2.VALORTRA ELSE "
                       "-D2.VALORTRA END) FROM DEMOVI D2 JOIN MOVI M2 ON M2.MOVID = D2.MOVID "
                       "WHERE M2.FECASENT IS NOT NULL AND M2.SUCID = ? AND M2.PERIODO = ? AND D2.PUCID = L.PUCID "
                       "AND ") +
        publicada + QStringLiteral(" = L.CLAVE), 0)) FROM (SELECT D.PUCID, ") + linea +
        QStringLiteral(" AS CLAVE, SUM(") + kNetoLinea +
        QStringLiteral(") AS NETO FROM DEMOVI D JOIN MOVI M ON M.MOVID = D.MOVID WHERE D.MOVID = ? GROUP BY "
                       "D.PUCID, ") +
        linea +
        QStringLiteral(") L JOIN PLANCUENTAS P ON P.PUCID = L.PUCID JOIN PRESUPUESTO B ON B.PUCID = L.PUCID AND "
                       "B.SUCID = ? AND ") +
        presupuesto + QStringLiteral(" = L.CLAVE WHERE P.CODIGO LIKE '5%.%' OR P.CODIGO LIKE '7%.%' ORDER BY P.CODIGO");
    db::Statement q(TDatosC::BaseComprobantes(tr), sql);
    // The values follow the order of the question marks in the text: branch and period of the
    // posted lines, then the voucher, then the branch of the budget row. Moving a piece of the SQL
    // means moving its value here too. The month appears twice in different roles, bound here as
    // PERIODO and pasted above as part of the column names, which cannot be bound.
    q.bind(global.Sucursal, mes, movId, global.Sucursal);
    q.execute(tr);
    std::vector<FilaPresupuesto> filas;
    while (q.next())
        filas.push_back(
            {q.asString(0).trimmed(), q.isNull(1) ? 0.0 : q.asDouble(1), q.isNull(2) ? 0.0 : q.asDouble(2)});
    return filas;
}

// Every account over its budget is asked about and needs the user's right or a
// supervisor's authorisation, recorded in the accounting log. False when the user says No.
bool ControlarPresupuesto(TGlobalC& global, db::Transaction& tr, const QString& movId) {
    interaction::Service& ui = interaction::service();
    bool esEntero = false;
    // toInt reports failure through esEntero, so an empty or non-numeric setting is told apart
    // from a real 0. That matters because 0 is a valid type, the cost centre key.
    const int tipo = global.LeeVariableContable(tr, QStringLiteral("GTIPOPRESU")).trimmed().toInt(&esEntero);
    if (!esEntero) {
        ui.warning(QStringLiteral("El control de presupuesto requiere que el parámetro GTIPOPRESU de la contabilidad "
                                  "sea un número entero (0 = presupuesto por centro de costo)"));
        return false;
    }
    // The rows are loaded completely before the first question, so no query is left half read
    // while a dialog waits for the user.
    const std::vector<FilaPresupuesto> filas =
        FilasPresupuesto(global, tr, movId, ClaveDePresupuesto(global, tr, tipo), global.MesTrabajo);
    for (const FilaPresupuesto& f : filas) {
        // Both conditions are needed: a remainder of -100 on a budget of 1000 is asked about,
        // while the same remainder on a budget of 0 passes without a question.
        if (!(f.total < 0 && f.presupuesto > 0))
            continue;
        // A No refuses the whole voucher, even when overruns of earlier accounts in the list were
        // already accepted.
        if (!ui.confirm(QStringLiteral(" El valor de la Operación Supera el montó presupuestado para la cuenta ") +
                        QStringLiteral("\n\rDesea Autorizar la Operación ")))
            return false;
        // The user's own right is tested first, so the supervisor dialog appears only when it is
        // lacking. A denied authorisation leaves by exception, unlike the plain No above, so
        // callers must be ready for both exits.
        if (!global.TienePermisoContable(QStringLiteral("XB4"), false) &&
            !AutorizarOperacion(global, QStringLiteral("Autorizar Configuración"), QStringLiteral("Contraseña"),
                                QStringLiteral("Autorizar el sobrepaso del monto de una Cuenta"), QStringLiteral("T")))
            throw data::Abort();
        // Logged for each accepted account, whether the user's own right or a supervisor allowed
        // it.
        global.GrabarLogContable(QStringLiteral("000"),
                                 QStringLiteral("Autorización de sobrepasar tope de presupuesto para la cuenta  ") +
                                     f.codigo);
    }
    return true;
}

// A value of the accounting database read in the caller's transaction (null when no row).
QVariant Valor(db::Transaction& tr, const QString& sql, const QVariant& parametro) {
    db::Statement q(TDatosC::BaseComprobantes(tr), sql);
    q.set(0, parametro);
    q.execute(tr);
    // The result is null both when there is no row and when the column itself is null; callers
    // treat the two alike. Only the first row is used.
    const QVariant v = q.next() ? q.value(0) : QVariant();
    q.close();
    return v;
}

// Values are bound by position, so the list must follow the order of the question marks in the
// SQL.
void Ejecutar(db::Transaction& tr, const QString& sql, const QVariantList& valores) {
    db::Statement q(TDatosC::BaseComprobantes(tr), sql);
    for (int i = 0; i < valores.size(); ++i)
        q.set(i, valores.at(i));
    q.execute(tr);
}

// The inactive accounts of the voucher, in code order; empty when there are none.
QStringList CuentasInactivas(db::Transaction& tr, const QString& movId) {
    // DISTINCT lists an account once however many lines use it. The inner join leaves out lines
    // whose account has no PLANCUENTAS row; those still reach LineasAgrupadas, which uses a left
    // join.
    db::Statement q(TDatosC::BaseComprobantes(tr),
                    QStringLiteral("SELECT DISTINCT P.CODIGO FROM DEMOVI D JOIN PLANCUENTAS P ON P.PUCID = D.PUCID "
                                   "WHERE D.MOVID = ? AND P.INACTIVA = 'S' ORDER BY P.CODIGO"));
    q.bind(movId);
    q.execute(tr);
    QStringList codigos;
    while (q.next())
        codigos << q.asString(0).trimmed();
    return codigos;
}

// The net of the memorandum accounts (classes 8 and 9), summed in hundredths.
double SaldoCuentasOrden(db::Transaction& tr, const QString& movId) {
    const QVariant saldo = Valor(tr,
                                 QStringLiteral("SELECT SUM((") + kNetoLinea +
                                     QStringLiteral(") * 100) / 100 FROM DEMOVI D JOIN PLANCUENTAS P ON P.PUCID = "
                                                    "D.PUCID WHERE D.MOVID = ? AND (P.CODIGO LIKE '8%' OR P.CODIGO "
                                                    "LIKE '9%')"),
                                 movId);
    // SUM over no rows is null, so a voucher without memorandum accounts gives 0 and counts as
    // balanced.
    return saldo.isNull() ? 0.0 : saldo.toDouble();
}

// The unbalanced voucher listed in the warnings file: appended to a batch's open file, or
// in a file of its own opened in the text editor. False when the file cannot be made.
bool ListarDesbalanceado(TGlobalC& global, db::Transaction& tr, const QString& movId,
                         const TCabeceraComprobante& cabecera) {
    // Whether the file was already open decides who owns it. A batch's file is left open for the
    // vouchers that follow; a file opened here is also closed and shown here.
    const bool enLote = global.AdvertenciasAbiertas();
    if (!enLote && !global.AbrirAdvertencias())
        return false;
    global.EscribirAdvertencia(QStringLiteral("Comprobante de contabilidad : ") + cabecera.Nombre());
    global.EscribirAdvertencia(QString());
    global.EscribirAdvertencia(QStringLiteral("    CUENTA        | TIPO |          VALOR"));
    global.EscribirAdvertencia(QStringLiteral("--------------------------------------------"));
    // The left join keeps lines whose account is missing from the chart, since leaving them out
    // would hide part of the imbalance. Ordering by DMVID keeps the sequence of the lines'
    // identifiers.
    db::Statement q(TDatosC::BaseComprobantes(tr),
                    QStringLiteral("SELECT P.CODIGO, D.TIPOCD, D.VALORTRA FROM DEMOVI D LEFT JOIN PLANCUENTAS P ON "
                                   "P.PUCID = D.PUCID WHERE D.MOVID = ? ORDER BY D.DMVID"));
    q.bind(movId);
    q.execute(tr);
    while (q.next())
        global.EscribirAdvertencia(
            TLib::PadR(q.asString(0).trimmed(), u' ', 22) + q.asString(1).trimmed() + QStringLiteral("   ") +
            TLib::PadL(TLib::FormatoNumero(QStringLiteral("###,###,###,##0.00"), q.isNull(2) ? 0.0 : q.asDouble(2)),
                       u' ', 18));
    if (enLote)
        return true;
    global.CerrarAdvertencias();
    global.MostrarArchivoAdvertencias();
    return true;
}

// One row of the voucher's grouped lines, with what the line checks need of its account and
// third party.
struct LineaAgrupada {
    // Carries only what ValidarLineas needs, so that the rules can run over a finished list
    // instead of an open query.
    QString codigo;
    QVariant pucId;
    QString tipoCD;
    QVariant terId;
    QString areaCuenta; // PLANCUENTASSELF.AREADID
    QString retTipo;
    QChar regimenTercero;
};

std::vector<LineaAgrupada> LineasAgrupadas(db::Transaction& tr, const QString& movId, bool porAreaLinea) {
    // One list serves both GROUP BY and ORDER BY. Grouping folds repeated lines into one check,
    // and the ordering, by account code first, makes the refusal shown the same from run to run. A
    // column added to the SELECT must be added here as well. The line's area splits the groups
    // only when areas are kept per line.
    const QString grupo = QStringLiteral("P.CODIGO, D.PUCID, D.TIPOCD, D.TERID, D.CENID") +
                          (porAreaLinea ? QStringLiteral(", D.AREADID") : QString()) +
                          QStringLiteral(", S.AREADID, P.RETTIPO, T.REGSIMPLIF, T.AUTORRETEN, T.TEREXENTO, "
                                         "T.GRANCONTRI");
    db::Statement q(TDatosC::BaseComprobantes(tr),
                    QStringLiteral("SELECT P.CODIGO, D.PUCID, D.TIPOCD, D.TERID, S.AREADID, P.RETTIPO, "
                                   "T.REGSIMPLIF, T.AUTORRETEN, T.TEREXENTO, T.GRANCONTRI FROM DEMOVI D "
                                   "LEFT JOIN PLANCUENTAS P ON P.PUCID = D.PUCID "
                                   "LEFT JOIN PLANCUENTASSELF S ON S.PUCID = D.PUCID "
                                   "LEFT JOIN TERCEROSSELF T ON T.TERID = D.TERID WHERE D.MOVID = ? GROUP BY ") +
                        grupo + QStringLiteral(" ORDER BY ") + grupo);
    q.bind(movId);
    q.execute(tr);
    std::vector<LineaAgrupada> lineas;
    while (q.next())
        lineas.push_back({q.asString(0).trimmed(), q.value(1), q.asString(2).trimmed(), q.value(3),
                          q.asString(4).trimmed(), q.asString(5).trimmed(),
                          RegimenTributario(q.asString(6), q.asString(7), q.asString(8), q.asString(9))});
    return lineas;
}

// The regime of the third party whose tax number is the given one ("C" when there is none).
QChar RegimenDeNit(db::Transaction& tr, const QString& nit) {
    // A blank tax number answers "C" at once, without a query. An unknown number ends in the same
    // value further down.
    if (nit.trimmed().isEmpty())
        return u'C';
    db::Statement q(TDatosC::BaseComprobantes(tr),
                    QStringLiteral("SELECT S.REGSIMPLIF, S.AUTORRETEN, S.TEREXENTO, S.GRANCONTRI FROM TERCEROS T "
                                   "LEFT JOIN TERCEROSSELF S ON S.TERID = T.TERID WHERE T.NIT = ?"));
    q.bind(nit.trimmed());
    q.execute(tr);
    const QChar r = q.next() ? RegimenTributario(q.asString(0), q.asString(1), q.asString(2), q.asString(3)) : u'C';
    q.close();
    return r;
}

// The first refusal among the grouped lines, shown once the progress window is closed.
std::optional<QString> ValidarLineas(TGlobalC& global, db::Transaction& tr, const QString& movId,
                                     const TCabeceraComprobante& cabecera) {
    const bool areaPorLinea = global.LeeVariable(QStringLiteral("GAREAADMMULNIVEL")) == kSi;
    const std::vector<LineaAgrupada> lineas = LineasAgrupadas(tr, movId, areaPorLinea);
    // The account's area is compared with the area of the header, which only makes sense when
    // areas are not kept per line.
    const bool controlArea = global.LeeVariableContable(tr, QStringLiteral("GMANAREA")) == kSi && !areaPorLinea;
    // Withholding rules need both the setting and a voucher of code FC; on other vouchers the loop
    // checks just the accounts and areas.
    const bool retenciones =
        global.LeeVariableContable(tr, QStringLiteral("GVALRETXTER")) == kSi && cabecera.codComp == u"FC";
    const QString areaComprobante = Texto(cabecera.areadId);
    interaction::ProgressRun progreso(QStringLiteral("Validando Comprobante..."), QString(),
                                      static_cast<int>(lineas.size()));
    // The company's regime is the same for all lines, so it is looked up once before the loop.
    const QChar regimenEmpresa = RegimenDeNit(tr, global.LeeVariableContable(tr, QStringLiteral("GNITTEREMP")));
    for (const LineaAgrupada& l : lineas) {
        progreso.step();
        // An auxiliary account is recognised by the dot in its code: "5105.05" passes and "5105"
        // is refused. This comes first, so the later rules see auxiliary accounts only.
        if (!l.codigo.contains(u'.'))
            return QStringLiteral(" La Cuenta ") + l.codigo + QStringLiteral(" No es Auxiliar");
        // An account with no area of its own accepts any voucher area; the CODAREAD lookup runs
        // only to word the refusal.
        if (controlArea && !l.areaCuenta.isEmpty() && l.areaCuenta != areaComprobante)
            return QStringLiteral("El Area Administrativa ") +
                   Texto(Valor(tr, QStringLiteral("SELECT CODAREAD FROM AREAD WHERE AREADID = ?"), cabecera.areadId)) +
                   QStringLiteral(" no se permite para la Cuenta ") + l.codigo;
        // Debit lines are exempt from the withholding rules, whatever the account's RETTIPO.
        if (retenciones && l.tipoCD == u"C") {
            const QString regla = ReglaRetencion(l.regimenTercero, l.retTipo, regimenEmpresa);
            if (!regla.isEmpty())
                return regla;
        }
    }
    return std::nullopt;
}

} // namespace

QChar RegimenTributario(const QString& regSimplif, const QString& autorreten, const QString& terExento,
                        const QString& granContri) {
    // The first flag set to "S" wins, so the order of these tests is the rule itself. A third
    // party flagged both AUTORRETEN and GRANCONTRI is "A", and the large-taxpayer rule does not
    // reach it.
    if (regSimplif.trimmed() == kSi)
        return u'S';
    if (autorreten.trimmed() == kSi)
        return u'A';
    if (terExento.trimmed() == kSi)
        return u'E';
    if (granContri.trimmed() == kSi)
        return u'G';
    return u'C';
}

// The supplier's regime is tested before the company's, and the first broken rule supplies the
// text. Each rule needs kind "R" or "I", so an account of another or empty kind always gives an
// empty result. For example, supplier "G" with kind "I" is refused in a company "C", yet accepted
// in a company "A".
QString ReglaRetencion(QChar proveedor, const QString& tipoRetencion, QChar empresa) {
    const QString tipo = tipoRetencion.trimmed();
    const bool fuente = tipo == u"R";
    const bool iva = tipo == u"I";
    if (proveedor == u'A' || proveedor == u'E') {
        const QString etiqueta = proveedor == u'A' ? QStringLiteral("Autorretenedor") : QStringLiteral("Exento");
        if (fuente)
            return QStringLiteral(" Proveedor es ") + etiqueta +
                   QStringLiteral(", No se le Aplica Retención en la Fuente!!!");
        if (iva)
            return QStringLiteral(" Proveedor es ") + etiqueta +
                   QStringLiteral(", No se le Aplica Retención del I.V.A !!!");
    }
    if (proveedor == u'G' && iva && (empresa == u'G' || empresa == u'C'))
        return QStringLiteral(" Proveedor es Gran Contribuyente, No Aplica Retención del I.V.A !!!");
    // These two rules ignore the supplier's regime. A supplier "G" with kind "I" in a company "S"
    // gets past the rule above and is caught here.
    if (empresa == u'S' && iva)
        return QStringLiteral(" Empresa Regimen Simplificado, No puede Aplicar Retención del I.V.A !!!");
    if (empresa == u'S' && fuente)
        return QStringLiteral(" Empresa Regimen Simplificado, No puede Aplicar Retención en la Fuente !!!");
    return {};
}

// Checks one third party and account pair directly, without a voucher and without testing the side
// of the line; the caller must pass credit lines only. A third party without a TERCEROSSELF row
// counts as "C", and an account without a PLANCUENTAS row has no withholding kind, so it passes.
bool ValidarRetencionesTercero(TGlobalC& /*global*/, db::Transaction& tr, const QVariant& terId, const QVariant& pucId,
                               QChar regimenEmpresa) {
    db::Statement q(TDatosC::BaseComprobantes(tr),
                    QStringLiteral("SELECT REGSIMPLIF, AUTORRETEN, TEREXENTO, GRANCONTRI FROM TERCEROSSELF WHERE "
                                   "TERID = ?"));
    q.bind(terId);
    q.execute(tr);
    const QChar proveedor =
        q.next() ? RegimenTributario(q.asString(0), q.asString(1), q.asString(2), q.asString(3)) : u'C';
    q.close();
    const QString tipo = Texto(Valor(tr, QStringLiteral("SELECT RETTIPO FROM PLANCUENTAS WHERE PUCID = ?"), pucId));
    const QString regla = ReglaRetencion(proveedor, tipo, regimenEmpresa);
    if (regla.isEmpty())
        return true;
    interaction::service().warning(regla);
    return false;
}

bool AsentarComprobantePresupuesto(TGlobalC& global, db::Transaction& tr, const QString& movId, bool asentar) {
    interaction::Service& ui = interaction::service();
    const TCabeceraComprobante cabecera = LeerCabeceraComprobante(global, tr, movId);
    // The state of the voucher is settled before any other check, so nothing has been changed when
    // it refuses.
    if (!EstadoPermiteAsiento(cabecera, movId, asentar))
        return false;

    // Inactive accounts.
    const QStringList inactivas = CuentasInactivas(tr, movId);
    // Applies to posting and reversal alike; only the last words of the message differ.
    if (!inactivas.isEmpty()) {
        QString texto = QStringLiteral("El Comprobante ") + cabecera.Nombre() +
                        QStringLiteral(" tiene Cuentas Inactivas. ") + u'\n';
        for (const QString& codigo : inactivas)
            texto += codigo + u'\n';
        ui.warning(texto +
                   (asentar ? QStringLiteral(" No se puede Asentar") : QStringLiteral(" No se puede Reversar")));
        return false;
    }

    // Budget of the working month.
    static const QRegularExpression kMesCalendario(QStringLiteral("^(0[1-9]|1[0-2])$"));
    // The month is matched before ControlarPresupuesto runs because it is pasted into column names
    // there: "03" yields PRDB03 and PRCR03. A working month outside "01" to "12", such as "13",
    // skips the budget control instead of refusing the voucher.
    if (asentar && global.LeeVariableContable(tr, QStringLiteral("GCTRLPRESUPUESTO")) == kSi &&
        kMesCalendario.match(global.MesTrabajo).hasMatch() && !ControlarPresupuesto(global, tr, movId))
        return false;

    // The prefix of the voucher's administrative area.
    if (asentar && global.LeeVariableContable(tr, QStringLiteral("GMANAREA")) == kSi) {
        const QString prefijoArea =
            Texto(Valor(tr, QStringLiteral("SELECT CODPREFIJO FROM AREAD WHERE AREADID = ?"), cabecera.areadId));
        // An area without a prefix accepts any voucher prefix.
        if (!prefijoArea.isEmpty() && prefijoArea != cabecera.prefijo) {
            ui.warning(QStringLiteral("Prefijo No permitido para el Area Administrativa"));
            return false;
        }
    }

    // Fiscal year.
    if (cabecera.fecha.year() != global.AnoFiscal) {
        // Reversal is refused here as well, so a voucher dated outside the open fiscal year can be
        // neither posted nor reversed.
        ui.warning(QStringLiteral("Fecha no corresponde al Año Fiscal de la Empresa!!!"));
        return false;
    }

    // Negative lines become positive lines of the other side.
    GirarLineasNegativas(global, tr, movId);

    // Memorandum accounts balance within a cent.
    if (asentar && std::abs(TLib::Redondear(QStringLiteral("2"), SaldoCuentasOrden(tr, movId))) > 0.01) {
        ui.warning(QStringLiteral("Cuentas de orden desbalanceadas!!!"));
        return false;
    }

    // Totals, and the whole balance.
    if (!global.Datos().ActualizarDBCRCont(tr, movId) && asentar) {
        // The totals are updated on reversal too, because that call is the left operand and runs
        // first; a failed balance then stops only a posting.
        ui.warning(QStringLiteral("Documento DESBALANCEADO!!!"));
        // The listing's result is ignored on purpose of the flow: the voucher is refused whether
        // or not the file could be made.
        ListarDesbalanceado(global, tr, movId, cabecera);
        return false;
    }

    // Auxiliary accounts, the accounts' areas, withholdings.
    if (asentar) {
        // ValidarLineas returns the text instead of showing it, so its progress window is gone
        // before this warning opens.
        if (const std::optional<QString> rechazo = ValidarLineas(global, tr, movId, cabecera)) {
            ui.warning(*rechazo);
            return false;
        }
    }

    // The voucher written, in its two phases.
    {
        // The window lives only within this block and no data is written while it is open; the
        // block exists to end it before the update.
        const interaction::ProgressRun fase(asentar ? QStringLiteral("Asentando Comprobante Fase 1 de 2...")
                                                    : QStringLiteral("Reversando Comprobante Fase 1 de 2..."),
                                            QString(), 0);
    }

    // The stamp, and the audit row once the posting has committed.
    Ejecutar(tr, QStringLiteral("UPDATE MOVI SET FECASENT = ? WHERE MOVID = ?"),
             {asentar ? QVariant(QDateTime(QDate::currentDate(), QTime(0, 0))) : QVariant(), movId});
    // Runs after the update, with the header as it was read at the start. The stamp is today's
    // date at midnight for a posting and null for a reversal, which takes the voucher back out of
    // the posted sums.
    AuditarAsientoComprobante(global, tr, cabecera, asentar);
    return true;
}
