/*
 * Makes or removes the treasury document of one purchase in the sibling database. The purchase is
 * read once into a plain struct, and its form of payment picks the route: MU splits the debt over
 * its payment forms, anything else over the accounting groups of its lines. Either route works out
 * the value owed, translates the ids of the company's records into those of the sibling database,
 * and only then writes the document and its instalments. Reads and writes share the caller's
 * transaction, which is not ended here, so a false result can leave inserted rows in it.
 */
#include "purchases/U_FormatoTesoreria.h"
#include "purchases/U_GlobalI.h"
#include "purchases/U_TraduccionZarn.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "posting/U_AsentarComprobante.h"
#include "posting/U_PasosValor.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace {

// Used wherever the purchase names no third party, cost centre or administrative area: Buscar
// hands it back as the sibling database's id without looking it up.
const QVariant kTerceroUno = QStringLiteral("1");
// Payment forms with this code never become instalments, though they are still checked for a
// concept when CausacionConcepto is S.
const QString kSinCredito = QStringLiteral("CNC");

// Amounts are compared as whole cents, so floating-point residue does not count as a difference:
// 0.004 gives 0, while 0.01 gives 1.
qint64 CentavosTesoreria(double v) {
    return std::llround(v * 100);
}

// Turns a database null into an invalid QVariant, which the isNull tests further down rely on to
// tell a missing reference from a value.
QVariant ValorTesoreria(const db::Statement& q, int i) {
    return q.isNull(i) ? QVariant() : q.value(i);
}

// A null date becomes an invalid QDateTime, so isValid can skip it when the latest due date is
// sought.
QDateTime FechaTesoreria(const db::Statement& q, int i) {
    return q.isNull(i) ? QDateTime() : q.asDateTime(i);
}

// The purchase as its treasury document needs it, with its supplier's regime.
struct TCompraTesoreria {
    // Stays null when no purchase was found, which is the sign the caller tests for.
    QVariant kardexId;
    QString codComp, prefijo, numero, periodo, formaPago, nroFacProv;
    QVariant sucId, cliente, vendedor, cenId, areadId, concepto, despacharA, factorConv;
    QDateTime fecha, fecVence;
    bool exportacion = false, simplificado = false;
    double vrBase = 0, vrRfte = 0, vrRica = 0, total = 0, ajusteBase = 0, ajusteNeto = 0;

    // Code, prefix and number run together without separators, which is how the batch warnings
    // name the document.
    QString Documento() const { return codComp + prefijo + numero; }
};

// Columns are taken by position through one running index, so the SELECT list and the reads below
// must keep the same order. The supplier comes through a LEFT JOIN, so a purchase whose CLIENTE
// has no row in TERCEROS is still read.
TCompraTesoreria LeerCompraTesoreria(db::Transaction& tr, const QVariant& kardexId) {
    db::Statement q(
        tr.attachment(),
        QStringLiteral("SELECT k.KARDEXID, k.CODCOMP, k.CODPREFIJO, k.NUMERO, k.PERIODO, k.FORMAPAGO, k.NROFACPROV, "
                       "k.SUCID, k.CLIENTE, k.VENDEDOR, k.CENID, k.AREADID, k.CONCEPTO, k.DESPACHAR_A, k.FACTORCONV, "
                       "k.FECHA, k.FECVENCE, k.EXPORTACION, t.REGSIMPLIF, k.VRBASE, k.VRRFTE, k.VRRICA, k.TOTAL, "
                       "k.AJUSTEBASE, k.AJUSTENETO FROM KARDEX k LEFT JOIN TERCEROS t ON t.TERID = k.CLIENTE WHERE "
                       "k.KARDEXID = ?"));
    q.bind(kardexId);
    q.execute(tr);
    TCompraTesoreria k;
    if (!q.next())
        return k;
    int i = 0;
    k.kardexId = ValorTesoreria(q, i++);
    for (QString* t : {&k.codComp, &k.prefijo, &k.numero, &k.periodo, &k.formaPago, &k.nroFacProv})
        *t = TextoColumna(q, i++);
    for (QVariant* v :
         {&k.sucId, &k.cliente, &k.vendedor, &k.cenId, &k.areadId, &k.concepto, &k.despacharA, &k.factorConv})
        *v = ValorTesoreria(q, i++);
    k.fecha = FechaTesoreria(q, i++);
    k.fecVence = FechaTesoreria(q, i++);
    k.exportacion = TextoColumna(q, i++) == u"S";
    k.simplificado = TextoColumna(q, i++) == u"S";
    for (double* d : {&k.vrBase, &k.vrRfte, &k.vrRica, &k.total, &k.ajusteBase, &k.ajusteNeto})
        *d = ImporteColumna(q, i++);
    q.close();
    return k;
}

