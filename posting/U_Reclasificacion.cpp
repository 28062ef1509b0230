// Reclassification between accounting groups ("CG"): its posting and its three vouchers "CC" "RE…".

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "posting/U_Asentamiento.h"
#include "posting/U_Comprobante.h"
#include "posting/U_GlobalAC.h"
#include "posting/U_PasosValor.h"
#include "posting/U_ReglasReclasificacion.h"

#include <array>
#include <functional>
#include <map>
#include <optional>

namespace {

const QString Codigo = QStringLiteral("CC");
const QString PrefijoNumero = QStringLiteral("RE");

// A line of the warnings file, with the warnings flag set.
void advertir(TGlobalC& global, const QString& linea) {
    global.EscribirAdvertencia(linea);
    global.HayAdvertencias = true;
}

QString sinServicio(const QString& codigo) {
    return QStringLiteral("El Material: ") + codigo +
           QStringLiteral(", no Tiene Asignado Servicio al Periodo y Año Seleccionados");
}

// The voucher's definition of each kind: "CC", NUMERO "RE" + number, the kind's fixed description,
// the lines' reference "00" + working month + working year and the third party of GAF_TERCOMPROBANTE
// (the lines take their asset's where GINCTERMOVCONTA says so).
TDefComprobante definicion(const TGlobalC& global, const QString& obs, const QString& prefijo, const QString& numero,
                           bool entregar, bool netear) {
    TDefComprobante def{.codComp = Codigo,
                        .textoFijo = obs,
                        .reglasTercero = {.servicio = false, .receptor = false, .receptorObligatorio = false},
                        .entregar = entregar,
                        .netear = netear};
    def.verificarBalance = true;
    def.prefijoNumero = PrefijoNumero;
    def.obsSinNumero = true;
    def.nroDocumento = QStringLiteral("00") + global.PeriodoActual() + global.AnoTrabajo;
    def.falloCabecera = QStringLiteral("No se pudo crear Comprobante: CC ") + prefijo + QStringLiteral(" RE") + numero +
                        QStringLiteral(" !!!!");
    return def;
}

// The document's prefix and number, for the header failure's text.
std::pair<QString, QString> prefijoNumero(const TGlobalC& global, db::Transaction& tr, const QString& transaId) {
    db::Statement q(global.Datos().BDActual,
                    QStringLiteral("SELECT CODPREFIJO, NUMERO FROM TRANSA WHERE TRANSAID = ?"));
    q.bind(transaId);
    q.execute(tr);
    if (!q.next())
        return {};
    return {TextoColumna(q, 0), TextoColumna(q, 1)};
}

// The third party of an asset's lines: with GINCTERMOVCONTA "S" its responsible's, looked up in the
// accounting database by tax number (1 when not there); otherwise the voucher's.
class TTerceroLinea {
public:
    TTerceroLinea(TGlobalC& global, db::Transaction& tr, const QString& delComprobante)
        : m_porResponsable(global.LeeVariable(QStringLiteral("GINCTERMOVCONTA")) == u"S"),
          m_delComprobante(delComprobante),
          m_porNit(global.Datos().BDContable, tr, QStringLiteral("SELECT TERID FROM TERCEROS WHERE NIT = ?")) {}
    QString Tercero(const QString& nitResponsable) {
        if (!m_porResponsable)
            return m_delComprobante;
        const QString terId = nitResponsable.isEmpty() ? QString() : m_porNit.Valor(nitResponsable);
        return terId.isEmpty() ? QStringLiteral("1") : terId;
    }

private:
    bool m_porResponsable;
    QString m_delComprobante;
    TValorPorLlave m_porNit;
};

// The two accounting groups of the document, their accounts by column.
TGrupoReclasificacion leerGrupo(const TGlobalC& global, db::Transaction& tr, const QVariant& gcmatId) {
    TGrupoReclasificacion grupo;
    db::Statement q(global.Datos().BDActual, QStringLiteral("SELECT * FROM GCMAT WHERE GCMATID = ?"));
    q.bind(gcmatId);
    q.execute(tr);
    if (!q.next())
        return grupo;
    for (int i = 0; i < q.columnCount(); ++i) {
        const QString columna = q.layout().column(i).name.toUpper();
        if (columna == u"CODIGO")
            grupo.codigo = TextoColumna(q, i);
        else if (columna.startsWith(u"CTA_") && !q.isNull(i))
            grupo.cuentas[columna] = q.asInt(i);
    }
    return grupo;
}

std::pair<QVariant, QVariant> gruposDocumento(const TGlobalC& global, db::Transaction& tr, const QString& transaId) {
    db::Statement q(global.Datos().BDActual,
                    QStringLiteral("SELECT ORIGENGC, DESTINOGC FROM TRANSA WHERE TRANSAID = ?"));
    q.bind(transaId);
    q.execute(tr);
    if (!q.next())
        return {};
    return {q.value(0), q.value(1)};
}

// What kind "R" reads of every asset of the document at once: its balance row of the working month,
// its card and the sums of its posted valuation lines up to the day after the month's last day.
enum ColumnaGrupos {
    gMatId,
    gCodigo,
    gServicio,
    gCodServi,
    gLeasing,
    gAnoIni,
    gExclusion,
    gBaja,
    gValorComp,
    gDepreciacion,
    gAumentoInicial,
    gDisminucionInicial,
    gNit,
};
const char* const ActivosGrupos =
    "SELECT D.MATID, M.CODIGO, S.SERVICIOID, SV.CODSERVI, S.LEASING, M.ANOINI, M.FECEXCLUSION, M.FEC_BAJA, "
    "S.VALORCOMP, COALESCE(S.DEPRECIACION, 0) + COALESCE(S.SADEPRECIACION, 0), M.AUMENTO, M.DISMINUCION, R.NIT "
    "FROM DETRANSA D JOIN MATERIAL M ON M.MATID = D.MATID "
    "LEFT JOIN SALAJUSTES S ON S.MATID = D.MATID AND S.ANO = ? AND S.MES = ? "
    "LEFT JOIN SERVICIO SV ON SV.SERVICIOID = S.SERVICIOID LEFT JOIN TERCEROS R ON R.TERID = S.RESPONSABLE "
    "WHERE D.TRANSAID = ? ORDER BY D.DETRANSAID";
// The sums of the posted valuation lines of the document's assets, one row per asset, read into
// memory before the lines: valuations, devaluations, improvements and their decreases. The
// document's assets lead, each reaching its own lines by its index.
const char* const ValorizacionesActivos =
    "SELECT L.MATID, "
    "SUM(IIF(L.COSTOU > 0 AND COALESCE(L.MEJORA, 'N') <> 'S', L.COSTOU, 0)), "
    "SUM(IIF(L.COSTOU < 0 AND COALESCE(L.MEJORA, 'N') <> 'S', L.COSTOU, 0)), "
    "SUM(IIF(L.COSTOU > 0 AND L.MEJORA = 'S', L.COSTOU, 0)), "
    "SUM(IIF(L.COSTOU < 0 AND L.MEJORA = 'S', L.COSTOU, 0)) "
    "FROM (SELECT DISTINCT MATID FROM DETRANSA WHERE TRANSAID = ?) A JOIN DETRANSA L ON L.MATID = A.MATID "
    "JOIN TRANSA T ON T.TRANSAID = L.TRANSAID WHERE T.TIPOMOV = 'VD' AND T.FECHASENTAD IS NOT NULL AND T.FECHA <= ? "
    "GROUP BY L.MATID";

// The kinds "B" and "S" read of each line: its asset, the service of its balance row of the working
// month and whether it is a warehouse, the line's returned mark, the card's purchase value, the
// responsible's tax number and the month's depreciation.
enum ColumnaVenta { vMatId, vCodigo, vServicio, vBodega, vReintegrado, vValorComp, vNit, vDepreciacion };
const char* const LineasVenta =
    "SELECT D.MATID, M.CODIGO, S.SERVICIOID, SV.BODEGA, D.REINTEGRADO, M.VALORCOMP, R.NIT, S.DEPRECIACION "
    "FROM DETRANSA D JOIN MATERIAL M ON M.MATID = D.MATID "
    "LEFT JOIN SALAJUSTES S ON S.MATID = D.MATID AND S.ANO = ? AND S.MES = ? "
    "LEFT JOIN SERVICIO SV ON SV.SERVICIOID = S.SERVICIOID LEFT JOIN TERCEROS R ON R.TERID = S.RESPONSABLE "
    "WHERE D.TRANSAID = ? ORDER BY D.DETRANSAID";

// The group's inventory column for an asset of that service and returned mark: in service CTA_INV; in
// a warehouse CTA_INV_BO, or CTA_INV_BONE for a returned asset where the group keeps one.
QString columnaInventario(const TGrupoReclasificacion& grupo, const db::Statement& q) {
    if (TextoColumna(q, vBodega) != u"S")
        return QStringLiteral("CTA_INV");
    if (TextoColumna(q, vReintegrado) == u"S" && grupo.Cuenta(QStringLiteral("CTA_INV_BONE")) != 0)
        return QStringLiteral("CTA_INV_BONE");
    return QStringLiteral("CTA_INV_BO");
}

// The accounting id of a group account, or nothing after its warnings line (and its box in an
// interactive run): the account missing from the group, or its code missing from the accounting
// chart.
std::optional<QString> cuentaVenta(TGlobalC& global, TComprobante& comprobante, const TGrupoReclasificacion& grupo,
                                   const QString& columna, const QString& faltante) {
    const auto avisar = [&](const QString& linea, const QString& caja) {
        advertir(global, linea);
        if (comprobante.Interactivo())
            interaction::service().warning(caja);
    };
    return comprobante.CuentaGrupo(
        grupo.Cuenta(columna) == 0 ? QVariant() : grupo.Cuenta(columna),
        [&](TComprobante::TFaltaCuenta falta, const QString& codigo) {
            if (falta == TComprobante::TFaltaCuenta::SinParametrizar) {
                const QString linea = faltante + QStringLiteral(" en el grupo contable ") + grupo.codigo;
                avisar(linea + u' ', linea);
            } else {
                const QString linea = QStringLiteral("La Cuenta ") + codigo + QStringLiteral(" No Existe En Oficial ");
                avisar(linea, linea);
            }
        });
}

QString deLaCuenta(const char* nombre) {
    return QStringLiteral("Debe Configurar la cuenta de ") + QString::fromUtf8(nombre);
}

// The accounting id of the group's inventory account for the asset of the line (columnaInventario),
// or nothing after its warnings.
std::optional<QString> cuentaInventario(TGlobalC& global, TComprobante& comprobante, const TGrupoReclasificacion& grupo,
                                        const db::Statement& q) {
    const QString columna = columnaInventario(grupo, q);
    return cuentaVenta(global, comprobante, grupo, columna,
                       deLaCuenta(columna == u"CTA_INV" ? "Inventario por Sevicio" : "Bodega"));
}

// What an asset of the document adds to the voucher of kind "B" or "S": false when it stops the
// voucher (an account missing, already warned).
using TLineasVentaActivo = std::function<bool(const db::Statement& q, const QString& codigo, TComprobante& comprobante,
                                              const TGrupoReclasificacion& origen, const TGrupoReclasificacion& destino,
                                              TTerceroLinea& tercero)>;

// The voucher of kind "B" or "S": removed on reversal; on posting opened with the description and
// the definition's flags, then each line of the document read with the progress text, an asset
// without a service of the working month refused by name, and the asset's lines left to `lineas`.
bool ComprobanteVentaServicio(TGlobalC& global, db::Transaction& transaccion, const QString& transaId, bool asentar,
                              bool interactivo, const QString& descripcion, bool entregar, bool netear,
                              const QString& textoProgreso, const TLineasVentaActivo& lineas) {
    if (!asentar)
        return RemoverComprobanteNumerado(global, transaccion, Codigo, PrefijoNumero, transaId, interactivo);
    const auto [prefijo, numeroDoc] = prefijoNumero(global, transaccion, transaId);
    TComprobante comprobante(global, transaccion, definicion(global, descripcion, prefijo, numeroDoc, entregar, netear),
                             interactivo);
    if (!comprobante.Abrir(transaId))
        return false;
    const auto [origenId, destinoId] = gruposDocumento(global, transaccion, transaId);
    const TGrupoReclasificacion origen = leerGrupo(global, transaccion, origenId);
    const TGrupoReclasificacion destino = leerGrupo(global, transaccion, destinoId);
    TTerceroLinea tercero(global, transaccion, comprobante.Tercero());

    db::Statement q(global.Datos().BDActual, QString::fromLatin1(LineasVenta));
    q.bind(global.AnoDeTrabajo(), global.PeriodoActual(), transaId);
    q.execute(transaccion);
    interaction::ProgressRun progreso(textoProgreso, QStringLiteral("Un momento por favor"), 0);
    while (q.next()) {
        const QString codigo = TextoColumna(q, vCodigo);
        if (q.isNull(vServicio)) {
            advertir(global, sinServicio(codigo));
            return false;
        }
        if (!lineas(q, codigo, comprobante, origen, destino, tercero))
            return false;
        progreso.step();
    }
    q.close();
    return comprobante.Cerrar();
}

} // namespace

