/*
 * Turns the month's document lines into amounts per account and prints them, either by account or
 * by account code and movement. Filas reads the lines with SentenciaLineas, converts each into a
 * TLineaMovimiento, asks MovimientosLinea which accounts it moves and adds the results to a
 * TAcumulador, whose sorted rows Imprimir later feeds to a layout. Desde supplies the same tables
 * and filters to the count and to the read. Rows are handled by position, so the select list,
 * kColumnasLinea, kCuentas and CuentasDe have to change together.
 */
#include "reports/U_DatosMovimientosCuenta.h"

#include "app/U_GlobalC.h"
#include "platform/db/Error.h"
#include "platform/interaction/Service.h"
#include "platform/report/DataSource.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>

namespace UDatosMovimientosCuenta {

namespace {

// The group's accounts read with each line, in the order of TCuentasMovimiento's fields.
const char* const kCuentas[] = {
    "CTA_INV",      "CTA_INV_BO",  "CTA_INV_BONE",    "CTA_INV_LE",      "CTA_INV_CO",      "CTA_EXCR",
    "CTA_MEJORADB", "CTA_VALDB",   "CTA_DISMICR",     "CTA_DISCR",       "CTA_BNINSDB",     "CTA_BNINSCR",
    "CTA_BNPERDDB", "CTA_BNPERCR", "CTA_ORDENDONADB", "CTA_ORDENDONACR", "CTA_ORDSINIESDB", "CTA_ORDSINIESCR"};
// Number of columns SentenciaLineas selects before the accounts: TIPOMOV is 0, BODEGA is 14, and
// CTA_INV, the first of kCuentas, is 15.
constexpr int kColumnasLinea = 15;

// A null column gives a default TCuenta; converting it directly would turn it into account id 0.
TCuenta Cuenta(const QVariant& v) {
    return v.isNull() ? TCuenta{} : TCuenta{v.toInt()};
}

// The argument of `c` is the position in kCuentas, shifted past the line's own columns: c(10)
// reads column 25, CTA_BNINSDB. Inserting an account in the middle of kCuentas shifts the ones
// after it and needs the same change here.
TCuentasMovimiento CuentasDe(const QVariantList& v) {
    const auto c = [&v](int i) { return Cuenta(v.at(kColumnasLinea + i)); };
    return {.Inventario = {.CTA_INV = c(0),
                           .CTA_INV_BO = c(1),
                           .CTA_INV_BONE = c(2),
                           .CTA_INV_LE = c(3),
                           .CTA_INV_CO = c(4),
                           .CTA_EXCR = c(5),
                           .CTA_MEJORADB = c(6),
                           .CTA_VALDB = c(7),
                           .CTA_DISMICR = c(8),
                           .CTA_DISCR = c(9)},
            .CTA_BNINSDB = c(10),
            .CTA_BNINSCR = c(11),
            .CTA_BNPERDDB = c(12),
            .CTA_BNPERCR = c(13),
            .CTA_ORDENDONADB = c(14),
            .CTA_ORDENDONACR = c(15),
            .CTA_ORDSINIESDB = c(16),
            .CTA_ORDSINIESCR = c(17)};
}

// The lines' tables and conditions, shared by the count and the read: posted documents of the
// month, lines marked accounted (by account code also every exit confirmation's), of the checked
// kinds; by account code only the lines with an origin service.
// With `grupo`, the balance row of the month and its accounting group joined too.
TSentencia Desde(TGlobalC& global, const TOpcionesMovimiento& o, TInformeMovimientos informe, bool grupo) {
    const bool porCodigo = informe == TInformeMovimientos::PorCodigoContable;
    const int ano = global.AnoTrabajo.toInt();
    // The month is a half-open range, so times on the last day are included: March 2024 runs from
    // 1 March 00:00 to before 1 April 00:00, and December ends at 1 January of the next year.
    const QDate primero(ano, qBound(1, o.mes, 12), 1);
    TSentencia s;
    s.agregar(QStringLiteral(" FROM TRANSA t INNER JOIN DETRANSA d ON d.TRANSAID = t.TRANSAID"
                             " INNER JOIN MATERIAL m ON m.MATID = d.MATID ") +
              (porCodigo ? QStringLiteral("INNER") : QStringLiteral("LEFT")) +
              QStringLiteral(" JOIN SERVICIO se ON se.SERVICIOID = d.ORIGEN"));
    // Left joins keep a line whose asset has no balance row or group; its accounts are then null.
    // The month is compared as two-digit text, 3 as "03". These values are added before the dates
    // because their question marks come first in the text.
    if (grupo)
        s.agregar(QStringLiteral(" LEFT JOIN SALAJUSTES s ON s.MATID = d.MATID AND s.ANO = ? AND s.MES = ?"
                                 " LEFT JOIN GCMAT g ON g.GCMATID = s.GCMATID"),
                  {ano, QStringLiteral("%1").arg(o.mes, 2, 10, QLatin1Char('0'))});
    s.agregar(QStringLiteral(" WHERE t.FECHA >= ? AND t.FECHA < ? AND t.FECHASENTAD IS NOT NULL"),
              {QDateTime(primero, QTime(0, 0)), QDateTime(primero.addMonths(1), QTime(0, 0))});
    s.y(porCodigo ? QStringLiteral("(d.CONTABILIZADO = 'S' OR t.TIPOMOV = 'CS')")
                  : QStringLiteral("d.CONTABILIZADO = 'S'"));
    // Each kind gets its own question mark, so three kinds give "IN (?,?,?)". With no kind given
    // the condition is left out and every kind passes.
    if (!o.tipos.isEmpty()) {
        QStringList marcas;
        QVariantList tipos;
        for (const QString& tipo : o.tipos)
            marcas << QStringLiteral("?"), tipos << tipo;
        s.y(QStringLiteral("t.TIPOMOV IN (") + marcas.join(u',') + QStringLiteral(")"), tipos);
    }
    return s;
}

// Only an "S", blanks aside, counts as yes; null, empty and lower case "s" are no.
bool Si(const QVariant& v) {
    return v.toString().trimmed() == u"S";
}

struct TCuentaPlan {
    QString codigo, nombre;
};

// Adds the amounts of a line's movements to the rows.
class TAcumulador {
public:
    TAcumulador(const TOpcionesMovimiento& o, TInformeMovimientos informe)
        : m_opciones(o), m_porCodigo(informe == TInformeMovimientos::PorCodigoContable) {}

