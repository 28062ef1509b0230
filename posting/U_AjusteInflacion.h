#pragma once

class TGLobalAC;
class TGlobalC;

// The main window's command "Ajustes por Inflación": once the configuration is complete, the
// working period open and the user has said Yes, with the month's PAAG factor and the warehouse
// service configured, every asset outside the warehouse gets the month's inflation adjustment of
// its cost and of its depreciation, both to whole units, from the sums of its balance rows of the
// year before the working month; its row of the working month takes those sums and the two
// adjustments (the row is made when missing), and the month's accumulated columns are rebuilt as
// RecalcularAcumuladosActivo rebuilds them. The sums are read once for every asset, by ranges of
// assets read side by side before anything is written, and each row is written by key, all in one
// transaction on the company database: a database error rolls back every asset and its text is
// shown. The audit row follows the commit.
void AjusteInflacion(TGlobalC& global, const TGLobalAC& motor);
