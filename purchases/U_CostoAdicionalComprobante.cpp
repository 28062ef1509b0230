/*
 * Posts the additional costs of a purchase to its accounting voucher, or takes their separate
 * voucher away again. The purchase, its cost slots and the cost invoice are read from the company
 * database, while the voucher is written in the accounting database under the same transaction.
 * The entries go either into the purchase's own voucher or into a new one under an additional
 * prefix, as a global variable and the accounting settings decide. The voucher must be found or
 * created first, then come the cost lines, the counterparts and last the totals. A refusal shows
 * its message and returns false up the chain, so nothing is committed.
 */
#include "purchases/U_GlobalI.h"
#include "purchases/U_TraduccionZarn.h"

#include "app/U_Contable.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "app/U_Motores.h"
#include "platform/data/Errors.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "posting/U_AsentarComprobante.h"
#include "posting/U_PasosValor.h"

#include <QStringList>

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kRanuras = TMotorContable::kGastosAdicionales;
const QString kSinContabilizar = QStringLiteral("La Factura de Costos Adicionales No se Contabilizará");
const QString kSinCostos = QStringLiteral(" NO Existen Costos Adicionales. ");
const QString kNoExiste = QStringLiteral(" en los Costos Adicionales NO existe en La Base de Datos de Contabilidad.");

// Keeps a database null as an invalid QVariant, so that isNull tests such as the one for a slot's
// third party work and a null is bound again as null.
QVariant ValorCosto(const db::Statement& q, int i) {
    return q.isNull(i) ? QVariant() : q.value(i);
}

// What the voucher reads of the purchase, of its additional costs and of the additional-cost
// invoice, from the company database.
struct TCompraCostos {
    bool hallada = false;
    QString numero, prefijo, periodo;
    QVariant cenId, areadId, sucId;
};

struct TRanurasCosto {
    bool halladas = false;
    // The three arrays share one index: entry n of each belongs to the same cost slot, and also to
    // entry n of the account lists in TMotorContable.
    std::array<double, kRanuras> pesos{}, dolares{};
    std::array<QVariant, kRanuras> terceros;
    // tasa turns the dollars into pesos: at a rate of 4000, a slot of 10 dollars and 500 pesos has
    // a Monto of 40500. totalPesos is the divisor when the slots are spread over the lines.
    double tasa = 0, totalPesos = 0;

    // The slot's amount: its dollars at the rate and its pesos.
    double Monto(int n) const { return tasa * dolares[n] + pesos[n]; }
    // Counts the slots that name a third party. RepartirRanuras refuses the posting when there are
    // none.
    int ConTercero() const {
        int n = 0;
        for (const QVariant& t : terceros)
            n += t.isNull() ? 0 : 1;
        return n;
    }
};

struct TFacturaCostos {
    QDateTime fecha;
    QString observ, tipoDoc, documento;
    struct TLinea {
        QString ctaInv; // the company PUCID of the article group's inventory account
        double total = 0;
    };
    std::vector<TLinea> lineas;
};

TCompraCostos LeerCompraCostos(db::Transaction& tr, const QVariant& kardexId) {
    db::Statement q(tr.attachment(), QStringLiteral("SELECT NUMERO, CODPREFIJO, PERIODO, CENID, AREADID, SUCID FROM "
                                                    "KARDEX WHERE KARDEXID = ?"));
    q.bind(kardexId);
    q.execute(tr);
    TCompraCostos c;
    if (!q.next())
        return c;
    c.hallada = true;
    c.numero = TextoColumna(q, 0);
    c.prefijo = TextoColumna(q, 1);
    c.periodo = TextoColumna(q, 2);
    c.cenId = ValorCosto(q, 3);
    c.areadId = ValorCosto(q, 4);
    c.sucId = ValorCosto(q, 5);
    q.close();
    return c;
}

