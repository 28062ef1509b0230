#pragma once
// Steps shared by the postings that change an asset's value in its balance rows of the posting
// month: valuations (VD) and impairments (DE).

#include <QString>

#include <functional>
#include <vector>

namespace db {
class Statement;
}
class TAsiento;
class TGLobalAC;
struct TMarcaLinea;
enum class TResultadoAsiento;

// A column read as trimmed text, empty when null; as an amount, 0 when null.
QString TextoColumna(const db::Statement& q, int i);
double ImporteColumna(const db::Statement& q, int i);

// The lines' accounted mark: "N" for an asset with an exclusion date, "S" otherwise, null for an
// asset without a balance row in the posting month; written with the `otras` marks, each line once.
void MarcarContabilizado(TAsiento& a, std::vector<TMarcaLinea> otras = {});

// A line refused by a book's limit: "Advertencia al actualizar el Material : " and the asset's
// code, then the interactive text after two line breaks in an error box, or the batch text after
// one line break as a line of the warnings file. Closes the progress window.
TResultadoAsiento RechazarLimite(TAsiento& a, const QString& codigo, const QString& interactivo, const QString& lote);

// Whether an amount exceeds a limit by a cent or more (equal is accepted).
bool SuperaLimite(double valor, double limite);

// The end of a value posting once every line passed: the voucher (when the posting spans the
// accounting database, under the caption "Generando Comprobante"; false from `comprobante`
// refuses the posting), then the posting date and the movement summary, on reversal the summary
// first and the lines' accounted mark cleared.
TResultadoAsiento TerminarAsientoValor(TAsiento& a, const TGLobalAC& motor, const std::function<bool()>& comprobante);
