#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "posting/U_Asentamiento.h"
#include "posting/U_Comprobante.h"
#include "posting/U_GlobalAC.h"
#include "posting/U_MontosSalida.h"
#include "posting/U_PasosValor.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace {

const QString kComprobanteSalida = QStringLiteral("SC");

// --- Vouchers of an exit for sale and into service ---

enum ColumnaTraslado { tCostoU, tCtaDb, tCodigo, tDesMat, tGrupoId, tGrupo, tReintegrado };

const char* const LineasTrasladoSalida =
    "SELECT D.COSTOU, D.CTADB, M.CODIGO, M.DESMAT, S.GCMATID, G.CODIGO, M.REINTEGRADO "
    "FROM DETRANSA D JOIN MATERIAL M ON M.MATID = D.MATID "
    "JOIN SALAJUSTES S ON S.MATID = D.MATID AND S.ANO = ? AND S.MES = ? "
    "LEFT JOIN GCMAT G ON G.GCMATID = S.GCMATID "
    "WHERE D.TRANSAID = ? AND D.CONTABILIZADO = 'S' AND M.FECEXCLUSION IS NULL ORDER BY D.DETRANSAID";

// A line of the sale or into-service exit as its table reads it: its group's accounts and the
// debit account the line itself names (CTADB).
struct TFilaTraslado {
    const TColumnasGrupo* cuentas = nullptr;
    QVariant ctaDb;
    QString grupo;
    double costo = 0;      // absolute
    bool devuelto = false; // returned, and the group keeps the warehouse account of returned assets

    QVariant Cuenta(const char* columna) const {
        if (qstrcmp(columna, "CTADB") == 0)
            return ctaDb;
        return CuentaDeGrupo(*cuentas, columna);
    }
    QString Grupo() const { return grupo; }
};

double costoTraslado(const TFilaTraslado& f) {
    return f.costo;
}

// The sale: the line's debit account against the group's asset for sale, the latter looked up
// first.
const TTablaComprobante<TFilaTraslado>& tablaVenta() {
    const QString faltaIngreso = QStringLiteral("Debe parametrizar la Cuenta de Activo para la Venta del grupo ");
    const QString noExisteIngreso =
        QStringLiteral("No Existe la Cuenta de Activo para la Venta en la Base de Datos Contable ");
    static const TTablaComprobante<TFilaTraslado> tabla{
        {.lineas = {{.columna = "CTA_INGRESOVTA",
                     .importe = costoTraslado,
                     .falta = faltaIngreso,
                     .noExiste = noExisteIngreso,
                     .escribir = [](const TFilaTraslado&) { return false; }},
                    {.columna = "CTADB",
                     .lado = TLado::Debito,
                     .importe = costoTraslado,
                     .noExiste = QStringLiteral("No Existe la Cuenta DB en la Base de Datos Contable "),
                     .noExisteLote = QStringLiteral("No Existe la Cuenta BD en la Base de Datos Contable ")},
                    {.columna = "CTA_INGRESOVTA",
                     .lado = TLado::Credito,
                     .importe = costoTraslado,
                     .falta = faltaIngreso,
                     .noExiste = noExisteIngreso}}}};
    return tabla;
}

// Into service: out of the warehouse inventory of returned assets when the asset was returned and
// the group keeps that account, of the warehouse inventory otherwise, into the inventory in service;
// both set in the group before either is looked up.
const TTablaComprobante<TFilaTraslado>& tablaServicio() {
    static const TTablaComprobante<TFilaTraslado> tabla{
        {.faltasPrimero = true,
         .lineas = {
             {.elegir = [](const TFilaTraslado& f) { return f.devuelto ? "CTA_INV_BONE" : "CTA_INV_BO"; },
              .lado = TLado::Credito,
              .importe = costoTraslado,
              .falta = QStringLiteral("Debe parametrizar la Cuenta de Inventario en Bodega del grupo "),
              .noExiste = QStringLiteral("No Existe la Cuenta de Inventario en Bodega en la Base de Datos Contable ")},
             {.columna = "CTA_INV",
              .lado = TLado::Debito,
              .importe = costoTraslado,
              .falta = QStringLiteral("Debe parametrizar la Cuenta de Inventario en Servicio del grupo "),
              .noExiste =
                  QStringLiteral("No Existe la Cuenta de Inventario en Servicio en la Base de Datos Contable ")}}}};
    return tabla;
}