    // Adds one movement to its row, creating the row if needed. By account the key is the account
    // code; by account code without detail it is the code plus the movement, so "EN", prefix "A"
    // and number "15" add up under "ENA15". By account code with detail nothing is looked up and
    // each movement gets its own row. When rows are shared, the texts come from the first line
    // seen and later lines change only the amounts.
    void Agregar(const TCuentaPlan& cuenta, const TMovimientoCuenta& mov, const QVariantList& v) {
        const QString movimiento = v.at(0).toString() + v.at(2).toString() + v.at(3).toString();
        TFilaMovimiento* fila = nullptr;
        if (!m_opciones.detallar || !m_porCodigo) {
            // The control character between the parts keeps different pairs apart: without it,
            // account "11" with "2X" and account "112" with "X" would share a key.
            const QString clave = m_porCodigo
                                      ? cuenta.codigo.trimmed().toUpper() + u'\x1f' + movimiento.trimmed().toUpper()
                                      : cuenta.codigo.trimmed();
            const auto i = m_indice.constFind(clave);
            // A new key is stored with the current size of the list, which is the position the row
            // takes when it is appended below.
            if (i != m_indice.constEnd())
                fila = &m_filas[*i];
            else
                m_indice.insert(clave, int(m_filas.size()));
        }
        if (!fila) {
            TFilaMovimiento nueva{.codigo = cuenta.codigo, .nombre = cuenta.nombre};
            if (m_porCodigo) {
                nueva.movimiento = movimiento;
                nueva.detalle = v.at(4).toString().left(44);
                if (m_opciones.detallar) {
                    nueva.codigoactivo = v.at(12).toString();
                    nueva.desmat = v.at(13).toString().left(44);
                }
            }
            m_filas.append(std::move(nueva));
            fila = &m_filas.last();
        }
        // An amount stays unset until its first movement, so a row with no income differs from one
        // whose income is 0. Movements of 100 and then 50 leave 150.
        std::optional<double>& monto = mov.Ingreso ? fila->ingreso : fila->egreso;
        monto = monto.value_or(0) + mov.Valor;
    }

