/*
 * Posts or reverses an exclusion document and writes or removes its accounting voucher "EX".
 * AsentarExclusionUnidaEn runs the steps inside one TAsiento: the validation chain, the line
 * marks, the voucher when the accounting database takes part, the updates of each asset and the
 * movement marking. The voucher step turns each row of one query into a TFilaExclusion and hands
 * it to a shared table that picks accounts, sides and amounts. The order matters, because the
 * voucher reads marks written before it and depreciation that is cleared after it. The members of
 * TMotorExclusion at the end supply the state, the engine and the posting to join.
 */
#include "app/U_DatosC.h"
#include "app/U_EstadoAsiento.h"
#include "app/U_GlobalC.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "posting/U_Asentamiento.h"
#include "posting/U_Comprobante.h"
#include "posting/U_GlobalAC.h"
#include "posting/U_PasosValor.h"

#include <cmath>

namespace {

const QString Exclusion = QStringLiteral("EX");

// One document line as the exclusion voucher reads it, with the asset's balance row of the posting
// month, its group and its service's memorandum accounts (company chart ids).
enum ColumnaLinea {
    // These are positions in the select list of LineasExclusion, counted from 0: cCostoU reads
    // D.COSTOU at 0 and cDepreciacion the subquery at 12. A column put in the middle of one list
    // must go at the same place in the other, or every later value is read from its neighbour.
    cCostoU,
    cReintegrado,
    cCodigo,
    cDesMat,
    cGrupoId,
    cGrupo,
    cEnServicio,
    cLeasing,
    cOrdDbServicio,
    cOrdCrServicio,
    cUnidad,
    cNitResponsable,
    cDepreciacion,
};

// In line order, the document's lines sorted rather than read through the index of every line.
const char* const LineasExclusion =
    "SELECT D.COSTOU, D.REINTEGRADO, M.CODIGO, M.DESMAT, S.GCMATID, G.CODIGO, S.ENSERVICIO, S.LEASING, "
    "SV.CTA_EXORDDB, SV.CTA_EXORDCR, U.CODIGO, R.NIT, "
    "(SELECT SUM(A.DEPRECIACION) FROM SALAJUSTES A WHERE A.MATID = D.MATID AND A.MES <> '00' "
    "AND (A.ANO < ? OR (A.ANO = ? AND A.MES <= ?))) "
    "FROM DETRANSA D JOIN MATERIAL M ON M.MATID = D.MATID "
    "JOIN SALAJUSTES S ON S.MATID = D.MATID AND S.ANO = ? AND S.MES = ? "
    "LEFT JOIN GCMAT G ON G.GCMATID = S.GCMATID LEFT JOIN SERVICIO SV ON SV.SERVICIOID = S.SERVICIOID "
    "LEFT JOIN UNIDADF U ON U.UNIDADFID = SV.UNIDADFID LEFT JOIN TERCEROS R ON R.TERID = S.RESPONSABLE "
    "WHERE D.TRANSAID = ? ORDER BY D.DETRANSAID + 0";

// A line of the exclusion as its table reads it: its group's accounts, the memorandum pair of its
// service when the service names one (else the group's), and its amounts.
struct TFilaExclusion {
    // Borrowed from the voucher's CuentasGrupo, not owned. Cuenta dereferences it without a check,
    // so it has to be set before an account is asked for.
    const TColumnasGrupo* cuentas = nullptr;
    QVariant ordenDbServicio, ordenCrServicio;
    QString grupo;
    const char* inventario = nullptr; // the inventory account of the asset's place
    // Kept with its sign: the inventory pair takes its absolute value and the memorandum pair the
    // value as it is, so a cost of -50 gives 50 in the first and -50 in the second.
    double costo = 0;
    double depreciacion = 0;

