/*
 * Produces the month's depreciation report, per asset or summed by account or group, together with
 * the figures of the previous month and of the month's documents. Sentencia takes the balance rows
 * and, when a setting asks for it, adds the reclassification lines through a UNION ALL. For the
 * summary, Abrir first loads the previous month's adjusted cost into QInforme and then the rows
 * into QGeneral. TBusquedas reads the documents' lines once and afterwards answers the report's
 * named variables for the current row. Printing and the workbook both build it after Abrir, since
 * in the summary it takes its costs from QInforme. The account rule is written once, in
 * ReglaCuenta, and reused by the different joins.
 */
#include "reports/U_DatosDepreciaciones.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/data/ClientDataSet.h"
#include "reports/U_DatosResumenDepre.h"
#include "reports/U_HojaReporte.h"
#include "reports/U_LibroReporte.h"

#include <QDateTime>

#include <array>

namespace UDatosDepreciaciones {

namespace {

QDateTime Dia(const QDate& fecha) {
    return QDateTime(fecha, QTime(0, 0));
}

// MES is stored as two-character text, so month 3 has to be compared as "03".
QString Mes(int mes) {
    return TLib::CerosIzq(mes, 2);
}

// The months and dates the statements compare: the month M chosen, its year, the month before it.
struct TMeses {
    // anoAnterior and mesAnterior go together: the year changes when the chosen month is January.
    int ano, mes, anoAnterior, mesAnterior;
    // ultimo is the midnight that starts the last day, and siguiente the midnight after it ends.
    // ultimoSiguiente lies a year later and replaces null dates that must count as still to come.
    QDateTime primero, ultimo, ultimoSiguiente, siguiente, primeroAnterior, ultimoAnterior;
};

TMeses Meses(const TGlobalC& global, const TOpcionesReporte& o) {
    const int ano = global.AnoTrabajo.toInt();
    const int mes = o.mes;
    // January 2024 has December 2023 before it: year 2023 and month 12. For March it is the same
    // year and month 2.
    const int anoAnterior = mes == 1 ? ano - 1 : ano;
    const int mesAnterior = mes == 1 ? 12 : mes - 1;
    // Designated initializers must follow the order of the declaration. The last day a year later
    // is computed again for that year and not shifted, so 29 February 2024 corresponds to 28
    // February 2025.
    return {.ano = ano,
            .mes = mes,
            .anoAnterior = anoAnterior,
            .mesAnterior = mesAnterior,
            .primero = Dia(TLib::PrimerDiaMes(mes, ano)),
            .ultimo = Dia(TLib::UltimoDiaMes(mes, ano)),
            .ultimoSiguiente = Dia(TLib::UltimoDiaMes(mes, ano + 1)),
            .siguiente = Dia(TLib::UltimoDiaMes(mes, ano).addDays(1)),
            .primeroAnterior = Dia(TLib::PrimerDiaMes(mesAnterior, anoAnterior)),
            .ultimoAnterior = Dia(TLib::UltimoDiaMes(mesAnterior, anoAnterior))};
}

// The book, the code shown for an account and the options' conditions.
struct TTerminos {
    // The members are set in the order declared below: homologo asks condiciones for its book and
    // company type, so condiciones has to stay ahead of it.
    TTerminos(TGlobalC& g, const TOpcionesReporte& o)
        : global(g), opciones(o), condiciones(g, o), meses(Meses(g, o)),
          homologo(condiciones.Tabla() == u"SALAJUSTESNIIF" && condiciones.TipoEmpresa() == u"E"),
          reclasificaciones(g.LeeVariable(QStringLiteral("SALDOSENTSAL")) == u"S") {}
    // The global data and the options are held by reference, so this object is meant for the
    // duration of one call that owns or receives both.
    TGlobalC& global;
    const TOpcionesReporte& opciones;
    TCondicionesReporte condiciones;
    TMeses meses;
    bool homologo;
    // Set by the variable SALDOSENTSAL; when true, both forms of the report add a second part with
    // the month's reclassification lines.
    bool reclasificaciones;