TSaldosVenta TGLobalAC::SaldosVenta(db::Transaction& transaccion, const QVariant& matId) const {
    const TGlobalC& global = Estado();
    // The balance rows of the asset's purchase value in the working month, of every year; the
    // opening rows and the closing rows "13" left out, the card's opening values added.
    db::Statement q(global.Datos().BDActual,
                    QStringLiteral("SELECT P.VALORCOMP, SUM(COALESCE(S.AUMENTO, 0)), SUM(COALESCE(S.DISMINUCION, 0)), "
                                   "SUM(COALESCE(S.DEPRECIACION, 0)), SUM(COALESCE(S.DETERIORO, 0)), "
                                   "MAX(COALESCE(M.AUMENTO, 0)), MAX(COALESCE(M.DISMINUCION, 0)), "
                                   "MAX(COALESCE(M.DEPRECIACION, 0)), MAX(COALESCE(M.DETERIORO, 0)) "
                                   "FROM SALAJUSTES P JOIN MATERIAL M ON M.MATID = P.MATID "
                                   "LEFT JOIN SALAJUSTES S ON S.MATID = P.MATID AND S.MES NOT IN ('00', '13') "
                                   "AND S.VALORCOMP IS NOT DISTINCT FROM P.VALORCOMP "
                                   "WHERE P.MATID = ? AND P.ANO = ? AND P.MES = ? GROUP BY P.VALORCOMP"));
    q.bind(matId, global.AnoDeTrabajo(), global.PeriodoActual());
    q.execute(transaccion);
    TSaldosVenta s;
    if (!q.next())
        return s;
    const auto r = [](double v) { return TLib::Redondear(QStringLiteral("2"), v); };
    s.compra = r(ImporteColumna(q, 0));
    s.aumentos = r(ImporteColumna(q, 1) + ImporteColumna(q, 5));
    s.disminuciones = r(ImporteColumna(q, 2) + ImporteColumna(q, 6));
    s.depreciacion = r(ImporteColumna(q, 3) + ImporteColumna(q, 7));
    s.deterioro = r(ImporteColumna(q, 4) + ImporteColumna(q, 8));
    s.neto = r(s.compra + s.aumentos - s.disminuciones - s.depreciacion - s.deterioro);
    return s;
}

