#include "posting/U_PasosAsiento.h"

#include "app/U_GlobalC.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <QDate>

TCabeceraAsiento LeerCabeceraAsiento(db::Transaction& transaccion, const QString& transaid) {
    db::Statement q(transaccion.attachment(),
                    QStringLiteral("SELECT ORIGEN, DESTINO, ENTREGA, RECIBE, UBICACIONID, UBICADESTINO FROM TRANSA "
                                   "WHERE TRANSAID = ?"));
    q.bind(transaid.trimmed().toInt());
    q.execute(transaccion);
    TCabeceraAsiento c;
    if (q.next())
        c = {q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5)};
    q.close();
    return c;
}

TEscrituraRango::TEscrituraRango(db::Transaction& transaccion, const TGlobalC& global, const QString& tabla,
                                 const QStringList& columnas)
    : m_transaccion(transaccion), m_ano(global.AnoDeTrabajo()), m_mes(global.PeriodoActual()) {
    QStringList asignaciones;
    for (const QString& c : columnas)
        asignaciones << c + QStringLiteral(" = ?");
    m_sentencia = std::make_unique<db::Statement>(
        transaccion.attachment(), QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") +
                                      asignaciones.join(QStringLiteral(", ")) +
                                      QStringLiteral(" WHERE MATID = ? AND MES <> '00' AND (ANO > ? OR (ANO = ? AND "
                                                     "MES >= ?))"));
}

TEscrituraRango::~TEscrituraRango() = default;

void TEscrituraRango::Escribir(const QVariant& matId, const QVariantList& valores) {
    int i = 0;
    for (const QVariant& v : valores)
        m_sentencia->set(i++, v);
    m_sentencia->set(i++, matId);
    m_sentencia->set(i++, m_ano);
    m_sentencia->set(i++, m_ano);
    m_sentencia->set(i, m_mes);
    m_sentencia->execute(m_transaccion);
}

void GuardarValoresOrigen(db::Transaction& transaccion, const TGlobalC& global, const QString& transaid,
                          const QString& columnaLinea, const QString& columnaSaldo, const QString& tabla) {
    db::Statement q(
        transaccion.attachment(),
        QStringLiteral("UPDATE DETRANSA de SET de.") + columnaLinea + QStringLiteral(" = (SELECT s.") + columnaSaldo +
            QStringLiteral(" FROM ") + tabla +
            QStringLiteral(" s WHERE s.MATID = de.MATID AND s.MES = ? AND s.ANO = ?) WHERE de.TRANSAID = ?"));
    q.bind(global.PeriodoActual(), global.AnoDeTrabajo(), transaid.trimmed().toInt());
    q.execute(transaccion);
}

std::unique_ptr<db::Statement> LineasDocumento(db::Transaction& transaccion, const QString& transaid,
                                               const QString& columnas) {
    auto q = std::make_unique<db::Statement>(
        transaccion.attachment(), QStringLiteral("SELECT ") + columnas +
                                      QStringLiteral(" FROM DETRANSA dd JOIN MATERIAL m ON m.MATID = "
                                                     "dd.MATID WHERE dd.TRANSAID = ? ORDER BY dd.DETRANSAID"));
    q->bind(transaid.trimmed().toInt());
    q->execute(transaccion);
    return q;
}

void SellarAsiento(db::Transaction& transaccion, const QString& transaid, bool asentar) {
    db::Statement q(transaccion.attachment(), QStringLiteral("UPDATE TRANSA SET FECHASENTAD = ? WHERE TRANSAID = ?"));
    q.bind(asentar ? QVariant(QDateTime(QDate::currentDate(), QTime(0, 0))) : QVariant(), transaid.trimmed().toInt());
    q.execute(transaccion);
}

QString TextoErrorAsiento(const db::Error& e) {
    return e.message().toUpper();
}
