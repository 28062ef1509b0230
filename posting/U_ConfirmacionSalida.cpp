#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "posting/U_Asentamiento.h"
#include "posting/U_Comprobante.h"
#include "posting/U_GlobalAC.h"
#include "posting/U_PasosValor.h"
#include "posting/U_Reactivaciones.h"

#include <cmath>
#include <vector>

namespace {

const QString Confirmacion = QStringLiteral("CC");

// The memorandum pair a confirmation closes for each kind: the account of the DB column (looked up
// first) is credited, that of the CR column debited.
const TParTipo Pares[] = {
    {{"BJ", "AJ"},
     "CTA_BNINSDB",
     "CTA_BNINSCR",
     "No Existe la Cuenta de Bien Inservible o destruido DB En el Grupo Contable ",
     " No Existe la Cuenta de Bien Inservible o destruido CR En el Grupo Contable o en la Base de Datos Contable "},
    {{"RE", nullptr},
     "CTA_ORDSINIESDB",
     "CTA_ORDSINIESCR",
     "No Existe la Cuenta de Orden Siniestro DB En el Grupo Contable ",
     " No Existe la Cuenta de Orden Siniestro CR En el Grupo Contable o en la Base de Datos Contable "},
    {{"HU", "PE"},
     "CTA_BNPERDDB",
     "CTA_BNPERCR",
     "No Existe la Cuenta de Bien Perdido DB En el Grupo Contable ",
     " No Existe la Cuenta de Orden CR En el Grupo Contable o en la Base de Datos Contable "},
    {{"CO", nullptr},
     "CTA_INV_CO",
     "CTA_ORDENTCOCR",
     "No Existe la Cuenta de Entrega comodato DB En el Grupo Contable ",
     " No Existe la Cuenta de Entrega comodato CR En el Grupo Contable o en la Base de Datos Contable "},
    {{"DO", nullptr},
     "CTA_ORDENDONADB",
     "CTA_ORDENDONACR",
     "No Existe la Cuenta de Orden Donacion DB En el Grupo Contable ",
     " No Existe la Cuenta de Orden Donacion CR En el Grupo Contable o en la Base de Datos Contable "},
};

// The word that ends the refusal of an asset without an exit of the confirmation's kind.
QString palabraTipo(const QString& tipoSal) {
    static const char* const palabras[][2] = {{"BJ", "tipo baja"}, {"RE", "por responsabilidad"},
                                              {"TR", "Traspaso"},  {"HU", "Hurto"},
                                              {"PE", "Perdida"},   {"CO", "Comodato"},
                                              {"DO", "Donacion"},  {"AJ", "Ajuste"}};
    for (const auto& p : palabras)
        if (tipoSal == QLatin1String(p[0]))
            return QString::fromLatin1(p[1]);
    return QStringLiteral("Donacion");
}

// One voucher line waiting for the header.
struct TLineaPendiente {
    QString pucId;
    double valor;
    bool debito;
    QString terId;
    QString obs;
};

} // namespace

