/*
 * Finds assets that can be added to or removed from a document and writes the chosen ones to its
 * lines. Buscar builds its query from the mode, the kind of search, the restriction and the user's
 * permissions; Propios and NoEnServicio run fixed ones. These three read through Leer, so their
 * select lists share the order id, code, name, cost. The chosen rows go to Insertar, which adds or
 * deletes by the same Agregando that steered the search, so the mode and IdDocumento must not
 * change between the two.
 */
#include "documents/U_ReglasImpArtxEnt.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"

namespace {

constexpr int kAnchoCodigo = 30;
constexpr int kLargoNombre = 40;
constexpr int kAnchoNombre = 42;

const char* Columna(TCriterioBienes c) {
    switch (c) {
    case TCriterioBienes::Codigo:
        return "m.CODIGO";
    case TCriterioBienes::Descripcion:
        return "m.DESMAT";
    case TCriterioBienes::CodServicio:
        return "se.CODSERVI";
    case TCriterioBienes::NomResponsable:
        return "tr.NOMBRE";
    }
    return "m.CODIGO";
}

// The ids of a comma-separated list as bound markers, appended to the values.
QString Marcadores(const QString& lista, QVariantList& valores) {
    // The list "3, 7" gives "?,?" and appends 3 and 7. Values are bound by position, so those of
    // the earlier markers must already be in the list when this is called.
    QStringList marcas;
    for (const QString& id : lista.split(u',', Qt::SkipEmptyParts)) {
        marcas << QStringLiteral("?");
        valores << id.trimmed().toInt();
    }
    return marcas.join(u',');
}

} // namespace

// Line breaks and tabs are taken out before the cut, so they do not use up its 40 characters. A
// code longer than 30 is not cut and pushes the name to the right.
QString TImportarBienes::Item(const TCandidato& c, bool limpiar) {
    QString nombre = c.Nombre;
    if (limpiar)
        nombre.remove(u'\r').remove(u'\n').remove(u'\t');
    return c.Codigo.leftJustified(kAnchoCodigo, u' ') + nombre.left(kLargoNombre).leftJustified(kAnchoNombre, u' ');
}

std::vector<TCandidato> TImportarBienes::Leer(const QString& sql, const QVariantList& valores) const {
    db::Statement q(m_global.Datos().BDActual, sql);
    for (int i = 0; i < valores.size(); ++i)
        q.set(i, valores.at(i));
    q.execute();
    std::vector<TCandidato> filas;
    while (q.next())
        filas.push_back({q.asInt(0), q.asString(1).trimmed(), q.asString(2).trimmed(), q.value(3)});
    return filas;
}

