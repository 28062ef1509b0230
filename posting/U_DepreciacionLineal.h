#pragma once

class TGLobalAC;
class TGlobalC;

// The main window's command "Depreciaciones Lineal": the straight-line depreciation of the
// working month of every asset in the local book and, for state-owned and private companies, in
// the second book. Once the checks passed and the user said Yes, the month's marks and
// depreciation of the straight-line assets are cleared, both books calculated and the accumulated
// columns refreshed in one transaction on the company database; a database error rolls it all
// back and its text is shown. The audit rows and the success message follow the commit. Assets
// depreciated by production keep what the production dialog gave them.
void DepreciacionLineal(TGlobalC& global, TGLobalAC& motor);