// How a refusal of the treasury document reaches the user: the checks as a warning, or in batch
// as a line of the warnings file naming the document; the counterpart lookups as a plain message
// and the failed inserts as an error box, in both modes.
class TAvisos {
public:
    TAvisos(TGlobalC& global, bool interactivo, QString documento)
        : m_global(global), m_interactivo(interactivo), m_documento(std::move(documento)) {}

    // The result is always false so that a check can end with return avisos.Rechazo(...). In
    // batch, lote follows the document number directly and must bring its own separator, as ": ya
    // existe en Tesoreria" does.
    bool Rechazo(const QString& mensaje, const QString& lote) const {
        if (m_interactivo)
            interaction::service().warning(mensaje);
        else
            m_global.EscribirAdvertencia(QStringLiteral("Documento No. ") + m_documento + lote);
        return false;
    }
    bool Rechazo(const QString& mensaje) const { return Rechazo(mensaje, QStringLiteral(": ") + mensaje); }
    // The engine's text is upper-cased before the search, so a uniqueness violation is recognised
    // whatever its case and gets the wording the caller chose; any other error shows its own
    // message after a fixed prefix.
    static bool Insercion(const db::Error& e, const QString& duplicado) {
        interaction::service().error(e.engineText().toUpper().contains(QStringLiteral("UNIQUE INDEX"))
                                         ? duplicado
                                         : QStringLiteral("Insert en documento: ") + e.message());
        return false;
    }

private:
    TGlobalC& m_global;
    bool m_interactivo;
    QString m_documento;
};

const QString kDocumentoExistente = QStringLiteral("Advertencia al Insertar.  Documento ya Existente.");

// The company records that the treasury document names, found in the sibling product's database
// by their code or tax number, each asked of either database once.
enum class TTabla { Centro, Area, Concepto, Tercero };

// Holds the transaction by reference, and statements prepared on it, for the length of one
// document, so it must not outlive that transaction.
class TContrapartidas {
public:
    explicit TContrapartidas(db::Transaction& tr) : m_tr(tr), m_traduccion(tr, tr) {}

    // The sibling database's id of the company record `id`: `vacio` when the purchase names none
    // (or a record without code); nothing after the message `faltante` when that database lacks
    // the code, or `falla` when the lookup itself fails.
    std::optional<QVariant> Buscar(TTabla tabla, const QVariant& id, const QVariant& vacio, const QString& faltante,
                                   const QString& falla) {
        // A null or blank id counts as not named and takes vacio without touching either database.
        const QString clave = id.isNull() ? QString() : id.toString().trimmed();
        if (clave.isEmpty())
            return vacio;
        // The try covers both lookups, so an error in either database ends in falla, while a code
        // that is merely absent falls through to faltante at the end.
        try {
            // A third party is the one the purchase's voucher names.
            if (tabla == TTabla::Tercero) {
                if (const QString hallado = m_traduccion.Tercero(clave); !hallado.isEmpty())
                    return QVariant(hallado);
                interaction::service().message(faltante);
                return std::nullopt;
            }
            // Ids differ between the databases, so the record's code is the bridge: a centre with
            // id 7 and code 0102 here is looked up as NRO 0102 there and may come back as id 31.
            const QString codigo = Consulta(tabla, false).Valor(clave);
            if (codigo.isEmpty())
                return vacio;
            const QString hallado = Consulta(tabla, true).Valor(codigo);
            if (!hallado.isEmpty())
                return QVariant(hallado);
        } catch (const db::Error&) {
            interaction::service().message(falla);
            return std::nullopt;
        }
        interaction::service().message(faltante);
        return std::nullopt;
    }

