#pragma once

#include "app/U_ReglasCatalogo.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/DataSource.h"

class TDatosC;

namespace db {
class Attachment;
}

// Asset data module: datasets of the open company database, each with its data source.
class TDatosAc {
public:
    explicit TDatosAc(TDatosC& datos);
    TDatosAc(const TDatosAc&) = delete;
    TDatosAc& operator=(const TDatosAc&) = delete;

private:
    db::Attachment& m_bdActual;

public:
    // --- Mail templates (PLANTILLA); their record rules are TPlantilla's (U_Plantilla) ---
    data::ClientDataSet TPlantilla{m_bdActual};
    data::DataSource DPlantilla{&TPlantilla};
    // --- end of the mail templates ---
};

// --- Mail templates: their catalogue's rules (the system row "00" is never deleted) ---
TConfigCatalogo ConfigPlantilla();
