#include "purchases/U_GlobalI.h"
