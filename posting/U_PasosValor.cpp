/*
 * Holds the steps a value posting goes through: reading columns without nulls, testing an amount
 * against a limit, refusing the line, marking the lines and closing the posting with its voucher.
 */
#include "posting/U_PasosValor.h"

#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/db/Statement.h"
#include "platform/interaction/Service.h"
#include "posting/U_Asentamiento.h"

#include <cmath>

QString TextoColumna(const db::Statement& q, int i) {
    return q.isNull(i) ? QString() : q.asString(i).trimmed();
}

double ImporteColumna(const db::Statement& q, int i) {
    return q.isNull(i) ? 0.0 : q.asDouble(i);
}

void MarcarContabilizado(TAsiento& a, std::vector<TMarcaLinea> otras) {
    // The two markers of the subquery take the year and the month of the posting range, in that
    // order.
    otras.insert(otras.begin(),
                 {.columna = QStringLiteral("CONTABILIZADO"),
                  .expresion = QStringLiteral("(SELECT IIF(M.FECEXCLUSION IS NULL, 'S', 'N') FROM MATERIAL M WHERE "
                                              "M.MATID = DE.MATID AND EXISTS (SELECT 1 FROM SALAJUSTES S WHERE S.MATID "
                                              "= DE.MATID AND S.ANO = ? AND S.MES = ?))"),
                  .valores = {a.Rango().ano, a.Rango().mes},
                  .ignorarFalla = false});
    a.MarcarLineas(otras);
}

TResultadoAsiento RechazarLimite(TAsiento& a, const QString& codigo, const QString& interactivo, const QString& lote) {
    a.CerrarProgreso();
    const QString texto = QStringLiteral("Advertencia al actualizar el Material : ") + codigo;
    if (a.Interactivo()) {
        interaction::service().error(texto + QStringLiteral("\n\n") + interactivo);
    } else {
        a.Global().EscribirAdvertencia(texto + QStringLiteral("\n") + lote);
    }
    return TResultadoAsiento::Rechazado;
}

bool SuperaLimite(double valor, double limite) {
    const QString dos = QStringLiteral("2");
    return std::llround(TLib::Redondear(dos, valor) * 100) > std::llround(TLib::Redondear(dos, limite) * 100);
}

TResultadoAsiento TerminarAsientoValor(TAsiento& a, const TGLobalAC& motor, const std::function<bool()>& comprobante) {
    // The voucher goes first because its refusal must leave before the document is marked as
    // posted.
    if (a.ConContable()) {
        a.Avanzar(QStringLiteral("Generando Comprobante"));
        if (!comprobante())
            return TResultadoAsiento::Rechazado;
    }
    a.MarcarConMovimientos(motor);
    a.Avanzar();
    return TResultadoAsiento::Completado;
}
