#pragma once

#include <QDate>
#include <QString>

namespace db {
class Transaction;
}
class TDatosC;

// What the postings' checks, voucher writer and steps use of the session: the working period, the
// settings, the connections, the warnings file, the company's accounting options and the posting
// services of the vouchers. The state module provides it; a posting routine takes it with the
// open transaction and sees nothing else of the session.
class TEstadoAsiento {
public:
    // The working year, and the working month as a calendar month ("00" read as "01", "13" as "12").
    virtual int AnoDeTrabajo() const = 0;
    virtual QString PeriodoActual() const = 0;
    // A setting of the open company, and one of the database whose vouchers the transaction posts.
    virtual QString LeeVariable(const QString& clave) const = 0;
    virtual QString LeeVariableContable(const db::Transaction& transaccion, const QString& clave) const = 0;
    // The fiscal year, and the accounting id of the system's third party.
    virtual int AnoFiscalDeTrabajo() const = 0;
    virtual QString TerceroDelSistema() const = 0;
    // The connections data module: the company's and the accounting attachments.
    virtual TDatosC& Datos() const noexcept = 0;
    // A line of the warnings file of the batch that holds it open; the run then has warnings.
    virtual void EscribirAdvertencia(const QString& linea) = 0;
    // Whether the run has warnings, as a refusal or a failed posting service leaves it.
    virtual void MarcarAdvertencias(bool hay) = 0;
    // The company works with areas (GMANAREA), and the resource source its voucher lines carry.
    virtual bool ConAreas() const = 0;
    virtual QString FuenteDeRecurso() const = 0;
    // The posting services of a voucher inside the caller's transaction over both databases: in the
    // accounting database, and under budget control.
    virtual bool AsentarComprobante(db::Transaction& transaccion, const QString& movId, bool asentar) = 0;
    virtual bool AsentarComprobantePresupuesto(db::Transaction& transaccion, const QString& movId, bool asentar) = 0;
    // The back-dating suffix of a voucher's accounting audit row, read in the transaction, and the
    // accounting audit row itself.
    virtual QString UltimaOperacion(db::Transaction& transaccion, const QString& modulo, const QDate& fecha) const = 0;
    virtual void GrabarLogContable(const QString& operacion, const QString& texto) const = 0;

protected:
    ~TEstadoAsiento() = default;
};