TRanurasCosto LeerRanuras(db::Transaction& tr, const QVariant& kardexId) {
    // The select list is built in three blocks of kRanuras columns, pesos, dollars and third
    // parties, followed by the rate and the total. The reads below depend on that order: slot 3
    // has its pesos GASADPE03 at column 2, its dollars at kRanuras + 2 and its third party at 2 *
    // kRanuras + 2.
    QStringList columnas;
    for (const char* prefijo : {"GASADPE", "GASADDO", "GASADTER"})
        for (int n = 1; n <= kRanuras; ++n)
            columnas << QString::fromLatin1(prefijo) + QString::number(n).rightJustified(2, u'0');
    db::Statement q(tr.attachment(), QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) +
                                         QStringLiteral(", TASACAM, TOTALPES FROM KARDEXSELF WHERE KARDEXID = ?"));
    q.bind(kardexId);
    q.execute(tr);
    TRanurasCosto r;
    // Without a KARDEXSELF row halladas stays false and the amounts stay zero. The posting steps
    // test that flag to tell missing costs from costs of zero.
    if (!q.next())
        return r;
    r.halladas = true;
    for (int n = 0; n < kRanuras; ++n) {
        r.pesos[n] = ImporteColumna(q, n);
        r.dolares[n] = ImporteColumna(q, kRanuras + n);
        r.terceros[n] = ValorCosto(q, 2 * kRanuras + n);
    }
    r.tasa = ImporteColumna(q, 3 * kRanuras);
    r.totalPesos = ImporteColumna(q, 3 * kRanuras + 1);
    q.close();
    return r;
}

TFacturaCostos LeerFacturaCostos(db::Transaction& tr, const QVariant& costoId) {
    TFacturaCostos f;
    {
        db::Statement q(tr.attachment(),
                        QStringLiteral("SELECT FECHA, OBSERV, TIPODOC, DOCUMENTO FROM KARDEX WHERE KARDEXID = ?"));
        q.bind(costoId);
        q.execute(tr);
        if (q.next()) {
            f.fecha = q.isNull(0) ? QDateTime() : q.asDateTime(0);
            f.observ = q.isNull(1) ? QString() : q.asString(1);
            f.tipoDoc = TextoColumna(q, 2);
            f.documento = TextoColumna(q, 3);
            q.close();
        }
    }
    // The left joins keep a line even when its article or group is not found, so its amount still
    // counts in the spread. The order by DEKARDEXID settles which line is last, and that line
    // takes the rounding remainder.
    db::Statement q(tr.attachment(),
                    QStringLiteral("SELECT g.CTA_INV, d.PRECIOBASE FROM DEKARDEX d LEFT JOIN "
                                   "MATERIALCOM m ON m.MATID = d.MATID LEFT JOIN GCMAT g ON "
                                   "g.GCMATID = m.GCMATID WHERE d.KARDEXID = ? ORDER BY d.DEKARDEXID"));
    q.bind(costoId);
    q.execute(tr);
    while (q.next())
        f.lineas.push_back({.ctaInv = TextoColumna(q, 0), .total = ImporteColumna(q, 1)});
    return f;
}

// A refusal: a warning box; the caller's transaction rolls back and its progress window closes.
bool Rehusar(const QString& texto) {
    // Returns false so that a caller can show the message and stop in a single return statement.
    interaction::service().warning(texto);
    return false;
}

// The company's third parties and accounts of the additional costs in the voucher database,
// found by tax number and code, each asked once; never created there.
class TCuentasCostos {
public:
    // The four lookups are prepared once and run again for each new key. Company statements run in
    // empresa and accounting ones in zarn; GenerarCostoAdicionalComprobanteEn passes the same
    // transaction for both.
    TCuentasCostos(db::Transaction& empresa, db::Transaction& zarn)
        : m_empresa(empresa), m_zarn(zarn),
          m_terceroEmpresa(empresa.attachment(),
                           QStringLiteral("SELECT NIT, NITTRI, NOMBRE FROM TERCEROS WHERE TERID = ?")),
          m_terceroZarn(TDatosC::BaseComprobantes(zarn),
                        QStringLiteral("SELECT FIRST 1 TERID FROM TERCEROS WHERE NIT = ? OR NITTRI "
                                       "= ? ORDER BY TERID")),
          m_cuentaEmpresa(empresa.attachment(),
                          QStringLiteral("SELECT CODIGO, NOMBRE FROM PLANCUENTAS WHERE PUCID = ?")),
          m_pucIds(TDatosC::BaseComprobantes(zarn), zarn,
                   QStringLiteral("SELECT PUCID FROM PLANCUENTAS WHERE CODIGO = ?")) {}

