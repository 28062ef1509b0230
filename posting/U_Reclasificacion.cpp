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
#include <cmath>
#include <cstring>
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

// What the vouchers read of the document: its prefix and number (for the header failure's text)
// and its two accounting groups, their accounts by column.
struct TDocumentoReclasificacion {
    QString prefijo, numero;
    TGrupoReclasificacion origen, destino;
};
TDocumentoReclasificacion leerDocumento(const TGlobalC& global, db::Transaction& tr, const QString& transaId) {
    TDocumentoReclasificacion documento;
    db::Statement q(global.Datos().BDActual,
                    QStringLiteral("SELECT CODPREFIJO, NUMERO, ORIGENGC, DESTINOGC FROM TRANSA WHERE TRANSAID = ?"));
    q.bind(transaId);
    q.execute(tr);
    if (!q.next())
        return documento;
    documento.prefijo = TextoColumna(q, 0);
    documento.numero = TextoColumna(q, 1);
    const QVariant grupos[] = {q.value(2), q.value(3)};
    q.close();
    db::Statement g(global.Datos().BDActual, QStringLiteral("SELECT * FROM GCMAT WHERE GCMATID = ?"));
    for (int k = 0; k < 2; ++k) {
        TGrupoReclasificacion& grupo = k == 0 ? documento.origen : documento.destino;
        g.bind(grupos[k]);
        g.execute(tr);
        if (!g.next())
            continue;
        for (int i = 0; i < g.columnCount(); ++i) {
            const QString columna = g.layout().column(i).name.toUpper();
            if (columna == u"CODIGO")
                grupo.codigo = TextoColumna(g, i);
            else if (columna.startsWith(u"CTA_") && !g.isNull(i))
                grupo.cuentas[columna] = g.asInt(i);
        }
        g.close();
    }
    return documento;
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

// A pair of kind "R": the amount out of the origin group's account of its kind, on the kind's side,
// into the destination group's on the other; an account missing from the accounting chart is told
// by its code in the company chart.
const TTablaComprobante<TParReclasificacion>& tablaReclasificacion() {
    static const QString noExiste = QStringLiteral("Cuenta: {c} no existe en base datos contable !!!!");
    static const auto importe = [](const TParReclasificacion& p) { return p.tipo->origenDebito ? p.monto : -p.monto; };
    static const TTablaComprobante<TParReclasificacion> tabla{
        {.lineas = {{.columna = "ORIGENGC", .lado = TLado::PorSigno, .importe = importe, .noExiste = noExiste},
                    {.columna = "DESTINOGC", .lado = TLado::ContraSigno, .importe = importe, .noExiste = noExiste}}}};
    return tabla;
}

// The sale balances of the assets of `activos` (a derived table of their MATID, its one value
// bound first), by asset: the purchase value of its balance row of the working month and the rows
// of that purchase value of every year, the opening rows and the closing rows "13" left out, the
// card's opening values added.
std::map<int, TSaldosVenta> saldosVenta(const TGlobalC& global, db::Transaction& tr, const QString& activos,
                                        const QVariant& valor) {
    db::Statement q(global.Datos().BDActual,
                    QStringLiteral("SELECT P.MATID, P.VALORCOMP, SUM(COALESCE(S.AUMENTO, 0)), "
                                   "SUM(COALESCE(S.DISMINUCION, 0)), SUM(COALESCE(S.DEPRECIACION, 0)), "
                                   "SUM(COALESCE(S.DETERIORO, 0)), MAX(COALESCE(M.AUMENTO, 0)), "
                                   "MAX(COALESCE(M.DISMINUCION, 0)), MAX(COALESCE(M.DEPRECIACION, 0)), "
                                   "MAX(COALESCE(M.DETERIORO, 0)) FROM ") +
                        activos +
                        QStringLiteral(" A JOIN SALAJUSTES P ON P.MATID = A.MATID AND P.ANO = ? AND P.MES = ? "
                                       "JOIN MATERIAL M ON M.MATID = P.MATID "
                                       "LEFT JOIN SALAJUSTES S ON S.MATID = P.MATID AND S.MES NOT IN ('00', '13') "
                                       "AND S.VALORCOMP IS NOT DISTINCT FROM P.VALORCOMP "
                                       "GROUP BY P.MATID, P.VALORCOMP"));
    q.bind(valor, global.AnoDeTrabajo(), global.PeriodoActual());
    q.execute(tr);
    std::map<int, TSaldosVenta> saldos;
    const auto r = [](double v) { return TLib::Redondear(QStringLiteral("2"), v); };
    while (q.next()) {
        TSaldosVenta& s = saldos[q.asInt(0)];
        s.compra = r(ImporteColumna(q, 1));
        s.aumentos = r(ImporteColumna(q, 2) + ImporteColumna(q, 6));
        s.disminuciones = r(ImporteColumna(q, 3) + ImporteColumna(q, 7));
        s.depreciacion = r(ImporteColumna(q, 4) + ImporteColumna(q, 8));
        s.deterioro = r(ImporteColumna(q, 5) + ImporteColumna(q, 9));
        s.neto = r(s.compra + s.aumentos - s.disminuciones - s.depreciacion - s.deterioro);
    }
    return saldos;
}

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

// A line of kind "B" or "S" as its table reads it: the document's two groups, where its asset is
// and the amounts. A table line names a column of the origin group, or of the destination group
// after "DESTINOGC.".
struct TFilaVenta {
    const TGrupoReclasificacion* origen = nullptr;
    const TGrupoReclasificacion* destino = nullptr;
    bool enBodega = false;    // its service is a warehouse
    bool reintegrado = false; // the line's returned mark
    double compra = 0;        // the card's purchase value
    TSaldosVenta saldos;      // kind "B": the balances of its purchase value
    double delMes = 0;        // the month's depreciation

    QVariant Cuenta(const char* columna) const {
        const bool enDestino = std::strncmp(columna, "DESTINOGC.", 10) == 0;
        const int id = (enDestino ? destino : origen)->Cuenta(QLatin1String(enDestino ? columna + 10 : columna));
        return id == 0 ? QVariant() : QVariant(id);
    }
    QString Grupo() const { return {}; }
    // Whether the asset's warehouse account in the group is that of the assets not exploited
    // (CTA_INV_BONE) rather than CTA_INV_BO: a returned asset, in a group that keeps one.
    bool SinExplotar(const TGrupoReclasificacion& grupo) const {
        return reintegrado && grupo.Cuenta(QStringLiteral("CTA_INV_BONE")) != 0;
    }
};
using TTablaVenta = TTablaComprobante<TFilaVenta>;

// The texts of a missing account of group `grupo`, named `nombre`: "Debe Configurar la cuenta "
// and the name, followed by the group when the group lacks it; its code when the accounting chart
// does.
TLineaTabla<TFilaVenta> lineaVenta(TLineaTabla<TFilaVenta> linea, const TGrupoReclasificacion& grupo,
                                   const QString& nombre) {
    linea.falta =
        QStringLiteral("Debe Configurar la cuenta ") + nombre + QStringLiteral(" en el grupo contable ") + grupo.codigo;
    linea.noExiste = QStringLiteral("La Cuenta {c} No Existe En Oficial ");
    return linea;
}

// The two blocks of the inventory account of a group for the line's asset: in service CTA_INV; in a
// warehouse CTA_INV_BO, or CTA_INV_BONE (TFilaVenta::SinExplotar).
void bloquesInventario(TTablaVenta& tabla, const TGrupoReclasificacion& grupo, bool enDestino, TLado lado,
                       double (*importe)(const TFilaVenta&), bool (*escribir)(const TFilaVenta&)) {
    const TLineaTabla<TFilaVenta> linea{.lado = lado, .importe = importe, .escribir = escribir};
    TLineaTabla<TFilaVenta> servicio = linea;
    servicio.columna = enDestino ? "DESTINOGC.CTA_INV" : "CTA_INV";
    TLineaTabla<TFilaVenta> bodega = linea;
    if (enDestino)
        bodega.elegir = [](const TFilaVenta& f) {
            return f.SinExplotar(*f.destino) ? "DESTINOGC.CTA_INV_BONE" : "DESTINOGC.CTA_INV_BO";
        };
    else
        bodega.elegir = [](const TFilaVenta& f) { return f.SinExplotar(*f.origen) ? "CTA_INV_BONE" : "CTA_INV_BO"; };
    tabla.push_back({.cuando = [](const TFilaVenta& f) { return !f.enBodega; },
                     .lineas = {lineaVenta(servicio, grupo, QStringLiteral("de Inventario por Sevicio"))}});
    tabla.push_back({.cuando = [](const TFilaVenta& f) { return f.enBodega; },
                     .lineas = {lineaVenta(bodega, grupo, QStringLiteral("de Bodega"))}});
}

// One of the balances of the asset for its sale, as its absolute value, and whether it is written
// (not zero).
template <double TSaldosVenta::*saldo> double importeSaldo(const TFilaVenta& f) {
    return std::abs(f.saldos.*saldo);
}
template <double TSaldosVenta::*saldo> bool conSaldo(const TFilaVenta& f) {
    return f.saldos.*saldo != 0;
}
// The line of such a balance in a group's column.
template <double TSaldosVenta::*saldo> TLineaTabla<TFilaVenta> lineaSaldo(const char* columna, TLado lado) {
    return {.columna = columna, .lado = lado, .importe = &importeSaldo<saldo>, .escribir = &conSaldo<saldo>};
}

// Kind "B": the purchase value out of the origin's inventory, its depreciation, increases,
// decreases and impairment out of the origin's accounts, the net value into the destination's sale
// income (the destination's inventory account required, not written); then the month's depreciation
// booked in the origin.
TTablaVenta tablaVenta(const TGrupoReclasificacion& origen, const TGrupoReclasificacion& destino) {
    TTablaVenta tabla;
    bloquesInventario(tabla, origen, false, TLado::Credito, &importeSaldo<&TSaldosVenta::compra>,
                      &conSaldo<&TSaldosVenta::compra>);
    bloquesInventario(
        tabla, destino, true, TLado::Debito, [](const TFilaVenta&) { return 0.0; },
        [](const TFilaVenta&) { return false; });
    const QString de = QStringLiteral("de ");
    tabla.push_back({.lineas = {
                         lineaVenta(lineaSaldo<&TSaldosVenta::depreciacion>("CTA_DEPECR", TLado::Debito), origen,
                                    de + QStringLiteral("Depreciaciones del mes")),
                         lineaVenta(lineaSaldo<&TSaldosVenta::aumentos>("CTA_VALDB", TLado::Credito), origen,
                                    de + QStringLiteral("Valorizaciones")),
                         lineaVenta(lineaSaldo<&TSaldosVenta::disminuciones>("CTA_DISCR", TLado::Debito), origen,
                                    de + QStringLiteral("Desvalorizaciones")),
                         lineaVenta(lineaSaldo<&TSaldosVenta::deterioro>("CTA_DETECR", TLado::Debito), origen,
                                    de + QStringLiteral("Deterioro")),
                         lineaVenta(lineaSaldo<&TSaldosVenta::neto>("DESTINOGC.CTA_INGRESOVTA", TLado::Debito), destino,
                                    de + QStringLiteral("Ingreso para la venta")),
                     }});
    tabla.push_back({.cuando = [](const TFilaVenta& f) { return f.delMes != 0; },
                     .lineas = {lineaVenta({.columna = "CTA_DEPEDB",
                                            .lado = TLado::Debito,
                                            .importe = [](const TFilaVenta& f) { return std::abs(f.delMes); }},
                                           origen, QStringLiteral("Depreciacion DB")),
                                lineaVenta({.columna = "CTA_DEPECR",
                                            .lado = TLado::Credito,
                                            .importe = [](const TFilaVenta& f) { return std::abs(f.delMes); }},
                                           origen, QStringLiteral("Depreciacion CR"))}});
    return tabla;
}

// Kind "S": the card's purchase value into the destination's inventory out of the origin's sale
// income.
TTablaVenta tablaServicio(const TGrupoReclasificacion& origen, const TGrupoReclasificacion& destino) {
    TTablaVenta tabla;
    const auto compra = [](const TFilaVenta& f) { return std::abs(f.compra); };
    const auto conCompra = [](const TFilaVenta& f) { return f.compra != 0; };
    bloquesInventario(tabla, destino, true, TLado::Debito, compra, conCompra);
    tabla.push_back(
        {.lineas = {
             lineaVenta({.columna = "CTA_INGRESOVTA", .lado = TLado::Credito, .importe = compra, .escribir = conCompra},
                        origen, QStringLiteral("de Ingreso para la venta"))}});
    return tabla;
}

// The voucher of kind "B" or "S": removed on reversal; on posting opened with the description and
// the definition's flags, then each line of the document read with the progress text, an asset
// without a service of the working month refused by name, and the asset's lines written from the
// kind's table (kind "B" with the sale balances of its asset, `conSaldos`). A missing account stops the
// voucher with its warnings line, and in an interactive run its box.
bool ComprobanteVentaServicio(TGlobalC& global, db::Transaction& transaccion, const QString& transaId, bool asentar,
                              bool interactivo, const QString& descripcion, bool entregar, bool netear,
                              const QString& textoProgreso, const QString& obs,
                              TTablaVenta (*tablaDelTipo)(const TGrupoReclasificacion&, const TGrupoReclasificacion&),
                              bool conSaldos) {
    if (!asentar)
        return RemoverComprobanteNumerado(global, transaccion, Codigo, PrefijoNumero, transaId, interactivo);
    const TDocumentoReclasificacion documento = leerDocumento(global, transaccion, transaId);
    const TGrupoReclasificacion& origen = documento.origen;
    const TGrupoReclasificacion& destino = documento.destino;
    TComprobante comprobante(global, transaccion,
                             definicion(global, descripcion, documento.prefijo, documento.numero, entregar, netear),
                             interactivo);
    if (!comprobante.Abrir(transaId))
        return false;
    const TTablaVenta tabla = tablaDelTipo(origen, destino);
    TTerceroLinea tercero(global, transaccion, comprobante.Tercero());
    // The sale balances of all the document's assets at once, none of them rewritten yet.
    const std::map<int, TSaldosVenta> saldos =
        conSaldos ? saldosVenta(global, transaccion,
                                QStringLiteral("(SELECT DISTINCT MATID FROM DETRANSA WHERE TRANSAID = ?)"), transaId)
                  : std::map<int, TSaldosVenta>();
    // The warnings line ends with a blank; the box shows the text as told.
    comprobante.RechazosTabla({.informe = [&](const QString& texto) {
        advertir(global, texto.endsWith(u' ') ? texto : texto + u' ');
        if (interactivo)
            interaction::service().warning(texto);
    }});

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
        TFilaVenta fila{.origen = &origen,
                        .destino = &destino,
                        .enBodega = TextoColumna(q, vBodega) == u"S",
                        .reintegrado = TextoColumna(q, vReintegrado) == u"S",
                        .compra = ImporteColumna(q, vValorComp),
                        .saldos = {},
                        .delMes = ImporteColumna(q, vDepreciacion)};
        if (const auto hallado = saldos.find(q.asInt(vMatId)); hallado != saldos.end())
            fila.saldos = hallado->second;
        if (!comprobante.Escribir(tabla, fila,
                                  TDestinoLinea{.terId = tercero.Tercero(TextoColumna(q, vNit)),
                                                .obs = obs + codigo,
                                                .cenId = QStringLiteral("1")}))
            return false;
        progreso.step();
    }
    q.close();
    return comprobante.Cerrar();
}

