#pragma once

#include "app/U_ReglasCatalogo.h"
#include "catalogs/U_ReglasPlancuentas.h"
#include "catalogs/U_ReglasTerceros.h"

class TContextoReglas;
class TDatosC;

// The record rules of the catalogues over the shared datasets of the connections module: the chart
// of accounts, the positions, the five classification catalogues and the third parties. Creating it
// installs every rule on its dataset; the program creates it once, before any catalogue window, and
// keeps it until the windows are gone. The rules write their audit rows through the context.
class TModuloCatalogos {
public:
    TModuloCatalogos(TDatosC& datos, TContextoReglas& contexto);
    TModuloCatalogos(const TModuloCatalogos&) = delete;
    TModuloCatalogos& operator=(const TModuloCatalogos&) = delete;

    TReglasPlancuentas& ReglasPlancuentas() noexcept { return m_plancuentas; }
    TReglasCatalogo& ReglasCargo() noexcept { return m_cargo; }
    TReglasCatalogo& ReglasCiudane() noexcept { return m_ciudane; }
    TReglasCatalogo& ReglasZonas() noexcept { return m_zonas; }
    TReglasCatalogo& ReglasSeccionTer() noexcept { return m_seccionTer; }
    TReglasCatalogo& ReglasGrupoInt() noexcept { return m_grupoInt; }
    TReglasCatalogo& ReglasClasifica() noexcept { return m_clasifica; }
    TReglasTerceros& ReglasTerceros() noexcept { return m_terceros; }

private:
    TReglasPlancuentas m_plancuentas;
    TReglasCatalogo m_cargo, m_ciudane, m_zonas, m_seccionTer, m_grupoInt, m_clasifica;
    TReglasTerceros m_terceros;
};

// The positions, cities, zones, sections, internal groups and classifications of third parties.
TConfigCatalogo ConfigCargo();
TConfigCatalogo ConfigCiudane();
TConfigCatalogo ConfigZonas();
TConfigCatalogo ConfigSeccionTer();
TConfigCatalogo ConfigGrupoInt();
TConfigCatalogo ConfigClasifica();
