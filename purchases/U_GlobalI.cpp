#include "purchases/U_GlobalI.h"

TGlobalI* GlobalI = nullptr;
