#pragma once

#include "reports/U_MarcoReporte.h"

#include <QStringList>

class TGlobalC;

// What the monthly movement dialog and the two movement reports on its design hold: the account
// range (an empty start and a "ZZ" end mean every account), the month of the working year (1 to
// 12), the document kinds checked (none: every kind) and "Detallar Activos".
struct TOpcionesMovimiento {
    QString cuentaIni{};
    QString cuentaFin = QStringLiteral("ZZ");
    int mes = 1;
    QStringList tipos{};
    bool detallar = false;
};

// Whether an account code lies in the typed range: at or after the start when it is not blank, at
// or before the end when it is not "ZZ", codes and bounds trimmed and compared as text.
bool CuentaEnRango(const QString& codigo, const TOpcionesMovimiento& opciones);

// The variables of the three reports: vnomemp, vnitemp, vtitulo, vanio (the working year), vperiod
// (the month's name), vlong (the length of the start account as typed) and groupcode (the name of
// the account whose code is the first four characters of the current row's codigo, empty when
// there is none).
report::VariableHandler VariablesMovimiento(TGlobalC& global, const TOpcionesMovimiento& opciones,
                                            const QString& titulo, const report::DataSource& fila);

// The print of a layout looked up in the sub-folder named by report parameter 0, then in the
// installation folder; a missing one is a warning "No se encuentra el archivo " + its name.
TImpresionReporte ImpresionMovimiento(const QString& archivo);

// The monthly movement by account: the movement summary's sums per account of the month.
namespace UDatosACMovMensual {

inline const QString kLayout = QStringLiteral("RepAF_MoviMensualAC.fr3");
inline const QString kTitulo = QStringLiteral("BALANCE DE ACTIVOS FIJOS POR CODIGOS CONTABLES  ");

// The sums of SALANTERIOR (salant), INGRESOS (ingreso), EGRESOS (egreso) and SALACTUAL (Salact)
// of the month's IMPUTACI rows per account code and name (codigo, nombre) within the range.
TSentencia Sentencia(TGlobalC& global, const TOpcionesMovimiento& opciones);
// Opens the rows in QGeneral in code order; a database error shown, false.
bool Abrir(TGlobalC& global, const TOpcionesMovimiento& opciones);
// Prints the open rows.
bool Imprimir(TGlobalC& global, const TOpcionesMovimiento& opciones, const TDestinoReporte& destino = {});

} // namespace UDatosACMovMensual