bool TGLobalAC::GenerarComprobanteReclasificacionGrupos(db::Transaction& transaccion, const QString& transaId,
                                                        bool asentar, bool interactivo) const {
    TGlobalC& global = Estado();
    if (!asentar)
        return RemoverComprobanteNumerado(global, transaccion, Codigo, PrefijoNumero, transaId, interactivo);
    const auto [prefijo, numeroDoc] = prefijoNumero(global, transaccion, transaId);
    TComprobante comprobante(
        global, transaccion,
        definicion(global, QStringLiteral("Comprobante Reclasificacion"), prefijo, numeroDoc, true, true), false);
    if (!comprobante.Abrir(transaId))
        return false;
    const auto [origenId, destinoId] = gruposDocumento(global, transaccion, transaId);
    const TGrupoReclasificacion origen = leerGrupo(global, transaccion, origenId);
    const TGrupoReclasificacion destino = leerGrupo(global, transaccion, destinoId);
    const QString bodega = global.LeeVariable(QStringLiteral("GAF_SERBODEGA")).trimmed();
    const int ano = global.AnoDeTrabajo();
    const QString mes = global.PeriodoActual();
    const QDate ultimoDia = TLib::UltimoDiaMes(mes.toInt(), ano);
    TTerceroLinea tercero(global, transaccion, comprobante.Tercero());

    TBufferReclasificacion buffer;
    bool completo = true;
    {
        std::map<int, std::array<double, 4>> valorizaciones;
        {
            db::Statement v(global.Datos().BDActual, QString::fromLatin1(ValorizacionesActivos));
            v.bind(transaId, QDateTime(ultimoDia.addDays(1), QTime(0, 0)));
            v.execute(transaccion);
            while (v.next())
                valorizaciones[v.asInt(0)] = {ImporteColumna(v, 1), ImporteColumna(v, 2), ImporteColumna(v, 3),
                                              ImporteColumna(v, 4)};
        }
        db::Statement q(global.Datos().BDActual, QString::fromLatin1(ActivosGrupos));
        q.bind(ano, mes, transaId);
        q.execute(transaccion);
        interaction::ProgressRun progreso(QStringLiteral("Reclasificacion Grupos Contables ..."),
                                          QStringLiteral("Un momento por favor"), 0);
        while (q.next()) {
            TActivoReclasificacion a;
            a.matId = q.asInt(gMatId);
            a.codigo = TextoColumna(q, gCodigo);
            if (q.isNull(gServicio)) {
                // Instead of a silent abort the posting ends not completed, the asset named.
                advertir(global, sinServicio(a.codigo));
                return false;
            }
            a.bodegaPrincipal = !bodega.isEmpty() && TextoColumna(q, gCodServi) == bodega;
            const auto antesDelCierre = [&](int columna) {
                return !q.isNull(columna) && q.asDateTime(columna).date() < ultimoDia;
            };
            a.fueraDeServicio = antesDelCierre(gExclusion) || antesDelCierre(gBaja);
            a.leasing = TextoColumna(q, gLeasing);
            a.iniciaEnAnoTrabajo = q.isNull(gAnoIni) || TextoColumna(q, gAnoIni).toInt() == ano;
            a.terId = tercero.Tercero(TextoColumna(q, gNit));
            a.valorComp = ImporteColumna(q, gValorComp);
            a.depreciacion = ImporteColumna(q, gDepreciacion);
            a.aumentoInicial = ImporteColumna(q, gAumentoInicial);
            a.disminucionInicial = ImporteColumna(q, gDisminucionInicial);
            if (const auto v = valorizaciones.find(a.matId); v != valorizaciones.end()) {
                a.valorizaciones = v->second[0];
                a.desvalorizaciones = v->second[1];
                a.mejoras = v->second[2];
                a.disminucionesMejora = v->second[3];
            }
            if (LineasReclasificacionActivo(destino, origen, a, buffer))
                completo = false;
            progreso.step();
        }
    }
    for (const QString& linea : buffer.advertencias)
        advertir(global, linea);

    interaction::ProgressRun progreso(QStringLiteral("Creando Comprobante de Reclasificacion ..."),
                                      QStringLiteral("Un momento por favor"), static_cast<int>(buffer.lineas.size()));
    for (const TLineaComprobanteReclasificacion& l : buffer.lineas) {
        const QString codigo = comprobante.CodigoEmpresa(l.pucIdEmpresa);
        const QString pucId = codigo.isEmpty() ? QString() : comprobante.PucIdContable(codigo);
        bool escrita = !pucId.isEmpty();
        if (escrita) {
            try {
                comprobante.Linea(pucId, l.valor, l.debito, l.terId, l.obs, QStringLiteral("1"));
            } catch (const db::Error&) {
                escrita = false;
            }
        }
        if (!escrita) {
            advertir(global,
                     QStringLiteral("Cuenta: ") + codigo + QStringLiteral(" no existe en base datos contable !!!!"));
            completo = false;
        }
        progreso.step();
    }
    if (!completo)
        return false;
    return comprobante.Cerrar();
}

