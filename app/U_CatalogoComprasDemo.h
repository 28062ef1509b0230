#pragma once

#include <QString>

namespace db {
class Attachment;
}

// What the private demonstration company holds besides the demonstration catalogue (U_CatalogoDemo)
// so that a newcomer can enter, code, post and reverse a purchase:
// - the purchase accounts (supplier, withholding at source, VAT withholding, VAT of the simplified
//   regime and its withholding, deductible VAT, ICA withholding, bank) with their account ids in
//   the settings, and three additional-cost names with their accounts and the additional-cost
//   prefix;
// - VAT, consumption-tax and ICA types, the branch the company list names current, a bank, the
//   concept groups and concepts (withholding at source, VAT withholding, the cost concept the
//   accounting group buys under and the credit form's concept), the payment forms cash and credit,
//   three articles and two more suppliers (one of the simplified regime);
// - in the sibling product's database the company's chart with the parent accounts and the
//   withholding kind of each withholding account, the company's third parties under the same ids,
//   the system area and cost centre, the concepts and the prefixes, and the settings that reach it.
namespace UCatalogoComprasDemo {

// Fills the company database and the sibling one (reached from the company at `rutaHermana`, the
// path as the settings write it); one transaction on each.
void Crear(db::Attachment& empresa, db::Attachment& hermana, const QString& rutaHermana);

// Codes the tests look for.
inline const QString CuentaProveedor = QStringLiteral("220501");
inline const QString ArticuloEscritorio = QStringLiteral("ESC001");
inline const QString FormaContado = QStringLiteral("EF");
inline const QString FormaCredito = QStringLiteral("CR");
inline const QString ProveedorSimplificado = QStringLiteral("10203040");

} // namespace UCatalogoComprasDemo