// TGLobalAC::GenerarComprobanteReclasificacionGrupos on the state module given.
bool GenerarComprobanteGruposEn(TGlobalC& global, db::Transaction& transaccion, const QString& transaId, bool asentar,
                                bool interactivo) {
    if (!asentar)
        return RemoverComprobanteNumerado(global, transaccion, Codigo, PrefijoNumero, transaId, interactivo);
    const TDocumentoReclasificacion documento = leerDocumento(global, transaccion, transaId);
    const TGrupoReclasificacion& origen = documento.origen;
    const TGrupoReclasificacion& destino = documento.destino;
    TComprobante comprobante(global, transaccion,
                             definicion(global, QStringLiteral("Comprobante Reclasificacion"), documento.prefijo,
                                        documento.numero, true, true),
                             false);
    if (!comprobante.Abrir(transaId))
        return false;
    const QString bodega = global.LeeVariable(QStringLiteral("GAF_SERBODEGA")).trimmed();
    const int ano = global.AnoDeTrabajo();
    const QString mes = global.PeriodoActual();
    const QDate ultimoDia = TLib::UltimoDiaMes(mes.toInt(), ano);
    TTerceroLinea tercero(global, transaccion, comprobante.Tercero());

    const TReclasificacionGrupos grupos(destino, origen);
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
            if (grupos.Pares(a, buffer))
                completo = false;
            progreso.step();
        }
    }
    for (const QString& linea : buffer.advertencias)
        advertir(global, linea);

    // Every pair is tried, each missing account told, before the voucher is given up.
    comprobante.RechazosTabla({.cadaCuenta = true});
    interaction::ProgressRun progreso(QStringLiteral("Creando Comprobante de Reclasificacion ..."),
                                      QStringLiteral("Un momento por favor"), static_cast<int>(buffer.pares.size()));
    for (const TParReclasificacion& par : buffer.pares) {
        if (!comprobante.Escribir(tablaReclasificacion(), par,
                                  TDestinoLinea{.terId = par.terId, .obs = par.obs, .cenId = QStringLiteral("1")}))
            completo = false;
        progreso.step();
    }
    if (!completo)
        return false;
    return comprobante.Cerrar();
}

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

