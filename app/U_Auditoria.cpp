/*
 * Writes audit texts as LOGAUDI rows. The TGlobalC members pick the database and add the current
 * user name and terminal, then hand over to the free functions. A single row takes the same path
 * as a list, so both share one prepared statement and one transaction. Administration rows go
 * straight through the attachment with their own columns.
 */
#include "app/U_Auditoria.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"

#include "platform/db/Attachment.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

void GrabarLogEn(db::Attachment& log, const QString& usuario, const QString& texto, const QString& terminal) {
    GrabarLogsEn(log, usuario, QStringList{texto}, terminal);
}

void GrabarLogsEn(db::Attachment& log, const QString& usuario, const QStringList& textos, const QString& terminal) {
    // An empty list leaves before a transaction is opened or a statement prepared.
    if (textos.isEmpty())
        return;
    db::Transaction transaccion(log);
    db::Statement insertar(log, QStringLiteral("INSERT INTO LOGAUDI (USUARIO, DOCUMENTO, TERMINAL) VALUES (?, ?, ?)"));
    for (const QString& texto : textos) {
        insertar.bind(usuario, texto, terminal);
        insertar.execute(transaccion);
    }
    // One commit for the whole list: if the third of five rows throws, this line is not reached
    // and the first two are not committed either.
    transaccion.commit();
}

void GrabarLogAdminEn(db::Attachment& admin, const QString& operacion, const QString& texto) {
    admin.execute(QStringLiteral("INSERT INTO LOGAUDI (USUID, OPERACION, DOCUMENTO) VALUES ('01', ?, ?)"),
                  {operacion, texto});
}

// The first argument is accepted but not stored, so its value makes no difference to the row.
void TGlobalC::GrabarLog(const QString&, const QString& texto) const {
    GrabarLogEn(m_datos.BDLog, UsuarioNombre, texto, Terminal);
}

void TGlobalC::GrabarLogs(const QStringList& textos) const {
    GrabarLogsEn(m_datos.BDLog, UsuarioNombre, textos, Terminal);
}

void TGlobalC::GrabarLogContable(const QString&, const QString& texto) const {
    GrabarLogEn(m_datos.BDLogCont, UsuarioNombre, texto, Terminal);
}

void TGlobalC::GrabarLogAdmin(const QString& operacion, const QString& texto) const {
    GrabarLogAdminEn(m_datos.BDAdmin, operacion, texto);
}
