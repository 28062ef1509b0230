#include "app/U_Auditoria.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"

#include "platform/db/Attachment.h"

void GrabarLogEn(db::Attachment& log, const QString& usuario, const QString& texto, const QString& terminal) {
    log.execute(QStringLiteral("INSERT INTO LOGAUDI (USUARIO, DOCUMENTO, TERMINAL) VALUES (?, ?, ?)"),
                {usuario, texto, terminal});
}

void GrabarLogAdminEn(db::Attachment& admin, const QString& operacion, const QString& texto) {
    admin.execute(QStringLiteral("INSERT INTO LOGAUDI (USUID, OPERACION, DOCUMENTO) VALUES ('01', ?, ?)"),
                  {operacion, texto});
}

void TGlobalC::GrabarLog(const QString&, const QString& texto) const {
    GrabarLogEn(m_datos.BDLog, UsuarioNombre, texto, Terminal);
}

void TGlobalC::GrabarLogContable(const QString&, const QString& texto) const {
    GrabarLogEn(m_datos.BDLogCont, UsuarioNombre, texto, Terminal);
}

void TGlobalC::GrabarLogAdmin(const QString& operacion, const QString& texto) const {
    GrabarLogAdminEn(m_datos.BDAdmin, operacion, texto);
}
