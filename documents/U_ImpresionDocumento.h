#pragma once

#include "platform/report/Report.h"

#include <QString>

class TGlobalC;
struct TEncabezadoImpresion;

namespace data {
class ClientDataSet;
}

// The prints of the movement documents: their statements over a posted document, bound to its id,
// and the variables they answer.
namespace UImpresion {

// The transfer report: the lines with their asset, the two services and third parties, and the
// inventory account of the asset's group in its balance row of the document's month, by account;
// a line whose asset has no such row, or whose group has no account, does not print.
void AbrirReporteTraslado(data::ClientDataSet& ds, const QString& transaId);
// The transfer act: the same lines without balance row, group or account.
void AbrirActaTraslado(data::ClientDataSet& ds, const QString& transaId);
// The exclusion report, also the valuation's print: the lines with their asset (and a valuation's
// values), the deliverer, the origin service and the inventory account of the asset's group in its
// balance row of the document's month, by account; a line whose asset has no such row, or whose
// group has no account, does not print.
void AbrirReporteExclusion(data::ClientDataSet& ds, const QString& transaId);
// The exclusion act: the same lines without balance row, group or account.
void AbrirActaExclusion(data::ClientDataSet& ds, const QString& transaId);
// The change of responsible: the lines with their asset, both third parties and the asset's
// condition in words (VESTADO) in its balance row of the working period at the moment of printing.
void AbrirCambioResponsable(const TGlobalC& global, data::ClientDataSet& ds, const QString& transaId);

// The confirmation or reactivation of exits: the lines with their asset, every column of the
// document's service (DESTINO), the receiving third party (recibido, nitrecibido) and the
// inventory account (cuenta, nomcuenta) of the asset's balance row of the document's month by its
// state: in service without tenure CTA_INV, in leasing CTA_INV_LE, in another tenure CTA_INV_CO,
// not in service CTA_INV_BO; by account and asset code. A line without such a row prints with an
// empty account.
void AbrirSalidaConfirma(data::ClientDataSet& ds, const QString& transaId);
// The variables a confirmation (CS) or reactivation (RB) adds to the common ones, from the print
// dataset's first row: vtsalida (TIPOSAL), vtiposal (the kind in capitals as the kind prints it,
// "Ninguno" without one), the exit's signatories (ventrega1 … vsolicita) and vtrasent.
report::VariableHandler VariablesSalida(const TGlobalC& global, const data::ClientDataSet& ds, bool reactivacion);
// The entry print: the lines of a posted entry with their asset, purchase data (feccomp), the
// destination service, the receiver (recibido, nitrecibido), the asset's balance row of the entry
// date's month with its responsible (nomresp, nitresp) and the inventory account of its group
// (cuenta, nomcuenta), and the asset's provider (nomprov, nitprov, proveedor), by account.
void AbrirReporteEntrada(data::ClientDataSet& ds, const QString& transaId);

// The company's variables of a print: vnomemp and vnitemp.
report::VariableHandler VariablesEmpresa(const TGlobalC& global);

// The variables of a document print, from the print dataset's first row: vnomemp, vnitemp,
// vciudademp, vencabeza1 … vencabeza6, vfecha, vfecha2 and vvrletras; `todas` false answers only
// vnomemp, vnitemp, vfecha and vfecha2.
report::VariableHandler Variables(const TGlobalC& global, const TEncabezadoImpresion& encabezado,
                                  const data::ClientDataSet& ds, bool todas = true);

// The variables an entry print adds to the common ones: vtentrada (the acquisition kind's print
// word), vproveedor and vnitpro (name and NITTRI of the provider of the first row's asset; empty
// when none).
report::VariableHandler VariablesEntrada(const TGlobalC& global, const data::ClientDataSet& ds);

} // namespace UImpresion
