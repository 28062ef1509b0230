#pragma once

#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"

#include <memory>
#include <vector>

class TDatosC;

// The asset data module: one client dataset per table, each with its data source, all working on
// the company database. It holds no rules: the units that own a table install theirs on its
// dataset. Created once at start-up, it lives until the program ends; its datasets stay closed
// until a window opens them.
class TDatosAc {
public:
    explicit TDatosAc(TDatosC& datos);
    TDatosAc(const TDatosAc&) = delete;
    TDatosAc& operator=(const TDatosAc&) = delete;

    // Services (SERVICIO), with the responsible's name `Responsable` calculated for each row.
    data::ClientDataSet TServicio;
    data::DataSource DServicio{&TServicio};
    // Service groups (GRUPOSER).
    data::ClientDataSet TGrupoSer;
    data::DataSource DGrupoSer{&TGrupoSer};

    // Keeps the rules a unit installed on the datasets; they end before the datasets do.
    void Conservar(std::shared_ptr<void> reglas) { m_reglas.push_back(std::move(reglas)); }

private:
    std::vector<std::shared_ptr<void>> m_reglas;
};
