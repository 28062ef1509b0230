// The additional costs of a purchase: up to fifteen slots in pesos and dollars with their third
// parties, the exchange rate, the treasury flag and its concept, stored in KARDEXSELF.
#include "purchases/U_CodificacionCompras.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "platform/interaction/View.h"

namespace {

// Loads, totals and saves the additional costs of one purchase, which are numbered groups of
// columns in a single row. CargarCostos turns that row into masked texts, TotalCostos parses such
// texts into one amount in pesos, and GuardarCostos checks them, asks TotalCostos for the total
// and writes the columns. Slots count from 0 in the arrays but from 1 in boxes, columns and global
// variables. A slot without a description adds nothing to the total and is stored as zero amounts,
// so the total and the save must work from the same descriptions.
constexpr int kRanurasCosto = TCostosCompra::kRanuras;
const QString kMascaraCosto = QStringLiteral("###,###,###,##0.00");

// Box names carry the slot number without padding: slot 0 of EdValPes is EdValPes1 and slot 9 is
// EdValPes10.
QString RanuraCosto(const char* caja, int i) {
    return QString::fromLatin1(caja) + QString::number(i + 1);
}

// Column names pad the number to two digits, unlike the boxes: slot 0 of GASADPE is GASADPE01 and
// slot 9 is GASADPE10.
QString ColumnaCosto(const char* columna, int i) {
    return QString::fromLatin1(columna) + QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
}

// A NULL column converts to 0 and so shows as a zero amount. The commas the mask adds are taken
// out again by ValorCosto.
QString ConMascaraCosto(const QVariant& valor) {
    return TLib::FormatoNumero(kMascaraCosto, valor.toDouble()).trimmed();
}

// A typed amount without its thousands separators; an empty field is 0, a text that is no number
// nothing.
std::optional<double> ValorCosto(const QString& texto) {
    // A comma counts as a thousands separator wherever it stands, so 1,234.50 reads as 1234.5. The
    // decimal sign is the point.
    const QString limpio = QString(texto).remove(u',').trimmed();
    if (limpio.isEmpty())
        return 0.0;
    bool ok = false;
    const double v = limpio.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

bool ActivaCosto(const std::array<QString, kRanurasCosto>& descripciones, int i) {
    return !descripciones[static_cast<std::size_t>(i)].trimmed().isEmpty();
}

} // namespace

// The defaults are filled in first, so a purchase without stored costs comes back with zeros, no
// third parties, and the treasury flag and concept of antes. Once a row is found, its own flag and
// concept replace those two.
TCostosCompra TCodificacionCompras::CargarCostos(const QVariant& kardexId, const TCostosCompra& antes) const {
    TCostosCompra c;
    c.tesoreria = antes.tesoreria;
    c.concepto = antes.concepto;
    c.tasa = c.total = QStringLiteral("0");
    c.pesos.fill(QStringLiteral("0"));
    c.dolares.fill(QStringLiteral("0"));
    db::Attachment& base = m_global.Datos().BDActual;
    db::Transaction t(base);
    // A KARDEXSELF row whose TOTALPES is NULL is treated as having no costs, since the row may
    // exist for other data. The left join keeps a row that has no concept.
    db::Statement q(base,
                    QStringLiteral("SELECT s.*, c.CODIGO AS CODCONCEPTO FROM KARDEXSELF s LEFT JOIN CONCEPTO c ON "
                                   "c.CONCID = s.CONCOSTADIC WHERE s.KARDEXID = ? AND s.TOTALPES IS NOT NULL"));
    q.bind(kardexId);
    q.execute(t);
    if (!q.next())
        return c;
    for (int i = 0; i < kRanurasCosto; ++i) {
        const auto u = static_cast<std::size_t>(i);
        c.pesos[u] = ConMascaraCosto(q.value(ColumnaCosto("GASADPE", i)));
        c.dolares[u] = ConMascaraCosto(q.value(ColumnaCosto("GASADDO", i)));
        // The row stores the third party's id while the window shows the NIT, so the id is looked
        // up here and GuardarCostos makes the reverse lookup.
        c.terceros[u] = m_global
                            .BuscarCampo(q.value(ColumnaCosto("GASADTER", i)).toString(), QStringLiteral("TERCEROS"),
                                         QStringLiteral("NIT"), QStringLiteral("TERID"))
                            .trimmed();
    }
    c.tasa = ConMascaraCosto(q.value(u"TASACAM"));
    c.total = ConMascaraCosto(q.value(u"TOTALPES"));
    c.tesoreria = q.value(u"GENTESOGASAD").toString().trimmed() == u"S";
    c.concepto = q.value(u"CODCONCEPTO").toString().trimmed();
    return c;
}

// Returns pesos plus dollars at the exchange rate, or nothing after warning about the first text
// that is no number and focusing its box when there is a window.
std::optional<double> TCodificacionCompras::TotalCostos(const TCostosCompra& c,
                                                        const std::array<QString, kRanurasCosto>& descripciones,
                                                        interaction::View* vista) const {
    const auto leer = [vista](const QString& texto, const QString& caja) {
        const std::optional<double> v = ValorCosto(texto);
        if (!v) {
            interaction::service().warning(QString::fromUtf8("Valor inválido"));
            if (vista)
                vista->focus(caja);
        }
        return v;
    };
    // The rate is parsed before the slots, so an unreadable rate stops the total even when no slot
    // has dollars. An empty one counts as 0.
    const std::optional<double> tasa = leer(c.tasa, QStringLiteral("EdTasa"));
    if (!tasa)
        return std::nullopt;
    double pesos = 0, dolares = 0;
    for (int i = 0; i < kRanurasCosto; ++i) {
        // Amounts of a slot without a description are not even parsed, so a bad text there does
        // not block the total.
        if (!ActivaCosto(descripciones, i))
            continue;
        const auto u = static_cast<std::size_t>(i);
        const std::optional<double> p = leer(c.pesos[u], RanuraCosto("EdValPes", i));
        if (!p)
            return std::nullopt;
        const std::optional<double> d = leer(c.dolares[u], RanuraCosto("EdValDol", i));
        if (!d)
            return std::nullopt;
        pesos += *p;
        dolares += *d;
    }
    // With 100,000 in pesos, 50 in dollars and a rate of 4,000, the total is 100,000 + 4,000 * 50
    // = 300,000.
    return pesos + *tasa * dolares;
}

std::array<QString, kRanurasCosto> TCodificacionCompras::DescripcionesCostos() const {
    std::array<QString, kRanurasCosto> d;
    for (int i = 0; i < kRanurasCosto; ++i)
        d[static_cast<std::size_t>(i)] = m_global.LeeVariable(QStringLiteral("GGASAD") + QString::number(i + 1));
    return d;
}

// True means nothing stands in the caller's way, including the case where CompraAsentada holds and
// nothing is written. False means a missing permission, a rejected value or a database error.
bool TCodificacionCompras::GuardarCostos(const QVariant& kardexId, const TCostosCompra& c,
                                         const std::array<QString, kRanurasCosto>& descripciones,
                                         interaction::View* vista) {
    if (CompraAsentada(kardexId))
        return true;
    interaction::Service& ui = interaction::service();
    const auto rechazar = [&ui, vista](const QString& mensaje, const QString& caja) {
        ui.warning(mensaje);
        if (vista)
            vista->focus(caja);
        return false;
    };
    if (!m_global.TienePermiso(QStringLiteral("342")))
        return false;
    // Entries left unset stay null, so an empty NIT writes NULL to its column. Every typed NIT is
    // checked and stored, even in a slot without a description.
    std::array<QVariant, kRanurasCosto> terceros;
    for (int i = 0; i < kRanurasCosto; ++i) {
        const QString nit = c.terceros[static_cast<std::size_t>(i)].trimmed();
        if (nit.isEmpty())
            continue;
        const QString id =
            m_global.BuscarCampo(nit, QStringLiteral("TERCEROS"), QStringLiteral("TERID"), QStringLiteral("NIT"));
        if (id.isEmpty())
            return rechazar(QStringLiteral("El Tercero ") + nit + QStringLiteral(" no existe"),
                            RanuraCosto("EdNitTer", i));
        terceros[static_cast<std::size_t>(i)] = id.toInt();
    }
    const QString concepto = c.concepto.trimmed();
    const QString cajaConcepto = QStringLiteral("edConcompras");
    // The concept is required only with the treasury flag, but a typed one must exist in CONCEPTO
    // whether the flag is set or not.
    if (c.tesoreria && concepto.isEmpty())
        return rechazar(QStringLiteral("Debe digitar Un Concepto !!!"), cajaConcepto);
    const QString concId = concepto.isEmpty()
                               ? QString()
                               : m_global.BuscarCampo(concepto, QStringLiteral("CONCEPTO"), QStringLiteral("CONCID"),
                                                      QStringLiteral("CODIGO"));
    if (!concepto.isEmpty() && concId.isEmpty())
        return rechazar(QStringLiteral("Debe digitar Un Concepto Valido!!!"), cajaConcepto);
    // This also proves that the rate and the amounts of the described slots can be parsed, so the
    // value_or(0) fallbacks further down do not hide a bad text in them.
    const std::optional<double> total = TotalCostos(c, descripciones, vista);
    if (!total)
        return false;
    const double tasa = ValorCosto(c.tasa).value_or(0);
    bool conDolares = false;
    for (int i = 0; i < kRanurasCosto; ++i)
        conDolares =
            conDolares || (ActivaCosto(descripciones, i) && ValorCosto(c.dolares[static_cast<std::size_t>(i)]) != 0.0);
    if (*total != 0 && conDolares && tasa == 0)
        return rechazar(QStringLiteral("Debe digitar la Tasa de cambio !!!"), QStringLiteral("EdTasa"));
    QStringList columnas;
    QVariantList valores;
    // Names and values are appended in step because the statement binds by position; a column
    // added to one list needs its value at the same place in the other.
    for (int i = 0; i < kRanurasCosto; ++i) {
        const auto u = static_cast<std::size_t>(i);
        const bool activa = ActivaCosto(descripciones, i);
        columnas << ColumnaCosto("GASADPE", i) << ColumnaCosto("GASADDO", i) << ColumnaCosto("GASADTER", i);
        valores << (activa ? ValorCosto(c.pesos[u]).value_or(0) : 0.0)
                << (activa ? ValorCosto(c.dolares[u]).value_or(0) : 0.0) << terceros[u];
    }
    columnas << QStringLiteral("TASACAM") << QStringLiteral("TOTALPES") << QStringLiteral("GENTESOGASAD")
             << QStringLiteral("CONCOSTADIC");
    valores << tasa << *total << (c.tesoreria ? QStringLiteral("S") : QStringLiteral("N"))
            << (concId.isEmpty() ? QVariant() : QVariant(concId.toInt()));
    db::Attachment& base = m_global.Datos().BDActual;
    QString sql;
    // A total of 0 only updates a row that already exists, so a purchase that never had costs gets
    // no empty row.
    if (*total != 0) {
        // The row is made the first time costs are stored, and kept afterwards.
        sql = QStringLiteral("UPDATE OR INSERT INTO KARDEXSELF (KARDEXID, ") + columnas.join(QStringLiteral(", ")) +
              QStringLiteral(") VALUES (?") + QString(QStringLiteral(", ?")).repeated(columnas.size()) +
              QStringLiteral(") MATCHING (KARDEXID)");
        // KARDEXID is the first column of the insert, so its value goes first. With fifteen slots
        // there are 15 * 3 + 4 = 49 columns and 50 values.
        valores.prepend(kardexId);
    } else {
        sql = QStringLiteral("UPDATE KARDEXSELF SET ") + columnas.join(QStringLiteral(" = ?, ")) +
              QStringLiteral(" = ? WHERE KARDEXID = ?");
        // Here the key belongs to the WHERE clause, after the SET values, so it is bound last.
        valores << kardexId;
    }
    qint64 escritas = 0;
    try {
        db::Transaction t(base, m_global.Transaccion);
        db::Statement escribir(base, sql);
        for (int i = 0; i < valores.size(); ++i)
            escribir.set(i, valores.at(i));
        escribir.execute(t);
        escritas = escribir.affectedRows();
        t.commit();
    } catch (const db::Error& e) {
        ui.error(e.message());
        return false;
    }
    // The log is written after the commit and only if a row was touched, so clearing costs that
    // were never stored leaves no entry.
    if (escritas > 0) {
        const QString numero =
            base.scalar(QStringLiteral("SELECT TRIM(CODPREFIJO) || TRIM(NUMERO) FROM KARDEX WHERE KARDEXID = ?"),
                        {kardexId})
                .toString();
        m_global.GrabarLog({}, QStringLiteral("Distribuye Costos Adicionales Compra No. ") + numero);
    }
    return true;
}
