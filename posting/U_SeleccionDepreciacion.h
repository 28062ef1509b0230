#pragma once

#include "posting/U_GlobalAC.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>
#include <vector>

namespace db {
class Transaction;
}

class TGlobalC;

// The month a depreciation process works on: the working month as a calendar month, its first
// day and the first day of the next month (the statements compare "on or before the last day" as
// "before the next month"), and the SERVICIOID of the main warehouse service (0 when its code
// names no service).
struct TMesDepreciacion {
    int ano = 0;
    int mes = 1;
    QString mesTexto;
    QDate primerDia;
    QDate siguienteMes;
    int bodega = 0;
};

// The working month of the state module and its warehouse service.
TMesDepreciacion MesDepreciacion(const TGlobalC& global);

// The checks both depreciation menus run before they write anything: the configuration, the
// locked period, the distance to the lock, the question (No the default), the opening balances
// and the warehouse service. The month when every check passed; nothing, after the check's own
// message (none for an answer other than Yes), otherwise.
std::optional<TMesDepreciacion> ValidarMesDepreciacion(const TGlobalC& global, const TGLobalAC& motor);

// The conditions of a depreciation selection over MATERIAL (alias M) and the book rows the
// caller joins, with their bound values in order.
class TSeleccionDepreciacion {
public:
    explicit TSeleccionDepreciacion(const TMesDepreciacion& mes) : m_mes(mes) {}

    TSeleccionDepreciacion& donde(const QString& condicion, const QVariantList& valores = {});
    // CODIGO not "00"; EXISTENCIA 1.
    TSeleccionDepreciacion& codigoYExistencia();
    TSeleccionDepreciacion& existencia();
    // The asset's first period on or before the month.
    TSeleccionDepreciacion& primerPeriodo();
    // FEC_BAJA empty or after the month.
    TSeleccionDepreciacion& sinBaja();
    // The fully-depreciated mark (FEC_DEPRE or FEC_DEPRENIIF) empty or within or after the month.
    TSeleccionDepreciacion& marcaDesdeElMes(const QString& marca);
    // The row's DEPRECIACION empty or not negative; its LEASING neither "EC" nor "C".
    TSeleccionDepreciacion& depreciacionNoNegativa(const QString& fila);
    TSeleccionDepreciacion& sinComodato(const QString& fila);
    // Straight line (TIPODEPRE "1" or empty) or production (any other), and no principal asset.
    TSeleccionDepreciacion& lineal();
    TSeleccionDepreciacion& produccion();
    // FECEXCLUSION after the month, or empty with a useful life in the row.
    TSeleccionDepreciacion& exclusionPosterior(const QString& filaVida);
    // FECEXCLUSION after the month, or empty with the row `fila` outside the warehouse service and
    // any warehouse (service alias `servicio`) and a useful life in `filaVida`.
    TSeleccionDepreciacion& exclusionFueraDeBodega(const QString& fila, const QString& servicio,
                                                   const QString& filaVida);

    QString texto() const { return m_condiciones.join(QStringLiteral(" AND ")); }
    const QVariantList& valores() const noexcept { return m_valores; }

private:
    const TMesDepreciacion& m_mes;
    QStringList m_condiciones;
    QVariantList m_valores;
};

// One asset of a selection: its key, its code and its exclusion flag.
struct TActivoSeleccionado {
    TActivoDepreciable activo;
    QString codigo;
};

// Runs "SELECT M.MATID, M.CODIGO, M.FECEXCLUSION FROM <desde> WHERE <conditions> ORDER BY
// M.CODIGO" in the transaction.
std::vector<TActivoSeleccionado> SeleccionarActivos(db::Transaction& transaccion, const QString& desde,
                                                    const TSeleccionDepreciacion& seleccion);
