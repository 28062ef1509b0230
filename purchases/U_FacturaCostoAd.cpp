/*
 * Turns the additional costs of a purchase into a cost invoice in the company's database, and then
 * into treasury documents in the sibling database. FacturaCostoAd copies the purchase's header
 * under another prefix and shares its TOTALPES over the lines that take part. FacTesoCostoAd
 * creates one document per third party, or deletes those linked to the purchase; creation needs
 * the cost invoice first, since it takes the document code, prefix and number from it. Each has a
 * form that opens and commits its own transaction and a form that works in the caller's and leaves
 * the commit to it. Refusals are shown to the user and come back as null or false.
 */
#include "purchases/U_FacturaCostoAd.h"
#include "purchases/U_FormatoTesoreria.h"

#include "app/U_Contable.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "app/U_Motores.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "posting/U_PasosValor.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

namespace {

// The posting engine's own slot count, so that the columns queried here follow any change made
// there.
constexpr int kRanurasCostoAd = TMotorContable::kGastosAdicionales;
const QString kNoSeGenera = QStringLiteral(" NO se Generara Documento En Tesoreria.");
const QString kNoExisteContable = QStringLiteral(" NO existe en La Base de Datos de Contabilidad.");

// Rounded to a whole number, an exact half to the even one.
double UnidadPar(double valor) {
    // The tolerance catches halves that a product and a division leave slightly off. 2.5 has the
    // even floor 2 and gives 2; 3.5 has the odd floor 3 and gives 4; 2.7 is no half and goes to
    // std::round, which gives 3.
    const double piso = std::floor(valor);
    if (std::abs(valor - piso - 0.5) < 1e-7)
        return std::fmod(piso, 2.0) == 0 ? piso : piso + 1;
    return std::round(valor);
}

// A null column becomes an invalid QVariant, so it can be bound again as a value or tested with
// isNull().
QVariant ValorCostoAd(const db::Statement& q, int i) {
    return q.isNull(i) ? QVariant() : q.value(i);
}

// Slots count from 0 in the code and from 01 in the column names: GASADTER with n = 0 is
// GASADTER01, with n = 11 GASADTER12.
QString RanuraCostoAd(const char* columna, int n) {
    return QString::fromLatin1(columna) + QString::number(n + 1).rightJustified(2, u'0');
}

// A refusal of the creation, reported as the database's errors are.
struct TRechazoFacturaCostoAd {
    // The tail of the warning; FacturaCostoAd puts the common beginning before it. It is thrown
    // and caught inside that method and does not reach its callers.
    QString texto;
};

// What the treasury documents read of the purchase, its additional costs and its cost invoice.
struct TTesoreriaCostoAd {
    // Stays false when the purchase is not found or its GENTESOGASAD is not "S"; CrearTesoreria
    // then writes nothing and still reports success.
    bool generar = false;
    QVariant concepto, vendedor;
    double tasa = 0, vrBase = 0;
    QString periodo;
    QDateTime fecha, fecVence;
    // These three come from the cost invoice, not from the purchase.
    QString codComp, prefijo, numero;
    // The pesos of the slots summed per third party, in ascending id.
    std::map<qint64, double> terceros;
};

// One query gathers everything. KARDEXSELF is an inner join, so a purchase without that row
// returns the defaults, with generar false. The cost invoice is a left join, so its absence does
// not hide the purchase's own data.
TTesoreriaCostoAd LeerTesoreriaCostoAd(db::Transaction& tr, const QVariant& kardexId, const QVariant& costoId) {
    db::Attachment& base = tr.attachment();
    TTesoreriaCostoAd t;
    QStringList columnas;
    for (int n = 0; n < kRanurasCostoAd; ++n)
        columnas << u"s." + RanuraCostoAd("GASADTER", n) << u"s." + RanuraCostoAd("GASADPE", n);
    db::Statement q(base, QStringLiteral("SELECT s.GENTESOGASAD, s.CONCOSTADIC, s.TASACAM, k.VENDEDOR, k.VRBASE, "
                                         "k.PERIODO, k.FECHA, k.FECVENCE, c.CODCOMP, c.CODPREFIJO, c.NUMERO, ") +
                              columnas.join(QStringLiteral(", ")) +
                              QStringLiteral(" FROM KARDEX k JOIN KARDEXSELF s ON s.KARDEXID = k.KARDEXID LEFT JOIN "
                                             "KARDEX c ON c.KARDEXID = ? WHERE k.KARDEXID = ?"));
    // The cost invoice goes first because its placeholder stands in the join, ahead of the one in
    // the WHERE.
    q.bind(costoId, kardexId);
    q.execute(tr);
    if (!q.next())
        return t;
    t.generar = TextoColumna(q, 0) == u"S";
    t.concepto = ValorCostoAd(q, 1);
    t.tasa = ImporteColumna(q, 2);
    t.vendedor = ValorCostoAd(q, 3);
    t.vrBase = ImporteColumna(q, 4);
    t.periodo = TextoColumna(q, 5);
    t.fecha = q.isNull(6) ? QDateTime() : q.asDateTime(6);
    // Without a due date the document falls due on the purchase's own date.
    t.fecVence = q.isNull(7) ? t.fecha : q.asDateTime(7);
    t.codComp = TextoColumna(q, 8);
    t.prefijo = TextoColumna(q, 9);
    t.numero = TextoColumna(q, 10);
    for (int n = 0; n < kRanurasCostoAd; ++n) {
        // Eleven fixed columns, 0 to 10, come before the slot pairs: slot 0 is read at 11 and 12,
        // slot 1 at 13 and 14. Slots without a third party are skipped, and those that share one
        // are added up: 100 and 50 for the same id make a single document of 150.
        const int i = 11 + 2 * n;
        if (!q.isNull(i))
            t.terceros[q.asInt64(i)] += ImporteColumna(q, i + 1);
    }
    q.close();
    return t;
}

// The sibling database's ids of the company's third parties and concepts, each asked once, and
// the refusal that names one it lacks.
class TContrapartidasCostoAd {
public:
    // The first two statements run on the company's database and the other three on the sibling,
    // so the transaction must cover both. Each is built once, then bound and executed again at
    // every lookup, which is why the methods close the cursor when they finish.
    TContrapartidasCostoAd(db::Attachment& empresa, db::Attachment& zarn, db::Transaction& tr)
        : m_tercero(empresa, QStringLiteral("SELECT NIT, NITTRI, NOMBRE FROM TERCEROS WHERE TERID = ?")),
          m_concepto(empresa, QStringLiteral("SELECT CODIGO, DESCRIP FROM CONCEPTO WHERE CONCID = ?")),
          m_terceroZarn(zarn, QStringLiteral("SELECT FIRST 1 TERID FROM TERCEROS WHERE NIT = ? OR NITTRI = ? ORDER "
                                             "BY TERID")),
          m_conceptoZarn(zarn, QStringLiteral("SELECT FIRST 1 CONCID FROM CONCEPTO WHERE CODIGO = ? ORDER BY CONCID")),
          m_prefijoZarn(zarn, QStringLiteral("SELECT COUNT(*) FROM PREFIJO WHERE CODPREFIJO = ?")), m_tr(tr) {}

