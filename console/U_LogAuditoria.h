#pragma once

#include "app/U_Reporte.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

class TGlobalC;

namespace data {
class ClientDataSet;
}

// The audit log query of the console: the rows of LogAudi of the company's log database in a
// period, filtered by user, terminal and document, printed in the report "RepLogEmpresa.fr3".
namespace ULogAuditoria {

// What the query window was given: the two dates as typed (day/month/year) and the three filters.
struct TConsulta {
    QString inicial;
    QString final;
    QString usuario;
    QString terminal;
    QString documento;
};

// The period of a query whose dates passed the checks.
struct TPeriodo {
    QDate inicial;
    QDate final;
};

// The date field to give the focus after a refused query.
enum class TCampo { Inicial, Final };

// The dates checked in order, each fault told in a plain message: a date missing or not a date,
// then a final date before the initial one. The field to give the focus when one was refused.
struct TRevision {
    std::optional<TPeriodo> periodo;
    TCampo foco = TCampo::Inicial;
};
TRevision RevisarFechas(const TConsulta& consulta);

// Opens on `filas` (a dataset on the log database) the rows from the first instant of the initial
// date up to, not including, the day after the final one, each non-empty filter matched as a part
// of its column, letter case counting, in the order they were written.
void Abrir(data::ClientDataSet& filas, const TPeriodo& periodo, const TConsulta& consulta);

// The report's variables: FECHALOG, USUARIOLOG and DOCLOG.
report::VariableHandler Variables(const TConsulta& consulta);

// The report's own design, printed when its file is not found.
QByteArray DisenoPropio();

// Aceptar of the query window: the dates checked, the rows read and printed in the report (with
// the rows as "Data1"), which goes to `destino`. A failing statement shows the database's text.
// The field to give the focus when the dates were refused; nothing otherwise.
std::optional<TCampo> Consultar(const TGlobalC& global, data::ClientDataSet& filas, const TConsulta& consulta,
                                const TDestinoReporte& destino);

} // namespace ULogAuditoria
