#include "posting/U_GlobalAC.h"

TGLobalAC* GLobalAC = nullptr;