// The voucher "SC" of an exit for sale (`venta`) or into service: two lines per accounted line,
// sale debit then credit, into service credit then debit, each for the line's absolute cost.
bool comprobanteTraslado(TGlobalC& global, db::Transaction& tr, const QString& transaId, bool asentar, bool interactivo,
                         bool venta) {
    if (!asentar)
        return RemoverComprobante(global, tr, kComprobanteSalida, transaId);
    const QString textoFijo = venta ? QStringLiteral("Salida para la Venta desde Dozaviv Izuvi Numero ")
                                    : QStringLiteral("Salida en servicio desde Dozaviv Izuvi Numero ");
    TComprobante comprobante(
        global, tr, {.codComp = kComprobanteSalida, .textoFijo = textoFijo, .reglasTercero = {}, .consolidar = true},
        interactivo);
    if (!comprobante.Abrir(transaId))
        return false;
    // The voucher's period is the month of the document's date.
    const QString periodo = QStringLiteral("%1").arg(comprobante.Fecha().date().month(), 2, 10, QLatin1Char('0'));
    {
        db::Statement q(global.Datos().BDContable, QStringLiteral("UPDATE MOVI SET PERIODO = ? WHERE MOVID = ?"));
        q.bind(periodo, comprobante.MovId());
        q.execute(tr);
    }
    const TTablaComprobante<TFilaTraslado>& tabla = venta ? tablaVenta() : tablaServicio();
    db::Statement lineas(global.Datos().BDActual, QString::fromLatin1(LineasTrasladoSalida));
    lineas.bind(global.AnoDeTrabajo(), global.PeriodoActual(), transaId);
    lineas.execute(tr);
    while (lineas.next()) {
        const TColumnasGrupo& cuentas = comprobante.CuentasGrupo(lineas.value(tGrupoId));
        const auto bone = cuentas.find(QStringLiteral("CTA_INV_BONE"));
        const TFilaTraslado fila{.cuentas = &cuentas,
                                 .ctaDb = lineas.value(tCtaDb),
                                 .grupo = TextoColumna(lineas, tGrupo),
                                 .costo = std::fabs(lineas.isNull(tCostoU) ? 0.0 : lineas.asDouble(tCostoU)),
                                 .devuelto = TextoColumna(lineas, tReintegrado) == u"S" && bone != cuentas.end() &&
                                             !bone->second.isNull()};
        if (!comprobante.Escribir(tabla, fila,
                                  {.terId = comprobante.Tercero(),
                                   .obs = QStringLiteral("Codigo del material ") + TextoColumna(lineas, tCodigo) +
                                          QStringLiteral(" descripcion ") + TextoColumna(lineas, tDesMat),
                                   .cenId = QStringLiteral("1")}))
            return false;
    }
    lineas.close();
    return comprobante.Cerrar();
}

// --- Exit posting ---

enum class Familia { Servicio, Baja, Tenencia, Venta, Ninguna };

Familia familiaDe(const QString& tipoSal) {
    if (tipoSal == u"ES")
        return Familia::Servicio;
    if (tipoSal == u"PV")
        return Familia::Venta;
    if (tipoSal == u"LS" || tipoSal == u"CO")
        return Familia::Tenencia;
    for (const char* baja : {"BJ", "TR", "HU", "PE", "DO", "RE", "TF", "SB", "AJ"})
        if (tipoSal == QLatin1String(baja))
            return Familia::Baja;
    return Familia::Ninguna;
}

QString blanco(const QVariant& v) {
    return v.isNull() ? QString() : v.toString().trimmed();
}

// What the posting of an exit reads once from its header and the settings.
struct TSalidaAsiento {
    QString tipoSal;
    Familia familia = Familia::Ninguna;
    QString mesDocumento;
    QVariant bodega; // the warehouse service (GAF_SERBODEGA)
    QVariant fecha;  // the document's date when posting, null when reversing
    bool implementacion = false;
    bool costoHistorico = false; // GMANCOSTOHISTBAJA: a write-off keeps its purchase value
};

