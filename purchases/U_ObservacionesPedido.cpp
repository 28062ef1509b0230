// The observations of order lines and the invoiced summary of an order.
#include "purchases/U_ObservacionesPedido.h"

#include "platform/data/ClientDataSet.h"
#include "platform/db/Attachment.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

// "40" gives 40; an empty text, "abc", "0" and "-5" give 35.
int AnchoObservacion(const QString& ajuste) {
    bool ok = false;
    const int ancho = ajuste.trimmed().toInt(&ok);
    return ok && ancho > 0 ? ancho : 35;
}

std::optional<QString> ExpandirObservacion(const QString& texto,
                                           const std::function<QString(const QString& codigo)>& observacion) {
    // The work is done on a copy without line breaks, so a successful expansion also joins the
    // lines of the text the user had typed.
    QString t = texto.trimmed();
    t.remove(u'\r').remove(u'\n');
    const qsizetype n = t.size();
    qsizetype largo = 0;
    // The longest code is tried first. With "VER .AB" (7 characters) l = 3 looks at position 3, a
    // space, and l = 2 at position 4, the dot, so the code is "AB". The test n > l keeps the index
    // from going below 0.
    for (qsizetype l = 3; l >= 1 && largo == 0; --l)
        if (n > l && t.at(n - l - 1) == u'.')
            largo = l;
    if (largo == 0)
        return std::nullopt;
    const QString codigo = t.right(largo);
    const QString reemplazo = observacion(codigo.toUpper()).trimmed();
    if (reemplazo.isEmpty())
        return std::nullopt;
    // The code is looked up in upper case but replaced as typed, since this search is
    // case-sensitive.
    return t.replace(u'.' + codigo, reemplazo);
}

QString ObservacionPredefinida(db::Attachment& base, const QString& codigo) {
    return base.scalar(QStringLiteral("SELECT OBSERV FROM OBSART WHERE CODIGO = ?"), {codigo}).toString().trimmed();
}

QString LeerObservacionLinea(db::Attachment& base, const QVariant& dekardexId) {
    return base.scalar(QStringLiteral("SELECT OBSMAT FROM DEKARDEXSELF WHERE DEKARDEXID = ?"), {dekardexId}).toString();
}

void GuardarObservacionLinea(db::Attachment& base, const QVariant& dekardexId, const QString& texto) {
    // Both statements run in the same transaction, and the commit is reached when neither has
    // thrown.
    db::Transaction t(base);
    db::Statement cambiar(base, QStringLiteral("UPDATE DEKARDEXSELF SET OBSMAT = ? WHERE DEKARDEXID = ?"));
    cambiar.bind(texto, dekardexId);
    cambiar.execute(t);
    // No row changed means the line has no companion row yet, so one is inserted with the text.
    if (cambiar.affectedRows() == 0) {
        db::Statement nueva(base, QStringLiteral("INSERT INTO DEKARDEXSELF (DEKARDEXID, OBSMAT) VALUES (?, ?)"));
        nueva.bind(dekardexId, texto);
        nueva.execute(t);
    }
    t.commit();
}

void AbrirResumenFacturado(data::ClientDataSet& resumen, const QVariant& kardexId, int sucursal) {
    // The dataset is closed before its command changes, so it can be used again for another order.
    // A line of 10 ordered and 4 invoiced shows a SALDO of 6.
    resumen.close();
    resumen.setCommandText(
        QStringLiteral("SELECT m.DESCRIP, m.CODIGO, dk.CANMAT, dk.REMTOTFAC, (dk.CANMAT - dk.REMTOTFAC) AS SALDO FROM "
                       "KARDEX k JOIN DEKARDEX dk ON dk.KARDEXID = k.KARDEXID JOIN MATERIALCOM m ON m.MATID = "
                       "dk.MATID WHERE k.SUCID = ? AND k.FECASENTAD IS NOT NULL AND k.KARDEXID = ? ORDER BY 1, 2"),
        {sucursal, kardexId});
    resumen.open();
}

TUltimaFactura UltimaFactura(db::Attachment& base, const QVariant& kardexId, int sucursal) {
    db::Statement q(base, QStringLiteral("SELECT k.CODCOMP || k.CODPREFIJO || k.NUMERO, k.FECHA, t.NOMBRE FROM KARDEX "
                                         "k JOIN DEKARDEX d ON d.KARDEXID = k.KARDEXID JOIN DEKARDEXSELF dks ON "
                                         "dks.DEKARDEXID = d.DEKARDEXID JOIN DEKARDEX dk2 ON dk2.DEKARDEXID = "
                                         "dks.PEDIDOID JOIN TERCEROS t ON t.TERID = k.CLIENTE WHERE dk2.KARDEXID = ? "
                                         "AND k.SUCID = ? AND k.FECASENTAD IS NOT NULL ORDER BY k.FECHA, k.KARDEXID"));
    q.bind(kardexId, sucursal);
    q.execute();
    TUltimaFactura u;
    // Rows come oldest first and each overwrites the one before, so the last one stays. On equal
    // dates the highest KARDEXID wins. Without rows, u keeps its empty values.
    while (q.next())
        u = {.fecha = q.value(1).toDateTime().date(), .cliente = q.asString(2).trimmed(), .numero = q.asString(0)};
    q.close();
    return u;
}
