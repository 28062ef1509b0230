/*
 * Lists posted entry documents within a date range, per supplier or asset by asset, with filters
 * by asset group, account, acquisition kind and supplier. The options should pass Revisar before
 * Sentencia uses them; Abrir loads the rows into the shared query QGeneral, and Imprimir prints
 * them. Imprimir also reads each entry's whole value and first supplier in a separate statement,
 * kept in memory and looked up by TRANSAID for the current row. Both statements share the
 * conditions on the entry itself, so every entry printed has its totals, provided the options are
 * the same.
 */
#include "reports/U_DatosEntradas.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "documents/U_TiposMov.h"

#include <QHash>

#include <memory>

namespace UDatosEntradas {

namespace {

// The values for the two date marks in Entradas, in their order.
QVariantList Fechas(const TOpcionesEntradas& o) {
    return {QDateTime(o.desde, QTime(0, 0)), QDateTime(o.hasta, QTime(0, 0))};
}

// The entries of the dates and acquisition kind, posted.
void Entradas(TSentencia& s, const TOpcionesEntradas& o) {
    // The caller must have named TRANSA as t and opened a WHERE; both statements do so with "1 =
    // 1".
    s.y(QStringLiteral("t.FECHA >= ? AND t.FECHA <= ? AND t.TIPOMOV = 'EN'"), Fechas(o));
    if (!o.tipoSal.isEmpty())
        s.y(QStringLiteral("t.TIPOSAL = ?"), {o.tipoSal});
    s.y(QStringLiteral("t.FECHASENTAD IS NOT NULL"));
}

// The cases are tested in order. "10" to "10" becomes an equality, "10" to "ZZ" only a lower
// bound, "10" to "20" both bounds, and an empty start only an upper one, which is bound even when
// it is "ZZ".
void Grupos(TSentencia& s, const TOpcionesEntradas& o) {
    const QString& ini = o.grupoIni;
    const QString& fin = o.grupoFin;
    if (ini == fin)
        s.y(QStringLiteral("gm.CODIGO = ?"), {ini});
    else if (!ini.isEmpty() && fin == u"ZZ")
        s.y(QStringLiteral("gm.CODIGO >= ?"), {ini});
    else if (!ini.isEmpty())
        s.y(QStringLiteral("gm.CODIGO >= ? AND gm.CODIGO <= ?"), {ini, fin});
    else
        s.y(QStringLiteral("gm.CODIGO <= ?"), {fin});
}

void Cuentas(TSentencia& s, const TOpcionesEntradas& o) {
    if (!o.cuentaIni.isEmpty())
        s.y(QStringLiteral("p.CODIGO >= ?"), {o.cuentaIni});
    // The end is bound in every case, which is why Revisar refuses an empty one.
    s.y(QStringLiteral("p.CODIGO <= ?"), {o.cuentaFin});
}

QString Rango(const QString& etiqueta, const QString& ini, const QString& fin) {
    if (ini.isEmpty() && fin == u"ZZ")
        return etiqueta + QStringLiteral("Todos");
    return etiqueta + ini + (ini.compare(fin, Qt::CaseInsensitive) != 0 ? QStringLiteral(" - ") + fin : QString());
}

// The whole value of each entry's lines and the name of its first line supplier, by TRANSAID.
struct TSaldoEntrada {
    double total = 0;
    QString proveedor{};
};

// The group, account and supplier filters are left out on purpose of the total: if an entry has
// lines of 100 and 250 in different groups and the report is limited to the first group, the row's
// own total is 100 while this one is 350.
QHash<int, TSaldoEntrada> Saldos(TGlobalC& global, const TOpcionesEntradas& o) {
    TSentencia s{QStringLiteral("SELECT d.TRANSAID, d.COSTOU, p.NOMBRE FROM DETRANSA d"
                                " LEFT JOIN TERCEROS p ON p.TERID = d.PROVEE"
                                " WHERE d.TRANSAID IN (SELECT t.TRANSAID FROM TRANSA t WHERE 1 = 1")};
    Entradas(s, o);
    // The line order decides which supplier counts as the first.
    s.agregar(QStringLiteral(") ORDER BY d.TRANSAID, d.DETRANSAID"));
    QHash<int, TSaldoEntrada> saldos;
    LeerFilas(global, s, [&saldos](const QVariantList& v) {
        // The first line of an entry creates its record with a total of 0; the later ones add to
        // it.
        TSaldoEntrada& e = saldos[v.at(0).toInt()];
        e.total += v.at(1).toDouble();
        // The first name found stays. Lines without a supplier still add their cost, thanks to the
        // LEFT JOIN.
        if (e.proveedor.isEmpty() && !v.at(2).isNull())
            e.proveedor = v.at(2).toString();
    });
    // Rounded once per entry, after adding, so that rounding differences of single lines do not
    // pile up.
    for (TSaldoEntrada& e : saldos)
        e.total = TLib::Redondear(QStringLiteral("2"), e.total);
    return saldos;
}

} // namespace

// Returns the first refusal only, with the field it concerns; the group is checked before the
// account. No value means the options can be used.
std::optional<TRechazoEntradas> Revisar(const TOpcionesEntradas& o) {
    if (o.grupoIni != o.grupoFin && !o.grupoIni.isEmpty() && o.grupoFin.isEmpty())
        return TRechazoEntradas{QStringLiteral("Debe especificar un grupo contable final"), TCampoEntradas::GrupoFinal};
    if (o.cuentaFin.isEmpty())
        return TRechazoEntradas{QStringLiteral("Debe especificar un código contable final"),
                                TCampoEntradas::CuentaFinal};
    return std::nullopt;
}

// The list is built once and returned by reference. TipoSalDe matches these texts exactly, accents
// and case included.
const QStringList& TiposAdquisicion() {
    static const QStringList tipos{QStringLiteral("Compras"),       QStringLiteral("Donaciones"),
                                   QStringLiteral("Comodato"),      QStringLiteral("Reposición"),
                                   QStringLiteral("Indemnizacion"), QStringLiteral("Otros")};
    return tipos;
}

// A text that is not in the list gives an empty code, which Entradas takes as no filter by kind.
QString TipoSalDe(const QString& tipoAdquisicion) {
    return TiposAdquisicion().contains(tipoAdquisicion) ? CodigoSubtipo(TTipoMov::EN, tipoAdquisicion) : QString();
}

TSentencia Sentencia(TGlobalC& global, const TOpcionesEntradas& o) {
    const bool d = o.detallado;
    TSentencia resumen;
    // Adds the lines per entry and supplier: lines of 100 and 50 from one supplier and 30 from
    // another give two rows, 150 and 30. In detail the sum is per asset as well. The balance rows
    // are those of the working month, not of the entry's date, so an asset without one in that
    // month drops out.
    resumen.agregar(
        QStringLiteral("SELECT d.TRANSAID, d.PROVEE, SUM(d.COSTOU) total") +
            QString(d ? QStringLiteral(", m.MATID, s.VALORCOMP valorcomp") : QString()) +
            QStringLiteral(" FROM DETRANSA d INNER JOIN MATERIAL m ON m.MATID = d.MATID"
                           " INNER JOIN SALAJUSTES s ON s.MATID = m.MATID AND s.ANO = ? AND s.MES = ?"
                           " INNER JOIN GRUPMAT gm ON gm.GRUPMATID = m.GRUPMATID"
                           " INNER JOIN GCMAT g ON g.GCMATID = s.GCMATID"
                           " INNER JOIN PLANCUENTAS p ON p.PUCID = CASE WHEN s.ENSERVICIO = 'S' THEN g.CTA_INV"
                           " ELSE g.CTA_INV_BO END WHERE 1 = 1"),
        {global.AnoTrabajo.toInt(), global.PeriodoActual()});
    Grupos(resumen, o);
    // The account p depends on the balance row: the group's CTA_INV when ENSERVICIO is 'S', and
    // CTA_INV_BO for any other value, NULL included.
    Cuentas(resumen, o);
    // These extra columns must match the ones selected above for the detail, or the grouping is
    // not valid.
    resumen.agregar(QStringLiteral(" GROUP BY d.TRANSAID, d.PROVEE") +
                    QString(d ? QStringLiteral(", m.MATID, s.VALORCOMP") : QString()));
    TSentencia s;
    s.agregar(QStringLiteral("SELECT t.*, x.total, se.CODSERVI, se.NOMSERVI, r.NOMBRE nombre, pv.NOMBRE nomprov") +
              QString(d ? QStringLiteral(", a.CODIGO codigo, a.DESMAT desmat, a.DESCRIP descrip, a.FECCOMPRA fechacomp,"
                                         " x.valorcomp, pv.NOMBRE nombre1")
                        : QString()) +
              QStringLiteral(" FROM TRANSA t INNER JOIN ("));
    // The summary's marks come before those of the outer conditions, so it has to be added before
    // Entradas below.
    s.agregar(resumen);
    // An entry needs an existing destination and receiver to appear, but not a supplier, which is
    // left joined.
    s.agregar(QStringLiteral(") x ON x.TRANSAID = t.TRANSAID") +
              QString(d ? QStringLiteral(" INNER JOIN MATERIAL a ON a.MATID = x.MATID") : QString()) +
              QStringLiteral(" INNER JOIN SERVICIO se ON se.SERVICIOID = t.DESTINO"
                             " INNER JOIN TERCEROS r ON r.TERID = t.RECIBE"
                             " LEFT JOIN TERCEROS pv ON pv.TERID = x.PROVEE WHERE 1 = 1"));
    // Dates and kind are applied only out here; the summary spans every date, and the join cuts it
    // down to the chosen entries.
    Entradas(s, o);
    // This also removes the rows without a supplier, since their NIT is NULL.
    if (!o.proveedor.isEmpty())
        s.y(QStringLiteral("pv.NIT = ?"), {o.proveedor});
    s.agregar(QStringLiteral(" ORDER BY t.TRANSAID"));
    return s;
}

QString Filtros(const TOpcionesEntradas& o) {
    const QString blancos(7, u' ');
    const QString proveedor = o.proveedor.trimmed();
    return QStringLiteral("Fecha Corte: ") + o.fechaInicial + QStringLiteral(" al ") + o.fechaFinal + blancos +
           Rango(QStringLiteral("Grupo de bien: "), o.grupoIni, o.grupoFin) + blancos +
           Rango(QStringLiteral("Codigo Contable: "), o.cuentaIni, o.cuentaFin) + blancos +
           QStringLiteral("Proveedor: ") + (proveedor.isEmpty() ? QStringLiteral("Todos") : proveedor);
}

bool Abrir(TGlobalC& global, const TOpcionesEntradas& opciones) {
    return AbrirReporte(global.Datos().QGeneral, Sentencia(global, opciones), QStringLiteral("TRANSAID"));
}

bool Imprimir(TGlobalC& global, const TOpcionesEntradas& o, const TDestinoReporte& destino) {
    const QString titulo = o.detallado ? QStringLiteral("RELACION DE ENTRADAS DETALLADO  ")
                                       : QStringLiteral("RELACION ENTRADAS DE DEVOLUTIVOS  ");
    const QString filtro = Filtros(o);
    // Read in full before printing starts and shared by the handlers, so no statement is run per
    // row.
    auto saldos = std::make_shared<QHash<int, TSaldoEntrada>>(Saldos(global, o));
    return ImprimirReporte(
        global, global.Datos().QGeneral,
        {.archivo = o.detallado ? kLayoutDetallado : kLayout,
         .faltante = QStringLiteral("No se encuentra el archivo "),
         .caja = TCajaFaltante::Advertencia},
        [&global, titulo, filtro, saldos](const report::DataSource& fila) -> report::VariableHandler {
            return [&global, &fila, titulo, filtro, saldos](const QString& nombre) -> std::optional<QVariant> {
                const QString n = nombre.toLower();
                // The company's variables are answered first; a name they know never reaches the
                // ones below.
                if (std::optional<QVariant> v = VariableEmpresa(global, n))
                    return v;
                if (n == u"vtitulo")
                    return titulo;
                if (n == u"vfiltro")
                    return filtro;
                // Looked up by the current row's entry, so several rows of one entry show the same
                // total. An entry not found gives a total of 0 and a blank supplier.
                const TSaldoEntrada saldo = saldos->value(fila.value(QStringLiteral("TRANSAID")).toInt());
                if (n == u"vsaldotot")
                    return saldo.total;
                if (n == u"vproveedor")
                    return saldo.proveedor.isEmpty() ? QStringLiteral(" ") : saldo.proveedor;
                return std::nullopt;
            };
        },
        QStringLiteral("Data"), destino);
}

} // namespace UDatosEntradas