    // The third party's id there; empty, with its NIT and name, when it has none.
    struct TTercero {
        QString terId, nit, nombre;
    };
    // Goes from the company's id to its tax numbers, and from those to the accounting id, because
    // ids differ between the two databases. Either tax number may match, and the lowest TERID wins
    // when several do. A miss is cached as well, with an empty terId. The reference stays valid
    // while more entries are added, as std::map does not move its elements.
    const TTercero& Tercero(const QVariant& terId) {
        const QString clave = terId.toString();
        if (const auto t = m_terceros.find(clave); t != m_terceros.end())
            return t->second;
        TTercero t;
        m_terceroEmpresa.bind(terId);
        m_terceroEmpresa.execute(m_empresa);
        QString nitTri;
        if (m_terceroEmpresa.next()) {
            t.nit = TextoColumna(m_terceroEmpresa, 0);
            nitTri = TextoColumna(m_terceroEmpresa, 1);
            t.nombre = TextoColumna(m_terceroEmpresa, 2);
            m_terceroEmpresa.close();
        }
        m_terceroZarn.bind(t.nit, nitTri);
        m_terceroZarn.execute(m_zarn);
        if (m_terceroZarn.next()) {
            t.terId = m_terceroZarn.asString(0);
            m_terceroZarn.close();
        }
        return m_terceros[clave] = t;
    }
    // The account's id there; empty, with its code and name, when it has none.
    struct TCuenta {
        QString pucId, codigo, nombre;
    };
    // The account code is the link between the two databases: the company PUCID gives the code,
    // and the code gives the PUCID over there. An empty id, or one without a code, skips the
    // accounting lookup and leaves pucId empty, which callers treat as a refusal.
    const TCuenta& Cuenta(const QString& pucId) {
        if (const auto c = m_cuentas.find(pucId); c != m_cuentas.end())
            return c->second;
        TCuenta c;
        if (!pucId.isEmpty()) {
            m_cuentaEmpresa.bind(pucId);
            m_cuentaEmpresa.execute(m_empresa);
            if (m_cuentaEmpresa.next()) {
                c.codigo = TextoColumna(m_cuentaEmpresa, 0);
                c.nombre = TextoColumna(m_cuentaEmpresa, 1);
                m_cuentaEmpresa.close();
            }
        }
        if (!c.codigo.isEmpty())
            c.pucId = m_pucIds.Valor(c.codigo);
        return m_cuentas[pucId] = c;
    }

private:
    db::Transaction& m_empresa;
    db::Transaction& m_zarn;
    db::Statement m_terceroEmpresa, m_terceroZarn, m_cuentaEmpresa;
    TValorPorLlave m_pucIds;
    std::map<QString, TTercero> m_terceros;
    std::map<QString, TCuenta> m_cuentas;
};

// The voucher of code "FC", that prefix and number (the last one written), or nothing.
QString BuscarComprobante(db::Transaction& tr, const QString& prefijo, const QString& numero) {
    db::Statement q(TDatosC::BaseComprobantes(tr),
                    QStringLiteral("SELECT MAX(MOVID) FROM MOVI WHERE CODCOMP = 'FC' AND CODPREFIJO = "
                                   "? AND NUMERO = ?"));
    q.bind(prefijo, numero);
    q.execute(tr);
    // MAX gives one row even when no voucher matches, and its value is then null. Callers
    // therefore test the text for being empty, not whether a row came back.
    const QString movId = q.next() ? TextoColumna(q, 0) : QString();
    q.close();
    return movId;
}