    // The prefix as the sibling database's PREFIJO holds it; nothing after the message when it
    // lacks it. A failed lookup keeps the purchase's own.
    std::optional<QString> Prefijo(const QString& prefijo) {
        try {
            db::Statement q(TDatosC::BaseComprobantes(m_tr),
                            QStringLiteral("SELECT CODPREFIJO FROM PREFIJO WHERE CODPREFIJO = ?"));
            q.bind(prefijo);
            q.execute(m_tr);
            const QString hallado = q.next() ? TextoColumna(q, 0) : QString();
            q.close();
            if (hallado.isEmpty()) {
                interaction::service().message(QStringLiteral("Prefijo de la compra no existe en contabilidad"));
                return std::nullopt;
            }
            return hallado;
        } catch (const db::Error&) {
            return prefijo;
        }
    }

private:
    // Builds each statement on its first use and keeps it for the later instalments. The rows of
    // kSql follow the order of TTabla and there is none for Tercero, which Buscar must resolve
    // before calling here, or the index would run past the end.
    TValorPorLlave& Consulta(TTabla tabla, bool zarn) {
        // Each pair goes from id to code in the company database and then from code to id in the
        // sibling one. Cost centres keep their code in CODCEN here and in NRO there. FIRST 1 with
        // ORDER BY settles on the lowest id when a code is repeated.
        static const char* const kSql[][2] = {{"SELECT CODCEN FROM CENTROS WHERE CENID = ?",
                                               "SELECT FIRST 1 CENID FROM CENTROS WHERE NRO = ? ORDER BY CENID"},
                                              {"SELECT CODAREAD FROM AREAD WHERE AREADID = ?",
                                               "SELECT FIRST 1 AREADID FROM AREAD WHERE CODAREAD = ? ORDER BY AREADID"},
                                              {"SELECT CODIGO FROM CONCEPTO WHERE CONCID = ?",
                                               "SELECT FIRST 1 CONCID FROM CONCEPTO WHERE CODIGO = ? ORDER BY CONCID"}};
        auto& c = m_consultas[{tabla, zarn}];
        if (!c)
            c = std::make_unique<TValorPorLlave>(zarn ? TDatosC::BaseComprobantes(m_tr) : m_tr.attachment(), m_tr,
                                                 QString::fromLatin1(kSql[static_cast<int>(tabla)][zarn ? 1 : 0]));
        return *c;
    }

    db::Transaction& m_tr;
    TTraduccionZarn m_traduccion;
    std::map<std::pair<TTabla, bool>, std::unique_ptr<TValorPorLlave>> m_consultas;
};

// The counterparts every treasury document carries.
struct TCabeceraTesoreria {
    QString prefijo;
    QVariant terId, vendedor, cenId, areadId;
};

// Resolves the counterparts in a fixed order and stops at the first that is missing, so the user
// gets one message per attempt. An empty result means that message has already been shown, and
// callers return false without adding another.
std::optional<TCabeceraTesoreria> CabeceraDeCompra(TContrapartidas& c, const TCompraTesoreria& k,
                                                   const QVariant& tercero, const std::optional<QVariant>& despacharA,
                                                   bool clase, std::optional<QVariant>& destino) {
    TCabeceraTesoreria r;
    const std::optional<QString> prefijo = c.Prefijo(k.prefijo);
    if (!prefijo)
        return std::nullopt;
    r.prefijo = *prefijo;
    const QString proveedor = QStringLiteral("Proveedor de la compra no existe en contabilidad");
    const QString advProveedor = QStringLiteral("Advertencia en Proveedor de la compra");
    const auto terId = c.Buscar(TTabla::Tercero, tercero, kTerceroUno, proveedor, advProveedor);
    if (!terId)
        return std::nullopt;
    r.terId = *terId;
    const auto vendedor = c.Buscar(TTabla::Tercero, k.vendedor, kTerceroUno, proveedor, advProveedor);
    if (!vendedor)
        return std::nullopt;
    r.vendedor = *vendedor;
    // An engaged despacharA may still hold a null id, in which case destino becomes the third
    // party 1; nullopt, as the several-forms route passes, skips the lookup altogether.
    if (clase && despacharA) {
        destino = c.Buscar(TTabla::Tercero, *despacharA, kTerceroUno,
                           QStringLiteral("Recibe de la compra no existe en contabilidad"),
                           QStringLiteral("Advertencia en Recibe de la compra"));
        if (!destino)
            return std::nullopt;
    }
    const auto cenId = c.Buscar(TTabla::Centro, k.cenId, kTerceroUno,
                                QStringLiteral("Centro de Costo de la compra no existe en contabilidad"),
                                QStringLiteral("Advertencia en Centro de Costo de la compra"));
    if (!cenId)
        return std::nullopt;
    r.cenId = *cenId;
    const auto areadId = c.Buscar(TTabla::Area, k.areadId, kTerceroUno,
                                  QStringLiteral("Area administrativa de la compra no existe en contabilidad"),
                                  QStringLiteral("Advertencia en Area administrativa de la compra"));
    if (!areadId)
        return std::nullopt;
    r.areadId = *areadId;
    return r;
}