    // One account is enough to take the pair from the service. If it names a debit and no credit,
    // Cuenta answers null for the credit and does not fall back to the group's.
    bool OrdenDelServicio() const { return !ordenDbServicio.isNull() || !ordenCrServicio.isNull(); }
    QVariant Cuenta(const char* columna) const {
        if (OrdenDelServicio()) {
            // Compared by text, since the name may come from the table below or from another
            // literal and equal literals need not share an address.
            if (qstrcmp(columna, "CTA_EXORDDB") == 0)
                return ordenDbServicio;
            if (qstrcmp(columna, "CTA_EXORDCR") == 0)
                return ordenCrServicio;
        }
        return CuentaDeGrupo(*cuentas, columna);
    }
    QString Grupo() const { return grupo; }
};

// The inventory account of the asset's place: loan for use, in service, returned to the warehouse
// and not exploited, or in the warehouse.
const char* columnaInventario(const db::Statement& q) {
    // The order of the tests decides: a loan for use marked in service still takes CTA_INV_CO, and
    // an asset both in service and returned takes CTA_INV.
    if (TextoColumna(q, cLeasing) == u"EC")
        return "CTA_INV_CO";
    if (TextoColumna(q, cEnServicio) == u"S")
        return "CTA_INV";
    // This is the line's own mark, which the posting copies from the asset before it writes the
    // voucher.
    if (TextoColumna(q, cReintegrado) == u"S")
        return "CTA_INV_BONE";
    return "CTA_INV_BO";
}

// The cost out of the inventory into the exclusion, both accounts required before either is looked
// up; the accumulated depreciation undone; the memorandum pair, the cost's sign kept.
const TTablaComprobante<TFilaExclusion>& tablaExclusion() {
    // Built once, on the first call, and shared by later vouchers; its lambdas capture nothing, so
    // no document's data stays in it. Each block balances by itself: cost 1000 with depreciation
    // 400 credits the inventory and debits CTA_EXCR for 1000, then debits CTA_DEPECR and credits
    // CTA_DEPEDB for 400.
    static const TTablaComprobante<TFilaExclusion> tabla{
        {.faltasPrimero = true,
         .lineas = {{.elegir = [](const TFilaExclusion& f) { return f.inventario; },
                     .lado = TLado::Credito,
                     .importe = [](const TFilaExclusion& f) { return std::fabs(f.costo); },
                     .falta = QStringLiteral("Debe parametrizar la Cuenta de Inventario en Servicio del grupo "),
                     .noExiste =
                         QStringLiteral("No Existe la Cuenta de Inventario en Servicio en la Base de Datos Contable "),
                     .saltos = TSaltos::Siempre},
                    {.columna = "CTA_EXCR",
                     .lado = TLado::Debito,
                     .importe = [](const TFilaExclusion& f) { return std::fabs(f.costo); },
                     .falta = QStringLiteral("Debe parametrizar la Cuenta de Exclusion del grupo "),
                     .noExiste = QStringLiteral("No Existe la Cuenta de exclusion en la Base de Datos Contable "),
                     .saltos = TSaltos::Siempre}}},
        {.cuando = [](const TFilaExclusion& f) { return f.depreciacion > 0; },
         .lineas = {{.columna = "CTA_DEPECR",
                     .lado = TLado::Debito,
                     .importe = [](const TFilaExclusion& f) { return f.depreciacion; },
                     .falta = QStringLiteral("Debe parametrizar la Cuenta de Depreciacion Credito del grupo "),
                     .noExiste =
                         QStringLiteral("No Existe la Cuenta de Depreciación crédito en la Base de Datos Contable "),
                     .saltos = TSaltos::Siempre},
                    {.columna = "CTA_DEPEDB",
                     .lado = TLado::Credito,
                     .importe = [](const TFilaExclusion& f) { return f.depreciacion; },
                     .falta = QStringLiteral("Debe parametrizar la Cuenta de Depreciacion debito del grupo "),
                     .noExiste =
                         QStringLiteral("No Existe la Cuenta de Depreciación débito en la Base de Datos Contable "),
                     .saltos = TSaltos::Siempre}}},
        {.cuando =
             [](const TFilaExclusion& f) {
                 // With neither account the block does not apply. With just one it does, which
                 // brings the absent one under its `falta` message.
                 return !f.Cuenta("CTA_EXORDDB").isNull() || !f.Cuenta("CTA_EXORDCR").isNull();
             },
         .faltasPrimero = true,
         .lineas = {{.columna = "CTA_EXORDDB",
                     .lado = TLado::Debito,
                     .importe = [](const TFilaExclusion& f) { return f.costo; },
                     .falta = QStringLiteral("Debe parametrizar la Cuenta de Exclusión DB-Cta Orden del grupo "),
                     .noExiste =
                         QStringLiteral("No Existe la Cuenta de Exclusión DB-Cta Orden en la Base de Datos Contable "),
                     .saltos = TSaltos::Lote},
                    {.columna = "CTA_EXORDCR",
                     .lado = TLado::Credito,
                     .importe = [](const TFilaExclusion& f) { return f.costo; },
                     .falta = QStringLiteral("Debe parametrizar la Cuenta de Exclusión CR-Cta Orden del grupo "),
                     .noExiste =
                         QStringLiteral("No Existe la Cuenta de Exclusión CR-Cta Orden en la Base de Datos Contable "),
                     .saltos = TSaltos::Siempre}}},
    };
    return tabla;
}

// The exclusion's voucher "EX" in the posting's context (see TGLobalAC).
bool comprobanteExclusion(const TContextoAsiento& c, const QString& transaId, bool asentar, bool interactivo) {
    TEstadoAsiento& estado = c.estado;
    // Removal needs only the voucher code and the document, so it leaves before any setting,
    // balance or account is read.
    if (!asentar)
        return RemoverComprobante(estado, c.transaccion, Exclusion, transaId);

    TComprobante comprobante(estado, c.transaccion,
                             {.codComp = Exclusion,
                              .textoFijo = QStringLiteral("Exclusion de Articulo desde Dozaviv Izuvi Numero "),
                              .reglasTercero = {.servicio = false, .receptor = false}},
                             interactivo);
    if (!comprobante.Abrir(transaId))
        return false;
    const bool centros = estado.LeeVariableContable(c.transaccion, QStringLiteral("GMANCEN")) == u"S";
    // The lookups below read the accounting database and the lines come from BDActual, all in the
    // same transaction, which therefore has to span both.
    db::Attachment& conta = estado.Datos().BDContable;
    TValorPorLlave centro(conta, c.transaccion, QStringLiteral("SELECT CENID FROM CENTROS WHERE NRO = ?"));
    TValorPorLlave areaCuenta(conta, c.transaccion,
                              QStringLiteral("SELECT AREADID FROM PLANCUENTASSELF WHERE PUCID = ?"));

    const QString mes = estado.PeriodoActual();
    const int ano = estado.AnoDeTrabajo();
    db::Statement lineas(estado.Datos().BDActual, QString::fromLatin1(LineasExclusion));
    // Values go in the order of the placeholders in the text, the subquery's first. For 2024 and
    // "03" the depreciation adds every earlier year and months "01" to "03" of 2024, while the
    // join takes the asset's row of 2024 "03" alone.
    lineas.bind(ano, ano, mes, ano, mes, transaId);
    lineas.execute(c.transaccion);
    std::optional<interaction::ProgressRun> progreso;
    if (interactivo) {
        // The progress window wants its total before the first line is read, so the lines are
        // counted apart.
        db::Statement cuantas(estado.Datos().BDActual,
                              QStringLiteral("SELECT COUNT(*) FROM DETRANSA WHERE TRANSAID = ?"));
        cuantas.bind(transaId);
        cuantas.execute(c.transaccion);
        const int total = cuantas.next() ? cuantas.asInt(0) : 0;
        cuantas.close();
        progreso.emplace(QStringLiteral("Generando Comprobante"), QStringLiteral("Asentando comprobante de Exclusion"),
                         total);
    }
    // Overwritten by each line, so the voucher's area follows the last line in DETRANSAID order.
    QString inventarioUltimo;
    while (lineas.next()) {
        // A null cost or depreciation becomes 0, and a depreciation of 0 leaves out the table's
        // second block.
        const TFilaExclusion fila{.cuentas = &comprobante.CuentasGrupo(lineas.value(cGrupoId)),
                                  .ordenDbServicio = lineas.value(cOrdDbServicio),
                                  .ordenCrServicio = lineas.value(cOrdCrServicio),
                                  .grupo = TextoColumna(lineas, cGrupo),
                                  .inventario = columnaInventario(lineas),
                                  .costo = lineas.isNull(cCostoU) ? 0.0 : lineas.asDouble(cCostoU),
                                  .depreciacion = lineas.isNull(cDepreciacion) ? 0.0 : lineas.asDouble(cDepreciacion)};
        // The line's third party and centre once its inventory and exclusion accounts were found.
        const auto destino = [&]() -> std::optional<TDestinoLinea> {
            // Centre "1" stands when centres are off or the unit's code finds none. The lambda
            // reads the current row of `lineas` by reference, so it must be called before the loop
            // moves on.
            QString cenId = QStringLiteral("1");
            if (centros) {
                const QString hallado = centro.Valor(TextoColumna(lineas, cUnidad));
                if (!hallado.isEmpty())
                    cenId = hallado;
            }
            const std::optional<QString> tercero = comprobante.TerceroLinea(TextoColumna(lineas, cNitResponsable));
            if (!tercero)
                return std::nullopt;
            return TDestinoLinea{.terId = *tercero,
                                 .obs = QStringLiteral("Codigo del material ") + TextoColumna(lineas, cCodigo) +
                                        QStringLiteral(" descripcion ") + TextoColumna(lineas, cDesMat),
                                 .cenId = cenId};
        };
        if (!comprobante.Escribir(tablaExclusion(), fila, destino))
            return false;
        // `inventario` is a column name: Cuenta turns it into the company chart id, and
        // PucIdDeEmpresa into the id that the area query looks up as PUCID.
        inventarioUltimo = comprobante.PucIdDeEmpresa(fila.Cuenta(fila.inventario));
        if (progreso)
            progreso->step();
    }
    lineas.close();
    // Empty when the document gave no line; the voucher then keeps the area it was opened with.
    if (!inventarioUltimo.isEmpty()) {
        const QString area = areaCuenta.Valor(inventarioUltimo);
        if (!area.isEmpty())
            comprobante.CambiarArea(area);
    }
    return comprobante.Cerrar();
}

// TGLobalAC::AsentarExclusion, joined to the posting `llamador` when given, on the state module given
// with the engine's checks.
bool AsentarExclusionUnidaEn(TGlobalC& global, const TGLobalAC& motor, const TAsiento* llamador,
                             const QString& transaid, bool asentar, bool interactivo) {
    TAsiento asiento(global, QStringLiteral("EX"), transaid, asentar, interactivo, true);
    // Joined before Ejecutar, so that the steps already run as part of the caller's posting.
    if (llamador)
        asiento.UnirA(*llamador);
    return NoCompletado(asiento.Ejecutar([&](TAsiento& a) {
        // True means refused here, while comprobanteExclusion below answers false on failure; the
        // two tests are not interchangeable.
        if (motor.ValidarExclusion(a.Contexto(), transaid, asentar, interactivo))
            return TResultadoAsiento::Rechazado;
        db::Transaction& tr = a.Transaccion();
        if (asentar) { // each line written once: its values, the asset's own returned mark, the posted mark
            // The marks are gathered first so that MarcarLineas gets them in one list. It has to
            // run before the voucher, which reads the lines' returned mark.
            std::vector<TMarcaLinea> marcas = a.MarcasOrigen({{"ORIGENGC", "GCMATID"}});
            marcas.push_back(TAsiento::MarcaReintegrado());
            // The expression is SQL text, so the quotes belong to the value.
            marcas.push_back({.columna = QStringLiteral("CONTABILIZADO"),
                              .expresion = QStringLiteral("'S'"),
                              .ignorarFalla = false});
            for (TMarcaLinea& m : a.MarcasOrigen({{"ORIGEN", "SERVICIOID"}, {"LEASING", "LEASING"}}))
                marcas.push_back(std::move(m));
            a.MarcarLineas(marcas);
        }
        // With the integration on the posting spans the accounting database.
        if (a.ConContable()) {
            a.Progreso(QString(), QStringLiteral("Generando Comprobante"), 0);
            // Must stay ahead of the update that clears depreciation: with 390 up to February and
            // 10 in March, a March posting writes 400, but would find only 390 once March was set
            // to 0.
            if (!comprobanteExclusion({global, tr}, transaid, asentar, interactivo))
                return TResultadoAsiento::Rechazado;
        }
        // The total of 2 matches the two Avanzar calls below.
        a.Progreso(QString(), QStringLiteral("Asentando Exclusion"), 2);
        // Each asset of the document once, in one statement: its exclusion date, and the later
        // depreciation set to 0 over its posting range (see TAsiento::CondicionRango).
        const TRangoAsiento& rango = a.Rango();
        // A reversal passes a null date, which clears FECEXCLUSION, yet still sets the
        // depreciation to 0. From 2024 "03" the short condition covers "03" onwards in 2024; when
        // later years have rows, the long one adds them without their "00" rows.
        a.PorCadaActivo(QStringLiteral("FECHA TYPE OF COLUMN MATERIAL.FECEXCLUSION = ?, ANO TYPE OF COLUMN "
                                       "SALAJUSTES.ANO = ?, MES TYPE OF COLUMN SALAJUSTES.MES = ?"),
                        {asentar ? a.Encabezado(QStringLiteral("FECHA")) : QVariant(), rango.ano, rango.mes},
                        QStringLiteral("UPDATE MATERIAL SET FECEXCLUSION = :FECHA WHERE MATID = :ACTIVO; UPDATE "
                                       "SALAJUSTES SET DEPRECIACION = 0 WHERE MATID = :ACTIVO AND ") +
                            (a.AnosPosteriores(QStringLiteral("SALAJUSTES"))
                                 ? QStringLiteral("MES <> '00' AND (ANO > :ANO OR (ANO = :ANO AND MES >= :MES))")
                                 : QStringLiteral("ANO = :ANO AND MES >= :MES")) +
                            u';');
        a.Avanzar();
        a.MarcarConMovimientos(motor);
        a.Avanzar();
        return TResultadoAsiento::Completado;
    }));
}

} // namespace

// Handles the voucher alone, in the caller's transaction: it neither validates the document nor
// marks its lines.
bool TMotorExclusion::GenerarComprobanteExclusion(db::Transaction& transaccion, const QString& transaId, bool asentar,
                                                  bool interactivo) const {
    return comprobanteExclusion({Estado(), transaccion}, transaId, asentar, interactivo);
}

// With no caller to join, the exclusion is a posting of its own.
bool TMotorExclusion::AsentarExclusion(const QString& transaid, bool asentar, bool interactivo) const {
    return AsentarExclusionUnidaEn(Estado(), Frente(), nullptr, transaid, asentar, interactivo);
}

bool TMotorExclusion::AsentarExclusionEn(const TAsiento* llamador, const QString& transaid, bool asentar,
                                         bool interactivo) const {
    return AsentarExclusionUnidaEn(Estado(), Frente(), llamador, transaid, asentar, interactivo);
}
