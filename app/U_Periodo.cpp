/*
 * Decides which months a user may work in, by comparing the chosen month with the initial, locked
 * and last created periods. Each period is stored as separate month and year settings, and
 * TPeriodo::Leer joins them, giving nothing when either is not a number; the comparison with that
 * limit is then left out. The selection functions check first, then set the session fields, then
 * store them. The TGlobalC methods at the end forward to UPeriodo.
 */
#include "app/U_Periodo.h"

#include "app/U_Contable.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/db/Attachment.h"
#include "platform/db/Statement.h"
#include "platform/interaction/Service.h"

namespace {

// Keeps "not a number" apart from zero: " 07 " gives 7, while an empty text or "3a" gives nothing.
std::optional<int> entero(const QString& texto) {
    bool ok = false;
    const int valor = texto.trimmed().toInt(&ok);
    return ok ? std::optional<int>(valor) : std::nullopt;
}

// Months are stored with two digits: 3 becomes "03" and 12 stays "12". Queries that sort MES as
// text depend on this form.
QString dosDigitosMes(int mes) {
    return QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
}

std::optional<TPeriodo> leerPeriodo(const TGlobalC& global, const char* mes, const char* ano) {
    return TPeriodo::Leer(global.LeeVariable(QString::fromLatin1(mes)), global.LeeVariable(QString::fromLatin1(ano)));
}

// An unreadable month is passed on as -1, so that it is not mistaken for month 0.
QString nombreMes(const QString& mes) {
    return TLib::NombreMes(entero(mes).value_or(-1));
}

// "El Periodo se Encuentra Cerrado hasta: " and the locked period, when the period is not after it.
bool avisarCerrado(const TGlobalC& global, const TPeriodo& periodo) {
    const std::optional<TPeriodo> cerrado = leerPeriodo(global, "GAF_PERIODOCERRADO", "GAF_ANOCERRADO");
    // With no readable locked period nothing counts as closed. The locked month itself is closed:
    // with 5/2023 locked, 5/2023 warns and 6/2023 passes.
    if (!cerrado || periodo > *cerrado)
        return false;
    interaction::service().warning(QStringLiteral("El Periodo se Encuentra Cerrado hasta: ") +
                                   TLib::NombreMes(cerrado->Mes) + QStringLiteral(" - ") + cerrado->AnoTexto());
    return true;
}

// A setting, or the fallback stored in its place when it is empty.
QString leerOGrabar(const TGlobalC& global, const QString& clave, const QString& alterna, const QString& defecto) {
    QString valor = global.LeeVariable(clave);
    if (valor.isEmpty()) {
        valor = global.LeeVariable(alterna);
        if (valor.isEmpty())
            valor = defecto;
        // Stored at once, so later reads of this key no longer depend on the alternative setting,
        // even if that one changes.
        global.GrabaVariable(clave, valor);
    }
    return valor;
}

} // namespace

// The month's range is not checked, so "00" and "13" are read as months 0 and 13.
std::optional<TPeriodo> TPeriodo::Leer(const QString& mes, const QString& ano) {
    const std::optional<int> m = entero(mes);
    const std::optional<int> a = entero(ano);
    if (!m || !a)
        return std::nullopt;
    return TPeriodo{*a, *m};
}

QString TPeriodo::MesTexto() const {
    return dosDigitosMes(Mes);
}

// 7/2024 gives 6/2024 and 1/2024 gives 12/2023. Month 0 also goes to December of the year before.
TPeriodo TPeriodo::Anterior() const {
    return Mes <= 1 ? TPeriodo{Ano - 1, 12} : TPeriodo{Ano, Mes - 1};
}

