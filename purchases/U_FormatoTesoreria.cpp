/*
 * Writes, finds and deletes payables in the treasury database through SQL run in the caller's
 * transaction. A caller inserts the document first, because the DOCUID it returns is what the
 * instalments and the additional-cost link are attached to. The fixed statements are prepared on
 * first use and kept for the life of the object, while the document insert is assembled for each
 * call because its columns vary. Nothing here commits or rolls back.
 */
#include "purchases/U_FormatoTesoreria.h"

#include "app/U_Lib.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <QStringList>
#include <QVariantList>

namespace {

double ImporteTesoreria(double valor) {
    return RedondearDosDecimales(valor);
}

// An invalid date becomes a null, and a valid one loses its time of day.
QVariant DiaTesoreria(const QDateTime& fecha) {
    return fecha.isValid() ? QVariant(fecha.date()) : QVariant();
}

} // namespace

TFormatoTesoreria::TFormatoTesoreria(db::Attachment& base, db::Transaction& transaccion)
    : m_base(base), m_transaccion(transaccion) {}

TFormatoTesoreria::~TFormatoTesoreria() = default;

// The text is used only the first time a slot is filled; later calls return the prepared statement
// and ignore it. Each slot must therefore stay tied to a single SQL text.
db::Statement& TFormatoTesoreria::Sentencia(std::unique_ptr<db::Statement>& s, const char* sql) {
    if (!s)
        s = std::make_unique<db::Statement>(m_base, QString::fromLatin1(sql));
    return *s;
}

bool TFormatoTesoreria::Existe(const TClaveTesoreria& c) {
    db::Statement& q = Sentencia(m_existe, "SELECT COUNT(*) FROM DOCUMENTO WHERE SUCID = ? AND TIPOIE = 'E' AND "
                                           "CODCOMP = ? AND CODPREFIJO = ? AND NUMERO = ?");
    q.bind(c.sucId, c.codComp, c.codPrefijo, c.numero);
    q.execute(m_transaccion);
    const bool existe = q.next() && q.asInt(0) > 0;
    // The cursor is closed before returning so the kept statement can be run again for the next
    // key.
    q.close();
    return existe;
}

