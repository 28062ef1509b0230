/*
 * Gathers one month's insurance figures for the assets and hands them to a printed report or a
 * workbook. Leer does the work: SentenciaSumas gives each asset's movements up to the month,
 * FilasMes its value, service and account in that month, and SentenciaActivos the assets to list;
 * the three are matched by MATID in memory, sorted and split into two blocks. Imprimir and
 * CreaExcel take those finished blocks. Statement values are bound by position, so each value list
 * follows the order of the question marks.
 */
#include "reports/U_DatosSeguros.h"

#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "app/U_Reporte.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/text/Win1252.h"
#include "reports/U_LibroReporte.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <array>

namespace UDatosSeguros {

namespace {

// The asset and group ranges and the permitted groups, over the asset `m` and its group `gm`.
void Rangos(TGlobalC& global, TSentencia& s, const TOpciones& o) {
    // These conditions continue a WHERE that is already open, or that SentenciaSumas writes before
    // appending them. Whichever statement receives them has to join the aliases m and gm.
    RangoAbierto(s, QStringLiteral("m.CODIGO"), o.articuloIni, o.articuloFin);
    RangoAbierto(s, QStringLiteral("gm.CODIGO"), o.grupoIni, o.grupoFin);
    TCondicionesReporte(global, TOpcionesReporte{}).Permitidos(s);
}

} // namespace

// Having a row in the month is not tested here: Leer drops the assets without one. Leer also reads
// these columns by position, so a change in the select list has to be carried there.
TSentencia SentenciaActivos(TGlobalC& global, const TOpciones& o) {
    const int ano = global.AnoTrabajo.toInt();
    // The first of the month plus a month, less a day, is its last day whatever its length: for
    // month 2 of 2024 that is 29 February.
    const QDate corte = QDate(ano, o.mes, 1).addMonths(1).addDays(-1);
    const QDateTime hasta(corte, QTime(0, 0)), despues(corte.addDays(1), QTime(0, 0));
    TSentencia s;
    // A null date is replaced by the day after the cutoff, so it passes the test. With a cutoff of
    // 29 February, an asset written off on the 29th is still listed and one written off on the
    // 28th is not.
    s.agregar(QStringLiteral("SELECT m.MATID, m.CODIGO, m.DESMAT, m.FECCOMPRA, m.AUMENTO, m.DISMINUCION, m.DETERIORO,"
                             " m.DEPRECIACION, m.AJUSTEADEP FROM MATERIAL m"
                             " INNER JOIN GRUPMAT gm ON gm.GRUPMATID = m.GRUPMATID WHERE m.CODIGO <> '00'"
                             " AND COALESCE(m.FEC_BAJA, ?) >= ? AND COALESCE(m.FECEXCLUSION, ?) >= ?"),
              {despues, hasta, despues, hasta});
    Rangos(global, s, o);
    return s;
}

// The month is bound as two-digit text, 3 as "03". December is "12" here, while SentenciaSumas
// goes up to "13": value, service and account come from December's own row, the movements from
// both. Assets with no positive value that month drop out in Leer.
TSentencia SentenciaMes(TGlobalC& global, const TOpciones& o) {
    return {QStringLiteral("SELECT s.MATID, s.VALORCOMP, s.SERVICIOID, s.GCMATID, s.LEASING, s.ENSERVICIO"
                           " FROM SALAJUSTES s WHERE s.ANO = ? AND s.MES = ? AND s.VALORCOMP > 0"),
            {global.AnoTrabajo.toInt(), QStringLiteral("%1").arg(o.mes, 2, 10, QLatin1Char('0'))}};
}

// With year 2024 and month 3, it adds the rows of any year before 2024 and those of 2024 up to
// "03", under the same ranges and permitted groups as the asset list.
TSentencia SentenciaSumas(TGlobalC& global, const TOpciones& o, bool conAperturas) {
    const int ano = global.AnoTrabajo.toInt();
    // A month "13" is read as December: for December every month of the year is summed.
    const QString hasta = o.mes == 12 ? QStringLiteral("13") : QStringLiteral("%1").arg(o.mes, 2, 10, QLatin1Char('0'));
    // The conditions are built apart because their text decides whether the joins are needed, and
    // the joins have to stand before the WHERE. Their values go in after the year and month, as
    // their question marks do.
    TSentencia condiciones;
    Rangos(global, condiciones, o);
    TSentencia s;
    s.agregar(QStringLiteral("SELECT a.MATID, SUM(a.AUMENTO), SUM(a.DISMINUCION), SUM(a.DETERIORO),"
                             " SUM(a.DEPRECIACION), SUM(a.AJUSTEADEP) FROM SALAJUSTES a"));
    // Without ranges nor permitted groups every asset's rows are summed, with no join.
    if (!condiciones.texto.isEmpty())
        s.agregar(QStringLiteral(" INNER JOIN MATERIAL m ON m.MATID = a.MATID"
                                 " INNER JOIN GRUPMAT gm ON gm.GRUPMATID = m.GRUPMATID"));
    // The year is checked on each row as it is read, an earlier year's row with one comparison: the
    // working year's branch (ANO + 0) keeps the engine from first listing the index's matches, most
    // of the table.
    s.agregar(QStringLiteral(" WHERE (a.ANO < ? OR (a.ANO + 0 = ? AND a.MES <= ?))"), {ano, ano, hasta});
    // Passing conAperturas as false states that no month "00" row exists up to the working year;
    // if one did, its amounts would enter the sums.
    if (conAperturas)
        s.agregar(QStringLiteral(" AND a.MES <> '00'"));
    s.agregar(condiciones);
    s.agregar(QStringLiteral(" GROUP BY a.MATID"));
    return s;
}

bool HayAperturas(TGlobalC& global) {
    db::Attachment& base = global.Datos().BDActual;
    db::Transaction tr(base, db::Isolation::ReadCommitted, true);
    db::Statement primero(base, QStringLiteral("SELECT MIN(ANO) FROM SALAJUSTES"));
    primero.execute(tr);
    // MIN over an empty table still answers one row holding null, so the null test is what detects
    // a table without rows.
    if (!primero.next() || primero.isNull(0))
        return false;
    const int desde = primero.asInt(0);
    primero.close();
    // Each year by the index of year and month: the month "00" of one year is a short range.
    db::Statement apertura(base, QStringLiteral("SELECT FIRST 1 1 FROM SALAJUSTES WHERE ANO = ? AND MES = '00'"));
    for (int ano = desde; ano <= global.AnoTrabajo.toInt(); ++ano) {
        apertura.bind(ano);
        apertura.execute(tr);
        const bool hay = apertura.next();
        apertura.close();
        if (hay)
            return true;
    }
    return false;
}

namespace {

// The card's value plus the rows' sums; 0 when a sum is empty (no row holds a value).
double Acumulado(const QVariantList& v, std::initializer_list<std::pair<int, int>> tarjetaYSuma) {
    // Each pair gives the positions of a card figure and of its sum in the list Leer builds. {{3,
    // 8}, {4, 9}} with card values 40 and 10 and sums 100 and 5 gives 155; if either sum is null,
    // the result is 0 and the card values are dropped too.
    double total = 0;
    for (const auto& [tarjeta, suma] : tarjetaYSuma) {
        if (v.at(suma).isNull())
            return 0;
        total += v.at(tarjeta).toDouble() + v.at(suma).toDouble();
    }
    return total;
}

QString Vacio(const QVariant& v, const QString& siNulo) {
    return v.isNull() || v.toString().isEmpty() ? siNulo : v.toString();
}

} // namespace

namespace {

// A text as the engine compares it: without the spaces that pad it.
QString SinRelleno(const QVariant& v) {
    QString t = v.toString();
    qsizetype n = t.size();
    while (n > 0 && t.at(n - 1) == u' ')
        --n;
    t.truncate(n);
    return t;
}

// A key of an ascending order as the engine sorts texts of the company's character set: an empty
// value (null) first, then byte by byte, the shorter padded with spaces.
struct TClaveOrden {
    // The null flag comes from the value as read, before any fallback text, so an asset with no
    // account sorts ahead of the coded ones although its line shows "0000".
    explicit TClaveOrden(const QVariant& v)
        : nula(v.isNull()), bytes(nula ? QByteArray() : text::toWin1252(v.toString())) {}
    int Comparar(const TClaveOrden& otra) const {
        if (nula || otra.nula)
            return nula == otra.nula ? 0 : nula ? -1 : 1;
        const qsizetype n = std::max(bytes.size(), otra.bytes.size());
        for (qsizetype i = 0; i < n; ++i) {
            // Compared unsigned, because a signed char would make accented letters negative and
            // put them before the digits: Ñ is 209 in this character set and has to follow Z, 90.
            const auto x = static_cast<unsigned char>(i < bytes.size() ? bytes.at(i) : ' ');
            const auto y = static_cast<unsigned char>(i < otra.bytes.size() ? otra.bytes.at(i) : ' ');
            if (x != y)
                return x < y ? -1 : 1;
        }
        return 0;
    }
    // Must stay declared before bytes: members are initialised in declaration order, and the
    // initialiser of bytes reads this flag.
    bool nula;
    QByteArray bytes;
};

// A month's row of an asset: its purchase value, service and the four-digit inventory account of
// its tenure (null when it has none), and whether it is lent for use.
struct TFilaMes {
    double valorComp = 0;
    QVariant codServicio, nomServi, cuenta;
    bool comodato = false;
};

// The month's rows of the assets, with their services and accounts looked up in memory.
QHash<qint64, TFilaMes> FilasMes(TGlobalC& global, const TOpciones& o) {
    QHash<qint64, std::pair<QVariant, QVariant>> servicios;
    LeerFilas(global, {QStringLiteral("SELECT SERVICIOID, CODSERVI, NOMSERVI FROM SERVICIO")},
              [&servicios](const QVariantList& v) {
                  servicios.insert(v.at(0).toLongLong(), {v.at(1), v.at(2)});
              });
    // Each accounting group's inventory accounts: in service, in the warehouse, lent and leased.
    QHash<qint64, std::array<QVariant, 4>> cuentas;
    // The select list's order fixes positions 0 to 3 used below. The left joins keep a group that
    // lacks an account, with null in that position.
    LeerFilas(
        global,
        {QStringLiteral(
            "SELECT g.GCMATID, SUBSTRING(a.CODIGO FROM 1 FOR 4), SUBSTRING(b.CODIGO FROM 1 FOR 4),"
            " SUBSTRING(c.CODIGO FROM 1 FOR 4), SUBSTRING(d.CODIGO FROM 1 FOR 4) FROM GCMAT g"
            " LEFT JOIN PLANCUENTAS a ON a.PUCID = g.CTA_INV LEFT JOIN PLANCUENTAS b ON b.PUCID = g.CTA_INV_BO"
            " LEFT JOIN PLANCUENTAS c ON c.PUCID = g.CTA_INV_CO LEFT JOIN PLANCUENTAS d ON d.PUCID = g.CTA_INV_LE")},
        [&cuentas](const QVariantList& v) {
            cuentas.insert(v.at(0).toLongLong(), {v.at(1), v.at(2), v.at(3), v.at(4)});
        });
    QHash<qint64, TFilaMes> filas;
    LeerFilas(global, SentenciaMes(global, o), [&](const QVariantList& v) {
        const QString tenencia = SinRelleno(v.at(4));
        TFilaMes f{.valorComp = v.at(1).toDouble(), .comodato = tenencia == u"C" || tenencia == u"EC"};
        if (!v.at(2).isNull())
            if (const auto se = servicios.constFind(v.at(2).toLongLong()); se != servicios.constEnd())
                f.codServicio = se->first, f.nomServi = se->second;
        // No tenure takes position 0 when ENSERVICIO is "S" and 1 otherwise, "C" takes 2 and any
        // other code 3. So "EC" belongs to the loan-for-use block yet takes its account from
        // position 3. A null or unknown group leaves the account null.
        if (!v.at(3).isNull())
            if (const auto g = cuentas.constFind(v.at(3).toLongLong()); g != cuentas.constEnd())
                f.cuenta = tenencia.isEmpty() ? (SinRelleno(v.at(5)) == u"S" ? g->at(0) : g->at(1))
                           : tenencia == u"C" ? g->at(2)
                                              : g->at(3);
        // Keyed by asset: if the month held two rows of one asset, the one read last would replace
        // the other.
        filas.insert(v.at(0).toLongLong(), std::move(f));
    });
    return filas;
}

} // namespace

// Loads the sums and the month's rows into tables keyed by MATID, then walks the assets and
// completes each from both. An asset without a row in the month is dropped; one with that row but
// no sums stays, with its cumulated figures at 0.
TBloques Leer(TGlobalC& global, const TOpciones& o) {
    QHash<qint64, QVariantList> sumas;
    LeerFilas(global, SentenciaSumas(global, o, HayAperturas(global)),
              [&sumas](const QVariantList& v) { sumas.insert(v.at(0).toLongLong(), v.mid(1)); });
    const QHash<qint64, TFilaMes> mes = FilasMes(global, o);
    const QString textoMes = QStringLiteral("%1").arg(o.mes, 2, 10, QLatin1Char('0'));
    const int ano = global.AnoTrabajo.toInt();
    // Each listed asset's line with the keys of the order: service, account and code.
    struct TOrdenada {
        TLinea linea;
        TClaveOrden servicio, cuenta, codigo;
        bool comodato;
    };
    QList<TOrdenada> lineas;
    const auto mayores = NombresMayores(global);
    // Five nulls stand in for an asset with no summed rows, so positions 5 to 9 exist in the list
    // below and Acumulado answers 0.
    const QVariantList sinFilas(5);
    LeerFilas(global, SentenciaActivos(global, o), [&](const QVariantList& activo) {
        const auto f = mes.constFind(activo.at(0).toLongLong());
        if (f == mes.constEnd())
            return;
        // The card's figures followed by the sums of the asset's rows up to the month.
        const QVariantList v = activo.mid(4, 5) + sumas.value(activo.at(0).toLongLong(), sinFilas);
        TLinea l{.codServicio = f->codServicio.toString(),
                 .nomServi = f->nomServi.toString(),
                 .codCta = Vacio(f->cuenta, QStringLiteral("0000")),
                 .nomCta = Vacio(f->cuenta.isNull() ? QVariant() : mayores(f->cuenta.toString()),
                                 QStringLiteral("SIN CUENTA")),
                 .codigo = activo.at(1).toString(),
                 .desmat = activo.at(2).toString(),
                 .valorComp = f->valorComp,
                 .mes = textoMes,
                 .ano = ano,
                 .fecCompra = activo.at(3).toDate()};
        l.aumento = Acumulado(v, {{0, 5}});
        l.disminucion = Acumulado(v, {{1, 6}});
        const double deterioro = Acumulado(v, {{2, 7}});
        l.depreciacion = f->comodato ? Acumulado(v, {{3, 8}}) : Acumulado(v, {{3, 8}, {4, 9}});
        // A purchase value of 1000 with 200 of increases, 50 of decreases and 30 of impairment
        // gives an adjusted cost of 1120; with 400 of depreciation the net cost is 720.
        l.ajustado = l.valorComp + l.aumento - l.disminucion - deterioro;
        l.neto = l.valorComp + l.aumento - l.disminucion - l.depreciacion - deterioro;
        // Rounding comes last, so the adjusted and net costs are worked out from unrounded parts.
        // The purchase value stays as read.
        if (!f->comodato)
            for (double* cifra : {&l.depreciacion, &l.ajustado, &l.neto, &l.aumento, &l.disminucion})
                *cifra = TLib::Redondear(QStringLiteral("2"), *cifra);
        const QVariant codigo = activo.at(1);
        lineas.append(
            {std::move(l), TClaveOrden(f->codServicio), TClaveOrden(f->cuenta), TClaveOrden(codigo), f->comodato});
    });
    // CreaExcel depends on this order, since it opens and closes its groups by comparing
    // neighbouring lines.
    std::sort(lineas.begin(), lineas.end(), [](const TOrdenada& a, const TOrdenada& b) {
        if (const int c = a.servicio.Comparar(b.servicio))
            return c < 0;
        if (const int c = a.cuenta.Comparar(b.cuenta))
            return c < 0;
        return a.codigo.Comparar(b.codigo) < 0;
    });
    TBloques bloques;
    for (TOrdenada& l : lineas)
        (l.comodato ? bloques.comodatos : bloques.principal).append(std::move(l.linea));
    return bloques;
}

report::MemoryDataSource Filas(const QList<TLinea>& lineas) {
    report::MemoryDataSource filas(
        {QStringLiteral("CODSERVICIO"), QStringLiteral("NOMSERVI"), QStringLiteral("CODCTA"), QStringLiteral("NOMCTA"),
         QStringLiteral("CODIGO"), QStringLiteral("DESMAT"), QStringLiteral("VALORCOMP"), QStringLiteral("MES"),
         QStringLiteral("ANO"), QStringLiteral("FECCOMPRA"), QStringLiteral("DEPRECIACION"), QStringLiteral("AJUSTADO"),
         QStringLiteral("NETO"), QStringLiteral("AUMENTO"), QStringLiteral("DISMINUCION")});
    for (const TLinea& l : lineas)
        filas.append({l.codServicio, l.nomServi, l.codCta, l.nomCta, l.codigo, l.desmat, l.valorComp, l.mes, l.ano,
                      l.fecCompra.isValid() ? QVariant(QDateTime(l.fecCompra, QTime(0, 0))) : QVariant(),
                      l.depreciacion, l.ajustado, l.neto, l.aumento, l.disminucion});
    return filas;
}

bool Imprimir(TGlobalC& global, const TBloques& bloques, const TDestinoReporte& destino) {
    report::MemoryDataSource principal = Filas(bloques.principal), comodatos = Filas(bloques.comodatos);
    return ImprimirArchivoReporte(
        global, {.archivo = kLayout, .nombre = QStringLiteral("Reporte de Activos para Seguros - ") + kLayout},
        {{QStringLiteral("Data"), &principal}, {QStringLiteral("Data1"), &comodatos}},
        [&global](const QString& nombre) { return VariableEmpresa(global, nombre.toLower()); }, destino);
}

namespace {

// The sheet's rows: the group, detail and total lines of the two blocks and their sums.
class THojaSeguros {
public:
    explicit THojaSeguros(TLibroReporte& libro) : m_libro(libro) {}