TSalidaAsiento leerSalida(const TAsiento& a) {
    TGlobalC& global = a.Global();
    const QString tipoSal = blanco(a.Encabezado(QStringLiteral("TIPOSAL")));
    return {.tipoSal = tipoSal,
            .familia = familiaDe(tipoSal),
            .mesDocumento = blanco(a.Encabezado(QStringLiteral("MES"))),
            .bodega =
                global.BuscarCampo(global.LeeVariable(QStringLiteral("GAF_SERBODEGA")), QStringLiteral("SERVICIO"),
                                   QStringLiteral("SERVICIOID"), QStringLiteral("CODSERVI")),
            .fecha = a.Asentar() ? a.Encabezado(QStringLiteral("FECHA")) : QVariant(),
            .implementacion = blanco(a.Encabezado(QStringLiteral("IMPLEMENTACION"))) == u"S",
            .costoHistorico = global.LeeVariable(QStringLiteral("GMANCOSTOHISTBAJA")) == u"S"};
}

// The months of the working year whose depreciation the posting zeroes for every asset of the
// document, the voucher and the disposal values counting them at zero: from the posting month to
// the document's month (the closing row "13" belonging to the last one), never before the first.
TDepreciacionAnulada depreciacionAnulada(const TAsiento& a, const TSalidaAsiento& s) {
    const TRangoAsiento& r = a.Rango();
    const int mes = s.mesDocumento.toInt();
    const QString hasta = mes >= 12 ? QStringLiteral("13") : QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
    return {.ano = r.ano, .desde = r.mes, .hasta = std::max(hasta, r.mes)};
}

// --- The marks of the lines ---

// The lines' accounted mark (an excluded asset's line is not accounted; with a tenure, neither one
// received in leasing), returned mark and the origin values of their balance rows, each line
// written once with all its marks; a mark that fails keeps what the line had.
void marcarLineas(TAsiento& a, const TSalidaAsiento& s) {
    const bool conTenencia = s.tipoSal == u"ES" || s.tipoSal == u"LS" || s.tipoSal == u"CO";
    const QString excluido =
        QStringLiteral("EXISTS (SELECT 1 FROM MATERIAL M WHERE M.MATID = DE.MATID AND M.FECEXCLUSION IS NOT NULL)");
    std::vector<TMarcaLinea> marcas;
    if (conTenencia)
        marcas.push_back({.columna = QStringLiteral("CONTABILIZADO"),
                          .expresion = QStringLiteral("IIF(") + excluido +
                                       QStringLiteral(", 'N', (SELECT IIF(S.LEASING = 'RL', 'N', 'S') FROM "
                                                      "SALAJUSTES S WHERE S.MATID = DE.MATID AND S.ANO = ? AND "
                                                      "S.MES = ?))"),
                          .valores = {a.Rango().ano, a.Rango().mes}});
    else
        marcas.push_back({.columna = QStringLiteral("CONTABILIZADO"),
                          .expresion = QStringLiteral("IIF(") + excluido + QStringLiteral(", 'N', 'S')")});
    marcas.push_back(TAsiento::MarcaReintegrado());
    for (TMarcaLinea& m : a.MarcasOrigen({{"RESPONS", "RESPONSABLE"},
                                          {"ORIGEN", "SERVICIOID"},
                                          {"ORIGENGC", "GCMATID"},
                                          {"UBICACIONORGID", "UBICACIONID"}}))
        marcas.push_back(std::move(m));
    if (s.familia == Familia::Tenencia)
        marcas.push_back(a.MarcasOrigen({{"LEASING", "LEASING"}}).front());
    a.MarcarLineas(marcas);
}

// The document's assets, each once.
std::vector<QVariant> activosDocumento(TAsiento& a) {
    db::Statement& q = a.Sentencia(QStringLiteral("SELECT MATID FROM DETRANSA WHERE TRANSAID = ? GROUP BY MATID"));
    q.bind(a.Transaid());
    q.execute(a.Transaccion());
    std::vector<QVariant> matids;
    while (q.next())
        matids.push_back(q.value(0));
    q.close();
    return matids;
}

// One line of the exit whose asset has a row of the working period.
struct TLineaAsiento {
    QVariant detransaId, origen, respons, matId, ubicacion, ubicacionOrg, leasing;
    double valorComp = 0;
    bool principal = false;
    bool excluido = false;
};

