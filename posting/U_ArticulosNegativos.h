#pragma once

#include <QString>
#include <QVariant>

#include <vector>

class TGLobalAC;
class TGlobalC;

namespace db {
class Transaction;
}

// The filters of the dialog "Comprobantes Articulos Negativos": asset codes and inventory-account
// codes from and to (empty: no bound) and the kind of asset ("Todos", "Bien Mueble", "Bien
// Inmueble"). They reach the selection as bound values only.
struct TFiltroNegativos {
    QString articuloIni, articuloFin, cuentaIni, cuentaFin;
    QString tipo = QStringLiteral("Todos");
};

// An asset in service whose net value of the working month is negative: `costo` is that value.
struct TArticuloNegativo {
    int matId = 0;
    QString codigo, grupo, grupoNombre, cuenta, cuentaNombre, leasing;
    double costo = 0;
    // The company codes of its group's depreciation accounts: own, leasing and comodato, debit
    // then credit (empty when the group has none).
    QString cuentas[6];
};

// The rules of the dialog: its run and its pickers. The voucher "CC" that takes the excess
// depreciation back and the lowering of each asset's depreciation of the month by its excess are
// written in one transaction over both databases: any warning, the account check of the groups
// included, rolls both back, so the books never hold one without the other.
class TArticulosNegativos {
public:
    TArticulosNegativos(TGlobalC& global, const TGLobalAC& motor);

    // Where the dialog puts the focus after a run.
    enum class TFoco { Ninguno, Prefijo, Numero };
    // "Aceptar": the gates, the selection, the voucher and the adjustment, with their messages.
    TFoco Aceptar(const QString& prefijo, const QString& numero, const TFiltroNegativos& filtro);

    // The assets of the working month that the run adjusts, in ascending code.
    std::vector<TArticuloNegativo> Seleccion(db::Transaction& tr, const TFiltroNegativos& filtro) const;
    // Writes the voucher of the selection inside the transaction over both databases (never
    // commits): true when written without any warning; false after its messages, the warnings file
    // closed and shown.
    bool Comprobantedep(db::Transaction& tr, const QString& prefijo, const QString& numero,
                        const std::vector<TArticuloNegativo>& seleccion, const QString& mes) const;

    // A picker ("TMaterial" or "TCodcontable"): the code chosen, empty when none.
    QString Elegir(const QString& ventana) const;

private:
    TGlobalC& m_global;
    const TGLobalAC& m_motor;
};
