/*
 * Writes the grid of a report sheet into a workbook: the company heading, the column titles and
 * the grouped rows with their totals. The free functions fill fixed cells at the top, while
 * THojaReporte goes down the sheet with the row counter `r`, which its methods share. Its two
 * grouping methods walk a data source once, compare each row's code with the previous group's and
 * close a group when the code changes, so equal codes must arrive together. The amounts come from
 * callbacks that get no row, so they must read the source at its current position.
 */
#include "reports/U_HojaReporte.h"

#include "app/U_GlobalC.h"
#include "platform/report/DataSource.h"
#include "platform/sheet/CellAddress.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>

namespace {

using H = sheet::HorizontalAlign;
const QString kImporte = TLibroReporte::EstiloImporte().numberFormat;

sheet::CellStyle Cabecera() {
    return TLibroReporte::EstiloTitulo();
}

// Adds column by column up to the shorter of the two; an empty `b` changes nothing.
void Sumar(std::vector<double>& a, const std::vector<double>& b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        a[i] += b[i];
}

QString Txt(const report::DataSource& fila, const char* campo) {
    return fila.value(QString::fromLatin1(campo)).toString();
}

} // namespace

sheet::CellStyle EstiloHoja(bool negrita, sheet::HorizontalAlign alinear) {
    sheet::CellStyle e{{}, negrita};
    e.align = alinear;
    return e;
}

QString PiezaFiltroHoja(const QString& etiqueta, const QString& inicio, const QString& fin) {
    const QString i = inicio.trimmed(), f = fin.trimmed();
    if (i.isEmpty() && f == u"ZZ")
        return etiqueta + QStringLiteral("Todos");
    return etiqueta + i + (i.compare(f, Qt::CaseInsensitive) == 0 ? QString() : QStringLiteral(" - ") + f);
}

QString FechaHoja(const QDateTime& momento) {
    return QStringLiteral("FECHA ") + momento.date().toString(QStringLiteral("dd/MM/yyyy"));
}

QString HoraHoja(const QDateTime& momento) {
    return QStringLiteral("HORA ") + momento.time().toString(QStringLiteral("HH:mm:ss"));
}

void CabeceraHoja(TLibroReporte& l, const TGlobalC& global, const QString& finFecha, const QString& finTitulo,
                  const QString& titulo, const QString& filtro) {
    // Read once, so that the date and the time in the heading belong to the same moment.
    const QDateTime ahora = QDateTime::currentDateTime();
    l.Combinar(QStringLiteral("A1:D1"), global.EmpresaNombre, EstiloHoja(true));
    for (const char* c : {"E1", "F1", "G1", "H1"})
        l.Vacia(QString::fromLatin1(c), EstiloHoja(true));
    // `finFecha` is a column letter alone: "K" gives the block "I1:K1".
    l.Combinar(QStringLiteral("I1:") + finFecha + u'1', FechaHoja(ahora), EstiloHoja(true, H::Right));
    l.Combinar(QStringLiteral("A2:B2"), QStringLiteral("NIT ") + global.EmpresaNit, EstiloHoja(true));
    for (const char* c : {"C2", "D2", "E2", "F2", "G2", "H2"})
        l.Vacia(QString::fromLatin1(c), EstiloHoja(true));
    l.Combinar(QStringLiteral("I2:") + finFecha + u'2', HoraHoja(ahora), EstiloHoja(true, H::Right));
    sheet::CellStyle grande = Cabecera();
    grande.fontSize = 15;
    l.Combinar(QStringLiteral("A3:") + finTitulo + u'3', QStringLiteral(" REPORTE DE ") + titulo + u'\r', grande);
    l.Combinar(QStringLiteral("A4:") + finTitulo + u'4', filtro, Cabecera());
}

void TitulosHoja(TLibroReporte& l, const std::vector<TColumnaHoja>& columnas) {
    // Only the starting cell is set; the titles after it rely on the book's current cell moving
    // right with each text.
    l.Ir(QStringLiteral("A6"));
    for (std::size_t c = 0; c < columnas.size(); ++c) {
        l.Texto(QString::fromLatin1(columnas[c].titulo), Cabecera());
        l.Ancho(sheet::columnName(static_cast<int>(c)), columnas[c].ancho);
    }
}

QString THojaReporte::En(const char* columna) const {
    return QString::fromLatin1(columna) + QString::number(r);
}

// Writes at row `r` without advancing it, so the caller must move on. With no amounts, nothing is
// written from column D on.
void THojaReporte::Fila(const QString& a, const QString& b, const QString& c, const std::vector<double>& importes,
                        bool total) {
    m_libro.Texto(En("A"), a, EstiloHoja(false, H::Left));
    m_libro.Texto(En("B"), b, EstiloHoja(total, H::Left));
    sheet::CellStyle derecha = EstiloHoja(total, H::Right);
    derecha.mediumBottom = total;
    m_libro.Texto(En("C"), c, derecha);
    // Set only after column C is written, so the amount format reaches just the numbers.
    derecha.numberFormat = kImporte;
    m_libro.Ir(En("D"));
    for (const double x : importes)
        m_libro.Numero(x, derecha);
}

