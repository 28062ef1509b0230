#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "posting/U_Asentamiento.h"
#include "posting/U_Comprobante.h"
#include "posting/U_GlobalAC.h"
#include "posting/U_MontosSalida.h"
#include "posting/U_PasosValor.h"
#include "posting/U_Reactivaciones.h"

#include <cmath>
#include <map>
#include <vector>

namespace {

const QString Reactivacion = QStringLiteral("CC");

// The kinds whose exits a reactivation undoes in the register.
const QStringList TiposActivos = {QStringLiteral("BJ"), QStringLiteral("HU"), QStringLiteral("PE"),
                                  QStringLiteral("TR"), QStringLiteral("DO"), QStringLiteral("AJ"),
                                  QStringLiteral("RE")};
// The exit kinds an asset being reactivated must have been taken out by.
const QStringList TiposSalida = {QStringLiteral("BJ"), QStringLiteral("TR"), QStringLiteral("HU"), QStringLiteral("PE"),
                                 QStringLiteral("CO"), QStringLiteral("LS"), QStringLiteral("ES"), QStringLiteral("DO"),
                                 QStringLiteral("RE"), QStringLiteral("AJ")};

// The memorandum pair a reactivation closes: the CR column's account (looked up first) debited,
// the DB column's credited.
const TParTipo Ordenes[] = {
    {{"BJ", "AJ"},
     "CTA_BNINSCR",
     "CTA_BNINSDB",
     "No Existe la Cuenta de Bien Inservible o destruido CR En el Grupo Contable ",
     " No Existe la Cuenta de Bien Inservible o destruido DB En el Grupo Contable o en la Base de Datos Contable "},
    {{"HU", "PE"},
     "CTA_BNPERCR",
     "CTA_BNPERDDB",
     "No Existe la Cuenta de Bien Perdido DB En el Grupo Contable ",
     " No Existe la Cuenta de Bien Inservible o Destruido CR En el Grupo Contable "},
    {{"DO", nullptr},
     "CTA_ORDENDONACR",
     "CTA_ORDENDONADB",
     "No Existe la Cuenta de Orden Donacion DB En el Grupo Contable ",
     " No Existe la Cuenta de Orden Donacion CR En el Grupo Contable "},
    {{"RE", nullptr},
     "CTA_ORDSINIESCR",
     "CTA_ORDSINIESDB",
     "No Existe la Cuenta de Orden Siniestro DB En el Grupo Contable ",
     " No Existe la Cuenta de Orden Siniestro CR En el Grupo Contable o en la Base de Datos Contable "},
};

// The account of the loss the exit booked, by kind.
const char* cuentaPerdida(const QString& tipoSal) {
    if (tipoSal == u"BJ" || tipoSal == u"AJ")
        return "CTA_BAJDB";
    if (tipoSal == u"HU" || tipoSal == u"PE")
        return "CTA_BAJPDB";
    if (tipoSal == u"RE")
        return "CTA_SINIESDB";
    return "CTA_TRASPASO";
}

QString faltaPerdida(const QString& tipoSal, bool interactivo) {
    if (interactivo && (tipoSal == u"HU" || tipoSal == u"PE"))
        return QStringLiteral(" No Existe la Cuenta de Pérdida por Baja (Perdidas) en la Base de Datos Contable ");
    if (interactivo && tipoSal == u"RE")
        return QStringLiteral(" No Existe la Cuenta de Pérdida por Siniestro DB en la Base de Datos Contable ");
    return QStringLiteral(" No Existe la Cuenta de Pérdida por Baja DB en la Base de Datos Contable ");
}

} // namespace

