#pragma once

#include <QString>

class TGlobalC;
struct TDocumento;

namespace data {
class ClientDataSet;
}

// The record rules of the kinds that move assets between places or persons: transfers between
// services (TR), between warehouses (TB) and of components (TC), changes of responsible (CR) and
// of location (UB). Each kind's own checks, placed by the shared steps, read the boxes of the
// kind's open form, turn the codes typed there into ids and refuse what is invalid; the calculated
// fields name the ids.
class TReglasTraslados {
public:
    explicit TReglasTraslados(const TGlobalC& global) : m_global(global) {}

    void TTrasladosBeforePost(TDocumento& d, data::ClientDataSet& ds) const;
    void TTraslaBodegasBeforePost(TDocumento& d, data::ClientDataSet& ds) const;
    void TCambiorespBeforePost(TDocumento& d, data::ClientDataSet& ds) const;
    void TCambioUbicaBeforePost(TDocumento& d, data::ClientDataSet& ds) const;
    // TR and TB: the asset in the header's origin service this month; the line's location.
    void TDTrasladosBeforePost(TDocumento& d, data::ClientDataSet& ds, const QString& matId) const;
    void TDTraslaComponentesBeforePost(TDocumento& d, data::ClientDataSet& ds, const QString& matId) const;
    void TDCambioRespBeforePost(TDocumento& d, data::ClientDataSet& ds, const QString& matId) const;
    // UB: the asset at the header's origin location in the working period and not yet at its
    // destination, so that the reversal returns every asset where it stood.
    void TDCambioUbicaBeforePost(TDocumento& d, data::ClientDataSet& ds, const QString& matId) const;
    // Why the asset (`codigo`, `matId`) cannot go on the change of location `cabecera`: the message
    // naming the origin or the destination; empty when it can.
    QString UbicacionRehusada(const data::ClientDataSet& cabecera, const QString& matId, const QString& codigo) const;

    // TR and TB.
    void TTrasladosCalcFields(data::ClientDataSet& ds) const;
    void TCambiorespCalcFields(data::ClientDataSet& ds) const;
    void TCambioUbicaCalcFields(data::ClientDataSet& ds) const;
    void TDTraslaComponentesCalcFields(data::ClientDataSet& ds) const;

private:
    // The receiver of TR, TB and CR (box Edrecibe), an inactive one refused; RECIBE set.
    void Recibe(const TDocumento& d, data::ClientDataSet& ds) const;
    // The deliverer (box Edentrega); RECIBE's codes equal to it are the caller's test.
    void Entrega(const TDocumento& d, data::ClientDataSet& ds, bool probarActivo) const;
    // TB: the warehouse typed in `caja` is among the user's permitted ones.
    void BodegaPermitida(const TDocumento& d, const QString& caja, const char* mensaje) const;
    QString Bodega(const TDocumento& d, const QString& caja, const char* sinCodigo, const char* noBodega) const;
    QString BodegaPrincipal() const;

    const TGlobalC& m_global;
};

// Binds the rules above to the document's datasets when it is of one of these kinds.
void InstalarReglasTraslados(const TGlobalC& global, TDocumento& d);