std::vector<TLineaAsiento> lineasAsiento(TAsiento& a) {
    db::Statement& q = a.Sentencia(
        QStringLiteral("SELECT D.DETRANSAID, D.ORIGEN, D.RESPONS, D.MATID, D.UBICACIONID, D.UBICACIONORGID, "
                       "S.VALORCOMP, D.LEASING, M.PRINCIPAL, M.FECEXCLUSION FROM DETRANSA D "
                       "JOIN SALAJUSTES S ON S.MATID = D.MATID AND S.ANO = ? AND S.MES = ? "
                       "JOIN MATERIAL M ON M.MATID = D.MATID WHERE D.TRANSAID = ? ORDER BY D.DETRANSAID"));
    q.bind(a.Rango().ano, a.Rango().mes, a.Transaid());
    q.execute(a.Transaccion());
    std::vector<TLineaAsiento> lista;
    while (q.next())
        lista.push_back({.detransaId = q.value(0),
                         .origen = q.value(1),
                         .respons = q.value(2),
                         .matId = q.value(3),
                         .ubicacion = q.value(4),
                         .ubicacionOrg = q.value(5),
                         .leasing = q.value(7),
                         .valorComp = q.isNull(6) ? 0.0 : q.asDouble(6),
                         .principal = TextoColumna(q, 8) == u"S",
                         .excluido = !q.isNull(9)});
    q.close();
    return lista;
}

// --- The voucher of each kind ---

using TGeneradorSalida = bool (*)(const TGLobalAC&, db::Transaction&, const QString& transaId, bool asentar,
                                  bool interactivo, const TDepreciacionAnulada& anulada);

// The builder of the kind's voucher: the first row of the kind (any kind where none is named) whose
// condition holds; a row without a builder writes no voucher.
struct TComprobanteTipo {
    TPorNombre porNombre{};
    const char* tipoSal = nullptr;
    bool (*cuando)(const TAsiento&) = nullptr;
    TGeneradorSalida generador = nullptr;
};

const TComprobanteTipo kComprobantesTipo[] = {
    // Into service, unless the exit was imported or the company is private.
    {.tipoSal = "ES",
     .cuando =
         [](const TAsiento& a) {
             return blanco(a.Encabezado(QStringLiteral("IMPORTADO"))) != u"S" &&
                    a.Global().LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA")) != u"P";
         },
     .generador =
         [](const TGLobalAC& ac, db::Transaction& tr, const QString& t, bool asentar, bool interactivo,
            const TDepreciacionAnulada&) { return ac.GenerarComprobanteSalidaServicio(tr, t, asentar, interactivo); }},
    {.tipoSal = "ES"},
    {.tipoSal = "RE",
     .generador =
         [](const TGLobalAC& ac, db::Transaction& tr, const QString& t, bool asentar, bool interactivo,
            const TDepreciacionAnulada& anulada) {
             return ac.GenerarComprobanteSalidaResponsabilidad(tr, t, asentar, interactivo, anulada);
         }},
    // Comodato on the memorandum accounts when GENTREGACOMOCTAORD says so.
    {.tipoSal = "CO",
     .cuando = [](const TAsiento& a) { return a.Global().LeeVariable(QStringLiteral("GENTREGACOMOCTAORD")) == u"S"; },
     .generador =
         [](const TGLobalAC& ac, db::Transaction& tr, const QString& t, bool asentar, bool interactivo,
            const TDepreciacionAnulada& anulada) {
             return ac.GenerarComprobanteSalidaComodato(tr, t, asentar, interactivo, anulada);
         }},
    {.tipoSal = "PV",
     .generador =
         [](const TGLobalAC& ac, db::Transaction& tr, const QString& t, bool asentar, bool interactivo,
            const TDepreciacionAnulada&) { return ac.GenerarComprobanteSalidaVenta(tr, t, asentar, interactivo); }},
    {.generador =
         [](const TGLobalAC& ac, db::Transaction& tr, const QString& t, bool asentar, bool interactivo,
            const TDepreciacionAnulada& anulada) {
             return ac.GenerarComprobanteSalida(tr, t, asentar, interactivo, anulada);
         }},
};

TGeneradorSalida generadorDe(const TAsiento& a, const QString& tipoSal) {
    for (const TComprobanteTipo& c : kComprobantesTipo)
        if ((!c.tipoSal || tipoSal == QLatin1String(c.tipoSal)) && (!c.cuando || c.cuando(a)))
            return c.generador;
    return nullptr;
}

// --- The balance rows and the assets ---

// The SET list of the balance rows of one line: the fixed assignments, then service, responsible
// and location where given (a blank one is not written), with their values in order.
struct TAsignaciones {
    QStringList columnas;
    QVariantList valores;
    void fija(const QString& asignacion) { columnas << asignacion; }
    void valor(const QString& columna, const QVariant& v) {
        if (blanco(v).isEmpty())
            return;
        columnas << columna + QStringLiteral(" = ?");
        valores << v;
    }
    QString texto() const { return columnas.join(QStringLiteral(", ")); }
};

