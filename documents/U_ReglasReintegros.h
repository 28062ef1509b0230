#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <utility>

class TGlobalC;
class TReglasVentana;

namespace data {
class ClientDataSet;
}

// The asset a return line names, as its balance row of the working period holds it.
struct TActivoReintegro {
    bool existe = false;
    QVariant responsable; // TERID
    QString tenencia;     // LEASING, trimmed
    double valorComp = 0;
    QVariant vidaUtil;
};

// The decisions of the return window ("Reintegro del Activo a Bodega") that the shared document
// window does not take, without widgets: the main warehouse proposed to a new return, the asset's
// place in the working period, the tenure a line shows, the user's permitted warehouses for the
// service picker, the checks before posting and the print's rows. Ids and codes are bound values.
class TReglasReintegros {
public:
    TReglasReintegros(TGlobalC& global, TReglasVentana& ventana) : m_global(global), m_ventana(ventana) {}

    // The main warehouse (GAF_SERBODEGA): code and name; none when it does not exist.
    std::optional<std::pair<QString, QString>> BodegaPrincipal() const;
    TActivoReintegro Activo(const QString& matId) const;
    // Whether the asset may be returned by the document's deliverer (its header ENTREGA): an asset
    // held by another third party may not.
    bool EntregaCorresponde(const TActivoReintegro& activo) const;
    // The tenure of the current line: as the line saved it once the document is posted, else as
    // the asset's balance row of the working period holds it.
    QString TenenciaLinea() const;
    // Whether the service picker lists only the user's permitted warehouses (GMANBODPERM "S", not
    // ADMIN).
    bool RestringeBodegas() const;
    // The permitted warehouses with CODSERVI and NOMSERVI in the dataset; false after the
    // permission message when the user has none.
    bool AbrirBodegasPermitidas(data::ClientDataSet& ds) const;
    // What a pending return's posting needs before the engine is called, in this order: a
    // permitted warehouse, a warehouse, the total rewritten, the accounting integration; false after
    // the message of the first that fails.
    bool AntesDeAsentar() const;
    // The print's rows of a posted return, by inventory account: the header, line, asset and
    // destination columns, the receiver (recibido, nitrecibido), the account (cuenta, nomcuenta)
    // of the asset's group in its balance row of the document's month, the condition, and the
    // names of the line's responsible (nomreintegro) and of the deliverer (nomentregadopor).
    static void AbrirImpresion(data::ClientDataSet& ds, const QString& transaId);

private:
    TGlobalC& m_global;
    TReglasVentana& m_ventana;
};
