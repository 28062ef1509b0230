#pragma once

#include <QString>

class TGlobalC;
class TMotorContable;
struct TDocumento;

namespace data {
class ClientDataSet;
}

// Whether a valuation line's second-books change falls short of its local one: below an increase,
// or above (smaller in amount than) a decrease.
bool NiifMenor(double local, double niif);

// The record rules of exclusions (EX), valuations (VD), reclassifications (CG) and returns (RE):
// the kind's checks of the header and of each line among the shared steps, the ids they store and
// the names the header's calculated fields show.
class TReglasExclusiones {
public:
    TReglasExclusiones(TGlobalC& global, const TMotorContable* motor);
    TReglasExclusiones(const TReglasExclusiones&) = delete;
    TReglasExclusiones& operator=(const TReglasExclusiones&) = delete;

    // Binds the rules of the four kinds; the other kinds are left as they are.
    void Instalar(TDocumento& d) const;

    void TExclusionesBeforePost(TDocumento& d, data::ClientDataSet& ds) const;
    void TDExclusionesBeforePost(TDocumento& d, data::ClientDataSet& ds, const QString& matId) const;
    void TDAumenDisminBeforePost(TDocumento& d, data::ClientDataSet& ds, const QString& matId) const;
    void TCambioGrupoContBeforePost(TDocumento& d, data::ClientDataSet& ds) const;
    void TDCambioGrupoContBeforePost(TDocumento& d, data::ClientDataSet& ds, const QString& matId) const;
    void TReintegrosBeforePost(TDocumento& d, data::ClientDataSet& ds) const;
    void TDReintegrosBeforePost(TDocumento& d, data::ClientDataSet& ds, const QString& matId) const;
    void CabeceraCalcFields(TDocumento& d, data::ClientDataSet& ds) const;

private:
    // The label of the second books ("NIIF", "NICSP").
    QString NombreNIIF() const;

    TGlobalC& m_global;
    const TMotorContable* m_motor;
};
