#pragma once

#include <QString>

// Posting engine of purchases and orders. Start-up creates it last; it holds the purchase
// options of the session, loaded by the main window when a company is opened.
class TGlobalI {
public:
    TGlobalI() = default;
    TGlobalI(const TGlobalI&) = delete;
    TGlobalI& operator=(const TGlobalI&) = delete;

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

extern TGlobalI* GlobalI;
