#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "posting/U_Comprobante.h"
#include "posting/U_GlobalAC.h"
#include "posting/U_MontosSalida.h"
#include "posting/U_ReglasSalida.h"

#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace {

const QString Salida = QStringLiteral("SC");
const QString SaltoDoble = QStringLiteral("\n\n");

QString texto(const db::Statement& q, int i) {
    return q.isNull(i) ? QString() : q.asString(i).trimmed();
}

// The exit document as its vouchers need it before opening one.
struct TDocumentoSalida {
    QString tipoSal;
    bool implementacion = false;
    QString prefijo;
    QString numero;
};

std::optional<TDocumentoSalida> leerDocumento(TGlobalC& global, db::Transaction& tr, const QString& transaId) {
    db::Statement q(
        global.Datos().BDActual,
        QStringLiteral("SELECT TIPOSAL, IMPLEMENTACION, CODPREFIJO, NUMERO FROM TRANSA WHERE TRANSAID = ?"));
    q.bind(transaId);
    q.execute(tr);
    if (!q.next())
        return std::nullopt;
    return TDocumentoSalida{texto(q, 0), texto(q, 1) == u"S", texto(q, 2), texto(q, 3)};
}

// One asset line of the exit with its balance row of the working month, that row's service and
// group, and the line's origin service.
struct TLineaSalida {
    int matId = 0;
    double costo = 0;          // absolute
    bool deBodega = false;     // the origin is the warehouse service
    bool bodegaFila = false;   // the row's service is a warehouse
    bool bodegaOrigen = false; // the origin service is a warehouse
    bool reintegrado = false;
    int grupoId = 0;
    QString grupo; // the group's code
    QString tenencia;
    QString obs;
};

std::vector<TLineaSalida> leerLineas(TGlobalC& global, db::Transaction& tr, const QString& transaId) {
    db::Attachment& base = global.Datos().BDActual;
    const QString bodega =
        global.BuscarCampo(global.LeeVariable(QStringLiteral("GAF_SERBODEGA")), QStringLiteral("SERVICIO"),
                           QStringLiteral("SERVICIOID"), QStringLiteral("CODSERVI"));
    db::Statement q(
        base,
        QStringLiteral(
            "SELECT D.MATID, D.COSTOU, D.ORIGEN, M.CODIGO, M.DESMAT, M.REINTEGRADO, S.GCMATID, S.LEASING, SV.BODEGA, "
            "SO.BODEGA, G.CODIGO FROM DETRANSA D JOIN MATERIAL M ON M.MATID = D.MATID "
            "JOIN SALAJUSTES S ON S.MATID = D.MATID AND S.ANO = ? AND S.MES = ? "
            "LEFT JOIN SERVICIO SV ON SV.SERVICIOID = S.SERVICIOID LEFT JOIN SERVICIO SO ON SO.SERVICIOID = D.ORIGEN "
            "LEFT JOIN GCMAT G ON G.GCMATID = S.GCMATID WHERE D.TRANSAID = ? AND D.CONTABILIZADO = 'S' "
            "ORDER BY D.DETRANSAID"));
    q.bind(global.AnoDeTrabajo(), global.PeriodoActual(), transaId);
    q.execute(tr);
    std::vector<TLineaSalida> lineas;
    while (q.next()) {
        TLineaSalida l;
        l.matId = q.asInt(0);
        l.costo = q.isNull(1) ? 0.0 : std::fabs(q.asDouble(1));
        l.deBodega = !bodega.isEmpty() && texto(q, 2) == bodega;
        l.reintegrado = texto(q, 5) == u"S";
        l.grupoId = q.isNull(6) ? 0 : q.asInt(6);
        l.tenencia = TenenciaSalida(texto(q, 7));
        l.bodegaFila = texto(q, 8) == u"S";
        l.bodegaOrigen = texto(q, 9) == u"S";
        l.grupo = texto(q, 10);
        l.obs = QStringLiteral("Codigo del material ") + texto(q, 3) + QStringLiteral(" descripcion ") + texto(q, 4);
        lineas.push_back(l);
    }
    return lineas;
}