// The reclassification's posting on the state module it works on and the engine whose checks,
// vouchers, depreciation, accumulated values and audit rows it calls.
class TAsentarReclasificacion {
public:
    TAsentarReclasificacion(TGlobalC& global, const TGLobalAC& motor) noexcept : m_global(global), m_motor(motor) {}

    // See TGLobalAC::AsentarReclasificacion.
    bool Asentar(const QString& transaid, bool asentar, bool interactivo) const;

private:
    // The sale balances of one asset (see TSaldosVenta), none when it has no balance row.
    TSaldosVenta SaldosVenta(db::Transaction& transaccion, const QVariant& matId) const;
    void CopiarSaldosALineas(TAsiento& a, const QString& transaid, const QString& tipo) const;
    std::vector<TLineaCG> Lineas(TAsiento& a, const QString& transaid) const;
    bool ClasificarVenta(TAsiento& a, const QString& transaid, const QVariant& fecha,
                         const std::vector<TLineaCG>& lineas, bool interactivo, QStringList& auditoria) const;
    bool GenerarComprobante(TAsiento& a, const QString& tipo, const QString& transaid, bool asentar,
                            bool interactivo) const;
    TResultadoAsiento AsentarSaldos(TAsiento& a, const std::vector<TLineaCG>& lineas, const QString& tipo,
                                    const QVariant& fecha, bool asentar) const;

