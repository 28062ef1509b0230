/*
 * Prints posted purchases through a report layout: one purchase, every purchase in a range, or one
 * purchase as an equivalent invoice under its own number. All three paths end in ImprComp, which
 * first runs Preparar to load the purchase's lines, concepts and totals into the object, and then
 * hands the datasets to the report. While the layout runs, it asks ReportGetValue for variables by
 * name, and most answers come from that prepared state, so Preparar must run first for each
 * purchase. The Equivalente flag, raised for a single print, selects the layout and moves the
 * audit entry from ImprComp to its caller.
 */
#include "purchases/U_ImprimirCompra.h"

#include "purchases/U_CamposCompra.h"

#include "app/U_Contable.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "app/U_Reporte.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"

#include <QDate>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

const QString kReporteCompra = QStringLiteral("RepAF_Compras.Fr3");
const QString kReporteEquivalente = QStringLiteral("RepF_ComprasRS.Fr3");
const QString kFaltante = QStringLiteral("No se encuentra el archivo ");

// Trimming lets stored codes that carry padding compare equal to short literals such as "CR" or
// "S".
QString TextoImpresion(const QVariant& v) {
    return v.isNull() ? QString() : v.toString().trimmed();
}

// The trailing run of digits of a number text as a value; nothing when it has none.
std::optional<qulonglong> ValorConsecutivo(const QString& numero) {
    // Anchored at the end, so "A-0012" gives 12 while "12A" gives nothing.
    static const QRegularExpression kDigitos(QStringLiteral("(\\d+)$"));
    const QRegularExpressionMatch m = kDigitos.match(numero.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    bool ok = false;
    const qulonglong valor = m.captured(1).toULongLong(&ok);
    // A run of digits too long for 64 bits fails to convert and counts as having no number.
    return ok ? std::optional<qulonglong>(valor) : std::nullopt;
}

// A typed date of the range dialog: nothing when it was left blank.
std::optional<QDate> FechaRango(const QString& texto) {
    const QString t = texto.trimmed();
    // A date mask left unfilled still holds its slashes and spaces, so those are removed before
    // testing for blank.
    if (QString(t).remove(u'/').trimmed().isEmpty())
        return std::nullopt;
    // Text that is not a real date, such as 31/02/2024, comes back as an invalid QDate rather than
    // as nothing; ImprimirRango relies on that difference to reject it instead of ignoring the
    // limit.
    return QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
}

// A condition on a column between the first and last values of the range: equal values select
// that value; a blank first value with "ZZ" as the last selects every value.
void CondicionRango(QString& sql, QVariantList& valores, const char* columna, const QString& inicial,
                    const QString& final) {
    // The column name is joined into the SQL text, so it must be a literal from the code; the
    // typed values are only ever bound.
    const QString a = inicial.trimmed(), b = final.trimmed();
    const QString c = QString::fromLatin1(columna);
    // Two blank ends are equal too and take this branch; it is the "ZZ" end that leaves the column
    // unrestricted.
    if (a == b) {
        sql += QStringLiteral(" AND ") + c + QStringLiteral(" = ?");
        valores << a;
    } else if (!(a.isEmpty() && b == u"ZZ")) {
        sql += QStringLiteral(" AND ") + c + QStringLiteral(" >= ? AND ") + c + QStringLiteral(" <= ?");
        valores << a << b;
    }
}

// The columns of the purchase's KARDEX row (aliased k, its supplier's TERCEROS t joined) that
// `columnas` names, read in one statement, a null column as an invalid value; nothing when there
// is no such purchase.
QString TextoFormaPago(const QString& formaPago, double contado, double credito) {
    // Any form other than "CO" and "MU" reads as credit, a blank one included. For "MU" the
    // amounts worked out by Preparar are listed, a zero part being left out, so a purchase paid
    // wholly in cash shows no credit part and one with both at zero gives an empty text.
    if (formaPago == u"CO")
        return QStringLiteral("CONTADO");
    if (formaPago != u"MU")
        return QStringLiteral("CREDITO");
    QStringList partes;
    const QString formato = QString::fromLatin1(kFormatoMontoCompra);
    if (contado != 0)
        partes << QStringLiteral("CONTADO ") + TLib::FormatoNumero(formato, contado);
    if (credito != 0)
        partes << QStringLiteral("CREDITO ") + TLib::FormatoNumero(formato, credito);
    return partes.join(QStringLiteral(" - "));
}

// Callers pick values by position, so the order of the names in `columnas` must match the indexes
// they use. The names go straight into the SQL and must be literals using the k and t aliases.
std::optional<QVariantList> FilaCompra(const TGlobalC& global, const QVariant& kardexId, const char* columnas) {
    if (kardexId.isNull())
        return std::nullopt;
    db::Attachment& base = global.Datos().BDActual;
    db::Transaction lectura(base, global.Transaccion, true);
    db::Statement q(base, QStringLiteral("SELECT ") + QString::fromLatin1(columnas) +
                              QStringLiteral(" FROM KARDEX k LEFT JOIN TERCEROS t ON t.TERID = k.CLIENTE WHERE "
                                             "k.KARDEXID = ?"));
    q.bind(kardexId);
    q.execute(lectura);
    if (!q.next())
        return std::nullopt;
    QVariantList fila;
    for (int i = 0; i < q.columnCount(); ++i)
        fila << (q.isNull(i) ? QVariant() : q.value(i));
    // The cursor is closed before the transaction it reads in is committed.
    q.close();
    lectura.commit();
    return fila;
}

// The variables of a document print's heading: the open company's name and tax number (vnomemp,
// vnitemp) and the working branch's name and city (vsucursal, vciudad).
std::optional<QVariant> VariableEncabezado(const TGlobalC& global, const QString& nombre) {
    // Returning nothing means the name is not a heading variable, which lets ReportGetValue go on
    // to its other names. The branch variables run a query each time the layout asks for them.
    if (nombre == u"vnomemp")
        return global.EmpresaNombre;
    if (nombre == u"vnitemp")
        return global.EmpresaNit;
    if (nombre == u"vsucursal" || nombre == u"vciudad")
        return global.Datos().BDActual.scalar(nombre == u"vsucursal"
                                                  ? QStringLiteral("SELECT NOMSUC FROM SUCURSAL WHERE SUCID = ?")
                                                  : QStringLiteral("SELECT CIUDAD FROM SUCURSAL WHERE SUCID = ?"),
                                              {global.Sucursal});
    return std::nullopt;
}

// The equivalent-invoice mode, on for the scope of one print.
class TModoEquivalente {
public:
    // Holds a reference to the caller's flag, so the flag must outlive this object. The destructor
    // lowers it on every way out of the scope, exceptions included; it sets false rather than the
    // earlier value, so these objects must not be nested.
    explicit TModoEquivalente(bool& modo) : m_modo(modo) { m_modo = true; }
    ~TModoEquivalente() { m_modo = false; }
    // A copy would lower the flag when it was destroyed, while the first object was still in use.
    TModoEquivalente(const TModoEquivalente&) = delete;
    TModoEquivalente& operator=(const TModoEquivalente&) = delete;

private:
    bool& m_modo;
};

} // namespace