// The accounts of the groups of the voucher's lines, each group read once, and their ids in the
// accounting chart.
class TCuentasSalida {
public:
    TCuentasSalida(TGlobalC& global, db::Transaction& tr, TComprobante& comprobante)
        : m_tr(tr), m_comprobante(comprobante),
          m_grupo(global.Datos().BDActual, QStringLiteral("SELECT * FROM GCMAT WHERE GCMATID = ?")) {}

    bool Tiene(const TLineaSalida& l, const char* columna) {
        return !Grupo(l.grupoId)[QLatin1String(columna)].isNull();
    }

    // The accounting id of the line's group account. A blank account gives `falta` and the group's
    // code (or `noExiste` when there is no such text); one missing from the accounting chart gives
    // `noExiste`, where "{g}" stands for the group's code and "{c}" for the account's, the code
    // following it when it names neither; both end with `fin`. Nothing after the failure's message.
    std::optional<QString> operator()(const TLineaSalida& l, const char* columna, const QString& falta,
                                      const QString& noExiste, const QString& fin = {}) {
        const QString codigo = m_comprobante.CodigoEmpresa(Grupo(l.grupoId)[QLatin1String(columna)]);
        if (codigo.isEmpty() && !falta.isEmpty()) {
            m_comprobante.Fallo(falta + l.grupo + fin);
            return std::nullopt;
        }
        const QString pucId = codigo.isEmpty() ? QString() : m_comprobante.PucIdContable(codigo);
        if (pucId.isEmpty()) {
            QString t = noExiste;
            if (!t.contains(QStringLiteral("{g}")) && !t.contains(QStringLiteral("{c}")))
                t += QStringLiteral("{c}");
            t.replace(QStringLiteral("{g}"), l.grupo).replace(QStringLiteral("{c}"), codigo);
            m_comprobante.Fallo(t + fin);
            return std::nullopt;
        }
        return pucId;
    }

private:
    std::map<QString, QVariant>& Grupo(int grupoId) {
        auto it = m_grupos.find(grupoId);
        if (it != m_grupos.end())
            return it->second;
        std::map<QString, QVariant>& cuentas = m_grupos[grupoId];
        m_grupo.bind(grupoId);
        m_grupo.execute(m_tr);
        if (m_grupo.next())
            for (int i = 0; i < m_grupo.columnCount(); ++i)
                cuentas[m_grupo.layout().column(i).name] = m_grupo.value(i);
        m_grupo.close();
        return cuentas;
    }

    db::Transaction& m_tr;
    TComprobante& m_comprobante;
    db::Statement m_grupo;
    std::map<int, std::map<QString, QVariant>> m_grupos;
};

// Progress of the voucher's lines, shown when interactive.
void mostrarProgreso(std::optional<interaction::ProgressRun>& progreso, bool interactivo, std::size_t lineas) {
    if (interactivo)
        progreso.emplace(QStringLiteral("Generando Comprobante"), QStringLiteral("Asentando comprobante de Salida"),
                         static_cast<int>(lineas));
}