    TGlobalC& m_global;
    const TGLobalAC& m_motor;
};

TSaldosVenta TAsentarReclasificacion::SaldosVenta(db::Transaction& transaccion, const QVariant& matId) const {
    const std::map<int, TSaldosVenta> saldos =
        saldosVenta(m_global, transaccion, QStringLiteral("(SELECT MATID FROM MATERIAL WHERE MATID = ?)"), matId);
    return saldos.empty() ? TSaldosVenta() : saldos.begin()->second;
}

// The lines' values in one statement: each line takes its asset's values of the working month, and its
// accounted mark from the asset's exclusion.
void TAsentarReclasificacion::CopiarSaldosALineas(TAsiento& a, const QString& transaid, const QString& tipo) const {
    const TRangoAsiento& rango = a.Rango();
    QString asignaciones =
        QStringLiteral("DE.ORIGENGC = S.GCMATID, DE.ORIGEN = S.SERVICIOID, DE.AUMENTO = S.SAAUMENTO, DE.DISMINUCION = "
                       "S.SADISMINUCION, DE.AJUSTEXINF = S.AJUSTEXINF, DE.AJUSTEADEP = S.AJUSTEADEP, DE.DEPRECIACION = "
                       "S.SADEPRECIACION, DE.COSTOU = S.VALORCOMP, DE.CONTABILIZADO = S.CONTABILIZADO");
    if (tipo == u"B" || tipo == u"S")
        asignaciones += QStringLiteral(", DE.BIEN_VTA = S.BIEN_VTA, DE.FECHABIEN_VTA = S.FECHABIEN_VTA");
    // The document's assets lead, each reaching its row of the month and its card by their keys,
    // rather than every asset's card being read to find them.
    a.EjecutarSentencia(
        QStringLiteral("MERGE INTO DETRANSA DE USING (SELECT L.DETRANSAID, S.*, IIF(M.FECEXCLUSION IS NULL, 'S', 'N') "
                       "CONTABILIZADO FROM DETRANSA L "
                       "JOIN SALAJUSTES S ON S.MATID = L.MATID AND S.ANO = ? AND S.MES = ? JOIN MATERIAL M "
                       "ON M.MATID = S.MATID WHERE L.TRANSAID = ?) S ON DE.DETRANSAID = S.DETRANSAID WHEN MATCHED "
                       "THEN UPDATE SET ") +
            asignaciones,
        {rango.ano, rango.mes, transaid});
}