TImprimirCompra::TImprimirCompra(TGlobalC& global)
    : Datos1(global.Datos().BDActual), Conceptos(global.Datos().BDActual),
      Pausa([](int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }), m_global(global) {}

// A purchase that does not exist and one without a posting date get the same warning.
void TImprimirCompra::btnImprimirClick(const QVariant& kardexId) {
    const std::optional<QVariantList> k = FilaCompra(m_global, kardexId, "k.FECASENTAD, k.CODPREFIJO");
    if (!k || k->at(0).isNull()) {
        interaction::service().warning(QStringLiteral("Debe asentar la factura"));
        return;
    }
    ImprComp(kardexId, TextoImpresion(k->at(1)));
}

void TImprimirCompra::Preparar(const QVariant& kardexId) {
    // One object prints many purchases in a range, so each figure is cleared first; otherwise one
    // left unset would show the previous purchase's amount. SaldosProveedor depends on this when
    // it returns early.
    m_baseRetFte = m_baseRetIca = m_baseRetIva = 0;
    m_baseGravada = m_baseExcluida = 0;
    m_salant = m_saldoNuevo = m_totalTasa = 0;
    m_pagoContado = m_pagoCredito = 0;
    m_canMay.clear();
    m_canMen.clear();
    db::Attachment& base = m_global.Datos().BDActual;

    // The subtotal articles, each summed apart from the lines.
    const QString raiz = m_global.LeeVariable(QStringLiteral("GTIPOCOMPRA")).trimmed() == u"3" ? QStringLiteral("GFC2")
                                                                                               : QStringLiteral("GFC");
    std::array<QVariant, 3> articulos;
    // The setting names end in 1 to 3, for example GFC_SUBTOTALART1, or GFC2_SUBTOTALART1 when
    // GTIPOCOMPRA is "3".
    for (int i = 0; i < 3; ++i) {
        m_subtotales[i].clear();
        const QString matId = m_global.LeeVariable(raiz + QStringLiteral("_SUBTOTALART%1").arg(i + 1)).trimmed();
        if (matId.isEmpty())
            continue;
        // Recorded before the sum is tested, so the article is kept out of the detail lines even
        // when its subtotal is zero and prints blank.
        articulos[i] = matId;
        const double suma = RedondearDosDecimales(
            base.scalar(QStringLiteral("SELECT SUM(PRECIOBASE * CANLISTA) FROM DEKARDEX WHERE KARDEXID = ? AND "
                                       "MATID = ?"),
                        {kardexId, matId})
                .toDouble());
        if (suma != 0)
            m_subtotales[i] = QString::number(suma, 'f', 2);
    }

    // Lines need a matching article, but a missing supplier or group still leaves the line in the
    // print with those columns null.
    QString sql = QStringLiteral(
        "SELECT k.*, dk.*, m.*, t.NIT, t.NITTRI, t.NOMBRE, t.DIRECC1, t.TELEF1, t.CELULAR, g.CODIGO AS GCOD FROM "
        "KARDEX k JOIN DEKARDEX dk ON dk.KARDEXID = k.KARDEXID JOIN MATERIALCOM m ON m.MATID = dk.MATID LEFT JOIN "
        "TERCEROS t ON t.TERID = k.CLIENTE LEFT JOIN GRUPMAT g ON g.GRUPMATID = m.GRUPMATID WHERE k.KARDEXID = ?");
    QVariantList valores{kardexId};
    for (const QVariant& a : articulos)
        if (!a.isNull()) {
            // Each placeholder is added together with its value, which keeps the bound list in
            // step with the text.
            sql += QStringLiteral(" AND dk.MATID <> ?");
            valores << a;
        }
    Datos1.close();
    Datos1.clearFields();
    // The fixed order matters: the running totals below are stored by row position in this
    // dataset.
    Datos1.setCommandText(sql + QStringLiteral(" ORDER BY dk.DEKARDEXID"), valores);
    Datos1.open();
    Datos1.fetchAll();

    Conceptos.close();
    Conceptos.clearFields();
    // Grouping includes the rates, so one concept used at two rates gives two rows.
    Conceptos.setCommandText(
        QStringLiteral("SELECT c.CODIGO, c.RETTIPO, c.DESCRIP, d.PORCRETD, d.PORIVAD, SUM(d.VALORDTO) AS SUMA, "
                       "SUM(d.BASERETD) AS SUMABASERET FROM DEKARDEXDTO d JOIN CONCEPTO c ON c.CONCID = d.CONCID "
                       "WHERE d.KARDEXID = ? AND c.RETTIPO IN ('R', 'I', 'C', 'E', 'B') GROUP BY c.CODIGO, "
                       "c.RETTIPO, c.DESCRIP, d.PORCRETD, d.PORIVAD"),
        {kardexId});
    Conceptos.open();
    Conceptos.fetchAll();

    // The withholding bases, from the header and the first concept row of each kind.
    const QVariantList montos =
        FilaCompra(m_global, kardexId, "k.VRBASE, k.VRIVA, k.VRRFTE, k.VRRICA, k.VRRIVA").value_or(QVariantList(5));
    const double vrBase = montos.at(0).toDouble(), vrIva = montos.at(1).toDouble(), vrRfte = montos.at(2).toDouble(),
                 vrRica = montos.at(3).toDouble(), vrRiva = montos.at(4).toDouble();
    // The header's rate and a concept of the same kind withhold on the same money: its base is
    // printed once, the larger of the two.
    m_baseRetFte = std::max(vrRfte > 0 ? vrBase : 0, Concepto(QStringLiteral("R")).base);
    // With VRBASE 1000, VRRICA 10 and a concept base of 800, this gives 1000; with VRRICA 0 the
    // header counts as 0 and the result is 800.
    m_baseRetIca = std::max(vrRica > 0 ? vrBase : 0, Concepto(QStringLiteral("C")).base);
    // This withholding is taken on the tax, so its header base is VRIVA and not VRBASE.
    m_baseRetIva = std::max(vrRiva > 0 ? vrIva : 0, Concepto(QStringLiteral("I")).base);
    // What a purchase paid by several forms paid by each kind, from its payment forms themselves.
    const auto pagado = [&](bool credito) {
        // Type '2' counts as credit and everything else, a null type included, as cash, so the two
        // sums together cover all the payment forms joined.
        return RedondearDosDecimales(
            base.scalar(QStringLiteral("SELECT SUM(p.VALOR) FROM DEKARDEXFP p JOIN FORMAPAGO f ON f.FORMAPAGOID = "
                                       "p.FORMAPAGOID WHERE p.KARDEXID = ? AND IIF(f.TIPO = '2', 1, 0) = ?"),
                        {kardexId, credito ? 1 : 0})
                .toDouble());
    };
    m_pagoContado = pagado(false);
    m_pagoCredito = pagado(true);

    // One pass over the lines: the taxed base and the running totals of units at each line, so that
    // the layout may ask for them as often as it likes.
    const int canLista = Datos1.fieldIndex(u"CANLISTA"), precioBase = Datos1.fieldIndex(u"PRECIOBASE"),
              porcIva = Datos1.fieldIndex(u"PORCIVA"), canMat = Datos1.fieldIndex(u"CANMAT"),
              factor = Datos1.fieldIndex(u"FACTOR");
    double mayores = 0, menores = 0;
    for (int r = 0; r < Datos1.recordCount(); ++r) {
        const auto numero = [&](int campo) { return Datos1.valueAt(r, campo).toDouble(); };
        // The rate is cut to a whole number before the test, so a rate below 1, such as 0.5,
        // counts as untaxed.
        if (static_cast<qint64>(std::trunc(numero(porcIva))) != 0)
            m_baseGravada += numero(canLista) * numero(precioBase);
        const double f = numero(factor), cantidad = numero(canMat);
        // An article whose wholesale unit holds one retail unit has no wholesale units apart.
        const double enteras = f <= 1 ? 0 : std::trunc(cantidad / f);
        // With FACTOR 12 and CANMAT 30, 2 wholesale and 6 retail units are added. A next line of
        // 20 adds 1 and 8, giving 3 and 14: loose retail units are not regrouped into wholesale
        // ones across lines.
        mayores += enteras;
        menores += cantidad - f * enteras;
        // One entry is stored per row, even when nothing was added, so that a row number of Datos1
        // indexes both lists directly.
        m_canMay.push_back(mayores);
        m_canMen.push_back(menores);
    }
    m_baseGravada = RedondearDosDecimales(m_baseGravada);
    // The untaxed base is what is left of the header's base, not a sum of lines: 1000 with 800
    // taxed gives 200.
    m_baseExcluida = RedondearDosDecimales(vrBase - m_baseGravada);
    // Unlike the pass above, this sum takes in every line of the purchase, the subtotal articles
    // included.
    m_totalTasa = RedondearDosDecimales(
        base.scalar(QStringLiteral("SELECT SUM(PARCTASA) FROM DEKARDEX WHERE KARDEXID = ?"), {kardexId}).toDouble());
    SaldosProveedor(kardexId);
}