QVariant TFormatoTesoreria::InsertarDocumento(const TDocumentoTesoreria& d) {
    const double valor = ImporteTesoreria(d.valor);
    QStringList columnas{QStringLiteral("TIPOIE"),     QStringLiteral("CODCOMP"),   QStringLiteral("CODPREFIJO"),
                         QStringLiteral("NUMERO"),     QStringLiteral("TERID"),     QStringLiteral("DETALLE"),
                         QStringLiteral("VALOR"),      QStringLiteral("NETO"),      QStringLiteral("SALDO"),
                         QStringLiteral("VRINICIAL"),  QStringLiteral("PERIODO"),   QStringLiteral("SUCID"),
                         QStringLiteral("NROFACPROV"), QStringLiteral("IMPORTADO"), QStringLiteral("FIADOR1"),
                         QStringLiteral("FIADOR2"),    QStringLiteral("FECHA"),     QStringLiteral("AREADID"),
                         QStringLiteral("CENID"),      QStringLiteral("FECASENT"),  QStringLiteral("FECVENCE"),
                         QStringLiteral("VENDEDOR"),   QStringLiteral("VRBASE"),    QStringLiteral("FACTORCONV")};
    // The values match the column list above by position alone, so a column added to one list
    // needs its value at the same place in the other. An empty supplier invoice number is stored
    // as null.
    QVariantList valores{QStringLiteral("E"),
                         d.clave.codComp,
                         d.clave.codPrefijo,
                         d.clave.numero,
                         d.terId,
                         d.detalle,
                         valor,
                         valor,
                         valor,
                         valor,
                         d.periodo,
                         d.clave.sucId,
                         d.nroFacProv.isEmpty() ? QVariant() : QVariant(d.nroFacProv),
                         QStringLiteral("S"),
                         QVariant(),
                         QVariant(),
                         DiaTesoreria(d.fecha),
                         d.areadId,
                         d.cenId,
                         d.fecAsent,
                         DiaTesoreria(d.fecVence),
                         d.vendedor,
                         ImporteTesoreria(d.vrBase),
                         d.factorConv};
    // An unset optional leaves its column out of the insert, whereas one holding a null QVariant
    // writes an explicit null. Date-times are cut to the day like the fixed dates. With only
    // clasDoc and nroCuotas set, the 24 fixed columns grow to 26.
    const std::pair<const char*, const std::optional<QVariant>*> opcionales[] = {
        {"CLASDOC", &d.clasDoc},        {"FECSERV", &d.fecServ},     {"CONCARID", &d.concarId},
        {"DESPACHAR_A", &d.despacharA}, {"NROCUOTAS", &d.nroCuotas}, {"CUOTAINI", &d.cuotaIni}};
    for (const auto& [columna, valor] : opcionales)
        if (*valor) {
            columnas << QString::fromLatin1(columna);
            const QVariant& v = **valor;
            valores << (v.typeId() == QMetaType::QDateTime ? DiaTesoreria(v.toDateTime()) : v);
        }
    // The markers are counted from the finished column list, after the optional columns have been
    // added, so they match the values bound below.
    QStringList marcas;
    for (qsizetype i = 0; i < columnas.size(); ++i)
        marcas << QStringLiteral("?");
    db::Statement q(m_base, QStringLiteral("INSERT INTO DOCUMENTO (") + columnas.join(QStringLiteral(", ")) +
                                QStringLiteral(") VALUES (") + marcas.join(QStringLiteral(", ")) +
                                QStringLiteral(") RETURNING DOCUID"));
    for (qsizetype i = 0; i < valores.size(); ++i)
        q.set(static_cast<int>(i), valores.at(i));
    q.execute(m_transaccion);
    // RETURNING hands back the new DOCUID with the execution itself, so it is read without
    // fetching a row.
    return q.value(0);
}

// The document must already exist, since docuId is the value InsertarDocumento returned. The
// rounded amount fills the value, the balance and the initial value, so an instalment starts
// wholly unpaid.
void TFormatoTesoreria::InsertarCuota(const QVariant& docuId, const TCuotaTesoreria& c) {
    db::Statement& q = Sentencia(
        m_cuota, "INSERT INTO DEDOCUM (DOCUID, ITEM, CONCID, FECVENCE, VALOR, SALVAL, VALORINI, VRBASE, AREADID, "
                 "INTERES, SALINT, RETEN, VRPRONPAG, VRPRONPAG2, VRPRONPAG3, FECPRONPAG, FECPRONPAG2, FECPRONPAG3) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, NULL, NULL, NULL)");
    const double valor = ImporteTesoreria(c.valor);
    q.bind(docuId, c.item, c.concId, DiaTesoreria(c.fecVence), valor, valor, valor, c.vrBase, c.areadId);
    q.execute(m_transaccion);
}

void TFormatoTesoreria::VincularCostosAdicionales(const QVariant& docuId, const QVariant& kardexId) {
    db::Statement& q = Sentencia(m_vinculo, "INSERT INTO DOCUMENTOSELF (DOCUID, KDXCOSTADACTIVOS) VALUES (?, ?)");
    q.bind(docuId, kardexId);
    q.execute(m_transaccion);
}

// Uses the same key as Existe, including the TIPOIE 'E' condition, so other kinds of document with
// that number are untouched. A key that matches nothing deletes nothing and raises no error.
void TFormatoTesoreria::Borrar(const TClaveTesoreria& c) {
    db::Statement& q = Sentencia(m_borrar, "DELETE FROM DOCUMENTO WHERE SUCID = ? AND TIPOIE = 'E' AND CODCOMP = ? "
                                           "AND CODPREFIJO = ? AND NUMERO = ?");
    q.bind(c.sucId, c.codComp, c.codPrefijo, c.numero);
    q.execute(m_transaccion);
}