// Key and detail both take the prefix as PREFIJO returned it: prefix FC and number 120 give
// "FACTURA No. FC120". A purchase without a conversion factor is written with 1.
TDocumentoTesoreria DocumentoDeCompra(const TCompraTesoreria& k, const TCabeceraTesoreria& c, const QString& detalle,
                                      double valor, const QDateTime& fecVence) {
    return {.clave = {.sucId = k.sucId, .codComp = k.codComp, .codPrefijo = c.prefijo, .numero = k.numero},
            .terId = c.terId,
            .detalle = detalle + c.prefijo + k.numero,
            .valor = valor,
            .periodo = k.periodo,
            .nroFacProv = k.nroFacProv,
            .fecha = k.fecha,
            .fecVence = fecVence,
            .areadId = c.areadId,
            .cenId = c.cenId,
            .vendedor = c.vendedor,
            .vrBase = k.vrBase,
            .factorConv = k.factorConv.isNull() ? 1.0 : k.factorConv.toDouble()};
}

// The instalments brought to the value owed: while a difference remains, each one in turn gives
// up what it can, the last one taking whatever of the value owed the earlier ones left; an
// instalment brought to 0 is dropped.
void AjustarAlValorDebido(std::vector<TCuotaTesoreria>& cuotas, double debido) {
    // With instalments of 60 and 40 and 90 owed, the difference is 10: the first falls to 50 and
    // the second stays at 40. With 30 owed the difference is 70: the first gives up all its 60 and
    // is dropped, and the second becomes 30. With 105 owed the difference is -5, so the first
    // rises to 65 at once.
    double suma = 0;
    for (const TCuotaTesoreria& c : cuotas)
        suma += c.valor;
    double diferencia = RedondearDosDecimales(suma - debido);
    double dado = 0;
    std::vector<TCuotaTesoreria> quedan;
    for (std::size_t i = 0; i < cuotas.size(); ++i) {
        TCuotaTesoreria c = cuotas[i];
        // Once the difference is used up, the remaining instalments pass through unchanged.
        if (CentavosTesoreria(diferencia) != 0) {
            const double toma = c.valor >= diferencia ? diferencia : c.valor;
            c.valor =
                i + 1 == cuotas.size() ? RedondearDosDecimales(debido - dado) : RedondearDosDecimales(c.valor - toma);
            diferencia = RedondearDosDecimales(diferencia - toma);
            // Items are numbered before this routine runs, so dropping the first instalment leaves
            // a list that starts at 002.
            if (CentavosTesoreria(c.valor) == 0)
                continue;
        }
        dado += c.valor;
        quedan.push_back(c);
    }
    cuotas = std::move(quedan);
}

// Pads to three digits, so 7 becomes 007; from 1000 on the number keeps all its digits.
QString ItemCuota(int n) {
    return QString::number(n).rightJustified(3, u'0');
}

// Writes the document and then its instalments; false after the error box of a failed insert,
// whose duplicate-key text for an instalment is `duplicadoCuota`.
bool EscribirTesoreria(db::Transaction& tr, const TDocumentoTesoreria& d, const std::vector<TCuotaTesoreria>& cuotas,
                       const QString& duplicadoCuota, const std::function<void()>& etapa) {
    // The document goes first because its id ties the instalments to it. A failed instalment
    // leaves the document and the earlier instalments in the transaction, so the caller has to
    // roll back if nothing is to remain.
    TFormatoTesoreria formato(TDatosC::BaseComprobantes(tr), tr);
    QVariant docuId;
    try {
        docuId = formato.InsertarDocumento(d);
    } catch (const db::Error& e) {
        return TAvisos::Insercion(e, kDocumentoExistente);
    }
    etapa();
    for (const TCuotaTesoreria& cuota : cuotas) {
        try {
            formato.InsertarCuota(docuId, cuota);
        } catch (const db::Error& e) {
            return TAvisos::Insercion(e, duplicadoCuota);
        }
    }
    etapa();
    return true;
}

