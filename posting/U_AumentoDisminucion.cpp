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

#include <QStringList>

#include <cmath>
#include <set>

namespace {

const QString Valorizacion = QStringLiteral("AU");

const auto texto = TextoColumna;
const auto importe = ImporteColumna;

// One book of the valuation: its balance table, its purchase value and its limit's texts.
struct TLibroValor {
    TPorNombre porNombre{};
    const char* tabla = nullptr;
    const char* valorComp = nullptr;
    const char* excede = nullptr;
};
const TLibroValor Local{
    .tabla = "SALAJUSTES", .valorComp = "VALORCOMP", .excede = "La disminución es mayor al costo neto"};
const TLibroValor Niif{
    .tabla = "SALAJUSTESNIIF", .valorComp = "VALORCOMPNIIF", .excede = "La disminución NIIF es mayor al costo neto"};

// The parts of the asset's net cost in the book, each column's null read as 0 on its own, the
// asset named by `matid` (a marker or a column): the purchase value of its row of the posting month
// (its year and month the two markers), its opening values, and the movements of all its rows, null
// when it has none. `cuando` set: each part is read only where that condition holds.
QString partesCosto(const TLibroValor& libro, const QString& matid, const QString& cuando = {}) {
    const QString t = QLatin1String(libro.tabla);
    const QString partes[] = {
        QStringLiteral("SELECT S.") + QLatin1String(libro.valorComp) + QStringLiteral(" FROM ") + t +
            QStringLiteral(" S WHERE S.MATID = ") + matid + QStringLiteral(" AND S.ANO = ? AND S.MES = ?"),
        QStringLiteral("SELECT COALESCE(M.AUMENTO, 0) - COALESCE(M.DISMINUCION, 0) - COALESCE(M.DEPRECIACION, 0) "
                       "+ COALESCE(M.AJUSTEXINF, 0) - COALESCE(M.AJUSTEADEP, 0) FROM MATERIAL M WHERE M.MATID = ") +
            matid,
        QStringLiteral("SELECT IIF(COUNT(*) = 0, NULL, COALESCE(SUM(R.AUMENTO), 0) - COALESCE(SUM(R.DISMINUCION), 0) "
                       "- COALESCE(SUM(R.DEPRECIACION), 0) + COALESCE(SUM(R.AJUSTEXINF), 0) "
                       "- COALESCE(SUM(R.AJUSTEADEP), 0)) FROM ") +
            t + QStringLiteral(" R WHERE R.MATID = ") + matid};
    QStringList columnas;
    for (const QString& parte : partes)
        columnas << (cuando.isEmpty() ? QString(u'(' + parte + u')')
                                      : QString(QStringLiteral("IIF(") + cuando + QStringLiteral(", (") + parte +
                                                QStringLiteral("), NULL)")));
    return columnas.join(QStringLiteral(", "));
}
constexpr int cPartesCosto = 3;

// The net cost of an asset in a book as its parts were read from column `desde` on; nothing for an
// asset without rows in the book.
std::optional<double> costoLeido(const db::Statement& q, int desde) {
    if (q.isNull(desde + 2))
        return std::nullopt;
    return importe(q, desde) + importe(q, desde + 1) + importe(q, desde + 2);
}

// A book's change of one line: the limit of a decrease when posting, then the increase or the
// decrease of the row of the posting month, with the depreciation of the posting range set to 0.
// `leido` is the net cost as read before the posting changed the asset in the book; null: it is
// read now.
std::optional<TResultadoAsiento> cambiarLibro(TAsiento& a, const TLibroValor& libro, const QVariant& matid,
                                              const QString& codigo, double cambio,
                                              const std::optional<double>* leido) {
    const TRangoAsiento& r = a.Rango();
    if (a.Asentar() && cambio < 0) {
        std::optional<double> costo;
        if (leido) {
            costo = *leido;
        } else {
            db::Statement& q = a.Sentencia(QStringLiteral("SELECT ") + partesCosto(libro, QStringLiteral("?")) +
                                           QStringLiteral(" FROM RDB$DATABASE"));
            q.bind(matid, r.ano, r.mes, matid, matid);
            q.execute(a.Transaccion());
            q.next();
            costo = costoLeido(q, 0);
            q.close();
        }
        if (costo && SuperaLimite(std::fabs(cambio), *costo))
            return RechazarLimite(a, codigo, QString::fromUtf8(libro.excede), QString::fromUtf8(libro.excede));
    }
    const bool aumento = cambio >= 0;
    const double signo = a.Asentar() ? 1 : -1;
    const QString columna = aumento ? QStringLiteral("AUMENTO") : QStringLiteral("DISMINUCION");
    // The posting month opens the range: one pass over its rows writes both.
    a.ActualizarRango(QLatin1String(libro.tabla),
                      QStringLiteral("DEPRECIACION = 0, ") + columna +
                          QStringLiteral(" = IIF(ANO = ? AND MES = ?, COALESCE(") + columna +
                          QStringLiteral(", 0) + ?, ") + columna + u')',
                      {r.ano, r.mes, signo * std::fabs(cambio)}, matid);
    return std::nullopt;
}

// The voucher's reading of a line, with the asset's group of its balance row of the posting month.
enum ColumnaLineaValor {
    zCostoU,
    zCostoUNiif,
    zMejora,
    zCostoAdmin,
    zCodigo,
    zDesMat,
    zGrupo,
    zNitResponsable,
    zCuentas, // the group's accounts, in the order of TCasoValor's columns, then the two administrative ones
};
const char* const LineasValor =
    "SELECT D.COSTOU, D.COSTOUNIIF, D.MEJORA, D.COSTOADMIN, M.CODIGO, M.DESMAT, G.CODIGO, R.NIT, "
    "G.CTA_VALDB, G.CTA_VALCR, G.CTA_VALNIIFDB, G.CTA_MEJORADB, G.CTA_MEJORACR, G.CTA_MEJORANIIFDB, "
    "G.CTA_DISDB, G.CTA_DISCR, G.CTA_DISNIIFCR, G.CTA_DISMIDB, G.CTA_DISMICR, G.CTA_DISMINIIFCR, "
    "G.CTA_COSTOSADMINDB, G.CTA_COSTOSADMINCR "
    "FROM DETRANSA D JOIN MATERIAL M ON M.MATID = D.MATID "
    "LEFT JOIN SALAJUSTES S ON S.MATID = D.MATID AND S.ANO = ? AND S.MES = ? "
    "LEFT JOIN GCMAT G ON G.GCMATID = S.GCMATID LEFT JOIN TERCEROS R ON R.TERID = S.RESPONSABLE "
    "WHERE D.TRANSAID = ? ORDER BY D.DETRANSAID";
constexpr int cAdminDb = zCuentas + 12;
constexpr int cAdminCr = zCuentas + 13;

// The accounts and labels of a case: valuation, improvement, devaluation or decrease.
struct TCasoValor {
    TPorNombre porNombre{};
    int columna = 0; // the debit account; the credit and the NIIF one follow
    bool aumento = false;
    const char* corta = nullptr;
    const char* larga = nullptr;
};
TCasoValor casoValor(bool aumento, bool mejora) {
    if (aumento)
        return mejora ? TCasoValor{.columna = zCuentas + 3,
                                   .aumento = true,
                                   .corta = "Mejora",
                                   .larga = "Mejora o Disminucion"}
                      : TCasoValor{.columna = zCuentas,
                                   .aumento = true,
                                   .corta = "Valorizacion",
                                   .larga = "Valorizacion o Desvalorizacion"};
    return mejora ? TCasoValor{.columna = zCuentas + 9,
                               .aumento = false,
                               .corta = "Disminucion",
                               .larga = "Mejora o Disminucion"}
                  : TCasoValor{.columna = zCuentas + 6,
                               .aumento = false,
                               .corta = "Desvalorizacion",
                               .larga = "Valorizacion o Desvalorizacion"};
}

// The accounting ids of one case's accounts (the NIIF one only when asked).
struct TCuentasValor {
    QString debito, credito, niif;
};

// The valuation's voucher "AU" in the posting's context (see TGLobalAC).
bool comprobanteValorizacion(const TContextoAsiento& c, const QString& transaId, bool asentar, bool interactivo) {
    TEstadoAsiento& estado = c.estado;
    if (!asentar)
        return RemoverComprobante(estado, c.transaccion, Valorizacion, transaId);

    TComprobante comprobante(
        estado, c.transaccion,
        {.codComp = Valorizacion,
         .textoFijo = QStringLiteral("Aumento o Disminucion de Articulo desde Dozaviv Izuvi Numero "),
         .reglasTercero = {.servicio = false, .receptor = false, .comprobante = true, .entrega = true}},
        interactivo);
    if (!comprobante.Abrir(transaId))
        return false;
    const QString tipo = estado.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA"));
    const QString prefijoTexto = estado.LeeVariable(QStringLiteral("GMOSTRARREGISTROAU")) == u"S"
                                     ? comprobante.Registro() + QStringLiteral(" - ")
                                     : QString();
    db::Attachment& conta = estado.Datos().BDContable;
    TValorPorLlave areaCuenta(conta, c.transaccion,
                              QStringLiteral("SELECT AREADID FROM PLANCUENTASSELF WHERE PUCID = ?"));

    db::Statement lineas(estado.Datos().BDActual, QString::fromLatin1(LineasValor));
    lineas.bind(estado.AnoDeTrabajo(), estado.PeriodoActual(), transaId);
    lineas.execute(c.transaccion);
    QString creditoUltimo;
    while (lineas.next()) {
        const QString grupo = texto(lineas, zGrupo);
        const double costoU = importe(lineas, zCostoU);
        const double costoNiif = importe(lineas, zCostoUNiif);
        const double admin = importe(lineas, zCostoAdmin);
        const bool mejora = texto(lineas, zMejora) == u"S";
        // Each book takes the accounts of its own change's sign.
        const TCasoValor local = casoValor(costoU >= 0, mejora);
        const TCasoValor niif = casoValor(costoNiif >= 0, mejora);
        if (admin != 0 && !local.aumento)
            return comprobante.Fallo(
                QStringLiteral("El Costo Administrativo solo se registra en un Aumento: Material ") +
                texto(lineas, zCodigo));
        if (admin != 0) {
            if (comprobante.CodigoEmpresa(lineas.value(cAdminDb)).isEmpty())
                return comprobante.Fallo(
                    QStringLiteral("Debe parametrizar la Cuenta de Costos Administrativos Debito del grupo ") + grupo);
            if (comprobante.CodigoEmpresa(lineas.value(cAdminCr)).isEmpty())
                return comprobante.Fallo(
                    QStringLiteral("Debe parametrizar la Cuenta de Costos Administrativos CR del grupo ") + grupo);
        }
        // The codes of a case's accounts, refused when the group lacks one.
        const auto codigos = [&](const TCasoValor& caso, bool conNiif) -> std::optional<TCuentasValor> {
            TCuentasValor c{comprobante.CodigoEmpresa(lineas.value(caso.columna)),
                            comprobante.CodigoEmpresa(lineas.value(caso.columna + 1)), QString()};
            const QString corta = QLatin1String(caso.corta);
            if (c.debito.isEmpty()) {
                comprobante.Fallo(QStringLiteral("Debe parametrizar la Cuenta de ") + corta +
                                  QStringLiteral(" Debito del grupo ") + grupo);
                return std::nullopt;
            }
            if (c.credito.isEmpty()) {
                comprobante.Fallo(QStringLiteral("Debe parametrizar la Cuenta de ") + corta +
                                  QStringLiteral(" Credito del grupo ") + grupo);
                return std::nullopt;
            }
            if (conNiif) {
                c.niif = comprobante.CodigoEmpresa(lineas.value(caso.columna + 2));
                // A decrease without its own NIIF account carries the change on its credit account.
                if (c.niif.isEmpty() && !caso.aumento)
                    c.niif = c.credito;
                if (c.niif.isEmpty() && tipo == u"P") {
                    comprobante.Fallo(
                        QStringLiteral(
                            "Debe parametrizar en la pestaña niif la Cuenta de valorizacion/mejora del grupo ") +
                        grupo);
                    return std::nullopt;
                }
            }
            return c;
        };
        // The same accounts by their accounting ids.
        const auto ids = [&](const TCasoValor& caso, const TCuentasValor& c,
                             bool conNiif) -> std::optional<TCuentasValor> {
            const QString larga = QLatin1String(caso.larga);
            TCuentasValor r;
            r.debito =
                comprobante.CuentaContable(c.debito, QStringLiteral("No Existe la Cuenta de ") + larga +
                                                         QStringLiteral(" Debito en la Base de Datos Contable "));
            if (r.debito.isEmpty())
                return std::nullopt;
            r.credito =
                comprobante.CuentaContable(c.credito, QStringLiteral("No Existe la Cuenta de ") + larga +
                                                          QStringLiteral(" Credito en la Base de Datos Contable "));
            if (r.credito.isEmpty())
                return std::nullopt;
            if (conNiif) {
                r.niif = comprobante.CuentaContable(c.niif, QStringLiteral("No Existe la Cuenta de ") + larga +
                                                                QStringLiteral(" niif en la Base de Datos Contable "));
                if (r.niif.isEmpty())
                    return std::nullopt;
            }
            return r;
        };
        const bool conLocal = costoU != 0 || costoNiif == 0;
        std::optional<TCuentasValor> cuentasLocal, cuentasNiif;
        if (conLocal && !(cuentasLocal = codigos(local, false)))
            return false;
        if (costoNiif != 0 && !(cuentasNiif = codigos(niif, true)))
            return false;
        if (cuentasLocal && !(cuentasLocal = ids(local, *cuentasLocal, false)))
            return false;
        QString adminDb, adminCr;
        if (admin != 0) {
            const QString sinAdmin = QStringLiteral("No Existe la Cuenta de ") + QLatin1String(local.larga) +
                                     QStringLiteral(" Credito en la Base de Datos Contable ");
            adminDb = comprobante.CuentaContable(comprobante.CodigoEmpresa(lineas.value(cAdminDb)), sinAdmin);
            if (adminDb.isEmpty())
                return false;
            adminCr = comprobante.CuentaContable(comprobante.CodigoEmpresa(lineas.value(cAdminCr)), sinAdmin);
            if (adminCr.isEmpty())
                return false;
        }
        const QString obs = prefijoTexto + QStringLiteral("Codigo del material ") + texto(lineas, zCodigo) +
                            QStringLiteral(" descripcion ") + texto(lineas, zDesMat);
        const std::optional<QString> tercero = comprobante.TerceroLinea(texto(lineas, zNitResponsable));
        if (!tercero)
            return false;
        const QString& terId = *tercero;
        const QString uno = QStringLiteral("1");
        if (costoU != 0) {
            comprobante.Linea(cuentasLocal->credito, std::fabs(costoU), false, terId, obs, uno);
            comprobante.Linea(cuentasLocal->debito, std::fabs(costoU), true, terId, obs, uno);
            if (admin != 0) {
                comprobante.Linea(adminDb, admin, true, terId, obs, uno);
                comprobante.Linea(adminCr, admin, false, terId, obs, uno);
            }
            creditoUltimo = cuentasLocal->credito;
        }
        if (costoNiif != 0) {
            if (!(cuentasNiif = ids(niif, *cuentasNiif, true)))
                return false;
            for (const TLineaNiifValorizacion& l : LineasNiifValorizacion(tipo, costoU, costoNiif)) {
                const QString& cuenta = l.cuenta == TLineaNiifValorizacion::Debito    ? cuentasNiif->debito
                                        : l.cuenta == TLineaNiifValorizacion::Credito ? cuentasNiif->credito
                                                                                      : cuentasNiif->niif;
                comprobante.Linea(cuenta, 0, l.debito, terId, obs, uno, l.valor);
            }
            if (costoU == 0)
                creditoUltimo = cuentasNiif->credito;
        }
    }
    lineas.close();
    if (!creditoUltimo.isEmpty()) {
        const QString area = areaCuenta.Valor(creditoUltimo);
        if (!area.isEmpty())
            comprobante.CambiarArea(area);
    }
    if (!comprobante.Cerrar()) {
        estado.MarcarAdvertencias(false);
        return false;
    }
    return true;
}

} // namespace