// What one line's writes go by: the service, responsible and location its balance rows get (the
// destination and receiver when posting, the line's origin values back when reversing).
struct TDestinoSalida {
    QVariant servicio, responsable, ubicacion;
    bool sinServicio() const { return blanco(servicio).isEmpty(); }
};

// The writes of an exit's lines, in the posting's transaction.
class TEscrituraSalida {
public:
    TEscrituraSalida(const TGLobalAC& motor, TAsiento& a, const TSalidaAsiento& s) : m_motor(motor), m_a(a), m_s(s) {}

    TDestinoSalida Destino(const TLineaAsiento& l) const {
        const bool asentar = m_a.Asentar();
        return {.servicio = asentar ? m_a.Encabezado(QStringLiteral("DESTINO")) : l.origen,
                .responsable = asentar ? m_a.Encabezado(QStringLiteral("RECIBE")) : l.respons,
                .ubicacion = asentar ? l.ubicacion : l.ubicacionOrg};
    }

    // Posting moves to the destination; a reversal whose line recorded no service writes all but it.
    bool Escribe(const TDestinoSalida& d) const {
        return !(m_a.Asentar() && d.sinServicio() &&
                 (m_s.familia == Familia::Servicio || m_s.familia == Familia::Baja));
    }

    // The kind's writes of one line; the write-offs leave their assets for DarDeBaja.
    void Linea(const TLineaAsiento& l, const TDestinoSalida& d) {
        switch (m_s.familia) {
        case Familia::Servicio:
            Filas(l, d, m_a.Asentar() ? QStringLiteral("S") : QStringLiteral("N"));
            if (l.principal)
                Componentes(l, d);
            m_a.EjecutarSentencia(QStringLiteral("UPDATE MATERIAL SET EXISTENCIA = 1 WHERE MATID = ?"), {l.matId});
            break;
        case Familia::Baja:
            Filas(l, d);
            m_bajas.push_back(l);
            break;
        case Familia::Tenencia:
            Tenencia(l, d);
            break;
        case Familia::Venta:
            m_a.EjecutarSentencia(QStringLiteral("UPDATE MATERIAL SET FEC_BAJA = ? WHERE MATID = ?"),
                                  {m_s.fecha, l.matId});
            Filas(l, d);
            break;
        case Familia::Ninguna:
            break;
        }
    }

    // The written-off assets: their date and disposal value (the purchase value, or the net value
    // read once for all of them after their depreciation was zeroed), their confirmation at the
    // system's implementation, the donation's and the traspaso's dates.
    void DarDeBaja() {
        if (m_bajas.empty())
            return;
        const bool asentar = m_a.Asentar();
        std::map<int, double> netos;
        if (asentar && !m_s.costoHistorico)
            netos = m_motor.CostoNetoActivosDocumento(m_a.Transaccion(), m_s.mesDocumento, m_a.Transaid());
        QString sql = QStringLiteral("UPDATE MATERIAL SET FEC_BAJA = ?, BAJA_VAL = ?");
        if (m_s.implementacion)
            sql += asentar ? QStringLiteral(", CONFIRMABAJA = 'S'") : QStringLiteral(", CONFIRMABAJA = 'N'");
        const bool donacion = m_s.tipoSal == u"DO";
        if (donacion)
            sql += QStringLiteral(", FEC_DONA = ?");
        sql += QStringLiteral(" WHERE MATID = ?");
        for (const TLineaAsiento& l : m_bajas) {
            QVariant valor;
            if (asentar)
                valor = m_s.costoHistorico ? l.valorComp : netos[l.matId.toInt()];
            QVariantList valores{m_s.fecha, valor};
            if (donacion)
                valores << m_s.fecha;
            valores << l.matId;
            m_a.EjecutarSentencia(sql, valores);
            if (m_s.tipoSal == u"TR")
                m_a.EjecutarSentencia(QStringLiteral("UPDATE MATERIAL SET FECTRASPASO = ? WHERE MATID = ?"),
                                      {m_s.fecha, l.matId});
        }
    }