std::vector<TLineaCG> TAsentarReclasificacion::Lineas(TAsiento& a, const QString& transaid) const {
    std::vector<TLineaCG> lineas;
    db::Transaction& tr = a.Transaccion();
    db::Statement q(a.Empresa(), QStringLiteral("SELECT D.DETRANSAID, D.MATID, M.CODIGO, D.BIEN_VTA, "
                                                "D.FECHABIEN_VTA FROM DETRANSA D JOIN MATERIAL M ON M.MATID = "
                                                "D.MATID WHERE D.TRANSAID = ? ORDER BY D.DETRANSAID"));
    q.bind(transaid);
    q.execute(tr);
    while (q.next())
        lineas.push_back({q.value(0), q.value(1), TextoColumna(q, 2),
                          q.isNull(3) || TextoColumna(q, 3).isEmpty() ? QVariant() : q.value(3), q.value(4)});
    return lineas;
}

// The values the sale classification replaces in every row of the range are kept by line and period,
// the depreciation of the month included, before it changes; an asset in leasing or loan refuses.
bool TAsentarReclasificacion::ClasificarVenta(TAsiento& a, const QString& transaid, const QVariant& fecha,
                                              const std::vector<TLineaCG>& lineas, bool interactivo,
                                              QStringList& auditoria) const {
    TGlobalC& global = m_global;
    db::Transaction& tr = a.Transaccion();
    const TRangoAsiento& rango = a.Rango();
    QStringList guardadas;
    for (const QString& c : QString::fromLatin1(ColumnasVenta).split(QStringLiteral(", ")))
        guardadas << QStringLiteral("S.") + c;
    db::Statement guardar(a.Empresa(),
                          QStringLiteral("INSERT INTO DETRANSASALDOS (DETRANSAID, ANO, MES, ") +
                              QLatin1String(ColumnasVenta) + QStringLiteral(") SELECT D.DETRANSAID, S.ANO, S.MES, ") +
                              guardadas.join(QStringLiteral(", ")) +
                              QStringLiteral(" FROM DETRANSA D JOIN SALAJUSTES S ON S.MATID = "
                                             "D.MATID AND ") +
                              rango.Condicion(QStringLiteral("S")) + QStringLiteral(" WHERE D.TRANSAID = ?"));
    guardar.set(rango.Enlazar(guardar, 0), transaid);
    guardar.execute(tr);
    // The month's depreciation up to the document's date, on the document's assets' cards.
    db::Statement parcial(a.Empresa(),
                          QStringLiteral("MERGE INTO MATERIAL M USING (SELECT DISTINCT MATID FROM DETRANSA "
                                         "WHERE TRANSAID = ?) L ON M.MATID = L.MATID WHEN MATCHED THEN "
                                         "UPDATE SET M.FEC_DEPREPAR = ?"));
    // The tenure mark of each of the document's assets in the first row of the range, read at once.
    std::map<int, QString> marcas;
    {
        db::Statement leasing(
            a.Empresa(), QStringLiteral("SELECT S.MATID, S.LEASING FROM (SELECT DISTINCT MATID FROM "
                                        "DETRANSA WHERE TRANSAID = ?) A JOIN SALAJUSTES S ON S.MATID = "
                                        "A.MATID AND ") +
                             rango.Condicion(QStringLiteral("S")) + QStringLiteral(" ORDER BY S.MATID, S.ANO, S.MES"));
        leasing.set(0, transaid);
        rango.Enlazar(leasing, 1);
        leasing.execute(tr);
        while (leasing.next())
            marcas.try_emplace(leasing.asInt(0), TextoColumna(leasing, 1));
    }
    parcial.bind(transaid, fecha);
    parcial.execute(tr);
    for (const TLineaCG& l : lineas) {
        if (!m_motor.CalcularDepreciacionLineal(tr, l.matId.toString(), auditoria))
            return false;
        const auto hallada = marcas.find(l.matId.toInt());
        const QString marca = hallada == marcas.end() ? QString() : hallada->second;
        if (!marca.isEmpty()) {
            const QString aviso =
                QStringLiteral("Advertencia el Activo : ") + l.codigo + QStringLiteral(" Esta como leasing o Comodato");
            a.CerrarProgreso();
            if (interactivo)
                interaction::service().error(aviso + QStringLiteral("\n\n"));
            else
                advertir(global, aviso);
            return false;
        }
    }
    parcial.bind(transaid, QVariant());
    parcial.execute(tr);
    return true;
}

