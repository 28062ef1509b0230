/*
 * Compares the assets the books hold in a month with the lines counted in it, and prints the
 * result. SentenciasFaltantes builds the two queries, LeerTenidos and LeerContados turn them into
 * rows of one type, and FilasFaltantes merges them by MATID: a held asset starts as FALTANTE and
 * becomes CONTADO when counted, while a counted one that is not held is a SOBRANTE.
 * ImprimirFaltantes hands the sorted rows to the report. The filter's codes are resolved to ids
 * first, because the queries take a null id as no filter.
 */
#include "operations/U_DatosRepInvFaltantes.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/db/Attachment.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "platform/report/DataSource.h"
#include "platform/report/PreparedReport.h"
#include "reports/U_MarcoReporte.h"

#include <QDate>
#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <tuple>

namespace {

QDateTime InicioDia(const QDate& d) {
    return QDateTime(d, QTime(0, 0));
}

// The month's bounds and the defaults of the empty disposal and exclusion dates.
struct TMes {
    int mes = 1, ano = 0;
    QDate primero, ultimo, siguiente, porDefecto;
};

// All dates derive from the first day, so QDate settles month lengths and leap years: for 2 and
// 2024, ultimo is 29 February, siguiente 1 March and porDefecto 31 March. For 12 and 2024,
// porDefecto is 31 December 2025.
TMes Mes(int mes, int ano) {
    TMes m{.mes = mes, .ano = ano};
    m.primero = QDate(ano, mes, 1);
    m.ultimo = m.primero.addMonths(1).addDays(-1);
    m.siguiente = m.primero.addMonths(1);
    // Through November the last day of the next month; for December the last day of the next year.
    m.porDefecto = mes < 12 ? m.siguiente.addMonths(1).addDays(-1) : QDate(ano + 1, 12, 31);
    return m;
}

// The held-asset conditions every reading of the books shares: not the system's asset, already
// started by the month, in stock and bought by the month's end.
void CondicionesLibros(TSentencia& s, const TMes& m) {
    s.y(QStringLiteral("m.CODIGO <> '00'"));
    // With ANOINI 2024 and MESINI 05 the asset is left out in April 2024 and taken from May on.
    // MESINI is text, so a blank is turned into 0 before the cast, which an empty string would
    // fail, and counts as already started.
    s.y(QStringLiteral("(COALESCE(m.ANOINI, 0) < ? OR (COALESCE(m.ANOINI, 0) = ? AND CAST(COALESCE(NULLIF(TRIM("
                       "m.MESINI), ''), '0') AS INTEGER) <= ?))"),
        {m.ano, m.ano, m.mes});
    s.y(QStringLiteral("m.EXISTENCIA > 0"));
    // A missing purchase date is read as the month's first day, which is within the bound, so it
    // does not exclude the asset.
    s.y(QStringLiteral("COALESCE(m.FECCOMPRA, ?) <= ?"), {InicioDia(m.primero), InicioDia(m.ultimo)});
}

// The month's posted count lines, of the service's or the responsible's counts when one is given.
void CondicionesConteos(TSentencia& s, const TMes& m, const QVariant& servicioId, const QVariant& terId) {
    s.y(QStringLiteral("f.FECASENTAD IS NOT NULL"));
    // The upper bound is midnight of the next month's first day and is itself excluded, so a count
    // made at any hour of the last day is included.
    s.y(QStringLiteral("f.FECHA >= ? AND f.FECHA < ?"), {InicioDia(m.primero), InicioDia(m.siguiente)});
    // When both ids are given the service alone filters. The held assets are filtered in the same
    // order below, and the two must agree for the comparison to cover the same place.
    if (!servicioId.isNull())
        s.y(QStringLiteral("f.SERVICIOID = ?"), {servicioId});
    else if (!terId.isNull())
        s.y(QStringLiteral("f.RESPONS = ?"), {terId});
}

QString Texto(const db::Statement& q, int i) {
    return q.asString(i).trimmed();
}

// The id and name of the row of the code; a null id when none has it.
std::pair<QVariant, QString> IdNombre(db::Attachment& base, const QString& consulta, const QString& codigo) {
    db::Statement q(base, consulta);
    q.bind(codigo);
    q.execute();
    // Starts with a null id, which the caller takes as a code that does not exist; just the first
    // row is read.
    std::pair<QVariant, QString> r;
    if (q.next())
        r = {q.value(0), Texto(q, 1)};
    q.close();
    return r;
}

// The order is that of the values ImprimirFaltantes appends for each row, so a column added here
// needs its value at the same place there.
const char* const kColumnasFaltantes[] = {"CODIGO",      "MATID",      "DESMAT",      "SERIAL",        "PLACACODBARRAS",
                                          "RESPACT",     "NOMRESPACT", "SERVICIOAC",  "NOMSERVICIOAC", "ESTADO",
                                          "OBSERVACION", "SERVICIO",   "NOMSERVICIO", "RESPON",        "NOMRESPON"};

} // namespace

