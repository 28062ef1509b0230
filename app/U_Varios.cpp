#include "app/U_Varios.h"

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
    db::Transaction transaccion(base);
    GrabaVariableEn(transaccion, clave, valor);
    transaccion.commit();
}