bool TGLobalAC::GenerarComprobanteConfirmacionSalida(db::Transaction& transaccion, const QString& transaId,
                                                     bool asentar, bool interactivo) const {
    TGlobalC& global = Estado();
    db::Attachment& base = global.Datos().BDActual;
    const QString tipoSal = TipoSalida(global, transaccion, transaId);
    // Transfers have no confirmation voucher.
    if (tipoSal == u"TR")
        return true;
    if (!asentar)
        return RemoverComprobanteAsentado(global, transaccion, Confirmacion, transaId, interactivo);

    const TDefComprobante def{.codComp = Confirmacion,
                              .textoFijo = QStringLiteral("Confirmacion de salida desde Dozaviv Izuvi Numero "),
                              .reglasTercero = {.servicio = false, .receptor = false, .comprobante = false},
                              .netear = false};
    TComprobante comprobante(global, transaccion, def, interactivo);
    TCuentasGrupo cuentas(global, transaccion, comprobante);
    const TParTipo* par = ParDelTipo(Pares, tipoSal);
    const bool costoHistorico = global.LeeVariable(QStringLiteral("GMANCOSTOHISTBAJA")) == u"S";
    const bool comodatoEnOrden = global.LeeVariable(QStringLiteral("GENTREGACOMOCTAORD")) == u"S";
    const bool terceroResponsable = global.LeeVariable(QStringLiteral("GINCTERMOVCONTA")) == u"S";
    TValorPorLlave tercero(global.Datos().BDContable, transaccion,
                           QStringLiteral("SELECT TERID FROM TERCEROS WHERE NIT = ?"));
    const int ano = global.AnoDeTrabajo();
    const QString mes = global.PeriodoActual();
    db::Statement lineas(
        base, QStringLiteral(
                  "SELECT M.CODIGO, M.FECEXCLUSION, M.BAJA_VAL, S.VALORCOMP, S.GCMATID, G.CODIGO, R.NIT, "
                  "COALESCE((SELECT SUM(A.DEPRECIACION) FROM SALAJUSTES A WHERE A.MATID = D.MATID AND A.MES <> '00' "
                  "AND (A.ANO < ? OR (A.ANO = ? AND A.MES <= ?))), 0) + COALESCE(M.DEPRECIACION, 0) "
                  "FROM DETRANSA D JOIN MATERIAL M ON M.MATID = D.MATID "
                  "JOIN SALAJUSTES S ON S.MATID = D.MATID AND S.ANO = ? AND S.MES = ? "
                  "LEFT JOIN GCMAT G ON G.GCMATID = S.GCMATID LEFT JOIN TERCEROS R ON R.TERID = S.RESPONSABLE "
                  "WHERE D.TRANSAID = ? ORDER BY D.DETRANSAID"));
    lineas.bind(ano, ano, mes, ano, mes, transaId);
    lineas.execute(transaccion);
    std::vector<TLineaPendiente> pendientes;
    while (lineas.next()) {
        const QString codigo = TextoColumna(lineas, 0);
        const int grupoId = lineas.isNull(4) ? 0 : lineas.asInt(4);
        const QString grupo = TextoColumna(lineas, 5);
        const double valorComp = lineas.isNull(3) ? 0.0 : lineas.asDouble(3);
        const double bajaVal = lineas.isNull(2) ? 0.0 : lineas.asDouble(2);
        const double depreciacion = lineas.asDouble(7);
        QString terId = QStringLiteral("1");
        if (terceroResponsable) {
            const QString nit = TextoColumna(lineas, 6);
            terId = tercero.Valor(nit);
            if (terId.isEmpty()) {
                interaction::service().message(QStringLiteral("Tercero nit = ") + nit +
                                               QStringLiteral(", No existe en contabilidad"));
                return false;
            }
        }
        const QString obs = QStringLiteral("codigo activo=") + codigo;
        const auto pareja = [&](const QString& credito, const QString& debito, double valor) {
            pendientes.push_back({credito, Centavos(valor), false, terId, obs});
            pendientes.push_back({debito, Centavos(valor), true, terId, obs});
        };
        if (!lineas.isNull(1)) {
            // An excluded asset closes its exclusion memorandum, when the chart has both accounts.
            const QString db = cuentas.PucId(grupoId, "CTA_EXORDDB");
            const QString cr = cuentas.PucId(grupoId, "CTA_EXORDCR");
            if (!db.isEmpty() && !cr.isEmpty())
                pareja(db, cr, valorComp);
            continue;
        }
        if (!par || (tipoSal == u"CO" && !comodatoEnOrden))
            continue;
        QString faltaDb = QString::fromUtf8(par->faltaPrimera);
        if (tipoSal == u"RE" && interactivo)
            faltaDb = QStringLiteral("No Existe la Cuenta de Orden SiniestroDB En el Grupo Contable ");
        const auto db = cuentas.Requerida(grupoId, grupo, par->primera, faltaDb, GrupoOContable());
        if (!db)
            return false;
        const auto cr = cuentas.Requerida(grupoId, grupo, par->segunda, QString::fromUtf8(par->faltaSegunda));
        if (!cr)
            return false;
        double valor = tipoSal == u"CO" ? std::fabs(valorComp - depreciacion) : bajaVal;
        if (costoHistorico)
            valor = valorComp;
        pareja(*db, *cr, valor);
    }
    lineas.close();
    // A voucher without lines is not written.
    if (pendientes.empty())
        return true;
    if (!comprobante.Abrir(transaId))
        return false;
    for (const TLineaPendiente& l : pendientes)
        comprobante.Linea(l.pucId, l.valor, l.debito, l.terId, l.obs, QStringLiteral("1"));
    return comprobante.Cerrar();
}