// Ejecutar binds the values by position, so they must be added in the order of the ? markers: the
// join's month and year first, then those of each condition. The month goes as two-digit text, 5
// as 05, and the year as a number.
TSentenciasFaltantes SentenciasFaltantes(TGlobalC& global, const TFiltroFaltantes& filtro, const QVariant& servicioId,
                                         const QVariant& terId) {
    db::Attachment& base = global.Datos().BDActual;
    const TMes m = Mes(filtro.mes, global.AnoTrabajo.toInt());
    TSentenciasFaltantes r;
    // The assets the books hold in the month.
    r.tenidos =
        TSentencia{QStringLiteral("SELECT m.CODIGO, m.MATID, m.DESMAT, m.SERIAL, m.PLACACODBARRAS, t.NIT, t.NOMBRE, "
                                  "serv.CODSERVI, serv.NOMSERVI FROM MATERIAL m INNER JOIN SALAJUSTES s ON (s.MATID = "
                                  "m.MATID AND s.MES = ? AND s.ANO = ?) INNER JOIN GCMAT g ON g.GCMATID = s.GCMATID "
                                  "INNER JOIN SERVICIO serv ON serv.SERVICIOID = s.SERVICIOID INNER JOIN TERCEROS t ON "
                                  "t.TERID = s.RESPONSABLE WHERE 1 = 1"),
                   {QStringLiteral("%1").arg(m.mes, 2, 10, QLatin1Char('0')), m.ano}};
    TSentencia& tenidos = r.tenidos;
    CondicionesLibros(tenidos, m);
    // The condition is added only when the user has groups listed; an empty list means no
    // restriction by group.
    if (!TLib::GruposPermitidos(base, global.UsuarioId, global.UsuarioNombre).isEmpty())
        tenidos.y(QStringLiteral("m.GRUPMATID IN (SELECT GRUPMATID FROM GRUPMATPERMITIDOS WHERE USUID = ?)"),
                  {global.UsuarioId.toInt()});
    // A missing date becomes porDefecto, which lies past the month and passes both tests. The
    // tests differ: for March 2024 a disposal on 10 March keeps the asset, as it is not before 1
    // March, while an exclusion on 10 March drops it, as it is not after 31 March.
    tenidos.y(QStringLiteral("COALESCE(m.FEC_BAJA, ?) >= ?"), {InicioDia(m.porDefecto), InicioDia(m.primero)});
    tenidos.y(QStringLiteral("COALESCE(m.FECEXCLUSION, ?) > ?"), {InicioDia(m.porDefecto), InicioDia(m.ultimo)});
    // A blank bound adds no condition. The range applies to the held assets alone, so an asset
    // counted outside it finds no held row and comes out as SOBRANTE.
    if (!filtro.articuloIni.trimmed().isEmpty())
        tenidos.y(QStringLiteral("m.CODIGO >= ?"), {filtro.articuloIni.trimmed()});
    if (!filtro.articuloFin.trimmed().isEmpty())
        tenidos.y(QStringLiteral("m.CODIGO <= ?"), {filtro.articuloFin.trimmed()});
    if (!servicioId.isNull())
        tenidos.y(QStringLiteral("serv.SERVICIOID = ?"), {servicioId});
    else if (!terId.isNull())
        tenidos.y(QStringLiteral("t.TERID = ?"), {terId});
    // The month's posted count lines, in the order read, each with its asset's place in the books of
    // the month read under the shared conditions alone (empty where the books do not hold it).
    r.contados = TSentencia{
        QStringLiteral("SELECT m.CODIGO, m.MATID, m.DESMAT, m.SERIAL, m.PLACACODBARRAS, df.ESTADO, serv.CODSERVI, "
                       "serv.NOMSERVI, t.NIT, t.NOMBRE FROM DEFISICO df INNER JOIN FISICO f ON f.FISICOID = "
                       "df.FISICOID INNER JOIN MATERIAL m ON m.MATID = df.MATID LEFT JOIN SALAJUSTES s ON (s.MATID = "
                       "m.MATID AND s.MES = ? AND s.ANO = ?"),
        {QStringLiteral("%1").arg(m.mes, 2, 10, QLatin1Char('0')), m.ano}};
    // Added while the join's parenthesis is still open, so these conditions belong to the ON and
    // not to the WHERE: a count line whose asset fails them keeps its row, without service or
    // responsible. The text added next closes the parenthesis.
    CondicionesLibros(r.contados, m);
    r.contados.agregar(QStringLiteral(") LEFT JOIN SERVICIO serv ON serv.SERVICIOID = s.SERVICIOID LEFT JOIN "
                                      "TERCEROS t ON t.TERID = s.RESPONSABLE WHERE 1 = 1"));
    CondicionesConteos(r.contados, m, servicioId, terId);
    // The last line of a held asset wins in FilasFaltantes, so this order decides which condition
    // is printed.
    r.contados.agregar(QStringLiteral(" ORDER BY f.FECHA, f.FISICOID, df.DEFISICOID"));
    return r;
}

