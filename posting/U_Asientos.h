#pragma once

class TGlobalC;

// Gives the state module the bodies of its voucher postings (TAsientosContables): the program
// calls it once at start-up, and so do the tests that post through TGlobalC.
void ConectarAsientos(TGlobalC& global);
