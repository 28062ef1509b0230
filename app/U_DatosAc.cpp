#include "app/U_DatosAc.h"

#include "app/U_DatosC.h"

TDatosAc::TDatosAc(TDatosC& datos) : m_bdActual(datos.BDActual) {}
