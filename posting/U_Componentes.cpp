/*
 * Turns the component rows of an entry line into assets of their own, and takes them away again.
 * Crear reads the principal with its balances, loads the component rows, splits the values with
 * RepartirComponentes and inserts for each component an asset, a companion row and one balance row
 * per period in both books; the principal is marked last. Eliminar finds those assets again by
 * code and companion link. Both work in the caller's transaction through statements kept by
 * Sentencia and neither commits nor rolls back, so a false result leaves the earlier changes for
 * the caller to settle.
 */
#include "posting/U_Componentes.h"
#include "posting/U_PasosValor.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "posting/U_Asentamiento.h"

#include <numeric>

namespace {

const QString Dos = QStringLiteral("2");

// Blank text becomes NULL, which lets Crear tell a component field left empty from one filled in
// and fall back on the principal's value.
QVariant nuloSiVacio(const db::Statement& q, int i) {
    const QString t = TextoColumna(q, i);
    return t.isEmpty() ? QVariant() : QVariant(t);
}

// The line with its asset (the principal) and the asset's balance rows of the working period.
enum ColumnaPrincipal {
    pMatId,
    pCodigo,
    pDesMat,
    pObsMat,
    pGrupMatId,
    pTGarantia,
    pTipoDepre,
    pTipoHojaVida,
    pTipoBien,
    pProveedor,
    pGcMatId,
    pServicioId,
    pResponsable,
    pUbicacionId,
    pLeasing,
    pValorComp,
    pValorCompNiif,
    pFecCompra,
    pDepreciacion,
    pDepreciacionNiif,
    pFecha,
    // These two repeat the MATID of the joined balance rows: a null here means that book has no
    // row for the working period, which a null amount alone could not prove.
    pConSaldo,
    pConSaldoNiif,
};
// Both balance tables are left joined, so a line whose asset lacks a balance still returns a row,
// with nulls in that book's columns. Purchase values come from the balances, the opening
// depreciation and the purchase date from the entry line. The select list must keep the order of
// ColumnaPrincipal, and the period is bound twice, once per join.
const char* const Principal =
    "SELECT M.MATID, M.CODIGO, M.DESMAT, M.OBSMAT, M.GRUPMATID, M.TGARANTIA, M.TIPODEPRE, M.TIPOHOJAVIDA, M.TIPOBIEN, "
    "M.PROVEEDOR, S.GCMATID, S.SERVICIOID, S.RESPONSABLE, S.UBICACIONID, S.LEASING, S.VALORCOMP, N.VALORCOMPNIIF, "
    "D.FECCOMPRA, D.DEPRECIACION, D.DEPRECIACIONNIIF, T.FECHA, S.MATID, N.MATID "
    "FROM DETRANSA D JOIN TRANSA T ON T.TRANSAID = D.TRANSAID JOIN MATERIAL M ON M.MATID = D.MATID "
    "LEFT JOIN SALAJUSTES S ON S.MATID = D.MATID AND S.ANO = ? AND S.MES = ? "
    "LEFT JOIN SALAJUSTESNIIF N ON N.MATID = D.MATID AND N.ANO = ? AND N.MES = ? WHERE D.DETRANSAID = ?";

// The line's component rows.
enum ColumnaComponente {
    kCodigoComp,
    kPorcentaje,
    kDesMat,
    kTGarantia,
    kTipoDepre,
    kModelo,
    kMarca,
    kSerial,
    kCodBarras,
    kEstado,
    kVUtil,
    kVUtilNiif,
    kSalvamento,
    kSalvamentoNiif,
    kCodIdentif, // the eight real-estate fields follow in the order of MATERIALSELF's insert
    // The eight fields take positions 14 to 21, so the row id sits at 22, the last column of
    // Componentes. A column added to that query needs its place in this enum too.
    kId = kCodIdentif + 8,
};
// The order by id settles which component is the last one with a percentage, and so which one
// receives the rounding remainder.
const char* const Componentes =
    "SELECT CODIGOCOMP, PORCENTAJEVALOR, DESMAT, TGARANTIA, TIPODEPRE, MODELO, MARCA, SERIAL, CODBARRAS, ESTADO, "
    "VUTIL, "
    "VUTILNIIF, SALVAMENTO, SALVAMENTONIIF, CODIDENTIF, ESCRITURA, CODNOTARIA, MATRICULA, AREA, CEDULA, CODMUNICIPIO, "
    "CODDEPARTAMENTO, DEENTRADAACTCOMPID FROM DEENTRADAACTCOMP WHERE DETRANSAID = ? "
    "ORDER BY DEENTRADAACTCOMPID";

// The component asset; its description is the component's own, else the principal's.
const char* const InsertarMaterial =
    "INSERT INTO MATERIAL (CODIGO, CODIGOCOMP, DESMAT, DESCRIP, PROVEEDOR, OBSMAT, GRUPMATID, TIPOBIEN, TIPOHOJAVIDA, "
    "TIPODEPRE, TGARANTIA, MODELO, MARCA, SERIAL, CODBARRAS, EXISTENCIA, UNIDAD, TADQUISICION, FECCREACION, "
    "FECACTUALIZA, MESINI, ANOINI, DELSISTEMA, VALORCOMP, VALORCOMPNIIF, DEPRECIACION, DEPRECIACIONNIIF, FECCOMPRA) "
    "VALUES (?, ?, ?, (SELECT IIF(COALESCE(CHAR_LENGTH(TRIM(C.DESCRIP)), 0) = 0, P.DESCRIP, C.DESCRIP) FROM "
    "DEENTRADAACTCOMP C JOIN MATERIAL P ON P.MATID = ? WHERE C.DEENTRADAACTCOMPID = ?), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
    "?, 1, NULL, 'FC', ?, ?, ?, ?, 'N', ?, ?, ?, ?, ?) RETURNING MATID";

const char* const InsertarCompanero =
    "INSERT INTO MATERIALSELF (MATID, CODIDENTIF, ESCRITURA, CODNOTARIA, MATRICULA, AREA, CEDULA, CODMUNICIPIO, "
    "CODDEPARTAMENTO, MATIDCOMP) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// Both books share this insert; the table and the value column are spliced in because SQL names
// cannot be bound as parameters. The ten columns from AJUSTEXINF to SADEPRECIACION start at zero,
// and the thirteen placeholders are bound in the same order for either book.
QString insertarSaldo(const char* tabla, const char* valor) {
    return QStringLiteral("INSERT INTO ") + QLatin1String(tabla) +
           QStringLiteral(
               " (MATID, ANO, MES, AJUSTEXINF, AUMENTO, DISMINUCION, AJUSTEADEP, DEPRECIACION, SAAJUSTEXINF, "
               "SAAUMENTO, SADISMINUCION, SAAJUSTEADEP, SADEPRECIACION, GCMATID, SERVICIOID, RESPONSABLE, "
               "UBICACIONID, LEASING, INACTIVO, ESTADO, ENSERVICIO, VUTIL, SALVAMENTO, MATIDCOMPONENTE, ") +
           QLatin1String(valor) +
           QStringLiteral(") VALUES (?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ?, ?, ?, ?, ?, NULL, ?, 'N', ?, ?, ?, ?)");
}

} // namespace

