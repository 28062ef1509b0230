/*
 * Gives scripts two ways to print: lines gathered in a text file that is closed and then sent, and
 * layouts filled with rows. For work area 5 and for dBase, one call runs the statement and a later
 * one prints, with the stored statement text serving as the sign that there is something to print.
 * Those rows are copied into memory first, while work area 6 is read through a dataset adapter.
 * All layouts end in Imprimir, which previews unless given a destination. The bodies capture this
 * object, so it must outlive the function table.
 */
#include "scripting/U_FuncionesImpresion.h"

#include "scripting/U_FuncionesDatos.h"
#include "scripting/U_FuncionesScript.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Reporte.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Query.h"
#include "platform/dbf/Query.h"
#include "platform/interaction/Service.h"
#include "platform/report/PreparedReport.h"
#include "platform/script/Errors.h"

using script::Args;
using script::Value;

namespace {

const QString kDataset = QStringLiteral("Data");

// The printer marks and the line each writes.
const struct {
    const char* funcion;
    const char* linea;
} kMarcas[] = {{"Zarn_PR_enfa", "pr_enfa()"},     {"Zarn_PR_noenfa", "pr_noenfa()"},
               {"Zarn_PR_conden", "pr_conden()"}, {"Zarn_PR_normal", "pr_normal()"},
               {"Zarn_PR_Extend", "pr_Extend()"}, {"Zarn_PR_NoExtend", "pr_NoExtend()"}};

// Rows read whole from where they stand, as a report reads them.
report::MemoryDataSource FilasDe(const QStringList& campos, const std::function<bool()>& fin,
                                 const std::function<QVariant(int)>& valor, const std::function<void()>& siguiente) {
    // The four callables hide the kind of source. The column list fixes the width of every row,
    // and a source already at its end gives a result with columns and no rows. The last callable
    // has to advance the source, or the loop would not finish.
    report::MemoryDataSource filas(campos);
    while (!fin()) {
        QVariantList fila;
        for (int c = 0; c < campos.size(); ++c)
            fila << valor(c);
        filas.append(std::move(fila));
        siguiente();
    }
    return filas;
}

// Starts at the query's current row and leaves it at the end: if a script has stepped past two
// rows, the report begins at the third. Values are fetched by field name.
report::MemoryDataSource FilasDe(data::Query& consulta) {
    const QStringList campos = consulta.fields();
    return FilasDe(
        campos, [&] { return consulta.eof(); }, [&](int c) { return consulta.value(campos.at(c)); },
        [&] { consulta.next(); });
}

// Rewinds first, so the same dBase result can be printed several times in full. Values are fetched
// by column position.
report::MemoryDataSource FilasDe(data::Rows filas) {
    filas.first();
    return FilasDe(
        filas.columns(), [&] { return filas.eof(); }, [&](int c) { return filas.value(c); }, [&] { filas.next(); });
}

// Prints the layout over the rows as "Data": previewed, or through `destino`. A missing layout is
// told in a warning and stops the event without a further message.
void Imprimir(const TGlobalC& global, const QString& archivo, report::DataSource& datos,
              const TDestinoReporte& destino = {}) {
    // Set only when the print path hands over a prepared report. It separates a layout that never
    // got that far from a destination that returned false: only the first stops the event.
    bool preparado = false;
    ImprimirArchivoReporte(global,
                           {.archivo = archivo,
                            .faltante = QStringLiteral("No se encuentra el archivo "),
                            .caja = TCajaFaltante::Advertencia},
                           {{kDataset, &datos}}, {}, [&](const report::PreparedReport& reporte) {
                               // Marked before the destination runs, so its result cannot be
                               // mistaken for a missing layout.
                               preparado = true;
                               if (destino)
                                   return destino(reporte);
                               MostrarVistaPrevia(reporte);
                               return true;
                           });
    if (!preparado)
        throw script::Abort();
}

// A report asked for before its statement: the message, then the preview with nothing prepared.
void SinConsulta(const QString& funcion, const QString& archivo) {
    // The name shown is that of the call that should have come first, not the one just made. The
    // preview gets an empty report with an A4 page, and the event goes on, unlike with a missing
    // layout.
    interaction::service().warning(funcion + QStringLiteral(" no tiene asignada ninguna consulta ") + archivo);
    MostrarVistaPrevia(report::PreparedReport(archivo, QSizeF(210, 297)));
}

} // namespace

TFuncionesImpresion::TFuncionesImpresion(TGlobalC& global) : m_global(global) {}

// Row 3, column 10 and the text Total give 3,10,"Total".
QString TFuncionesImpresion::LineaTexto(qint64 fila, qint64 columna, const QString& texto) {
    return QString::number(fila) + u',' + QString::number(columna) + QStringLiteral(",\"") + texto + u'"';
}

