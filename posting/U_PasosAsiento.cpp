/*
 * Reads the lines of the document being posted, joined to their assets, inside the posting's
 * transaction. One routine gives back the code of the first line that meets a condition, the other
 * an executed statement for the caller to walk.
 */
#include "posting/U_PasosAsiento.h"

#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "posting/U_Asentamiento.h"

std::optional<QString> PrimerActivo(TAsiento& asiento, const QString& condicion, const QVariantList& valores) {
    db::Statement q(asiento.Empresa(), QStringLiteral("SELECT FIRST 1 m.CODIGO FROM DETRANSA dd JOIN MATERIAL m ON "
                                                      "m.MATID = dd.MATID WHERE dd.TRANSAID = ? AND ") +
                                           condicion + QStringLiteral(" ORDER BY dd.DETRANSAID"));
    // Marker 0 is the document, so the values start at 1 and must be as many as the markers in the
    // condition, in its order.
    q.set(0, asiento.Transaid().toInt());
    for (int i = 0; i < valores.size(); ++i)
        q.set(i + 1, valores.at(i));
    q.execute(asiento.Transaccion());
    std::optional<QString> codigo;
    if (q.next())
        codigo = q.asString(0).trimmed();
    q.close();
    return codigo;
}

std::unique_ptr<db::Statement> LineasDocumento(TAsiento& asiento, const QString& columnas) {
    auto q = std::make_unique<db::Statement>(
        asiento.Empresa(), QStringLiteral("SELECT ") + columnas +
                               QStringLiteral(" FROM DETRANSA dd JOIN MATERIAL m ON m.MATID = "
                                              "dd.MATID WHERE dd.TRANSAID = ? ORDER BY dd.DETRANSAID"));
    q->bind(asiento.Transaid().toInt());
    q->execute(asiento.Transaccion());
    return q;
}
