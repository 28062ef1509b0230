#pragma once

#include <QString>

class TGlobalC;

// Physical counts from a spreadsheet: every header row of the workbook's active sheet (date,
// number, observation, service, responsible) becomes one pending count with the lines below it
// (asset code, condition "BUENO", "REGULAR" or "MALO" in any case), the whole sheet in one
// transaction (see ImportarHoja). The count's id is the one its own insert returns.
void ImportarInvFisico(TGlobalC& global, const QString& ruta);