    // Tells whether the sibling database has the prefix, and warns the user when it does not.
    bool Prefijo(const QString& prefijo) {
        m_prefijoZarn.bind(prefijo);
        m_prefijoZarn.execute(m_tr);
        const bool existe = m_prefijoZarn.next() && m_prefijoZarn.asInt(0) > 0;
        m_prefijoZarn.close();
        if (!existe)
            interaction::service().warning(QStringLiteral("El prefijo: ") + prefijo +
                                           QStringLiteral(" NO existe. La Factura de Costos Adicionales No se "
                                                          "Generara a Tesoreria"));
        return existe;
    }
    // Ids differ between the two databases, so the company's id is first turned into its NIT and
    // NITTRI, and these are searched in the sibling. When several third parties match, the lowest
    // TERID wins. Returns nullopt, after a warning, when none does.
    std::optional<QVariant> Tercero(const QVariant& terId) {
        const QString llave = terId.toString();
        // The seller is asked for again with each document, and this answers without new queries.
        // The key is the id's text, so the same number held in different integer types finds the
        // same entry. Only ids that were found are kept.
        if (const auto hallado = m_terceros.find(llave); hallado != m_terceros.end())
            return hallado->second;
        QString nit, nitTri, nombre;
        m_tercero.bind(terId);
        m_tercero.execute(m_tr);
        if (m_tercero.next()) {
            nit = TextoColumna(m_tercero, 0);
            nitTri = TextoColumna(m_tercero, 1);
            nombre = TextoColumna(m_tercero, 2);
        }
        m_tercero.close();
        const QVariant id = Buscar(m_terceroZarn, {nit, nitTri});
        if (id.isNull()) {
            interaction::service().warning(QStringLiteral("El Tercero:") + nit + u' ' + nombre + kNoExisteContable +
                                           u'\n' + kNoSeGenera);
            return std::nullopt;
        }
        return m_terceros[llave] = id;
    }
    // Goes from id to CODIGO to the sibling's id, as Tercero does with the NIT, but keeps no
    // result: each call runs both queries.
    std::optional<QVariant> Concepto(const QVariant& concId) {
        QString codigo, descripcion;
        m_concepto.bind(concId);
        m_concepto.execute(m_tr);
        if (m_concepto.next()) {
            codigo = TextoColumna(m_concepto, 0);
            descripcion = TextoColumna(m_concepto, 1);
        }
        m_concepto.close();
        const QVariant id = Buscar(m_conceptoZarn, {codigo});
        if (id.isNull()) {
            interaction::service().warning(QStringLiteral("El Concepto:") + codigo + u' ' + descripcion +
                                           QStringLiteral(" Configurado en los Costos Adicionales") +
                                           kNoExisteContable + u'\n' + kNoSeGenera);
            return std::nullopt;
        }
        return id;
    }

private:
    // Binds the values to the placeholders in order and returns the first column of the first row,
    // or an invalid QVariant when there is none, which the callers test with isNull().
    QVariant Buscar(db::Statement& q, const QVariantList& valores) {
        for (int i = 0; i < valores.size(); ++i)
            q.set(i, valores.at(i));
        q.execute(m_tr);
        const QVariant id = q.next() ? q.value(0) : QVariant();
        q.close();
        return id;
    }