// The posted-voucher refusal of the responsibility and comodato vouchers: a voucher already posted
// in the accounting database is not removed, unless the company is private ("P").
bool asentadoEnContabilidad(TGlobalC& global, db::Transaction& tr, const TDocumentoSalida& doc, bool interactivo) {
    if (global.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA")) == u"P")
        return false;
    db::Statement q(global.Datos().BDContable,
                    QStringLiteral("SELECT FECASENT FROM MOVI WHERE CODPREFIJO = ? AND CODCOMP = ? AND NUMERO = ? "
                                   "AND IMPORTADO = 'S' ORDER BY MOVID"));
    q.bind(doc.prefijo, Salida, doc.numero);
    q.execute(tr);
    const bool asentado = q.next() && !q.isNull(0);
    q.close();
    if (!asentado)
        return false;
    const QString comprobante = Salida + doc.prefijo + doc.numero + SaltoDoble;
    FalloComprobante(global, interactivo,
                     (interactivo
                          ? QStringLiteral("Comprobante en Contabilidad se encuentra asentado, favor reversarlo ")
                          : QStringLiteral("Comprobante en Contabilidad se encuentra asentado, favor reversarlo: ")) +
                         comprobante);
    return true;
}

// What tells the responsibility voucher and the comodato voucher apart.
struct TVarianteSiniestro {
    TPorNombre porNombre{};
    QString textoFijo;
    bool terceroComprobante = false; // GAF_TERCOMPROBANTE applies
    bool lugarPorOrigen = false;     // the place is the origin service's flag, with no fallback to CTA_INV_BO
    const char* perdida = nullptr;   // the loss account of pair 3
    QString perdidaDialogo, perdidaLote;
    const char* ordenDb = nullptr; // pair 8
    const char* ordenCr = nullptr;
    QString ordenDbNoExiste, ordenCrNoExiste;
};

bool comprobanteSiniestro(TGlobalC& global, db::Transaction& tr, const QString& transaId, bool asentar,
                          bool interactivo, const TVarianteSiniestro& v) {
    const std::optional<TDocumentoSalida> doc = leerDocumento(global, tr, transaId);
    if (!asentar) {
        if (doc && asentadoEnContabilidad(global, tr, *doc, interactivo))
            return false;
        return RemoverComprobante(global, tr, Salida, transaId);
    }
    const TDefComprobante def{.codComp = Salida,
                              .textoFijo = v.textoFijo,
                              .reglasTercero = {.comprobante = v.terceroComprobante, .receptorObligatorio = false},
                              .consolidar = true,
                              .entregar = false,
                              .verificarBalance = true};
    TComprobante comprobante(global, tr, def, interactivo);
    if (!comprobante.Abrir(transaId))
        return false;
    const std::vector<TLineaSalida> lineas = leerLineas(global, tr, transaId);
    const std::map<int, TMontosActivo> montos = MontosSalida(global, tr, transaId);
    const bool costoHistorico = global.LeeVariable(QStringLiteral("GMANCOSTOHISTBAJA")) == u"S";
    const QString fin = interactivo ? SaltoDoble : QString();
    const QString terId = comprobante.Tercero();
    TCuentasSalida cuenta(global, tr, comprobante);
    std::optional<interaction::ProgressRun> progreso;
    mostrarProgreso(progreso, interactivo, lineas.size());
    for (const TLineaSalida& l : lineas) {
        const TMontosActivo& m = montos.at(l.matId);
        const auto linea = [&](const QString& pucId, double valor, bool debito) {
            comprobante.Linea(pucId, valor, debito, terId, l.obs, QStringLiteral("1"));
        };
        const bool enBodega = l.deBodega || (v.lugarPorOrigen ? l.bodegaOrigen : l.bodegaFila);
        const char* columnaInv = ColumnaInventarioSalida(l.tenencia, enBodega, l.reintegrado,
                                                         v.lugarPorOrigen || cuenta.Tiene(l, "CTA_INV_BONE"));
        // The inventory.
        const auto inventario =
            cuenta(l, columnaInv, QStringLiteral("Debe parametrizar la Cuenta de Inventario en Servicio del grupo "),
                   QStringLiteral("No Existe la Cuenta de Inventario en Servicio en la Base de Datos Contable "));
        if (!inventario)
            return false;
        linea(*inventario, l.costo, false);
        // The accumulated depreciation.
        const auto depreciacion =
            cuenta(l, "CTA_DEPECR", QStringLiteral("Debe parametrizar la Cuenta de Depreciación del mes del grupo "),
                   QStringLiteral("No Existe la Cuenta de Depreciacion CR en la Base de Datos Contable "), fin);
        if (!depreciacion)
            return false;
        linea(*depreciacion, std::fabs(m.depreciacion), true);
        // The loss, on the side of the net value's sign.
        const double neto = m.valorNeto(l.costo);
        if (neto != 0) {
            const auto perdida = cuenta(l, v.perdida, QString(), interactivo ? v.perdidaDialogo : v.perdidaLote, fin);
            if (!perdida)
                return false;
            linea(*perdida, std::fabs(neto), neto >= 0);
        }
        // 4 to 7: the valuations undone.
        std::optional<QString> valCr, valDb;
        if (m.disminucion > 0 || m.aumento > 0) {
            valCr = cuenta(l, "CTA_VALCR", QString(),
                           QStringLiteral("No Existe la Cuenta de Valorización CR en la Base de Datos Contable "), fin);
            if (!valCr)
                return false;
            valDb = cuenta(l, "CTA_VALDB", QString(),
                           QStringLiteral("No Existe la Cuenta de Valorización DB en la Base de Datos Contable "), fin);
            if (!valDb)
                return false;
        }
        const auto deshacer = [&](const char* columnaCr, const char* columnaDb, const QString& noExisteCr,
                                  const QString& noExisteDb, double valor) {
            const auto cr = cuenta(l, columnaCr, QString(), noExisteCr, fin);
            if (!cr)
                return false;
            const auto deb = cuenta(l, columnaDb, QString(), noExisteDb, fin);
            if (!deb)
                return false;
            linea(*cr, std::fabs(valor), true);
            linea(*deb, std::fabs(valor), false);
            return true;
        };
        if (m.aumento > 0) {
            if (m.mejoras > 0 &&
                !deshacer("CTA_MEJORACR", "CTA_MEJORADB",
                          QStringLiteral("No Existe la Cuenta para Mejoras CR en la Base de Datos Contable "),
                          QStringLiteral("No Existe la Cuenta para Mejoras DB en la Base de Datos Contable "),
                          m.mejoras))
                return false;
            if (m.otrosAumentos() > 0) {
                linea(*valCr, m.otrosAumentos(), true);
                linea(*valDb, m.otrosAumentos(), false);
            }
        }
        if (m.disminucion > 0) {
            if (m.disminucionMejoras != 0 &&
                !deshacer("CTA_DISMICR", "CTA_DISMIDB",
                          QStringLiteral("No Existe la Cuenta para Disminucion CR En el Grupo Contable o en la Base de "
                                         "Datos Contable "),
                          QStringLiteral("No Existe la Cuenta para Disminucion DB En el Grupo Contable o en la Base de "
                                         "Datos Contable "),
                          m.disminucionMejoras))
                return false;
            if (m.otrasDisminuciones() != 0 &&
                !deshacer("CTA_DISCR", "CTA_DISDB",
                          QStringLiteral("No Existe la Cuenta para Desvalorizacion CR En el Grupo Contable {g} o en la "
                                         "Base de Datos Contable {c}"),
                          QStringLiteral("No Existe la Cuenta para Desvalorizacion DB En el Grupo Contable {g} en la "
                                         "Base de Datos Contable {c}"),
                          m.otrasDisminuciones()))
                return false;
        }
        // The memorandum pair, debit first.
        const auto ordenDb = cuenta(l, v.ordenDb, QString(), v.ordenDbNoExiste, fin);
        if (!ordenDb)
            return false;
        const auto ordenCr = cuenta(l, v.ordenCr, QString(), v.ordenCrNoExiste, fin);
        if (!ordenCr)
            return false;
        const double orden = costoHistorico ? l.costo : std::fabs(neto);
        linea(*ordenDb, orden, true);
        linea(*ordenCr, orden, false);
        if (progreso)
            progreso->step();
    }
    return comprobante.Cerrar();
}

} // namespace