// Conceptos must already be open for the current purchase. Only the first row of the kind is
// returned, with zeros when there is none, so callers can add or compare without a test.
TImprimirCompra::TSumaConcepto TImprimirCompra::Concepto(const QString& tipo) const {
    const int rettipo = Conceptos.fieldIndex(u"RETTIPO"), suma = Conceptos.fieldIndex(u"SUMA"),
              base = Conceptos.fieldIndex(u"SUMABASERET");
    for (int r = 0; r < Conceptos.recordCount(); ++r)
        if (TextoImpresion(Conceptos.valueAt(r, rettipo)) == tipo)
            return {Conceptos.valueAt(r, suma).toDouble(), Conceptos.valueAt(r, base).toDouble()};
    return {};
}

void TImprimirCompra::SaldosProveedor(const QVariant& kardexId) {
    const std::optional<QVariantList> k =
        FilaCompra(m_global, kardexId, "k.FORMAPAGO, k.CODCOMP, k.CODPREFIJO, k.NUMERO, t.NIT");
    if (!k)
        return;
    const QString formaPago = TextoImpresion(k->at(0)), codComp = TextoImpresion(k->at(1)),
                  prefijo = TextoImpresion(k->at(2)), numero = TextoImpresion(k->at(3)), nit = TextoImpresion(k->at(4));
    // Any other case leaves both balances at the zeros set by Preparar.
    if (formaPago != u"CR" || m_global.LeeVariable(QStringLiteral("GAF_INTEGRACONTA")).trimmed() != u"S")
        return;
    try {
        // The second database has to be opened before its attachment is used.
        AbrirZarn(m_global);
        db::Attachment& zarn = m_global.Datos().BDZarn;
        // The supplier is looked up there by tax number, not by this database's TERID. The ordered
        // FIRST 1 keeps the choice stable when several rows share the number.
        const QString todos = QStringLiteral(
            "SELECT SUM(d.SALDO) FROM DOCUMENTO d WHERE d.TIPOIE = 'E' AND d.FECASENT IS NOT NULL AND d.SUCID = ? AND "
            "d.TERID = (SELECT FIRST 1 t.TERID FROM TERCEROS t WHERE t.NIT = ? ORDER BY t.TERID)");
        m_saldoNuevo = RedondearDosDecimales(zarn.scalar(todos, {m_global.Sucursal, nit}).toDouble());
        // The same sum without this purchase's own document. With open balances of 500 and 300
        // plus 200 for this purchase, the new balance is 1000 and the previous one 800.
        m_salant = RedondearDosDecimales(
            zarn.scalar(todos + QStringLiteral(" AND NOT (d.CODCOMP = ? AND d.CODPREFIJO = ? AND d.NUMERO = ?)"),
                        {m_global.Sucursal, nit, codComp, prefijo, numero})
                .toDouble());
    } catch (const db::Error&) {
        // Both are cleared because the first query may have succeeded before the second failed. A
        // database error here therefore does not stop the print.
        m_salant = m_saldoNuevo = 0;
    }
}