// Common exit of positioned texts and printer marks. The exception type tells the cause: a logic
// error means the file was not opened by Zarn_PR_IniciarImp, a runtime error that the write
// failed. Neither type derives from the other, so the order of the handlers is free.
void TFuncionesImpresion::Escribir(const QString& linea) {
    try {
        m_global.EscribirFteRep(linea);
    } catch (const std::logic_error&) {
        throw script::RuntimeError(QStringLiteral("El archivo FteRep.txt no está abierto"));
    } catch (const std::runtime_error&) {
        throw script::RuntimeError(QStringLiteral("No se pudo escribir en el archivo FteRep.txt"));
    }
}

void TFuncionesImpresion::Definir(TFuncionesScript& f) {
    // Text printing.
    f.DefinirCuerpo(QStringLiteral("Zarn_PR_IniciarImp"), [this](Args&) { return Value(m_global.AbrirFteRep()); });
    f.DefinirCuerpo(QStringLiteral("Zarn_PR_N"), [this](Args& a) {
        Escribir(LineaTexto(a[0].toInt(), a[1].toInt(), a[2].toString()));
        return Value();
    });
    // One body per mark, each with its own line. The captured line is a view over a literal of the
    // static table, so nothing is copied and it stays valid for as long as the program runs.
    for (const auto& m : kMarcas)
        f.DefinirCuerpo(QLatin1String(m.funcion), [this, linea = QLatin1String(m.linea)](Args&) {
            Escribir(linea);
            return Value();
        });
    f.DefinirCuerpo(QStringLiteral("Zarn_PR_FinImp"), [this](Args&) {
        // The file is closed before it is sent, so that everything written is in it when the print
        // program takes it.
        m_global.CerrarFteRep();
        m_global.EnviarImpresionTexto();
        return Value();
    });

    // Reports over work area 5.
    f.DefinirCuerpo(QStringLiteral("Zarn_PR_SQLReporte"), [this](Args& a) {
        // Work area 5 is also the area scripts may use for data, so any result it holds is closed
        // before the new statement runs.
        data::Query& area = *m_global.Datos().ConsultaArea(5, false);
        area.close();
        area.run(a[0].toString());
        return Value();
    });
    f.DefinirCuerpo(QStringLiteral("Zarn_PR_Reporte"), [this](Args& a) {
        data::Query& area = *m_global.Datos().ConsultaArea(5, false);
        const QString archivo = a[0].toString();
        // An area without statement text has nothing to read; the script is warned and continues.
        if (area.sql().isEmpty()) {
            SinConsulta(QStringLiteral("Zarn_PR_SQLReporte"), archivo);
            return Value();
        }
        report::MemoryDataSource filas = FilasDe(area);
        Imprimir(m_global, archivo, filas);
        return Value();
    });

    // Reports over a dBase query of their own.
    f.DefinirCuerpo(QStringLiteral("Zarn_PR_SQLReporteDBF"), [this](Args& a) {
        // Statement and rows are dropped before the new query is tried. If it fails, the next
        // Zarn_PR_ReporteDBF finds no statement and warns, instead of printing the previous rows.
        m_sentenciaDbf.clear();
        m_consultaDbf = data::Rows();
        try {
            m_consultaDbf = dbf::query(a[0].toString(), m_global.Rutas.Ruta(a[1].toString()));
        } catch (const dbf::Error& e) {
            throw script::RuntimeError(e.message());
        }
        // Stored only once the query has succeeded, since a non-empty statement is what allows the
        // report.
        m_sentenciaDbf = a[0].toString();
        return Value();
    });
    f.DefinirCuerpo(QStringLiteral("Zarn_PR_ReporteDBF"), [this](Args& a) {
        const QString archivo = a[0].toString();
        if (m_sentenciaDbf.isEmpty()) {
            SinConsulta(QStringLiteral("Zarn_PR_SQLReporteDBF"), archivo);
            return Value();
        }
        report::MemoryDataSource filas = FilasDe(m_consultaDbf);
        Imprimir(m_global, archivo, filas);
        return Value();
    });

    // Reports over work area 6, rows edited in memory included: previewed, or printed on the
    // default printer without the printer dialog for this print only.
    f.DefinirCuerpo(QStringLiteral("Zarn_PR_Reportetabla"), [this](Args& a) {
        data::ClientDataSet& area = TFuncionesDatos::TablaDe(m_global.Datos(), 6);
        // Rows not yet brought from the server are loaded so that the report covers the whole
        // table. A closed area is passed on without fetching.
        if (area.isActive())
            area.fetchAll();
        TDatasetReporte filas(area);
        // A true second argument asks for the preview, which Imprimir shows when the destination
        // is empty; false sends the report to the default printer.
        Imprimir(m_global, a[0].toString(), filas,
                 a[1].toBool() ? TDestinoReporte() : DestinoImpresoraPredeterminada());
        return Value();
    });

    f.DefinirCuerpo(QStringLiteral("Zarn_PR_ParRep"), [this](Args& a) {
        m_global.AsignarParametroReporte(a[0].toInt(), a[1].toString());
        return Value();
    });
}
