/*
 * Lists assets by the person responsible for them, either from the balance rows of the working
 * period or from each asset's last movement up to a cut-off date. Sentencia chooses between the
 * two statements, and both add the filters of Condiciones, which depends on the table aliases m,
 * s, gm, t and se being the same in each. Abrir loads the rows into the shared QGeneral dataset
 * and Imprimir prints them, so Abrir must run first with the same options. ClaveOrden feeds both
 * the SQL order and the client order.
 */
#include "reports/U_DatosArtxRespons.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/data/ClientDataSet.h"
#include "platform/interaction/Service.h"
#include "platform/report/DataSource.h"
#include "reports/U_InventarioBienes.h"

#include <memory>

namespace UDatosArtxRespons {

// Corte parses the same text again without testing it, so a listing with a cut-off date needs this
// check to have passed beforehand.
bool FechaCorteValida(const QString& texto) {
    if (FechaDe(texto).isValid())
        return true;
    interaction::service().warning(QStringLiteral("Formato de Fecha Incorrecto!!!"));
    return false;
}

namespace {

QVariant IdDe(TGlobalC& global, const QString& codigo, const char* tabla, const char* id) {
    const QString valor =
        global.BuscarCampo(codigo, QString::fromLatin1(tabla), QString::fromLatin1(id), QStringLiteral("CODIGO"));
    // An unknown code becomes a null. An SQL comparison with null is never true, so a mistyped
    // city or zone gives an empty listing instead of an unfiltered one.
    return valor.isEmpty() ? QVariant() : QVariant(valor.toInt());
}

// The conditions both listings share, in their order; `corte` adds to the warehouse condition
// that the document's service is not a warehouse.
void Condiciones(TSentencia& s, TGlobalC& global, const TOpciones& o, bool corte) {
    const TCondicionesReporte c(global, o.comunes);
    const int ano = global.AnoTrabajo.toInt();
    const int mes = global.PeriodoActual().toInt();
    const QDate ultimo = TLib::UltimoDiaMes(mes, ano);
    // Opens the WHERE clause that the conditions below extend, so it has to stay first. It also
    // keeps the asset coded '00' out of both listings.
    s.agregar(QStringLiteral(" WHERE m.CODIGO <> '00'"));
    c.Permitidos(s);
    TCondicionesReporte::EnElMes(s, ano, mes, {.compra = true, .baja = false, .inicio = true});
    TCondicionesReporte::Rango(s, QStringLiteral("m.CODIGO"), o.comunes.articuloIni, o.comunes.articuloFin);
    TCondicionesReporte::Rango(s, QStringLiteral("gm.CODIGO"), o.comunes.grupoIni, o.comunes.grupoFin, true);
    // With this option both bounds are applied exactly as given. An asset without a responsible
    // has a null NIT here and fails the comparison.
    if (o.ambosLimites)
        s.y(QStringLiteral("t.NIT >= ? AND t.NIT <= ?"), {o.responsableIni, o.responsableFin});
    else
        TCondicionesReporte::Rango(s, QStringLiteral("t.NIT"), o.responsableIni, o.responsableFin, true);
    if (const QString ciudad = o.ciudad.trimmed(); !ciudad.isEmpty())
        s.y(QStringLiteral("t.CIUDADLAB = ?"), {IdDe(global, ciudad, "CIUDANE", "CIUDANEID")});
    if (const QString zona = o.zona.trimmed(); !zona.isEmpty())
        s.y(QStringLiteral("t.ZONAID = ?"), {IdDe(global, zona, "ZONAS", "ZONAID")});
    if (!(o.todos && o.mostrarBajas))
        s.y(QStringLiteral("COALESCE(m.FEC_BAJA, ?) > ?"),
            {QDateTime(ultimo.addYears(1), QTime(0, 0)), QDateTime(ultimo, QTime(0, 0))});
    if (o.todos)
        return;
    if (!o.incluirBodega) {
        // When the variable is blank, "-1" takes its place as the code to leave out. Assets with
        // no service are dropped as well, because their CODSERVI is null and the comparison is not
        // true for them.
        QString bodega = global.LeeVariable(QStringLiteral("GAF_SERBODEGA")).trimmed();
        if (bodega.isEmpty())
            bodega = QStringLiteral("-1");
        s.y(QStringLiteral("s.ENSERVICIO = 'S' AND se.CODSERVI <> ?"), {bodega});
        if (corte)
            s.y(QStringLiteral("COALESCE(se.BODEGA, 'N') = 'N'"));
    }
    // An asset with an exclusion date of any value is left out unless the option asks for it.
    if (!o.incluirExcluidos)
        s.y(QStringLiteral("m.FECEXCLUSION IS NULL"));
}

QString OrdenSentencia(const TOpciones& o) {
    QStringList columnas;
    // Turns the key into qualified columns: "CODSERVI,CODIGO" becomes "se.CODSERVI, m.CODIGO".
    // Whatever is not CODSERVI is taken from MATERIAL, so a key column from another table would
    // need its own case.
    for (const QString& c : ClaveOrden(o).split(u','))
        columnas << (c == u"CODSERVI" ? QStringLiteral("se.") : QStringLiteral("m.")) + c;
    return columnas.join(QStringLiteral(", "));
}

// The net value up to the working period: the purchase value with the valuations, inflation
// adjustments, devaluations, depreciation, its adjustment and impairment the balance row carries
// forward from the asset's opening amounts and earlier months, and its month's own.
QString Neto(const QString& columnaValor) {
    // Each concept has two columns, the carried amount with the prefix SA and the month's own.
    // "AUMENTO" gives COALESCE(s.SAAUMENTO, 0) + COALESCE(s.AUMENTO, 0), so a null in either does
    // not make the whole sum null.
    const auto acumulado = [](const char* columna) {
        return QStringLiteral("COALESCE(s.SA%1, 0) + COALESCE(s.%1, 0)").arg(QString::fromLatin1(columna));
    };
    // The subtracted pairs need their parentheses, or the month's part would be added back. With a
    // value of 1000, increases of 0 + 100, decreases of 50 + 0 and depreciation of 300 + 25, the
    // result is 1000 + 100 - 50 - 325 = 725.
    return QStringLiteral("COALESCE(s.") + columnaValor + QStringLiteral(", 0) + ") + acumulado("AUMENTO") +
           QStringLiteral(" + ") + acumulado("AJUSTEXINF") + QStringLiteral(" - (") + acumulado("DISMINUCION") +
           QStringLiteral(") - (") + acumulado("DEPRECIACION") + QStringLiteral(") - (") + acumulado("AJUSTEADEP") +
           QStringLiteral(") - (") + acumulado("DETERIORO") + QStringLiteral(") NETO");
}

TSentencia Periodo(TGlobalC& global, const TOpciones& o) {
    const TCondicionesReporte c(global, o.comunes);
    TSentencia s;
    // The inner join leaves out assets with no balance row in the working month. The left joins
    // keep those without group, responsible or service, though a later filter on those tables can
    // still drop them. The year and month are bound here, ahead of the values of Condiciones, in
    // the order of their placeholders.
    s.agregar(QStringLiteral("SELECT t.NIT, t.NOMBRE, se.CODSERVI, se.NOMSERVI, ") +
                  ColumnasBien(c.ColumnaValor(), o.descripcion, true) + QStringLiteral(", s.*, ") +
                  ColumnasValorizacion() + QStringLiteral(", m.PRINCIPAL") +
                  (o.valorNeto ? QStringLiteral(", ") + Neto(c.ColumnaValor()) : QString()) + QStringLiteral(" FROM ") +
                  c.Tabla() +
                  QStringLiteral(" s INNER JOIN MATERIAL m ON m.MATID = s.MATID AND s.ANO = ? AND s.MES = ?"
                                 " LEFT JOIN GRUPMAT gm ON gm.GRUPMATID = m.GRUPMATID"
                                 " LEFT JOIN TERCEROS t ON t.TERID = s.RESPONSABLE"
                                 " LEFT JOIN SERVICIO se ON se.SERVICIOID = s.SERVICIOID"),
              {global.AnoTrabajo.toInt(), global.PeriodoActual()});
    Condiciones(s, global, o, false);
    // The employee filter and the one on CONFIRMABAJA belong to this listing only; the cut-off
    // listing does not apply them.
    if (o.soloEmpleados)
        s.y(QStringLiteral("t.EMPLEADO = 'S'"));
    // A null CONFIRMABAJA counts as blank and is kept along with 'N'.
    if (!o.incluirBajaConfirmada)
        s.y(QStringLiteral("COALESCE(m.CONFIRMABAJA, '') IN ('N', '')"));
    // NIT leads so that the rows of one responsible stay together.
    s.agregar(QStringLiteral(" ORDER BY t.NIT, ") + OrdenSentencia(o));
    return s;
}

// Each asset's latest movement line, of any document posted or pending, decides its service and
// responsible when that document is of a moving kind dated on or before the cut-off date.
TSentencia Corte(TGlobalC& global, const TOpciones& o) {
    const TCondicionesReporte c(global, o.comunes);
    const QDate corte = FechaDe(o.fechaCorte);
    TSentencia s;
    // Latest means the highest DETRANSAID, not the latest date. The line is picked before its
    // document's date and kind are tested, and the inner joins drop the assets whose line fails or
    // that have none. Service and responsible come from that document, while the location, value
    // and condition still come from the working period's balance row.
    s.agregar(QStringLiteral("SELECT t.NIT, t.NOMBRE, m.MATID, se.CODSERVI, se.NOMSERVI, m.CODIGO, m.DESMAT, "
                             "m.FECCOMPRA, m.MARCA, m.MODELO, m.SERIAL, m.SERIAL2, m.RECURSO, m.TADQUISICION, "
                             "m.CODBARRAS, m.TIPOBIEN, s.UBICACIONID, s.") +
                  c.ColumnaValor() +
                  QStringLiteral(" VALORCOMP, m.NROCOMPRA, CASE s.ESTADO WHEN 'B' THEN 'BUENO' WHEN 'R' THEN "
                                 "'REGULAR' ELSE 'MALO' END ESTADO, ") +
                  ColumnasValorizacion() +
                  QStringLiteral(" FROM MATERIAL m"
                                 " INNER JOIN (SELECT d.MATID, MAX(d.DETRANSAID) DETRANSAID FROM DETRANSA d"
                                 " GROUP BY d.MATID) ul ON ul.MATID = m.MATID"
                                 " INNER JOIN DETRANSA d ON d.DETRANSAID = ul.DETRANSAID"
                                 " INNER JOIN TRANSA tr ON tr.TRANSAID = d.TRANSAID AND tr.FECHA < ?"
                                 " AND tr.TIPOMOV IN ('SA', 'EN', 'TR', 'RE', 'TB', 'CR', 'RB')"
                                 " LEFT JOIN SERVICIO se ON se.SERVICIOID = tr.DESTINO"
                                 " LEFT JOIN TERCEROS t ON t.TERID = tr.RECIBE"
                                 " LEFT JOIN ") +
                  c.Tabla() +
                  QStringLiteral(" s ON s.MATID = m.MATID AND s.ANO = ? AND s.MES = ?"
                                 " LEFT JOIN GRUPMAT gm ON gm.GRUPMATID = m.GRUPMATID"),
              {QDateTime(corte.addDays(1), QTime(0, 0)), global.AnoTrabajo.toInt(), global.PeriodoActual()});
    // The three values above match the placeholders in the joins, so the conditions must be added
    // after them. The date bound is the day after the cut-off: for 31/03/2024 it is "before
    // 01/04/2024 00:00", which takes in movements at any hour of the 31st.
    Condiciones(s, global, o, true);
    // This is not the order of the printed list, which comes from OrdenCliente when Abrir opens
    // the rows.
    s.agregar(QStringLiteral(" ORDER BY m.MATID"));
    return s;
}

} // namespace

TSentencia Sentencia(TGlobalC& global, const TOpciones& o) {
    return o.conFecha ? Corte(global, o) : Periodo(global, o);
}

QString ClaveOrden(const TOpciones& o) {
    // Component detail forces the order by code, even if the order by service was chosen; the
    // description is used when none of the three is set.
    if (o.comunes.detallarComponentes || o.ordenarCodigo)
        return QStringLiteral("CODIGO");
    return o.ordenarServicio ? QStringLiteral("CODSERVI,CODIGO") : QStringLiteral("DESMAT");
}

QString OrdenCliente(const TOpciones& o) {
    // The client order separates columns with semicolons: "CODSERVI,CODIGO" becomes
    // "NIT;CODSERVI;CODIGO".
    return QStringLiteral("NIT;") + QString(ClaveOrden(o)).replace(u',', u';');
}

QString Filtros(TGlobalC& global, const TOpciones& o) {
    const QString seis(6, u' ');
    const QString ciudad = o.ciudad.trimmed(), zona = o.zona.trimmed();
    // Finds the name for a code. A code that is not found leaves nothing after the dash in the
    // filter text.
    const auto nombre = [&global](const QString& codigo, const char* tabla) {
        return global
            .BuscarCampo(codigo, QString::fromLatin1(tabla), QStringLiteral("NOMBRE"), QStringLiteral("CODIGO"))
            .trimmed();
    };
    return QStringLiteral("Responsable: ") + TextoRango(o.responsableIni, o.responsableFin, QStringLiteral("Todos ")) +
           seis + QStringLiteral("Bienes: ") + TextoRango(o.comunes.articuloIni, o.comunes.articuloFin) + seis +
           (ciudad.isEmpty()
                ? QStringLiteral("Ciudad: Todas")
                : QStringLiteral("Ciudad: ") + ciudad + QStringLiteral(" - ") + nombre(ciudad, "CIUDANE")) +
           seis +
           (zona.isEmpty() ? QStringLiteral("Zonas: Todas")
                           : QStringLiteral("Zona: ") + zona + QStringLiteral(" - ") + nombre(zona, "ZONAS"));
}

bool Abrir(TGlobalC& global, const TOpciones& o) {
    // Both listings are put in the same client order here, whatever ORDER BY their statement has.
    return AbrirReporte(global.Datos().QGeneral, Sentencia(global, o), OrdenCliente(o));
}

report::VariableHandler Variables(TGlobalC& global, const TOpciones& o, const report::DataSource& filas) {
    // The title follows the table the options select: anything other than SALAJUSTES counts as the
    // NIIF book.
    const bool niif = TCondicionesReporte(global, o.comunes).Tabla() != u"SALAJUSTES";
    // The inventory variables and the handler below share this one object. Shared ownership keeps
    // it alive after this function returns, for as long as the handler exists.
    auto fichas = std::make_shared<TFichasInventario>(global);
    const TVariablesReporte reporte =
        VariablesInventario(global,
                            niif ? QStringLiteral("INVENTARIO NIIF DE BIENES POR RESPONSABLE ")
                                 : QStringLiteral("INVENTARIO DE BIENES POR RESPONSABLE "),
                            Filtros(global, o), o.caracteristicas, {.serial2 = true, .saltoUbicacion = false}, fichas);
    // Counted once, when the handler is built, so QGeneral must already be open.
    const int filasListado = global.Datos().QGeneral.recordCount();
    const QString inicio = o.responsableIni.trimmed();
    // The name and the NIT are those of the start bound alone, even when the range covers several
    // people. If the bound is blank or unknown they are empty, and the labels that use them
    // disappear too.
    const QString nombreResponsable =
        global.BuscarCampo(inicio, QStringLiteral("TERCEROS"), QStringLiteral("NOMBRE"), QStringLiteral("NIT"));
    const QString nitResponsable =
        global.BuscarCampo(inicio, QStringLiteral("TERCEROS"), QStringLiteral("NIT"), QStringLiteral("NIT"));
    // The options are copied, but `global` and `filas` are references and must outlive the
    // handler.
    report::VariableHandler propias = [&global, o, fichas, &filas, nombreResponsable, nitResponsable,
                                       filasListado](const QString& nombre) -> std::optional<QVariant> {
        const QString n = nombre.toLower();
        if (n == u"chkvalorneto")
            return o.valorNeto ? QStringLiteral("S") : QStringLiteral("N");
        if (n == u"vfechcorte")
            return o.conFecha ? QStringLiteral(" Fecha de Corte : ") + o.fechaCorte : QString();
        if (n == u"vvaldesval")
            return o.valorizaciones;
        if (n == u"vnewpage")
            return o.hoja;
        if (n == u"vdescrip")
            return o.descripcion;
        if (n == u"vanoactual")
            return global.AnoTrabajo;
        if (n == u"vperiodoactual")
            return global.PeriodoActual();
        if (n == u"vubicacion") {
            // If the open rows lack the column, the answer is an empty text and no lookup is made.
            const int f = filas.fieldIndex(QStringLiteral("UBICACIONID"));
            return f < 0 ? QString() : fichas->Ubicacion(filas.value(f));
        }
        if (n == u"vrecordcount")
            return filasListado;
        if (n == u"vnomrespons")
            return nombreResponsable.isEmpty() ? QString() : QStringLiteral("Nombre:  ") + nombreResponsable;
        if (n == u"vnitrespons")
            return nitResponsable.isEmpty() ? QString() : QStringLiteral("Cédula:  ") + nitResponsable;
        // Nothing is returned for a name not handled here, which is different from an empty text,
        // a real answer.
        return std::nullopt;
    };
    return VariablesComunes(global, o.comunes, reporte, filas, std::move(propias));
}

bool Imprimir(TGlobalC& global, const TOpciones& o, bool vista, const TDestinoReporte& destino) {
    TDatasetReporte filas(global.Datos().QGeneral);
    // Both sources stand on the same QGeneral rows, the second built over the first, so `filas`
    // must be declared before it. Both have to live until the print call returns.
    TFilaActual detalle(filas);
    // Wraps the destination so that a print without `vista` always has one to call: the caller's
    // if given, otherwise one that accepts the prepared report and does nothing. It holds
    // `destino` by reference, so it is valid only during this call.
    const TDestinoReporte sinVista = [&destino](const report::PreparedReport& preparado) {
        return destino ? destino(preparado) : true;
    };
    return ImprimirArchivoReporte(
        global, {.archivo = kLayout, .nombre = QStringLiteral("Resumen de Bienes por Responsable ") + kLayout},
        {{QStringLiteral("Data"), &filas}, {QStringLiteral("Detalle"), &detalle}}, Variables(global, o, filas),
        vista ? TDestinoReporte() : sinVista);
}

} // namespace UDatosArtxRespons