// Answers one layout variable for the given row; an unknown name gives nothing, leaving it to the
// report.
std::optional<QVariant> TImprimirCompra::ReportGetValue(const QString& variable, int fila) const {
    const QString& v = variable;
    // A row past the end falls back to the last line, which the summary after the lines needs.
    // With no lines at all this is -1, and `valor` then returns null.
    const int f = std::min(fila, Datos1.recordCount() - 1);
    const auto valor = [&](const char* campo) -> QVariant {
        const int i = Datos1.fieldIndex(QString::fromLatin1(campo));
        return i < 0 || f < 0 ? QVariant() : Datos1.valueAt(f, i);
    };
    const auto numero = [&](const char* campo) { return valor(campo).toDouble(); };
    if (v == u"vtitglobal")
        return m_global.LeeVariable(QStringLiteral("GUNIGLB")).toUpper();
    if (std::optional<QVariant> encabezado = VariableEncabezado(m_global, v))
        return encabezado;
    if (v == u"vunidad")
        return TextoImpresion(valor("TIPUND")) == u"D" ? valor("UNIDAD") : valor("UNIMAY");
    if (v == u"vgastosadic")
        return 0.0;
    // The header's own withholding and the concept's are added, whereas their bases are merged by
    // taking the larger.
    if (v == u"vretfte")
        return numero("VRRFTE") + Concepto(QStringLiteral("R")).suma;
    if (v == u"vretiva")
        return numero("VRRIVA") + Concepto(QStringLiteral("I")).suma;
    if (v == u"vretica")
        return numero("VRRICA") + Concepto(QStringLiteral("C")).suma;
    if (v == u"votrobase") {
        const double otra = Concepto(QStringLiteral("B")).suma;
        return otra > 0 ? otra : 0.0;
    }
    const struct {
        const char* variable;
        double valor;
    } bases[] = {{"vbaseg", m_baseGravada},       {"vbaseex", m_baseExcluida},     {"vbasegravrfte", m_baseRetFte},
                 {"vbasegravrica", m_baseRetIca}, {"vbasegravriva", m_baseRetIva}, {"vsalant", m_salant},
                 {"vsaldonuevo", m_saldoNuevo}};
    for (const auto& b : bases)
        if (v == QLatin1String(b.variable))
            return b.valor;
    if (v == u"vremision")
        return QString();
    // A purchase not on credit answers "N" whatever the setting says, since SaldosProveedor works
    // out no balances for it.
    if (v == u"vimpsaldo")
        return TextoImpresion(valor("FORMAPAGO")) == u"CR" ? m_global.LeeVariable(QStringLiteral("GIMPSALDOCOMPRA"))
                                                           : QStringLiteral("N");
    // FACTORCONV is printed inverted: 0.00025 shows as 4000. Zero or null gives 1, which avoids
    // dividing by zero.
    if (v == u"vtasa") {
        const double tasa = numero("FACTORCONV");
        return tasa != 0 ? 1 / tasa : 1.0;
    }
    if (v == u"vtasaletras")
        return TLib::MontoEscrito(std::abs(m_totalTasa), m_global.LeeVariable(QStringLiteral("GMONEDAEXT")));
    if (v == u"vpreciobase")
        return valor("PRECIOBASE");
    if (v == u"vcanlista")
        return valor("CANLISTA");
    if (v == u"vtotalcom")
        return numero("TOTAL") + numero("AJUSTENETO");
    if (v == u"vformapago")
        return TextoFormaPago(TextoImpresion(valor("FORMAPAGO")), m_pagoContado, m_pagoCredito);
    if (v == u"vcanmay" || v == u"vcanmen") {
        const std::vector<double>& totales = v == u"vcanmay" ? m_canMay : m_canMen;
        // These are totals accumulated up to the row, so the last row holds the purchase's total.
        return f < 0 ? 0.0 : totales.at(static_cast<std::size_t>(f));
    }
    for (int i = 0; i < 3; ++i)
        if (v == QStringLiteral("vsubtotalart%1").arg(i + 1))
            return m_subtotales[i];
    return std::nullopt;
}

