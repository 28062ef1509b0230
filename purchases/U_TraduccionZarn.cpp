/*
 * Translates company ids into ids of the sibling database: each lookup reads the code from the
 * company row under m_empresa, searches for it under m_zarn and keeps answers in a map by the
 * company id. Statements are kept too and bound again on later calls. Nothing here commits, so a
 * centre created by Centro lasts only if the owner of the sibling transaction commits it.
 */
#include "purchases/U_TraduccionZarn.h"

#include "app/U_DatosC.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"

TTraduccionZarn::TTraduccionZarn(db::Transaction& empresa, db::Transaction& zarn) : m_empresa(empresa), m_zarn(zarn) {}

// Defined here, where db::Statement is complete: the header only declares it, and the unique_ptr
// in the map needs the full type to delete it.
TTraduccionZarn::~TTraduccionZarn() = default;

db::Statement& TTraduccionZarn::Sentencia(bool zarn, const char* sql) {
    // The key compares the SQL pointer and not its text, so callers must pass string literals; a
    // reused buffer would bring back the statement made for its earlier text.
    auto& s = m_sentencias[{zarn, sql}];
    if (!s)
        s = std::make_unique<db::Statement>(zarn ? TDatosC::BaseComprobantes(m_zarn) : m_empresa.attachment(),
                                            QString::fromLatin1(sql));
    return *s;
}

std::optional<QString> TTraduccionZarn::Centro(const QVariant& cenId) {
    const QString clave = cenId.toString().trimmed();
    if (const auto c = m_centros.find(clave); c != m_centros.end() && c->second)
        return c->second;
    db::Statement& empresa = Sentencia(false, "SELECT CODCEN, DESCEN FROM CENTROS WHERE CENID = ?");
    empresa.bind(cenId);
    empresa.execute(m_empresa);
    if (!empresa.next())
        return m_centros[clave] = QStringLiteral("1");
    const QString codigo = empresa.isNull(0) ? QString() : empresa.asString(0).trimmed();
    const QVariant descripcion = empresa.isNull(1) ? QVariant() : QVariant(empresa.asString(1).trimmed());
    empresa.close();
    db::Statement& buscar = Sentencia(true, "SELECT FIRST 1 CENID FROM CENTROS WHERE NRO = ? ORDER BY CENID");
    buscar.bind(codigo);
    buscar.execute(m_zarn);
    const QString hallado = buscar.next() ? buscar.asString(0) : QString();
    buscar.close();
    if (!hallado.isEmpty())
        return m_centros[clave] = hallado;
    // A refused insert stores nothing in m_centros, so the next call for the same centre tries
    // again.
    try {
        db::Statement& crear = Sentencia(true, "INSERT INTO CENTROS (NRO, DESCRIP) VALUES (?, ?) RETURNING CENID");
        crear.bind(codigo, descripcion);
        crear.execute(m_zarn);
        return m_centros[clave] = crear.asString(0);
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
        return std::nullopt;
    }
}

QString TTraduccionZarn::Tercero(const QVariant& terId) {
    const QString clave = terId.toString().trimmed();
    if (const auto t = m_terceros.find(clave); t != m_terceros.end())
        return t->second;
    db::Statement& empresa = Sentencia(false, "SELECT NIT, NITTRI FROM TERCEROS WHERE TERID = ?");
    empresa.bind(terId);
    empresa.execute(m_empresa);
    if (!empresa.next())
        return m_terceros[clave] = QStringLiteral("1");
    const QVariant nit = empresa.value(0), nitTri = empresa.value(1);
    empresa.close();
    db::Statement& buscar =
        Sentencia(true, "SELECT FIRST 1 TERID FROM TERCEROS WHERE NIT = ? OR NITTRI = ? ORDER BY TERID");
    buscar.bind(nit, nitTri);
    buscar.execute(m_zarn);
    const QString hallado = buscar.next() ? buscar.asString(0).trimmed() : QString();
    buscar.close();
    // Only a hit is kept: a third party that the sibling database lacks is searched for again on
    // the next call.
    if (!hallado.isEmpty())
        m_terceros[clave] = hallado;
    return hallado;
}

std::pair<QString, QString> TTraduccionZarn::Area(const QString& areadId) {
    if (const auto a = m_areas.find(areadId); a != m_areas.end())
        return a->second;
    db::Statement& empresa = Sentencia(false, "SELECT CODAREAD FROM AREAD WHERE AREADID = ?");
    empresa.bind(areadId);
    empresa.execute(m_empresa);
    const QString codigo = empresa.next() && !empresa.isNull(0) ? empresa.asString(0).trimmed() : QString();
    empresa.close();
    QString hallado;
    // A missing area or a blank code skips the search and gives an empty id; unlike in Tercero,
    // that empty answer is kept as well.
    if (!codigo.isEmpty()) {
        db::Statement& buscar =
            Sentencia(true, "SELECT FIRST 1 AREADID FROM AREAD WHERE CODAREAD = ? ORDER BY AREADID");
        buscar.bind(codigo);
        buscar.execute(m_zarn);
        hallado = buscar.next() ? buscar.asString(0) : QString();
        buscar.close();
    }
    return m_areas[areadId] = {codigo, hallado};
}
