/*
 * Posts the accounting voucher of a stock entry, or removes it when the entry is unposted. The
 * transaction's TIPOSAL selects a row of TiposEntrada, which supplies the credit column and
 * wording for a two-line table. Each detail row of the entry then passes through that table into
 * one TComprobante, which must be opened before the first line and closed after the last. Both
 * queries run in the transaction passed in, and nothing here commits or rolls back, so after a
 * false result the caller decides what becomes of the lines already written.
 */
#include "app/U_DatosC.h"
#include "app/U_EstadoAsiento.h"
#include "app/U_GlobalC.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "posting/U_Asentamiento.h"
#include "posting/U_Comprobante.h"
#include "posting/U_GlobalAC.h"
#include "posting/U_PasosValor.h"

#include <cmath>

namespace {

const QString Entrada = QStringLiteral("EN");

// The entry kinds with a voucher: the group column of their credit account and the name the
// messages give it.
struct TipoEntrada {
    // Stands first and is left out of the rows below, which name their fields; a positional row
    // would have its first value meet this member instead of tipo.
    TPorNombre porNombre{};
    const char* tipo = nullptr;
    const char* columna = nullptr;
    const char* nombre = nullptr;
};
// Codes must stay unique because the first match wins. They are compared as Latin-1, while the
// names are read as UTF-8 for their accents.
const TipoEntrada TiposEntrada[] = {
    {.tipo = "DO", .columna = "ENTRADADONACR", .nombre = "Entrada por Donación"},
    {.tipo = "CO", .columna = "CTA_INV_COCR", .nombre = "Entrada por Comodato"},
    {.tipo = "RE", .columna = "CTA_INV_RECR", .nombre = "Entrada por Reposición"},
    {.tipo = "IN", .columna = "CTA_INV_INDEMCR", .nombre = "Entrada por Indemnizacion"},
    {.tipo = "TI", .columna = "CTA_ENTRADATITUCR", .nombre = "Entrada por Titularizacion"},
};

// The result points into the static table, so it stays valid and is not to be freed. An empty
// code, as left by a transaction that was not found, matches no row and gives nullptr.
const TipoEntrada* tipoEntrada(const QString& tipoSal) {
    for (const TipoEntrada& t : TiposEntrada)
        if (tipoSal == QLatin1String(t.tipo))
            return &t;
    return nullptr;
}

// Column positions in the SELECT of comprobanteEntrada; reorder both together.
enum ColumnaLineaEntrada { leCostoU, leCodigo, leDesMat, leConSaldo, leGrupoId, leGrupo };

// A line of the entry as its table reads it.
struct TFilaEntrada {
    // Borrowed, not owned, and dereferenced unchecked by Cuenta, so it must be set before the row
    // is used.
    const TColumnasGrupo* cuentas = nullptr;
    QString grupo;
    double costo = 0;

