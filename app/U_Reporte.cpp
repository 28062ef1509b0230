/*
 * Takes a report from a layout file name to a preview, a printer or a PDF. The public print
 * functions build a TImpresionReporte and meet in ImprimirArchivoReporte, which finds the layout
 * and passes it to Preparar to be named, bound, prepared and delivered. Client datasets first pass
 * through MostrarDatasets, which wraps them as report sources. A TDestinoReporte replaces the
 * preview, and its bool becomes the result of the whole print. Sources are used by reference, so
 * they must stay alive until the call returns.
 */
#include "app/U_Reporte.h"

#include "app/U_GlobalC.h"
#include "platform/data/ClientDataSet.h"
#include "platform/interaction/Service.h"
#include "platform/report/Error.h"
#include "platform/report/LayoutLookup.h"
#include "platform/report/LayoutXml.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/ReportOutput.h"

#include <QDir>
#include <QFileInfo>

#include <deque>
#include <functional>

bool TDatasetReporte::eof() const {
    // A closed dataset counts as already at its end, so a report sees no rows in it. The limit is
    // the record count, which is why MostrarDatasets calls fetchAll before printing.
    return !m_dataset.isActive() || m_row >= m_dataset.recordCount();
}

int TDatasetReporte::fieldIndex(const QString& name) const {
    return m_dataset.fieldIndex(name);
}

QVariant TDatasetReporte::value(int field) const {
    // The row comes from this adapter's own counter, not from the dataset's current row.
    return m_dataset.valueAt(m_row, field);
}

namespace {

// The report bound to its sources and variables, prepared and shown in the preview or sent to
// `destino`.
bool Preparar(report::Report reporte, const TImpresionReporte& impresion,
              const QList<std::pair<QString, report::DataSource*>>& fuentes, report::VariableHandler variables,
              const TDestinoReporte& destino) {
    // An empty name leaves the one the report already carries.
    if (!impresion.nombre.isEmpty())
        reporte.setName(impresion.nombre);
    // Sources and variables must be in place before prepare(), which is where the report reads
    // them.
    for (const auto& [clave, fuente] : fuentes)
        reporte.bind(clave, *fuente);
    reporte.setVariables(std::move(variables));
    const report::PreparedReport preparado = reporte.prepare();
    // Without a destination the preview is shown, and the answer is true once it has been closed,
    // whatever the user did there.
    if (destino)
        return destino(preparado);
    MostrarVistaPrevia(preparado);
    return true;
}

} // namespace

bool ImprimirArchivoReporte(const TGlobalC& global, const TImpresionReporte& impresion,
                            const QList<std::pair<QString, report::DataSource*>>& fuentes,
                            report::VariableHandler variables, const TDestinoReporte& destino) {
    const QString instalacion = global.Rutas.Instalacion();
    QStringList carpetas;
    // carpetaParametro wins over especificos: when both are set, the Especificos folder is not
    // searched.
    if (impresion.carpetaParametro) {
        // A folder name only: a path that would lead out of the installation folder is not followed.
        const QString parametro = global.ParametroReporte(0).trimmed();
        // With parameter 0 equal to "Norte", the search goes to Norte inside the installation
        // folder and then to the installation folder itself. With "..", "a/b" or "C:" no folder is
        // added, and only the installation folder is searched.
        if (!parametro.isEmpty() && parametro != u"." && parametro != u".." && !parametro.contains(u'/') &&
            !parametro.contains(u'\\') && !parametro.contains(u':'))
            carpetas << QDir(instalacion).filePath(parametro);
    } else if (impresion.especificos) {
        carpetas << QDir(instalacion).filePath(global.Especificos());
    }
    // Added last in every case, so a layout in a more specific folder takes precedence over the
    // general one.
    carpetas << instalacion;
    QString ruta;
    try {
        // The third argument is the full text for the user; it comes back as e.message() in the
        // boxes below.
        ruta = report::locateLayout(carpetas, impresion.archivo, impresion.faltante + impresion.archivo);
    } catch (const report::LayoutNotFound& e) {
        if (!impresion.disenoPropio.isEmpty()) {
            report::Report propio(report::parseLayout(impresion.disenoPropio, impresion.archivo), instalacion);
            // The built-in design is named after the layout file first; Preparar then replaces
            // that name if impresion.nombre is given.
            propio.setName(impresion.archivo);
            return Preparar(std::move(propio), impresion, fuentes, std::move(variables), destino);
        }
        switch (impresion.caja) {
        case TCajaFaltante::Error:
            interaction::service().error(e.message());
            break;
        case TCajaFaltante::Advertencia:
            interaction::service().warning(e.message());
            break;
        case TCajaFaltante::Informacion:
            interaction::service().information(e.message());
            break;
        }
        return false;
    }
    // Loading and preparing happen outside the try, so their exceptions reach the caller and are
    // not told as a missing layout.
    return Preparar(report::Report::load(ruta), impresion, fuentes, std::move(variables), destino);
}