bool TGLobalAC::GenerarComprobanteReclasificacionVenta(db::Transaction& transaccion, const QString& transaId,
                                                       bool asentar, bool interactivo) const {
    TGlobalC& global = Estado();
    const auto lineas = [&](const db::Statement& q, const QString& codigo, TComprobante& comprobante,
                            const TGrupoReclasificacion& origen, const TGrupoReclasificacion& destino,
                            TTerceroLinea& tercero) {
        const auto cuenta = [&](const TGrupoReclasificacion& g, const QString& columna, const QString& faltante) {
            return cuentaVenta(global, comprobante, g, columna, faltante);
        };
        const auto invOrigen = cuentaInventario(global, comprobante, origen, q);
        if (!invOrigen)
            return false;
        if (!cuentaInventario(global, comprobante, destino, q))
            return false;
        const auto depecr = cuenta(origen, QStringLiteral("CTA_DEPECR"), deLaCuenta("Depreciaciones del mes"));
        if (!depecr)
            return false;
        const auto valdb = cuenta(origen, QStringLiteral("CTA_VALDB"), deLaCuenta("Valorizaciones"));
        if (!valdb)
            return false;
        const auto discr = cuenta(origen, QStringLiteral("CTA_DISCR"), deLaCuenta("Desvalorizaciones"));
        if (!discr)
            return false;
        const auto detecr = cuenta(origen, QStringLiteral("CTA_DETECR"), deLaCuenta("Deterioro"));
        if (!detecr)
            return false;
        const auto ingreso = cuenta(destino, QStringLiteral("CTA_INGRESOVTA"), deLaCuenta("Ingreso para la venta"));
        if (!ingreso)
            return false;

        // The purchase value is that of the same balance rows as the net value, so the
        // asset's lines balance.
        const TSaldosVenta s = SaldosVenta(transaccion, q.value(vMatId));
        const QString terId = tercero.Tercero(TextoColumna(q, vNit));
        const QString obs = QStringLiteral("Reclasificacion Bienes para la venta del Activo: ") + codigo;
        const auto linea = [&](const QString& pucId, double valor, bool debito) {
            if (valor != 0)
                comprobante.Linea(pucId, std::abs(valor), debito, terId, obs, QStringLiteral("1"));
        };
        linea(*invOrigen, s.compra, false);
        linea(*depecr, s.depreciacion, true);
        linea(*valdb, s.aumentos, false);
        linea(*discr, s.disminuciones, true);
        linea(*detecr, s.deterioro, true);
        linea(*ingreso, s.neto, true);

        const double delMes = ImporteColumna(q, vDepreciacion);
        if (delMes != 0) {
            const QString prefijoMes = QStringLiteral("Debe Configurar la cuenta ");
            const auto depedb =
                cuenta(origen, QStringLiteral("CTA_DEPEDB"), prefijoMes + QStringLiteral("Depreciacion DB"));
            if (!depedb)
                return false;
            const auto depecrMes =
                cuenta(origen, QStringLiteral("CTA_DEPECR"), prefijoMes + QStringLiteral("Depreciacion CR"));
            if (!depecrMes)
                return false;
            linea(*depedb, delMes, true);
            linea(*depecrMes, delMes, false);
        }
        return true;
    };
    return ComprobanteVentaServicio(global, transaccion, transaId, asentar, interactivo,
                                    QStringLiteral("Comprobante Bienes para la venta"), true, false,
                                    QStringLiteral("Reclasificacion Bien para la Venta ..."), lineas);
}

