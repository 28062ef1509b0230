#pragma once

#include <QString>

#include <array>

class TGlobalC;
namespace db {
class Attachment;
} // namespace db

// The session settings of the posting engine of movement documents, loaded with the company's.
struct TConfiguracionAC {
    // Inflation adjustment kept (GAF_AJUSTEXINF).
    bool AjustexInflacion = false;
    // The fifteen additional purchase costs: descriptions, credit and debit account ids.
    static constexpr int kGastosAdicionales = 15;
    std::array<QString, kGastosAdicionales> GastosAdicionales;
    std::array<QString, kGastosAdicionales> CuentasCostoAd;
    std::array<QString, kGastosAdicionales> CuentasCostoAdd;
    // Document prefix of additional-cost invoices.
    QString PrefijoAdicional;
    // The label of the second books: "NIIF" for a private company, "NICSP" otherwise.
    QString NombreNIIF = QStringLiteral("NICSP");
};

// The session settings of the purchase engine, loaded with the company's.
struct TConfiguracionI {
    // Options: withholdings rounded to whole units, currency conversion, imports, confirmation of
    // the base values of purchase invoices.
    bool RedondearRetenciones = false;
    bool ConversionMoneda = false;
    bool ManejaImportaciones = false;
    bool ConfirmarBases = false;
    // Accounts: supplier, supplier withholding, purchase VAT withholding, VAT of the simplified
    // regime and its withholding.
    QString CuentaProveedor;
    QString CuentaRetProveedor;
    QString CuentaReteIva;
    QString CuentaIvaRS;
    QString CuentaReteIvaRS;
    // From the accounting database of a private company: self-withholding, document class and
    // accrual by concept.
    bool Autorretenedor = false;
    QString ClaseDocumento;
    QString CausacionConcepto;
};

// The settings of the open company and its user for the session: the state module's (system third
// party, the user's work folder mapped onto this machine, text printer, mail account, cost centres
// and areas, the accounting link) and the two engines'. Ends with the weekly customer-service
// notice. Messages go through the interaction service.
void CargarConfiguracion(TGlobalC& g, TConfiguracionAC& ac, TConfiguracionI& gi);

// The company, user, period and connections a change of company replaces, kept to put back when
// the change does not end in a login.
class TEstadoEmpresa {
public:
    explicit TEstadoEmpresa(const TGlobalC& g);
    // Points the connections back where they were (opened when they were open) and puts the
    // state back; the company counts as open.
    void Restaurar(TGlobalC& g) const;

private:
    struct Conexion {
        QString ubicacion;
        bool abierta = false;
    };
    static Conexion leer(const db::Attachment& base);
    static void poner(db::Attachment& base, const Conexion& c);

    QString UsuarioId, UsuarioNombre, EmpresaId, EmpresaNombre, EmpresaNit, EmpresaCiudad, RutaEmpresa, Servidor,
        VersionTablas, AnoTrabajo, MesTrabajo, TipoBackup, OrigenCopia, DestinoCopia, UltPeriodoCrea, UltAnoCrea,
        PerActualiza, AnoActualiza, PerCerrado, AnoCerrado;
    int Sucursal = 1, AnoFiscal = 0;
    bool ContaConectada = false, CopiaAutomatica = false;
    Conexion Actual, Log, Contable, LogCont;
};
