#pragma once

#include <QString>
#include <QVariant>

#include <optional>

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

// An asset's balance values of its row of the working period ("00" read as "01", "13" as "12")
// and year, as the impairment shows them.
struct TValoresDeterioro {
    double compra = 0;
    double aumento = 0;      // SAAUMENTO + AUMENTO
    double disminucion = 0;  // SADISMINUCION + DISMINUCION
    double depreciacion = 0; // SADEPRECIACION + DEPRECIACION
    double deterioro = 0;    // SADETERIORO + DETERIORO
    double ajusteInflacion = 0;
    double ajusteDepreciacion = 0;
    // The net book value the impairment's share is taken of.
    double Neto() const {
        return compra + aumento - disminucion - depreciacion - deterioro + ajusteInflacion - ajusteDepreciacion;
    }
};
// None when the asset has no such row.
std::optional<TValoresDeterioro> ValoresDeterioro(const TGlobalC& global, const QString& matId);

// The life of the asset's newest balance row of SALAJUSTES or SALAJUSTESNIIF (`tabla`), of any
// period; null when the row has none or there is no row.
QVariant VidaMasReciente(const TGlobalC& global, const QString& tabla, const QString& matId);
// The residual useful life of a base over a life with the depreciation accumulated, rounded to two
// decimals with the cascading rounding: the full life before any depreciation; 0 without life or
// base.
double VidaResidual(double vida, double base, double acumulada);
// The residual useful life of the asset's row of the working period, formatted "###,###,##0.00";
// the base takes VALORCOMP of the working month as selected. "0" when the row is missing or
// anything fails.
QString VidaResidualTexto(const TGlobalC& global, const QString& matId);

// Binds the rules above to the document's datasets when it is of one of these kinds.
void InstalarReglasEstimaciones(const TGlobalC& global, TDocumento& d);