bool TGLobalAC::GenerarComprobanteSalidaResponsabilidad(db::Transaction& transaccion, const QString& transaId,
                                                        bool asentar, bool interactivo) const {
    static const TVarianteSiniestro responsabilidad{
        .textoFijo = QStringLiteral("Salida por responsabilidad desde Dozaviv Izuvi Numero "),
        .terceroComprobante = true,
        .lugarPorOrigen = false,
        .perdida = "CTA_SINIESDB",
        .perdidaDialogo =
            QStringLiteral(" No Existe la Cuenta de Pérdida por Responsabilidad en la Base de Datos Contable "),
        .perdidaLote =
            QStringLiteral(" No Existe la Cuenta de Pérdida por Responsabilidad DB en la Base de Datos Contable "),
        .ordenDb = "CTA_ORDSINIESDB",
        .ordenCr = "CTA_ORDSINIESCR",
        .ordenDbNoExiste =
            QStringLiteral("No Existe la Cuenta de Orden Siniestro DB En el Grupo Contable {g} o en la Base de Datos "
                           "Contable {c}"),
        .ordenCrNoExiste = QStringLiteral(
            " No Existe la Cuenta de Orden Siniestro CR En el Grupo Contable o en la Base de Datos Contable "),
    };
    return comprobanteSiniestro(Estado(), transaccion, transaId, asentar, interactivo, responsabilidad);
}