    // The last row used. It starts at 4, where Cabecera puts the headings, so it has to be moved
    // forward before a line is written.
    int r = 4;
    // The purchase value, adjusted cost, depreciation and net cost summed by account, service and block.
    using TSumas = std::array<double, 4>;
    TSumas cuenta{}, servicio{}, general{};

    void Grupo(const QString& nombre) {
        sheet::CellStyle estilo = TLibroReporte::EstiloCodigo();
        estilo.bold = true;
        estilo.align = sheet::HorizontalAlign::Left;
        m_libro.Texto(Celda("A"), nombre, estilo);
        for (const char* c : {"B", "C", "D", "E", "F", "G"})
            m_libro.Vacia(Celda(c), estilo);
    }
    // Adds the four figures to the account, the service and the block at once, so no total is
    // derived from another. Columns and values share one index, from D for the purchase value to G
    // for the net cost.
    void Detalle(const TLinea& l) {
        const sheet::CellStyle texto = TLibroReporte::EstiloCodigo();
        const sheet::CellStyle importe = TLibroReporte::EstiloImporte();
        m_libro.Texto(Celda("A"), l.codigo, texto);
        m_libro.Texto(Celda("B"), l.desmat, texto);
        m_libro.Texto(Celda("C"),
                      l.fecCompra.isValid() ? l.fecCompra.toString(QStringLiteral("dd/MM/yyyy")) : QString(), texto);
        const TSumas valores{l.valorComp, l.ajustado, l.depreciacion, l.neto};
        const char* columnas[] = {"D", "E", "F", "G"};
        for (std::size_t i = 0; i < valores.size(); ++i) {
            m_libro.Numero(Celda(columnas[i]), valores[i], importe);
            cuenta[i] += valores[i];
            servicio[i] += valores[i];
            general[i] += valores[i];
        }
    }
    // Sets the sums back to zero through the reference, so the next group starts afresh; a second
    // call for the same group would write zeros.
    void Total(const QString& rotulo, TSumas& sumas) {
        sheet::CellStyle texto = TLibroReporte::EstiloCodigo();
        texto.bold = true;
        texto.align = sheet::HorizontalAlign::Left;
        sheet::CellStyle total = TLibroReporte::EstiloTotal();
        total.bold = true;
        m_libro.Texto(Celda("A"), rotulo, texto);
        m_libro.Vacia(Celda("B"), texto);
        m_libro.Vacia(Celda("C"), texto);
        const char* columnas[] = {"D", "E", "F", "G"};
        for (std::size_t i = 0; i < sumas.size(); ++i)
            m_libro.Numero(Celda(columnas[i]), sumas[i], total);
        sumas = {};
    }

private:
    QString Celda(const char* columna) const { return QString::fromLatin1(columna) + QString::number(r); }
    TLibroReporte& m_libro;
};

void Cabecera(TLibroReporte& l, const TGlobalC& global) {
    sheet::CellStyle negrita;
    negrita.bold = true;
    l.Combinar(QStringLiteral("A1:C1"), global.EmpresaNombre, negrita);
    sheet::CellStyle centrada = negrita;
    centrada.align = sheet::HorizontalAlign::Center;
    l.Vacia(QStringLiteral("D1"), negrita);
    l.Texto(QStringLiteral("E1"), QStringLiteral("FECHA"), centrada);
    l.Texto(QStringLiteral("F1"), QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")), negrita);
    l.Vacia(QStringLiteral("G1"), negrita);
    l.Combinar(QStringLiteral("A2:B2"), QStringLiteral("NIT ") + global.EmpresaNit, negrita);
    sheet::CellStyle titulo = TLibroReporte::EstiloTitulo();
    titulo.verticalAlign = sheet::VerticalAlign::Center;
    l.Combinar(QStringLiteral("A3:G3"), QStringLiteral("REPORTE DE ACTIVOS PARA SEGUROS"), titulo);
    const char* titulos[] = {
        "CODIGO", "NOMBRE", "FEC COMPRA", "VALOR COMPRA", "COSTO AJUSTADO", "DEPRECIACION ACUMULADA", "COSTO NETO"};
    for (int c = 0; c < 7; ++c) {
        const QString columna(QChar(u'A' + c));
        l.Texto(columna + QStringLiteral("4"), QString::fromLatin1(titulos[c]), TLibroReporte::EstiloTitulo());
        l.Ancho(columna, 20);
    }
}

} // namespace

// With one asset in the main block that has a service code, the service falls on row 6, the
// account on 7, the asset on 8, the account total on 9, the service total on 11, TOTAL GENERAL on
// 13 and COMODATOS on 15. An empty block still gets its general total.
QString CreaExcel(TGlobalC& global, const TBloques& bloques) {
    TLibroReporte libro(global, kLayout);
    return libro.Escribir([&](TLibroReporte& l) {
        Cabecera(l, global);
        THojaSeguros h(l);
        // The main block: a service line at each change of service, an account line unless the
        // account and the service both go on, the totals before the next account or service.
        QString servicio, cuenta, nomServicio, nomCuenta;
        const QList<TLinea>& p = bloques.principal;
        for (qsizetype i = 0; i < p.size(); ++i) {
            const TLinea& f = p[i];
            // Kept because servicio is updated just below; without it, an account that repeats
            // under a new service would get no heading of its own.
            const QString servicioAntes = servicio;
            if (f.codServicio != servicio) {
                h.r += 2;
                h.Grupo(f.nomServi);
                servicio = f.codServicio, nomServicio = f.nomServi;
            }
            if (!(f.codCta == cuenta && f.codServicio == servicioAntes)) {
                h.r += 1;
                h.Grupo(f.nomCta);
                cuenta = f.codCta, nomCuenta = f.nomCta;
            }
            h.r += 1;
            h.Detalle(f);
            // Totals look ahead to the next line, and the null pointer after the last one closes
            // both groups. A change of service closes the account too, even when its code goes on.
            const TLinea* sigue = i + 1 < p.size() ? &p[i + 1] : nullptr;
            if (!(sigue && sigue->codCta == f.codCta && sigue->codServicio == f.codServicio)) {
                h.r += 1;
                h.Total(QStringLiteral("TOTAL ") + nomCuenta, h.cuenta);
            }
            if (!(sigue && sigue->codServicio == f.codServicio)) {
                h.r += 2;
                h.Total(QStringLiteral("TOTAL ") + nomServicio, h.servicio);
            }
        }
        h.r += 2;
        h.Total(QStringLiteral("TOTAL GENERAL"), h.general);

        // The loan-for-use block: its own sums; accounts break on their code alone.
        h.cuenta = h.servicio = h.general = {};
        servicio.clear(), cuenta.clear();
        h.r += 2;
        h.Grupo(QStringLiteral("COMODATOS"));
        bool cuentaAbierta = false, servicioAbierto = false;
        for (const TLinea& f : bloques.comodatos) {
            // Here a total is written on reaching the line that differs, before its headings. If
            // account 1635 runs on from service 01 into 02, no account total appears at the
            // service change, and the one finally written covers both services.
            if (cuentaAbierta && f.codCta != cuenta) {
                h.r += 1;
                h.Total(QStringLiteral("TOTAL ") + nomCuenta, h.cuenta);
            }
            if (servicioAbierto && f.codServicio != servicio) {
                h.r += 2;
                h.Total(QStringLiteral("TOTAL ") + nomServicio, h.servicio);
            }
            if (f.codServicio != servicio || !servicioAbierto) {
                h.r += 2;
                h.Grupo(f.nomServi);
                servicio = f.codServicio, nomServicio = f.nomServi, servicioAbierto = true;
            }
            if (f.codCta != cuenta || !cuentaAbierta) {
                h.r += 1;
                h.Grupo(f.nomCta);
                cuenta = f.codCta, nomCuenta = f.nomCta, cuentaAbierta = true;
            }
            h.r += 1;
            h.Detalle(f);
        }
        // The last groups have no following line to close them, so they are closed here; with no
        // lines the flags are still false and both totals are skipped.
        if (cuentaAbierta) {
            h.r += 1;
            h.Total(QStringLiteral("TOTAL ") + nomCuenta, h.cuenta);
        }
        if (servicioAbierto) {
            h.r += 2;
            h.Total(QStringLiteral("TOTAL ") + nomServicio, h.servicio);
        }
        h.r += 2;
        h.Total(QStringLiteral("TOTAL GENERAL"), h.general);
    });
}

} // namespace UDatosSeguros