bool TGLobalAC::AsentarConfirmacionSalida(const QString& transaid, bool asentar, bool interactivo) const {
    TAsiento asiento(
        Estado(),
        TextosConFalla(QStringLiteral("CS"), QStringLiteral("No Se Pudo Asentar La Confirmacion de Sálida Por ")),
        transaid, asentar, interactivo, true);
    return Completado(asiento.Ejecutar([&](TAsiento& a) {
        if (ValidarConfirmacionSalida(a.Contexto(), transaid, asentar, interactivo))
            return TResultadoAsiento::Rechazado;
        db::Transaction& tr = a.Transaccion();
        ActualizarCostoTotal(tr, transaid);
        interaction::Service& ui = interaction::service();
        if (SinBaja(a))
            return TResultadoAsiento::Rechazado;
        const QString tipoSal = a.Encabezado(QStringLiteral("TIPOSAL")).toString().trimmed();
        const QString sinSalida = ActivoSinSalida(a, {tipoSal});
        if (!sinSalida.isEmpty()) {
            const QString t = QStringLiteral("Activo ") + sinSalida + QStringLiteral(", no se ha realizado salida ") +
                              palabraTipo(tipoSal);
            ui.message(t);
            ui.error(QStringLiteral("Advertencia, ") + t);
            return TResultadoAsiento::Rechazado;
        }
        if (!OrigenBodega(a))
            return TResultadoAsiento::Rechazado;
        std::vector<QVariant> activos;
        {
            db::Statement q(a.Empresa(),
                            QStringLiteral("SELECT MATID FROM DETRANSA WHERE TRANSAID = ? ORDER BY DETRANSAID"));
            q.bind(transaid);
            q.execute(tr);
            while (q.next())
                activos.push_back(q.value(0));
        }
        a.Progreso(QStringLiteral("Asentando Salida"), QStringLiteral("Asentando Salida"),
                   static_cast<int>(activos.size()) + 2);
        const bool importado = a.Encabezado(QStringLiteral("IMPORTADO")).toString().trimmed() == u"S";
        if (a.ConContable() && LineasConSaldo(a, false) > 0 && !importado) {
            a.Avanzar(QStringLiteral("Generando Comprobante"));
            if (!GenerarComprobanteConfirmacionSalida(tr, transaid, asentar, interactivo))
                return TResultadoAsiento::Rechazado;
        }
        a.Avanzar(QStringLiteral("Asentando Confirmacion de Salida"));
        db::Statement marca(a.Empresa(), QStringLiteral("UPDATE MATERIAL SET CONFIRMABAJA = ? WHERE MATID = ?"));
        for (const QVariant& matid : activos) {
            a.Avanzar();
            marca.bind(asentar ? "S" : "N", matid);
            marca.execute(tr);
        }
        a.Avanzar();
        if (!asentar) {
            db::Statement q(a.Empresa(), QStringLiteral("UPDATE DETRANSA SET CONTABILIZADO = NULL WHERE TRANSAID = ?"));
            q.bind(transaid);
            q.execute(tr);
        }
        a.MarcarAsentado();
        a.Avanzar();
        return TResultadoAsiento::Completado;
    }));
}
