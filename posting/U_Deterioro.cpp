/*
 * Posts or reverses the impairment of assets in the local book and, unless a setting leaves it
 * out, the NIIF book, and makes the accounting voucher. AsentarDeterioro runs it as one posting:
 * the engine's checks, the lines read into memory, each line's value added to or taken from
 * DETERIORO in the month's row, and the voucher at the end. The voucher step goes back through the
 * engine to GenerarComprobanteDeterioro, which reads the document's lines again from the database.
 * Both take their direction from the flag asentar, and a refusal by the checks or by a book's
 * limit ends the run before the voucher.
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

namespace {

const QString Deterioro = QStringLiteral("DE");

// One book of the impairment: its balance table, its purchase value and its limit's texts.
struct TLibroDeterioro {
    TPorNombre porNombre{};
    const char* tabla = nullptr;
    const char* valorComp = nullptr;
    const char* excede = nullptr;
    const char* excedeLote = nullptr;
};
// Apart from the table and the purchase value column, the two books share their column names, so
// the same statements serve both.
const TLibroDeterioro LocalDeterioro{.tabla = "SALAJUSTES",
                                     .valorComp = "VALORCOMP",
                                     .excede = "El deterioro es mayor al costo neto",
                                     .excedeLote = "El valor a deteriorar es mayor al costo neto"};
const TLibroDeterioro NiifDeterioro{.tabla = "SALAJUSTESNIIF",
                                    .valorComp = "VALORCOMPNIIF",
                                    .excede = "El deterioro es mayor al costo neto NIIF",
                                    .excedeLote = "El valor a deteriorar es mayor al costo neto NIIF"};

// The net cost of the asset's row of the posting month in the book, every null read as 0; the
// month's own depreciation left out.
QString costoNeto(const TLibroDeterioro& libro) {
    // The SA columns and the month's own columns are summed together. With VALORCOMP 1000,
    // SAAUMENTO 200, SADEPRECIACION 300 and DETERIORO 100 the result is 1000 + 200 - 300 - 100 =
    // 800. DETERIORO takes part, so a second line for the same asset is measured against what the
    // first one left.
    return QStringLiteral("SELECT COALESCE(") + QLatin1String(libro.valorComp) +
           QStringLiteral(", 0) + COALESCE(SAAUMENTO, 0) + COALESCE(AUMENTO, 0) - COALESCE(SADISMINUCION, 0) "
                          "- COALESCE(DISMINUCION, 0) + COALESCE(SAAJUSTEXINF, 0) + COALESCE(AJUSTEXINF, 0) "
                          "- COALESCE(SAAJUSTEADEP, 0) - COALESCE(AJUSTEADEP, 0) - COALESCE(SADETERIORO, 0) "
                          "- COALESCE(DETERIORO, 0) - COALESCE(SADEPRECIACION, 0) FROM ") +
           QLatin1String(libro.tabla) + QStringLiteral(" WHERE MATID = ? AND ANO = ? AND MES = ?");
}

// A book's impairment of one line: the limit when posting, then the row's DETERIORO; a negative
// value changes nothing.
std::optional<TResultadoAsiento> deteriorarLibro(TAsiento& a, const TLibroDeterioro& libro, const QVariant& matid,
                                                 const QString& codigo, double valor) {
    const TRangoAsiento& r = a.Rango();
    // Only a posting can exceed the limit; a reversal takes a value back and goes straight to the
    // update.
    if (a.Asentar() && valor > 0) {
        db::Statement& q = a.Sentencia(costoNeto(libro));
        q.bind(matid, r.ano, r.mes);
        q.execute(a.Transaccion());
        // Without a row for the month next() is false and nothing is refused; the update below
        // then matches no row either.
        const bool excede = q.next() && SuperaLimite(valor, ImporteColumna(q, 0));
        q.close();
        if (excede)
            return RechazarLimite(a, codigo, QString::fromUtf8(libro.excede), QString::fromUtf8(libro.excedeLote));
    }
    // Negative values are left alone in both directions, so a reversal does not take back what the
    // posting did not add.
    if (valor < 0)
        return std::nullopt;
    db::Statement& q = a.Sentencia(QStringLiteral("UPDATE ") + QLatin1String(libro.tabla) +
                                   QStringLiteral(" SET DETERIORO = COALESCE(DETERIORO, 0) + ? "
                                                  "WHERE MATID = ? AND ANO = ? AND MES = ?"));
    // One statement serves both ways: posting 150 adds 150, reversing it adds -150. COALESCE lets
    // a null DETERIORO start from 0, since null plus a value would stay null.
    q.bind(a.Asentar() ? valor : -valor, matid, r.ano, r.mes);
    q.execute(a.Transaccion());
    return std::nullopt;
}

// A line of the impairment as its table reads it.
struct TFilaDeterioro {
    // Not owned: it points at the account columns the voucher hands out for the group, and Cuenta
    // dereferences it, so it must be set before the row is used.
    const TColumnasGrupo* cuentas = nullptr;
    QString grupo;
    double valor = 0;

    QVariant Cuenta(const char* columna) const { return CuentaDeGrupo(*cuentas, columna); }
    QString Grupo() const { return grupo; }
};

// The impairment's expense debited against its accumulated credit account, written credit first;
// both set in the group before either is looked up, debit first.
const TTablaComprobante<TFilaDeterioro>& tablaDeterioro() {
    // One function gives the amount of both sides, which keeps debit and credit equal.
    const auto valor = [](const TFilaDeterioro& f) { return f.valor; };
    const TLineaTabla<TFilaDeterioro> debito{
        .columna = "CTA_DETEDB",
        .lado = TLado::Debito,
        .importe = valor,
        .falta = QStringLiteral("Debe parametrizar la Cuenta de Deterioro Debito del grupo "),
        .noExiste = QStringLiteral("No Existe la Cuenta de Deterioro Debito en la Base de Datos Contable "),
        .saltos = TSaltos::Siempre};
    // A copy of the debit line that is looked up but not written. It stands first so that the
    // debit account is checked before the credit one, while the real debit line stays last and is
    // written after the credit.
    TLineaTabla<TFilaDeterioro> buscada = debito;
    buscada.escribir = [](const TFilaDeterioro&) { return false; };
    // Built once, on the first call. The table holds its own copies of the lines, so the reference
    // returned stays valid after the locals are gone.
    static const TTablaComprobante<TFilaDeterioro> tabla{
        {.faltasPrimero = true,
         .lineas = {
             buscada,
             {.columna = "CTA_DETECR",
              .lado = TLado::Credito,
              .importe = valor,
              .falta = QStringLiteral("Debe parametrizar la Cuenta de Deterioro Credito del grupo "),
              .noExiste = QStringLiteral("No Existe la Cuenta de Deterioro Credito en la Base de Datos Contable "),
              .saltos = TSaltos::Siempre},
             debito}}};
    return tabla;
}

// The impairment's voucher "DE" in the posting's context (see TGLobalAC).
bool comprobanteDeterioro(const TContextoAsiento& c, const QString& transaId, bool asentar, bool interactivo) {
    TEstadoAsiento& estado = c.estado;
    // Found by kind, prefix, number and IMPORTADO alone, whatever its description says.
    if (!asentar)
        return RemoverComprobante(estado, c.transaccion, Deterioro, transaId);

    TComprobante comprobante(estado, c.transaccion,
                             {.codComp = Deterioro,
                              .textoFijo = QStringLiteral("Deterioro de Articulo desde Dozaviv Izuvi Numero "),
                              .reglasTercero = {.servicio = false, .receptor = false, .comprobante = false},
                              .netear = false},
                             interactivo);
    if (!comprobante.Abrir(transaId))
        return false;
    const bool terceroResponsable = estado.LeeVariable(QStringLiteral("GINCTERMOVCONTA")) == u"S";
    // The id is looked up by NIT in the accounting database, because the responsible read below
    // comes from the company's database and only the NIT is common to the two queries.
    TValorPorLlave tercero(estado.Datos().BDContable, c.transaccion,
                           QStringLiteral("SELECT TERID FROM TERCEROS WHERE NIT = ?"));
    // The left joins keep a line whose asset has no row, group or responsible this month; it
    // arrives with those columns null instead of dropping out of the voucher.
    db::Statement lineas(estado.Datos().BDActual,
                         QStringLiteral("SELECT D.VALDETE, M.CODIGO, M.DESMAT, G.CODIGO, S.GCMATID, R.NIT "
                                        "FROM DETRANSA D JOIN MATERIAL M ON M.MATID = D.MATID "
                                        "LEFT JOIN SALAJUSTES S ON S.MATID = D.MATID AND S.ANO = ? AND S.MES = ? "
                                        "LEFT JOIN GCMAT G ON G.GCMATID = S.GCMATID "
                                        "LEFT JOIN TERCEROS R ON R.TERID = S.RESPONSABLE "
                                        "WHERE D.TRANSAID = ? ORDER BY D.DETRANSAID"));
    // The year and month sit in the join, ahead of the WHERE, so they are bound before the
    // document.
    lineas.bind(estado.AnoDeTrabajo(), estado.PeriodoActual(), transaId);
    lineas.execute(c.transaccion);
    const QString uno = QStringLiteral("1");
    while (lineas.next()) {
        const QString codigo = TextoColumna(lineas, 1);
        const QString grupo = TextoColumna(lineas, 3);
        // Third party 1 stands unless the setting asks for the responsible and the lookup finds
        // that NIT.
        QString terId = uno;
        if (terceroResponsable) {
            const QString hallado = tercero.Valor(TextoColumna(lineas, 5));
            if (!hallado.isEmpty())
                terId = hallado;
        }
        const double valor = ImporteColumna(lineas, 0);
        // Zero is refused here along with negative values, although the posting loop merely skips
        // both: a voucher line is written only for an amount above 0.
        if (valor <= 0) {
            interaction::service().message(QStringLiteral("El Activo ") + codigo +
                                           QStringLiteral(" No debe tener Valor Negativo ") + QString::number(valor));
            return false;
        }
        const TFilaDeterioro fila{
            .cuentas = &comprobante.CuentasGrupo(lineas.value(4)), .grupo = grupo, .valor = valor};
        if (!comprobante.Escribir(tablaDeterioro(), fila,
                                  {.terId = terId,
                                   .obs = QStringLiteral("Codigo del material ") + codigo +
                                          QStringLiteral(" descripcion ") + TextoColumna(lineas, 2),
                                   .cenId = uno}))
            return false;
    }
    // Reached only when every line was written; each earlier way out returns false without calling
    // Cerrar.
    lineas.close();
    return comprobante.Cerrar();
}

// TGLobalAC::AsentarDeterioro on the state module given, with the engine's checks, voucher and
// movement summary.
bool AsentarDeterioroEn(TGlobalC& global, const TGLobalAC& motor, const QString& transaid, bool asentar,
                        bool interactivo) {
    TAsiento asiento(global, QStringLiteral("DE"), transaid, asentar, interactivo, true);
    // NoCompletado turns the result round: the caller gets true when the posting did not complete.
    return NoCompletado(asiento.Ejecutar([&](TAsiento& a) {
        // True from the checks means refused. They run in both directions, ahead of the writes
        // below.
        if (motor.ValidarDeterioro(a.Contexto(), transaid, asentar, interactivo))
            return TResultadoAsiento::Rechazado;
        db::Transaction& tr = a.Transaccion();
        struct Linea {
            QVariant matid;
            QString codigo;
            double valor;
        };
        // The lines are read whole and the query ends with its block, before the same transaction
        // starts changing rows.
        std::vector<Linea> leidas;
        {
            db::Statement q(a.Empresa(), QStringLiteral("SELECT D.MATID, M.CODIGO, D.VALDETE FROM DETRANSA D "
                                                        "JOIN MATERIAL M ON M.MATID = D.MATID WHERE D.TRANSAID = ? "
                                                        "ORDER BY D.DETRANSAID"));
            q.bind(transaid);
            q.execute(tr);
            while (q.next())
                leidas.push_back({q.value(0), TextoColumna(q, 1), ImporteColumna(q, 2)});
        }
        if (asentar) {
            MarcarContabilizado(a, a.MarcasOrigen({{"ORIGENGC", "GCMATID"}}));
            // Later depreciation is annulled for all the lines, zero ones included, before the
            // loop below measures the first limit.
            for (const Linea& l : leidas)
                a.AnularDepreciacionPosterior(l.matid, true); // both books
        }
        const bool conNiif = a.Global().LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA")) != u"O";
        a.Progreso(QString(), QString(), static_cast<int>(leidas.size()) + 3);
        for (const Linea& l : leidas) {
            // A zero line has nothing to add or take back, so neither book is touched.
            if (l.valor == 0)
                continue;
            try {
                // An empty result means go on; a value is the refusal and ends the posting. The
                // NIIF limit is tested after the local row was changed, in the same transaction,
                // so the two books have to be kept or dropped together.
                if (const auto r = deteriorarLibro(a, LocalDeterioro, l.matid, l.codigo, l.valor))
                    return *r;
                if (conNiif)
                    if (const auto r = deteriorarLibro(a, NiifDeterioro, l.matid, l.codigo, l.valor))
                        return *r;
            } catch (const db::Error& e) {
                return a.FallarMaterial(l.codigo, e);
            }
            a.Avanzar();
        }
        // The voucher is handed over as a function, so TerminarAsientoValor decides when it runs.
        return TerminarAsientoValor(
            a, motor, [&] { return motor.GenerarComprobanteDeterioro(tr, transaid, asentar, interactivo); });
    }));
}

} // namespace

// Pairs the engine's state with the caller's transaction, so the voucher is written inside the
// posting that asks for it.
bool TMotorDeterioro::GenerarComprobanteDeterioro(db::Transaction& transaccion, const QString& transaId, bool asentar,
                                                  bool interactivo) const {
    return comprobanteDeterioro({Estado(), transaccion}, transaId, asentar, interactivo);
}

bool TMotorDeterioro::AsentarDeterioro(const QString& transaid, bool asentar, bool interactivo) const {
    return AsentarDeterioroEn(Estado(), Frente(), transaid, asentar, interactivo);
}