// Unlike Fila, leaves `r` on the next row. A null `c` skips column C, while an empty one that is
// not null still writes it.
void THojaReporte::Encabezado(const QString& a, bool conB, const QString& b, const QString& c) {
    m_libro.Texto(En("A"), a, EstiloHoja(true, H::Left));
    if (conB)
        m_libro.Texto(En("B"), b, EstiloHoja(true, c.isNull() ? H::Left : H::General));
    if (!c.isNull())
        m_libro.Texto(En("C"), c);
    ++r;
}

// Groups by first character, first six characters and whole account. Entering with `r` at 6, the
// headings take rows 7, 8 and 9 and the first detail row 10; if the second row changes only the
// account, the subtotal goes in 11, 12 stays blank and the new heading is in 13. An empty source
// still gets a subtotal and a total line, both zero.
void THojaReporte::DetalleAgrupado(report::DataSource& fila, std::size_t columnas, const QString& rotulo,
                                   bool cerosPrincipal, const std::function<QString()>& marca,
                                   const std::function<std::vector<double>()>& importes) {
    QString clase, prefijo, cuenta;
    std::vector<double> subtotal(columnas), total(columnas);
    fila.first();
    while (!fila.eof()) {
        const QString codcuenta = Txt(fila, "codcuenta");
        ++r;
        // Must come before `cuenta` and `subtotal` are reset below, since the closing line still
        // needs the old account and its sums.
        if (!cuenta.isEmpty() && cuenta != codcuenta) {
            Fila(QString(), QString(), rotulo + cuenta, subtotal, true);
            r += 2;
        }
        if (clase.isEmpty() || clase != codcuenta.left(1)) {
            clase = codcuenta.left(1);
            Encabezado(clase, false, {}, {});
        }
        if (prefijo.isEmpty() || prefijo != codcuenta.left(6)) {
            prefijo = codcuenta.left(6);
            Encabezado(u' ' + prefijo, false, {}, {});
        }
        if (cuenta.isEmpty() || cuenta != codcuenta) {
            std::fill(subtotal.begin(), subtotal.end(), 0.0);
            cuenta = codcuenta;
            Encabezado(QStringLiteral("  ") + codcuenta, true, QString(), Txt(fila, "cuenta"));
        }
        // Rows marked "S" show zeros or no amounts and stay out of both sums; `importes` is not
        // called for them.
        if (Txt(fila, "principal") == u"S") {
            Fila(Txt(fila, "codigo"), QStringLiteral("P"), Txt(fila, "desmat"),
                 cerosPrincipal ? std::vector<double>(columnas, 0.0) : std::vector<double>(), false);
        } else {
            const std::vector<double> v = importes();
            Sumar(subtotal, v);
            Sumar(total, v);
            Fila(Txt(fila, "codigo"), marca(), Txt(fila, "desmat"), v, false);
        }
        fila.next();
    }
    // The loop closes a group only when the next one begins, so the last one is closed here.
    ++r;
    Fila(QString(), QString(), rotulo + cuenta, subtotal, true);
    ++r;
    Fila(QString(), QString(), QStringLiteral("TOTALES "), total, true);
}

// One heading level, on the first four characters of the code: "1524" holds "152405" and "152410".
// `mayores` gives the heading's text for that key. Each row counts in both sums.
void THojaReporte::ResumenAgrupado(report::DataSource& fila, std::size_t columnas, const QString& rotulo,
                                   const std::function<QString(const QString&)>& mayores,
                                   const std::function<std::vector<double>()>& importes) {
    QString clave;
    std::vector<double> subtotal(columnas), total(columnas);
    fila.first();
    while (!fila.eof()) {
        const QString codigo = Txt(fila, "codigo");
        ++r;
        // The old group's subtotal is written while `clave` still names it; the jump of two leaves
        // a blank row before the next heading.
        if (!clave.isEmpty() && clave != codigo.left(4)) {
            Fila(QString(), QString(), rotulo + clave, subtotal, true);
            r += 2;
        }
        if (clave.isEmpty() || clave != codigo.left(4)) {
            std::fill(subtotal.begin(), subtotal.end(), 0.0);
            clave = codigo.left(4);
            Encabezado(u' ' + clave, true, mayores(clave), QString());
        }
        const std::vector<double> v = importes();
        Sumar(subtotal, v);
        Sumar(total, v);
        Fila(codigo, QString(), Txt(fila, "nombre"), v, false);
        fila.next();
    }
    ++r;
    Fila(QString(), QString(), rotulo + clave, subtotal, true);
    ++r;
    Fila(QString(), QString(), QStringLiteral("TOTALES "), total, true);
}
