#pragma once

#include "reports/U_DatosACMovMensual.h"
#include "reports/U_ReglaMovimientos.h"

#include <QList>

#include <optional>

class TGlobalC;

// The increases and decreases by movement and the entries and exits by account code: the posted
// lines of the month read once with the accounts of their balance row's group, each mapped to the
// accounts it moves, the rows summed in memory and printed as "Data"; nothing is written.
namespace UDatosMovimientosCuenta {

inline const QString kLayoutMovimiento = QStringLiteral("RepAF_IngresosEgresosMov.fr3");
inline const QString kLayoutCodigo = QStringLiteral("RepAF_EntraSalidaxCodContable.fr3");
inline const QString kLayoutCodigoDetalle = QStringLiteral("RepAF_EntraSalidaxCodContableDet.fr3");
inline const QString kTitulo = QStringLiteral("BALANCE DE INGRESOS/EGRESOS POR MOVIMIENTO ");

// A result row; an amount stays empty until one is added.
struct TFilaMovimiento {
    QString codigo{}, nombre{}, movimiento{}, detalle{}, codigoactivo{}, desmat{};
    std::optional<double> ingreso{}, egreso{};
};

// The statement of the month's lines with their group's accounts, in date order.
TSentencia SentenciaLineas(TGlobalC& global, const TOpcionesMovimiento& opciones, TInformeMovimientos informe);

// The rows of the month, under the progress "Recalculando Movimientos" (closed on every path): per
// account by movement; per account and document by account code, or one per line and account with
// `opciones.detallar`. A database error stops the run: its text shown, no rows.
std::optional<QList<TFilaMovimiento>> Filas(TGlobalC& global, const TOpcionesMovimiento& opciones,
                                            TInformeMovimientos informe);
// Prints the rows with the report's layout.
bool Imprimir(TGlobalC& global, const TOpcionesMovimiento& opciones, TInformeMovimientos informe,
              const QList<TFilaMovimiento>& filas, const TDestinoReporte& destino = {});

} // namespace UDatosMovimientosCuenta
