#pragma once

#include <QSet>
#include <QString>

#include <vector>

class TCorridaImportacion;
class TGlobalC;

namespace db {
class Attachment;
}

// What the import of master data from the sibling product and the accounting database is asked.
struct TOpcionesImportarDatos {
    bool actualizar = false;
    // The chart of accounts, within the codes given (compared as text; both needed for a range).
    bool plan = false;
    QString codInicial = {}, codFinal = {};
    // The third parties: of the kinds checked (none checked: every kind), last updated between the
    // two dates "dd/mm/yyyy" (both needed for a range; a text with no digit counts as empty).
    bool terceros = false;
    bool clientes = false, empleados = false, proveedores = false;
    QString fechaIni = {}, fechaFin = {};
    // The groups of the accounting database's catalogues, and the check boxes checked in them.
    bool otros = false;
    bool hojaVida = false;
    QSet<QString> catalogos = {};
};

// How a catalogue of the accounting database is copied into the company's.
enum class TCatalogoEspecial {
    Ninguno,
    // The responsible third party, found through its tax number.
    Servicio,
    // The two inventory accounts, both required.
    GrupoContable,
};

struct TCatalogoContable {
    // Its check box and caption in the dialog; whether it belongs to "Hoja de Vida" (else "Otros").
    const char* casilla;
    const char* titulo;
    bool hojaVida = false;
    // The source rows: their columns in the order of `columnas`, then those the kind reads.
    QString fuente;
    const char* destino;
    // The target columns; the first is the code the update matches on.
    std::vector<const char*> columnas;
    std::vector<const char*> actualiza;
    // The columns whose source value is an account code, stored as the company account's id.
    std::vector<const char*> cuentas = {};
    // A column stored as a number.
    const char* numero = nullptr;
    // The warning of a refused row: the message, the row's code, the reason and the database's text.
    const char* mensaje;
    const char* razon;
    TCatalogoEspecial especial = TCatalogoEspecial::Ninguno;
};

// The catalogues in the order in which they run.
const std::vector<TCatalogoContable>& CatalogosContables();

// The import's run (CorrerImportacion) on the sibling database of GAF_SERVIDORZARN and GAF_RUTAZARN,
// opened on its own connection BDZarn: the chart of accounts and the third parties from it, then
// the catalogues of the accounting database of the working year (the open BDContable).
void ImportarDatos(TGlobalC& global, const TOpcionesImportarDatos& opciones);

// The groups alone, inside a run.
void ImportarPlanCuentas(TCorridaImportacion& corrida, db::Attachment& zarn, const TOpcionesImportarDatos& opciones);
void ImportarTerceros(TCorridaImportacion& corrida, db::Attachment& zarn, const TOpcionesImportarDatos& opciones);
void ImportarCatalogosContables(TCorridaImportacion& corrida, db::Attachment& contable,
                                const TOpcionesImportarDatos& opciones);
