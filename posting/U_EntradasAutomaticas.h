#pragma once

class TGLobalAC;
class TGlobalC;

// The main window's command "Generar Entradas Automáticas": once the configuration is complete,
// the working period open and the user has said Yes, the assets of the working month that are not
// written off and have no entry document get, by four selections in turn (real estate with other
// documents, real estate without any, movables with other documents, movables without any), one
// entry document "EN" each selection that finds assets: already posted, of the system's own,
// dated the first day of the opening balances (its month and year taken from that date), into
// the warehouse, numbered on prefix "00", one line per asset with its purchase value of the month;
// every balance row of those assets is marked in service unless it stands in the warehouse or in
// service 1. The documents, lines, numbers and marks are written in one transaction on the company
// database: a failure rolls all of them back and its text is shown. The audit row follows the
// commit.
void GenerarEntradasAutomaticas(TGlobalC& global, const TGLobalAC& motor);
