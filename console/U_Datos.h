#pragma once

#include "console/U_ConsultasSQL.h"
#include "console/U_ReglasUsuarios.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"
#include "platform/data/Query.h"

#include <memory>

class TDatosC;
class TGlobalC;

// The console's data module: the users and operations of the open company and the settings of
// the administration database, over the connections of TDatosC.
class TDatos {
public:
    explicit TDatos(TDatosC& datos);
    TDatos(const TDatos&) = delete;
    TDatos& operator=(const TDatos&) = delete;

    // USUARIOS of the company database.
    data::ClientDataSet TUsuarios;
    data::DataSource DUsuarios{&TUsuarios};
    // VARIOS of the administration database; every post is stored at once.
    data::ClientDataSet TVarios;
    data::DataSource DVarios{&TVarios};
    // OPERACION of the company database.
    data::ClientDataSet TOperacion;
    data::DataSource DOperacion{&TOperacion};

    // Opens the dataset, or reads it again when it is open.
    static void Abrir(data::ClientDataSet& dataset);
    // The codes of the user whose rights are edited (DEUSUARIOS of the company database), and the
    // rows of the SQL console's last query.
    data::ClientDataSet QGeneral;
    data::DataSource DGeneral{&QGeneral};
    // The SQL console's statements that are not queries.
    data::Query QConGen;
    // The statements the SQL console ran.
    UConsultasSQL::THistorial HistorialSQL;
    // The lists the console's pickers offer.
    data::ClientDataSet QSeleccion;

    // The users window's part that the rules of TUsuarios read.
    TVentanaUsuarios VentanaUsuarios;
    // Installs the record rules of TUsuarios once; the console calls it at start-up.
    void InstalarReglasUsuarios(TGlobalC& global);
    TReglasUsuarios* ReglasUsuarios() const noexcept { return m_reglasUsuarios.get(); }

    // The USUID of the user named ADMIN (without regard to case) in TUsuarios, empty when there is
    // none.
    QString IdAdmin();

private:
    std::unique_ptr<TReglasUsuarios> m_reglasUsuarios;
};