bool TGLobalAC::GenerarComprobanteReclasificacionServicio(db::Transaction& transaccion, const QString& transaId,
                                                          bool asentar, bool interactivo) const {
    TGlobalC& global = Estado();
    const auto lineas = [&](const db::Statement& q, const QString& codigo, TComprobante& comprobante,
                            const TGrupoReclasificacion& origen, const TGrupoReclasificacion& destino,
                            TTerceroLinea& tercero) {
        const auto invDestino = cuentaInventario(global, comprobante, destino, q);
        if (!invDestino)
            return false;
        const auto ingreso = cuentaVenta(global, comprobante, origen, QStringLiteral("CTA_INGRESOVTA"),
                                         deLaCuenta("Ingreso para la venta"));
        if (!ingreso)
            return false;
        const double compra = ImporteColumna(q, vValorComp);
        if (compra != 0) {
            const QString terId = tercero.Tercero(TextoColumna(q, vNit));
            const QString obs = QStringLiteral("Reclasificacion Bienes para Servicio del Activo: ") + codigo;
            comprobante.Linea(*invDestino, std::abs(compra), true, terId, obs, QStringLiteral("1"));
            comprobante.Linea(*ingreso, std::abs(compra), false, terId, obs, QStringLiteral("1"));
        }
        return true;
    };
    // Never handed over for posting: it stays pending in the accounting database.
    return ComprobanteVentaServicio(global, transaccion, transaId, asentar, interactivo,
                                    QStringLiteral("Comprobante Bienes para Servicio"), false, true,
                                    QStringLiteral("Reclasificacion Bien para Servicio ..."), lineas);
}