void MostrarVistaPrevia(const report::PreparedReport& preparado) {
    // The window receives the bare address of the caller's report. That works because showModal
    // returns only when the window is closed; a window that kept the pointer longer would hold a
    // dead one.
    interaction::service().showModal(
        kVistaPrevia, {{QStringLiteral("reporte"), QVariant::fromValue(static_cast<const void*>(&preparado))}});
}

TDestinoReporte DestinoImpresoraPredeterminada() {
    return [](const report::PreparedReport& preparado) {
        try {
            // Only report::Error is turned into a message and false; other exceptions pass on to
            // whoever started the print.
            report::printOnDefaultPrinter(preparado);
        } catch (const report::Error& e) {
            interaction::service().error(e.message());
            return false;
        }
        return true;
    };
}

namespace {

// A document print tells a missing layout in an information box; the other prints, in an error box.
TImpresionReporte Impresion(const QString& archivo, const QString& faltante, bool documento, const QString& nombre) {
    // Fields not named here keep their defaults: especificos stays true, so these prints look in
    // the Especificos folder first, and disenoPropio stays empty, so a missing layout is always
    // told.
    return {.archivo = archivo,
            .nombre = nombre,
            .faltante = faltante,
            .caja = documento ? TCajaFaltante::Informacion : TCajaFaltante::Error};
}

// The client datasets read to their end and adapted as report sources, then `Mostrar`.
bool MostrarDatasets(const TGlobalC& global, const QString& archivo, const QString& faltante, bool documento,
                     const QString& nombre, const QList<std::pair<QString, data::ClientDataSet*>>& datasets,
                     report::VariableHandler variables, const TDestinoReporte& destino = {}) {
    // A deque, because emplace_back on it does not move the elements already there. The pointers
    // kept in fuentes would dangle after a vector grew. It must also outlive the print call below.
    std::deque<TDatasetReporte> adaptados;
    QList<std::pair<QString, report::DataSource*>> fuentes;
    for (const auto& [clave, dataset] : datasets) {
        // Rows not yet fetched would be missing from recordCount(), and the report would stop
        // early at eof().
        dataset->fetchAll();
        fuentes.append({clave, &adaptados.emplace_back(*dataset)});
    }
    return ImprimirArchivoReporte(global, Impresion(archivo, faltante, documento, nombre), fuentes,
                                  std::move(variables), destino);
}

const QString kReporteNoEncontrado = QStringLiteral("No se Encontro el Reporte ");

} // namespace

bool MostrarReporte(const TGlobalC& global, const QString& archivo,
                    const QList<std::pair<QString, data::ClientDataSet*>>& datasets,
                    report::VariableHandler variables) {
    return MostrarDatasets(global, archivo, kReporteNoEncontrado, false, {}, datasets, std::move(variables));
}

bool MostrarReporteFuentes(const TGlobalC& global, const QString& archivo,
                           const QList<std::pair<QString, report::DataSource*>>& fuentes,
                           report::VariableHandler variables) {
    // These sources need no adapter and no fetching, so the caller must hand them over ready to be
    // read and keep them alive during the call.
    return ImprimirArchivoReporte(global, Impresion(archivo, kReporteNoEncontrado, false, {}), fuentes,
                                  std::move(variables));
}

bool MostrarReporteDocumento(const TGlobalC& global, const QString& archivo, const QString& nombre,
                             const QList<std::pair<QString, data::ClientDataSet*>>& datasets,
                             report::VariableHandler variables) {
    return MostrarDatasets(global, archivo, QStringLiteral("No Existe el Archivo "), true, nombre, datasets,
                           std::move(variables));
}

bool ExportarReporteDocumento(const TGlobalC& global, const QString& archivo, const QString& nombre,
                              const QList<std::pair<QString, data::ClientDataSet*>>& datasets,
                              report::VariableHandler variables, const QString& pdf) {
    // Capturing pdf by reference is enough, since the destination runs before this call returns.
    return MostrarDatasets(global, archivo, QStringLiteral("No Existe el Archivo "), true, nombre, datasets,
                           std::move(variables), [&pdf](const report::PreparedReport& preparado) {
                               try {
                                   report::exportPdf(preparado, pdf);
                               } catch (const std::exception&) {
                                   // A failed export shows no message here; the caller learns of
                                   // it only through false.
                                   return false;
                               }
                               return QFileInfo::exists(pdf);
                           });
}

TDestinoReporte DestinoEntre(std::function<void()> antes, std::function<void()> despues, TDestinoReporte destino) {
    // The three functions are moved into the returned one, which owns them, so it can be kept and
    // called after this function has ended.
    return [antes = std::move(antes), despues = std::move(despues),
            destino = std::move(destino)](const report::PreparedReport& preparado) {
        if (antes)
            antes();
        // Starts as true because the preview gives no answer of its own. The result is held until
        // despues has run, so that step also happens when destino answers false.
        bool hecho = true;
        if (destino)
            hecho = destino(preparado);
        else
            MostrarVistaPrevia(preparado);
        if (despues)
            despues();
        return hecho;
    };
}