// The voucher's totals over all its lines, the purchase's own included.
void ActualizarTotales(db::Transaction& tr, const QString& movId) {
    db::Statement q(TDatosC::BaseComprobantes(tr),
                    QStringLiteral("SELECT SUM(IIF(TIPOCD = 'D', VALORTRA, 0)), SUM(IIF(TIPOCD = 'C', "
                                   "VALORTRA, 0)), SUM(IIF(TIPOCD = 'D', VALORTRANIIF, 0)), "
                                   "SUM(IIF(TIPOCD = 'C', VALORTRANIIF, 0)) FROM DEMOVI WHERE MOVID = "
                                   "?"));
    q.bind(movId);
    q.execute(tr);
    std::array<double, 4> sumas{};
    if (q.next())
        for (int i = 0; i < 4; ++i)
            sumas[i] = RedondearDosDecimales(ImporteColumna(q, i));
    q.close();
    db::Statement u(
        TDatosC::BaseComprobantes(tr),
        QStringLiteral("UPDATE MOVI SET TOTDB = ?, TOTCR = ?, TOTDBNIIF = ?, TOTCRNIIF = ? WHERE MOVID = ?"));
    u.bind(sumas[0], sumas[1], sumas[2], sumas[3], movId);
    u.execute(tr);
}

// The sibling product's database on BDZarn; when it cannot be reached, its message and the
// silent abort.
void AbrirZarnCostos(TGlobalC& global) {
    if (!ConectarZarn(global, QStringLiteral("Configure correctamente la integracion contable!!!")))
        throw data::Abort();
}

// Runs the writes, the bar moving on; false after their refusal, or after an error box with the
// database's text (the caller then rolls back).
bool Confirmar(interaction::ProgressRun& progreso, const std::function<bool()>& escribir) {
    try {
        if (!escribir())
            return false;
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
        return false;
    }
    progreso.step();
    return true;
}

// Whether the costs' entries have a voucher of their own, which a reversal removes.
bool ComprobanteAparte(TGlobalC& global, const TMotorContable& contable) {
    return global.LeeVariable(QStringLiteral("GGENCONTCOSTOS")) == u"S" &&
           !contable.PrefijoAdicional.trimmed().isEmpty();
}

// In `tr`, over the company and the sibling database.
bool Reversar(TGlobalC& global, const TMotorContable& contable, db::Transaction& tr, const QVariant& kardexId) {
    const QString prefijo = contable.PrefijoAdicional.trimmed();
    // Costs posted inside the purchase's own voucher have nothing separate to delete, so this
    // counts as success and no progress window is opened.
    if (!ComprobanteAparte(global, contable))
        return true;
    const TCompraCostos compra = LeerCompraCostos(tr, kardexId);
    interaction::ProgressRun progreso(QString(), QStringLiteral("Eliminando Comprobante en Contabilidad ..."), 2);
    // The separate voucher carries the purchase's number under the additional prefix. With prefix
    // CA and purchase number 123, the one removed is FC CA 123.
    const QString movId = BuscarComprobante(tr, prefijo, compra.numero);
    if (movId.isEmpty())
        return Rehusar(QStringLiteral("Comprobante de Factura Nº FC ") + prefijo + u' ' + compra.numero +
                       QStringLiteral(" NO existe."));
    progreso.step();
    return Confirmar(progreso, [&] {
        db::Statement borrar(TDatosC::BaseComprobantes(tr), QStringLiteral("DELETE FROM MOVI WHERE MOVID = ?"));
        borrar.bind(movId);
        borrar.execute(tr);
        return true;
    });
}