bool TGLobalAC::GenerarComprobanteAumentoDisminucion(db::Transaction& transaccion, const QString& transaId,
                                                     bool asentar, bool interactivo) const {
    return comprobanteValorizacion({Estado(), transaccion}, transaId, asentar, interactivo);
}

bool TGLobalAC::AsentarAumentoDisminucion(const QString& transaid, bool asentar, bool interactivo) const {
    TAsiento asiento(Estado(), QStringLiteral("VD"), transaid, asentar, interactivo, true);
    return NoCompletado(asiento.Ejecutar([&](TAsiento& a) {
        if (ValidarAumentoDisminucion(a.Contexto(), transaid, asentar, interactivo))
            return TResultadoAsiento::Rechazado;
        db::Transaction& tr = a.Transaccion();
        if (asentar) {
            std::vector<TMarcaLinea> marcas = a.MarcasOrigen({{"ORIGENGC", "GCMATID"}});
            marcas.push_back(TAsiento::MarcaReintegrado());
            MarcarContabilizado(a, std::move(marcas));
        }
        struct Linea {
            QVariant matid;
            QString codigo;
            double costoU, costoNiif;
            // The net cost of each book as read before the posting changed anything (posting only).
            std::optional<double> costo[2];
        };
        std::vector<Linea> leidas;
        const TLibroValor* const libros[] = {&Local, &Niif};
        // When posting, every line's net costs are read in the same pass, for its decreases alone.
        bool costosLeidos = asentar;
        const auto leer = [&] {
            leidas.clear();
            QString sql = QStringLiteral("SELECT D.MATID, M.CODIGO, D.COSTOU, D.COSTOUNIIF");
            if (costosLeidos)
                sql += QStringLiteral(", ") +
                       partesCosto(Local, QStringLiteral("D.MATID"), QStringLiteral("D.COSTOU < 0")) +
                       QStringLiteral(", ") +
                       partesCosto(Niif, QStringLiteral("D.MATID"), QStringLiteral("D.COSTOUNIIF < 0"));
            db::Statement q(a.Empresa(), sql + QStringLiteral(" FROM DETRANSA D JOIN MATERIAL M ON M.MATID = D.MATID "
                                                              "WHERE D.TRANSAID = ? ORDER BY D.DETRANSAID"));
            if (costosLeidos)
                q.bind(a.Rango().ano, a.Rango().mes, a.Rango().ano, a.Rango().mes, transaid);
            else
                q.bind(transaid);
            q.execute(tr);
            while (q.next()) {
                Linea l{q.value(0), texto(q, 1), importe(q, 2), importe(q, 3), {}};
                if (costosLeidos)
                    for (int libro = 0; libro < 2; ++libro)
                        l.costo[libro] = costoLeido(q, 4 + cPartesCosto * libro);
                leidas.push_back(std::move(l));
            }
        };
        try {
            leer();
        } catch (const db::Error&) {
            // Each decrease then reads its own net cost, and meets the failure at its own line.
            if (!costosLeidos)
                throw;
            costosLeidos = false;
            leer();
        }
        a.Progreso(QString(), QString(), static_cast<int>(leidas.size()) + 3);
        // The assets each book changed so far: a second decrease of one of them meets the net cost
        // the first left, read inside the posting.
        std::set<QString> cambiados[2];
        for (const Linea& l : leidas) {
            try {
                const double cambios[] = {l.costoU, l.costoNiif};
                for (int libro = 0; libro < 2; ++libro) {
                    if (cambios[libro] == 0)
                        continue;
                    const bool primero = cambiados[libro].insert(l.matid.toString()).second;
                    const std::optional<double>* leido = costosLeidos && primero ? &l.costo[libro] : nullptr;
                    if (const auto r = cambiarLibro(a, *libros[libro], l.matid, l.codigo, cambios[libro], leido))
                        return *r;
                }
            } catch (const db::Error& e) {
                return a.FallarMaterial(l.codigo, e);
            }
            a.Avanzar();
        }
        return TerminarAsientoValor(
            a, *this, [&] { return GenerarComprobanteAumentoDisminucion(tr, transaid, asentar, interactivo); });
    }));
}