namespace {

// Runs the statement with the values of its markers.
void Ejecutar(db::Statement& q, const TSentencia& sentencia, db::Transaction& t) {
    for (int i = 0; i < sentencia.valores.size(); ++i)
        q.set(i, sentencia.valores.at(i));
    q.execute(t);
}

// The assets held under the filter, each missing until counted.
std::vector<TFilaFaltante> LeerTenidos(db::Attachment& base, db::Transaction& t, const TSentencia& tenidos) {
    std::vector<TFilaFaltante> filas;
    db::Statement q(base, tenidos.texto);
    Ejecutar(q, tenidos, t);
    // The indexes are positions in the SELECT list of SentenciasFaltantes and must change together
    // with it. The condition A stands until a count line replaces it.
    while (q.next())
        filas.push_back({.codigo = Texto(q, 0),
                         .matId = q.asInt(1),
                         .desmat = Texto(q, 2),
                         .serial = Texto(q, 3),
                         .placa = Texto(q, 4),
                         .respAct = Texto(q, 5),
                         .nomRespAct = Texto(q, 6),
                         .servicioAc = Texto(q, 7),
                         .nomServicioAc = Texto(q, 8),
                         .estado = QStringLiteral("A"),
                         .observacion = QStringLiteral("FALTANTE")});
    q.close();
    return filas;
}

// The month's posted count lines, in the order read, each surplus until matched with a held asset.
std::vector<TFilaFaltante> LeerContados(db::Attachment& base, db::Transaction& t, const TSentencia& conteos) {
    std::vector<TFilaFaltante> contados;
    db::Statement q(base, conteos.texto);
    Ejecutar(q, conteos, t);
    // The books' place goes into servicio and respon with their names; FilasFaltantes fills
    // respAct and servicioAc later, once it knows the row is surplus.
    while (q.next())
        contados.push_back({.codigo = Texto(q, 0),
                            .matId = q.asInt(1),
                            .desmat = Texto(q, 2),
                            .serial = Texto(q, 3),
                            .placa = Texto(q, 4),
                            .estado = Texto(q, 5),
                            .observacion = QStringLiteral("SOBRANTE"),
                            .servicio = Texto(q, 6),
                            .nomServicio = Texto(q, 7),
                            .respon = Texto(q, 8),
                            .nomRespon = Texto(q, 9)});
    q.close();
    return contados;
}

} // namespace

