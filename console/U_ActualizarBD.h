#pragma once

class TGlobalC;

// The update of the open company's database to the program's structure: the version check, the
// generators, the fixed repairs, the structure script with the customer's additions, the data
// fixes, the stored procedures, the rights of ADMIN, and the program's version stored last, so
// that an update that stopped can be run again. Unattended (as the optimisation runs it) it asks
// nothing and shows no final message. True when it ran to its end; the audit row "Actualiza Base
// de Datos" is written then.
bool ActualizarBaseDatos(TGlobalC& global, bool desatendido = false);