    // The rows of the working period on of the assets no line's writes reached get their
    // depreciation zeroed.
    void AnularRestantes(const std::vector<QVariant>& matids) {
        for (const QVariant& matid : matids) {
            const int id = matid.toInt();
            if (!m_anuladosLocal.contains(id))
                m_a.ActualizarRango(QStringLiteral("SALAJUSTES"), QStringLiteral("DEPRECIACION = 0"), {}, matid);
            if (!m_anuladosNiif.contains(id))
                m_a.ActualizarRango(QStringLiteral("SALAJUSTESNIIF"), QStringLiteral("DEPRECIACION = 0"), {}, matid);
        }
    }

private:
    // Both books' rows of the line's asset, each written once: the later depreciation zeroed, the
    // service, the in-service mark when given, the responsible, and the location in the local book.
    void Filas(const TLineaAsiento& l, const TDestinoSalida& d, const QString& enServicio = {}) {
        for (const bool niif : {false, true}) {
            TAsignaciones s;
            s.fija(QStringLiteral("DEPRECIACION = 0"));
            s.valor(QStringLiteral("SERVICIOID"), d.servicio);
            if (!enServicio.isEmpty())
                s.fija(QStringLiteral("ENSERVICIO = '") + enServicio + u'\'');
            s.valor(QStringLiteral("RESPONSABLE"), d.responsable);
            if (!niif)
                s.valor(QStringLiteral("UBICACIONID"), d.ubicacion);
            m_a.ActualizarRango(niif ? QStringLiteral("SALAJUSTESNIIF") : QStringLiteral("SALAJUSTES"), s.texto(),
                                s.valores, l.matId);
            (niif ? m_anuladosNiif : m_anuladosLocal).insert(l.matId.toInt());
        }
    }

    // Into service: the principal asset's components move with it, their depreciation kept. The
    // components of all the document's assets are read once, with the first principal's.
    void Componentes(const TLineaAsiento& l, const TDestinoSalida& d) {
        if (!m_componentes) {
            m_componentes.emplace();
            db::Statement& c =
                m_a.Sentencia(QStringLiteral("SELECT C.MATIDCOMP, C.MATID FROM (SELECT DISTINCT MATID FROM DETRANSA "
                                             "WHERE TRANSAID = ?) L JOIN MATERIALSELF C ON C.MATIDCOMP = L.MATID"));
            c.bind(m_a.Transaid());
            c.execute(m_a.Transaccion());
            while (c.next())
                m_componentes->emplace(c.asInt(0), c.value(1));
            c.close();
        }
        const QString enServicio = m_a.Asentar() ? QStringLiteral("S") : QStringLiteral("N");
        const auto [desde, hasta] = m_componentes->equal_range(l.matId.toInt());
        for (auto it = desde; it != hasta; ++it) {
            const QVariant& componente = it->second;
            TAsignaciones s, n;
            for (TAsignaciones* t : {&s, &n}) {
                t->valor(QStringLiteral("SERVICIOID"), d.servicio);
                t->fija(QStringLiteral("ENSERVICIO = '") + enServicio + u'\'');
                t->valor(QStringLiteral("RESPONSABLE"), d.responsable);
            }
            s.valor(QStringLiteral("UBICACIONID"), d.ubicacion);
            m_a.ActualizarRango(QStringLiteral("SALAJUSTES"), s.texto(), s.valores, componente);
            m_a.ActualizarRango(QStringLiteral("SALAJUSTESNIIF"), n.texto(), n.valores, componente);
        }
    }

