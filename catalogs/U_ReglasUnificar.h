#pragma once

#include <QString>

#include <optional>

class TGlobalC;

namespace data {
class ClientDataSet;
}

// The two boxes of a merge dialog: the code to replace and the code that stays.
enum class TCajaUnificar { Reemplazar, Nuevo };

// What a merge of two rows of a catalogue works on: the right it needs, the catalogue's table
// with its id and code columns, the noun its messages use, the progress window's message, and
// the dataset refreshed once the merge is done.
struct TUnificacion {
    QString permiso;
    QString tabla, id, codigo;
    QString nombre;   // "Tercero", "Servicio"
    QString progreso; // the progress window's message
    data::ClientDataSet* lista = nullptr;
    // Services: both rows must be warehouses or neither, and the main warehouse setting follows
    // the replaced one.
    bool bodegas = false;
};

// The merge of two third parties and of two services.
TUnificacion UnificacionTerceros(TGlobalC& global);
TUnificacion UnificacionServicios(data::ClientDataSet& servicios);

// Folds the row whose code is `viejo` into the row whose code is `nuevo`: every reference the
// database declares is moved to the staying row and the replaced row deleted, in one
// transaction, with the setting of the main warehouse when it names the replaced service. The
// right, the codes and the pair are checked first, each refusal with its warning and nothing
// written. Gives the box the cursor goes to after a refusal; nothing when the merge was done,
// failed (rolled back, after its error) or the right was refused.
std::optional<TCajaUnificar> Unificar(TGlobalC& global, const TUnificacion& u, const QString& viejo,
                                      const QString& nuevo);
