#pragma once

#include "documents/U_TiposMov.h"

#include <QString>

class TGlobalC;
struct TDocumento;

namespace data {
class ClientDataSet;
}

// The record rules of exits (SA), their confirmations (CS) and reactivations (RB): the kind's
// checks of the header and of each line among the shared steps, the ids and marks they store,
// the exit's attachment and its custom event on an edit, and the names the header shows.
class TReglasSalidas {
public:
    explicit TReglasSalidas(TGlobalC& global);
    TReglasSalidas(const TReglasSalidas&) = delete;
    TReglasSalidas& operator=(const TReglasSalidas&) = delete;

    // Binds the rules of the three kinds; the other kinds are left as they are.
    void Instalar(TDocumento& d) const;

    void TSalidasBeforePost(TDocumento& d, data::ClientDataSet& ds) const;
    void TSalidasConfirmaBeforePost(TDocumento& d, data::ClientDataSet& ds) const;
    void CuentaDeVenta(TDocumento& d, data::ClientDataSet& ds) const;
    void TDSalidasBeforePost(TDocumento& d, data::ClientDataSet& ds, const QString& matId) const;
    void TDSalidasConfirmaBeforePost(TDocumento& d, data::ClientDataSet& ds, const QString& matId) const;
    void CabeceraCalcFields(TDocumento& d, data::ClientDataSet& ds) const;

    // The name the header shows for its TIPOSAL; empty for a code the kind does not name.
    static QString NombreTipoSalida(TTipoMov tipo, const QString& tipoSal);

private:
    TGlobalC& m_global;
};

// What the exit form asks of the exit's rules while a line is typed.
namespace USalidas {

// The warning an asset's tenure in its balance row of the working month gives for the kind at
// that position of the kind list (caption `titulo`), shown through the interaction service; it
// never refuses the line. True when one was shown.
bool AvisoTenencia(const TGlobalC& global, const QString& matId, int posicion, const QString& titulo);
// The assets marked for sale (BIEN_VTA "S") in their balance row of the working month, CODIGO and
// DESMAT, by description.
void AbrirBienesParaVenta(const TGlobalC& global, data::ClientDataSet& ds);

// The posted entries an exit into service may take its assets from: the entries dated on or
// before the exit's date that are not the system's own, of the prefix when one is given, newest
// first, with CODPREFIJO, NUMERO, FECHA, DETALLE and as PROVEEDOR their receiver's name.
void AbrirEntradasAsentadas(data::ClientDataSet& ds, const QString& salidaId, const QString& prefijo);

// Whether the act of weapons and protective equipment has a weapon among its rows (esarma "S")
// or any vest.
bool TieneArmasOChalecos(const data::ClientDataSet& armas, const data::ClientDataSet& chalecos);

// The open button of the exit's attachment: the file of the name in the attachments folder, else
// while the header is changed the file picked in this edit (`elegido`), each opened by the program
// of its last extension (the PDF reader, the spreadsheet, the image viewer, else the opener); a
// missing one is reported with the folder looked in.
void AbrirAdjunto(const TGlobalC& global, const QString& nombre, const QString& elegido, bool editando);

} // namespace USalidas