// The voucher of the kind, with the integration on.
bool TAsentarReclasificacion::GenerarComprobante(TAsiento& a, const QString& tipo, const QString& transaid,
                                                 bool asentar, bool interactivo) const {
    db::Transaction& tr = a.Transaccion();
    a.Progreso(QString(), QStringLiteral("Generando Comprobante"), 1);
    bool escrito = true;
    if (tipo == u"B")
        escrito = m_motor.GenerarComprobanteReclasificacionVenta(tr, transaid, asentar, interactivo);
    else if (tipo == u"S")
        escrito = m_motor.GenerarComprobanteReclasificacionServicio(tr, transaid, asentar, interactivo);
    else
        escrito = m_motor.GenerarComprobanteReclasificacionGrupos(tr, transaid, asentar, interactivo);
    a.CerrarProgreso();
    return escrito;
}

// The balance rows, line by line.
TResultadoAsiento TAsentarReclasificacion::AsentarSaldos(TAsiento& a, const std::vector<TLineaCG>& lineas,
                                                         const QString& tipo, const QVariant& fecha,
                                                         bool asentar) const {
    TGlobalC& global = m_global;
    db::Transaction& tr = a.Transaccion();
    const TRangoAsiento& rango = a.Rango();
    const QVariant grupo = a.Encabezado(asentar ? QStringLiteral("DESTINOGC") : QStringLiteral("ORIGENGC"));
    const QString salajustes = QStringLiteral("SALAJUSTES");
    a.Progreso(QString(), QStringLiteral("Asentando Entrada"), static_cast<int>(lineas.size()));
    for (const TLineaCG& l : lineas) {
        a.Avanzar();
        if (grupo.isNull())
            continue;
        // Each row of the range is written once: its new group with what the kind changes in it.
        QString asignaciones = QStringLiteral("GCMATID = ?");
        QVariantList valores{grupo};
        if (tipo == u"S" && asentar) {
            asignaciones += QStringLiteral(", BIEN_VTA = 'N', FECHABIEN_VTA = ?");
            valores << fecha;
        } else if (tipo == u"S") {
            asignaciones += QStringLiteral(", BIEN_VTA = ?, FECHABIEN_VTA = ?, DEPRECIACION = 0");
            valores << l.bienVta << (l.bienVta.isNull() ? QVariant() : l.fechaBienVta);
        } else if (tipo == u"B" && asentar) {
            const TSaldosVenta s = SaldosVenta(tr, l.matId);
            a.EjecutarSentencia(
                QStringLiteral("UPDATE SALAJUSTES SET DEPREPARCIAL = DEPRECIACION WHERE MATID = ? AND ANO = ? "
                               "AND MES = ?"),
                {l.matId, rango.ano, rango.mes});
            asignaciones += QStringLiteral(", BIEN_VTA = 'S', FECHABIEN_VTA = ?, DEPRECIACION = 0, "
                                           "SADEPRECIACION = 0, AUMENTO = 0, DISMINUCION = 0, SAAUMENTO = 0, "
                                           "SADISMINUCION = 0, VALORCOMP = ?");
            valores << fecha << s.neto;
        }
        try {
            a.ActualizarRango(salajustes, asignaciones, valores, l.matId);
        } catch (const db::Error& e) {
            return a.FallarMaterial(l.codigo, e);
        }
        if (tipo == u"B" && !asentar) {
            // Every rewritten row gets back what the posting kept of it.
            a.EjecutarSentencia(
                QStringLiteral("MERGE INTO SALAJUSTES S USING (SELECT * FROM DETRANSASALDOS WHERE DETRANSAID = "
                               "?) G ON S.MATID = ? AND S.ANO = G.ANO AND S.MES = G.MES WHEN MATCHED THEN "
                               "UPDATE SET S.AUMENTO = G.AUMENTO, S.DISMINUCION = G.DISMINUCION, "
                               "S.DEPRECIACION = G.DEPRECIACION, S.SADEPRECIACION = G.SADEPRECIACION, "
                               "S.SAAUMENTO = G.SAAUMENTO, S.SADISMINUCION = G.SADISMINUCION, "
                               "S.VALORCOMP = G.VALORCOMP, S.DEPREPARCIAL = G.DEPREPARCIAL, "
                               "S.BIEN_VTA = G.BIEN_VTA, S.FECHABIEN_VTA = G.FECHABIEN_VTA"),
                {l.detransaId, l.matId});
            a.EjecutarSentencia(QStringLiteral("DELETE FROM DETRANSASALDOS WHERE DETRANSAID = ?"), {l.detransaId});
            m_motor.RecalcularAcumuladosActivo(tr, l.matId.toString(), global.AnoTrabajo);
        }
    }
    return TResultadoAsiento::Completado;
}

