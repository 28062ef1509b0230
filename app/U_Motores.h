#pragma once

#include <QString>

#include <array>

class TGlobalC;

// The two posting engines as the shared units see them: the session settings the main window
// loads into them when a company is opened or the user changes, and the configuration check the
// menu runs before a process. The engines derive from these; the program creates them and hands
// them in by reference.

// The posting engine of the movement documents.
class TMotorContable {
public:
    TMotorContable(const TMotorContable&) = delete;
    TMotorContable& operator=(const TMotorContable&) = delete;
    virtual ~TMotorContable() = default;

    // Whether the menu processes may run on the open company: false, after its warning, when the
    // accounting integration has no connection or the initial period is not configured. Changes
    // nothing.
    virtual bool ConfiguracionCompleta() const = 0;

    // Inflation adjustment kept (GAF_AJUSTEXINF).
    bool AjustexInflacion = false;
    // The fifteen additional purchase costs: descriptions, credit and debit account ids.
    static constexpr int kGastosAdicionales = 15;
    std::array<QString, kGastosAdicionales> GastosAdicionales;
    std::array<QString, kGastosAdicionales> CuentasCostoAd;
    std::array<QString, kGastosAdicionales> CuentasCostoAdd;
    // Document prefix of additional-cost invoices.
    QString PrefijoAdicional;
    // Name of the second books: "NIIF" for a private company, "NICSP" otherwise.
    QString NombreNIIF = QStringLiteral("NICSP");

protected:
    // The engine works on the state module it is created with, the program's or a test's.
    explicit TMotorContable(TGlobalC& estado) noexcept : m_estado(estado) {}
    // The state module: the engine's routines hand it on to the steps they call.
    TGlobalC& Estado() const noexcept { return m_estado; }

private:
    TGlobalC& m_estado;
};

// The posting engine of purchases and orders.
class TMotorCompras {
public:
    TMotorCompras(const TMotorCompras&) = delete;
    TMotorCompras& operator=(const TMotorCompras&) = delete;
    virtual ~TMotorCompras() = default;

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

protected:
    TMotorCompras() = default;
};
