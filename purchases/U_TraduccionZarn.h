#pragma once

#include <QString>
#include <QVariant>

#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace db {
class Attachment;
class Statement;
class Transaction;
} // namespace db

// The company's third parties, cost centres and administrative areas in the sibling product's
// database, found there by their code, each asked once. The company rows are read in the first transaction and the
// sibling database's in the second (its second attachment, or its only one); a transaction over
// both databases serves as either.
class TTraduccionZarn {
public:
    TTraduccionZarn(db::Transaction& empresa, db::Transaction& zarn);
    ~TTraduccionZarn();
    TTraduccionZarn(const TTraduccionZarn&) = delete;
    TTraduccionZarn& operator=(const TTraduccionZarn&) = delete;

    // The sibling database's id of the company cost centre, found by its code or created there
    // from the company row; "1" when the company has no such centre. Nothing after the database's
    // refusal of the creation, shown in an error box.
    std::optional<QString> Centro(const QVariant& cenId);
    // The sibling database's id of a company third party: its row of the same code (NIT) or tax
    // number (NITTRI), the lowest id of them; "1" when the company has no such third party, empty
    // when the sibling database has neither. Vouchers and treasury documents name a supplier by it.
    QString Tercero(const QVariant& terId);
    // The code of a company area, and the sibling database's id of the area of that code (empty
    // when it has none).
    std::pair<QString, QString> Area(const QString& areadId);

private:
    db::Statement& Sentencia(bool zarn, const char* sql);

    db::Transaction& m_empresa;
    db::Transaction& m_zarn;
    std::map<std::pair<bool, const char*>, std::unique_ptr<db::Statement>> m_sentencias;
    std::map<QString, std::optional<QString>> m_centros;
    std::map<QString, std::pair<QString, QString>> m_areas;
    std::map<QString, QString> m_terceros;
};