// Markers are filled by position, so conditions and their values have to be added in the same
// order: month and year of the join first, the search text last. When not adding, the search
// covers the document's own lines and skips the start period, the restriction and the permissions.
std::vector<TCandidato> TImportarBienes::Buscar(TCriterioBienes criterio, const QString& texto) const {
    // Both "*" and an empty text end as the pattern "%%", which matches whatever is not null. By
    // NomResponsable, an asset without a responsible third party is therefore not found.
    const QString t = texto.trimmed() == u"*" ? QString() : texto.toUpper();
    const int ano = m_global.AnoDeTrabajo();
    const int mes = m_global.PeriodoActual().toInt();
    QVariantList valores{m_global.PeriodoActual(), ano};
    QString sql = QStringLiteral(
        "SELECT m.MATID, m.CODIGO, m.DESMAT, %1 FROM MATERIAL m JOIN SALAJUSTES s ON s.MATID = m.MATID AND s.MES = ? "
        "AND s.ANO = ? JOIN SERVICIO se ON se.SERVICIOID = s.SERVICIOID LEFT JOIN TERCEROS tr ON tr.TERID = "
        "s.RESPONSABLE%2 WHERE ");
    QString condicion;
    if (!Agregando()) {
        sql = sql.arg(QStringLiteral("s.VALORCOMP"), QString());
        condicion = QStringLiteral("EXISTS (SELECT 1 FROM DETRANSA d WHERE d.TRANSAID = ? AND d.MATID = m.MATID)");
        valores << IdDocumento.toInt();
    } else if (TipoBusqueda == u"ES") {
        // The assets of the entry, standing this month in the main warehouse, valued as entered.
        sql = sql.arg(QStringLiteral("de.COSTOU"),
                      QStringLiteral(" JOIN DETRANSA de ON de.MATID = m.MATID JOIN TRANSA te ON te.TRANSAID = "
                                     "de.TRANSAID"));
        condicion = QStringLiteral("te.TIPOMOV = 'EN' AND te.CODPREFIJO = ? AND te.NUMERO = ? AND m.FEC_BAJA IS "
                                   "NULL AND se.CODSERVI = ? AND NOT EXISTS (SELECT 1 FROM DETRANSA x WHERE x.TRANSAID "
                                   "= ? AND x.MATID = m.MATID)");
        valores << EntradaPrefijo << EntradaNumero << m_global.LeeVariable(QStringLiteral("GAF_SERBODEGA")).trimmed()
                << IdDocumento.toInt();
    } else {
        sql = sql.arg(QStringLiteral("s.VALORCOMP"), QString());
        // Both kinds want assets written off but not yet confirmed. CS also demands that the asset
        // stand with the document's receiver and destination service, and have a line in an SA
        // movement of subtype BJ or RE.
        if (TipoBusqueda == u"RB" || TipoBusqueda == u"CS") {
            condicion = QStringLiteral("m.FEC_BAJA IS NOT NULL AND COALESCE(m.CONFIRMABAJA, 'N') <> 'S'");
            if (TipoBusqueda == u"CS") {
                condicion += QStringLiteral(
                    " AND s.RESPONSABLE = (SELECT RECIBE FROM TRANSA WHERE TRANSAID = ?) AND s.SERVICIOID = (SELECT "
                    "DESTINO FROM TRANSA WHERE TRANSAID = ?) AND EXISTS (SELECT 1 FROM DETRANSA ds JOIN TRANSA ts ON "
                    "ts.TRANSAID = ds.TRANSAID WHERE ds.MATID = m.MATID AND ts.TIPOMOV = 'SA' AND ts.TIPOSAL IN "
                    "('BJ', 'RE'))");
                valores << IdDocumento.toInt() << IdDocumento.toInt();
            }
        } else {
            condicion = QStringLiteral("m.FEC_BAJA IS NULL");
        }
        // Started on or before the working period.
        condicion += QStringLiteral(" AND (COALESCE(m.ANOINI, 0) < ? OR (m.ANOINI = ? AND CAST(m.MESINI AS "
                                    "INTEGER) <= ?))");
        // In period 5 of 2024, a start in 2023 or in 2024/05 passes and 2024/06 does not; a null
        // year counts as 0 and passes.
        valores << ano << ano << mes;
        if (Restriccion.columna != TRestriccionBienes::Columna::Ninguna) {
            using C = TRestriccionBienes::Columna;
            condicion += Restriccion.columna == C::Servicio ? QStringLiteral(" AND s.SERVICIOID = ?")
                         : Restriccion.columna == C::FueraDe
                             ? QStringLiteral(" AND s.SERVICIOID <> ? AND se.CODSERVI <> '00'")
                             : QStringLiteral(" AND s.RESPONSABLE = ?");
            valores << Restriccion.valor;
        }
    }
    if (Agregando()) {
        condicion += QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM DETRANSA d WHERE d.TRANSAID = ? AND d.MATID = "
                                    "m.MATID)");
        valores << IdDocumento.toInt();
        db::Attachment& base = m_global.Datos().BDActual;
        const QString grupos = TLib::GruposPermitidos(base, m_global.UsuarioId, m_global.UsuarioNombre);
        // An empty list of groups sets no filter; it does not empty the result.
        if (!grupos.isEmpty())
            condicion += QStringLiteral(" AND m.GRUPMATID IN (") + Marcadores(grupos, valores) + u')';
        // The warehouse limit touches services marked as warehouses; an asset in another service
        // passes whatever the list says. The user ADMIN, in upper or lower case, is not limited.
        if (m_global.UsuarioNombre.toUpper() != u"ADMIN") {
            const QString bodegas = TLib::BodegasPermitidas(base, m_global.UsuarioId, m_global.UsuarioNombre,
                                                            m_global.LeeVariable(QStringLiteral("GAF_SERBODEGA")));
            if (!bodegas.isEmpty())
                condicion += QStringLiteral(" AND (COALESCE(se.BODEGA, 'N') <> 'S' OR s.SERVICIOID IN (") +
                             Marcadores(bodegas, valores) + QStringLiteral("))");
        }
    }
    // Firebird types a bare marker after the column it is compared with; the cast gives the
    // pattern room for its two percent signs.
    condicion += QStringLiteral(" AND UPPER(") + QLatin1String(Columna(criterio)) +
                 QStringLiteral(") LIKE CAST(? AS VARCHAR(250))");
    valores << QString(u'%' + t + u'%');
    return Leer(sql + condicion + QStringLiteral(" ORDER BY m.CODIGO"), valores);
}

