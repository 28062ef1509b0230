#pragma once

#include "app/U_Motores.h"
#include "posting/U_CalculoDepreciacion.h"
#include "posting/U_EncabezadoImpresion.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace db {
class Transaction;
}

// An asset of a month's depreciation and its exclusion flag.
struct TActivoDepreciable {
    int matId = 0;
    bool excluido = false;
};

// Posting engine of the movement documents. The program creates it first and hands it to the
// main window, which loads its session settings when a company is opened.
class TGLobalAC : public TMotorContable {
public:
    TGLobalAC() = default;

    // Reads the state module's settings; see TMotorContable.
    bool ConfiguracionCompleta() const override;

    // The print-header state of the run (posting/U_EncabezadoImpresion).
    TEncabezadoImpresion Encabezado;

    // Depreciation of one asset in one month (year, month "01".."12", exclusion flag "SI" or
    // "NO", method "L" straight line or "P" production), in the local book or the second book, for
    // public entities and state-owned companies or for private companies ("P"). The month and the
    // later months of the asset start from nothing; the month's amount is written in its period
    // row and the book's fully-depreciated mark set when its value is used up. They work in the
    // caller's transaction on the company database and never commit; the audit rows of the assets
    // processed are added to `auditoria`, for the caller to write once it has committed
    // (GrabarAuditoria). False, after its warning and with nothing written, when the warehouse
    // service is not configured; true otherwise, also when the asset has no period row.
    bool CalcularDepreciacionActivo(db::Transaction& transaccion, const QString& matId, const QString& ano,
                                    const QString& mes, const QString& excluido, const QString& metodo,
                                    QStringList& auditoria) const;
    bool CalcularDepreciacionActivoNIIF(db::Transaction& transaccion, const QString& matId, const QString& ano,
                                        const QString& mes, const QString& excluido, const QString& metodo,
                                        QStringList& auditoria) const;
    bool CalcularDepreciacionActivoP(db::Transaction& transaccion, const QString& matId, const QString& ano,
                                     const QString& mes, const QString& excluido, const QString& metodo,
                                     QStringList& auditoria) const;
    bool CalcularDepreciacionActivoNIIFP(db::Transaction& transaccion, const QString& matId, const QString& ano,
                                         const QString& mes, const QString& excluido, const QString& metodo,
                                         QStringList& auditoria) const;
    // The same computation for many assets of one month at once, in the order given: the period
    // rows, the totals and the openings read by a few grouped statements, every result written by
    // key. `produccion` is the method "P".
    bool CalcularDepreciacionActivos(db::Transaction& transaccion, TCalculador calculador, int ano, int mes,
                                     const std::vector<TActivoDepreciable>& activos, bool produccion,
                                     QStringList& auditoria) const;
    // The remaining useful life of the asset at the month (book "N" the second book, any other the
    // local one); sets the state module's CambioVidaUtil. The first form reads inside the caller's
    // transaction.
    double VidaUtilRemanente(db::Transaction& transaccion, const QString& matId, const QString& mes, const QString& ano,
                             const QString& libro) const;
    double VidaUtilRemanente(const QString& matId, const QString& mes, const QString& ano, const QString& libro) const;
    // Writes the calculators' audit rows, with an empty operation code.
    void GrabarAuditoria(const QStringList& textos) const;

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

    // The postings of the documents without a voucher, each (transaid, asentar: true posts and
    // false reverses, interactivo: a form calls, else the batch posting), in one transaction on
    // the company database over the posting range of each asset. The transfers, the change of
    // location and the NIIF opening balances answer true when the posting was not completed; the
    // change of responsible, the appraisal and the change of useful life true when it was.
    // Transfers between services (TR) and warehouses (TB): service, responsible and location;
    // each line's former location recorded with the posting.
    bool AsentarTraslado(const QString& transaid, bool asentar, bool interactivo) const;
    bool AsentarTrasladoBodegas(const QString& transaid, bool asentar, bool interactivo) const;
    // Transfer of components (TC): the principal's service, responsible and location.
    bool AsentarTrasladoComponentes(const QString& transaid, bool asentar, bool interactivo) const;
    // Change of responsible (CR), and of location with the header's when it has one.
    bool AsentarCambioResponsable(const QString& transaid, bool asentar, bool interactivo) const;
    // Change of location (UB), in both books; a failing asset moves none, its warning in a box
    // when interactive, else in the open warnings file.
    bool AsentarCambioUbicacion(const QString& transaid, bool asentar, bool interactivo) const;
    // Appraisal (AV): the appraised value, the one before given back over the same range.
    bool AsentarAvaluo(const QString& transaid, bool asentar, bool interactivo) const;
    // NIIF opening balances (SN): the asset's NIIF columns and every NIIF balance row of it; an
    // asset whose NIIF rows carry movements or depreciation is refused.
    bool AsentarSaldosInicialesNIIF(const QString& transaid, bool asentar, bool interactivo) const;
    // Change of useful life (CE): the lives, depreciation cleared in both books.
    bool AsentarCambioEstimacion(const QString& transaid, bool asentar, bool interactivo) const;

private:
    bool AsentarTrasladoServicios(const QString& transaid, bool asentar, bool interactivo, bool bodegas) const;
    bool CalcularDepreciacionUno(db::Transaction& transaccion, TCalculador calculador, const QString& matId,
                                 const QString& ano, const QString& mes, const QString& excluido, const QString& metodo,
                                 QStringList& auditoria) const;
};