    // Posting gives the asset in leasing or comodato; reversal puts back the tenure it had. Only the
    // local book's rows change; comodato also moves the accumulated values, kept for the reversal.
    void Tenencia(const TLineaAsiento& l, const TDestinoSalida& d) {
        const bool asentar = m_a.Asentar();
        const QVariant leasing =
            asentar ? QVariant(m_s.tipoSal == u"LS" ? QStringLiteral("EL") : QStringLiteral("EC")) : l.leasing;
        const QString enServicio =
            !d.sinServicio() && blanco(d.servicio) == blanco(m_s.bodega) ? QStringLiteral("N") : QStringLiteral("S");
        TAsignaciones s;
        s.fija(QStringLiteral("DEPRECIACION = 0"));
        s.columnas << QStringLiteral("LEASING = ?");
        s.valores << leasing;
        s.valor(QStringLiteral("SERVICIOID"), d.servicio);
        if (!d.sinServicio())
            s.fija(QStringLiteral("ENSERVICIO = '") + enServicio + u'\'');
        s.valor(QStringLiteral("RESPONSABLE"), d.responsable);
        m_a.ActualizarRango(QStringLiteral("SALAJUSTES"), s.texto(), s.valores, l.matId);
        m_anuladosLocal.insert(l.matId.toInt());
        if (m_s.tipoSal != u"CO")
            return;
        if (asentar) {
            // The values the second statement replaces are kept for the reversal.
            const TRangoAsiento& r = m_a.Rango();
            db::Statement& guardar = m_a.Sentencia(QStringLiteral("INSERT INTO DETRANSASALDOS (DETRANSAID, ANO, MES, "
                                                                  "AUMENTO, DISMINUCION) SELECT ?, ANO, MES, AUMENTO, "
                                                                  "DISMINUCION FROM SALAJUSTES WHERE MATID = ? AND ") +
                                                   r.Condicion());
            guardar.set(0, l.detransaId);
            guardar.set(1, l.matId);
            r.Enlazar(guardar, 2);
            guardar.execute(m_a.Transaccion());
            m_a.ActualizarRango(QStringLiteral("SALAJUSTES"),
                                QStringLiteral("DEPRECIACION = -COALESCE(SADEPRECIACION, 0), AUMENTO = "
                                               "-(COALESCE(SAAUMENTO, 0) + COALESCE(AUMENTO, 0)), DISMINUCION = "
                                               "-(COALESCE(SADISMINUCION, 0) + COALESCE(DISMINUCION, 0))"),
                                {}, l.matId);
        } else {
            db::Statement& restaurar = m_a.Sentencia(
                QStringLiteral("MERGE INTO SALAJUSTES S USING (SELECT ANO, MES, AUMENTO, DISMINUCION FROM "
                               "DETRANSASALDOS WHERE DETRANSAID = ?) G ON S.MATID = ? AND S.ANO = G.ANO AND "
                               "S.MES = G.MES WHEN MATCHED THEN UPDATE SET S.DEPRECIACION = 0, S.AUMENTO = "
                               "G.AUMENTO, S.DISMINUCION = G.DISMINUCION"));
            restaurar.bind(l.detransaId, l.matId);
            restaurar.execute(m_a.Transaccion());
            m_a.EjecutarSentencia(QStringLiteral("DELETE FROM DETRANSASALDOS WHERE DETRANSAID = ?"), {l.detransaId});
        }
    }

    const TGLobalAC& m_motor;
    TAsiento& m_a;
    const TSalidaAsiento& m_s;
    std::vector<TLineaAsiento> m_bajas;
    // The components of the document's assets by their principal, once read.
    std::optional<std::multimap<int, QVariant>> m_componentes;
    // The assets whose rows of each book the lines' writes zeroed.
    std::set<int> m_anuladosLocal, m_anuladosNiif;
};

// The exit's posting on the state module it works on and the engine whose checks, vouchers, net
// values and movement summary it calls.
class TAsentarSalida {
public:
    TAsentarSalida(TGlobalC& global, const TGLobalAC& motor) noexcept : m_global(global), m_motor(motor) {}

    // See TGLobalAC::AsentarSalida, joined to the posting `llamador` when given.
    bool Asentar(const TAsiento* llamador, const QString& transaid, bool asentar, bool interactivo) const;

private:
    // The posting's work inside its transaction, once the integration's connection is there.
    TResultadoAsiento Cuerpo(TAsiento& a) const;

    TGlobalC& m_global;
    const TGLobalAC& m_motor;
};

bool TAsentarSalida::Asentar(const TAsiento* llamador, const QString& transaid, bool asentar, bool interactivo) const {
    TGlobalC& global = m_global;
    TDatosC& datos = global.Datos();
    // The posting spans the accounting database when the integration is on: without it nothing is
    // written.
    if (global.LeeVariable(QStringLiteral("GAF_INTEGRACONTA")) == u"S" && !datos.BDContable.isOpen()) {
        global.ConectarContable();
        global.ContaConectada = datos.BDContable.isOpen();
        if (!datos.BDContable.isOpen()) {
            interaction::service().error(QStringLiteral(" No Fue Posible Conectar A La Base De Datos Contable"));
            return false;
        }
    }
    TAsiento asiento(global, QStringLiteral("SA"), transaid, asentar, interactivo, true);
    if (llamador)
        asiento.UnirA(*llamador);
    return Completado(asiento.Ejecutar([&](TAsiento& a) {
        try {
            return Cuerpo(a);
        } catch (const db::Error& e) {
            if (const std::optional<TResultadoAsiento> r = a.FallarPorOtro(e))
                return *r;
            a.CerrarProgreso();
            interaction::service().error(QStringLiteral("No Se Pudo Asentar La Sálida Por ") + e.message());
            return TResultadoAsiento::Fallido;
        }
    }));
}

