#pragma once

class TGLobalAC;
class TGlobalC;

// The main window's command "Recalcular Saldos": once the configuration is complete, the working
// period open, the backup reminder shown and the user has said Yes, and with the warehouse
// service configured and the warnings file open, the month's movements of the assets with posted
// valuation or impairment lines and then every asset's accumulated columns are rebuilt in one
// transaction on the company database. The ending says whether warnings were written, and the
// audit row follows the commit. A database error rolls everything back and its text is shown.
void RecalcularSaldos(TGlobalC& global, const TGLobalAC& motor);