bool TGLobalAC::GenerarComprobanteSalidaComodato(db::Transaction& transaccion, const QString& transaId, bool asentar,
                                                 bool interactivo) const {
    static const TVarianteSiniestro comodato{
        .textoFijo = QStringLiteral("Salida por comodato desde Dozaviv Izuvi Numero "),
        .terceroComprobante = false,
        .lugarPorOrigen = true,
        .perdida = "CTA_BAJPDB",
        .perdidaDialogo = QStringLiteral(" No Existe la Cuenta de Pérdida por Baja en la Base de Datos Contable "),
        .perdidaLote = QStringLiteral(" No Existe la Cuenta de Pérdida por Baja DB en la Base de Datos Contable "),
        .ordenDb = "CTA_INV_CO",
        .ordenCr = "CTA_ORDENTCOCR",
        .ordenDbNoExiste =
            QStringLiteral("No Existe la Cuenta de Entrega Comodato DB En el Grupo Contable {g} o en la Base de Datos "
                           "Contable {c}"),
        .ordenCrNoExiste =
            QStringLiteral(" No Existe la Cuenta de Entrega Comodato CR En el Grupo Contable o en la Base de Datos "
                           "Contable "),
    };
    return comprobanteSiniestro(Estado(), transaccion, transaId, asentar, interactivo, comodato);
}

