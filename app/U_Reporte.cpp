#include "app/U_Reporte.h"

#include "app/U_GlobalC.h"
#include "platform/data/ClientDataSet.h"
#include "platform/interaction/Service.h"
#include "platform/report/Error.h"
#include "platform/report/LayoutLookup.h"
#include "platform/report/PreparedReport.h"

#include <QDir>
#include <QFileInfo>

#include <deque>

bool TDatasetReporte::eof() const {
    return !m_dataset.isActive() || m_row >= m_dataset.recordCount();
}

int TDatasetReporte::fieldIndex(const QString& name) const {
    return m_dataset.fieldIndex(name);
}

QVariant TDatasetReporte::value(int field) const {
    return m_dataset.valueAt(m_row, field);
}

namespace {

bool Mostrar(const TGlobalC& global, const QString& archivo, const QString& faltante, bool documento,
             const QString& nombre, const QList<std::pair<QString, report::DataSource*>>& fuentes,
             report::VariableHandler variables) {
    const QString instalacion = global.Rutas.Instalacion();
    QString ruta;
    try {
        ruta = report::locateLayout({QDir(instalacion).filePath(QStringLiteral("Especificos")), instalacion},
                                    archivo, faltante + archivo);
    } catch (const report::LayoutNotFound& e) {
        if (documento)
            interaction::service().information(e.message());
        else
            interaction::service().error(e.message());
        return false;
    }
    report::Report reporte = report::Report::load(ruta);
    if (!nombre.isEmpty())
        reporte.setName(nombre);
    for (const auto& [clave, fuente] : fuentes)
        reporte.bind(clave, *fuente);
    reporte.setVariables(std::move(variables));
    const report::PreparedReport preparado = reporte.prepare();
    interaction::service().showModal(
        kVistaPrevia, {{QStringLiteral("reporte"), QVariant::fromValue(static_cast<const void*>(&preparado))}});
    return true;
}

// The datasets, read whole, as the report's sources.
QList<std::pair<QString, report::DataSource*>> Fuentes(const QList<std::pair<QString, data::ClientDataSet*>>& datasets,
                                                      std::deque<TDatasetReporte>& adaptados) {
    QList<std::pair<QString, report::DataSource*>> fuentes;
    for (const auto& [clave, dataset] : datasets) {
        dataset->fetchAll();
        fuentes.append({clave, &adaptados.emplace_back(*dataset)});
    }
    return fuentes;
}

} // namespace

bool MostrarReporte(const TGlobalC& global, const QString& archivo,
                    const QList<std::pair<QString, data::ClientDataSet*>>& datasets,
                    report::VariableHandler variables) {
    std::deque<TDatasetReporte> adaptados;
    return MostrarReporteFuentes(global, archivo, Fuentes(datasets, adaptados), std::move(variables));
}

bool MostrarReporteFuentes(const TGlobalC& global, const QString& archivo,
                           const QList<std::pair<QString, report::DataSource*>>& fuentes,
                           report::VariableHandler variables) {
    return Mostrar(global, archivo, QStringLiteral("No se Encontro el Reporte "), false, {}, fuentes,
                   std::move(variables));
}

bool MostrarReporteDocumento(const TGlobalC& global, const QString& archivo, const QString& nombre,
                             const QList<std::pair<QString, data::ClientDataSet*>>& datasets,
                             report::VariableHandler variables) {
    std::deque<TDatasetReporte> adaptados;
    return Mostrar(global, archivo, QStringLiteral("No Existe el Archivo "), true, nombre, Fuentes(datasets, adaptados),
                   std::move(variables));
}
