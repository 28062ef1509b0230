#pragma once

#include "app/U_Motores.h"

#include <QString>

namespace db {
class Transaction;
} // namespace db

// Posting engine of the movement documents. The program creates it first and hands it to the
// main window, which loads its session settings when a company is opened.
class TGLobalAC : public TMotorContable {
public:
    TGLobalAC() = default;

    // Reads the state module's settings; see TMotorContable.
    bool ConfiguracionCompleta() const override;

    // The movement summary by account and the balance rows' movement columns of the working
    // month, inside the caller's transaction on the company database (posting/U_Imputacion):
    // transaid "0" rebuilds the month, any other id applies that document's posted lines, with
    // sign + for "asentar" and - for any other action. Answers true; a database error reaches
    // the caller.
    bool RecalcularMovimientosImputacion(db::Transaction& transaccion, const QString& transaid,
                                         const QString& accion) const;
    // Its steps on their own: the opening rows, the seeding of the improvement, leasing and
    // comodato accounts, and the reclassifications between groups.
    void SaldoInicialImputacion(db::Transaction& transaccion) const;
    void ImputarAumentosLeasingComodato(db::Transaction& transaccion) const;
    void ImputarReclasificacion(db::Transaction& transaccion, const QString& transaid, const QString& accion) const;
};
