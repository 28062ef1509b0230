#pragma once

struct TPrograma;

// Registers the data-exchange windows of the program: the mass movement import and the recoding of the chart of
// accounts.
void RegistrarIntercambio(const TPrograma& programa);