bool TAsentarReclasificacion::Asentar(const QString& transaid, bool asentar, bool interactivo) const {
    TGlobalC& global = m_global;
    QStringList auditoria;
    TAsiento asiento(global, QStringLiteral("CG"), transaid, asentar, interactivo, true);
    const bool noCompletado = NoCompletado(asiento.Ejecutar([&](TAsiento& a) {
        if (m_motor.ValidarReclasificacion(a.Contexto(), transaid, asentar, interactivo))
            return TResultadoAsiento::Rechazado;
        // The warnings file; a batch run keeps writing into the file its process holds open.
        if ((interactivo || !global.AdvertenciasAbiertas()) && !a.AbrirAdvertencias())
            return TResultadoAsiento::Rechazado;
        const QString tipo = a.Encabezado(QStringLiteral("TIPOSAL")).toString().trimmed();
        const QVariant fecha = a.Encabezado(QStringLiteral("FECHA"));
        if (asentar)
            CopiarSaldosALineas(a, transaid, tipo);
        const std::vector<TLineaCG> lineas = Lineas(a, transaid);
        if (tipo == u"B" && asentar && !ClasificarVenta(a, transaid, fecha, lineas, interactivo, auditoria))
            return TResultadoAsiento::Rechazado;
        if (a.ConContable() && !GenerarComprobante(a, tipo, transaid, asentar, interactivo))
            return TResultadoAsiento::Rechazado;
        const TResultadoAsiento r = AsentarSaldos(a, lineas, tipo, fecha, asentar);
        if (r != TResultadoAsiento::Completado)
            return r;
        a.MarcarConMovimientos(m_motor);
        return TResultadoAsiento::Completado;
    }));
    if (!noCompletado)
        m_motor.GrabarAuditoria(auditoria);
    return noCompletado;
}

} // namespace