bool TImprimirCompra::ImprComp(const QVariant& kardexId, const QString& prefijo) {
    // Must come before the report datasets are built, because it closes and reopens the two
    // datasets they wrap.
    Preparar(kardexId);
    TDatasetReporte datos(Datos1);
    // The same rows kept on the first one, for the invoice's own columns wherever the layout shows
    // them (headings and the summary after the last line).
    TDatasetReporte compra(Datos1);
    TDatasetReporte conceptos(Conceptos);
    // The row is read each time a variable is asked for, so the value follows the line being
    // printed. `datos` is captured by reference and must stay alive until the report ends.
    const report::VariableHandler variables = [this, &datos](const QString& v) {
        return ReportGetValue(v, datos.row());
    };
    const QString archivo = Equivalente ? kReporteEquivalente : kReporteCompra;
    const bool impreso = ImprimirArchivoReporte(
        m_global,
        {.archivo = archivo,
         .nombre = Equivalente ? QString(QStringLiteral("Factura Equivalente - ") + archivo + u' ') : QString(),
         .faltante = kFaltante,
         .caja = TCajaFaltante::Advertencia},
        {{QStringLiteral("Datos1"), &datos},
         {QStringLiteral("Compra"), &compra},
         {QStringLiteral("Conceptos"), &conceptos}},
        variables);
    // An equivalent invoice is logged by FacturaEquivalenteRgSimp1Click instead, so one print does
    // not leave two entries.
    if (impreso && !Equivalente) {
        const QString numero = TextoImpresion(m_global.Datos().BDActual.scalar(
            QStringLiteral("SELECT NUMERO FROM KARDEX WHERE KARDEXID = ?"), {kardexId}));
        m_global.GrabarLog(QStringLiteral("957"), QStringLiteral("Imprimir Compra ") + prefijo + u' ' + numero);
    }
    return impreso;
}