namespace {

// A line of the document as the posting reads it after saving its columns.
struct TLineaCG {
    QVariant detransaId, matId;
    QString codigo;
    QVariant bienVta, fechaBienVta;
};

// The balance columns kind "B" rewrites, kept per line and period row for its reversal.
const char* const ColumnasVenta =
    "AUMENTO, DISMINUCION, DEPRECIACION, SADEPRECIACION, SAAUMENTO, SADISMINUCION, VALORCOMP, DEPREPARCIAL, "
    "BIEN_VTA, FECHABIEN_VTA";

} // namespace

bool TGLobalAC::AsentarReclasificacion(const QString& transaid, bool asentar, bool interactivo) const {
    TGlobalC& global = Estado();
    QStringList auditoria;
    TAsiento asiento(global, QStringLiteral("CG"), transaid, asentar, interactivo, true);
    const bool noCompletado = NoCompletado(asiento.Ejecutar([&](TAsiento& a) {
        if (ValidarReclasificacion(a.Contexto(), transaid, asentar, interactivo))
            return TResultadoAsiento::Rechazado;
        // The warnings file; a batch run keeps writing into the file its process holds open.
        if ((interactivo || !global.AdvertenciasAbiertas()) && !a.AbrirAdvertencias())
            return TResultadoAsiento::Rechazado;
        db::Transaction& tr = a.Transaccion();
        const QString tipo = a.Encabezado(QStringLiteral("TIPOSAL")).toString().trimmed();
        const QVariant fecha = a.Encabezado(QStringLiteral("FECHA"));
        const TRangoAsiento& rango = a.Rango();
        const auto ejecutar = [&](const QString& sql, const QVariantList& valores) {
            db::Statement q(a.Empresa(), sql);
            for (int i = 0; i < valores.size(); ++i)
                q.set(i, valores.at(i));
            q.execute(tr);
        };
        if (asentar) {
            // The lines' values in one statement: each line takes its asset's values of the working month, and its
            // accounted mark from the asset's exclusion.
            QString asignaciones = QStringLiteral(
                "DE.ORIGENGC = S.GCMATID, DE.ORIGEN = S.SERVICIOID, DE.AUMENTO = S.SAAUMENTO, DE.DISMINUCION = "
                "S.SADISMINUCION, DE.AJUSTEXINF = S.AJUSTEXINF, DE.AJUSTEADEP = S.AJUSTEADEP, DE.DEPRECIACION = "
                "S.SADEPRECIACION, DE.COSTOU = S.VALORCOMP, DE.CONTABILIZADO = S.CONTABILIZADO");
            if (tipo == u"B" || tipo == u"S")
                asignaciones += QStringLiteral(", DE.BIEN_VTA = S.BIEN_VTA, DE.FECHABIEN_VTA = S.FECHABIEN_VTA");
            // The document's assets lead, each reaching its row of the month and its card by their keys,
            // rather than every asset's card being read to find them.
            ejecutar(
                QStringLiteral("MERGE INTO DETRANSA DE USING (SELECT S.*, IIF(M.FECEXCLUSION IS NULL, 'S', 'N') "
                               "CONTABILIZADO FROM (SELECT DISTINCT MATID FROM DETRANSA WHERE TRANSAID = ?) L "
                               "JOIN SALAJUSTES S ON S.MATID = L.MATID AND S.ANO = ? AND S.MES = ? JOIN MATERIAL M "
                               "ON M.MATID = S.MATID) S ON DE.TRANSAID = ? AND DE.MATID = S.MATID WHEN MATCHED "
                               "THEN UPDATE SET ") +
                    asignaciones,
                {transaid, rango.ano, rango.mes, transaid});
        }
        std::vector<TLineaCG> lineas;
        {
            db::Statement q(a.Empresa(), QStringLiteral("SELECT D.DETRANSAID, D.MATID, M.CODIGO, D.BIEN_VTA, "
                                                        "D.FECHABIEN_VTA FROM DETRANSA D JOIN MATERIAL M ON M.MATID = "
                                                        "D.MATID WHERE D.TRANSAID = ? ORDER BY D.DETRANSAID"));
            q.bind(transaid);
            q.execute(tr);
            while (q.next())
                lineas.push_back({q.value(0), q.value(1), TextoColumna(q, 2),
                                  q.isNull(3) || TextoColumna(q, 3).isEmpty() ? QVariant() : q.value(3), q.value(4)});
        }

        if (tipo == u"B" && asentar) {
            // The values the sale classification replaces in every row of the range are
            // kept by line and period, the depreciation of the month included, before it changes.
            db::Statement guardar(a.Empresa(),
                                  QStringLiteral("INSERT INTO DETRANSASALDOS (DETRANSAID, ANO, MES, ") +
                                      QLatin1String(ColumnasVenta) + QStringLiteral(") SELECT ?, ANO, MES, ") +
                                      QLatin1String(ColumnasVenta) +
                                      QStringLiteral(" FROM SALAJUSTES WHERE MATID = ? AND ") + rango.Condicion());
            for (const TLineaCG& l : lineas) {
                guardar.set(0, l.detransaId);
                guardar.set(1, l.matId);
                rango.Enlazar(guardar, 2);
                guardar.execute(tr);
            }
            // The month's depreciation up to the document's date.
            db::Statement parcial(a.Empresa(), QStringLiteral("UPDATE MATERIAL SET FEC_DEPREPAR = ? WHERE MATID = ?"));
            db::Statement leasing(a.Empresa(),
                                  QStringLiteral("SELECT FIRST 1 S.LEASING FROM SALAJUSTES S LEFT JOIN SERVICIO SV ON "
                                                 "SV.SERVICIOID = S.SERVICIOID WHERE S.MATID = ? AND ") +
                                      rango.Condicion(QStringLiteral("S")) + QStringLiteral(" ORDER BY S.ANO, S.MES"));
            for (const TLineaCG& l : lineas) {
                parcial.bind(fecha, l.matId);
                parcial.execute(tr);
            }
            for (const TLineaCG& l : lineas) {
                if (!CalcularDepreciacionLineal(tr, l.matId.toString(), auditoria))
                    return TResultadoAsiento::Rechazado;
                leasing.set(0, l.matId);
                rango.Enlazar(leasing, 1);
                leasing.execute(tr);
                const QString marca = leasing.next() ? TextoColumna(leasing, 0) : QString();
                leasing.close();
                if (!marca.isEmpty()) {
                    const QString aviso = QStringLiteral("Advertencia el Activo : ") + l.codigo +
                                          QStringLiteral(" Esta como leasing o Comodato");
                    a.CerrarProgreso();
                    if (interactivo)
                        interaction::service().error(aviso + QStringLiteral("\n\n"));
                    else
                        advertir(global, aviso);
                    return TResultadoAsiento::Rechazado;
                }
            }
            for (const TLineaCG& l : lineas) {
                parcial.bind(QVariant(), l.matId);
                parcial.execute(tr);
            }
        }

        // With the integration on the posting spans the accounting database.
        if (a.ConContable()) {
            a.Progreso(QString(), QStringLiteral("Generando Comprobante"), 1);
            bool escrito = true;
            if (tipo == u"B")
                escrito = GenerarComprobanteReclasificacionVenta(tr, transaid, asentar, interactivo);
            else if (tipo == u"S")
                escrito = GenerarComprobanteReclasificacionServicio(tr, transaid, asentar, interactivo);
            else
                escrito = GenerarComprobanteReclasificacionGrupos(tr, transaid, asentar, interactivo);
            a.CerrarProgreso();
            if (!escrito)
                return TResultadoAsiento::Rechazado;
        }

        // The balance rows, line by line.
        const QVariant grupo = a.Encabezado(asentar ? QStringLiteral("DESTINOGC") : QStringLiteral("ORIGENGC"));
        const QString salajustes = QStringLiteral("SALAJUSTES");
        a.Progreso(QString(), QStringLiteral("Asentando Entrada"), static_cast<int>(lineas.size()));
        for (const TLineaCG& l : lineas) {
            a.Avanzar();
            if (grupo.isNull())
                continue;
            try {
                a.ActualizarRango(salajustes, QStringLiteral("GCMATID = ?"), {grupo}, l.matId);
            } catch (const db::Error& e) {
                return a.FallarMaterial(l.codigo, e);
            }
            if (tipo == u"S") {
                if (asentar) {
                    a.ActualizarRango(salajustes, QStringLiteral("BIEN_VTA = 'N', FECHABIEN_VTA = ?"), {fecha},
                                      l.matId);
                } else {
                    a.ActualizarRango(salajustes, QStringLiteral("BIEN_VTA = ?, FECHABIEN_VTA = ?, DEPRECIACION = 0"),
                                      {l.bienVta, l.bienVta.isNull() ? QVariant() : l.fechaBienVta}, l.matId);
                }
            } else if (tipo == u"B" && asentar) {
                const TSaldosVenta s = SaldosVenta(tr, l.matId);
                ejecutar(QStringLiteral("UPDATE SALAJUSTES SET DEPREPARCIAL = DEPRECIACION WHERE MATID = ? AND ANO = ? "
                                        "AND MES = ?"),
                         {l.matId, rango.ano, rango.mes});
                a.ActualizarRango(
                    salajustes,
                    QStringLiteral("BIEN_VTA = 'S', FECHABIEN_VTA = ?, DEPRECIACION = 0, SADEPRECIACION = 0, "
                                   "AUMENTO = 0, DISMINUCION = 0, SAAUMENTO = 0, SADISMINUCION = 0, "
                                   "VALORCOMP = ?"),
                    {fecha, s.neto}, l.matId);
            } else if (tipo == u"B") {
                // Every rewritten row gets back what the posting kept of it.
                ejecutar(
                    QStringLiteral("MERGE INTO SALAJUSTES S USING (SELECT * FROM DETRANSASALDOS WHERE DETRANSAID = "
                                   "?) G ON S.MATID = ? AND S.ANO = G.ANO AND S.MES = G.MES WHEN MATCHED THEN "
                                   "UPDATE SET S.AUMENTO = G.AUMENTO, S.DISMINUCION = G.DISMINUCION, "
                                   "S.DEPRECIACION = G.DEPRECIACION, S.SADEPRECIACION = G.SADEPRECIACION, "
                                   "S.SAAUMENTO = G.SAAUMENTO, S.SADISMINUCION = G.SADISMINUCION, "
                                   "S.VALORCOMP = G.VALORCOMP, S.DEPREPARCIAL = G.DEPREPARCIAL, "
                                   "S.BIEN_VTA = G.BIEN_VTA, S.FECHABIEN_VTA = G.FECHABIEN_VTA"),
                    {l.detransaId, l.matId});
                ejecutar(QStringLiteral("DELETE FROM DETRANSASALDOS WHERE DETRANSAID = ?"), {l.detransaId});
                RecalcularAcumuladosActivo(tr, l.matId.toString(), global.AnoTrabajo);
            }
        }
        if (asentar) {
            a.MarcarAsentado();
            a.MovimientosImputacion(*this);
        } else {
            a.MovimientosImputacion(*this); // while the document still reads as posted
            ejecutar(QStringLiteral("UPDATE DETRANSA SET CONTABILIZADO = NULL WHERE TRANSAID = ?"), {transaid});
            a.MarcarAsentado();
        }
        return TResultadoAsiento::Completado;
    }));
    if (!noCompletado)
        GrabarAuditoria(auditoria);
    return noCompletado;
}