// The left join keeps a line whose asset has no balance this month, with a null cost; Buscar would
// leave it out.
std::vector<TCandidato> TImportarBienes::Propios() const {
    return Leer(QStringLiteral("SELECT m.MATID, m.CODIGO, m.DESMAT, s.VALORCOMP FROM DETRANSA d JOIN MATERIAL m ON "
                               "m.MATID = d.MATID LEFT JOIN SALAJUSTES s ON s.MATID = m.MATID AND s.MES = ? AND "
                               "s.ANO = ? WHERE d.TRANSAID = ? ORDER BY m.CODIGO"),
                {m_global.PeriodoActual(), m_global.AnoDeTrabajo(), IdDocumento.toInt()});
}

// Takes assets that start in the working period or later, so one starting in that very month can
// appear both here and in Buscar. A null service counts as service 1, and a blank ENSERVICIO as
// null.
std::vector<TCandidato> TImportarBienes::NoEnServicio() const {
    const int ano = m_global.AnoDeTrabajo();
    return Leer(QStringLiteral("SELECT m.MATID, m.CODIGO, m.DESMAT, COALESCE(s.VALORCOMP, 0) FROM MATERIAL m JOIN "
                               "SALAJUSTES s ON s.MATID = m.MATID AND s.MES = ? AND s.ANO = ? WHERE (m.ANOINI > ? OR "
                               "(m.ANOINI = ? AND CAST(m.MESINI AS INTEGER) >= ?)) AND COALESCE(s.SERVICIOID, 1) = 1 "
                               "AND COALESCE(TRIM(s.ENSERVICIO), '') = '' AND m.CODIGO <> '00' ORDER BY m.MATID"),
                {m_global.PeriodoActual(), ano, ano, ano, m_global.PeriodoActual().toInt()});
}

// Returns how many of the chosen assets were not written, which is 0 when none was chosen.
int TImportarBienes::Insertar(const std::vector<TCandidato>& marcados) const {
    if (marcados.empty())
        return 0;
    db::Attachment& base = m_global.Datos().BDActual;
    int escritos = 0;
    {
        interaction::ProgressRun progreso(QStringLiteral("Insertando Bienes"), QStringLiteral(" Un momento por favor"),
                                          static_cast<int>(marcados.size()));
        db::Transaction t(base, m_global.Transaccion);
        // RDB$DATABASE has a single row, so this inserts one line or none. An asset already in the
        // document affects no row and counts as not written: with 5 chosen, one repeated and one
        // failing, escritos is 3 and the result 2.
        db::Statement agregar(base, QStringLiteral("INSERT INTO DETRANSA (TRANSAID, MATID, COSTOU) SELECT ?, ?, ? "
                                                   "FROM RDB$DATABASE WHERE NOT EXISTS (SELECT 1 FROM DETRANSA WHERE "
                                                   "TRANSAID = ? AND MATID = ?)"));
        db::Statement quitar(base, QStringLiteral("DELETE FROM DETRANSA WHERE TRANSAID = ? AND MATID = ?"));
        const int id = IdDocumento.toInt();
        for (const TCandidato& c : marcados) {
            progreso.step();
            try {
                if (Agregando()) {
                    agregar.bind(id, c.MatId, c.Costo, id, c.MatId);
                    agregar.execute(t);
                    escritos += agregar.affectedRows() > 0 ? 1 : 0;
                } else {
                    quitar.bind(id, c.MatId);
                    quitar.execute(t);
                    ++escritos;
                }
            } catch (const db::Error&) {
                // Counted below; the statement's failure leaves the others' work in the transaction.
            }
        }
        // The work is committed once, after the loop. The block then ends, so the progress run and
        // the transaction are gone before the warning is shown.
        t.commit();
    }
    const int noEscritos = static_cast<int>(marcados.size()) - escritos;
    if (noEscritos > 0)
        interaction::service().warning(QStringLiteral("Bienes no registrados en el documento: ") +
                                       QString::number(noEscritos));
    return noEscritos;
}
