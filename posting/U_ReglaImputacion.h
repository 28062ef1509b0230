#pragma once

#include <QString>

#include <array>
#include <optional>
#include <vector>

// What one posted document line moves between the inventory accounts and the asset's movement
// columns of the month: worked out from plain values, without the database.

// The nine movement columns of a balance row (SALAJUSTES), in this order.
enum class TColumnaMovimiento { DEP_I, DEP_E, SER_I, SER_E, EXC_I, LEA_I, LEA_E, COM_I, COM_E };
inline constexpr int kColumnasMovimiento = 9;
// Their column names, in the enum's order.
extern const std::array<const char*, kColumnasMovimiento> NombresColumnasMovimiento;

// An account of the chart (PUCID); empty when the group leaves it unset.
using TCuenta = std::optional<int>;

// The accounts of an accounting group (GCMAT) the movement summary works with.
struct TCuentasGrupo {
    TCuenta CTA_INV, CTA_INV_BO, CTA_INV_BONE, CTA_INV_LE, CTA_INV_CO, CTA_EXCR, CTA_MEJORADB, CTA_VALDB, CTA_DISMICR,
        CTA_DISCR;
};

// A service a line comes from: its id and whether it is a warehouse (BODEGA "S").
struct TOrigenLinea {
    std::optional<int> Servicio;
    bool TipoBodega = false;
};

// One posted line as the summary sees it.
struct TLineaImputacion {
    QString TipoMov;                         // TIPOMOV of the document
    QString TipoSal;                         // TIPOSAL of the document
    QString Leasing;                         // the line's tenure as stored
    std::optional<int> Bodega;               // the main warehouse (GAF_SERBODEGA)
    std::optional<int> Destino;              // DESTINO of the document
    TOrigenLinea OrigenLinea;                // ORIGEN of the line
    TOrigenLinea OrigenDocumento;            // ORIGEN of the document
    bool Reintegrado = false;                // the asset came back to the warehouse (REINTEGRADO "S")
    bool Mejora = false;                     // the increase or decrease is an improvement (MEJORA "S")
    double Monto = 0;                        // COSTOU
    int Signo = 1;                           // +1 posting, -1 reversal
    std::optional<TCuentasGrupo> GrupoLinea; // the line's group (ORIGENGC), when it names one
    TCuentasGrupo GrupoMes;                  // the group of the asset's balance row of the month
};

// A movement of one account: in (cost entering it) or out, by the signed amount.
struct TMovimientoCuenta {
    int Cuenta = 0;
    bool Ingreso = true;
    double Valor = 0;
    friend bool operator==(const TMovimientoCuenta&, const TMovimientoCuenta&) = default;
};

struct TEfectoLinea {
    // What each movement column of the asset's row changes by; empty for a column left alone.
    std::array<std::optional<double>, kColumnasMovimiento> Columnas;
    std::vector<TMovimientoCuenta> Movimientos;
};

// The line's effect: movement columns by sign × amount, account movements by sign × |amount|;
// an account the group leaves empty gives no movement.
TEfectoLinea EfectoLineaImputacion(const TLineaImputacion& linea);

// One posted line of a reclassification (CG) between two accounting groups.
struct TLineaReclasificacion {
    bool OrigenBodega = false; // the line's origin service is the main warehouse
    double Valor = 0;          // VALORCOMP of the asset's balance row of the month
    double Mejoras = 0;        // its SAAUMENTO minus SADISMINUCION
    int Signo = 1;
    TCuentasGrupo GrupoOrigen;  // ORIGENGC of the document
    TCuentasGrupo GrupoDestino; // DESTINOGC of the document
};

// The cost leaves the origin group's inventory account (the warehouse one when the asset came from
// the warehouse) and enters the destination group's; the improvements move the same way between
// the two groups' improvement accounts.
std::vector<TMovimientoCuenta> MovimientosReclasificacion(const TLineaReclasificacion& linea);
