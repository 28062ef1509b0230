#pragma once

#include "posting/U_ReglaImputacion.h"

#include <QString>

#include <optional>
#include <vector>

// Which accounts of the asset's accounting group one posted line increases and decreases in the
// two movement reports, worked out from plain values, without the database.

// The two reports: the increases and decreases by movement, and the entries and exits by account
// code (which also moves the memorandum accounts of exits, reactivations and confirmations).
enum class TInformeMovimientos { PorMovimiento, PorCodigoContable };

// The group's accounts the reports move: the inventory ones of the movement summary and the
// memorandum pairs of the exits.
struct TCuentasMovimiento {
    TCuentasGrupo Inventario{};
    TCuenta CTA_BNINSDB{}, CTA_BNINSCR{}, CTA_BNPERDDB{}, CTA_BNPERCR{}, CTA_ORDENDONADB{}, CTA_ORDENDONACR{},
        CTA_ORDSINIESDB{}, CTA_ORDSINIESCR{};
};

// One posted line as the reports see it.
struct TLineaMovimiento {
    QString TipoMov;                      // TIPOMOV of the document
    QString TipoSal;                      // TIPOSAL of the document
    QString Leasing;                      // the line's tenure as stored
    bool OrigenBodegaPrincipal = false;   // the line's origin is the main warehouse (GAF_SERBODEGA)
    bool OrigenTipoBodega = false;        // the line's origin service is kept as a warehouse (BODEGA "S")
    std::optional<bool> ReintegradoLinea; // the line's REINTEGRADO, when it holds one
    bool ReintegradoActivo = false;       // the asset's REINTEGRADO is "S"
    bool Mejora = false;                  // MEJORA "S"
    bool Implementacion = false;          // the document's IMPLEMENTACION is "S"
    bool EntregaCuentaOrden = false;      // the setting GENTREGACOMOCTAORD is "S"
    double Monto = 0;                     // COSTOU as stored, its sign kept
    TCuentasMovimiento Grupo;             // the group of the asset's balance row of the month
};

// The line's movements, in the order the reports add them: each account the group sets gets the
// amount as stored, as an increase (Ingreso) or a decrease; an account left empty gives nothing.
std::vector<TMovimientoCuenta> MovimientosLinea(const TLineaMovimiento& linea, TInformeMovimientos informe);