TResultadoAsiento TAsentarSalida::Cuerpo(TAsiento& a) const {
    const QString& transaid = a.Transaid();
    const bool asentar = a.Asentar();
    if (m_motor.ValidarSalidaDelTipo(a.Contexto(), transaid, a.Encabezado(QStringLiteral("TIPOSAL")).toString(),
                                     asentar, a.Interactivo()))
        return TResultadoAsiento::Rechazado;
    if (!a.TerceroActivo(a.Encabezado(QStringLiteral("RECIBE"))))
        return TResultadoAsiento::Rechazado;
    const TSalidaAsiento salida = leerSalida(a);
    TEscrituraSalida escritura(m_motor, a, salida);

    // Posting: the lines' marks, the document's origin the warehouse service, and the assets whose
    // depreciation from the posting month on is zeroed. Their rows are written once, after the
    // voucher, which counts that depreciation at zero meanwhile.
    std::vector<QVariant> matids;
    TDepreciacionAnulada anulada;
    if (asentar) {
        marcarLineas(a, salida);
        a.EjecutarSentencia(QStringLiteral("UPDATE TRANSA SET ORIGEN = ? WHERE TRANSAID = ?"),
                            {salida.bodega, transaid});
        matids = activosDocumento(a);
        anulada = depreciacionAnulada(a, salida);
    }
    m_motor.ActualizarCostoTotal(a.Transaccion(), transaid);

    const std::vector<TLineaAsiento> lista = lineasAsiento(a);
    const QString asentando = QStringLiteral("Asentando Salida");
    const int pasos = static_cast<int>(lista.size()) + 2;
    a.Progreso(asentando, asentando, pasos);

    // The voucher of the kind, written or removed inside the posting's transaction.
    const bool conLineas = std::any_of(lista.begin(), lista.end(), [](const TLineaAsiento& l) { return !l.excluido; });
    if (a.ConContable() && conLineas) {
        a.Avanzar(QStringLiteral("Generando Comprobante"));
        if (const TGeneradorSalida generador = generadorDe(a, salida.tipoSal)) {
            if (!generador(m_motor, a.Transaccion(), transaid, asentar, a.Interactivo(), anulada)) {
                a.CerrarProgreso();
                return TResultadoAsiento::Rechazado;
            }
            // The builder's own window took the progress over: the posting's comes back where it was.
            a.CerrarProgreso();
            a.Progreso(asentando, QStringLiteral("Generando Comprobante"), pasos);
            a.Avanzar();
        }
    }
    a.Avanzar(asentando);

    for (const TLineaAsiento& l : lista) {
        a.Avanzar();
        const TDestinoSalida destino = escritura.Destino(l);
        if (escritura.Escribe(destino))
            escritura.Linea(l, destino);
    }
    escritura.DarDeBaja();
    escritura.AnularRestantes(matids);

    a.Avanzar(); // before the movement summary shows its own window
    a.CerrarProgreso();
    a.MarcarConMovimientos(m_motor);
    return TResultadoAsiento::Completado;
}

} // namespace

bool TMotorSalida::GenerarComprobanteSalidaVenta(db::Transaction& transaccion, const QString& transaId, bool asentar,
                                                 bool interactivo) const {
    return comprobanteTraslado(Estado(), transaccion, transaId, asentar, interactivo, true);
}

bool TMotorSalida::GenerarComprobanteSalidaServicio(db::Transaction& transaccion, const QString& transaId, bool asentar,
                                                    bool interactivo) const {
    return comprobanteTraslado(Estado(), transaccion, transaId, asentar, interactivo, false);
}

bool TMotorSalida::AsentarSalida(const QString& transaid, bool asentar, bool interactivo) const {
    return TAsentarSalida(Estado(), Frente()).Asentar(nullptr, transaid, asentar, interactivo);
}

bool TMotorSalida::AsentarSalidaEn(const TAsiento* llamador, const QString& transaid, bool asentar,
                                   bool interactivo) const {
    return TAsentarSalida(Estado(), Frente()).Asentar(llamador, transaid, asentar, interactivo);
}
