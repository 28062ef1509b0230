#pragma once

#include "app/U_ReglasCatalogo.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"

class TDatosC;

namespace db {
class Attachment;
}

// Asset data module: the datasets of the asset catalogues and documents, each with its data
// source, all on the open company database. The windows that use a dataset set its statement and
// open it; the catalogues' record rules are installed in ReglasInstaladas by their windows.
class TDatosAc {
public:
    explicit TDatosAc(TDatosC& datos);
    TDatosAc(const TDatosAc&) = delete;
    TDatosAc& operator=(const TDatosAc&) = delete;

private:
    db::Attachment& m_bdActual;

public:
    // Services (SERVICIO), with the responsible's name `Responsable` calculated for each row, and
    // their groups (GRUPOSER).
    data::ClientDataSet TServicio{m_bdActual};
    data::DataSource DServicio{&TServicio};
    data::ClientDataSet TGrupoSer{m_bdActual};
    data::DataSource DGrupoSer{&TGrupoSer};
    // Functional units, locations and asset groups.
    data::ClientDataSet TUnidadF{m_bdActual};
    data::DataSource DUnidadF{&TUnidadF};
    data::ClientDataSet TUbicacion{m_bdActual};
    data::DataSource DUbicacion{&TUbicacion};
    data::ClientDataSet TGrupmat{m_bdActual};
    data::DataSource Dgrupmat{&TGrupmat};
    // Accounting groups (GCMAT): every column but CTA_OTR_IN and CTA_INV_RECIBECOCR, which only
    // the copy of a group and the structure tools touch.
    data::ClientDataSet TGcmat{m_bdActual};
    data::DataSource DGcmat{&TGcmat};
    // Depreciation accounts of a group by functional unit (CTAXCC), with the unit's code `codcentro`
    // and name `centro` and the account's code `cuentadepre` calculated for each row.
    data::ClientDataSet TCtaxcc{m_bdActual};
    data::DataSource DCtaxcc{&TCtaxcc};

    // The record rules catalogue windows install on the datasets above; kept as long as they.
    TReglasInstaladas ReglasInstaladas;
};