void TImprimirCompra::BtnRangoClick() {
    const interaction::ModalResult r = interaction::service().showModal(QStringLiteral("TImpRangoCom"));
    if (!r.accepted)
        return;
    const auto texto = [&r](const char* clave) { return r.values.value(QString::fromLatin1(clave)).toString(); };
    ImprimirRango({.fechaIni = texto("fechaini"),
                   .fechaFin = texto("fechafin"),
                   .preIni = texto("preini"),
                   .numIni = texto("numini"),
                   .preFin = texto("prefin"),
                   .numFin = texto("numfin")});
}

void TImprimirCompra::ImprimirRango(const TRangoCompras& rango) {
    // Limited to posted "FC" documents of the working branch, so ImprimirRango needs no posting
    // check of its own before calling ImprComp.
    QString sql = QStringLiteral("SELECT KARDEXID, CODPREFIJO FROM KARDEX WHERE FECASENTAD IS NOT NULL AND CODCOMP = "
                                 "'FC' AND SUCID = ?");
    QVariantList valores{m_global.Sucursal};
    const std::optional<QDate> inicial = FechaRango(rango.fechaIni), final = FechaRango(rango.fechaFin);
    // A date that is no day of the calendar has no purchase.
    if ((inicial && !inicial->isValid()) || (final && !final->isValid())) {
        interaction::service().warning(QStringLiteral("No Existen Compras en este Rango"));
        return;
    }
    if (inicial) {
        sql += QStringLiteral(" AND FECHA >= ?");
        valores << QDateTime(*inicial, QTime(0, 0));
    }
    if (final) {
        sql += QStringLiteral(" AND FECHA < ?");
        // The limit is the start of the following day, excluded, so purchases with a time on the
        // last day are still selected: up to 31/01 becomes before 01/02 00:00.
        valores << QDateTime(final->addDays(1), QTime(0, 0));
    }
    // Prefix and number are limited separately, not as a pair: prefixes A to B with numbers 5 to
    // 10 select 5 to 10 within each prefix, and not A 20.
    CondicionRango(sql, valores, "CODPREFIJO", rango.preIni, rango.preFin);
    CondicionRango(sql, valores, "NUMERO", rango.numIni, rango.numFin);
    data::ClientDataSet compras(m_global.Datos().BDActual);
    compras.setCommandText(sql + QStringLiteral(" ORDER BY CODPREFIJO, NUMERO"), valores);
    compras.open();
    compras.fetchAll();
    if (compras.isEmpty()) {
        interaction::service().warning(QStringLiteral("No Existen Compras en este Rango"));
        return;
    }
    // Ids and prefixes are copied out so that the query can be closed before the prints begin.
    std::vector<std::pair<QVariant, QString>> lista;
    for (int r = 0; r < compras.recordCount(); ++r)
        lista.emplace_back(compras.valueAt(r, 0), TextoImpresion(compras.valueAt(r, 1)));
    compras.close();
    interaction::ProgressRun progreso(QStringLiteral("Imprimiendo Compras ..."), QString(),
                                      static_cast<int>(lista.size()));
    for (const auto& [id, prefijo] : lista) {
        // The first purchase that does not print ends the whole run, so a missing layout is not
        // reported again for each remaining one.
        if (!ImprComp(id, prefijo))
            return;
        progreso.step();
        Pausa(300);
    }
}