// Route for forms of payment other than MU: one instalment per purchase concept and accounting
// group, all due on the purchase's due date and then adjusted to the value owed.
bool TesoreriaCredito(const TMotorCompras& motor, db::Transaction& tr, const TCompraTesoreria& k, const TAvisos& avisos,
                      const std::function<void()>& etapa) {
    db::Attachment& empresa = tr.attachment();
    // The lines' purchase concepts by accounting group, in the order of concept and group.
    struct TGrupo {
        QVariant concepto;
        QString grupo;
        double valor = 0, base = 0;
    };
    // Ordered by concept id and then group code, so the item numbers given to the instalments do
    // not depend on the order of the purchase's lines.
    std::map<std::pair<qint64, QString>, TGrupo> grupos;
    {
        db::Statement q(empresa, QStringLiteral("SELECT g.CONCOMPRAS, g.CODIGO, d.PARCVTA, d.PRECIOBASE, d.CANLISTA "
                                                "FROM DEKARDEX d JOIN MATERIALCOM m ON m.MATID = d.MATID LEFT JOIN "
                                                "GCMAT g ON g.GCMATID = m.GCMATID WHERE d.KARDEXID = ? ORDER BY "
                                                "d.DEKARDEXID"));
        q.bind(k.kardexId);
        q.execute(tr);
        while (q.next()) {
            const QString grupo = TextoColumna(q, 1);
            // A line without a purchase concept refuses the whole document, since its value would
            // have no instalment to go to. A material without an accounting group lands here too,
            // because the LEFT JOIN leaves CONCOMPRAS null.
            if (q.isNull(0)) {
                q.close();
                return avisos.Rechazo(QStringLiteral("Debe configurar el Concepto de Compras del Grupo Contable No. ") +
                                      grupo);
            }
            TGrupo& g = grupos[{q.asInt64(0), grupo}];
            g.concepto = q.value(0);
            g.grupo = grupo;
            g.valor += ImporteColumna(q, 2);
            g.base += ImporteColumna(q, 3) * ImporteColumna(q, 4);
        }
    }
    // The debt starts as the total plus the net adjustment. For a supplier in the simplified
    // regime it is instead the base, less both withholdings from the header and from DEKARDEXDTO,
    // plus the base adjustment: base 1000, VRRFTE 25, type R discounts of 10 and VRRICA 5 give
    // 1000 - 35 - 5 = 960.
    double debido = k.total + k.ajusteNeto;
    if (k.simplificado) {
        db::Statement q(empresa, QStringLiteral("SELECT SUM(IIF(c.RETTIPO = 'R', x.VALORDTO, 0)), SUM(IIF(c.RETTIPO = "
                                                "'C', x.VALORDTO, 0)) FROM DEKARDEXDTO x JOIN CONCEPTO c ON c.CONCID = "
                                                "x.CONCID WHERE x.KARDEXID = ?"));
        q.bind(k.kardexId);
        q.execute(tr);
        // An aggregate without GROUP BY yields one row even when no discount matches, so the
        // result of next needs no test.
        q.next();
        const double retencion = ImporteColumna(q, 0), ica = ImporteColumna(q, 1);
        q.close();
        debido = k.vrBase - (k.vrRfte + retencion) - (k.vrRica + ica) + k.ajusteBase;
    }
    debido = RedondearDosDecimales(debido);
    etapa();

    TContrapartidas c(tr);
    // The receiver is looked up, and written to the document, only for class A.
    const bool clase = motor.ClaseDocumento == u"A";
    std::optional<QVariant> despacharA;
    const auto cabecera = CabeceraDeCompra(c, k, k.cliente, k.despacharA, clase, despacharA);
    if (!cabecera)
        return false;
    // Here vacio is null, so a purchase without a concept leaves the document's concept empty
    // instead of refusing; the groups' concepts below are resolved the same way.
    const auto concepto = c.Buscar(TTabla::Concepto, k.concepto, QVariant(),
                                   QStringLiteral("Concepto de la compra no existe en contabilidad"),
                                   QStringLiteral("Advertencia en Concepto de la compra"));
    if (!concepto)
        return false;
    std::vector<TCuotaTesoreria> cuotas;
    for (const auto& [clave, g] : grupos) {
        const auto concId = c.Buscar(
            TTabla::Concepto, g.concepto, QVariant(),
            QStringLiteral("Concepto del grupo contable ") + g.grupo + QStringLiteral(" no existe en contabilidad"),
            QStringLiteral("Advertencia en grupo contable ") + g.grupo + QStringLiteral(" de la compra"));
        if (!concId)
            return false;
        // abs keeps the instalment from going negative when a group's lines net to less than 0.
        cuotas.push_back({.item = ItemCuota(static_cast<int>(cuotas.size()) + 1),
                          .concId = *concId,
                          .fecVence = k.fecVence,
                          .valor = RedondearDosDecimales(std::abs(g.valor)),
                          .vrBase = g.base,
                          .areadId = cabecera->areadId});
    }
    etapa();

    TDocumentoTesoreria d = DocumentoDeCompra(k, *cabecera, QStringLiteral("FACTURA No. "), debido, k.fecVence);
    // clasDoc is set to null and the service date to the purchase's date; the several-forms route
    // leaves both as TDocumentoTesoreria initialises them.
    d.clasDoc = QVariant();
    d.fecServ = QVariant(k.fecha);
    d.concarId = *concepto;
    if (clase)
        d.despacharA = despacharA;
    // The groups add up the lines' PARCVTA while debido comes from the header and its
    // withholdings, so the two are brought together before anything is written.
    AjustarAlValorDebido(cuotas, debido);
    return EscribirTesoreria(tr, d, cuotas, kDocumentoExistente, etapa);
}

