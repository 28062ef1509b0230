#pragma once

#include <QString>

class TGlobalC;
struct TDocumento;
struct TComponentesEntrada;

namespace data {
class ClientDataSet;
}

// The record rules of entries (EN): the header's service, receiver, acquisition kind, area and
// attachment, each line's permitted warehouse, principal asset, third parties, destination,
// purchase date, opening values, area and second-books cost, the names shown; and the rules of the
// component rows an entry line is distributed into.
class TReglasEntradas {
public:
    explicit TReglasEntradas(TGlobalC& global);
    TReglasEntradas(const TReglasEntradas&) = delete;
    TReglasEntradas& operator=(const TReglasEntradas&) = delete;

    // Binds the entry's rules; the other kinds are left as they are.
    void Instalar(TDocumento& d) const;
    void InstalarComponentes(TComponentesEntrada& c) const;

    void TEntradasBeforePost(TDocumento& d, data::ClientDataSet& ds) const;
    void TDEntradasBeforePost(TDocumento& d, data::ClientDataSet& ds) const;
    void TDEntradasCalcFields(data::ClientDataSet& ds) const;
    void TDeEntradaActCompNewRecord(TComponentesEntrada& c, data::ClientDataSet& ds) const;
    void TDeEntradaActCompBeforePost(TComponentesEntrada& c, data::ClientDataSet& ds) const;
    void TDeEntradaActCompBeforeDelete(TComponentesEntrada& c, data::ClientDataSet& ds) const;

private:
    TGlobalC& m_global;
};