bool TGLobalAC::GenerarComprobanteReactivacionSalida(db::Transaction& transaccion, const QString& transaId,
                                                     bool asentar, bool interactivo) const {
    TGlobalC& global = Estado();
    if (!asentar)
        return RemoverComprobanteAsentado(global, transaccion, Reactivacion, transaId, interactivo);
    db::Attachment& base = global.Datos().BDActual;
    const QString tipoSal = TipoSalida(global, transaccion, transaId);
    TDefComprobante def{.codComp = Reactivacion,
                        .textoFijo = QStringLiteral("Reactivacion de salida desde Dozaviv Izuvi Numero "),
                        .reglasTercero = {.servicio = false, .comprobante = false, .receptorObligatorio = false},
                        .netear = false};
    TComprobante comprobante(global, transaccion, def, interactivo);
    if (!comprobante.Abrir(transaId))
        return false;
    TCuentasGrupo cuentas(global, transaccion, comprobante);
    const std::map<int, TMontosActivo> montos = MontosSalida(global, transaccion, transaId);
    const bool conLineas = TiposSalida.contains(tipoSal);
    const bool costoHistorico = global.LeeVariable(QStringLiteral("GMANCOSTOHISTBAJA")) == u"S";
    const TParTipo* orden = ParDelTipo(Ordenes, tipoSal);
    const QString terId = comprobante.Tercero();
    db::Statement lineas(base, QStringLiteral("SELECT D.MATID, D.COSTOU, S.VALORCOMP, S.GCMATID, G.CODIGO "
                                              "FROM DETRANSA D JOIN MATERIAL M ON M.MATID = D.MATID "
                                              "JOIN SALAJUSTES S ON S.MATID = D.MATID AND S.ANO = ? AND S.MES = ? "
                                              "LEFT JOIN GCMAT G ON G.GCMATID = S.GCMATID "
                                              "WHERE D.TRANSAID = ? AND M.FECEXCLUSION IS NULL ORDER BY D.DETRANSAID"));
    lineas.bind(global.AnoDeTrabajo(), global.PeriodoActual(), transaId);
    lineas.execute(transaccion);
    while (lineas.next()) {
        if (!conLineas)
            continue;
        const TMontosActivo& m = montos.at(lineas.asInt(0));
        const double v = std::fabs(lineas.isNull(1) ? 0.0 : lineas.asDouble(1));
        const double valorComp = lineas.isNull(2) ? 0.0 : lineas.asDouble(2);
        const int grupoId = lineas.isNull(3) ? 0 : lineas.asInt(3);
        const QString grupo = TextoColumna(lineas, 4);
        const double dep = Centavos(std::fabs(m.depreciacion));
        // The value left in the books is the cost less the depreciation in every mode: the
        // increases and decreases come back through their own pairs.
        const double neto = Centavos(v - dep);
        const auto requerida = [&](const char* columna, const QString& falta, const QString& separador = {}) {
            return cuentas.Requerida(grupoId, grupo, columna, falta, separador);
        };
        const auto linea = [&](const QString& pucId, double valor, bool debito) {
            comprobante.Linea(pucId, valor, debito, terId, QString(), QStringLiteral("1"));
        };
        const auto par = [&](const QString& debito, const QString& credito, double valor) {
            linea(debito, valor, true);
            linea(credito, valor, false);
        };
        const QString grupoParte = GrupoOContable();
        if (!requerida("CTA_BAJDB",
                       QStringLiteral("No Existe la Cuenta de Pérdida por Baja (Inservible) En el Grupo Contable "),
                       grupoParte))
            return false;
        const char* inventarioCol = cuentas.Codigo(grupoId, "CTA_INV_BONE").isEmpty() ? "CTA_INV_BO" : "CTA_INV_BONE";
        const auto inventario =
            requerida(inventarioCol, QStringLiteral("No Existe la Cuenta de Inventario Bodega En el Grupo Contable "),
                      grupoParte);
        if (!inventario)
            return false;
        linea(*inventario, v, true);
        const auto depreciacion = requerida(
            "CTA_DEPECR", QStringLiteral("No Existe la Cuenta de Depreciación del mes (CR) En el Grupo Contable "),
            grupoParte);
        if (!depreciacion)
            return false;
        if (!requerida("CTA_BAJCR",
                       QStringLiteral("No Existe la Cuenta de Otros Ingresos por Baja En el Grupo Contable "),
                       grupoParte))
            return false;
        linea(*depreciacion, dep, false);
        if (neto != 0) {
            const auto perdida = requerida(cuentaPerdida(tipoSal), faltaPerdida(tipoSal, interactivo));
            if (!perdida)
                return false;
            linea(*perdida, std::fabs(neto), neto < 0);
        }
        std::optional<QString> valCr, valDb;
        if (m.aumento > 0 || m.disminucion > 0) {
            valCr = requerida("CTA_VALCR",
                              QStringLiteral("No Existe la Cuenta de Valorización CR en la Base de Datos Contable "));
            if (!valCr)
                return false;
            valDb = requerida("CTA_VALDB",
                              QStringLiteral("No Existe la Cuenta de Valorización DB en la Base de Datos Contable "));
            if (!valDb)
                return false;
        }
        if (m.aumento > 0 && m.mejoras > 0) {
            const auto cr = requerida(
                "CTA_MEJORACR", QStringLiteral("No Existe la Cuenta para Mejoras CR en la Base de Datos Contable "));
            if (!cr)
                return false;
            const auto db = requerida(
                "CTA_MEJORADB", QStringLiteral("No Existe la Cuenta para Mejoras DB en la Base de Datos Contable "));
            if (!db)
                return false;
            par(*db, *cr, m.mejoras);
        }
        if (m.aumento > 0 && m.otrosAumentos() > 0)
            par(*valDb, *valCr, m.otrosAumentos());
        if (m.disminucion > 0 && m.disminucionMejoras != 0) {
            const auto cr = requerida(
                "CTA_DISMICR",
                QStringLiteral(
                    "No Existe la Cuenta para Disminucion CR En el Grupo Contable o en la Base de Datos Contable "));
            if (!cr)
                return false;
            const auto db = requerida(
                "CTA_DISMIDB",
                QStringLiteral(
                    "No Existe la Cuenta para Disminucion DB En el Grupo Contable o en la Base de Datos Contable "));
            if (!db)
                return false;
            par(*db, *cr, std::fabs(m.disminucionMejoras));
        }
        if (m.disminucion > 0 && m.otrasDisminuciones() != 0) {
            const auto cr = requerida(
                "CTA_DISCR", QStringLiteral("No Existe la Cuenta para Desvalorizacion CR En el Grupo Contable "),
                grupoParte);
            if (!cr)
                return false;
            const auto db = requerida(
                "CTA_DISDB", QStringLiteral("No Existe la Cuenta para Desvalorizacion DB En el Grupo Contable "),
                QStringLiteral(" en la Base de Datos Contable "));
            if (!db)
                return false;
            par(*db, *cr, std::fabs(m.otrasDisminuciones()));
        }
        if (orden) {
            const auto cr = requerida(orden->primera, QString::fromUtf8(orden->faltaPrimera), grupoParte);
            if (!cr)
                return false;
            const auto db = requerida(orden->segunda, QString::fromUtf8(orden->faltaSegunda));
            if (!db)
                return false;
            par(*cr, *db, costoHistorico ? valorComp : std::fabs(valorComp - m.depreciacion));
        }
    }
    lineas.close();
    return comprobante.Cerrar();
}

