#pragma once

#include <QString>

class TCorridaImportacion;
class TGlobalC;

namespace db {
class Attachment;
}

// What the import of the payroll's employees is asked.
struct TOpcionesImportarNomina {
    bool actualizar = false;
    // The employees, who joined between the two dates "dd/mm/yyyy" (both needed for a range; a
    // text with no digit counts as empty).
    bool terceros = false;
    QString fechaIni = {}, fechaFin = {};
};

// The import's run (CorrerImportacion) on the payroll database of GAF_SERVIDORNOMINA and
// GAF_RUTANOMINA, opened on the second connection BDAnterior.
void ImportarDatosNomina(TGlobalC& global, const TOpcionesImportarNomina& opciones);

// The employees of PERSONAL as third parties, inside a run: each one's city, position and section
// found by name or created (its id from its own insert), then, in add mode, the third party
// inserted (a duplicate skipped silently) and the three ids set on the third parties of its tax
// number; in update mode the third parties of its tax number updated, the ids included.
void ImportarPersonal(TCorridaImportacion& corrida, db::Attachment& nomina, const TOpcionesImportarNomina& opciones);