TResultadoFaltantes FilasFaltantes(TGlobalC& global, const TFiltroFaltantes& filtro) {
    TResultadoFaltantes r;
    db::Attachment& base = global.Datos().BDActual;
    const QString codServicio = filtro.servicio.trimmed();
    const QString nit = filtro.responsable.trimmed();
    QVariant servicioId, terId;
    QString nomServicio, nomTercero;
    if (!codServicio.isEmpty()) {
        std::tie(servicioId, nomServicio) =
            IdNombre(base, QStringLiteral("SELECT SERVICIOID, NOMSERVI FROM SERVICIO WHERE CODSERVI = ?"), codServicio);
        // Carried on, a null id would be read as no filter, and a mistyped code would report all
        // services.
        if (servicioId.isNull()) {
            interaction::service().message(QStringLiteral("El Código del Servicio no existe"));
            r.rechazo = TFiltroRechazado::Servicio;
            return r;
        }
    }
    if (!nit.isEmpty()) {
        std::tie(terId, nomTercero) =
            IdNombre(base, QStringLiteral("SELECT TERID, NOMBRE FROM TERCEROS WHERE NIT = ?"), nit);
        if (terId.isNull()) {
            interaction::service().message(QStringLiteral("El NIT del Tercero no existe"));
            r.rechazo = TFiltroRechazado::Responsable;
            return r;
        }
    }
    // One repeatable-read transaction covers both queries, so a count posted between them does not
    // make them disagree.
    db::Transaction t(base, db::Isolation::RepeatableRead, true);
    const TSentenciasFaltantes sentencias = SentenciasFaltantes(global, filtro, servicioId, terId);
    r.filas = LeerTenidos(base, t, sentencias.tenidos);
    // Maps MATID to the row's position in r.filas. Positions stay valid when push_back moves the
    // rows to new memory, which pointers would not.
    QHash<int, std::size_t> filaDe;
    for (std::size_t i = 0; i < r.filas.size(); ++i)
        filaDe.insert(r.filas[i].matId, i);
    // The month's posted count lines, in the order read.
    const std::vector<TFilaFaltante> contados = LeerContados(base, t, sentencias.contados);

    // The held assets counted take the condition of their last line; the others counted are surplus,
    // each once.
    std::vector<std::size_t> sobrantes;
    // A held asset counted as B and later as C ends as CONTADO with C. One that is not held is
    // added by its first line; a second line finds it through filaDe, sees SOBRANTE and changes
    // nothing.
    for (const TFilaFaltante& c : contados) {
        if (const auto it = filaDe.constFind(c.matId); it != filaDe.constEnd()) {
            TFilaFaltante& f = r.filas[*it];
            if (f.observacion != u"SOBRANTE") {
                f.estado = c.estado;
                f.observacion = QStringLiteral("CONTADO");
            }
            continue;
        }
        // Before push_back, the size is the position the new row is about to take.
        filaDe.insert(c.matId, r.filas.size());
        sobrantes.push_back(r.filas.size());
        r.filas.push_back(c);
    }

    // The columns of the place found, as the filter in force says.
    {
        // Held rows already have these columns from the books. For a surplus row, a filter by
        // responsible gives the responsible and the books give the service; a filter by service
        // alone does the reverse; with no filter both come from the books.
        for (std::size_t i : sobrantes) {
            TFilaFaltante& f = r.filas[i];
            if (!terId.isNull()) {
                f.respAct = nit;
                f.nomRespAct = nomTercero;
                f.servicioAc = f.servicio;
                f.nomServicioAc = f.nomServicio;
            } else if (!servicioId.isNull()) {
                f.respAct = f.respon;
                f.nomRespAct = f.nomRespon;
                f.servicioAc = codServicio;
                f.nomServicioAc = nomServicio;
            } else {
                f.respAct = f.respon;
                f.nomRespAct = f.nomRespon;
                f.servicioAc = f.servicio;
                f.nomServicioAc = f.nomServicio;
            }
        }
    }
    t.commit();

    // The code breaks ties between equal descriptions. The sort is stable, so rows that compare
    // equal keep their order, held before surplus.
    std::stable_sort(r.filas.begin(), r.filas.end(), [&filtro](const TFilaFaltante& a, const TFilaFaltante& b) {
        if (filtro.alfabetico && a.desmat != b.desmat)
            return a.desmat < b.desmat;
        return a.codigo < b.codigo;
    });
    return r;
}