// Route for form of payment MU: one instalment per payment form of TIPO 2, with the value and due
// date that form carries. No adjustment is needed, because the value owed is the sum of these same
// instalments.
bool TesoreriaVariasFormas(const TMotorCompras& motor, db::Transaction& tr, const TCompraTesoreria& k,
                           const TAvisos& avisos, const std::function<void()>& etapa) {
    struct TForma {
        QString codigo;
        QVariant terId, concepto;
        double valor = 0;
        QDateTime fecVence;
    };
    std::vector<TForma> formas;
    {
        db::Statement q(tr.attachment(),
                        QStringLiteral("SELECT f.CODIGO, f.TERID, f.CONCID, f.CONEXPORTA, p.VALOR, p.FECVENCE FROM "
                                       "DEKARDEXFP p JOIN FORMAPAGO f ON f.FORMAPAGOID = p.FORMAPAGOID WHERE "
                                       "p.KARDEXID = ? AND f.TIPO = '2' ORDER BY p.DEKARDEXFPID"));
        q.bind(k.kardexId);
        q.execute(tr);
        // An export purchase takes its concept from CONEXPORTA instead of CONCID, and the refusal
        // below words its message by the same flag.
        while (q.next())
            formas.push_back({.codigo = TextoColumna(q, 0),
                              .terId = ValorTesoreria(q, 1),
                              .concepto = ValorTesoreria(q, k.exportacion ? 3 : 2),
                              .valor = ImporteColumna(q, 4),
                              .fecVence = FechaTesoreria(q, 5)});
    }
    const bool causacion = motor.CausacionConcepto == u"S";
    // Concepts are checked before the CNC forms are removed, because with CausacionConcepto S even
    // those need one. Without it, a CNC form lacking a concept passes and is then discarded.
    for (const TForma& f : formas)
        if (f.concepto.isNull() && (f.codigo != kSinCredito || causacion))
            return avisos.Rechazo((k.exportacion ? QStringLiteral("Debe asignar un concepto de Exportaciones a la "
                                                                  "forma de pago ")
                                                 : QStringLiteral("Debe asignar un concepto a la forma de pago ")) +
                                  f.codigo);
    std::erase_if(formas, [](const TForma& f) { return f.codigo == kSinCredito; });
    double debido = 0;
    QDateTime vence;
    std::set<QString> terceros;
    for (const TForma& f : formas) {
        debido += f.valor;
        // The document falls due with its latest instalment: due dates of 10 and 25 March give 25
        // March. If no form has a date, vence stays invalid.
        if (f.fecVence.isValid() && (!vence.isValid() || f.fecVence > vence))
            vence = f.fecVence;
        if (!f.terId.isNull())
            terceros.insert(f.terId.toString());
    }
    debido = RedondearDosDecimales(debido);
    etapa();
    // With nothing owed, for example when the purchase had only CNC forms, the result is true and
    // no document is written.
    if (debido <= 0)
        return true;
    // The credit forms' one third party is owed instead of the supplier.
    QVariant tercero = k.cliente;
    // There must be exactly one distinct third party and the first form must carry it: 7 and then
    // none gives 7, while none and then 7 keeps the supplier, as do 7 and 8. One entry in terceros
    // also guarantees that front exists.
    if (terceros.size() == 1 && !formas.front().terId.isNull())
        tercero = formas.front().terId;

    TContrapartidas c(tr);
    std::optional<QVariant> ninguno;
    const auto cabecera = CabeceraDeCompra(c, k, tercero, std::nullopt, false, ninguno);
    if (!cabecera)
        return false;
    // Each instalment carries its share of the purchase base in proportion to its value: base
    // 1000, net 1190 and a form of 595 give 500. A net of 0 cannot divide, so the base is then 0.
    const double neto = k.total + k.ajusteNeto;
    std::vector<TCuotaTesoreria> cuotas;
    for (const TForma& f : formas) {
        const auto concId = c.Buscar(TTabla::Concepto, f.concepto, QVariant(),
                                     QStringLiteral("Concepto de la forma de pago no existe en contabilidad"),
                                     QStringLiteral("Advertencia en Concepto de la forma de pago de la compra"));
        if (!concId)
            return false;
        cuotas.push_back({.item = ItemCuota(static_cast<int>(cuotas.size()) + 1),
                          .concId = *concId,
                          .fecVence = f.fecVence,
                          .valor = f.valor,
                          .vrBase = neto == 0 ? 0.0 : RedondearDosDecimales(k.vrBase * f.valor / neto),
                          .areadId = cabecera->areadId});
    }
    etapa();

    TDocumentoTesoreria d = DocumentoDeCompra(k, *cabecera, QStringLiteral("FACTURA DE VENTA No. "), debido, vence);
    d.nroCuotas = static_cast<int>(cuotas.size());
    d.cuotaIni = 0.0;
    return EscribirTesoreria(tr, d, cuotas, QStringLiteral("Advertencias al Insertar.  Documento ya Existente."),
                             etapa);
}

} // namespace

