#pragma once

class TGLobalAC;
class TGlobalC;

// The main window's command "Recalcular Movimientos": once the configuration is complete, the
// working period open and the user has said Yes, the working month's movement summary is rebuilt
// in one transaction on the company database. A database error rolls it back and its text is
// shown. No audit row is written.
void RecalcularMovimientos(const TGlobalC& global, const TGLobalAC& motor);