// The voucher of the additional costs apart, under its own prefix: its header, refused when the
// prefix is missing, the voucher exists already or the purchase's area is not in the accounting;
// none when refused, after its message.
std::optional<QString> CabeceraAparte(TGlobalC& global, db::Transaction& tr, TTraduccionZarn& traduccion,
                                      const TCompraCostos& compra, const TFacturaCostos& factura,
                                      const QString& prefijo) {
    // Shows the message and gives the empty optional, which the caller takes as already told to
    // the user.
    const auto rehusada = [](const QString& texto) -> std::optional<QString> {
        Rehusar(texto);
        return std::nullopt;
    };
    db::Attachment& zarn = global.Datos().BDZarn;
    db::Statement q(zarn, QStringLiteral("SELECT COUNT(*) FROM PREFIJO WHERE CODPREFIJO = ?"));
    q.bind(prefijo);
    q.execute(tr);
    const bool existe = q.next() && q.asInt(0) > 0;
    q.close();
    if (!existe)
        return rehusada(QStringLiteral("El prefijo :") + prefijo + QStringLiteral(" NO existe. ") + kSinContabilizar);
    // Checked before the insert so that the usual duplicate is refused without a database error.
    // The catch below covers a voucher that appears between this check and the insert.
    if (!BuscarComprobante(tr, prefijo, compra.numero).isEmpty())
        return rehusada(QStringLiteral("Comprobante en Contabilidad Ya Existe !!!"));
    // The area is translated to its accounting id only when areas are in use and the purchase has
    // one. In the other cases the company value, null included, goes into the header unchanged.
    QVariant area = compra.areadId;
    if (global.ManejaAreas && !compra.areadId.isNull()) {
        const QString hallada = traduccion.Area(compra.areadId.toString()).second;
        if (hallada.isEmpty())
            return rehusada(QStringLiteral("Area administrativa de la compra no existe en contabilidad"));
        area = hallada;
    }
    try {
        // The header starts with zero totals, which ActualizarTotales fills in once the lines
        // exist. RETURNING hands back the new MOVID, which those lines need.
        db::Statement cabecera(
            zarn, QStringLiteral("INSERT INTO MOVI (CODCOMP, CODPREFIJO, NUMERO, OBS, FECHA, TOTDB, TOTCR, "
                                 "PERIODO, SUCID, AREADID, IMPORTADO, USUARIO) VALUES ('FC', ?, ?, ?, ?, "
                                 "0, 0, ?, ?, ?, 'S', ?) RETURNING MOVID"));
        cabecera.bind(prefijo, compra.numero,
                      QStringLiteral("Contabilizacion de costos Adicionales de la Factura No. ") + compra.numero,
                      factura.fecha, compra.periodo, compra.sucId, area, global.UsuarioNombre);
        cabecera.execute(tr);
        return cabecera.asString(0);
    } catch (const db::Error& e) {
        // A unique index violation is recognised by the engine's text and becomes the same refusal
        // as the earlier check. Any other database error is rethrown and ends in the error box of
        // Confirmar.
        if (e.engineText().toUpper().contains(QStringLiteral("UNIQUE INDEX")))
            return rehusada(QStringLiteral("Comprobante en Contabilidad Ya Existe !!!"));
        throw;
    }
}

// The lines of the additional costs' voucher, each with the invoice's note, cost centre and date;
// the third parties and accounts found in the voucher database, refused (empty, after the
// message) when missing there.
class TLineasCostos {
public:
    // The voucher, cost centre, date and note are fixed here for the whole run, and the insert is
    // prepared once for all lines. An empty note is stored as null.
    TLineasCostos(db::Transaction& tr, db::Attachment& zarn, TCuentasCostos& cuentas, const QString& movId,
                  const QString& centro, const TFacturaCostos& factura)
        : m_tr(tr), m_cuentas(cuentas), m_movId(movId), m_centro(centro), m_fecha(factura.fecha),
          m_obs(factura.observ.isEmpty() ? QVariant() : QVariant(factura.observ)),
          m_linea(zarn, QStringLiteral("INSERT INTO DEMOVI (MOVID, PUCID, VALORTRA, VALORTRANIIF, TIPOCD, "
                                       "TERID, OBSTRA, TIPDOCUM, NRODOCUM, CENID, FUENTERECID, FECHACOMP) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?)")) {}