// A false result has already been reported, in a box or in the warnings file. Database errors
// outside the guarded lookups and inserts are not caught here and reach the caller.
bool TMotorDocumentoTesoreria::GenerarDocumentoTesoreria(TGlobalC& global, db::Transaction& tr, bool asentar,
                                                         bool interactivo, const QVariant& kardexId,
                                                         interaction::ProgressRun* progreso) const {
    // progreso may be null, so the steps go through this wrapper. A written document takes five
    // steps on either route and a removal takes one; a several-forms purchase that owes nothing
    // stops after two.
    const std::function<void()> etapa = [progreso] {
        if (progreso)
            progreso->step();
    };
    if (progreso && interactivo)
        interaction::service().setProgressMessage(asentar ? QStringLiteral("Generando Documento de Tesorería ...")
                                                          : QStringLiteral("Eliminando Documento de Tesorería ..."));
    const TCompraTesoreria k = LeerCompraTesoreria(tr, kardexId);
    if (k.kardexId.isNull()) {
        interaction::service().error(QStringLiteral("No existe la Factura de Compra ") + kardexId.toString());
        return false;
    }
    TFormatoTesoreria formato(TDatosC::BaseComprobantes(tr), tr);
    const TClaveTesoreria clave{.sucId = k.sucId, .codComp = k.codComp, .codPrefijo = k.prefijo, .numero = k.numero};
    // Removal ends here, ahead of the checks, so taking a document back does not depend on its
    // counterparts still being found.
    if (!asentar) {
        formato.Borrar(clave);
        etapa();
        return true;
    }
    const TAvisos avisos(global, interactivo, k.Documento());
    // Tested before any counterpart is resolved, so a second posting is refused with its own
    // wording instead of running into the duplicate-key error of the insert.
    if (formato.Existe(clave))
        return avisos.Rechazo(QStringLiteral("El Documento de Tesoreria Número ") + k.numero +
                                  QStringLiteral(" ya Existe"),
                              QStringLiteral(": ya existe en Tesoreria"));
    etapa();
    return k.formaPago == u"MU" ? TesoreriaVariasFormas(*this, tr, k, avisos, etapa)
                                : TesoreriaCredito(*this, tr, k, avisos, etapa);
}