    db::Statement m_tercero, m_concepto, m_terceroZarn, m_conceptoZarn, m_prefijoZarn;
    // Held by reference: the transaction must outlive this object.
    db::Transaction& m_tr;
    std::map<QString, QVariant> m_terceros;
};

} // namespace

// Returns every line of the purchase, also those that take no share: these carry reparte = false
// and the caller leaves them out.
std::vector<TLineaCostoAd> LeerLineasCostoAd(db::Transaction& transaccion, const QVariant& kardexId) {
    db::Attachment& base = transaccion.attachment();
    // The articles of "00." groups, read apart: a join per line costs more than the lines.
    std::set<qint64> sinParte;
    {
        // The test is on the start of the group's code: articles of a group "00.05" take no share.
        db::Statement q(base, QStringLiteral("SELECT m.MATID FROM GRUPMAT g JOIN MATERIALCOM m ON m.GRUPMATID = "
                                             "g.GRUPMATID WHERE g.CODIGO STARTING WITH '00.'"));
        q.execute(transaccion);
        while (q.next())
            sinParte.insert(q.asInt64(0));
    }
    db::Statement q(base, QStringLiteral("SELECT DEKARDEXID, MATID, PRIORIDAD, TIPUND, CANMAT, CANLISTA, PARCVTA FROM "
                                         "DEKARDEX WHERE KARDEXID = ?"));
    q.bind(kardexId);
    q.execute(transaccion);
    std::vector<std::pair<qint64, TLineaCostoAd>> leidas;
    while (q.next())
        leidas.emplace_back(q.asInt64(0), TLineaCostoAd{.dekardexId = q.asInt64(0),
                                                        .matId = q.asInt64(1),
                                                        .prioridad = ValorCostoAd(q, 2),
                                                        .tipUnd = ValorCostoAd(q, 3),
                                                        .canMat = ImporteColumna(q, 4),
                                                        .canLista = ImporteColumna(q, 5),
                                                        .parcVta = ImporteColumna(q, 6),
                                                        .reparte = !sinParte.contains(q.asInt64(1))});
    // The query sets no order, so the lines are sorted here by id. The order matters because the
    // last sharing line takes the rounding remainder.
    std::sort(leidas.begin(), leidas.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<TLineaCostoAd> lineas;
    lineas.reserve(leidas.size());
    for (auto& [id, l] : leidas)
        lineas.push_back(std::move(l));
    return lineas;
}

// Gives each value its proportional part in whole units, and the last one what is left, so that
// the parts add up to the total. Values 1, 1, 1 and total 100 give 33, 33 and 34; with total
// 100.50 the last takes 34.50, cents included.
std::vector<double> RepartirUnidades(const std::vector<double>& valores, double total) {
    double suma = 0;
    for (double v : valores)
        suma += v;
    // Avoids dividing by zero and also covers an empty list, so the code below can count on at
    // least one value. FacturaCostoAd reads the empty result as a refusal.
    if (suma == 0)
        return {};
    std::vector<double> partes;
    double repartido = 0;
    for (std::size_t i = 0; i + 1 < valores.size(); ++i) {
        partes.push_back(UnidadPar(valores[i] * total / suma));
        repartido += partes.back();
    }
    partes.push_back(total - repartido);
    return partes;
}

// As RepartirUnidades, but to two decimals: 100 over three equal values gives 33.33, 33.33 and
// 33.34. A zero sum is accepted here: the last value takes the whole total and the others 0. No
// values give no parts.
std::vector<double> RepartirCentavos(const std::vector<double>& valores, double total) {
    double suma = 0;
    for (double v : valores)
        suma += v;
    std::vector<double> partes;
    double repartido = 0;
    for (std::size_t i = 0; i + 1 < valores.size(); ++i) {
        partes.push_back(suma == 0 ? 0.0 : RedondearDosDecimales(valores[i] * total / suma));
        repartido += partes.back();
    }
    // Rounding the difference removes the residue that subtracting binary fractions leaves.
    if (!valores.empty())
        partes.push_back(RedondearDosDecimales(total - repartido));
    return partes;
}

// Opens its own transaction and commits it only when the invoice was created. A null result means
// that the user has already seen the reason.
QVariant TFacturaCostoAd::FacturaCostoAd(const QVariant& kardexId) const {
    db::Transaction tr(m_global.Datos().BDActual, m_global.Transaccion);
    const QVariant costoId = FacturaCostoAd(tr, kardexId);
    if (costoId.isNull())
        return {};
    try {
        // The other overload handles the database errors of its own statements, so only those of
        // the commit are left to catch here.
        tr.commit();
    } catch (const db::Error& e) {
        interaction::service().warning(QStringLiteral("Advertencia al crear factura de costos adicionales: ") +
                                       e.message());
        return {};
    }
    return costoId;
}

// Works in the caller's transaction and does not commit it. A null result can come after the
// header or some lines were inserted, so the caller must not commit the transaction then.
QVariant TFacturaCostoAd::FacturaCostoAd(db::Transaction& tr, const QVariant& kardexId) const {
    const QString prefijo = m_contable.PrefijoAdicional.trimmed();
    // Only "N" shares by quantity (CANLISTA); any other setting, also an empty one, shares by the
    // line's value (PARCVTA).
    const bool porCantidad = m_global.LeeVariable(QStringLiteral("GDISCOSTOSVAL")).trimmed() == u"N";
    db::Attachment& base = m_global.Datos().BDActual;
    QString numero;
    QVariant costoId;
    try {
        db::Statement q(base, QStringLiteral("SELECT k.CODCOMP, k.CODPREFIJO, k.NUMERO, k.FECHA, k.PERIODO, k.CENID, "
                                             "k.AREADID, s.TOTALPES FROM KARDEX k LEFT JOIN KARDEXSELF s ON "
                                             "s.KARDEXID = k.KARDEXID WHERE k.KARDEXID = ?"));
        q.bind(kardexId);
        q.execute(tr);
        if (!q.next())
            throw TRechazoFacturaCostoAd{QStringLiteral("No existe la compra ") + kardexId.toString()};
        const QString codComp = TextoColumna(q, 0);
        numero = TextoColumna(q, 2);
        const QString observ = QStringLiteral("Costos adicionales Factura ") + codComp + TextoColumna(q, 1) + numero;
        const QVariant fecha = ValorCostoAd(q, 3), periodo = ValorCostoAd(q, 4), cenId = ValorCostoAd(q, 5),
                       areadId = ValorCostoAd(q, 6);
        const double totalPesos = ImporteColumna(q, 7);
        q.close();

        const std::vector<TLineaCostoAd> lineas = LeerLineasCostoAd(tr, kardexId);
        // The pointers stay valid because lineas is const and does not change after this. reparten
        // and valores grow together, so partes[i] belongs to reparten[i].
        std::vector<const TLineaCostoAd*> reparten;
        std::vector<double> valores;
        for (const TLineaCostoAd& l : lineas)
            if (l.reparte) {
                reparten.push_back(&l);
                valores.push_back(porCantidad ? l.canLista : l.parcVta);
            }
        const std::vector<double> partes = RepartirUnidades(valores, totalPesos);
        // Happens when no line takes a share or when their values add up to 0. It is checked
        // before the first insert, so this refusal leaves nothing written.
        if (partes.empty())
            throw TRechazoFacturaCostoAd{
                (porCantidad ? QStringLiteral("las cantidades") : QStringLiteral("los valores parciales")) +
                QStringLiteral(" de los artículos que reciben los costos suman 0")};

        db::Statement cabecera(
            base, QStringLiteral("INSERT INTO KARDEX (SUCID, CODCOMP, CODPREFIJO, NUMERO, FECHA, PERIODO, OBSERV, "
                                 "CENID, AREADID, AJUSTEIVA, AJUSTENETO, TOTAL, FORMAPAGO, CLIENTE, VENDEDOR, "
                                 "DESPACHAR_A, BCOID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 'CO', 1, 1, 1, 1) "
                                 "RETURNING KARDEXID"));
        // Code, number, date and period are the purchase's; the prefix is the one configured for
        // additional costs. TOTAL starts at 0 and is set once the lines are in.
        cabecera.bind(m_global.Sucursal, codComp, prefijo, numero, fecha, periodo, observ, cenId, areadId);
        cabecera.execute(tr);
        costoId = cabecera.value(0);
        // The share goes into PRECIOBASE and the purchase line's quantity into SOBRANTE; the
        // line's own quantities, price and cost stay at 0.
        db::Statement linea(base, QStringLiteral("INSERT INTO DEKARDEX (KARDEXID, MATID, PRIORIDAD, TIPUND, CANLISTA, "
                                                 "CANMAT, PORCIVA, PORCICO, PRECIOVTA, PARCOSTO, PRECIOBASE, "
                                                 "SOBRANTE, DAJUSTEBASE) VALUES (?, ?, ?, ?, 0, 0, 0, 0, 0, 0, ?, ?, "
                                                 "0)"));
        double total = 0;
        for (std::size_t i = 0; i < reparten.size(); ++i) {
            const TLineaCostoAd& l = *reparten[i];
            linea.bind(costoId, l.matId, l.prioridad, l.tipUnd, RedondearDosDecimales(partes[i]), l.canMat);
            linea.execute(tr);
            total += partes[i];
        }
        // The header already holds 0, so a zero total needs no update.
        if (total != 0) {
            db::Statement totalizar(base, QStringLiteral("UPDATE KARDEX SET TOTAL = ? WHERE KARDEXID = ?"));
            totalizar.bind(RedondearDosDecimales(total), costoId);
            totalizar.execute(tr);
        }
    } catch (const TRechazoFacturaCostoAd& r) {
        interaction::service().warning(QStringLiteral("Advertencia al crear factura de costos adicionales: ") +
                                       r.texto);
        return {};
    } catch (const db::Error& e) {
        interaction::service().warning(QStringLiteral("Advertencia al crear factura de costos adicionales: ") +
                                       e.message());
        return {};
    }
    // The lambda captures this local reference and a copy of the text instead of "this", because a
    // caller's transaction may commit after this object is gone. The TGlobalC must still exist
    // then.
    TGlobalC& global = m_global;
    const QString texto =
        QStringLiteral("Generar Factura No. ") + prefijo + numero + QStringLiteral(" de costos adicionales");
    // The log entry waits for the commit, so it does not record an invoice whose transaction was
    // never committed.
    tr.afterCommit([&global, texto] { global.GrabarLog(QString(), texto); });
    return costoId;
}

// Connects the sibling database before opening one transaction over both. When the work fails it
// returns without committing, so documents already made for earlier third parties are not
// committed either.
bool TFacturaCostoAd::FacTesoCostoAd(const QVariant& kardexId, const QVariant& costoId, bool crear) const {
    if (!ConectarZarn(m_global, QStringLiteral("Configure correctamente la integracion Contable, No se Genero "
                                               "Documento En Tesoreria!!!")))
        return false;
    db::Transaction tr(m_global.Datos().BDActual, m_global.Datos().BDZarn, m_global.Transaccion);
    if (!FacTesoCostoAd(tr, kardexId, costoId, crear))
        return false;
    tr.commit();
    return true;
}

bool TFacturaCostoAd::FacTesoCostoAd(db::Transaction& tr, const QVariant& kardexId, const QVariant& costoId,
                                     bool crear) const {
    // A transaction over a single database is a programming error, not something the user can
    // correct, so it throws instead of warning.
    if (!tr.covers(m_global.Datos().BDZarn) || !tr.covers(m_global.Datos().BDActual))
        throw std::logic_error("la transacción de tesorería no cubre ambas bases de datos");
    return crear ? CrearTesoreria(tr, kardexId, costoId) : BorrarTesoreria(tr, kardexId);
}

// Finds the documents by the purchase id kept in DOCUMENTOSELF, so the cost invoice is not needed
// and every document of the purchase is found, whatever its number. Having none counts as success.
bool TFacturaCostoAd::BorrarTesoreria(db::Transaction& tr, const QVariant& kardexId) const {
    db::Attachment& zarn = m_global.Datos().BDZarn;
    std::vector<TClaveTesoreria> claves;
    {
        // All the keys are read, and the statement is gone with its block, before the first
        // document is deleted.
        db::Statement q(zarn, QStringLiteral("SELECT D.SUCID, D.CODCOMP, D.CODPREFIJO, D.NUMERO FROM DOCUMENTO D "
                                             "INNER JOIN DOCUMENTOSELF DS ON D.DOCUID = DS.DOCUID WHERE "
                                             "DS.KDXCOSTADACTIVOS = ? ORDER BY D.DOCUID"));
        q.bind(kardexId);
        q.execute(tr);
        while (q.next())
            claves.push_back({.sucId = ValorCostoAd(q, 0),
                              .codComp = TextoColumna(q, 1),
                              .codPrefijo = TextoColumna(q, 2),
                              .numero = TextoColumna(q, 3)});
    }
    TFormatoTesoreria formato(zarn, tr);
    for (const TClaveTesoreria& c : claves) {
        try {
            formato.Borrar(c);
        } catch (const db::Error& e) {
            // A foreign key error means that other rows still refer to the document, which is told
            // to the user as payments made on it. The text is searched as well, for errors that
            // isForeignKeyViolation() does not recognise.
            if (e.isForeignKeyViolation() || e.engineText().toUpper().contains(QStringLiteral("FOREIGN KEY")))
                interaction::service().warning(QStringLiteral("El documento de Costos Adicionales ya tiene abonos."));
            else
                interaction::service().error(QStringLiteral("No se pudo eliminar documento de tesoreria: ") +
                                             c.codComp + u' ' + c.codPrefijo + u' ' + c.numero + u' ' + e.message());
            // Stops at the first failure. Earlier deletions are still pending in the transaction,
            // so the caller must not commit after a false.
            return false;
        }
    }
    return true;
}

// Creates one document with a single instalment for each third party in the slots. The first
// lookup or insert that fails ends the run with false, leaving the earlier documents uncommitted
// in the transaction.
bool TFacturaCostoAd::CrearTesoreria(db::Transaction& tr, const QVariant& kardexId, const QVariant& costoId) const {
    db::Attachment& empresa = m_global.Datos().BDActual;
    db::Attachment& zarn = m_global.Datos().BDZarn;
    const TTesoreriaCostoAd t = LeerTesoreriaCostoAd(tr, kardexId, costoId);
    if (!t.generar)
        return true;
    interaction::ProgressRun progreso(QString(),
                                      QStringLiteral("Generando Documentos de Tesorería de Costos Adicionales ..."),
                                      static_cast<int>(t.terceros.size()));
    TContrapartidasCostoAd contrapartidas(empresa, zarn, tr);
    TFormatoTesoreria formato(zarn, tr);
    // Asked once, before the loop, so that all the documents carry the same posting date.
    const QDate asentado = TLib::FechaServidor(zarn).date();
    int k = 0;
    for (const auto& [tercero, pesos] : t.terceros) {
        // Each document needs its own number: the first keeps the invoice's and the next ones get
        // a counter appended as text, not added. Number 123 gives 123, 1231 and 1232, in ascending
        // order of third party id.
        const QString numero = k == 0 ? t.numero : t.numero + QString::number(k);
        ++k;
        if (!contrapartidas.Prefijo(t.prefijo))
            return false;
        const std::optional<QVariant> terId = contrapartidas.Tercero(tercero);
        if (!terId)
            return false;
        // The seller is a third party too, so it is translated by the same lookup and its absence
        // also stops the creation.
        const std::optional<QVariant> vendedor = contrapartidas.Tercero(t.vendedor);
        if (!vendedor)
            return false;
        const std::optional<QVariant> concId = contrapartidas.Concepto(t.concepto);
        if (!concId)
            return false;
        // Rounded once and used for both the document and its instalment, so the two amounts
        // agree.
        const double valor = RedondearDosDecimales(pesos);
        try {
            // The third party, the seller and the concept used below carry the sibling's ids, not
            // the company's.
            const QVariant docuId = formato.InsertarDocumento(
                {.clave = {.sucId = 1, .codComp = t.codComp, .codPrefijo = t.prefijo, .numero = numero},
                 .terId = *terId,
                 .detalle = QStringLiteral("FACTURA COSTOS ADICIONALES No. ") + t.prefijo + numero,
                 .valor = valor,
                 .periodo = t.periodo,
                 .nroFacProv = QString(),
                 .fecha = t.fecha,
                 .fecVence = t.fecVence,
                 .fecAsent = asentado,
                 .areadId = 1,
                 .cenId = 1,
                 .vendedor = *vendedor,
                 .vrBase = t.vrBase,
                 .factorConv = t.tasa,
                 .clasDoc = std::nullopt,
                 .fecServ = std::nullopt,
                 .concarId = std::nullopt,
                 .despacharA = std::nullopt,
                 .nroCuotas = QVariant(0),
                 .cuotaIni = QVariant(valor)});
            // Needs the id the insert has just returned. It takes the purchase's id, the same one
            // BorrarTesoreria searches by, not the cost invoice's.
            formato.VincularCostosAdicionales(docuId, kardexId);
            // A single instalment, "000", takes the whole amount and falls due on the same date as
            // the document.
            formato.InsertarCuota(docuId, {.item = QStringLiteral("000"),
                                           .concId = *concId,
                                           .fecVence = t.fecVence,
                                           .valor = valor,
                                           .vrBase = 0,
                                           .areadId = QVariant()});
        } catch (const db::Error& e) {
            // A repeated document number gets a message the user can act on; other errors show the
            // database's own text. As with deletion, the engine's text backs up the error test.
            interaction::service().error(e.isUniqueViolation() ||
                                                 e.engineText().toUpper().contains(QStringLiteral("UNIQUE INDEX"))
                                             ? QStringLiteral("En Tesorería existe un documento con el mismo número "
                                                              "de la factura de costos adicionales")
                                             : e.message());
            return false;
        }
        progreso.step();
    }
    return true;
}
