#pragma once

#include "reports/U_MarcoReporte.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

class TGlobalC;

// What the inventory listings by service, by location and by responsible share: the asset columns
// they select and the characteristics text of a row, its lookups read once per listing.

// The asset's columns of the listings, `m` the asset and `s` its balance row: MATID, CODIGO, the long
// description DESCRIP when asked for, DESMAT … FECCOMPRA, the balance row's purchase value
// `columnaValor` as VALORCOMP, RECURSO … SERIAL2 and, with `placa`, PLACACODBARRAS.
QString ColumnasBien(const QString& columnaValor, bool descripcion, bool placa = false);
// The valuation and devaluation of the balance row `s`: VALORIZA and DESVALORIZA.
QString ColumnasValorizacion();

// The names and companion rows a listing asks for row after row, each table read at its first
// question and then answered from memory.
class TFichasInventario {
public:
    explicit TFichasInventario(TGlobalC& global) : m_global(global) {}

    // The name of the location of that id; empty for none.
    QString Ubicacion(const QVariant& ubicacionId);
    // The name of the third party of that id among the services' responsibles; empty for none.
    QString ResponsableServicio(const QVariant& terId);

    // How a report words the characteristics: the condition line from the column `columnaEstado`
    // (none when empty); the second serial of movables; a line feed after a movable's location.
    struct TEstilo {
        QString columnaEstado{};
        bool serial2 = false;
        bool saltoUbicacion = true;
    };
    // The characteristics of the current row: for a movable (TIPOBIEN "M") its make, model,
    // serials, resource, kind of acquisition and location; for any other asset the lines of its
    // companion row in MATERIALSELF (nothing more without one).
    QString Caracteristicas(const report::DataSource& fila, const TEstilo& estilo);

private:
    struct TFicha {
        QString identificacion, departamento, municipio, escritura, notaria, departamento2, municipio2, matricula, area,
            cedula;
    };
    TGlobalC& m_global;
    std::optional<QHash<int, QString>> m_ubicaciones;
    std::optional<QHash<int, QString>> m_responsables;
    std::optional<QHash<int, TFicha>> m_fichas;
};

// The common variables of an inventory listing: its own title and filter line, the fiscal year as
// `vano`, and with `caracteristicas` each row's characteristics worded by `estilo`.
TVariablesReporte VariablesInventario(TGlobalC& global, const QString& titulo, const QString& filtros,
                                      bool caracteristicas, const TFichasInventario::TEstilo& estilo,
                                      const std::shared_ptr<TFichasInventario>& fichas);
