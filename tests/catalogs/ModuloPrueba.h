#pragma once

#include "catalogs/U_ModuloCatalogos.h"
#include "tests/support/CatalogoPrueba.h"

// A catalogue window of catalogs/ over the rules of the catalogues, installed on the company's
// shared datasets as in the program.
class ModuloPrueba : public CatalogoPrueba {
protected:
    template <class Ventana> Ventana& mostrar() { return CatalogoPrueba::mostrar<Ventana>(m_catalogos); }

    TModuloCatalogos m_catalogos{m_datos, m_global};
};
