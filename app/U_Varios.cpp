#include "app/U_Varios.h"

#include "platform/db/Error.h"
#include "platform/db/LockWait.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

QString LeeVariableEn(db::Attachment& base, const QString& clave) {
    db::Statement q(base, QStringLiteral("SELECT CONTENIDO FROM VARIOS WHERE VARIAB = ?"));
    q.bind(clave);
    q.execute();
    const QString valor = q.next() ? q.asString(0) : QString();
    q.close();
    return valor;
}

void GrabaVariableEn(db::Transaction& transaccion, const QString& clave, const QString& valor) {
    db::Statement q(transaccion.attachment(), QStringLiteral("UPDATE OR INSERT INTO VARIOS (VARIAB, CONTENIDO) "
                                                             "VALUES (?, ?) MATCHING (VARIAB)"));
    q.bind(clave, valor);
    q.execute(transaccion);
}

void GrabaVariableEn(db::Attachment& base, const QString& clave, const QString& valor) {
    // Two workstations may write the same setting at once (both opening the company): the one
    // that waited for the other's row writes over it once it is committed, and the one whose new
    // row met the other's writes again in a new transaction, where that row is seen.
    for (int intento = 0;; ++intento) {
        try {
            db::Transaction transaccion(base);
            db::retryConflicts([&] { GrabaVariableEn(transaccion, clave, valor); });
            transaccion.commit();
            return;
        } catch (const db::Error& e) {
            if (!e.isUniqueViolation() || intento >= 3)
                throw;
        }
    }
}
