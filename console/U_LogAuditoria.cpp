/*
 * Answers a query on the audit log: checks the dates as typed, reads the matching rows and prints
 * them. Consultar leads the steps: RevisarFechas turns the texts into a period or names the field
 * to correct, Abrir loads the rows into the caller's dataset, and the report receives that dataset
 * together with the texts from Variables. The rows are selected by the parsed dates, while the
 * printed heading repeats what was typed.
 */
#include "console/U_LogAuditoria.h"

#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Error.h"
#include "platform/interaction/Service.h"
#include "platform/report/Error.h"

#include <QFile>

#include <stdexcept>

namespace ULogAuditoria {

namespace {

const QString kArchivo = QStringLiteral("RepLogEmpresa.fr3");

// A date field left blank holds only its separators.
bool Vacia(const QString& texto) {
    // A masked field left alone, such as "  /  /    ", comes down to blanks once its slashes are
    // gone and counts as empty.
    QString t = texto;
    t.remove(u'/');
    return t.trimmed().isEmpty();
}

// A date as the field's mask writes it: day and month, and a year of four digits.
std::optional<QDate> Fecha(const QString& texto) {
    // The year is the part after the last slash: "05/03/24" leaves "24", two characters, and is
    // refused before any parsing, so no century has to be assumed.
    if (texto.section(u'/', -1).trimmed().size() != 4)
        return std::nullopt;
    try {
        return TLib::FechaDeTexto(texto);
    } catch (const std::invalid_argument&) {
        // The exception becomes an empty result, which RevisarFechas answers with its own message.
        return std::nullopt;
    }
}

QString FiltroImpreso(const QString& filtro) {
    return filtro.isEmpty() ? QStringLiteral("TODOS") : filtro;
}

} // namespace

TRevision RevisarFechas(const TConsulta& consulta) {
    interaction::Service& ui = interaction::service();
    if (Vacia(consulta.inicial)) {
        ui.message(QStringLiteral("Debe asignar una Fecha Inicial"));
        return {.periodo = std::nullopt, .foco = TCampo::Inicial};
    }
    const std::optional<QDate> inicial = Fecha(consulta.inicial);
    if (!inicial) {
        ui.message(QStringLiteral("Formato de Fecha Inicial no válido"));
        return {.periodo = std::nullopt, .foco = TCampo::Inicial};
    }
    if (Vacia(consulta.final)) {
        ui.message(QStringLiteral("Debe asignar una Fecha Final"));
        return {.periodo = std::nullopt, .foco = TCampo::Final};
    }
    const std::optional<QDate> final = Fecha(consulta.final);
    if (!final) {
        ui.message(QStringLiteral("Formato de Fecha Final no válido"));
        return {.periodo = std::nullopt, .foco = TCampo::Final};
    }
    // Equal dates pass and make a period of one day.
    if (*final < *inicial) {
        ui.message(QStringLiteral("Fecha Desde debe ser menor o igual a Fecha Final"));
        return {.periodo = std::nullopt, .foco = TCampo::Inicial};
    }
    return {.periodo = TPeriodo{.inicial = *inicial, .final = *final}, .foco = TCampo::Inicial};
}

void Abrir(data::ClientDataSet& filas, const TPeriodo& periodo, const TConsulta& consulta) {
    QString sql = QStringLiteral("SELECT * FROM LOGAUDI WHERE FECHACREAC >= ? AND FECHACREAC < ?");
    // The upper limit is the midnight after the final date: for 31/01/2024 it is 01/02/2024 00:00,
    // excluded, so a row of 31/01 at 23:59:59 still counts.
    QVariantList parametros{QDateTime(periodo.inicial, QTime(0, 0)), QDateTime(periodo.final.addDays(1), QTime(0, 0))};
    // Each filter is a part of its column, matched as typed: no character of it is a wildcard.
    const struct {
        const char* columna;
        // References into consulta, used within this call and not kept.
        const QString& filtro;
    } filtros[] = {{"USUARIO", consulta.usuario}, {"TERMINAL", consulta.terminal}, {"DOCUMENTO", consulta.documento}};
    for (const auto& f : filtros) {
        if (f.filtro.isEmpty())
            continue;
        // Column names come from the fixed table above and the typed text goes in as a parameter.
        // Parameters are appended in the order of their question marks, after the two dates; an
        // empty filter adds neither.
        sql += QStringLiteral(" AND POSITION(CAST(? AS VARCHAR(250)) IN ") + QLatin1String(f.columna) +
               QStringLiteral(") > 0");
        parametros << f.filtro;
    }
    sql += QStringLiteral(" ORDER BY FECHACREAC");
    // Closed first because the caller may pass a dataset still open from an earlier query.
    filas.close();
    filas.setReadOnly(true);
    filas.setCommandText(sql, parametros);
    filas.open();
}

report::VariableHandler Variables(const TConsulta& consulta) {
    const QString inicial = consulta.inicial.trimmed();
    const QString final = consulta.final.trimmed();
    // Two dates give "DEL  01/01/2024  AL  31/01/2024"; the same text twice gives "DEL
    // 01/01/2024".
    const QString periodo =
        QStringLiteral("DEL  ") + inicial + (inicial == final ? QString() : QStringLiteral("  AL  ") + final);
    // The texts are captured by value, so the handler does not depend on consulta after this
    // function returns.
    return [periodo, usuario = FiltroImpreso(consulta.usuario),
            documento = FiltroImpreso(consulta.documento)](const QString& nombre) -> std::optional<QVariant> {
        if (nombre.compare(QLatin1String("FECHALOG"), Qt::CaseInsensitive) == 0)
            return periodo;
        if (nombre.compare(QLatin1String("USUARIOLOG"), Qt::CaseInsensitive) == 0)
            return usuario;
        if (nombre.compare(QLatin1String("DOCLOG"), Qt::CaseInsensitive) == 0)
            return documento;
        // No value for another name, as opposed to an empty text.
        return std::nullopt;
    };
}

QByteArray DisenoPropio() {
    QFile diseno(QStringLiteral(":/layouts/") + kArchivo);
    // The design is built into the program, so its absence is a packaging mistake and not a
    // condition of the user's machine; Consultar does not catch this exception.
    if (!diseno.open(QIODevice::ReadOnly))
        throw std::logic_error("the audit log design is not among the console's resources");
    return diseno.readAll();
}

std::optional<TCampo> Consultar(const TGlobalC& global, data::ClientDataSet& filas, const TConsulta& consulta,
                                const TDestinoReporte& destino) {
    const TRevision revision = RevisarFechas(consulta);
    if (!revision.periodo)
        return revision.foco;
    try {
        Abrir(filas, *revision.periodo, consulta);
        // The wrapper is passed by address and has to live until printing ends.
        TDatasetReporte datos(filas);
        ImprimirArchivoReporte(global, {.archivo = kArchivo, .disenoPropio = DisenoPropio()},
                               {{QStringLiteral("Data1"), &datos}}, Variables(consulta), destino);
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
    } catch (const report::Error& e) {
        interaction::service().error(e.message());
    }
    // Also reached after an error has been shown: a field comes back for refused dates alone.
    return std::nullopt;
}

} // namespace ULogAuditoria
