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

bool MostrarReporte(const TGlobalC& global, const QString& archivo,
                    const QList<std::pair<QString, data::ClientDataSet*>>& datasets,
                    report::VariableHandler variables) {
    std::deque<TDatasetReporte> adaptados;
    QList<std::pair<QString, report::DataSource*>> fuentes;
    for (const auto& [nombre, dataset] : datasets) {
        dataset->fetchAll();
        fuentes.append({nombre, &adaptados.emplace_back(*dataset)});
    }
    return MostrarReporteFuentes(global, archivo, fuentes, std::move(variables));
}

bool MostrarReporteFuentes(const TGlobalC& global, const QString& archivo,
                           const QList<std::pair<QString, report::DataSource*>>& fuentes,
                           report::VariableHandler variables) {
    const QString instalacion = global.Rutas.Instalacion();
    QString ruta;
    try {
        ruta = report::locateLayout({QDir(instalacion).filePath(QStringLiteral("Especificos")), instalacion},
                                    archivo, QStringLiteral("No se Encontro el Reporte ") + archivo);
    } catch (const report::LayoutNotFound& e) {
        interaction::service().error(e.message());
        return false;
    }
    report::Report reporte = report::Report::load(ruta);
    for (const auto& [nombre, fuente] : fuentes)
        reporte.bind(nombre, *fuente);
    reporte.setVariables(std::move(variables));
    const report::PreparedReport preparado = reporte.prepare();
    interaction::service().showModal(
        kVistaPrevia, {{QStringLiteral("reporte"), QVariant::fromValue(static_cast<const void*>(&preparado))}});
    return true;
}