    // The code shown for the chart-of-accounts row `alias`: its homologous code under NIIF for
    // companies of type "E".
    QString Codigo(const QString& alias = QStringLiteral("p")) const {
        // An account without a homologous code shows its local one, so it does not fall under a
        // blank code. The alias is a parameter because the lines' statement joins the chart of
        // accounts several times.
        return homologo ? QStringLiteral("COALESCE(%1.CODIGO2649, %1.CODIGO)").arg(alias) : alias + u".CODIGO";
    }
    const QString& Tabla() const { return condiciones.Tabla(); }
    // The name of the value column belongs to the book, so it is combined here with the alias of
    // the row that holds it.
    QString Valor(const char* alias) const { return QString::fromLatin1(alias) + u'.' + condiciones.ColumnaValor(); }
};

// In SQL one null term turns a whole sum into null, so the terms are made 0 before they are added.
QString Cero(const QString& columna) {
    return QStringLiteral("COALESCE(") + columna + QStringLiteral(", 0)");
}

// The warehouse account of the group `g` for the asset `m`.
QString CuentaBodega(const QString& g) {
    // The special account is used when the asset is marked REINTEGRADO and the group has one that
    // is neither null nor 0; otherwise it is CTA_INV_BO. The group's alias is a parameter so that
    // the rule also serves the origin and destination groups.
    return QStringLiteral("CASE WHEN COALESCE(m.REINTEGRADO, 'N') = 'S' AND COALESCE(%1.CTA_INV_BONE, 0) <> 0"
                          " THEN %1.CTA_INV_BONE ELSE %1.CTA_INV_BO END")
        .arg(g);
}

// The posted documents' lines of the month reclassified between two inventory accounts: the
// asset, the origin group and the document's TIPOSAL.
TSentencia Reclasificaciones(const TMeses& f) {
    // TIPOSAL 'S' takes the origin's CTA_INGRESOVTA and 'B' the destination's; in the other cases
    // it is CTA_INV. A line whose two accounts are equal is dropped, and so is one with a null
    // account, since the comparison is then not true.
    return {QStringLiteral(
                "SELECT dr.MATID, tr.ORIGENGC, COALESCE(tr.TIPOSAL, 'N') TIPOSAL FROM TRANSA tr"
                " INNER JOIN DETRANSA dr ON dr.TRANSAID = tr.TRANSAID"
                " INNER JOIN GCMAT gor ON gor.GCMATID = tr.ORIGENGC INNER JOIN GCMAT gde ON gde.GCMATID = tr.DESTINOGC"
                " WHERE tr.TIPOMOV = 'CG' AND tr.FECHASENTAD IS NOT NULL AND tr.FECHA >= ? AND tr.FECHA < ?"
                " AND CASE WHEN COALESCE(tr.TIPOSAL, 'N') = 'S' THEN gor.CTA_INGRESOVTA ELSE gor.CTA_INV END"
                " <> CASE WHEN COALESCE(tr.TIPOSAL, 'N') = 'B' THEN gde.CTA_INGRESOVTA ELSE gde.CTA_INV END"),
            {f.primero, f.siguiente}};
}

// The rows of a part of the statement: the month's balance rows of the book, or the month's
// reclassification lines (`r`) with their asset's balance row and their origin group; the
// asset, group, service, account, supplier and asset group joined.
TSentencia Origen(const TTerminos& t, bool reclasificacion) {
    TSentencia s;
    // Here the group g is the document's origin and not the one of the balance row, so the line is
    // reported under the account the asset left.
    if (reclasificacion) {
        s.agregar(QStringLiteral(" FROM ("));
        s.agregar(Reclasificaciones(t.meses));
        // These two values follow the dates of the nested statement, because its text comes
        // earlier.
        s.agregar(QStringLiteral(") r INNER JOIN MATERIAL m ON m.MATID = r.MATID INNER JOIN ") + t.Tabla() +
                      QStringLiteral(" s ON s.MATID = m.MATID AND s.ANO = ? AND s.MES = ?"
                                     " INNER JOIN GCMAT g ON g.GCMATID = r.ORIGENGC"),
                  {t.meses.ano, Mes(t.meses.mes)});
    } else {
        // The year and month of this branch are tested in the WHERE, not in the join, so their
        // values are added there.
        s.agregar(QStringLiteral(" FROM ") + t.Tabla() +
                  QStringLiteral(" s INNER JOIN MATERIAL m ON m.MATID = s.MATID"
                                 " INNER JOIN GCMAT g ON g.GCMATID = s.GCMATID"));
    }
    // A reclassification takes its sale test from the document's TIPOSAL, a balance row from its
    // own BIEN_VTA. The account is an inner join: a row whose rule leads to no account is left
    // out.
    s.agregar(QStringLiteral(" LEFT JOIN SERVICIO se ON se.SERVICIOID = s.SERVICIOID"
                             " INNER JOIN PLANCUENTAS p ON p.PUCID = ") +
              ReglaCuenta(reclasificacion ? QStringLiteral("r.TIPOSAL = 'S'")
                                          : QStringLiteral("COALESCE(s.BIEN_VTA, 'N') = 'S'")) +
              QStringLiteral(" LEFT JOIN TERCEROS t ON t.TERID = m.PROVEEDOR"
                             " LEFT JOIN GRUPMAT gm ON gm.GRUPMATID = m.GRUPMATID"));
    // Both branches end with a WHERE. The callers append their conditions with AND and the summary
    // also searches for this word, so it has to be the last one in the text.
    if (!reclasificacion)
        s.agregar(QStringLiteral(" WHERE s.ANO = ? AND s.MES = ?"), {t.meses.ano, Mes(t.meses.mes)});
    else
        s.agregar(QStringLiteral(" WHERE 1 = 1"));
    return s;
}

QString SinValorCero(const TTerminos& t) {
    // Considers the accumulated columns and not the month's movements: a value of 1000 with a
    // SADISMINUCION of 1000 gives 0, and the row is treated as having no value.
    return Cero(t.Valor("s")) + QStringLiteral(" + COALESCE(s.SAAJUSTEXINF, 0) + COALESCE(s.SAAUMENTO, 0)"
                                               " - COALESCE(s.SADISMINUCION, 0) <> 0");
}

// The dialog's conditions on an asset `m`, its balance row `s`, its service `se`, its account `p`
// and its asset group `gm`: the ranges, the type, the warehouse and the fully depreciated.
void CondicionesDialogo(TSentencia& s, const TTerminos& t) {
    // Shared by the report's rows, the previous month's cost and the documents' lines, which keeps
    // the three on the same choice of assets. A statement that uses it must join the aliases these
    // conditions name.
    const TCondicionesReporte& c = t.condiciones;
    c.Articulos(s);
    c.Grupos(s);
    c.Cuentas(s);
    c.Tipo(s);
    c.Bodega(s);
    // An asset that finished depreciating before the month's first day is left out; one that
    // finishes within the month stays. A null date is read as the month's last day, so it stays
    // too.
    if (t.opciones.excluirDepreciados)
        s.y(QStringLiteral("COALESCE(m.FEC_DEPRE, ?) >= ?"), {t.meses.ultimo, t.meses.primero});
}

// The selection of the month; the principal assets left out in the summary and, without
// "Detallar Componentes", in the detail; the zero-value condition only when `sinCero`.
void Seleccion(TSentencia& s, const TTerminos& t, bool sinCero) {
    const TMeses& f = t.meses;
    // Expects a statement that already has its WHERE, such as the one Origen returns.
    s.y(QStringLiteral("m.CODIGO <> '00'"));
    t.condiciones.Permitidos(s);
    // A null purchase date is replaced by the month's first day and therefore passes.
    s.y(QStringLiteral("COALESCE(m.FECCOMPRA, ?) <= ?"), {f.primero, f.ultimo});
    s.y(QStringLiteral("m.EXISTENCIA > 0"));
    // The exclusion has to be later than the month's last day: for March 2024, a date of 31 March
    // removes the asset. Null becomes 31 March 2025 and passes.
    s.y(QStringLiteral("COALESCE(m.FECEXCLUSION, ?) > ?"), {f.ultimoSiguiente, f.ultimo});
    // Year and month as one number, 202403 for March 2024; a missing starting year or month
    // becomes 0 and passes.
    s.y(QStringLiteral("COALESCE(m.ANOINI * 100 + CAST(m.MESINI AS INTEGER), 0) <= ?"), {f.ano * 100 + f.mes});
    // Disposals within the month are kept, because their values are shown as the month's; those
    // before its first day are gone.
    s.y(QStringLiteral("COALESCE(m.FEC_BAJA, ?) >= ?"), {f.ultimoSiguiente, f.primero});
    CondicionesDialogo(s, t);
    // The detail filters the rows here. The summary passes false and marks the rows instead, since
    // its cost columns must still count the ones without value.
    if (sinCero && t.opciones.excluirCostoCero)
        s.y(SinValorCero(t));
    if (!t.opciones.detalle || !t.opciones.detallarComponentes)
        s.y(QStringLiteral("COALESCE(m.PRINCIPAL, 'N') <> 'S'"));
}

// A value that counts only for an asset disposed of within the month.
TSentencia EnBaja(const TTerminos& t, const QString& valor) {
    // Adds two markers wherever it is used, which is why the select lists are cut into pieces
    // around it. The value passed is plain text whose own values would not be carried over, so it
    // must contain no markers.
    return {QStringLiteral("CASE WHEN m.FEC_BAJA >= ? AND m.FEC_BAJA < ? THEN ") + valor +
                QStringLiteral(" ELSE 0 END"),
            {t.meses.primero, t.meses.siguiente}};
}

// The accumulated and the month's depreciation with both of their adjustments; used within EnBaja,
// to give what a disposed asset had accumulated.
QString ValorDepre() {
    return QStringLiteral("COALESCE(s.DEPRECIACION, 0) + COALESCE(s.SADEPRECIACION, 0) + COALESCE(s.AJUSTEADEP, 0)"
                          " + COALESCE(s.SAAJUSTEADEP, 0)");
}

// The month's movements and accumulated values of a balance row, each read as a number.
constexpr std::array kSumas{"DEPREPARCIAL", "AUMENTO",      "DISMINUCION", "DETERIORO",      "DEPRECIACION",
                            "AJUSTEXINF",   "AJUSTEADEP",   "SAAUMENTO",   "SADEPRECIACION", "SADISMINUCION",
                            "SADETERIORO",  "SAAJUSTEADEP", "SAAJUSTEXINF"};

// The two uses of this select are joined by UNION ALL, so the columns must match in number, order
// and type whichever part is built.
TSentencia ParteDetalle(const TTerminos& t, bool reclasificacion) {
    TSentencia s;
    // The first four columns are codcuenta, cuenta, codigo and grupo, and Detalle orders by their
    // positions. A reclassification line gives 0 as depreciation, since the asset's balance row
    // already reports it; the cast keeps the column's type.
    s.agregar(
        QStringLiteral("SELECT ") + t.Codigo() +
        QStringLiteral(" codcuenta, p.NOMBRE cuenta, m.CODIGO || CASE WHEN m.CODIGOCOMP IS NULL THEN '' ELSE '-'"
                       " || m.CODIGOCOMP END codigo, g.CODIGO grupo, g.DESCRIP grupodesc, ") +
        (reclasificacion ? QStringLiteral("CAST(0 AS DOUBLE PRECISION)") : Cero(QStringLiteral("s.DEPRECIACION"))) +
        QStringLiteral(" depreciacion, COALESCE(s.AJUSTEXINF, 0) ajustexinf, COALESCE(s.AUMENTO, 0) aumento,"
                       " COALESCE(s.DISMINUCION, 0) disminucion, COALESCE(s.AJUSTEADEP, 0) ajusteadep,"
                       " COALESCE(s.DETERIORO, 0) deterioro, COALESCE(s.SADETERIORO, 0) sadeterioro,"
                       " COALESCE(s.DEPREPARCIAL, 0) depreparcial, COALESCE(s.SADEPRECIACION, 0) sadepreciacion,"
                       " m.MATID, m.CODIGO, m.DESMAT, m.FECCOMPRA, ") +
        Cero(t.Valor("s")) +
        QStringLiteral(" VALORCOMP, m.NROCOMPRA, m.PROVEEDOR, m.TIPOBIEN, m.ANOINI, m.MESINI, m.FEC_DEPRE,"
                       " m.BAJA_VAL, m.AJUSTEXINF, m.AUMENTO, m.DISMINUCION, m.AJUSTEADEP,"
                       " COALESCE(m.DEPRECIACION, 0) depre_inicial, m.FEC_DEPRENIIF, COALESCE(t.NIT, '')"
                       " nitprovee, COALESCE(t.NOMBRE, '') nomprovee, s.ANO, s.MES,"
                       " COALESCE(s.SAAJUSTEXINF, 0) SAAJUSTEXINF, COALESCE(s.SAAUMENTO, 0) SAAUMENTO,"
                       " COALESCE(s.SADISMINUCION, 0) SADISMINUCION, COALESCE(s.SAAJUSTEADEP, 0) SAAJUSTEADEP,"
                       " s.GCMATID, s.SERVICIOID, s.RESPONSABLE, s.UBICACIONID, s.LEASING, s.RECLASIFICADEPRE,"
                       " s.SALDODEPRECIADO, s.MATIDCOMPONENTE, s.VUTILANT, s.BIEN_VTA, s.FECHABIEN_VTA, "));
    s.agregar(EnBaja(t, ValorDepre()));
    s.agregar(QStringLiteral(" valdepre, "));
    // The cost leaving the books: value plus accumulated and monthly increases and inflation
    // adjustments, minus both decreases. With 1000, increases of 100 and 50 and a decrease of 30
    // it is 1120.
    s.agregar(
        EnBaja(t, Cero(t.Valor("s")) + QStringLiteral(" + COALESCE(s.SAAUMENTO, 0) + COALESCE(s.AUMENTO, 0)"
                                                      " - COALESCE(s.SADISMINUCION, 0) - COALESCE(s.DISMINUCION, 0)"
                                                      " + COALESCE(s.SAAJUSTEXINF, 0) + COALESCE(s.AJUSTEXINF, 0)")));
    s.agregar(QStringLiteral(" valbaja, "));
    s.agregar(EnBaja(t, QStringLiteral("COALESCE(m.BAJA_VAL, 0)")));
    // EDOCTA tells the two parts apart in the result: 'AC' for a balance row and 'AN' for a
    // reclassification line.
    s.agregar(QStringLiteral(" valbaja2, m.PRINCIPAL principal, ") +
              (reclasificacion ? QStringLiteral("'AN'") : QStringLiteral("'AC'")) + QStringLiteral(" EDOCTA"));
    // The select list is complete here; the joins with their WHERE come next and the selection
    // after them, and the values build up in that same order.
    s.agregar(Origen(t, reclasificacion));
    Seleccion(s, t, true);
    return s;
}

// A part of the summary: per row its key, whether the row counts (the zero-value condition),
// whether its disposal values count (its sale date the one of the main book's row) and its values.
TSentencia ParteResumen(const TTerminos& t, bool reclasificacion) {
    // The key and the name change with the grouping, but keep the aliases codigo and nombre, so
    // the outer statement is the same for both.
    const bool porGrupo = t.opciones.agrupacion == TAgrupacion::Grupo;
    TSentencia s;
    // incluida and vendida are 1 or 0 and serve as factors in the outer sums. In the main book
    // vendida is fixed at 1, as there is no other row to compare with. The value of a
    // reclassification line is read from the asset record and not from the balance row.
    s.agregar(
        QStringLiteral("SELECT ") + (porGrupo ? QStringLiteral("g.CODIGO") : t.Codigo()) + QStringLiteral(" codigo, ") +
        (porGrupo ? QStringLiteral("g.DESCRIP") : QStringLiteral("p.NOMBRE")) + QStringLiteral(" nombre, ") +
        (t.opciones.excluirCostoCero
             ? QStringLiteral("CASE WHEN ") + SinValorCero(t) + QStringLiteral(" THEN 1 ELSE 0 END")
             : QStringLiteral("1")) +
        QStringLiteral(" incluida, ") +
        (t.Tabla() == u"SALAJUSTES" ? QStringLiteral("1")
                                    : QStringLiteral("CASE WHEN sl.MATID IS NOT NULL AND COALESCE(s.FECHABIEN_VTA, ?) ="
                                                     " COALESCE(sl.FECHABIEN_VTA, ?) THEN 1 ELSE 0 END")) +
        QStringLiteral(" vendida, ") + Cero(reclasificacion ? t.Valor("m") : t.Valor("s")) +
        QStringLiteral(" valorcomp, "));
    // The two markers of the sale-date comparison are the first in the text, so their values go in
    // before those of the disposal columns that follow. The ancient date makes two missing sale
    // dates equal.
    if (t.Tabla() != u"SALAJUSTES")
        s.valores << Dia(QDate(1000, 1, 1)) << Dia(QDate(1000, 1, 1));
    // A reclassification line contributes no disposal cost; the cast gives the 0 the same type as
    // the other part's sums.
    if (reclasificacion)
        s.agregar(QStringLiteral("CAST(0 AS DOUBLE PRECISION)"));
    else
        s.agregar(EnBaja(t, Cero(t.Valor("s")) +
                                QStringLiteral(" + COALESCE(s.SAAUMENTO, 0) + COALESCE(s.AUMENTO, 0)"
                                               " - COALESCE(s.SADISMINUCION, 0) - COALESCE(s.DISMINUCION, 0)"
                                               " + COALESCE(s.SAAJUSTEXINF, 0) - COALESCE(s.SAAJUSTEADEP, 0)")));
    s.agregar(QStringLiteral(" valbaja, "));
    s.agregar(EnBaja(t, QStringLiteral("COALESCE(m.BAJA_VAL, 0)")));
    s.agregar(QStringLiteral(" valbaja2, "));
    s.agregar(EnBaja(t, ValorDepre()));
    s.agregar(QStringLiteral(" valdepre"));
    // The month's depreciation is 0 in the reclassification part for the same reason as in the
    // detail: the balance row has already counted it.
    for (const char* columna : kSumas) {
        const QString c = QString::fromLatin1(columna);
        s.agregar(QStringLiteral(", ") +
                  (reclasificacion && c == u"DEPRECIACION" ? QStringLiteral("CAST(0 AS DOUBLE PRECISION)")
                                                           : Cero(QStringLiteral("s.") + c)) +
                  u' ' + c.toLower());
    }
    TSentencia origen = Origen(t, reclasificacion);
    if (t.Tabla() != u"SALAJUSTES") {
        // The main book's row of the month, for the sale date.
        const qsizetype donde = origen.texto.lastIndexOf(QStringLiteral(" WHERE "));
        origen.texto.insert(donde, QStringLiteral(" LEFT JOIN SALAJUSTES sl ON sl.MATID = s.MATID AND sl.ANO = s.ANO"
                                                  " AND sl.MES = s.MES"));
    }
    s.agregar(origen);
    // False because the zero-value condition travels in incluida and must not remove the row.
    Seleccion(s, t, false);
    return s;
}

// With reclassifications on, an asset can appear in several rows: its balance row and one for each
// line that passes the conditions.
TSentencia Detalle(const TTerminos& t) {
    TSentencia s = ParteDetalle(t, false);
    if (t.reclasificaciones) {
        s.agregar(QStringLiteral(" UNION ALL "));
        s.agregar(ParteDetalle(t, true));
    }
    // By group it orders by grupo and codigo, columns 4 and 3; otherwise by account code, account
    // name and asset code. Changing the order of the first columns of ParteDetalle would change
    // this.
    s.agregar(t.opciones.agrupacion == TAgrupacion::Grupo ? QStringLiteral(" ORDER BY 4, 3")
                                                          : QStringLiteral(" ORDER BY 1, 2, 3"));
    return s;
}

TSentencia Resumen(const TTerminos& t) {
    TSentencia s;
    // The cost and disposal columns are multiplied by vendida: a row of 500 whose sale date
    // differs from the main book's adds 0 * 500. They do not depend on incluida.
    s.agregar(QStringLiteral("SELECT x.codigo, x.nombre, SUM(x.vendida * x.valorcomp) valorcomp,"
                             " SUM(x.vendida * x.valbaja) valbaja, SUM(x.vendida * x.valbaja2) valbaja2,"
                             " SUM(x.vendida * x.valdepre) valdepre"));
    // The movement columns are multiplied by incluida, so a row without value adds nothing to them
    // when those are to be left out.
    for (const char* columna : kSumas)
        s.agregar(QStringLiteral(", SUM(x.incluida * x.%1) %1").arg(QString::fromLatin1(columna).toLower()));
    s.agregar(QStringLiteral(" FROM ("));
    s.agregar(ParteResumen(t, false));
    if (t.reclasificaciones) {
        s.agregar(QStringLiteral(" UNION ALL "));
        s.agregar(ParteResumen(t, true));
    }
    // A code whose rows were all marked 0 disappears from the report. One marked row is enough to
    // keep it, and its cost then includes the unmarked rows as well.
    s.agregar(QStringLiteral(") x GROUP BY x.codigo, x.nombre HAVING SUM(x.incluida) > 0 ORDER BY 1, 2"));
    return s;
}

} // namespace

QString ReglaCuenta(const QString& venta, bool comodatoRecibidoPropio) {
    // The branches are tried in order: the sale, then in service by LEASING, then the warehouse.
    // In service, a blank or null LEASING gives CTA_INV, 'L' or 'EL' gives CTA_INV_LE and the rest
    // CTA_INV_CO; 'RC' is in that rest unless the second argument moves it to CTA_INV. The text
    // expects the aliases s, g and m.
    return QStringLiteral("CASE ") +
           (venta.isEmpty() ? QString() : QStringLiteral("WHEN ") + venta + QStringLiteral(" THEN g.CTA_INGRESOVTA ")) +
           QStringLiteral("WHEN s.ENSERVICIO = 'S' THEN CASE WHEN TRIM(COALESCE(s.LEASING, '')) ") +
           (comodatoRecibidoPropio ? QStringLiteral("IN ('', 'RC')") : QStringLiteral("= ''")) +
           QStringLiteral(" THEN g.CTA_INV"
                          " WHEN TRIM(s.LEASING) IN ('L', 'EL') THEN g.CTA_INV_LE ELSE g.CTA_INV_CO END ELSE ") +
           CuentaBodega(QStringLiteral("g")) + QStringLiteral(" END");
}

QString CuentaDelMes() {
    // The full rule, with an asset marked for sale taken to CTA_INGRESOVTA before its service is
    // looked at.
    return ReglaCuenta(QStringLiteral("COALESCE(s.BIEN_VTA, 'N') = 'S'"));
}

QString CuentaEnServicio() {
    // With an empty sale test that branch is omitted, so an asset for sale keeps the account of
    // its service or warehouse.
    return ReglaCuenta({});
}

TSentencia Sentencia(TGlobalC& global, const TOpcionesReporte& opciones) {
    // The terms refer to the options without copying them, which is enough because the statement
    // is finished before returning.
    const TTerminos t(global, opciones);
    return opciones.detalle ? Detalle(t) : Resumen(t);
}

TSentencia SentenciaCostoAnterior(TGlobalC& global, const TOpcionesReporte& opciones, bool porActivo) {
    const TTerminos t(global, opciones);
    const TMeses& f = t.meses;
    // The first column is named CODIGO whatever the key, the asset's number included. The detail
    // looks the cost up by asset and the summary by the code of its row.
    const QString clave = porActivo                                   ? QStringLiteral("m.MATID")
                          : opciones.agrupacion == TAgrupacion::Grupo ? QStringLiteral("g.CODIGO")
                                                                      : t.Codigo();
    TSentencia s;
    // The amounts come from s, the previous month's row, while sa is the chosen month's and
    // supplies the sale date. A sale date within the chosen month sets the purchase value to 0; a
    // null one is read as the year 3000 and leaves it in. An asset lacking either row does not
    // appear.
    s.agregar(
        QStringLiteral("SELECT ") + clave +
            QStringLiteral(
                " CODIGO, SUM(CASE WHEN COALESCE(sa.FECHABIEN_VTA, ?) >= ? AND COALESCE(sa.FECHABIEN_VTA, ?) < ?"
                " THEN 0 ELSE COALESCE(s.VALORCOMP, 0) END) + SUM(COALESCE(s.AUMENTO, 0))"
                " - SUM(COALESCE(s.DISMINUCION, 0)) - SUM(COALESCE(s.DETERIORO, 0)) + SUM(COALESCE(s.AJUSTEXINF, 0))"
                " - SUM(COALESCE(s.AJUSTEADEP, 0)) + SUM(COALESCE(s.SAAUMENTO, 0))"
                " - SUM(COALESCE(s.SADISMINUCION, 0)) - SUM(COALESCE(s.SADETERIORO, 0))"
                " + SUM(COALESCE(s.SAAJUSTEADEP, 0)) - SUM(COALESCE(s.SAAJUSTEXINF, 0)) costoajustado,"
                " SUM(COALESCE(s.DEPRECIACION, 0)) + SUM(COALESCE(s.SADEPRECIACION, 0)) depreciacionant"
                " FROM SALAJUSTES s INNER JOIN SALAJUSTES sa ON sa.MATID = s.MATID AND sa.ANO = ? AND sa.MES = ?"
                " INNER JOIN MATERIAL m ON m.MATID = s.MATID INNER JOIN GCMAT g ON g.GCMATID = s.GCMATID"
                " LEFT JOIN SERVICIO se ON se.SERVICIOID = s.SERVICIOID INNER JOIN PLANCUENTAS p ON p.PUCID = ") +
            CuentaDelMes() +
            QStringLiteral(" LEFT JOIN GRUPMAT gm ON gm.GRUPMATID = m.GRUPMATID WHERE s.ANO = ? AND s.MES = ?"
                           " AND COALESCE(m.PRINCIPAL, 'N') <> 'S' AND m.CODIGO <> '00'"
                           " AND COALESCE(m.FECCOMPRA, ?) <= ? AND m.EXISTENCIA > 0"
                           " AND COALESCE(m.FECEXCLUSION, ?) > ? AND COALESCE(m.FEC_BAJA, ?) > ?"
                           " AND COALESCE(m.ANOINI * 100 + CAST(m.MESINI AS INTEGER), 0) <= ?"),
        {Dia(QDate(3000, 1, 1)), f.primero, Dia(QDate(3000, 1, 1)), f.siguiente, f.ano, Mes(f.mes), f.anoAnterior,
         Mes(f.mesAnterior), f.primeroAnterior, f.ultimoAnterior, f.ultimo, f.ultimoAnterior, f.ultimo,
         f.ultimoAnterior, f.anoAnterior * 100 + f.mesAnterior});
    // Appended after the statement's own conditions, so these values come last, as their markers
    // do.
    CondicionesDialogo(s, t);
    s.agregar(QStringLiteral(" GROUP BY 1 ORDER BY 1"));
    return s;
}

QString Layout(const TOpcionesReporte& opciones) {
    return opciones.detalle ? kLayoutDetalle : kLayoutResumen;
}

QString Filtros(const TOpcionesReporte& o) {
    return TextoFiltros({{QStringLiteral("Bienes: "), o.articuloIni.trimmed(), o.articuloFin.trimmed()},
                         {QStringLiteral("Grupo de bien: "), o.grupoIni.trimmed(), o.grupoFin.trimmed()},
                         {QStringLiteral("Codigo Contable: "), o.cuentaIni.trimmed(), o.cuentaFin.trimmed()}},
                        o.tipo);
}

// The lines of the posted documents of the month that the lookups read, each with what they test.
struct TLinea {
    // The document's TIPOMOV and TIPOSAL. The statement admits 'EN', 'SA', 'VD' and 'CG', and the
    // lookups tell the lines apart by these two texts.
    QString tipo, tiposal;
    int matid = 0;
    // Whether the asset meets the dialog's conditions. It is kept as a flag, and the other lines
    // are not discarded, because some of the sums take them in too.
    bool condiciones = false;
    // The balance row's and the line's values.
    double valor = 0, saAumento = 0, saDisminucion = 0, costo = 0, aumento = 0, disminucion = 0, saDepreciacion = 0,
           parcial = 0, depreAnterior = 0;
    // Group codes: the balance row's, the origin's and the destination's.
    QString grupo, grupoOrigen, grupoDestino;
    // Account codes: the current one by the in-service rule and by the whole rule; the origin's and
    // destination's inventory accounts, by the sale tests of each lookup; the current group's; the
    // in-service rule on the origin group.
    QString cuentaServicio, cuentaActual, origenInv, origenInvB, destinoInv, origenCta, destinoCta, actualInv,
        origenServicio;
    // The value with which the asset enters, from its balance row: 1000 + 200 - 50 = 1150.
    double Entrada() const { return valor + saAumento - saDisminucion; }
    // The value with which it leaves, from the document's line and not from the balance row, so it
    // can differ from the entry's.
    double Salida() const { return costo + aumento - disminucion; }
};

struct TBusquedas::TDatos {
    // Decides whether the row is matched by account code or by group code; detalle decides whether
    // it is answered from the asset's lines or from the sums.
    bool porCuenta = true;
    bool detalle = true;
    std::vector<TLinea> lineas;
    // Positions in lineas, by asset. Positions stay good while the vector grows during the
    // reading, where pointers could be left dangling.
    QHash<int, QList<int>> porActivo;
    // The summary's sums per key, and the sums every form keys by the row's code.
    QHash<QString, QHash<QString, double>> sumas;
    // Keyed by the asset's number as text in the detail, and by the trimmed code in upper case in
    // the summary.
    QHash<QString, double> costoAnterior;
};

namespace {

// The account code of a chart-of-accounts row joined under `alias` on `cuenta`.
QString Unir(const char* alias, const QString& cuenta) {
    // A left join, so a line whose rule gives no account is still read, with an empty code.
    return QStringLiteral(" LEFT JOIN PLANCUENTAS %1 ON %1.PUCID = ").arg(QString::fromLatin1(alias)) + cuenta;
}

TSentencia SentenciaLineas(const TTerminos& t) {
    const TMeses& f = t.meses;
    // The in-service rule is turned to the origin group by replacing its alias. This relies on
    // "g." appearing in the rule solely as the group's alias; an added alias ending in g would be
    // changed as well.
    const QString servicioOrigen = QString(CuentaEnServicio()).replace(QStringLiteral("g."), QStringLiteral("gor."));
    // The conditions are collected apart because they go inside a CASE of the select list; the
    // constant gives the first AND something to follow.
    TSentencia condiciones;
    condiciones.agregar(QStringLiteral("1 = 1"));
    CondicionesDialogo(condiciones, t);
    TSentencia s;
    // The columns have no names of their own and TBusquedas reads them by position: four of
    // identification, nine amounts, three group codes and nine account codes. A change here has to
    // be repeated there. The alias p, which the dialog's account range tests, is joined by the
    // in-service rule. The order by asset, date and line defines which line is the first of an
    // asset.
    s.agregar(
        QStringLiteral("SELECT tr.TIPOMOV, COALESCE(tr.TIPOSAL, ''), d.MATID, CASE WHEN ") + condiciones.texto +
            QStringLiteral(" THEN 1 ELSE 0 END, COALESCE(s.VALORCOMP, 0), COALESCE(s.SAAUMENTO, 0),"
                           " COALESCE(s.SADISMINUCION, 0), COALESCE(d.COSTOU, 0), COALESCE(d.AUMENTO, 0),"
                           " COALESCE(d.DISMINUCION, 0), COALESCE(s.SADEPRECIACION, 0), COALESCE(s.DEPREPARCIAL, 0),"
                           " COALESCE(sp.SADEPRECIACION, 0) + COALESCE(sp.DEPRECIACION, 0), g.CODIGO, gor.CODIGO,"
                           " gde.CODIGO, ") +
            t.Codigo() + QStringLiteral(", ") + t.Codigo(QStringLiteral("pa")) + QStringLiteral(", ") +
            t.Codigo(QStringLiteral("poi")) + QStringLiteral(", ") + t.Codigo(QStringLiteral("pob")) +
            QStringLiteral(", ") + t.Codigo(QStringLiteral("pdi")) + QStringLiteral(", ") +
            t.Codigo(QStringLiteral("poc")) + QStringLiteral(", ") + t.Codigo(QStringLiteral("pdc")) +
            QStringLiteral(", ") + t.Codigo(QStringLiteral("pci")) + QStringLiteral(", ") +
            t.Codigo(QStringLiteral("pos")) +
            QStringLiteral(" FROM TRANSA tr INNER JOIN DETRANSA d ON d.TRANSAID = tr.TRANSAID"
                           " INNER JOIN MATERIAL m ON m.MATID = d.MATID"
                           " INNER JOIN SALAJUSTES s ON s.MATID = d.MATID AND s.ANO = ? AND s.MES = ?"
                           " LEFT JOIN SALAJUSTES sp ON sp.MATID = d.MATID AND sp.ANO = ? AND sp.MES = ?"
                           " LEFT JOIN GCMAT g ON g.GCMATID = s.GCMATID"
                           " LEFT JOIN GCMAT gor ON gor.GCMATID = tr.ORIGENGC"
                           " LEFT JOIN GCMAT gde ON gde.GCMATID = tr.DESTINOGC"
                           " LEFT JOIN SERVICIO se ON se.SERVICIOID = s.SERVICIOID"
                           " LEFT JOIN GRUPMAT gm ON gm.GRUPMATID = m.GRUPMATID") +
            Unir("p", CuentaEnServicio()) + Unir("pa", CuentaDelMes()) +
            Unir("poi", QStringLiteral("CASE WHEN tr.TIPOSAL = 'S' THEN gor.CTA_INGRESOVTA ELSE gor.CTA_INV END")) +
            Unir("pob", QStringLiteral("CASE WHEN tr.TIPOSAL = 'B' THEN gor.CTA_INGRESOVTA ELSE gor.CTA_INV END")) +
            Unir("pdi", QStringLiteral("CASE WHEN tr.TIPOSAL = 'B' THEN gde.CTA_INGRESOVTA ELSE gde.CTA_INV END")) +
            Unir("poc", QStringLiteral("CASE WHEN tr.TIPOSAL IN ('B', 'R') THEN ") +
                            CuentaBodega(QStringLiteral("gor")) + QStringLiteral(" ELSE gor.CTA_INGRESOVTA END")) +
            Unir("pdc", QStringLiteral("CASE WHEN tr.TIPOSAL IN ('S', 'R') THEN ") +
                            CuentaBodega(QStringLiteral("gde")) + QStringLiteral(" ELSE gde.CTA_INGRESOVTA END")) +
            Unir("pci", QStringLiteral("CASE WHEN tr.TIPOSAL = 'B' THEN g.CTA_INGRESOVTA ELSE g.CTA_INV END")) +
            Unir("pos", servicioOrigen) +
            QStringLiteral(" WHERE tr.TIPOMOV IN ('EN', 'SA', 'VD', 'CG') AND tr.FECHASENTAD IS NOT NULL"
                           " AND tr.FECHA >= ? AND tr.FECHA < ? ORDER BY d.MATID, tr.FECHA, d.DETRANSAID"),
        {});
    // The markers come in the order of the text: the conditions in the select list first.
    s.valores = condiciones.valores;
    // After the conditions come the chosen month for s, the previous one for sp and the limits of
    // the document's date, which excludes the next month's first midnight.
    s.valores << f.ano << Mes(f.mes) << f.anoAnterior << Mes(f.mesAnterior) << f.primero << f.siguiente;
    return s;
}

// The codes are compared for equality later, so surrounding blanks are removed and a null becomes
// an empty text.
QString Texto(const QVariant& v) {
    return v.isNull() ? QString() : v.toString().trimmed();
}

} // namespace

TBusquedas::TBusquedas(TGlobalC& global, const TOpcionesReporte& opciones) : m_d(std::make_unique<TDatos>()) {
    // The lines are read and summed once here, so answering a variable for a row needs no further
    // query.
    const TTerminos t(global, opciones);
    m_d->porCuenta = opciones.agrupacion != TAgrupacion::Grupo;
    m_d->detalle = opciones.detalle;
    LeerFilas(global, SentenciaLineas(t), [this](const QVariantList& v) {
        // The position advances with each read, so the reading order has to be that of the
        // statement's select list.
        int i = 0;
        TLinea l;
        l.tipo = Texto(v[i++]);
        l.tiposal = Texto(v[i++]);
        l.matid = v[i++].toInt();
        l.condiciones = v[i++].toInt() == 1;
        // The nine amounts, in the order of the select list and not in that of the struct's use.
        for (double* d : {&l.valor, &l.saAumento, &l.saDisminucion, &l.costo, &l.aumento, &l.disminucion,
                          &l.saDepreciacion, &l.parcial, &l.depreAnterior})
            *d = v[i++].toDouble();
        // The twelve codes: balance row, origin and destination groups first, then the accounts in
        // the order of their joins.
        for (QString* c : {&l.grupo, &l.grupoOrigen, &l.grupoDestino, &l.cuentaServicio, &l.cuentaActual, &l.origenInv,
                           &l.origenInvB, &l.destinoInv, &l.origenCta, &l.destinoCta, &l.actualInv, &l.origenServicio})
            *c = Texto(v[i++]);
        // The size before adding is the position the line is about to take, so this must come
        // before push_back.
        m_d->porActivo[l.matid] << static_cast<int>(m_d->lineas.size());
        m_d->lineas.push_back(std::move(l));
    });
    const bool porCuenta = m_d->porCuenta;
    // A line without a code for its key is not added, so it does not gather under a blank one.
    const auto sumar = [this](const char* variable, const QString& clave, double valor) {
        if (!clave.isEmpty())
            m_d->sumas[QString::fromLatin1(variable)][clave] += valor;
    };
    for (const TLinea& l : m_d->lineas) {
        const bool cg = l.tipo == u"CG";
        // Keyed by the row's code in both forms.
        if (cg) {
            // When the origin is the current account the result is the exit less the entry; when
            // just the destination is, it is the entry with its sign changed. With an exit of 1000
            // and an entry of 1150 that gives -150 or -1150.
            if (l.origenCta == l.cuentaActual || l.destinoCta == l.cuentaActual)
                sumar("vreclaresentrada", l.cuentaActual,
                      l.origenCta == l.cuentaActual ? l.Salida() - l.Entrada() : -l.Entrada());
            // Increases count under the origin when the line really changes account. The amount is
            // the line's increase less the one accumulated in the balance row; the decrease is
            // treated alike, for TIPOSAL 'B'.
            if (!l.cuentaServicio.isEmpty() && !l.origenCta.isEmpty() && l.origenCta != l.destinoCta) {
                sumar("vreclaresaumento", l.origenCta, l.aumento - l.saAumento);
                if (l.tiposal == u"B")
                    sumar("vreclaresdisminucion", l.origenCta, l.disminucion - l.saDisminucion);
            }
            // The depreciation accumulated up to the previous month is charged to the code the
            // asset left. The lines of TIPOSAL 'B' are also summed apart.
            sumar("vrecladepresalida", porCuenta ? l.origenInv : l.grupoOrigen, l.depreAnterior);
            if (l.tiposal == u"B")
                sumar("vrecladepresalidaventa", porCuenta ? l.origenInv : l.grupoOrigen, l.depreAnterior);
        }
        // The sums above take in lines outside the dialog's conditions; those from here on do not,
        // so moving this test changes the totals.
        if (!l.condiciones)
            continue;
        const QString actual = porCuenta ? l.cuentaServicio : l.grupo;
        // An exit counts just with TIPOSAL 'BJ'; another exit matches no name and its value is not
        // added.
        const char* variable = l.tipo == u"EN"                         ? "ventradas"
                               : l.tipo == u"SA" && l.tiposal == u"BJ" ? "vsalidas"
                               : l.tipo == u"VD"                       ? "vvalorizacion"
                               : cg                                    ? "vreclasificacion"
                                                                       : nullptr;
        if (variable)
            sumar(variable, actual, l.valor);
        if (!cg)
            continue;
        // The entry counts when the destination is the code the asset holds now; otherwise the
        // line adds no entry.
        if ((porCuenta ? l.destinoCta : l.grupoDestino) == actual)
            sumar("vreclaentrada", actual, l.Entrada());
        // The exit goes under the origin's code by the in-service rule, whereas the partial
        // depreciation below uses the origin account that depends on the sale type.
        sumar("vreclasalida", porCuenta ? l.origenServicio : l.grupoOrigen, l.Salida());
        sumar("vrecladepreentrada", actual, l.saDepreciacion);
        sumar("vrecladepreparcial", porCuenta ? l.origenCta : l.grupoOrigen, l.parcial);
    }
    // The detail runs the previous month's statement here, by asset, taking the key and the
    // adjusted cost from its first two columns. The summary relies on QInforme, which Abrir has to
    // have opened with the same options.
    if (opciones.detalle) {
        LeerFilas(global, SentenciaCostoAnterior(global, opciones, true),
                  [this](const QVariantList& v) { m_d->costoAnterior.insert(v.at(0).toString(), v.at(1).toDouble()); });
    } else {
        data::ClientDataSet& aux = global.Datos().QInforme;
        const int codigo = aux.fieldIndex(QStringLiteral("CODIGO"));
        const int costo = aux.fieldIndex(QStringLiteral("costoajustado"));
        // If QInforme lacks the column CODIGO the loop does not start and the previous costs
        // answer 0. The keys get the same upper case that Valor applies to the row's code.
        for (int r = 0; codigo >= 0 && r < aux.recordCount(); ++r)
            m_d->costoAnterior.insert(aux.valueAt(r, codigo).toString().trimmed().toUpper(),
                                      aux.valueAt(r, costo).toDouble());
    }
}

TBusquedas::~TBusquedas() = default;

const QStringList& NombresBusquedas() {
    static const QStringList nombres{QStringLiteral("vcostoajustado"),
                                     QStringLiteral("ventradas"),
                                     QStringLiteral("vsalidas"),
                                     QStringLiteral("vvalorizacion"),
                                     QStringLiteral("vreclasificacion"),
                                     QStringLiteral("vreclacta"),
                                     QStringLiteral("vreclaentrada"),
                                     QStringLiteral("vreclasalida"),
                                     QStringLiteral("vrecladepreentrada"),
                                     QStringLiteral("vrecladepreparcial"),
                                     QStringLiteral("vrecladepresalida"),
                                     QStringLiteral("vrecladepresalidaventa"),
                                     QStringLiteral("vreclaresentrada"),
                                     QStringLiteral("vreclaresaumento"),
                                     QStringLiteral("vreclaresdisminucion")};
    return nombres;
}

std::optional<QVariant> TBusquedas::Valor(const QString& nombre, const report::DataSource& fila) const {
    // The names are compared in lower case, so a layout may write them in another case. A name
    // outside the list returns no value, which differs from a known one whose answer is 0.
    const QString n = nombre.toLower();
    if (!NombresBusquedas().contains(n))
        return std::nullopt;
    // A column the open rows do not have gives an empty text; the detail and the summary do not
    // return the same ones.
    const auto columna = [&fila](const char* c) {
        const int f = fila.fieldIndex(QString::fromLatin1(c));
        return f < 0 ? QString() : Texto(fila.value(f));
    };
    const QString codigo = columna("codigo");
    // A code with no sum answers 0.
    const auto suma = [this](const QString& variable, const QString& clave) -> QVariant {
        return m_d->sumas.value(variable).value(clave, 0.0);
    };
    // Answered before the forms are told apart, since the sums for these three use the row's code
    // in both.
    if (n == u"vreclaresentrada" || n == u"vreclaresaumento" || n == u"vreclaresdisminucion")
        return suma(n, codigo);
    // The key must be built as the constructor built it: the asset's number in the detail, the
    // code in upper case in the summary.
    if (n == u"vcostoajustado")
        return m_d->costoAnterior.value(m_d->detalle ? columna("matid") : codigo.toUpper(), 0.0);
    // In the summary the remaining names are ready sums; vreclacta describes a single line, so a
    // summary row gets a fixed "0".
    if (!m_d->detalle)
        return n == u"vreclacta" ? QVariant(QStringLiteral("0")) : suma(n, codigo);

    // The detail: the lines of the row's asset, the first value or the sum of them.
    const QString cuenta = columna("codcuenta"), grupo = columna("grupo");
    // The pointers are good for the call because lineas is not changed after the constructor.
    std::vector<const TLinea*> lineas;
    for (const int i : m_d->porActivo.value(columna("matid").toInt()))
        lineas.push_back(&m_d->lineas[static_cast<std::size_t>(i)]);
    // The first is the earliest by document date, as the statement ordered them. When no line is
    // accepted the answer is 0.
    const auto primero = [&](const auto& acepta, const auto& valor) -> QVariant {
        for (const TLinea* l : lineas)
            if (acepta(*l))
                return valor(*l);
        return 0.0;
    };
    // Used for the depreciation lookups, where an asset with two reclassifications of 30 and 20
    // has to show 50 and not the first one.
    const auto sumaDe = [&](const auto& acepta, const auto& valor) -> QVariant {
        double total = 0;
        for (const TLinea* l : lineas)
            if (acepta(*l))
                total += valor(*l);
        return total;
    };
    // Without a second argument the document's TIPOSAL is not looked at.
    const auto es = [](const char* tipo, const char* tiposal = nullptr) {
        return [tipo, tiposal](const TLinea& l) {
            return l.tipo == QLatin1String(tipo) && (!tiposal || l.tiposal == QLatin1String(tiposal));
        };
    };
    const auto valor = [](const TLinea& l) { return l.valor; };
    // A line whose account (by account) or group (by group) is the row's.
    const bool porCuenta = m_d->porCuenta;
    const QString& propio = porCuenta ? cuenta : grupo;
    // Receives which account field and which group field to compare and uses the one that fits the
    // grouping. With vacioAcepta, a row that has no code of its own takes a reclassification line
    // whatever its codes.
    const auto de = [&propio, porCuenta](QString TLinea::*cta, QString TLinea::*gru, bool vacioAcepta) {
        return [&propio, porCuenta, cta, gru, vacioAcepta](const TLinea& l) {
            if (l.tipo != u"CG")
                return false;
            if (vacioAcepta && propio.isEmpty())
                return true;
            return (porCuenta ? l.*cta : l.*gru) == propio;
        };
    };
    if (n == u"ventradas")
        return primero(es("EN"), valor);
    if (n == u"vsalidas")
        return primero(es("SA", "BJ"), valor);
    if (n == u"vvalorizacion")
        return primero(es("VD"), valor);
    if (n == u"vreclasificacion")
        return primero(es("CG"), valor);
    // Looks at the asset's first reclassification: "1" when origin and destination have the same
    // account, "0" when they differ, and an empty text when there is none, which is not the same
    // as "0".
    if (n == u"vreclacta") {
        for (const TLinea* l : lineas)
            if (l->tipo == u"CG")
                return l->origenCta == l->destinoCta ? QStringLiteral("1") : QStringLiteral("0");
        return QString();
    }
    // Entry and exit show one line, the first that fits, and also answer for a row without a code;
    // the depreciation lookups below add up the lines and require the code to match.
    if (n == u"vreclaentrada")
        return primero(de(&TLinea::destinoInv, &TLinea::grupoDestino, true),
                       [](const TLinea& l) { return l.Entrada(); });
    if (n == u"vreclasalida")
        return primero(de(&TLinea::origenInv, &TLinea::grupoOrigen, true), [](const TLinea& l) { return l.Salida(); });
    // Matches by the account of the asset's current group, while the partial depreciation that
    // follows matches by the origin's.
    if (n == u"vrecladepreentrada")
        return sumaDe(de(&TLinea::actualInv, &TLinea::grupo, false), [](const TLinea& l) { return l.saDepreciacion; });
    if (n == u"vrecladepreparcial")
        return sumaDe(de(&TLinea::origenInvB, &TLinea::grupoOrigen, false), [](const TLinea& l) { return l.parcial; });
    // vrecladepresalida and vrecladepresalidaventa
    return sumaDe(de(&TLinea::origenInv, &TLinea::grupoOrigen, false), [](const TLinea& l) { return l.depreAnterior; });
}

report::VariableHandler Variables(TGlobalC& global, const TOpcionesReporte& opciones,
                                  const std::shared_ptr<const TBusquedas>& busquedas, const report::DataSource& fila) {
    // The function holds a share of the lookups, so they last as long as the handler. The row is
    // held by reference and is read at the moment of asking, so it must outlive the handler and
    // stand on the right record.
    return VariablesComunes(
        global, opciones,
        {.tituloPropio = opciones.detalle ? kTituloDetalle : kTituloResumen, .filtros = Filtros(opciones)}, fila,
        [busquedas, &fila](const QString& nombre) { return busquedas->Valor(nombre, fila); });
}

bool Abrir(TGlobalC& global, const TOpcionesReporte& opciones) {
    // The previous costs are opened first; if that fails the main rows are not opened and the
    // result is false. The detail does not need them, since TBusquedas runs that query itself.
    if (!opciones.detalle && !AbrirReporte(global.Datos().QInforme, SentenciaCostoAnterior(global, opciones, false),
                                           QStringLiteral("CODIGO")))
        return false;
    return AbrirReporte(global.Datos().QGeneral, Sentencia(global, opciones), UDatosResumenDepre::Orden(opciones));
}

bool Imprimir(TGlobalC& global, const TOpcionesReporte& opciones, const TDestinoReporte& destino) {
    const QString archivo = Layout(opciones);
    // Built once and shared by the rows that are printed. Building it inside the function below
    // would repeat its queries each time the variables are made.
    const auto busquedas = std::make_shared<const TBusquedas>(global, opciones);
    return ImprimirReporte(
        global, global.Datos().QGeneral, {.archivo = archivo, .nombre = archivo},
        [&](const report::DataSource& fila) { return Variables(global, opciones, busquedas, fila); },
        QStringLiteral("Data"), destino);
}

namespace {

QString FiltroLibro(const TGlobalC& global, const TOpcionesReporte& o) {
    // The pieces are separated with fixed blanks; the last call receives no ranges and contributes
    // the text of the type.
    return QStringLiteral(" MES: ") + o.nombreMes + QStringLiteral(" - ") + global.AnoTrabajo + QString(7, u' ') +
           PiezaFiltroHoja(QStringLiteral(" Bienes: "), o.articuloIni, o.articuloFin) +
           PiezaFiltroHoja(QStringLiteral("    Codigo Contable: "), o.cuentaIni, o.cuentaFin) + QString(7, u' ') +
           PiezaFiltroHoja(QStringLiteral(" Grupo de bien: "), o.grupoIni, o.grupoFin) + QString(8, u' ') +
           TextoFiltros({}, o.tipo);
}

double Num(const report::DataSource& fila, const char* campo) {
    return fila.value(QString::fromLatin1(campo)).toDouble();
}

// A name the handler does not know counts as 0, as does an answer that is not a number.
double Var(const report::VariableHandler& v, const char* nombre) {
    const std::optional<QVariant> x = v(QString::fromLatin1(nombre));
    return x ? x->toDouble() : 0.0;
}

// The amounts of an asset row of the detailed sheet, D to N.
std::vector<double> ImportesDetalle(const report::DataSource& fila, const report::VariableHandler& variables) {
    // With a value of 1000, an increase of 50, a decrease of 20 and accumulated ones of 100 and
    // 30, the balance is 1100. For an asset disposed of within the month, valbaja adds up the same
    // terms and brings it to 0.
    const double saldo = Num(fila, "valorcomp") + Num(fila, "aumento") - Num(fila, "disminucion") +
                         Num(fila, "ajustexinf") + Num(fila, "saajustexinf") + Num(fila, "saaumento") -
                         Num(fila, "sadisminucion") - Num(fila, "valbaja");
    // Eleven amounts in the order of the headings from D on. The last one takes the depreciation
    // off the balance; valdepre cancels it for an asset disposed of in the month, whose balance is
    // gone as well.
    return {Num(fila, "valorcomp") + Num(fila, "saajustexinf") + Num(fila, "saaumento") - Num(fila, "sadisminucion"),
            Var(variables, "vreclasificacion"),
            Var(variables, "ventradas"),
            Num(fila, "valbaja"),
            Num(fila, "aumento"),
            Num(fila, "deterioro") + Num(fila, "disminucion"),
            saldo,
            Num(fila, "depre_inicial"),
            Num(fila, "depreciacion"),
            Num(fila, "sadepreciacion") + Num(fila, "depreciacion"),
            saldo - (Num(fila, "sadepreciacion") + Num(fila, "saajusteadep") + Num(fila, "ajusteadep") +
                     Num(fila, "depreciacion") - Num(fila, "valdepre"))};
}

// The amounts of a code row of the summary sheet, D to M.
std::vector<double> ImportesResumen(const report::DataSource& fila, const report::VariableHandler& variables) {
    // The balance is made of the month's columns and does not start from the previous month's
    // adjusted cost shown in the first column.
    const double saldo = Num(fila, "valorcomp") + Num(fila, "aumento") - Num(fila, "disminucion") +
                         Num(fila, "ajustexinf") + Num(fila, "saajustexinf") + Num(fila, "saaumento") -
                         Num(fila, "sadisminucion") - Num(fila, "valbaja");
    // Accumulated plus the month's depreciation with their adjustments, less that of the
    // disposals: 300 + 0 + 10 + 25 - 0 = 335. With a balance of 1100 the net cost is 765.
    const double ajustada = Num(fila, "sadepreciacion") + Num(fila, "saajusteadep") + Num(fila, "ajusteadep") +
                            Num(fila, "depreciacion") - Num(fila, "valdepre");
    // Ten amounts, for columns D to M; the number, the order and the headings in CreaExcel have to
    // change together.
    return {Var(variables, "vcostoajustado"),
            Num(fila, "valbaja"),
            Num(fila, "aumento"),
            Num(fila, "disminucion"),
            saldo,
            Num(fila, "sadepreciacion") + Num(fila, "saajusteadep"),
            Num(fila, "ajusteadep"),
            Num(fila, "depreciacion") + Num(fila, "depreparcial"),
            ajustada,
            saldo - ajustada};
}

} // namespace

QString CreaExcel(TGlobalC& global, const TOpcionesReporte& opciones) {
    // Declared before the variables that read through it, so it is still alive whenever they are
    // asked.
    TDatasetReporte fila(global.Datos().QGeneral);
    const auto busquedas = std::make_shared<const TBusquedas>(global, opciones);
    const report::VariableHandler variables = Variables(global, opciones, busquedas, fila);
    TLibroReporte libro(global, Layout(opciones));
    return libro.Escribir([&](TLibroReporte& l) {
        const bool detalle = Layout(opciones) == kLayoutDetalle;
        // Three text columns plus eleven amounts end at N in the detail, and plus ten at M in the
        // summary.
        const QString ultima = detalle ? QStringLiteral("N") : QStringLiteral("M");
        const QString propio = opciones.titulo.trimmed();
        // The user's own title wins when it is not blank; otherwise each form has its default.
        const QString titulo = !propio.isEmpty() ? propio
                               : detalle         ? kTituloDetalle
                                                 : QStringLiteral("CUADRO DE DEPRECIACIONES Y AJUSTES");
        CabeceraHoja(l, global, ultima, ultima, titulo, FiltroLibro(global, opciones));
        THojaReporte h(l);
        if (detalle) {
            // Fourteen headings, the eleven after DESCRIPCION matching the 11 given to the grouped
            // sheet and the list from ImportesDetalle.
            TitulosHoja(l, {{"CODIGO", 20},
                            {" ", 2},
                            {"DESCRIPCION", 40},
                            {"VALOR ANTERIOR", 32},
                            {"RECLASIFICACION", 25},
                            {"ENTRADA DEL MES", 25},
                            {"BAJAS DEL MES", 25},
                            {"VALORIZACION", 25},
                            {"DETERIORO", 32},
                            {"SALDO AJUSTADO", 20},
                            {"DEPRECIACION INICIAL", 32},
                            {"DEPRECIACION DEL MES", 30},
                            {"DEPRECIACION ACUMULADA", 30},
                            {"COSTO NETO", 20}});
            // The sheet starts a group from the text of vcomp, so the rows have to arrive ordered
            // by the grouping chosen, as Abrir leaves them.
            h.DetalleAgrupado(
                fila, 11, QStringLiteral("SUBTOTAL "), true,
                [&] { return variables(QStringLiteral("vcomp")).value_or(QVariant()).toString(); },
                [&] { return ImportesDetalle(fila, variables); });
        } else {
            TitulosHoja(l, {{"CODIGO", 20},
                            {" ", 2},
                            {"DESCRIPCION", 40},
                            {"VALOR ANTERIOR AJUSTADO", 32},
                            {"BAJAS DEL MES", 25},
                            {"AUMENTO EN VALOR", 25},
                            {"DISMUNUCION EN VALOR", 32},
                            {"SALDO AJUSTADO", 20},
                            {"DEPREC ANTER AJUSTADA", 32},
                            {"AJUSTE A DEPRECIACION", 30},
                            {"DEPRECIACION CAUSADA", 32},
                            {"DEPRECIACION AJUSTADA", 32},
                            {"COSTO NETO", 20}});
            // The amounts are computed for the row the sheet is on, including the previous month's
            // cost, which is looked up by that row's code.
            h.ResumenAgrupado(fila, 10, QStringLiteral("SUBTOTAL "), NombresMayores(global),
                              [&] { return ImportesResumen(fila, variables); });
        }
    });
}

} // namespace UDatosDepreciaciones
