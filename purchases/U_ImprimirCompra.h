#pragma once

#include "platform/data/ClientDataSet.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <array>
#include <functional>
#include <optional>
#include <vector>

class TGlobalC;

// The range of posted invoices "Imprimir Rango de Compras" chooses: dates as typed (dd/mm/yyyy,
// blank or "  /  /    " for none), first and last prefix and number.
struct TRangoCompras {
    QString fechaIni, fechaFin;
    QString preIni, numIni, preFin, numFin;
};

// The print of purchase invoices: the print data of one purchase (the lines "Datos1" without the
// subtotal articles, the withholding and discount concepts "Conceptos") and the values its layout
// asks for, kept from the start of one print to the next; the print of a range of posted invoices;
// the equivalent invoice of a purchase from a simplified-regime supplier, printed with its own
// layout.
class TImprimirCompra {
public:
    explicit TImprimirCompra(TGlobalC& global);
    TImprimirCompra(const TImprimirCompra&) = delete;
    TImprimirCompra& operator=(const TImprimirCompra&) = delete;

    // The print button: a posted purchase printed, else "Debe asentar la factura".
    void btnImprimirClick(const QVariant& kardexId);
    // The preview of one purchase with "RepAF_Compras.Fr3" (with "RepF_ComprasRS.Fr3" in
    // equivalent-invoice mode); the print audit row once the preview is shown, never in that mode.
    // False, after "No se encuentra el archivo " and the file's name, when the layout is missing.
    bool ImprComp(const QVariant& kardexId, const QString& prefijo);
    // Range printing: "TImpRangoCom" shown by name; when it was accepted, every posted invoice of the
    // working branch in its range printed in prefix and number order, with a pause of 300 ms after
    // each; a missing layout stops the range.
    void BtnRangoClick();
    void ImprimirRango(const TRangoCompras& rango);
    // The list's "Factura Equivalente Rég. Simp.": the number asked, stored on the purchase and
    // carried into the series, then the equivalent invoice printed and audited.
    void FacturaEquivalenteRgSimp1Click(const QVariant& kardexId);

    // The print data and kept values of a purchase, read again.
    void Preparar(const QVariant& kardexId);
    // The report's request for a variable with the lines on row `fila` (after the last row, the
    // last one answers); nothing for a name it does not know.
    std::optional<QVariant> ReportGetValue(const QString& variable, int fila) const;

    data::ClientDataSet Datos1;
    data::ClientDataSet Conceptos;
    // Set around a print of the equivalent invoice.
    bool Equivalente = false;
    // What waits between the purchases of a range (milliseconds); a thread sleep by default.
    std::function<void(int)> Pausa;

private:
    // The first concept row of a withholding kind: its sum of values and of bases.
    struct TSumaConcepto {
        double suma = 0, base = 0;
    };
    TSumaConcepto Concepto(const QString& tipo) const;
    void SaldosProveedor(const QVariant& kardexId);

    TGlobalC& m_global;
    std::array<QString, 3> m_subtotales;
    double m_baseRetFte = 0, m_baseRetIca = 0, m_baseRetIva = 0;
    double m_baseGravada = 0, m_baseExcluida = 0;
    double m_salant = 0, m_saldoNuevo = 0, m_totalTasa = 0;
    // What the purchase's payment forms paid in cash and on credit.
    double m_pagoContado = 0, m_pagoCredito = 0;
    // The running totals of whole wholesale units and remaining units at each line.
    std::vector<double> m_canMay, m_canMen;
};