    // A line can carry an amount for the local books, for the second books or for both; callers
    // pass 0 for the set of books it must not touch. lado is "D" for debit or "C" for credit, the
    // letters ActualizarTotales sums by.
    void Escribir(const QString& pucId, double local, double niif, const char* lado, const QString& terId,
                  const QVariant& tipDocum, const QVariant& nroDocum) {
        m_linea.bind(m_movId, pucId, local, niif, lado, terId, m_obs, tipDocum, nroDocum, m_centro, m_fecha);
        m_linea.execute(m_tr);
    }

    // antes and despues only adjust the spacing of the message. An empty result means the user has
    // been told, so the caller just returns false.
    QString Tercero(const QVariant& terId, const QString& antes, const QString& despues) {
        const TCuentasCostos::TTercero& t = m_cuentas.Tercero(terId);
        if (t.terId.isEmpty())
            Rehusar(QStringLiteral("El Tercero:") + t.nit + u' ' + t.nombre + antes + QStringLiteral("Configurado") +
                    kNoExiste + u'\n' + despues + kSinContabilizar);
        return t.terId;
    }

    QString Cuenta(const QString& pucId) {
        const TCuentasCostos::TCuenta& c = m_cuentas.Cuenta(pucId);
        if (c.pucId.isEmpty())
            Rehusar(QStringLiteral("La Cuenta:") + c.codigo + u' ' + c.nombre + QStringLiteral(" Configurado") +
                    kNoExiste + QStringLiteral("\n ") + kSinContabilizar);
        return c.pucId;
    }

    // Gives direct access to the lookup without the warning of Cuenta, for a caller that words its
    // own refusal.
    TCuentasCostos& Cuentas() noexcept { return m_cuentas; }

private:
    db::Transaction& m_tr;
    TCuentasCostos& m_cuentas;
    const QString m_movId;
    const QString m_centro;
    const QDateTime m_fecha;
    const QVariant m_obs;
    db::Statement m_linea;
};

// Each slot's cost spread over the invoice's lines in proportion to their totals: in the local
// books debited to its cost account, in the second books moved from that account into the
// inventory account of the line's article. The slot's last line takes what its rounded shares
// leave over. False when refused, after its message.
bool RepartirRanuras(TLineasCostos& lineas, const TMotorContable& contable, const TRanurasCosto& ranuras,
                     const TFacturaCostos& factura, const QString& prefijo, const QString& numero) {
    // The sum over all lines is needed up front, because the last line's share is worked out from
    // the whole and not from its own total.
    double sumaTotales = 0;
    for (const TFacturaCostos::TLinea& l : factura.lineas)
        sumaTotales += l.total;
    std::array<double, kRanuras> repartido{};
    for (std::size_t i = 0; i < factura.lineas.size(); ++i) {
        const TFacturaCostos::TLinea& l = factura.lineas[i];
        // Also protects the divisions below: totalPesos is known to be nonzero once this test is
        // passed.
        if (!ranuras.halladas || ranuras.ConTercero() < 1 || ranuras.totalPesos == 0)
            return Rehusar(kSinCostos);
        const bool ultima = i + 1 == factura.lineas.size();
        for (int n = 0; n < kRanuras; ++n) {
            const QString cuentaCosto = contable.CuentasCostoAdd[n].trimmed();
            // A slot without a third party or without a cost account gets no lines here, and its
            // running total stays at zero.
            if (ranuras.terceros[n].isNull() || cuentaCosto.isEmpty())
                continue;
            // Three lines of 100, a slot amount of 100 and totalPesos of 300 give 33.33 for the
            // first two lines. The last takes 300 * 100 / 300 = 100 less the 66.66 already given,
            // so 33.34, and the shares add up to exactly 100. The outer rounding removes the
            // floating-point residue of the subtraction.
            const double parte =
                ultima ? RedondearDosDecimales(
                             RedondearDosDecimales(sumaTotales * ranuras.Monto(n) / ranuras.totalPesos) - repartido[n])
                       : RedondearDosDecimales(l.total * ranuras.Monto(n) / ranuras.totalPesos);
            repartido[n] += parte;
            const QString terId = lineas.Tercero(ranuras.terceros[n], QStringLiteral(" "), QStringLiteral(" "));
            if (terId.isEmpty())
                return false;
            const QString costo = lineas.Cuenta(cuentaCosto);
            if (costo.isEmpty())
                return false;
            // The inventory account depends on the article of each line, while the cost account
            // depends on the slot. It is looked up directly because this refusal has its own
            // wording.
            const TCuentasCostos::TCuenta& inventario = lineas.Cuentas().Cuenta(l.ctaInv);
            if (inventario.pucId.isEmpty())
                return Rehusar(QStringLiteral("La Cuenta:") + inventario.codigo + QStringLiteral(" Configurada") +
                               kNoExiste + QStringLiteral("\n ") + kSinContabilizar);
            // The first and third lines balance each other in the second books, moving the share
            // from cost to inventory. The middle one debits the local books alone; its credit
            // comes from Contrapartidas.
            lineas.Escribir(inventario.pucId, 0, parte, "D", terId, prefijo, numero);
            lineas.Escribir(costo, parte, 0, "D", terId, prefijo, numero);
            lineas.Escribir(costo, 0, parte, "C", terId, prefijo, numero);
        }
    }
    return true;
}