// With 33, 33 and 34 percent of 100.01, the first two get 33.00 each (33.0033 rounded) and the
// third gets 100.01 - 66.00 = 34.01; rounding its own 34.0034 would give 34.00 and lose a cent.
// The result keeps the order of porcentajes, which Crear needs to pair shares with rows.
std::vector<TValoresComponente> RepartirComponentes(const std::vector<int>& porcentajes,
                                                    const TValoresComponente& total) {
    std::vector<TValoresComponente> partes(porcentajes.size());
    // Starts past the end, so when all percentages are zero nobody takes the remainder and the
    // shares stay at zero. For 60, 40, 0 the loop leaves index 1: the trailing zero must not
    // receive the cents.
    std::size_t ultimo = porcentajes.size();
    for (std::size_t i = 0; i < porcentajes.size(); ++i)
        if (porcentajes[i] != 0)
            ultimo = i;
    TValoresComponente dado;
    const auto parte = [](int porcentaje, double valor) { return TLib::Redondear(Dos, porcentaje * valor / 100.0); };
    for (std::size_t i = 0; i < porcentajes.size(); ++i) {
        TValoresComponente& p = partes[i];
        if (i == ultimo) {
            // Counts on dado holding what the earlier rows received. Rows after this one have zero
            // percent and get zero, so the sum stays equal to the total.
            p.valor = total.valor - dado.valor;
            p.valorNiif = total.valorNiif - dado.valorNiif;
            p.depreciacion = total.depreciacion - dado.depreciacion;
            p.depreciacionNiif = total.depreciacionNiif - dado.depreciacionNiif;
        } else {
            p.valor = parte(porcentajes[i], total.valor);
            p.valorNiif = parte(porcentajes[i], total.valorNiif);
            p.depreciacion = parte(porcentajes[i], total.depreciacion);
            p.depreciacionNiif = parte(porcentajes[i], total.depreciacionNiif);
        }
        dado.valor += p.valor;
        dado.valorNiif += p.valorNiif;
        dado.depreciacion += p.depreciacion;
        dado.depreciacionNiif += p.depreciacionNiif;
    }
    return partes;
}

