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
// `soloAsentado` false prints a pending document as well (the transfer between warehouses).
void AbrirReporteTraslado(data::ClientDataSet& ds, const QString& transaId, bool soloAsentado = true);
// The NIIF opening balances: the lines' four NIIF amounts with their asset and purchase date
// (feccomp) and provider (proveedor), every column of the service (ORIGEN), the performer
// (recibido, nitrecibido) and the inventory account (cuenta, nomcuenta) of the asset's group in its
// balance row of the document's month; by account, indexed by "cuenta".
void AbrirSaldosNIIF(data::ClientDataSet& ds, const QString& transaId);
// The impairment: the lines' values with their asset and the inventory account (cuenta,
// nomcuenta) of its group in its balance row of the document's month, by account.
void AbrirDeterioro(data::ClientDataSet& ds, const QString& transaId);
// The change of useful life: the lines' lives with their asset and its balance row of the working
// period (ESTADO, vvutil its life).
void AbrirCambioEstima(const TGlobalC& global, data::ClientDataSet& ds, const QString& transaId);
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

// The exit's prints: one row per line of the posted exit whose asset has a balance row in the
// exit's month, with its group and the inventory account that row gives (for sale, in service by
// tenure, in the warehouse by return mark), by account and asset code; with the row's accumulated
// depreciation (depre, depreciacionsal) and net cost (costo_neto: the cost in force plus the
// increases, less the decreases, the depreciation and the impairment, the opening values of the
// asset and the row's accumulated and month values).
void AbrirReporteSalida(data::ClientDataSet& ds, const QString& transaId);
// The exit act: every line of the posted exit with its header, destination and asset.
void AbrirActaSalida(data::ClientDataSet& ds, const QString& transaId);
// The exit's variables besides those of Variables: the kind in words (vtiposal) and as stored
// (vtsalida), vtrasent, the receiver's name (vrecibio), the first line's responsible (ventrego),
// and the signatories of the exits' print header (ventrega1 … vsolicita).
report::VariableHandler VariablesSalida(const TGlobalC& global, const TEncabezadoImpresion& encabezado,
                                        const data::ClientDataSet& ds);

// The write-off format: every line of the posted exit with FECHA, CODPREFIJO, NUMERO, REGISTRO,
// the receiver's NOMTER and NITER and the asset's CODIGO, DESMAT, SERIAL and UNIDAD.
void AbrirFormatoBajas(data::ClientDataSet& ds, const QString& transaId);
// The weapon-carrying act: one row of the posted exit with fecha, codprefijo, numero, the
// receiver's nombreter, niter, ciudadrexp and carneter and the destination's responsible
// nombreresp and nitresp.
void AbrirActaPorteArmas(data::ClientDataSet& ds, const QString& transaId);
// The weapon and protective-equipment act: one row per line of the posted exit with dia, mes, ano,
// codprefijo, numero, the receiver (nombreter, niter, ciudadrexp, carneter, codcargo, nomcargo),
// the responsible of the line's origin (nombreresp, nitresp) and, for weapons (TIPOHOJAVIDA "AR"),
// the weapon's class, brand, calibre and model codes and names, its serials and life-sheet columns.
// Its flag esarma tells weapons apart.
void AbrirActaArmas(data::ClientDataSet& ds, const QString& transaId);
// The vests (TIPOHOJAVIDA "CH") of the posted exit's lines: marcacha, modelocha, serialcha1,
// serialcha2, nivrescha, tallacha, colorcha and their condition estado in the working period.
void AbrirChalecos(const TGlobalC& global, data::ClientDataSet& ds, const QString& transaId);
// A tax number with its digits grouped by thousands with "."; one that is not a number as it is.
QString AgruparMiles(const QString& nit);
// The variables of the weapon acts: vniter and vnitresp grouped, the signatories and city of the
// user's act settings (elaboro, cargo1, aprobo, cargo2, oficializo, cargo3, ciudad), for "A2" also
// esquema, descacc, obsgen and the first vest's marcacha … estadocha; then those of Variables.
report::VariableHandler VariablesActaArmas(const TGlobalC& global, const TEncabezadoImpresion& encabezado,
                                           const data::ClientDataSet& filas, const data::ClientDataSet* chalecos);

// The mail of a posted exit into service to its receiver, when GSALSERVICIOCORREO is "S": the exit
// printed with `archivo` into the work folder as "Salida a Servicio -" + the receiver's tax number
// + ".PDF", sent through TGlobalC::EnviarCorreo (port 587 unless the user's own settings give
// one) with the body GCUERPOMAIL + login. A failed export stops it with "Problemas al Generar
// Archivo a Enviar: " and the path; a receiver without e-mail is named; a failed send shows the
// mail service's text, appends it to login + "errores.txt" in the work folder and opens that file
// in the text editor. `ds` is the print's dataset.
void CorreoSalidaServicio(TGlobalC& global, const TEncabezadoImpresion& encabezado, data::ClientDataSet& ds,
                          const QString& transaId, const QString& archivo);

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
