#pragma once

class TGlobalC;

namespace data {
class ClientDataSet;
}

namespace UEmpresas {

// The console's choice of a company's database file: acts only while the companies dataset is
// edited or inserted. The open dialog starts in the folder of the current ARCHIVO (mapped onto this
// machine) with its file selected, or in the data folder when ARCHIVO is empty; the chosen path
// goes into ARCHIVO. True when a file was chosen.
bool ElegirArchivo(TGlobalC& global, data::ClientDataSet& empresas);

} // namespace UEmpresas
