/*
 * Builds one SELECT per report from what its dialog holds and prints the rows through a layout.
 * Control runs from the filter checks to the statement, then to Imprimir, which loads the shared
 * dataset QGeneral and starts the print. While the layout prints it asks for variables by name:
 * Variables passes each name to the report's own handler first, then answers the common ones from
 * the current row. Whatever QGeneral held before a print is lost, and it is left closed
 * afterwards.
 */
#include "operations/U_DatosRepInvFisico.h"

#include "app/U_DatosAc.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Attachment.h"
#include "platform/interaction/Service.h"
#include "reports/U_MarcoReporte.h"

#include <QDateTime>
#include <QHash>

#include <functional>

namespace {

// The condition's text in the layouts; any value but "B" and "R" reads "Malo ".
QString TextoEstado(const QVariant& estado) {
    // Trimmed first, so a padded "B " still matches. A null, as ValorFila gives for a missing
    // column, becomes empty text and falls through to the last return.
    const QString e = estado.toString().trimmed();
    if (e == u"B")
        return QStringLiteral("Bueno");
    if (e == u"R")
        return QStringLiteral("Regular");
    return QStringLiteral("Malo ");
}

// A column of a row of the print; null for a column the rows lack or a row past them.
QVariant ValorFila(const data::ClientDataSet& ds, int fila, const char* campo) {
    // The layout may ask for a variable when no row is current, so both the column and the row are
    // checked before the dataset is read.
    const int i = ds.fieldIndex(QString::fromLatin1(campo));
    return i < 0 || fila < 0 || fila >= ds.recordCount() ? QVariant() : ds.valueAt(fila, i);
}

// A name read once per id for the life of the print.
class TNombres {
public:
    // The query must take one "?", the id, and yield the name in its first column.
    TNombres(db::Attachment& base, QString consulta) : m_base(base), m_consulta(std::move(consulta)) {}
    QString operator()(const QVariant& id) {
        if (id.isNull())
            return {};
        // The id's text is the key, so an id that comes back on many rows costs one query. An
        // empty result is stored too and is not asked for again.
        const QString clave = id.toString();
        auto it = m_hechos.constFind(clave);
        if (it == m_hechos.constEnd())
            it = m_hechos.insert(clave, m_base.scalar(m_consulta, {id}).toString().trimmed());
        return *it;
    }

private:
    db::Attachment& m_base;
    QString m_consulta;
    QHash<QString, QString> m_hechos;
};

// The variables both layouts share, from the current row of the print; `propias` answers first.
report::VariableHandler Variables(TGlobalC& global, const data::ClientDataSet& ds, const TDatasetReporte& fuente,
                                  std::function<std::optional<QVariant>(const QString&, int)> propias) {
    // The name caches are held by shared_ptr because the handler is a std::function, which may be
    // copied: the copies then share one cache. The dataset and the source are captured by
    // reference, so both must outlive the handler.
    db::Attachment& base = global.Datos().BDActual;
    auto responsables = std::make_shared<TNombres>(base, QStringLiteral("SELECT NOMBRE FROM TERCEROS WHERE TERID = ?"));
    auto servicios = std::make_shared<TNombres>(
        base, QStringLiteral("SELECT TRIM(CODSERVI) || '  ' || TRIM(NOMSERVI) FROM SERVICIO WHERE SERVICIOID = ?"));
    return [&global, &ds, &fuente, propias = std::move(propias), responsables,
            servicios](const QString& nombre) -> std::optional<QVariant> {
        // The row is read at each call rather than when the handler is made, so the values follow
        // the row being printed.
        const int fila = fuente.row();
        const auto valor = [&](const char* campo) { return ValorFila(ds, fila, campo); };
        // An answer from the report's own handler ends the search, so a report can override a
        // common variable. Only an empty optional lets the search go on; a null QVariant counts as
        // an answer.
        if (std::optional<QVariant> r = propias(nombre, fila))
            return r;
        const QString v = nombre.toLower();
        if (v == u"vnomemp")
            return global.EmpresaNombre;
        if (v == u"vnitemp")
            return global.EmpresaNit;
        if (v == u"vresponsable")
            return (*responsables)(valor("RESPONS"));
        if (v == u"vedoact")
            return TextoEstado(valor("ESTADOACT"));
        if (v == u"vseract")
            return (*servicios)(valor("SERVICIOACT"));
        return std::nullopt;
    };
}

// No report name is set here, only the file and the warning shown when it is missing.
TImpresionReporte Impresion(const char* archivo) {
    return {.archivo = QString::fromLatin1(archivo),
            .faltante = QStringLiteral("No se encuentra el archivo "),
            .caja = TCajaFaltante::Advertencia};
}

// Runs one statement and prints it. Both the layout's rows and the variables read the same open
// dataset, so it has to stay open until ImprimirArchivoReporte returns.
bool Imprimir(TGlobalC& global, data::ClientDataSet& ds, const char* archivo, const TSentencia& sentencia,
              const std::function<std::optional<QVariant>(const QString&, int)>& propias,
              const TDestinoReporte& destino) {
    // QGeneral is shared and may still be open from other work, so it is closed before its
    // statement is replaced.
    ds.close();
    ds.setCommandText(sentencia.texto, sentencia.valores);
    ds.open();
    TDatasetReporte fuente(ds);
    const bool impreso = ImprimirArchivoReporte(global, Impresion(archivo), {{QStringLiteral("Data"), &fuente}},
                                                Variables(global, ds, fuente, propias), destino);
    ds.close();
    return impreso;
}

} // namespace