    QVariant Cuenta(const char* columna) const { return CuentaDeGrupo(*cuentas, columna); }
    QString Grupo() const { return grupo; }
};

// The cost into the warehouse's inventory against the kind's credit account, both set in the
// group before either is looked up. A negative line takes the inventory out again: its sides
// swap, its amount stays whole.
TTablaComprobante<TFilaEntrada> tablaEntrada(const TipoEntrada& tipo) {
    const QString nombre = QString::fromUtf8(tipo.nombre);
    // Both lines share this amount, which keeps the voucher balanced: a costo of -500 credits
    // inventory with 500 and debits the kind's account with 500.
    const auto costo = [](const TFilaEntrada& f) { return f.costo; };
    return {
        {.faltasPrimero = true,
         .lineas = {
             {.columna = "CTA_INV_BO",
              .lado = TLado::PorSigno,
              .importe = costo,
              .falta = QStringLiteral("Debe parametrizar la Cuenta de Inventario en Bodega del grupo "),
              .noExiste = QStringLiteral("No Existe la Cuenta de Inventario en Bodega en la Base de Datos Contable ")},
             {.columna = tipo.columna,
              .lado = TLado::ContraSigno,
              .importe = costo,
              .falta = QStringLiteral("Debe parametrizar la Cuenta de ") + nombre + QStringLiteral(" del grupo "),
              .noExiste = QStringLiteral("No Existe la Cuenta de ") + nombre +
                          QStringLiteral(" en la Base de Datos Contable ")}}}};
}

// The entry's voucher "EN" in the posting's context (see TGLobalAC).
bool comprobanteEntrada(const TContextoAsiento& c, const QString& transaId, bool asentar, bool interactivo) {
    TEstadoAsiento& estado = c.estado;
    db::Attachment& empresa = estado.Datos().BDActual;
    QString tipoSal;
    {
        db::Statement q(empresa, QStringLiteral("SELECT TIPOSAL FROM TRANSA WHERE TRANSAID = ?"));
        q.bind(transaId);
        q.execute(c.transaccion);
        if (q.next())
            tipoSal = TextoColumna(q, 0);
    }
    const TipoEntrada* tipo = tipoEntrada(tipoSal);
    // A kind without a voucher counts as success, and it is settled before asentar is looked at,
    // so unposting such an entry removes nothing.
    if (!tipo)
        return true;
    if (!asentar)
        return RemoverComprobante(estado, c.transaccion, Entrada, transaId);

    TComprobante comprobante(
        estado, c.transaccion,
        {.codComp = Entrada, .textoFijo = QStringLiteral("Entrada desde Dozaviv Izuvi Numero "), .reglasTercero = {}},
        interactivo);
    if (!comprobante.Abrir(transaId))
        return false;
    const TTablaComprobante<TFilaEntrada> tabla = tablaEntrada(*tipo);
    const TRangoAsiento rango = TRangoAsiento::DelPeriodo(estado);
    // The LEFT JOIN keeps a material that lacks a balance row, so the loop can report it; an inner
    // join, or the year and month tested in WHERE, would drop it silently. The group comes from
    // that month's balance row.
    db::Statement lineas(empresa, QStringLiteral("SELECT D.COSTOU, M.CODIGO, M.DESMAT, S.MATID, S.GCMATID, G.CODIGO "
                                                 "FROM DETRANSA D JOIN MATERIAL M ON M.MATID = D.MATID "
                                                 "LEFT JOIN SALAJUSTES S ON S.MATID = D.MATID AND S.ANO = ? AND "
                                                 "S.MES = ? LEFT JOIN GCMAT G ON G.GCMATID = S.GCMATID "
                                                 "WHERE D.TRANSAID = ? ORDER BY D.DETRANSAID"));
    // Bound in the order of the placeholders: year and month in the join, then the transaction.
    lineas.bind(rango.ano, rango.mes, transaId);
    lineas.execute(c.transaccion);
    while (lineas.next()) {
        const QString codigo = TextoColumna(lineas, leCodigo);
        // An asset without its balance row of the month would leave the voucher short of its value.
        if (lineas.isNull(leConSaldo))
            return comprobante.Fallo(QStringLiteral("Advertencia al Asentar, el Material ") + codigo +
                                     QStringLiteral(" no tiene saldo en el periodo"));
        // A null cost is posted as zero.
        const TFilaEntrada fila{.cuentas = &comprobante.CuentasGrupo(lineas.value(leGrupoId)),
                                .grupo = TextoColumna(lineas, leGrupo),
                                .costo = lineas.isNull(leCostoU) ? 0.0 : lineas.asDouble(leCostoU)};
        if (!comprobante.Escribir(tabla, fila,
                                  {.terId = comprobante.Tercero(),
                                   .obs = QStringLiteral("Codigo del material ") + codigo +
                                          QStringLiteral(" descripcion ") + TextoColumna(lineas, leDesMat),
                                   .cenId = QStringLiteral("1")}))
            return false;
    }
    // An entry with no detail rows also gets here, and its result is whatever Cerrar returns.
    lineas.close();
    return comprobante.Cerrar();
}

} // namespace

bool TMotorComprobanteEntrada::GenerarComprobanteEntrada(db::Transaction& transaccion, const QString& transaId,
                                                         bool asentar, bool interactivo) const {
    return comprobanteEntrada({Estado(), transaccion}, transaId, asentar, interactivo);
}