// The counterpart of each slot credited with the slot's amount in the local books. False when
// refused, after its message.
bool Contrapartidas(TLineasCostos& lineas, const TMotorContable& contable, const TRanurasCosto& ranuras,
                    const TFacturaCostos& factura) {
    if (!ranuras.halladas)
        return Rehusar(kSinCostos);
    const QVariant tipDocum = factura.tipoDoc.isEmpty() ? QVariant() : QVariant(factura.tipoDoc);
    const QVariant nroDocum = factura.documento.isEmpty() ? QVariant() : QVariant(factura.documento);
    for (int n = 0; n < kRanuras; ++n) {
        // CuentasCostoAd holds the counterpart accounts credited here, while the similarly named
        // CuentasCostoAdd holds the cost accounts debited in RepartirRanuras. Mixing them up would
        // reverse the entry's meaning.
        const QString contrapartida = contable.CuentasCostoAd[n].trimmed();
        // Rounded before the test, so an amount such as 0.004 becomes 0 and writes no line.
        const double monto = RedondearDosDecimales(ranuras.Monto(n));
        if (contrapartida.isEmpty() || monto <= 0)
            continue;
        // A slot without a third party is credited under the company's TERID 1, which must also be
        // found in the accounting database or the posting is refused.
        const QString terId = lineas.Tercero(
            ranuras.terceros[n].isNull() ? QVariant(QStringLiteral("1")) : ranuras.terceros[n], QString(), QString());
        if (terId.isEmpty())
            return false;
        const QString pucId = lineas.Cuenta(contrapartida);
        if (pucId.isEmpty())
            return false;
        lineas.Escribir(pucId, monto, 0, "C", terId, tipDocum, nroDocum);
    }
    return true;
}

} // namespace

// Runs the work in a transaction of its own and commits it. A caller that already holds a
// transaction over both databases uses GenerarCostoAdicionalComprobanteEn instead, which leaves
// the commit to that caller. True means done or nothing to do; false means the user has been told.
bool TMotorCostoAdicional::GenerarCostoAdicionalComprobante(TGlobalC& global, const QVariant& kardexId,
                                                            const QVariant& costoId, bool asentar) const {
    if (!m_contable)
        throw std::logic_error("TGlobalI sin el motor contable de los costos adicionales");
    // A reversal without a separate voucher ends here, before the accounting database is
    // connected, so it does not depend on that connection.
    if (!asentar && !ComprobanteAparte(global, *m_contable))
        return true;
    AbrirZarnCostos(global);
    // One transaction spans both databases, so the company reads and the voucher writes belong to
    // the same unit. It is created only after AbrirZarnCostos, because it needs the accounting
    // connection open.
    db::Transaction tr(global.Datos().BDActual, global.Datos().BDZarn);
    if (!GenerarCostoAdicionalComprobanteEn(global, tr, kardexId, costoId, asentar))
        return false;
    try {
        tr.commit();
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
        return false;
    }
    return true;
}

