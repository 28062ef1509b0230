#pragma once

#include <QString>

#include <functional>
#include <optional>

class TGLobalAC;
class TGlobalC;

namespace db {
class Transaction;
}

// The month-end commands of the main window's menu "Especiales": the creation of the next period,
// the reopening of the last locked one, and the lock with the month's depreciation voucher, whose
// dialog "Comprobante de Depreciacion" (Tcomprodepre) forwards its fields to
// TComprobanteDepreciacion. Every message goes through the interaction service.

// The main window's refresh of the period shown and of the open documents' filter.
using TRefrescarPeriodo = std::function<void()>;

// "Crear Periodo": from the last created period, after its checks and question, the next month's
// balance rows of every asset in both books, carried forward from the last month, and the settings
// of the last created and the working period, all in one company transaction. `refrescar` follows
// the commit, then "Periodo Creado Con Exito!!". True when the period was created.
bool CrearPeriodo(TGlobalC& global, const TGLobalAC& motor, const TRefrescarPeriodo& refrescar);

// "Desbloquear Periodo": moves the lock back one month from the working period, which must be the
// last locked one, when the month's depreciation voucher is not in the accounting database.
void DesbloquearPeriodo(TGlobalC& global, const TGLobalAC& motor, const TRefrescarPeriodo& refrescar);

enum class TModoComprobante {
    Depreciacion, // the month's depreciation voucher, then the lock
    Total         // the total-depreciation memorandum voucher; nothing is locked
};

// What the dialog runs: the voucher builders of the posting engine, taken apart so that the
// dialog's own rules (the transaction over both databases, the lock) are what is tested here.
struct TGeneradoresComprobante {
    enum class Condicion { Lista, Abandonada, Fallida };
    // The builders' gates: integration on, its path, the accounting connection, the warnings file.
    std::function<Condicion()> condiciones;
    // The export switch and the export file name, set before a builder runs.
    std::function<void(bool exportar, const QString& archivo)> exportacion;
    // (transaction over both databases, prefix, number, month): true on success; on failure the
    // builder has rolled the transaction back itself. Never commits.
    using Generador = std::function<bool(db::Transaction&, const QString&, const QString&, const QString&)>;
    Generador gobierno; // type "O" and any other
    Generador privada;  // type "P"
    Generador uso;      // type "E"
    // The total voucher in its own accounting transaction: nothing when abandoned at its gates.
    std::function<std::optional<bool>(const QString&, const QString&, const QString&)> total;

    // The posting engine's routines.
    static TGeneradoresComprobante DelMotor(TGLobalAC& motor);
};

// The rules of the dialog "Comprobante de Depreciacion": what it shows and what "&Aceptar" does.
class TComprobanteDepreciacion {
public:
    TComprobanteDepreciacion(TGlobalC& global, TGeneradoresComprobante generadores);

    TModoComprobante Modo = TModoComprobante::Depreciacion;

    // The fields at each showing: the prefix "00" and the number "ACTDEP" (or "ACTDET" in the
    // total mode) followed by the working month.
    static QString PrefijoInicial() { return QStringLiteral("00"); }
    QString NumeroInicial() const;
    // "&Aceptar": true when the dialog closes; false when a builder stopped at its gates and the
    // dialog stays open. On a successful voucher the voucher and the lock commit together.
    bool Aceptar(const QString& prefijo, const QString& numero, bool exportar);

private:
    // Runs the month's voucher and writes the lock in the same transaction.
    bool bloquearConComprobante(const QString& prefijo, const QString& numero, bool exportar);
    void grabarBloqueo(db::Transaction& transaccion);

    TGlobalC& m_global;
    TGeneradoresComprobante m_generadores;
};

// "Bloquear Periodo y Generar Comprobante de Depreciaciones ": the checks, the question and the
// depreciation check, then `mostrar` shows the dialog in the depreciation mode; afterwards the
// state is refreshed, and the next month is created when the locked month was the last created.
void BloquearPeriodo(TGlobalC& global, const TGLobalAC& motor, TComprobanteDepreciacion& dialogo,
                     const std::function<void()>& mostrar, const TRefrescarPeriodo& refrescar);

// "Generar Comprobante de Depreciación Total": the checks and question, then the dialog in the
// total mode.
void ComprobanteDepreciacionTotal(TGlobalC& global, const TGLobalAC& motor, TComprobanteDepreciacion& dialogo,
                                  const std::function<void()>& mostrar);