bool TGLobalAC::GenerarComprobanteSalida(db::Transaction& transaccion, const QString& transaId, bool asentar,
                                         bool interactivo) const {
    TGlobalC& global = Estado();
    if (!asentar)
        return RemoverComprobante(global, transaccion, Salida, transaId);
    const std::optional<TDocumentoSalida> doc = leerDocumento(global, transaccion, transaId);
    const QString tipo = doc ? doc->tipoSal : QString();
    const TDefComprobante def{.codComp = Salida,
                              .textoFijo = TextoSalida(doc && doc->implementacion),
                              .reglasTercero = {.comprobante = false},
                              .consolidar = true,
                              .verificarBalance = true};
    TComprobante comprobante(global, transaccion, def, interactivo);
    if (!comprobante.Abrir(transaId))
        return false;
    const std::vector<TLineaSalida> lineas = leerLineas(global, transaccion, transaId);
    const std::map<int, TMontosActivo> montos = MontosSalida(global, transaccion, transaId);
    const bool costoHistorico = global.LeeVariable(QStringLiteral("GMANCOSTOHISTBAJA")) == u"S";
    const QString terId = comprobante.Tercero();
    const QString noExisteInventario =
        QStringLiteral("No Existe la Cuenta de Inventario en Servicio en la Base de Datos Contable ");
    TCuentasSalida cuenta(global, transaccion, comprobante);
    std::optional<interaction::ProgressRun> progreso;
    mostrarProgreso(progreso, interactivo, lineas.size());
    for (const TLineaSalida& l : lineas) {
        const auto linea = [&](const QString& pucId, double valor, bool debito) {
            comprobante.Linea(pucId, valor, debito, terId, l.obs, QStringLiteral("1"));
        };
        // Both accounts of a pair first, then its lines.
        const auto par = [&](const char* columnaA, const QString& faltaA, const QString& noExisteA,
                             const char* columnaB, const QString& faltaB,
                             const QString& noExisteB) -> std::optional<std::pair<QString, QString>> {
            const auto a = cuenta(l, columnaA, faltaA, noExisteA);
            if (!a)
                return std::nullopt;
            const auto b = cuenta(l, columnaB, faltaB, noExisteB);
            if (!b)
                return std::nullopt;
            return std::pair{*a, *b};
        };
        const bool enBodega = l.deBodega || l.bodegaFila;
        const bool comodato = TenenciaComodato(l.tenencia);
        const bool baja = SalidaDaDeBaja(tipo);
        // The accumulated values count for an asset the kind disposes of, unless it is in comodato.
        const TMontosActivo m = baja && !comodato ? montos.at(l.matId) : TMontosActivo{};
        const double depreciacion = std::fabs(m.depreciacion);
        const double neto = baja && !comodato ? m.valorNeto(l.costo) : 0.0;

        // The cost: out of the inventory, into the kind's account.
        const std::optional<TParCostoSalida> costo = ParCostoSalida(tipo, l.tenencia);
        if (!costo)
            continue;
        const auto inventario =
            par(ColumnaInventarioSalida(l.tenencia, enBodega, l.reintegrado, cuenta.Tiene(l, "CTA_INV_BONE")),
                QStringLiteral("Debe parametrizar la Cuenta de Inventario en Servicio del grupo "), noExisteInventario,
                costo->debito,
                QStringLiteral("Debe parametrizar la Cuenta de") + QString::fromUtf8(costo->nombre) +
                    QStringLiteral("del grupo "),
                noExisteInventario);
        if (!inventario)
            return false;
        linea(inventario->first, l.costo, false);
        if (costo->lineaCosto)
            linea(inventario->second, l.costo, true);

        if (baja) {
            const bool donacion = tipo == u"DO";
            const auto cuentasDep =
                par("CTA_DEPECR", QStringLiteral("Debe parametrizar la Cuenta de Depreciación del mes del grupo "),
                    QStringLiteral("No Existe la Cuenta de Depreciacion CR en la Base de Datos Contable "),
                    donacion ? "CTA_DONACR" : "CTA_BAJCR",
                    donacion ? QStringLiteral("Debe parametrizar la Cuenta de Otros Ingresos por Donacion del grupo ")
                             : QStringLiteral("Debe parametrizar la Cuenta de Otros Ingresos por Baja del grupo "),
                    donacion ? QStringLiteral("No Existe la Cuenta de Otros Ingresos por Donacion en la Base de Datos "
                                              "Contable {g}")
                             : QStringLiteral("No Existe la Cuenta de Otros Ingresos por Baja en la Base de Datos "
                                              "Contable "));
            if (!cuentasDep)
                return false;
            if (!comodato) {
                if (depreciacion != 0)
                    linea(cuentasDep->first, depreciacion, true);
                if (donacion) {
                    linea(cuentasDep->second, depreciacion, false);
                } else if (neto != 0) {
                    const TCuentaNetoSalida cuentaNeto = *CuentaNetoSalida(tipo);
                    const auto a = cuenta(l, cuentaNeto.columna, QString(), QString::fromUtf8(cuentaNeto.noExiste));
                    if (!a)
                        return false;
                    linea(*a, std::fabs(neto), neto >= 0);
                }
                // The valuations, improvements, decreases and impairment undone: the pair's debit
                // account credited, its credit account debited.
                const auto deshacer = [&](const char* columnaDb, const char* columnaCr, const QString& noExisteDb,
                                          const QString& noExisteCr, double valor) {
                    const auto cr = cuenta(l, columnaCr, QString(), noExisteCr);
                    if (!cr)
                        return false;
                    const auto deb = cuenta(l, columnaDb, QString(), noExisteDb);
                    if (!deb)
                        return false;
                    if (valor != 0) {
                        linea(*deb, std::fabs(valor), false);
                        linea(*cr, std::fabs(valor), true);
                    }
                    return true;
                };
                const QString valDb =
                    QStringLiteral("No Existe la Cuenta de Valorización DB en la Base de Datos Contable ");
                const QString valCr =
                    QStringLiteral("No Existe la Cuenta de Valorización CR en la Base de Datos Contable ");
                if ((m.aumento > 0 || m.disminucion > 0) && !deshacer("CTA_VALDB", "CTA_VALCR", valDb, valCr, 0))
                    return false;
                if (m.aumento > 0) {
                    if (m.mejoras > 0 &&
                        !deshacer("CTA_MEJORADB", "CTA_MEJORACR",
                                  QStringLiteral("No Existe la Cuenta para Mejoras DB en la Base de Datos Contable "),
                                  QStringLiteral("No Existe la Cuenta para Mejoras CR en la Base de Datos Contable "),
                                  m.mejoras))
                        return false;
                    if (m.otrosAumentos() > 0 && !deshacer("CTA_VALDB", "CTA_VALCR", valDb, valCr, m.otrosAumentos()))
                        return false;
                }
                if (m.disminucion > 0) {
                    if (m.disminucionMejoras != 0 &&
                        !deshacer("CTA_DISMIDB", "CTA_DISMICR",
                                  QStringLiteral("No Existe la Cuenta para Disminucion DB En el Grupo Contable o en la "
                                                 "Base de Datos Contable "),
                                  QStringLiteral("No Existe la Cuenta para Disminucion CR En el Grupo Contable o en la "
                                                 "Base de Datos Contable "),
                                  m.disminucionMejoras))
                        return false;
                    if (m.otrasDisminuciones() != 0 &&
                        !deshacer("CTA_DISDB", "CTA_DISCR",
                                  QStringLiteral("No Existe la Cuenta para Desvalorizacion DB En el Grupo Contable {g} "
                                                 "en la Base de Datos Contable {c}"),
                                  QStringLiteral("No Existe la Cuenta para Desvalorizacion CR En el Grupo Contable {g} "
                                                 "o en la Base de Datos Contable {c}"),
                                  m.otrasDisminuciones()))
                        return false;
                }
                if (m.deterioro != 0 &&
                    !deshacer("CTA_DETEDB", "CTA_DETECR",
                              QStringLiteral("No Existe la Cuenta para Deterioro DB En el Grupo Contable o en la Base "
                                             "de Datos Contable "),
                              QStringLiteral("No Existe la Cuenta para Deterioro CR En el Grupo Contable o en la Base "
                                             "de Datos Contable "),
                              m.deterioro))
                    return false;
            }
        } else if (tipo == u"LS" || tipo == u"CO") {
            // The depreciation of the months before moves to the tenure's account.
            const bool leasing = tipo == u"LS";
            const auto cuentasDep =
                par("CTA_DEPECR",
                    interactivo ? QStringLiteral("Debe parametrizar la Cuenta de Depreciación Credito del grupo ")
                                : QStringLiteral("Debe parametrizar la Cuenta de Depreciación del grupo "),
                    QStringLiteral("No Existe la Cuenta de Depreciacion CR en la Base de Datos Contable "),
                    leasing ? "CTA_DEPLCR" : "CTA_DEPCCR",
                    leasing ? QStringLiteral("Debe parametrizar la Cuenta de Depreciacion Leasing Credito del grupo ")
                            : QStringLiteral("Debe parametrizar la Cuenta de Depreciacion Comodato Credito del grupo "),
                    leasing ? QStringLiteral("No Existe la Cuenta de Depreciacion Leasing Credito en la Base de Datos "
                                             "Contable ")
                            : QStringLiteral("No Existe la Cuenta de Depreciacion Comodato Credito en la Base de Datos "
                                             "Contable "));
            if (!cuentasDep)
                return false;
            const double movida = montos.at(l.matId).depreciacionAnterior;
            linea(cuentasDep->first, movida, true);
            linea(cuentasDep->second, movida, false);
        }

        // The memorandum accounts of the disposed asset.
        const std::optional<TParMemorandoSalida> memorando =
            ParMemorandoSalida(tipo, neto, costoHistorico, doc && doc->implementacion);
        if (memorando && memorando->escribir) {
            const auto cuentas = par(memorando->debito, QString(), QString::fromUtf8(memorando->noExisteDebito),
                                     memorando->credito, QString(), QString::fromUtf8(memorando->noExisteCredito));
            if (!cuentas)
                return false;
            const double valor = costoHistorico ? l.costo : std::fabs(neto);
            linea(cuentas->first, valor, true);
            linea(cuentas->second, valor, false);
        }

        // The inflation adjustments, their signs kept.
        if (AjustexInflacion) {
            const TParCuentas lugar = ParAjusteLugar(enBodega);
            const QString faltaLugar =
                QStringLiteral("Debe parametrizar la Cuenta de Ajuste x Inf. Servicio/Bodega del grupo ");
            const QString noExisteLugar =
                QStringLiteral(" No Existe la Cuenta de Ajuste x Inf. Servicio/Bodega en la Base de Datos Contable ");
            if (AjusteSalida(tipo) == TAjusteSalida::Acumulado) {
                const bool propio = l.tenencia == u"N";
                if (m.ajustexInf != 0) {
                    const auto cuentas = par(propio ? lugar.debito : "CTA_AJULDB", faltaLugar, noExisteLugar,
                                             propio ? lugar.credito : "CTA_AJULCR", faltaLugar, noExisteLugar);
                    if (!cuentas)
                        return false;
                    linea(cuentas->first, m.ajustexInf, false);
                    linea(cuentas->second, m.ajustexInf, true);
                }
                if (m.ajusteaDep != 0) {
                    const QString falta =
                        QStringLiteral("Debe parametrizar la Cuenta de Ajuste x Inf. a Deprec. del grupo ");
                    const QString noExiste =
                        QStringLiteral(" No Existe la Cuenta de Ajuste x Inf. a Deprec. en la Base de Datos Contable ");
                    const auto cuentas = par(propio ? "CTA_AJDECR" : "CTA_AJDCCR", falta, noExiste,
                                             propio ? "CTA_AJDEDB" : "CTA_AJDCDB", falta, noExiste);
                    if (!cuentas)
                        return false;
                    linea(cuentas->first, m.ajusteaDep, true);
                    linea(cuentas->second, m.ajusteaDep, false);
                }
            } else if (AjusteSalida(tipo) == TAjusteSalida::Apertura) {
                // The opening adjustments move to the leasing and comodato accounts.
                const TMontosActivo& apertura = montos.at(l.matId);
                const QString faltaInflacion =
                    QStringLiteral("Debe parametrizar la Cuenta de Ajuste x Inflación del grupo ");
                if (apertura.ajustexInfApertura != 0) {
                    const QString noExiste =
                        QStringLiteral(" No Existe la Cuenta de Ajuste x Inf en la Base de Datos Contable ");
                    const auto servicio =
                        par(lugar.debito, faltaLugar, noExisteLugar, lugar.credito, faltaLugar, noExisteLugar);
                    if (!servicio)
                        return false;
                    const auto leasing =
                        par("CTA_AJULDB", faltaInflacion, noExiste, "CTA_AJULCR", faltaInflacion, noExiste);
                    if (!leasing)
                        return false;
                    const double valor = apertura.ajustexInfApertura;
                    linea(servicio->first, valor, false);
                    linea(leasing->first, valor, true);
                    linea(servicio->second, valor, true);
                    linea(leasing->second, valor, false);
                }
                if (apertura.ajusteaDepApertura != 0) {
                    const QString noExiste = QStringLiteral(
                        " No Existe la Cuenta de Ajustes x Inf. a Deprec. en la Base de Datos Contable ");
                    const auto propio =
                        par("CTA_AJDEDB", faltaInflacion, noExiste, "CTA_AJDECR", faltaInflacion, noExiste);
                    if (!propio)
                        return false;
                    const auto leasing =
                        par("CTA_AJDCDB", faltaInflacion, noExiste, "CTA_AJDCCR", faltaInflacion, noExiste);
                    if (!leasing)
                        return false;
                    const double valor = apertura.ajusteaDepApertura;
                    linea(propio->first, valor, false);
                    linea(propio->second, valor, true);
                    linea(leasing->first, valor, true);
                    linea(leasing->second, valor, false);
                }
            }
        }
        if (progreso)
            progreso->step();
    }
    return comprobante.Cerrar();
}
