#pragma once

#include <QString>

#include <array>

// Posting engine of the movement documents. Start-up creates it first; it holds the session
// settings the postings read, loaded by the main window when a company is opened.
class TGLobalAC {
public:
    TGLobalAC() = default;
    TGLobalAC(const TGLobalAC&) = delete;
    TGLobalAC& operator=(const TGLobalAC&) = delete;

    // Whether the menu processes may run on the open company: false, after its warning, when the
    // accounting integration has no connection or the initial period is not configured. Reads
    // the state module's settings and changes nothing.
    bool ConfiguracionCompleta() const;

    // Inflation adjustment kept (GAF_AJUSTEXINF).
    bool AjustexInflacion = false;
    // The fifteen additional purchase costs: descriptions, credit and debit account ids.
    static constexpr int kGastosAdicionales = 15;
    std::array<QString, kGastosAdicionales> GastosAdicionales;
    std::array<QString, kGastosAdicionales> CuentasCostoAd;
    std::array<QString, kGastosAdicionales> CuentasCostoAdd;
    // Document prefix of additional-cost invoices.
    QString PrefijoAdicional;
    // Accounting framework: "NIIF" for a private company, "NICSP" otherwise.
    QString Marco = QStringLiteral("NICSP");
};

extern TGLobalAC* GLobalAC;