bool TMotorCostoAdicional::GenerarCostoAdicionalComprobanteEn(TGlobalC& global, db::Transaction& tr,
                                                              const QVariant& kardexId, const QVariant& costoId,
                                                              bool asentar) const {
    if (!m_contable)
        throw std::logic_error("TGlobalI sin el motor contable de los costos adicionales");
    // Throws instead of warning, since a transaction that lacks one of the databases is a
    // programming error and not something the user can correct.
    if (!tr.covers(global.Datos().BDZarn) || !tr.covers(global.Datos().BDActual))
        throw std::logic_error("la transacción de los costos adicionales no cubre ambas bases de datos");
    const TMotorContable& contable = *m_contable;
    if (!asentar)
        return Reversar(global, contable, tr, kardexId);

    // empresa and tr are the same transaction; the second name only marks which statements read
    // the company side.
    db::Transaction& empresa = tr;
    // These reads lie outside Confirmar, so a database error in them reaches the caller as an
    // exception and not as a message box.
    const TCompraCostos compra = LeerCompraCostos(empresa, kardexId);
    const TRanurasCosto ranuras = LeerRanuras(empresa, kardexId);
    const TFacturaCostos factura = LeerFacturaCostos(empresa, costoId);
    const QString adicional = contable.PrefijoAdicional.trimmed();
    const bool aparte = global.LeeVariable(QStringLiteral("GGENCONTCOSTOS")) == u"S" && !adicional.isEmpty();
    // The number is the purchase's in both cases and only the prefix changes. The same prefix is
    // later written on the cost lines as their document type.
    const QString prefijo = aparte ? adicional : compra.prefijo;
    interaction::ProgressRun progreso(
        QString(), QStringLiteral("Generando Costo adicional al Comprobante de Contabilidad ..."), 2);
    db::Attachment& zarn = global.Datos().BDZarn;
    TTraduccionZarn traduccion(empresa, tr);
    return Confirmar(progreso, [&] {
        QString movId;
        // A separate voucher must not exist yet and is created now, whereas the purchase's own
        // voucher must already be there. Either way movId has to be known before a line can be
        // written.
        if (aparte) {
            const std::optional<QString> cabecera = CabeceraAparte(global, tr, traduccion, compra, factura, prefijo);
            if (!cabecera)
                return false;
            movId = *cabecera;
        } else {
            movId = BuscarComprobante(tr, prefijo, compra.numero);
        }
        if (movId.isEmpty())
            return Rehusar(QStringLiteral("Comprobante de Factura Nº FC ") + prefijo + u' ' + compra.numero +
                           QStringLiteral(" NO existe. ") + u'\n' + kSinContabilizar);
        // The first of the two progress steps; Confirmar takes the second after the writes return
        // true.
        progreso.step();

        // An empty optional stops the posting, while an empty text inside it does not. The centre
        // found is used on all lines of the run.
        const std::optional<QString> centro = traduccion.Centro(compra.cenId);
        if (!centro)
            return false;
        TCuentasCostos cuentas(empresa, tr);
        TLineasCostos lineas(tr, zarn, cuentas, movId, *centro, factura);
        // The short circuit matters: the counterparts are not attempted after the spread is
        // refused, so the user sees a single message.
        if (!RepartirRanuras(lineas, contable, ranuras, factura, prefijo, compra.numero) ||
            !Contrapartidas(lineas, contable, ranuras, factura))
            return false;
        ActualizarTotales(tr, movId);
        return true;
    });
}
