#pragma once

#include <QString>

class TGlobalC;
struct TDocumento;

namespace data {
class ClientDataSet;
}

// The record rules of the kinds that change what an asset's books rest on: impairment (DE),
// change of useful life (CE), NIIF opening balances (SN) and appraisal (AV, the shared steps only).
class TReglasEstimaciones {
public:
    explicit TReglasEstimaciones(const TGlobalC& global) : m_global(global) {}

    // Before the date: the percentage to impair, 1 to 100.
    void TDeterioroBeforePost(TDocumento& d, data::ClientDataSet& ds) const;
    void TSaldosIniNIIFBeforePost(TDocumento& d, data::ClientDataSet& ds) const;
    void TDDeterioroBeforePost(TDocumento& d, data::ClientDataSet& ds, const QString& matId) const;
    void TDCambioEstimaBeforePost(TDocumento& d, data::ClientDataSet& ds, const QString& matId) const;
    void TDSaldosIniNIIFBeforePost(TDocumento& d, data::ClientDataSet& ds, const QString& matId) const;
    void TSaldosIniNIIFCalcFields(data::ClientDataSet& ds) const;

private:
    // The life of the asset's newest balance row of `tabla` up to the working period, "00" left out.
    QVariant VidaAnterior(const QString& tabla, const QString& matId) const;
    // The new life typed in `caja`: a number above 0, else refused.
    double VidaNueva(const TDocumento& d, const QString& caja) const;

    const TGlobalC& m_global;
};

// Binds the rules above to the document's datasets when it is of one of these kinds.
void InstalarReglasEstimaciones(const TGlobalC& global, TDocumento& d);
