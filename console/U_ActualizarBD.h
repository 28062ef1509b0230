#pragma once

#include <QString>

#include <vector>

class TGlobalC;

namespace db {
class Attachment;
}

// The update of the open company's database to the program's structure: the version check, the
// generators, the fixed repairs, the structure script with the customer's additions, the data
// fixes, the stored procedures, the rights of ADMIN, and the program's version stored last, so
// that an update that stopped can be run again. Unattended (as the optimisation runs it) it asks
// nothing and shows no final message. True when it ran to its end; the audit row "Actualiza Base
// de Datos" is written then.
bool ActualizarBaseDatos(TGlobalC& global, bool desatendido = false);

namespace UActualizarBD {

// The column repairs of the update: the document prefix of TRANSA and NOVEDAD and the year of
// TRANSA, each added with the fill of its rows when its probe finds it missing. False after the
// database's message when an addition is refused.
bool ReparacionesColumnas(db::Attachment& base);

// A data fix of the update: its statement, run only when the probe, when there is one, finds no
// row. Each is committed on its own, and its refusal is passed over.
struct TArregloDatos {
    QString sentencia;
    QString soloSiVacia;
};
// The data fixes after the structure script, in their order: the second books filled where they
// are empty, the new columns' first values.
const std::vector<TArregloDatos>& ArreglosDatos();
// The fixes after the main warehouse is marked: the kind of the warehouses, the purchase values
// of the balance rows.
const std::vector<TArregloDatos>& ArreglosBodega();

} // namespace UActualizarBD
