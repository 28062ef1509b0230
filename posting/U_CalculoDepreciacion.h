#pragma once

#include <QDate>

#include <vector>

// The arithmetic of one asset's depreciation in one month, over plain values: what the four
// calculators of the posting engine compute once they have read the period row, the totals up to
// the month and the asset's openings. Nothing here reads or writes a database.

// The four calculators: the book they work on (the local book SALAJUSTES or the second book
// SALAJUSTESNIIF) and whether they follow the rules of private companies (company type "P").
enum class TCalculador { Activo, ActivoNIIF, ActivoP, ActivoNIIFP };

bool EsLibroNIIF(TCalculador calculador);
bool EsEmpresaPrivada(TCalculador calculador);

// The six accumulated quantities of an asset in one book.
struct TMovimientosLibro {
    double ajustexInf = 0;
    double aumento = 0;
    double disminucion = 0;
    double ajusteaDep = 0;
    double deterioro = 0;
    double depreciacion = 0;
};

// Two sets of movements added column by column.
inline TMovimientosLibro Sumados(const TMovimientosLibro& a, const TMovimientosLibro& b) {
    return {a.ajustexInf + b.ajustexInf, a.aumento + b.aumento,     a.disminucion + b.disminucion,
            a.ajusteaDep + b.ajusteaDep, a.deterioro + b.deterioro, a.depreciacion + b.depreciacion};
}

// The remaining useful life and whether a change of the life was found on the way to it.
struct TVidaRemanente {
    double vida = 0;
    bool cambio = false;
};

// One balance row of the walk of the remaining life: its useful life and its depreciation.
struct TFilaVida {
    double vutil = 0;
    double depreciacion = 0;
};

// The remaining useful life from the asset's rows up to the month, newest first. The life is the
// newest row's; walking from it, the first row with another life and a depreciation marks a
// change, and the life less the depreciated months counted before it is the result. Without a
// change the result is the life itself. No rows: a life of 0 and no change.
TVidaRemanente RecorrerVidaUtil(const std::vector<TFilaVida>& filasRecientesPrimero);

// What the month's arithmetic reads of one asset. Empty values are 0; a null purchase date counts
// as a purchase before the month.
struct TDatosMes {
    int ano = 0;
    int mes = 1;
    bool excluido = false;   // exclusion flag "SI"
    bool produccion = false; // method "P"; otherwise straight line
    bool costoNeto = false;  // net-cost mode
    QDate fechaCompra;
    // Day of the month of a partial depreciation (the asset's FEC_DEPREPAR): the straight line
    // takes that many days of the month in place of those from the purchase. 0: none.
    int diasParcial = 0;
    double valorCompra = 0; // VALORCOMP of the period row (VALORCOMPNIIF in the second book)
    double vutil = 0;
    double produccionMes = 0; // SALDODEPRECIADO of the period row
    double salvamento = 0;
    double saDepreciacion = 0; // SADEPRECIACION of the period row
    // Sums over the book's rows up to and including the month, after the month was cleared.
    TMovimientosLibro movimientos;
    // The asset's opening values brought in at registration (the second book's depreciation is
    // DEPRECIACIONNIIF).
    TMovimientosLibro apertura;
    // The remaining useful life of the asset in the book the calculator asks for (see
    // UsaVidaRemanente); not read otherwise.
    TVidaRemanente remanente;
};

// Whether the calculator's arithmetic uses the remaining useful life with these settings.
bool UsaVidaRemanente(TCalculador calculador, bool costoNeto, bool produccion);

// What the month gives: whether the period row's DEPRECIACION is written and with which amount,
// whether the book's fully-depreciated mark is set to the first day of the month, and whether the
// asset's audit row is due.
struct TResultadoMes {
    bool escribe = false;
    double monto = 0;
    bool marca = false;
    bool auditoria = false;
};

TResultadoMes DepreciacionMes(TCalculador calculador, const TDatosMes& datos);
