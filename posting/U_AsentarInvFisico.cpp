// Posting and reversal of a physical count: only its posting date changes.
#include "posting/U_GlobalAC.h"

#include "app/U_DatosAc.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"

#include <QDate>
#include <QDateTime>

namespace {

// TGLobalAC::AsentarInvFisico on the state module given.
bool AsentarInvFisicoEn(TGlobalC& global, const QString& fisicoId, bool asentar) {
    db::Attachment& base = global.Datos().BDActual;
    const QVariant id = fisicoId.trimmed().toInt();
    const QString otroUsuario = asentar ? QStringLiteral("Inv. Físico Asentado por otro Usuario")
                                        : QStringLiteral("Inv. Físico Reversado por otro Usuario");
    QString numero;
    try {
        db::Transaction t(base, global.Transaccion);
        // The stamp is conditioned on the state the caller saw, so that two users acting on one
        // count at once change it once.
        db::Statement sello(
            base, asentar ? QStringLiteral("UPDATE FISICO SET FECASENTAD = ? WHERE FISICOID = ? AND FECASENTAD IS NULL")
                          : QStringLiteral("UPDATE FISICO SET FECASENTAD = NULL WHERE FISICOID = ? AND FECASENTAD IS "
                                           "NOT NULL"));
        if (asentar)
            sello.bind(QDateTime(QDate::currentDate(), QTime(0, 0)), id);
        else
            sello.bind(id);
        sello.execute(t);
        if (sello.affectedRows() == 0) {
            t.rollback();
            interaction::service().warning(otroUsuario);
            return false;
        }
        db::Statement q(base, QStringLiteral("SELECT NUMERO FROM FISICO WHERE FISICOID = ?"));
        q.bind(id);
        q.execute(t);
        if (q.next())
            numero = q.asString(0).trimmed();
        q.close();
        t.commit();
    } catch (const db::Error& e) {
        // Another user's stamp of the same count, committed while this one waited for it.
        if (!e.isUpdateConflict())
            throw;
        interaction::service().warning(otroUsuario);
        return false;
    }
    if (asentar)
        global.GrabarLog(QStringLiteral("507"), QStringLiteral("Asentar Inv. Físico No. ") + numero);
    else
        global.GrabarLog(QStringLiteral("518"), QStringLiteral("Reversar Inv. Físico No. ") + numero);
    return true;
}

} // namespace

bool TMotorInvFisico::AsentarInvFisico(const QString& fisicoId, bool asentar, [[maybe_unused]] bool interactivo) const {
    return AsentarInvFisicoEn(Estado(), fisicoId, asentar);
}

bool TMotorInvFisico::InvFisicoAsentado(const TDatosAc& datos) const {
    const data::ClientDataSet& ds = datos.TInvFisico;
    return ds.isActive() && !ds.isEmpty() && !ds.value(u"FECASENTAD").isNull();
}