TComponentes::TComponentes(TGlobalC& global, db::Transaction& transaccion)
    : m_global(global), m_transaccion(transaccion) {}

TComponentes::~TComponentes() = default;

// The SQL text is the key: the same text returns the same statement, so a second use of it
// disturbs a result still being read. Statements live behind pointers, so references stay valid
// while others are added, and Crear holds several at once.
db::Statement& TComponentes::Sentencia(const QString& sql) {
    auto& s = m_sentencias[sql];
    if (!s)
        s = std::make_unique<db::Statement>(m_global.Datos().BDActual, sql);
    return *s;
}

// Returns false so that a caller can warn and fail in one return.
bool TComponentes::Advertir(const QString& texto) {
    interaction::service().warning(texto);
    m_global.HayAdvertencias = true;
    return false;
}

// The list of the last date is kept, so lines with the same date share one query. A call with
// another date replaces the list behind the reference returned before.
const std::vector<std::pair<int, QString>>& TComponentes::Periodos(const QDate& fecha) {
    if (m_fechaPeriodos == fecha)
        return m_periodos;
    m_fechaPeriodos = fecha;
    m_periodos.clear();
    // Months are compared as text, so they need two digits: "3" would sort after "10", while "03"
    // sorts before it.
    const QString mes = QStringLiteral("%1").arg(fecha.month(), 2, 10, QLatin1Char('0'));
    // Up to the last created period; the entry's own month when none was ever created.
    const QString mesCreado = m_global.LeeVariable(QStringLiteral("GAF_ULTPERIODOCREA")).trimmed();
    const QString anoCreado = m_global.LeeVariable(QStringLiteral("GAF_ULTANOCREA")).trimmed();
    // Both variables must be filled for the created period to count; with either one blank the
    // range ends in the entry's own month.
    const bool conCreado = !mesCreado.isEmpty() && !anoCreado.isEmpty();
    const int anoHasta = conCreado ? anoCreado.toInt() : fecha.year();
    const QString mesHasta = conCreado ? QStringLiteral("%1").arg(mesCreado.toInt(), 2, 10, QLatin1Char('0')) : mes;
    const TRangoAsiento desde{fecha.year(), mes};
    // There is no condition on the asset, so a period counts as soon as some asset has a balance
    // row in it. For an entry of 2024-11 and a last created period of 2025-02 the list is 2024-11,
    // 2024-12, 2025-01 and 2025-02, where balances exist.
    db::Statement& q = Sentencia(QStringLiteral("SELECT DISTINCT ANO, MES FROM SALAJUSTES WHERE ") + desde.Condicion() +
                                 QStringLiteral(" AND (ANO < ? OR (ANO = ? AND MES <= ?)) ORDER BY ANO, MES"));
    const int i = desde.Enlazar(q, 0);
    q.set(i, anoHasta);
    q.set(i + 1, anoHasta);
    q.set(i + 2, mesHasta);
    q.execute(m_transaccion);
    while (q.next())
        m_periodos.emplace_back(q.asInt(0), q.asString(1).trimmed());
    // Guarantees at least one period, so that a new component does not end up without a balance
    // row.
    if (m_periodos.empty())
        m_periodos.emplace_back(fecha.year(), mes);
    return m_periodos;
}