bool TGLobalAC::AsentarReactivacionSalida(const QString& transaid, bool asentar, bool interactivo) const {
    TAsiento asiento(
        Estado(),
        TextosConFalla(QStringLiteral("RB"), QStringLiteral("No Se Pudo Asentar La Reactivacion de Salida Por ")),
        transaid, asentar, interactivo, true);
    return Completado(asiento.Ejecutar([&](TAsiento& a) {
        if (ValidarReactivacionSalida(a.Contexto(), transaid, asentar, interactivo))
            return TResultadoAsiento::Rechazado;
        db::Transaction& tr = a.Transaccion();
        interaction::Service& ui = interaction::service();
        const QString tipoSal = a.Encabezado(QStringLiteral("TIPOSAL")).toString().trimmed();
        if (asentar) {
            if (SinBaja(a))
                return TResultadoAsiento::Rechazado;
            const QString sinSalida = ActivoSinSalida(a, TiposSalida);
            if (!sinSalida.isEmpty()) {
                ui.error(QStringLiteral("Advertencia, Activo ") + sinSalida +
                         QStringLiteral(", no se ha realizado salida de este tipo"));
                return TResultadoAsiento::Rechazado;
            }
        }
        {
            db::Statement q(a.Empresa(),
                            QStringLiteral("SELECT M.CODIGO FROM DETRANSA D JOIN MATERIAL M ON M.MATID = D.MATID "
                                           "WHERE D.TRANSAID = ? AND COALESCE(M.CONFIRMABAJA, 'N') <> 'N' AND EXISTS "
                                           "(SELECT 1 FROM SALAJUSTES S WHERE S.MATID = D.MATID AND S.ANO = ? AND "
                                           "S.MES = ?) ORDER BY D.DETRANSAID"));
            q.bind(transaid, a.Rango().ano, a.Rango().mes);
            q.execute(tr);
            if (q.next()) {
                ui.message(QStringLiteral("Activo ") + q.asString(0).trimmed() +
                           QStringLiteral(", ya tiene confirmacion de salida"));
                return TResultadoAsiento::Rechazado;
            }
        }
        // A kind whose exit the register cannot undo would be stamped posted with nothing undone.
        if (!TiposActivos.contains(tipoSal)) {
            ui.error(QStringLiteral("El tipo de salida ") + tipoSal +
                     QStringLiteral(" no se puede reactivar, Verifique el Tipo del Documento"));
            return TResultadoAsiento::Rechazado;
        }
        if (!OrigenBodega(a))
            return TResultadoAsiento::Rechazado;
        const auto ejecutar = [&](const QString& sql, const QVariantList& valores) {
            db::Statement q(a.Empresa(), sql);
            for (int i = 0; i < valores.size(); ++i)
                q.set(i, valores.at(i));
            q.execute(tr);
        };
        if (asentar) { // inside the posting
            ejecutar(
                QStringLiteral("UPDATE DETRANSA DE SET DE.CONTABILIZADO = (SELECT IIF(M.FECEXCLUSION IS NULL, 'S', "
                               "'N') FROM MATERIAL M WHERE M.MATID = DE.MATID) WHERE DE.TRANSAID = ?"),
                {transaid});
            a.ValoresOrigen({{"RESPONS", "RESPONSABLE"}, {"ORIGEN", "SERVICIOID"}, {"ORIGENGC", "GCMATID"}});
            ejecutar(QStringLiteral("UPDATE DETRANSA DE SET DE.FEC_BAJAANT = (SELECT M.FEC_BAJA FROM MATERIAL M WHERE "
                                    "M.MATID = DE.MATID), DE.BAJA_VALANT = (SELECT M.BAJA_VAL FROM MATERIAL M WHERE "
                                    "M.MATID = DE.MATID), DE.REINTEGRADO = (SELECT IIF(M.REINTEGRADO IS NULL, 'N', "
                                    "M.REINTEGRADO) FROM MATERIAL M WHERE M.MATID = DE.MATID) WHERE DE.TRANSAID = ?"),
                     {transaid});
        }
        ActualizarCostoTotal(tr, transaid);
        struct Linea {
            QVariant matid, origen, respons, fecBaja, bajaVal, reintegrado;
        };
        std::vector<Linea> lineas;
        {
            db::Statement q(a.Empresa(),
                            QStringLiteral("SELECT MATID, ORIGEN, RESPONS, FEC_BAJAANT, BAJA_VALANT, "
                                           "REINTEGRADO FROM DETRANSA WHERE TRANSAID = ? ORDER BY DETRANSAID"));
            q.bind(transaid);
            q.execute(tr);
            while (q.next())
                lineas.push_back({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5)});
        }
        a.Progreso(QStringLiteral("Asentando Reactivacion Salida"), QStringLiteral("Asentando Reactivacion Salida"),
                   static_cast<int>(lineas.size()) + 2);
        const bool importado = a.Encabezado(QStringLiteral("IMPORTADO")).toString().trimmed() == u"S";
        if (a.ConContable() && LineasConSaldo(a, true) > 0 && !importado) {
            a.Avanzar(QStringLiteral("Generando Comprobante"));
            if (!GenerarComprobanteReactivacionSalida(tr, transaid, asentar, interactivo))
                return TResultadoAsiento::Rechazado;
        }
        a.Avanzar(QStringLiteral("Asentando Reactivacion de Salida"));
        const QVariant destino = a.Encabezado(QStringLiteral("DESTINO"));
        const QVariant recibe = a.Encabezado(QStringLiteral("RECIBE"));
        db::Statement material(a.Empresa(), QStringLiteral("UPDATE MATERIAL SET FEC_BAJA = ?, BAJA_VAL = ?, "
                                                           "REINTEGRADO = ? WHERE MATID = ?"));
        for (const Linea& l : lineas) {
            a.Avanzar();
            const QVariant servicio = asentar ? destino : l.origen;
            const QVariant responsable = asentar ? recibe : l.respons;
            for (const char* tabla : {"SALAJUSTES", "SALAJUSTESNIIF"}) {
                if (responsable.isNull() || responsable.toString().trimmed().isEmpty())
                    a.ActualizarRango(QLatin1String(tabla), QStringLiteral("DEPRECIACION = 0, SERVICIOID = ?"),
                                      {servicio}, l.matid);
                else
                    a.ActualizarRango(QLatin1String(tabla),
                                      QStringLiteral("DEPRECIACION = 0, SERVICIOID = ?, RESPONSABLE = ?"),
                                      {servicio, responsable}, l.matid);
            }
            if (asentar)
                material.bind(QVariant(), 0.0, "S", l.matid);
            else
                material.bind(l.fecBaja, l.bajaVal.isNull() ? QVariant() : QVariant(Centavos(l.bajaVal.toDouble())),
                              l.reintegrado, l.matid);
            material.execute(tr);
        }
        a.Avanzar();
        if (!asentar)
            ejecutar(QStringLiteral("UPDATE DETRANSA SET CONTABILIZADO = NULL WHERE TRANSAID = ?"), {transaid});
        a.MarcarAsentado();
        a.Avanzar();
        return TResultadoAsiento::Completado;
    }));
}