    // Callable only on an expiring accumulator, because it moves the rows out and the sort makes
    // the positions in m_indice wrong.
    QList<TFilaMovimiento> Filas() && {
        const bool porMovimiento = m_porCodigo && m_opciones.detallar;
        // The stable sort keeps reading order among equals: without detail, the movements of an
        // account stay in the order they were first met; with detail, only the lines of the same
        // movement do.
        std::stable_sort(m_filas.begin(), m_filas.end(),
                         [porMovimiento](const TFilaMovimiento& a, const TFilaMovimiento& b) {
                             if (a.codigo != b.codigo)
                                 return a.codigo < b.codigo;
                             return porMovimiento && a.movimiento < b.movimiento;
                         });
        return std::move(m_filas);
    }

private:
    // Held by reference, so the options must outlive the accumulator.
    const TOpcionesMovimiento& m_opciones;
    bool m_porCodigo;
    QList<TFilaMovimiento> m_filas;
    // Key to position in m_filas. Positions are kept instead of pointers because appending may
    // move the rows.
    QHash<QString, int> m_indice;
};

} // namespace

TSentencia SentenciaLineas(TGlobalC& global, const TOpcionesMovimiento& o, TInformeMovimientos informe) {
    QStringList cuentas;
    for (const char* c : kCuentas)
        cuentas << QStringLiteral("g.") + QString::fromLatin1(c);
    TSentencia lineas{QStringLiteral("SELECT t.TIPOMOV, t.TIPOSAL, t.CODPREFIJO, t.NUMERO, t.DETALLE,"
                                     " t.IMPLEMENTACION, d.COSTOU, d.LEASING, d.ORIGEN, d.REINTEGRADO, d.MEJORA,"
                                     " m.REINTEGRADO, m.CODIGO, m.DESMAT, se.BODEGA, ") +
                      cuentas.join(QStringLiteral(", "))};
    lineas.agregar(Desde(global, o, informe, true));
    // This order decides which line is first in a shared row, and so which detail text the row
    // shows.
    lineas.agregar(QStringLiteral(" ORDER BY t.FECHA, t.TRANSAID, d.DETRANSAID"));
    return lineas;
}

// Answers nullopt after a database error in the reads, already shown to the user, and an empty
// list when nothing matched; callers must tell the two apart.
std::optional<QList<TFilaMovimiento>> Filas(TGlobalC& global, const TOpcionesMovimiento& o,
                                            TInformeMovimientos informe) {
    const QString bodegaCodigo = global.LeeVariable(QStringLiteral("GAF_SERBODEGA"));
    const QString bodega = bodegaCodigo.isEmpty()
                               ? QString()
                               : global.BuscarCampo(bodegaCodigo, QStringLiteral("SERVICIO"),
                                                    QStringLiteral("SERVICIOID"), QStringLiteral("CODSERVI"));
    const bool cuentaOrden = global.LeeVariable(QStringLiteral("GENTREGACOMOCTAORD")).trimmed() == u"S";
    TAcumulador acumulador(o, informe);
    try {
        // The count only sizes the progress run; it skips the balance and group joins, which
        // filter nothing.
        TSentencia cuenta{QStringLiteral("SELECT COUNT(*)")};
        cuenta.agregar(Desde(global, o, informe, false));
        int total = 0;
        LeerFilas(global, cuenta, [&total](const QVariantList& v) { total = v.at(0).toInt(); });
        interaction::ProgressRun progreso(QStringLiteral("Recalculando Movimientos"),
                                          QStringLiteral("Recalculando Movimientos"), total);
        // The chart of accounts is loaded once, so resolving each movement's account needs no
        // further query.
        QHash<int, TCuentaPlan> plan;
        LeerFilas(global, {QStringLiteral("SELECT PUCID, CODIGO, NOMBRE FROM PLANCUENTAS")},
                  [&plan](const QVariantList& v) {
                      plan.insert(v.at(0).toInt(), {v.at(1).toString(), v.at(2).toString()});
                  });
        const TSentencia lineas = SentenciaLineas(global, o, informe);
        // -1 stands for no storeroom found, so that a missing setting does not turn into id 0.
        const int bodegaId = bodega.isEmpty() ? -1 : bodega.toInt();
        int leidas = 0;
        LeerFilas(global, lineas, [&](const QVariantList& v) {
            // The line's own mark has three states: empty is passed on as unset, "S" as true and
            // other text as false. The asset's mark, read from column 11, has only yes and no.
            const QString reintegradoLinea = v.at(9).toString().trimmed();
            const TLineaMovimiento linea{.TipoMov = v.at(0).toString(),
                                         .TipoSal = v.at(1).toString(),
                                         .Leasing = v.at(7).toString(),
                                         .OrigenBodegaPrincipal = !v.at(8).isNull() && v.at(8).toInt() == bodegaId,
                                         .OrigenTipoBodega = Si(v.at(14)),
                                         .ReintegradoLinea = reintegradoLinea.isEmpty()
                                                                 ? std::optional<bool>{}
                                                                 : std::optional<bool>{reintegradoLinea == u"S"},
                                         .ReintegradoActivo = Si(v.at(11)),
                                         .Mejora = Si(v.at(10)),
                                         .Implementacion = Si(v.at(5)),
                                         .EntregaCuentaOrden = cuentaOrden,
                                         // An empty cost counts as nothing.
                                         .Monto = v.at(6).isNull() ? 0.0 : v.at(6).toDouble(),
                                         .Grupo = CuentasDe(v)};
            // One line can move several accounts. Each is checked separately, so a movement whose
            // account is not in the chart or is outside the requested range is dropped while the
            // others still count.
            for (const TMovimientoCuenta& mov : MovimientosLinea(linea, informe)) {
                const auto c = plan.constFind(mov.Cuenta);
                if (c != plan.constEnd() && CuentaEnRango(c->codigo, o))
                    acumulador.Agregar(*c, mov, v);
            }
            // Progress moves every 256 lines to keep its cost low, and once more after the loop:
            // 700 lines give 256, 512 and 700.
            if (++leidas % 256 == 0)
                progreso.moveTo(leidas, QStringLiteral("Recalculando Movimientos"));
        });
        progreso.moveTo(leidas, QStringLiteral("Recalculando Movimientos"));
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
        return std::nullopt;
    }
    return std::move(acumulador).Filas();
}

bool Imprimir(TGlobalC& global, const TOpcionesMovimiento& o, TInformeMovimientos informe,
              const QList<TFilaMovimiento>& filas, const TDestinoReporte& destino) {
    const bool porCodigo = informe == TInformeMovimientos::PorCodigoContable;
    report::MemoryDataSource datos({QStringLiteral("codigo"), QStringLiteral("nombre"), QStringLiteral("movimiento"),
                                    QStringLiteral("detalle"), QStringLiteral("codigoactivo"), QStringLiteral("desmat"),
                                    QStringLiteral("ingreso"), QStringLiteral("egreso")});
    // An unset amount goes to the report as a null value, not as 0.
    const auto monto = [](const std::optional<double>& m) { return m ? QVariant(*m) : QVariant(); };
    // The values must follow the order of the field names given to `datos` above.
    for (const TFilaMovimiento& f : filas)
        datos.append(
            {f.codigo, f.nombre, f.movimiento, f.detalle, f.codigoactivo, f.desmat, monto(f.ingreso), monto(f.egreso)});
    // The detail option matters only by account code; the report by account has a single layout.
    const QString archivo = !porCodigo ? kLayoutMovimiento : o.detallar ? kLayoutCodigoDetalle : kLayoutCodigo;
    return ImprimirArchivoReporte(global, ImpresionMovimiento(archivo), {{QStringLiteral("Data"), &datos}},
                                  VariablesMovimiento(global, o, kTitulo, datos), destino);
}

} // namespace UDatosMovimientosCuenta