void TImprimirCompra::FacturaEquivalenteRgSimp1Click(const QVariant& kardexId) {
    db::Attachment& base = m_global.Datos().BDActual;
    const std::optional<QVariantList> fila =
        FilaCompra(m_global, kardexId, "k.FECASENTAD, k.NROFACTEQ, k.CODCOMP, k.CODPREFIJO, k.NUMERO, t.REGSIMPLIF");
    if (!fila)
        return;
    // The values are taken by position and must follow the column order of the query above.
    const struct {
        QVariant asentada;
        QString numeroEq, codComp, prefijo, numero, simplificado;
    } k{fila->at(0),
        TextoImpresion(fila->at(1)),
        TextoImpresion(fila->at(2)),
        TextoImpresion(fila->at(3)),
        TextoImpresion(fila->at(4)),
        TextoImpresion(fila->at(5))};
    if (k.asentada.isNull()) {
        interaction::service().warning(QStringLiteral("Compra no Asentada"));
        return;
    }
    if (k.simplificado != u"S") {
        interaction::service().warning(QStringLiteral("El Proveedor no es del Régimen Simplificado"));
        return;
    }
    const QString serie = m_global.LeeVariable(QStringLiteral("GCONSFACTEQ")).trimmed();
    // A purchase that already has a number is offered the same one again. Otherwise the next of
    // the series is offered, or 000000000001 when no series is stored.
    const QString propuesta = !k.numeroEq.isEmpty() ? k.numeroEq
                              : serie.isEmpty()     ? QStringLiteral("000000000001")
                                                    : TGlobalC::SiguienteCodigo(serie);
    // When the input returns no value, the proposal is used and the print goes on; only an answer
    // left blank reaches the warning below.
    const QString respuesta = interaction::service()
                                  .inputText(QStringLiteral("Consecutivo de Factura Equivalente "),
                                             QStringLiteral("ingrese el numero del consecutivo"), propuesta)
                                  .value_or(propuesta)
                                  .trimmed();
    if (respuesta.isEmpty()) {
        interaction::service().warning(QStringLiteral("Debe Digitar el Número de la Factura Equivalente"));
        return;
    }
    // The number on the purchase and, for a first number that goes beyond the series, the series,
    // stored together.
    const std::optional<qulonglong> tecleado = ValorConsecutivo(respuesta), actual = ValorConsecutivo(serie);
    // With the series at 000000000041, typing 000000000045 moves it to 45, while 000000000040 is
    // stored on the purchase alone. A reprint or an answer not ending in digits leaves the series
    // as it is.
    const bool avanza = k.numeroEq.isEmpty() && tecleado && (!actual || *tecleado > *actual);
    {
        db::Transaction tr(base, m_global.Transaccion);
        db::Statement u(base, QStringLiteral("UPDATE KARDEX SET NROFACTEQ = ? WHERE KARDEXID = ?"));
        u.bind(respuesta, kardexId);
        u.execute(tr);
        if (avanza)
            m_global.GrabaVariable(tr, QStringLiteral("GCONSFACTEQ"), respuesta);
        // Committed before printing, because the layout's rows are read afresh from KARDEX and
        // must already hold the new number. The number stays stored even if the print then fails.
        tr.commit();
    }
    bool impreso = false;
    {
        // The inner block ends the mode as soon as ImprComp returns, so later prints from this
        // object use the ordinary layout again.
        const TModoEquivalente modo(Equivalente);
        impreso = ImprComp(kardexId, k.prefijo);
    }
    if (impreso)
        m_global.GrabarLog(QString(), QStringLiteral("Imprimir factura equivalente desde Compra") + k.codComp +
                                          k.prefijo + k.numero);
}