// The checks that can end the line come before the first insert. Past them the components are
// written one at a time, so a failure at the third leaves the first two in the transaction.
bool TComponentes::Crear(const QVariant& detransaid) {
    const TRangoAsiento rango = TRangoAsiento::DelPeriodo(m_global);
    db::Statement& principal = Sentencia(QString::fromLatin1(Principal));
    principal.bind(rango.ano, rango.mes, rango.ano, rango.mes, detransaid);
    principal.execute(m_transaccion);
    if (!principal.next())
        return true;
    // The principal's values as the line left them.
    const QVariant matId = principal.value(pMatId);
    const QString codigo = TextoColumna(principal, pCodigo);
    const bool conSaldos = !principal.isNull(pConSaldo) && !principal.isNull(pConSaldoNiif);
    // Copied out because the statement is closed before the inserts that use these values.
    const QVariant desMat = principal.value(pDesMat), obsMat = principal.value(pObsMat),
                   grupMatId = principal.value(pGrupMatId), tGarantia = principal.value(pTGarantia),
                   tipoDepre = principal.value(pTipoDepre), tipoHojaVida = principal.value(pTipoHojaVida),
                   tipoBien = principal.value(pTipoBien), proveedor = principal.value(pProveedor),
                   gcMatId = principal.value(pGcMatId), servicioId = principal.value(pServicioId),
                   responsable = principal.value(pResponsable), ubicacionId = principal.value(pUbicacionId),
                   leasing = nuloSiVacio(principal, pLeasing), fecCompra = principal.value(pFecCompra);
    const TValoresComponente total{ImporteColumna(principal, pValorComp), ImporteColumna(principal, pValorCompNiif),
                                   ImporteColumna(principal, pDepreciacion),
                                   ImporteColumna(principal, pDepreciacionNiif)};
    const QDate fecha = principal.asDateTime(pFecha).date();
    principal.close();
    if (!conSaldos)
        return true;

    // One component row held in memory; valores is indexed by ColumnaComponente, up to but not
    // including kId.
    struct Fila {
        QString codigoComp;
        int porcentaje;
        std::vector<QVariant> valores;
        QVariant id;
    };
    std::vector<Fila> filas;
    {
        db::Statement& q = Sentencia(QString::fromLatin1(Componentes));
        q.bind(detransaid);
        q.execute(m_transaccion);
        while (q.next()) {
            // A null percentage counts as 0: the component is still created, with zero values.
            Fila f{TextoColumna(q, kCodigoComp), q.isNull(kPorcentaje) ? 0 : q.asInt(kPorcentaje), {}, q.value(kId)};
            // The useful lives, the salvage values and the warranty keep their raw value; the
            // other columns are text and turn null when blank.
            for (int i = 0; i < kId; ++i)
                f.valores.push_back(i == kVUtil || i == kVUtilNiif || i == kSalvamento || i == kSalvamentoNiif ||
                                            i == kTGarantia
                                        ? q.value(i)
                                        : nuloSiVacio(q, i));
            filas.push_back(std::move(f));
        }
    }
    if (filas.empty())
        return true;
    std::vector<int> porcentajes;
    for (const Fila& f : filas)
        porcentajes.push_back(f.porcentaje);
    const int suma = std::accumulate(porcentajes.begin(), porcentajes.end(), 0);
    // Whole numbers make the comparison exact: 33, 33 and 33 add up to 99 and are refused before
    // anything is written.
    if (suma != 100)
        return Advertir(QStringLiteral("La suma de los componentes no es igual al valor: ") + QString::number(suma) +
                        u',' + QStringLiteral(" para el activo: ") + codigo);
    const std::vector<TValoresComponente> partes = RepartirComponentes(porcentajes, total);
    const auto& periodos = Periodos(fecha);
    const QString mesIni = QStringLiteral("%1").arg(fecha.month(), 2, 10, QLatin1Char('0'));

    db::Statement& existe = Sentencia(QStringLiteral("SELECT 1 FROM MATERIAL WHERE CODIGO = ?"));
    db::Statement& material = Sentencia(QString::fromLatin1(InsertarMaterial));
    db::Statement& companero = Sentencia(QString::fromLatin1(InsertarCompanero));
    db::Statement& saldo = Sentencia(insertarSaldo("SALAJUSTES", "VALORCOMP"));
    db::Statement& saldoNiif = Sentencia(insertarSaldo("SALAJUSTESNIIF", "VALORCOMPNIIF"));
    for (std::size_t i = 0; i < filas.size(); ++i) {
        const Fila& f = filas[i];
        const TValoresComponente& p = partes[i];
        // Principal "A100" and component "01" give "A100-01". Eliminar rebuilds this code in SQL,
        // so the two must change together.
        const QString nuevo = codigo + u'-' + f.codigoComp;
        const auto advertencia = [&](const QString& causa) {
            return Advertir(QStringLiteral("Generó Advertencia al crear el Activo ") + codigo +
                            QStringLiteral(", Componente ") + f.codigoComp + QStringLiteral(", ") + causa);
        };
        try {
            // Looked up first so that the warning can name the duplicate code. It also catches a
            // component code repeated within the line, because the earlier insert is visible in
            // the same transaction.
            existe.bind(nuevo);
            existe.execute(m_transaccion);
            const bool yaExiste = existe.next();
            existe.close();
            if (yaExiste)
                return advertencia(QStringLiteral("ya existe un activo con el código ") + nuevo);
            // The component's own value wins and a null one takes the principal's. Model, brand,
            // serial and bar code do not pass through here: they stay null when the component has
            // none.
            const auto propio = [&](int columna, const QVariant& delPrincipal) {
                return f.valores[columna].isNull() ? delPrincipal : f.valores[columna];
            };
            // The values follow the placeholders: matId and f.id feed the description subquery,
            // between DESMAT and PROVEEDOR. The entry's date serves as both creation and update
            // date, and gives MESINI and ANOINI.
            material.bind(nuevo, f.codigoComp, propio(kDesMat, desMat), matId, f.id, proveedor, obsMat, grupMatId,
                          tipoBien, tipoHojaVida, propio(kTipoDepre, tipoDepre), propio(kTGarantia, tGarantia),
                          f.valores[kModelo], f.valores[kMarca], f.valores[kSerial], f.valores[kCodBarras], fecha,
                          fecha, mesIni, fecha.year(), p.valor, p.valorNiif, p.depreciacion, p.depreciacionNiif,
                          fecCompra);
            material.execute(m_transaccion);
            // The RETURNING row carries the new MATID, which the companion and balance rows need,
            // so the asset has to be inserted first.
            const QVariant componente = material.value(0);
            companero.set(0, componente);
            for (int k = 0; k < 8; ++k)
                companero.set(1 + k, f.valores[kCodIdentif + k]);
            // This link to the principal is what Eliminar later joins on.
            companero.set(9, matId);
            companero.execute(m_transaccion);
            const QVariant estado = f.valores[kEstado].isNull() ? QVariant(QString()) : f.valores[kEstado];
            // The full share is repeated in each period, since a balance row describes one month
            // by itself; it is not divided among them.
            for (const auto& [ano, mes] : periodos) {
                saldo.bind(componente, ano, mes, gcMatId, servicioId, responsable, ubicacionId, leasing, estado,
                           f.valores[kVUtil], f.valores[kSalvamento], matId, p.valor);
                saldo.execute(m_transaccion);
                saldoNiif.bind(componente, ano, mes, gcMatId, servicioId, responsable, ubicacionId, leasing, estado,
                               f.valores[kVUtilNiif], f.valores[kSalvamentoNiif], matId, p.valorNiif);
                saldoNiif.execute(m_transaccion);
            }
        } catch (const db::Error& e) {
            return advertencia(e.message());
        }
    }
    // Reached once all components exist, so a line that failed halfway does not mark its asset as
    // a principal here.
    try {
        db::Statement& marcar = Sentencia(QStringLiteral("UPDATE MATERIAL SET PRINCIPAL = 'S' WHERE MATID = ?"));
        marcar.bind(matId);
        marcar.execute(m_transaccion);
    } catch (const db::Error& e) {
        return Advertir(QStringLiteral("Generó Advertencia al crear el Activo ") + codigo + QStringLiteral(", ") +
                        e.message());
    }
    return true;
}