// Blank is tested before parsing so that an empty box gets its own warning instead of the invalid
// date error. Callers need only stop on an empty result, since the user has already been told.
std::optional<QDate> FechaInventario(const QString& texto) {
    if (FechaVacia(texto)) {
        interaction::service().warning(QStringLiteral("Debe digitar una fecha de inventario."));
        return std::nullopt;
    }
    const QDate fecha = FechaDe(texto);
    if (!fecha.isValid()) {
        interaction::service().error(u'\'' + texto.trimmed() + QStringLiteral("' no es una fecha válida"));
        return std::nullopt;
    }
    return fecha;
}

QString FiltroInvFisico(const TFiltroInvFisico& f, const QString& numero) {
    const QString ini = f.articuloIni.trimmed(), fin = f.articuloFin.trimmed();
    QString texto =
        QStringLiteral("Fecha Inventario  ") + f.fecha + QStringLiteral("  Inventario Fisico Nro. ") + numero;
    // An empty start with an end of "ZZ", the dialog's default, reads as the whole range. With a
    // start of "A10" the same "ZZ" is printed as an upper end.
    if (ini.isEmpty() && (fin.isEmpty() || fin == u"ZZ"))
        return texto + QStringLiteral("  Articulos: Todos   ");
    texto += QStringLiteral(" Aticulos ");
    if (!ini.isEmpty())
        texto += QStringLiteral("  Desde ") + ini;
    if (!fin.isEmpty())
        texto += QStringLiteral("  Hasta ") + fin;
    return texto;
}

QString FiltroInvFisico2(const TFiltroInvFisico2& f) {
    const auto rango = [](const QString& inicio, const QString& fin, const QString& todos, const QString& titulo) {
        const QString i = inicio.trimmed(), j = fin.trimmed();
        if (i.isEmpty() && j.isEmpty())
            return todos;
        QString t = titulo;
        if (!i.isEmpty())
            t += QStringLiteral("  Desde ") + i;
        if (!j.isEmpty())
            t += QStringLiteral("  Hasta ") + j;
        return t;
    };
    return rango(f.articuloIni, f.articuloFin, QStringLiteral("  Articulos: Todos   "),
                 QStringLiteral(" Articulos:   ")) +
           rango(f.grupoIni, f.grupoFin, QStringLiteral("  Grupo: Todos   "), QStringLiteral("  Grupo:  "));
}

