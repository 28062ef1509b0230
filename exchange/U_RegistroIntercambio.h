#pragma once

struct TPrograma;

// Registers the data-exchange windows of the program: the mass movement import, the recoding of the chart of
// accounts and the master-data imports.
void RegistrarIntercambio(const TPrograma& programa);
