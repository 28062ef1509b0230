#pragma once

#include <QString>

#include <optional>

class TGlobalC;

namespace db {
class Attachment;
} // namespace db

// A working period: a month "00" (opening balances) to "13" (closings) of a year. Periods are
// ordered by year, then month, so "00" comes before "01" and "13" after "12" of the same year.
struct TPeriodo {
    int Ano = 0;
    int Mes = 0;

    // The period of a month and a year kept as texts; nothing when either is empty or not a number.
    static std::optional<TPeriodo> Leer(const QString& mes, const QString& ano);
    QString MesTexto() const;
    QString AnoTexto() const { return QString::number(Ano); }
    // The month before: "12" of the previous year before January.
    TPeriodo Anterior() const;
    auto operator<=>(const TPeriodo&) const = default;
};

// What the period windows "Seleccionar" (TSelPeriodo, TSelInicioAct) do, and the period checks
// the state module offers. The windows hold the fields and forward them here; every message goes
// through the interaction service.
namespace UPeriodo {

// The month list of both windows: position = month number.
QString NombreLista(int mes);

// What TSelPeriodo shows when it is created: the last period chosen in the company, else the
// update period, else January of 2010; the values chosen are stored and become the working
// period.
TPeriodo IniciarSelPeriodo(TGlobalC& global);
// "Aceptar" of TSelPeriodo with the year field and the month list position: false (after its
// message) when the dialog stays open. On acceptance the period is stored and becomes the
// working period, and returned assets are marked.
bool AceptarSelPeriodo(TGlobalC& global, const QString& ano, int mes);
// The state label of the main window's header: true "ABIERTO" when the working period is after
// the locked period, false "CERRADO"; nothing when no period is locked.
std::optional<bool> EstadoPeriodoAbierto(const TGlobalC& global);
// Marks as reinstated every asset that is a line of a posted return ("RB", "RE").
void MarcarReintegrados(db::Attachment& empresa);

// "Aceptar" of TSelInicioAct: stores the update period and the locked period (the month before);
// false (after its message) when the dialog stays open.
bool AceptarSelInicioAct(TGlobalC& global, const QString& ano, int mes);

// The update-period step of start-up: asks for the update period through the modal window
// "TSelInicioAct" (arguments "mes" and "ano": the proposed month and year) when it is missing,
// and moves the last created period up to it. False when that window was cancelled.
bool ConfigurarPeriodoActualizacion(TGlobalC& global);
// True, after its message, when the working period is locked.
bool PeriodoCerrado(const TGlobalC& global);
// True, after its messages, when the date ("dd/mm/yyyy") lies in a locked period or after the
// last created period.
bool ValidarPeriodoFecha(const TGlobalC& global, const QString& fecha);
// The working month as a calendar month: "00" reads as "01" and "13" as "12".
QString PeriodoActual(const QString& mesTrabajo);

} // namespace UPeriodo
