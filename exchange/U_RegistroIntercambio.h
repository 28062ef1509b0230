#pragma once

struct TPrograma;

// Registers the data-exchange windows of the program: the mass movement import.
void RegistrarIntercambio(const TPrograma& programa);
