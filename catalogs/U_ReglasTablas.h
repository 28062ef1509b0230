#pragma once

class TDatosAc;
class TGlobalC;
class TReglasCatalogo;

// The record rules of the functional units, locations and asset groups (datasets of the asset
// data module) and of the cost centres, administrative areas and document prefixes (datasets of
// the connections module). Each set is installed on its dataset the first time a window asks for
// it and stays there as long as the dataset.
TReglasCatalogo& ReglasUnidadF(TGlobalC& global, TDatosAc& datosAc);
TReglasCatalogo& ReglasUbicacion(TGlobalC& global, TDatosAc& datosAc);
TReglasCatalogo& ReglasGrupmat(TGlobalC& global, TDatosAc& datosAc);
TReglasCatalogo& ReglasCentros(TGlobalC& global);
TReglasCatalogo& ReglasAread(TGlobalC& global);
TReglasCatalogo& ReglasPrefijo(TGlobalC& global);
// The equipment types and the policy types (datasets of the asset data module): their rights and
// system row are checked however a change starts.
TReglasCatalogo& ReglasTipoEquipo(TGlobalC& global, TDatosAc& datosAc);
TReglasCatalogo& ReglasTipoPoliza(TGlobalC& global, TDatosAc& datosAc);