bool ImprimirInvFisico(TGlobalC& global, const TFiltroInvFisico& filtro, const TDestinoReporte& destino) {
    const std::optional<QDate> fecha = FechaInventario(filtro.fecha);
    if (!fecha)
        return false;
    // The three values follow the order of the "?" marks: month, year, date. The date is bound at
    // midnight, so a count made at any hour of that day is included. The joins to DEFISICO and
    // FISICO yield one row per count line, so an asset counted twice appears twice.
    TSentencia s{QStringLiteral("SELECT m.CODIGO, m.DESMAT MATERIAL, m.MATID, s.SERVICIOID SERVICIOSIST, f.SERVICIOID "
                                "SERVICIOACT, s.ESTADO ESTADOSIST, df.ESTADO ESTADOACT, f.FISICOID, df.DEFISICOID, "
                                "f.RESPONS, f.NUMERO FROM MATERIAL m INNER JOIN SALAJUSTES s ON (m.MATID = s.MATID AND "
                                "s.MES = ? AND s.ANO = ?) INNER JOIN DEFISICO df ON df.MATID = m.MATID INNER JOIN "
                                "FISICO f ON f.FISICOID = df.FISICOID WHERE f.FECHA >= ?"),
                 {global.PeriodoActual(), global.AnoTrabajo.toInt(), QDateTime(*fecha, QTime(0, 0))}};
    const QString ini = filtro.articuloIni.trimmed(), fin = filtro.articuloFin.trimmed();
    // Equal ends ask for a single code. Otherwise each end adds its own condition: "A10" to "ZZ"
    // gives only CODIGO >= 'A10', because "ZZ" stands for no upper limit.
    if (ini == fin) {
        s.y(QStringLiteral("m.CODIGO = ?"), {ini});
    } else {
        if (!ini.isEmpty())
            s.y(QStringLiteral("m.CODIGO >= ?"), {ini});
        if (fin != u"ZZ")
            s.y(QStringLiteral("m.CODIGO <= ?"), {fin});
    }
    // Keeps the lines of one service together and, inside it, those of one count.
    s.agregar(QStringLiteral(" ORDER BY f.SERVICIOID, f.FISICOID, df.DEFISICOID"));
    data::ClientDataSet& ds = global.Datos().QGeneral;
    // A cache of its own for the service in the books; the one inside Variables cannot be reached
    // from here.
    auto servicios = std::make_shared<TNombres>(
        global.Datos().BDActual,
        QStringLiteral("SELECT TRIM(CODSERVI) || '  ' || TRIM(NOMSERVI) FROM SERVICIO WHERE SERVICIOID = ?"));
    // The filter is copied into the handler, while the dataset is captured by reference and is the
    // one Imprimir opens. The filter line is rebuilt from each row because the count number can
    // change from row to row.
    const auto propias = [&ds, filtro, servicios](const QString& nombre, int fila) -> std::optional<QVariant> {
        const auto valor = [&](const char* campo) { return ValorFila(ds, fila, campo); };
        const QString v = nombre.toLower();
        if (v == u"vtitulo")
            return QStringLiteral("REPORTE DE INVENTARIO");
        if (v == u"vedosist")
            return TextoEstado(valor("ESTADOSIST"));
        if (v == u"vsersist")
            return (*servicios)(valor("SERVICIOSIST"));
        if (v == u"vfiltro")
            return FiltroInvFisico(filtro, valor("NUMERO").toString().trimmed());
        return std::nullopt;
    };
    return Imprimir(global, ds, "RepInvFisico.fr3", s, propias, destino);
}

bool ImprimirInvFisico2(TGlobalC& global, const TDatosAc& datos, const TFiltroInvFisico2& filtro,
                        const TDestinoReporte& destino) {
    const data::ClientDataSet& conteo = datos.TInvFisico;
    // Needs an open count dataset placed on a row that has an id. The function returns here
    // without any message, so telling the user is left to the caller.
    if (!conteo.isActive() || conteo.isEmpty() || conteo.value(u"FISICOID").isNull())
        return false;
    TSentencia s{QStringLiteral("SELECT m.CODIGO, m.DESMAT MATERIAL, m.MATID, f.SERVICIOID SERVICIOACT, df.ESTADO "
                                "ESTADOACT, f.FISICOID, df.DEFISICOID, f.RESPONS, f.NUMERO FROM MATERIAL m INNER JOIN "
                                "DEFISICO df ON df.MATID = m.MATID INNER JOIN FISICO f ON f.FISICOID = df.FISICOID "
                                "INNER JOIN GRUPMAT g ON m.GRUPMATID = g.GRUPMATID WHERE df.FISICOID = ?"),
                 {conteo.value(u"FISICOID")}};
    // Adds the condition for one column. An empty start with "ZZ" adds nothing, and any other
    // unequal pair bounds both ends, so "A10" to "ZZ" gives >= 'A10' AND <= 'ZZ'. The column name
    // is joined into the text and must be a literal like the two below; the typed values go as
    // parameters.
    const auto rango = [&s](const char* columna, const QString& inicio, const QString& fin) {
        const QString i = inicio.trimmed(), j = fin.trimmed();
        const QString c = QString::fromLatin1(columna);
        if (i == j)
            s.y(c + QStringLiteral(" = ?"), {i});
        else if (!(i.isEmpty() && j == u"ZZ"))
            s.y(c + QStringLiteral(" >= ? AND ") + c + QStringLiteral(" <= ?"), {i, j});
    };
    rango("m.CODIGO", filtro.articuloIni, filtro.articuloFin);
    rango("g.CODIGO", filtro.grupoIni, filtro.grupoFin);
    s.agregar(QStringLiteral(" ORDER BY f.SERVICIOID, m.CODIGO"));
    // The title is taken from the count before printing starts and is the same for every row,
    // which is why the handler below ignores the row number.
    const QString titulo = QStringLiteral("INVENTARIO FISICO Nro. ") + conteo.value(u"NUMERO").toString().trimmed();
    const auto propias = [titulo, filtro](const QString& nombre, int) -> std::optional<QVariant> {
        const QString v = nombre.toLower();
        if (v == u"vtitulo")
            return titulo;
        if (v == u"vfiltro")
            return FiltroInvFisico2(filtro);
        return std::nullopt;
    };
    return Imprimir(global, global.Datos().QGeneral, "RepInvFisico2.fr3", s, propias, destino);
}
