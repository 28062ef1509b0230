#pragma once

#include <QString>
#include <QVariant>

class TGlobalC;
struct TDocumento;

namespace data {
class ClientDataSet;
struct UpdateError;
} // namespace data

// The record rules every kind of movement document shares, bound to the events of its header and
// line datasets: new-record values, the checks that open every save (the kind's own checks placed
// among them), the insert of a new header with its number and of a new line, the audit rows, the
// refusals of the database, the deletions with their questions and the focus of the list.
class TReglasDocumentos {
public:
    explicit TReglasDocumentos(TGlobalC& global);
    TReglasDocumentos(const TReglasDocumentos&) = delete;
    TReglasDocumentos& operator=(const TReglasDocumentos&) = delete;

    // Binds the events of the kind's two datasets to the rules below.
    void Instalar(TDocumento& d);

    void CabeceraNewRecord(TDocumento& d, data::ClientDataSet& ds) const;
    void CabeceraBeforePost(TDocumento& d, data::ClientDataSet& ds) const;
    void CabeceraAfterPost(TDocumento& d, data::ClientDataSet& ds) const;
    void CabeceraBeforeDelete(TDocumento& d, data::ClientDataSet& ds) const;
    void CabeceraAfterDelete(TDocumento& d, data::ClientDataSet& ds) const;
    void CabeceraAfterScroll(TDocumento& d, data::ClientDataSet& ds) const;
    void CabeceraUpdateError(TDocumento& d, data::ClientDataSet& ds, data::UpdateError& e) const;
    void LineaNewRecord(TDocumento& d, data::ClientDataSet& ds) const;
    void LineaBeforePost(TDocumento& d, data::ClientDataSet& ds) const;
    void LineaAfterPost(TDocumento& d, data::ClientDataSet& ds) const;
    void LineaBeforeDelete(TDocumento& d, data::ClientDataSet& ds) const;
    void LineaAfterDelete(TDocumento& d, data::ClientDataSet& ds) const;
    void LineaCalcFields(TDocumento& d, data::ClientDataSet& ds) const;
    void LineaUpdateError(TDocumento& d, data::ClientDataSet& ds, data::UpdateError& e) const;

private:
    // The new header or line stored by its own statements; both end in data::Abort.
    [[noreturn]] void InsertarCabecera(TDocumento& d, data::ClientDataSet& ds) const;
    [[noreturn]] void InsertarLinea(TDocumento& d, data::ClientDataSet& ds, const QString& codigo) const;
    // The deletion of SA, EN, SN, CS and RB, the counter stepped back; ends in data::Abort.
    [[noreturn]] void BorrarEnTransaccion(TDocumento& d, data::ClientDataSet& ds) const;
    void GrabarLog(const QString& texto) const;
    QString CodigoArticulo(const QVariant& matId) const;

    TGlobalC& m_global;
};