bool TMotorReclasificacion::GenerarComprobanteReclasificacionGrupos(db::Transaction& transaccion,
                                                                    const QString& transaId, bool asentar,
                                                                    bool interactivo) const {
    return GenerarComprobanteGruposEn(Estado(), transaccion, transaId, asentar, interactivo);
}

bool TMotorReclasificacion::GenerarComprobanteReclasificacionVenta(db::Transaction& transaccion,
                                                                   const QString& transaId, bool asentar,
                                                                   bool interactivo) const {
    // The purchase value is that of the same balance rows as the net value, so the asset's lines
    // balance.
    return ComprobanteVentaServicio(
        Estado(), transaccion, transaId, asentar, interactivo, QStringLiteral("Comprobante Bienes para la venta"), true,
        false, QStringLiteral("Reclasificacion Bien para la Venta ..."),
        QStringLiteral("Reclasificacion Bienes para la venta del Activo: "), &tablaVenta, true);
}

bool TMotorReclasificacion::GenerarComprobanteReclasificacionServicio(db::Transaction& transaccion,
                                                                      const QString& transaId, bool asentar,
                                                                      bool interactivo) const {
    // Never handed over for posting: it stays pending in the accounting database.
    return ComprobanteVentaServicio(
        Estado(), transaccion, transaId, asentar, interactivo, QStringLiteral("Comprobante Bienes para Servicio"),
        false, true, QStringLiteral("Reclasificacion Bien para Servicio ..."),
        QStringLiteral("Reclasificacion Bienes para Servicio del Activo: "), &tablaServicio, {});
}

bool TMotorReclasificacion::AsentarReclasificacion(const QString& transaid, bool asentar, bool interactivo) const {
    return TAsentarReclasificacion(Estado(), Frente()).Asentar(transaid, asentar, interactivo);
}