bool TComponentes::Eliminar(const QVariant& detransaid) {
    // The components this line made: the principal's code, "-" and the line's component codes.
    struct Componente {
        QVariant matId;
        QString codigo, codigoComp;
    };
    std::vector<Componente> componentes;
    QVariant principal;
    {
        // Asks for the code and also for a companion row pointing at this principal, so an asset
        // that merely has the same code is left alone.
        db::Statement& q = Sentencia(QStringLiteral(
            "SELECT C.MATID, C.CODIGO, C.CODIGOCOMP, D.MATID FROM DETRANSA D JOIN MATERIAL P ON P.MATID = D.MATID "
            "JOIN DEENTRADAACTCOMP E ON E.DETRANSAID = D.DETRANSAID "
            "JOIN MATERIAL C ON C.CODIGO = TRIM(P.CODIGO) || '-' || TRIM(E.CODIGOCOMP) "
            "JOIN MATERIALSELF S ON S.MATID = C.MATID AND S.MATIDCOMP = P.MATID "
            "WHERE D.DETRANSAID = ? ORDER BY E.DEENTRADAACTCOMPID"));
        q.bind(detransaid);
        q.execute(m_transaccion);
        // Gathered in full before the first delete, because the deletes change tables this query
        // joins. The principal is the same in all rows, as a line has one asset.
        while (q.next()) {
            componentes.push_back({q.value(0), TextoColumna(q, 1), TextoColumna(q, 2)});
            principal = q.value(3);
        }
    }
    // Nothing to delete also means the principal's mark is left as it is.
    if (componentes.empty())
        return true;
    db::Statement& borrar = Sentencia(QStringLiteral("DELETE FROM MATERIAL WHERE MATID = ?"));
    // Stops at the first refusal; components deleted before it stay deleted within the
    // transaction.
    for (const Componente& c : componentes) {
        try {
            borrar.bind(c.matId);
            borrar.execute(m_transaccion);
        } catch (const db::Error& e) {
            m_global.EscribirAdvertencia(QStringLiteral(" El Activo Componente: ") + c.codigo + u'-' + c.codigoComp +
                                         QStringLiteral(" no pudo ser eliminado, tiene movimiento, no se puede "
                                                        "reversar entrada") +
                                         e.message());
            m_global.HayAdvertencias = true;
            return false;
        }
    }
    // Has to run after the deletes. Another entry line may have given components to the same
    // principal, and while a companion row still points at it the mark remains.
    db::Statement& desmarcar = Sentencia(QStringLiteral(
        "UPDATE MATERIAL SET PRINCIPAL = NULL WHERE MATID = ? AND NOT EXISTS (SELECT 1 FROM MATERIALSELF WHERE "
        "MATIDCOMP = ?)"));
    desmarcar.bind(principal, principal);
    desmarcar.execute(m_transaccion);
    return true;
}
