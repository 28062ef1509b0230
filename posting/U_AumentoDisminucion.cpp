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

// The parts of the asset's net cost in the book, each column's null read as 0 on its own: the
// purchase value of its row of the posting month (its year and month the two markers), its opening
// values, and the movements of all its rows, null when it has none. The asset is a marker, or, with
// `unido`, the row M of MATERIAL the statement joins, read only where the condition `unido` holds.
QString partesCosto(const TLibroValor& libro, const QString& unido = {}) {
    const QString t = QLatin1String(libro.tabla);
    const QString matid = unido.isEmpty() ? QStringLiteral("?") : QStringLiteral("M.MATID");
    const QString apertura =
        QStringLiteral("COALESCE(M.AUMENTO, 0) - COALESCE(M.DISMINUCION, 0) - COALESCE(M.DEPRECIACION, 0) "
                       "+ COALESCE(M.AJUSTEXINF, 0) - COALESCE(M.AJUSTEADEP, 0)");
    const QString partes[] = {
        QStringLiteral("SELECT S.") + QLatin1String(libro.valorComp) + QStringLiteral(" FROM ") + t +
            QStringLiteral(" S WHERE S.MATID = ") + matid + QStringLiteral(" AND S.ANO = ? AND S.MES = ?"),
        unido.isEmpty() ? QStringLiteral("SELECT ") + apertura + QStringLiteral(" FROM MATERIAL M WHERE M.MATID = ?")
                        : apertura,
        QStringLiteral("SELECT IIF(COUNT(*) = 0, NULL, COALESCE(SUM(R.AUMENTO), 0) - COALESCE(SUM(R.DISMINUCION), 0) "
                       "- COALESCE(SUM(R.DEPRECIACION), 0) + COALESCE(SUM(R.AJUSTEXINF), 0) "
                       "- COALESCE(SUM(R.AJUSTEADEP), 0)) FROM ") +
            t + QStringLiteral(" R WHERE R.MATID = ") + matid};
    QStringList columnas;
    for (const QString& parte : partes)
        columnas << (unido.isEmpty() ? QString(u'(' + parte + u')')
                                     : QString(QStringLiteral("IIF(") + unido + QStringLiteral(", (") + parte +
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
            db::Statement& q =
                a.Sentencia(QStringLiteral("SELECT ") + partesCosto(libro) + QStringLiteral(" FROM RDB$DATABASE"));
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

// The accounts and labels of a case: valuation, improvement, devaluation or decrease.
struct TCasoValor {
    TPorNombre porNombre{};
    const char* debito = nullptr;
    const char* credito = nullptr;
    const char* niif = nullptr; // the NIIF books' own account
    bool aumento = false;
    bool mejora = false;
    const char* corta = nullptr;
    const char* larga = nullptr;
};
const TCasoValor CasosValor[] = {
    {.debito = "CTA_VALDB",
     .credito = "CTA_VALCR",
     .niif = "CTA_VALNIIFDB",
     .aumento = true,
     .mejora = false,
     .corta = "Valorizacion",
     .larga = "Valorizacion o Desvalorizacion"},
    {.debito = "CTA_MEJORADB",
     .credito = "CTA_MEJORACR",
     .niif = "CTA_MEJORANIIFDB",
     .aumento = true,
     .mejora = true,
     .corta = "Mejora",
     .larga = "Mejora o Disminucion"},
    {.debito = "CTA_DISDB",
     .credito = "CTA_DISCR",
     .niif = "CTA_DISNIIFCR",
     .aumento = false,
     .mejora = false,
     .corta = "Desvalorizacion",
     .larga = "Valorizacion o Desvalorizacion"},
    {.debito = "CTA_DISMIDB",
     .credito = "CTA_DISMICR",
     .niif = "CTA_DISMINIIFCR",
     .aumento = false,
     .mejora = true,
     .corta = "Disminucion",
     .larga = "Mejora o Disminucion"},
};
const TCasoValor& casoValor(bool aumento, bool mejora) {
    return CasosValor[(aumento ? 0 : 2) + (mejora ? 1 : 0)];
}

// A line of the valuation as its table reads it. Each book takes the accounts of its own change's
// sign.
struct TFilaValor {
    const TColumnasGrupo* cuentas = nullptr;
    QString grupo;
    const TCasoValor* local = nullptr;
    const TCasoValor* niif = nullptr;
    // A decrease whose group has no NIIF account of its own carries the NIIF change on its credit
    // account.
    bool niifEnCredito = false;
    bool privada = false; // company type "P"
    double costoU = 0, costoNiif = 0, admin = 0;
    std::vector<TLineaNiifValorizacion> lineasNiif;

    QVariant Cuenta(const char* columna) const { return CuentaDeGrupo(*cuentas, columna); }
    QString Grupo() const { return grupo; }
    // The local books' accounts are required unless only the NIIF books change.
    bool ConLocal() const { return costoU != 0 || costoNiif == 0; }
    const char* ColumnaNiif(TLineaNiifValorizacion::TCuenta cuenta) const {
        return cuenta == TLineaNiifValorizacion::Debito    ? niif->debito
               : cuenta == TLineaNiifValorizacion::Credito ? niif->credito
               : niifEnCredito                             ? niif->credito
                                                           : niif->niif;
    }
};
using TLineaValor = TLineaTabla<TFilaValor>;
using TBloqueValor = TBloqueTabla<TFilaValor>;

template <int caso> bool faltasLocal(const TFilaValor& f) {
    return f.ConLocal() && f.local == &CasosValor[caso];
}
template <int caso> bool faltasNiif(const TFilaValor& f) {
    return f.costoNiif != 0 && f.niif == &CasosValor[caso];
}
template <bool mejora> bool cuentasLocal(const TFilaValor& f) {
    return f.ConLocal() && f.local->mejora == mejora;
}
template <bool mejora> bool cuentasAdmin(const TFilaValor& f) {
    return f.admin != 0 && f.local->mejora == mejora;
}
template <bool mejora> bool cuentasNiif(const TFilaValor& f) {
    return f.costoNiif != 0 && f.niif->mejora == mejora;
}
// The k-th NIIF line of LineasNiifValorizacion on its side; its account required all the same.
template <std::size_t k, bool debito> const char* cuentaNiifEn(const TFilaValor& f) {
    return f.ColumnaNiif(k < f.lineasNiif.size() ? f.lineasNiif[k].cuenta : TLineaNiifValorizacion::Debito);
}
template <std::size_t k, bool debito> bool niifEn(const TFilaValor& f) {
    return k < f.lineasNiif.size() && f.lineasNiif[k].debito == debito;
}
template <std::size_t k, bool debito> double valorNiifEn(const TFilaValor& f) {
    return f.lineasNiif[k].valor;
}
template <std::size_t k, bool debito> TLineaValor lineaNiif() {
    return {.elegir = cuentaNiifEn<k, debito>,
            .lado = debito ? TLado::Debito : TLado::Credito,
            .importe = valorNiifEn<k, debito>,
            .libro = TLibro::Niif,
            .escribir = niifEn<k, debito>};
}

// Both books' accounts of the case set in the group, for the book that changes.
template <int caso> void faltasCaso(TTablaComprobante<TFilaValor>& tabla, bool niif) {
    const TCasoValor& c = CasosValor[caso];
    const QString falta = QStringLiteral("Debe parametrizar la Cuenta de ") + QLatin1String(c.corta);
    tabla.push_back({.cuando = niif ? faltasNiif<caso> : faltasLocal<caso>,
                     .soloFaltas = true,
                     .antesDelDestino = true,
                     .lineas = {{.columna = c.debito, .falta = falta + QStringLiteral(" Debito del grupo ")},
                                {.columna = c.credito, .falta = falta + QStringLiteral(" Credito del grupo ")}}});
}

// The lookups of one kind of case (valuation or improvement): the local accounts and the
// administrative ones, the lines' destination, then the NIIF accounts.
template <bool mejora> void cuentasCaso(TTablaComprobante<TFilaValor>& tabla, int parte) {
    const QString noExiste =
        QStringLiteral("No Existe la Cuenta de ") + QLatin1String(CasosValor[mejora ? 1 : 0].larga) + u' ';
    const auto en = [&](const char* cuenta) -> QString {
        return noExiste + QLatin1String(cuenta) + QStringLiteral(" en la Base de Datos Contable ");
    };
    const auto nunca = [](const TFilaValor&) { return false; };
    const auto conLocal = [](const TFilaValor& f) { return f.costoU != 0; };
    const auto cambioLocal = [](const TFilaValor& f) { return std::fabs(f.costoU); };
    const auto admin = [](const TFilaValor& f) { return f.admin; };
    const auto debitoLocal = [](const TFilaValor& f) { return f.local->debito; };
    const auto creditoLocal = [](const TFilaValor& f) { return f.local->credito; };
    if (parte == 0) {
        const TLineaValor debito{.elegir = debitoLocal,
                                 .lado = TLado::Debito,
                                 .importe = cambioLocal,
                                 .noExiste = en("Debito"),
                                 .saltos = TSaltos::Siempre,
                                 .escribir = conLocal};
        TLineaValor buscada = debito;
        buscada.escribir = nunca;
        tabla.push_back({.cuando = cuentasLocal<mejora>,
                         .antesDelDestino = true,
                         .lineas = {buscada,
                                    {.elegir = creditoLocal,
                                     .lado = TLado::Credito,
                                     .importe = cambioLocal,
                                     .noExiste = en("Credito"),
                                     .saltos = TSaltos::Siempre,
                                     .escribir = conLocal},
                                    debito}});
        return;
    }
    if (parte == 1) {
        // The valuation's block is not the last of the lead: the improvement's follows.
        tabla.push_back({.cuando = cuentasAdmin<mejora>,
                         .antesDelDestino = !mejora,
                         .lineas = {{.columna = "CTA_COSTOSADMINDB",
                                     .lado = TLado::Debito,
                                     .importe = admin,
                                     .noExiste = en("Credito"),
                                     .saltos = TSaltos::Siempre,
                                     .escribir = conLocal},
                                    {.columna = "CTA_COSTOSADMINCR",
                                     .lado = TLado::Credito,
                                     .importe = admin,
                                     .noExiste = en("Credito"),
                                     .saltos = TSaltos::Siempre,
                                     .escribir = conLocal}}});
        return;
    }
    const auto niif = [](const TFilaValor& f) { return f.ColumnaNiif(TLineaNiifValorizacion::Niif); };
    const auto debitoNiif = [](const TFilaValor& f) { return f.niif->debito; };
    const auto creditoNiif = [](const TFilaValor& f) { return f.niif->credito; };
    tabla.push_back(
        {.cuando = cuentasNiif<mejora>,
         .lineas = {{.elegir = debitoNiif, .noExiste = en("Debito"), .saltos = TSaltos::Siempre, .escribir = nunca},
                    {.elegir = creditoNiif, .noExiste = en("Credito"), .saltos = TSaltos::Siempre, .escribir = nunca},
                    {.elegir = niif, .noExiste = en("niif"), .saltos = TSaltos::Siempre, .escribir = nunca},
                    lineaNiif<0, true>(),
                    lineaNiif<0, false>(),
                    lineaNiif<1, true>(),
                    lineaNiif<1, false>(),
                    lineaNiif<2, true>(),
                    lineaNiif<2, false>()}});
}

// The valuation's voucher: every account the line needs set in the group first (the administrative
// ones, the local books', the NIIF books'), then the local and administrative ones looked up, the
// third party, and the NIIF ones; the local change's credit and debit, the administrative cost's
// debit and credit, then the NIIF lines of LineasNiifValorizacion.
const TTablaComprobante<TFilaValor>& tablaValor() {
    static const TTablaComprobante<TFilaValor> tabla = [] {
        TTablaComprobante<TFilaValor> t;
        t.push_back(
            {.cuando = [](const TFilaValor& f) { return f.admin != 0; },
             .soloFaltas = true,
             .antesDelDestino = true,
             .lineas = {
                 {.columna = "CTA_COSTOSADMINDB",
                  .falta = QStringLiteral("Debe parametrizar la Cuenta de Costos Administrativos Debito del grupo ")},
                 {.columna = "CTA_COSTOSADMINCR",
                  .falta = QStringLiteral("Debe parametrizar la Cuenta de Costos Administrativos CR del grupo ")}}});
        for (bool niif : {false, true}) {
            faltasCaso<0>(t, niif);
            faltasCaso<1>(t, niif);
            faltasCaso<2>(t, niif);
            faltasCaso<3>(t, niif);
        }
        t.push_back(
            {.cuando = [](const TFilaValor& f) { return f.costoNiif != 0 && f.privada; },
             .soloFaltas = true,
             .antesDelDestino = true,
             .lineas = {{.elegir = [](const TFilaValor& f) { return f.ColumnaNiif(TLineaNiifValorizacion::Niif); },
                         .falta = QStringLiteral(
                             "Debe parametrizar en la pestaña niif la Cuenta de valorizacion/mejora del grupo ")}}});
        for (int parte = 0; parte < 3; ++parte) {
            cuentasCaso<false>(t, parte);
            cuentasCaso<true>(t, parte);
        }
        return t;
    }();
    return tabla;
}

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

    // Each line with the asset's group of its balance row of the posting month.
    db::Statement lineas(estado.Datos().BDActual,
                         QStringLiteral("SELECT D.COSTOU, D.COSTOUNIIF, D.MEJORA, D.COSTOADMIN, M.CODIGO, M.DESMAT, "
                                        "G.CODIGO, R.NIT, S.GCMATID FROM DETRANSA D JOIN MATERIAL M ON M.MATID = "
                                        "D.MATID LEFT JOIN SALAJUSTES S ON S.MATID = D.MATID AND S.ANO = ? AND S.MES "
                                        "= ? LEFT JOIN GCMAT G ON G.GCMATID = S.GCMATID LEFT JOIN TERCEROS R ON "
                                        "R.TERID = S.RESPONSABLE WHERE D.TRANSAID = ? ORDER BY D.DETRANSAID"));
    lineas.bind(estado.AnoDeTrabajo(), estado.PeriodoActual(), transaId);
    lineas.execute(c.transaccion);
    QVariant creditoUltimo;
    TFilaValor fila;
    fila.privada = tipo == u"P";
    while (lineas.next()) {
        const bool mejora = texto(lineas, 2) == u"S";
        fila.cuentas = &comprobante.CuentasGrupo(lineas.value(8));
        fila.grupo = texto(lineas, 6);
        fila.costoU = importe(lineas, 0);
        fila.costoNiif = importe(lineas, 1);
        fila.admin = importe(lineas, 3);
        fila.local = &casoValor(fila.costoU >= 0, mejora);
        fila.niif = &casoValor(fila.costoNiif >= 0, mejora);
        fila.niifEnCredito = !fila.niif->aumento && comprobante.CodigoEmpresa(fila.Cuenta(fila.niif->niif)).isEmpty();
        fila.lineasNiif = fila.costoNiif != 0 ? LineasNiifValorizacion(tipo, fila.costoU, fila.costoNiif)
                                              : std::vector<TLineaNiifValorizacion>{};
        if (fila.admin != 0 && !fila.local->aumento)
            return comprobante.Fallo(
                QStringLiteral("El Costo Administrativo solo se registra en un Aumento: Material ") + texto(lineas, 4));
        const auto destino = [&]() -> std::optional<TDestinoLinea> {
            const std::optional<QString> tercero = comprobante.TerceroLinea(texto(lineas, 7));
            if (!tercero)
                return std::nullopt;
            return TDestinoLinea{.terId = *tercero,
                                 .obs = prefijoTexto + QStringLiteral("Codigo del material ") + texto(lineas, 4) +
                                        QStringLiteral(" descripcion ") + texto(lineas, 5),
                                 .cenId = QStringLiteral("1")};
        };
        if (!comprobante.Escribir(tablaValor(), fila, destino))
            return false;
        if (fila.costoU != 0)
            creditoUltimo = fila.Cuenta(fila.local->credito);
        else if (fila.costoNiif != 0)
            creditoUltimo = fila.Cuenta(fila.niif->credito);
    }
    lineas.close();
    if (!creditoUltimo.isNull()) {
        const QString area = areaCuenta.Valor(comprobante.PucIdDeEmpresa(creditoUltimo));
        if (!area.isEmpty())
            comprobante.CambiarArea(area);
    }
    if (!comprobante.Cerrar()) {
        estado.MarcarAdvertencias(false);
        return false;
    }
    return true;
}

// TGLobalAC::AsentarAumentoDisminucion on the state module given, with the engine's checks, voucher
// and movement summary.
bool AsentarAumentoDisminucionEn(TGlobalC& global, const TGLobalAC& motor, const QString& transaid, bool asentar,
                                 bool interactivo) {
    TAsiento asiento(global, QStringLiteral("VD"), transaid, asentar, interactivo, true);
    return NoCompletado(asiento.Ejecutar([&](TAsiento& a) {
        if (motor.ValidarAumentoDisminucion(a.Contexto(), transaid, asentar, interactivo))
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
                sql += QStringLiteral(", ") + partesCosto(Local, QStringLiteral("D.COSTOU < 0")) +
                       QStringLiteral(", ") + partesCosto(Niif, QStringLiteral("D.COSTOUNIIF < 0"));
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
            a, motor, [&] { return motor.GenerarComprobanteAumentoDisminucion(tr, transaid, asentar, interactivo); });
    }));
}

} // namespace

bool TMotorAumentoDisminucion::GenerarComprobanteAumentoDisminucion(db::Transaction& transaccion,
                                                                    const QString& transaId, bool asentar,
                                                                    bool interactivo) const {
    return comprobanteValorizacion({Estado(), transaccion}, transaId, asentar, interactivo);
}

bool TMotorAumentoDisminucion::AsentarAumentoDisminucion(const QString& transaid, bool asentar,
                                                         bool interactivo) const {
    return AsentarAumentoDisminucionEn(Estado(), Frente(), transaid, asentar, interactivo);
}