QString FiltrosFaltantes(const TFiltroFaltantes& f) {
    const QString ini = f.articuloIni.trimmed(), fin = f.articuloFin.trimmed();
    QString texto;
    if (ini.isEmpty() && fin == u"ZZ")
        texto = QStringLiteral("Código Artículo: Todos");
    else if (ini.compare(fin, Qt::CaseInsensitive) == 0)
        texto = QStringLiteral("Código Artículo: ") + ini;
    else
        texto = QStringLiteral("Código Artículo: ") + ini + QStringLiteral(" - ") + fin;
    texto += QStringLiteral("       Servicio: ");
    texto += f.servicio.trimmed().isEmpty() ? QStringLiteral("Todos") : f.servicio.trimmed();
    return texto;
}

TImpresionFaltantes ImprimirFaltantes(TGlobalC& global, const TFiltroFaltantes& filtro,
                                      const std::function<void()>& antes, const std::function<void()>& despues,
                                      const TDestinoReporte& destino) {
    TImpresionFaltantes resultado;
    TResultadoFaltantes filas = FilasFaltantes(global, filtro);
    resultado.rechazo = filas.rechazo;
    // FilasFaltantes has already told the user why, so no report is opened and the caller finds
    // the reason in rechazo.
    if (filas.rechazo != TFiltroRechazado::Ninguno)
        return resultado;
    QStringList columnas;
    for (const char* c : kColumnasFaltantes)
        columnas << QString::fromLatin1(c);
    // Handed over by address below, so it has to live until ImprimirArchivoReporte returns.
    report::MemoryDataSource fuente(columnas);
    for (const TFilaFaltante& f : filas.filas)
        fuente.append({f.codigo, f.matId, f.desmat, f.serial, f.placa, f.respAct, f.nomRespAct, f.servicioAc,
                       f.nomServicioAc, f.estado, f.observacion, f.servicio, f.nomServicio, f.respon, f.nomRespon});
    const QString mes = NombresMeses().value(filtro.mes - 1);
    const QString filtros = FiltrosFaltantes(filtro);
    report::VariableHandler variables = [&global, mes, filtros](const QString& nombre) -> std::optional<QVariant> {
        // Lower case makes the match ignore how the name is capitalised in the request; a name not
        // listed here gets nullopt.
        const QString v = nombre.toLower();
        if (v == u"vnomemp")
            return global.EmpresaNombre;
        if (v == u"vnitemp")
            return global.EmpresaNit;
        if (v == u"vmes")
            return QString(QStringLiteral("MES: ") + mes + QStringLiteral(" - ") + global.AnoTrabajo);
        if (v == u"vfiltros")
            return filtros;
        // The rows carry no account: the two variables answer their defaults.
        if (v == u"vcodcuenta")
            return QStringLiteral("00");
        if (v == u"vnomcuenta")
            return QStringLiteral("Sin cuenta");
        return std::nullopt;
    };
    const TImpresionReporte impresion{.archivo = QStringLiteral("RepAF_RepInvFisicoFaltante.fr3"),
                                      .nombre = QStringLiteral("Reporte de Inventario Físico de Todos los Artículos"),
                                      .faltante = QStringLiteral("No se encuentra el archivo "),
                                      .caja = TCajaFaltante::Advertencia};
    const TDestinoReporte vista = DestinoEntre(antes, despues, destino);
    resultado.impreso = ImprimirArchivoReporte(global, impresion, {{QStringLiteral("DataInvFisicoFal"), &fuente}},
                                               std::move(variables), vista);
    return resultado;
}