namespace UPeriodo {

QString NombreLista(int mes) {
    return TLib::NombreMes(mes).toUpper();
}

// Month and year fall back independently of each other; with no setting at all the result is "01"
// and "2010", which are also stored. A stored text that is not a number stays as it is in the
// session, and its part of the returned period is 0.
TPeriodo IniciarSelPeriodo(TGlobalC& global) {
    global.MesTrabajo =
        leerOGrabar(global, QStringLiteral("ULTPERIODO"), QStringLiteral("GAF_PERACTUALIZA"), QStringLiteral("01"));
    global.AnoTrabajo =
        leerOGrabar(global, QStringLiteral("ULTANO"), QStringLiteral("GAF_ANOACTUALIZA"), QStringLiteral("2010"));
    return TPeriodo{entero(global.AnoTrabajo).value_or(0), entero(global.MesTrabajo).value_or(0)};
}

// Session and settings stay untouched until the checks are passed, so a false result means that
// the working period has not moved.
bool AceptarSelPeriodo(TGlobalC& global, const QString& ano, int mes) {
    interaction::Service& ui = interaction::service();
    const std::optional<int> numero = entero(ano);
    if (!numero) {
        ui.warning(QStringLiteral("Digite el Año !!"));
        return false;
    }
    const TPeriodo elegido{*numero, mes};
    const std::optional<TPeriodo> inicial = leerPeriodo(global, "GAF_MESINI", "GAF_ANOINI");
    if (inicial) {
        const std::optional<TPeriodo> creado = leerPeriodo(global, "GAF_ULTPERIODOCREA", "GAF_ULTANOCREA");
        // Both ends are allowed. With 3/2020 as initial and 8/2023 as last created, those two
        // months are accepted, while 2/2020 and 9/2023 are refused. Without a created period just
        // the lower limit applies.
        if (elegido < *inicial || (creado && elegido > *creado)) {
            ui.warning(QStringLiteral("El Año y Periodo Seleccionados no Corresponde. Deben estar entre :  ") +
                       TLib::NombreMes(inicial->Mes) + QLatin1Char('-') +
                       global.LeeVariable(QStringLiteral("GAF_ANOINI")) + QStringLiteral("  y  ") +
                       nombreMes(global.LeeVariable(QStringLiteral("GAF_ULTPERIODOCREA"))) + QLatin1Char('-') +
                       global.LeeVariable(QStringLiteral("GAF_ULTANOCREA")));
            return false;
        }
    } else {
        // This is a warning, not a refusal: without an initial period the choice is accepted with
        // no limits.
        ui.warning(QStringLiteral("Debe acceder al Menu Archivo/Configuracion/Generales y configurar Saldos Iniciales "
                                  "Acumulados al Mes de y Año !!"));
    }
    // Set before SeguirAnoContable, which receives just the state module and so has to find the
    // new year there.
    global.MesTrabajo = elegido.MesTexto();
    global.AnoTrabajo = ano.trimmed();
    // Each year has its accounting database: the open link follows the working year, so that a
    // posting of the new year does not write its voucher into the year before.
    SeguirAnoContable(global);
    global.GrabaVariable(QStringLiteral("ULTPERIODO"), global.MesTrabajo);
    global.GrabaVariable(QStringLiteral("ULTANO"), global.AnoTrabajo);
    MarcarReintegrados(global.Datos().BDActual);
    return true;
}

// Three answers: true when the working period is after the locked one, false when it is the same
// or earlier, and nothing when either cannot be read. Unlike PeriodoCerrado it shows no warning,
// so it suits a plain display.
std::optional<bool> EstadoPeriodoAbierto(const TGlobalC& global) {
    const std::optional<TPeriodo> cerrado = leerPeriodo(global, "GAF_PERIODOCERRADO", "GAF_ANOCERRADO");
    const std::optional<TPeriodo> trabajo = TPeriodo::Leer(global.MesTrabajo, global.AnoTrabajo);
    if (!cerrado || !trabajo)
        return std::nullopt;
    return *trabajo > *cerrado;
}

// Marks the materials found in transactions of types RB and RE whose FECHASENTAD is filled. A null
// REINTEGRADO counts as 'N', and rows with another value are skipped, so running it again on the
// same data changes nothing. It does not set a mark back to 'N'.
void MarcarReintegrados(db::Attachment& empresa) {
    empresa.execute(QStringLiteral("UPDATE MATERIAL SET REINTEGRADO = 'S' "
                                   "WHERE (REINTEGRADO IS NULL OR REINTEGRADO = 'N') AND MATID IN ("
                                   "SELECT D.MATID FROM DETRANSA D JOIN TRANSA T ON T.TRANSAID = D.TRANSAID "
                                   "WHERE T.FECHASENTAD IS NOT NULL AND T.TIPOMOV IN ('RB', 'RE'))"));
}

bool AceptarSelInicioAct(TGlobalC& global, const QString& ano, int mes) {
    interaction::Service& ui = interaction::service();
    const std::optional<int> numero = entero(ano);
    if (!numero) {
        ui.warning(QStringLiteral("Digite el Año !!"));
        return false;
    }
    const TPeriodo elegido{*numero, mes};
    const std::optional<TPeriodo> inicial = leerPeriodo(global, "GAF_MESINI", "GAF_ANOINI");
    // The initial month itself is allowed; without a readable initial period there is no lower
    // limit.
    if (inicial && *inicial > elegido) {
        ui.warning(QStringLiteral("Saldos iniciales configurados a ") + TLib::NombreMes(inicial->Mes) +
                   QStringLiteral(" de ") + global.LeeVariable(QStringLiteral("GAF_ANOINI")) +
                   QStringLiteral(", el mes y año seleccionados debe ser igual o posterior"));
        return false;
    }
    // The lock is placed on the month just before the chosen one, so the chosen month is the first
    // open one. Choosing 1/2024 stores "01" and 2024 as the update period and "12" and 2023 as the
    // locked one.
    const TPeriodo cerrado = elegido.Anterior();
    global.PerActualiza = elegido.MesTexto();
    global.AnoActualiza = elegido.AnoTexto();
    global.PerCerrado = cerrado.MesTexto();
    global.AnoCerrado = cerrado.AnoTexto();
    global.GrabaVariable(QStringLiteral("GAF_PERACTUALIZA"), global.PerActualiza);
    global.GrabaVariable(QStringLiteral("GAF_ANOACTUALIZA"), global.AnoActualiza);
    global.GrabaVariable(QStringLiteral("GAF_PERIODOCERRADO"), global.PerCerrado);
    global.GrabaVariable(QStringLiteral("GAF_ANOCERRADO"), global.AnoCerrado);
    return true;
}

// Returns false in one case, when the user does not accept the window "TSelInicioAct". With both
// parts of the initial period empty there is nothing to set up yet, and the result is true.
bool ConfigurarPeriodoActualizacion(TGlobalC& global) {
    if (global.LeeVariable(QStringLiteral("GAF_MESINI")).isEmpty() &&
        global.LeeVariable(QStringLiteral("GAF_ANOINI")).isEmpty())
        return true;
    interaction::Service& ui = interaction::service();
    if (global.LeeVariable(QStringLiteral("GAF_PERACTUALIZA")).isEmpty() ||
        global.LeeVariable(QStringLiteral("GAF_ANOACTUALIZA")).isEmpty()) {
        db::Attachment& empresa = global.Datos().BDActual;
        // The server's date is what the window proposes when no depreciation is found.
        const QDate hoy = global.FechaHoraServidor().date();
        QString mes = dosDigitosMes(hoy.month());
        QString ano = QString::number(hoy.year());
        bool encontrado = false;
        // Picks the material with the most depreciation rows, leaving out month '00' and materials
        // with a FEC_BAJA or FECEXCLUSION date. Its latest row then stands for how far the
        // calculations have gone; this is an estimate from one material, not the maximum over all
        // of them.
        db::Statement mayor(empresa,
                            QStringLiteral("SELECT FIRST 1 S.MATID, COUNT(S.ANO) FROM SALAJUSTES S, MATERIAL M "
                                           "WHERE S.MATID = M.MATID AND S.DEPRECIACION <> 0 AND S.MES <> '00' "
                                           "AND M.FEC_BAJA IS NULL AND M.FECEXCLUSION IS NULL "
                                           "GROUP BY S.MATID ORDER BY 2 DESC"));
        mayor.execute();
        if (mayor.next()) {
            const int matid = mayor.asInt(0);
            mayor.close();
            // MES is sorted as text, which gives calendar order because months have two digits:
            // '12' comes before '09'.
            db::Statement ultimo(empresa, QStringLiteral("SELECT FIRST 1 ANO, MES FROM SALAJUSTES "
                                                         "WHERE MATID = ? AND DEPRECIACION <> 0 AND MES <> '00' "
                                                         "ORDER BY ANO DESC, MES DESC"));
            ultimo.bind(matid);
            ultimo.execute();
            if (ultimo.next()) {
                ano = QString::number(ultimo.asInt(0));
                mes = ultimo.asString(1);
                encontrado = true;
            }
            ultimo.close();
        }
        mayor.close();
        ui.warning(encontrado ? QStringLiteral("Ultimos Calculos Depreciaciones a Año = ") + ano +
                                    QStringLiteral(" y mes ") + mes
                              : QStringLiteral("No se ha detectado calculo de depreciaciones"));
        // The month and year found are just a proposal; this function does not store them itself.
        // The settings are read again below, to pick up what they hold after the window closes.
        if (!ui.showModal(QStringLiteral("TSelInicioAct"), {{QStringLiteral("mes"), mes}, {QStringLiteral("ano"), ano}})
                 .accepted)
            return false;
    }
    const std::optional<TPeriodo> actualiza = leerPeriodo(global, "GAF_PERACTUALIZA", "GAF_ANOACTUALIZA");
    const std::optional<TPeriodo> creado = leerPeriodo(global, "GAF_ULTPERIODOCREA", "GAF_ULTANOCREA");
    // The last created period is moved forward, not back. With 6/2023 as update period, a created
    // 4/2023 becomes 6/2023, while 9/2023 stays. A missing created period is filled in.
    if (!actualiza || (creado && !(*actualiza > *creado)))
        return true;
    global.UltPeriodoCrea = global.LeeVariable(QStringLiteral("GAF_PERACTUALIZA"));
    global.UltAnoCrea = global.LeeVariable(QStringLiteral("GAF_ANOACTUALIZA"));
    global.GrabaVariable(QStringLiteral("GAF_ULTPERIODOCREA"), global.UltPeriodoCrea);
    global.GrabaVariable(QStringLiteral("GAF_ULTANOCREA"), global.UltAnoCrea);
    return true;
}

// True means closed, and the user has already been told, so a caller needs no message of its own.
// An unreadable working period counts as not closed.
bool PeriodoCerrado(const TGlobalC& global) {
    const std::optional<TPeriodo> trabajo = TPeriodo::Leer(global.MesTrabajo, global.AnoTrabajo);
    return trabajo && avisarCerrado(global, *trabajo);
}

// True means that the date is refused, in spite of the name. Both limits are tested even when the
// first one fails, so two warnings can follow each other.
bool ValidarPeriodoFecha(const TGlobalC& global, const QString& fecha) {
    const QDate dia = TLib::FechaDeTexto(fecha);
    // An invalid QDate has year 0 and month 0, which falls before a locked period such as 5/2023
    // and is then reported as closed.
    const TPeriodo periodo{dia.year(), dia.month()};
    const bool cerrado = avisarCerrado(global, periodo);
    bool noCreado = false;
    const std::optional<TPeriodo> creado = leerPeriodo(global, "GAF_ULTPERIODOCREA", "GAF_ULTANOCREA");
    if (creado && periodo > *creado) {
        interaction::service().warning(QStringLiteral("El Periodo No se ha Creado, El Ultimo Periodo Creado va en : ") +
                                       TLib::NombreMes(creado->Mes) + QStringLiteral(" - ") + creado->AnoTexto());
        noCreado = true;
    }
    return cerrado || noCreado;
}

// Brings the two months outside the calendar back into it: "00" becomes "01" and "13" becomes
// "12", while "07" is returned unchanged. The comparison is on text, so the month must have two
// digits.
QString PeriodoActual(const QString& mesTrabajo) {
    if (mesTrabajo == QStringLiteral("00"))
        return QStringLiteral("01");
    if (mesTrabajo == QStringLiteral("13"))
        return QStringLiteral("12");
    return mesTrabajo;
}

} // namespace UPeriodo

// These members pass the object itself on, so the period rules stay in one place, in UPeriodo.
bool TGlobalC::ConfigurarPeriodoActualizacion() {
    return UPeriodo::ConfigurarPeriodoActualizacion(*this);
}

bool TGlobalC::PeriodoCerrado() const {
    return UPeriodo::PeriodoCerrado(*this);
}

bool TGlobalC::ValidarPeriodoFecha(const QString& fecha) const {
    return UPeriodo::ValidarPeriodoFecha(*this, fecha);
}

// Works on the session's MesTrabajo and does not change it.
QString TGlobalC::PeriodoActual() const {
    return UPeriodo::PeriodoActual(MesTrabajo);
}
