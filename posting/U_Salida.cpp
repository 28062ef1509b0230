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

// One line of the exit whose asset has a row of the working period.
struct TLineaAsiento {
    QVariant detransaId, origen, respons, matId, ubicacion, ubicacionOrg, leasing;
    double valorComp = 0;
    bool principal = false;
    bool excluido = false;
};

QString blanco(const QVariant& v) {
    return v.isNull() ? QString() : v.toString().trimmed();
}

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

} // namespace

bool TGLobalAC::GenerarComprobanteSalidaVenta(db::Transaction& transaccion, const QString& transaId, bool asentar,
                                              bool interactivo) const {
    return comprobanteTraslado(Estado(), transaccion, transaId, asentar, interactivo, true);
}

bool TGLobalAC::GenerarComprobanteSalidaServicio(db::Transaction& transaccion, const QString& transaId, bool asentar,
                                                 bool interactivo) const {
    return comprobanteTraslado(Estado(), transaccion, transaId, asentar, interactivo, false);
}

bool TGLobalAC::AsentarSalida(const QString& transaid, bool asentar, bool interactivo) const {
    return AsentarSalidaEn(nullptr, transaid, asentar, interactivo);
}

bool TGLobalAC::AsentarSalidaEn(const TAsiento* llamador, const QString& transaid, bool asentar,
                                bool interactivo) const {
    TGlobalC& global = Estado();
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
            return CuerpoSalida(a);
        } catch (const db::Error& e) {
            if (const std::optional<TResultadoAsiento> r = a.FallarPorOtro(e))
                return *r;
            a.CerrarProgreso();
            interaction::service().error(QStringLiteral("No Se Pudo Asentar La Sálida Por ") + e.message());
            return TResultadoAsiento::Fallido;
        }
    }));
}

TResultadoAsiento TGLobalAC::CuerpoSalida(TAsiento& a) const {
    TGlobalC& global = a.Global();
    const QString& transaid = a.Transaid();
    const bool asentar = a.Asentar();
    db::Transaction& tr = a.Transaccion();
    const auto ejecutar = [&](const QString& sql, const QVariantList& valores) {
        db::Statement& q = a.Sentencia(sql);
        for (int i = 0; i < valores.size(); ++i)
            q.set(i, valores.at(i));
        q.execute(tr);
    };
    if (ValidarSalida(a.Contexto(), transaid, asentar, a.Interactivo()))
        return TResultadoAsiento::Rechazado;
    if (!a.TerceroActivo(a.Encabezado(QStringLiteral("RECIBE"))))
        return TResultadoAsiento::Rechazado;

    const QString tipoSal = blanco(a.Encabezado(QStringLiteral("TIPOSAL")));
    const Familia familia = familiaDe(tipoSal);
    const QString mes = a.Rango().mes;
    const QString mesDocumento = blanco(a.Encabezado(QStringLiteral("MES")));
    const int ano = a.Rango().ano;
    const QVariant bodega =
        global.BuscarCampo(global.LeeVariable(QStringLiteral("GAF_SERBODEGA")), QStringLiteral("SERVICIO"),
                           QStringLiteral("SERVICIOID"), QStringLiteral("CODSERVI"));
    // The assets whose later depreciation the posting zeroes, and those whose rows of each book
    // the line's own writes zero.
    std::vector<QVariant> matids;
    std::set<int> anuladosLocal, anuladosNiif;
    if (asentar) { // with the origin service of the document and of its lines' locations
        const bool conTenencia = tipoSal == u"ES" || tipoSal == u"LS" || tipoSal == u"CO";
        const QString excluido =
            QStringLiteral("EXISTS (SELECT 1 FROM MATERIAL M WHERE M.MATID = DE.MATID AND M.FECEXCLUSION IS NOT NULL)");
        // Each line written once with all its marks; a mark that fails keeps what the line had.
        std::vector<TMarcaLinea> marcas;
        if (conTenencia)
            marcas.push_back({.columna = QStringLiteral("CONTABILIZADO"),
                              .expresion = QStringLiteral("IIF(") + excluido +
                                           QStringLiteral(", 'N', (SELECT IIF(S.LEASING = 'RL', 'N', 'S') FROM "
                                                          "SALAJUSTES S WHERE S.MATID = DE.MATID AND S.ANO = ? AND "
                                                          "S.MES = ?))"),
                              .valores = {ano, mes}});
        else
            marcas.push_back({.columna = QStringLiteral("CONTABILIZADO"),
                              .expresion = QStringLiteral("IIF(") + excluido + QStringLiteral(", 'N', 'S')")});
        marcas.push_back(TAsiento::MarcaReintegrado());
        for (TMarcaLinea& m : a.MarcasOrigen({{"RESPONS", "RESPONSABLE"},
                                              {"ORIGEN", "SERVICIOID"},
                                              {"ORIGENGC", "GCMATID"},
                                              {"UBICACIONORGID", "UBICACIONID"}}))
            marcas.push_back(std::move(m));
        if (familia == Familia::Tenencia)
            marcas.push_back(a.MarcasOrigen({{"LEASING", "LEASING"}}).front());
        a.MarcarLineas(marcas);
        ejecutar(QStringLiteral("UPDATE TRANSA SET ORIGEN = ? WHERE TRANSAID = ?"), {bodega, transaid});
        db::Statement activos(a.Empresa(),
                              QStringLiteral("SELECT MATID FROM DETRANSA WHERE TRANSAID = ? GROUP BY MATID"));
        activos.bind(transaid);
        activos.execute(tr);
        while (activos.next())
            matids.push_back(activos.value(0));
        activos.close();
        // Only the rows the voucher and the disposal values read are zeroed now; the line's own
        // writes below zero the later ones with the rest of what they write.
        for (const QVariant& matid : matids)
            a.AnularDepreciacionHasta(matid, mesDocumento);
    }
    ActualizarCostoTotal(tr, transaid);

    std::vector<TLineaAsiento> lista;
    {
        db::Statement q(
            a.Empresa(),
            QStringLiteral("SELECT D.DETRANSAID, D.ORIGEN, D.RESPONS, D.MATID, D.UBICACIONID, D.UBICACIONORGID, "
                           "S.VALORCOMP, D.LEASING, M.PRINCIPAL, M.FECEXCLUSION FROM DETRANSA D "
                           "JOIN SALAJUSTES S ON S.MATID = D.MATID AND S.ANO = ? AND S.MES = ? "
                           "JOIN MATERIAL M ON M.MATID = D.MATID WHERE D.TRANSAID = ? ORDER BY D.DETRANSAID"));
        q.bind(ano, mes, transaid);
        q.execute(tr);
        while (q.next())
            lista.push_back({q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5), q.value(7),
                             q.isNull(6) ? 0.0 : q.asDouble(6), TextoColumna(q, 8) == u"S", !q.isNull(9)});
    }
    const QString asentando = QStringLiteral("Asentando Salida");
    a.Progreso(asentando, asentando, static_cast<int>(lista.size()) + 2);

    // The voucher of the kind, written or removed inside the posting's transaction.
    const bool conLineas = std::any_of(lista.begin(), lista.end(), [](const TLineaAsiento& l) { return !l.excluido; });
    if (a.ConContable() && conLineas) {
        a.Avanzar(QStringLiteral("Generando Comprobante"));
        using TGenerador = bool (TGLobalAC::*)(db::Transaction&, const QString&, bool, bool) const;
        TGenerador generador = &TGLobalAC::GenerarComprobanteSalida;
        if (tipoSal == u"ES")
            generador = blanco(a.Encabezado(QStringLiteral("IMPORTADO"))) != u"S" &&
                                global.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA")) != u"P"
                            ? &TGLobalAC::GenerarComprobanteSalidaServicio
                            : nullptr;
        else if (tipoSal == u"RE")
            generador = &TGLobalAC::GenerarComprobanteSalidaResponsabilidad;
        else if (tipoSal == u"CO" && global.LeeVariable(QStringLiteral("GENTREGACOMOCTAORD")) == u"S")
            generador = &TGLobalAC::GenerarComprobanteSalidaComodato;
        else if (tipoSal == u"PV")
            generador = &TGLobalAC::GenerarComprobanteSalidaVenta;
        if (generador) {
            if (!(this->*generador)(tr, transaid, asentar, a.Interactivo())) {
                a.CerrarProgreso();
                return TResultadoAsiento::Rechazado;
            }
            // The builder's own window took the progress over: the posting's comes back where it was.
            a.CerrarProgreso();
            a.Progreso(asentando, QStringLiteral("Generando Comprobante"), static_cast<int>(lista.size()) + 2);
            a.Avanzar();
        }
    }
    a.Avanzar(asentando);

    const QVariant fecha = asentar ? a.Encabezado(QStringLiteral("FECHA")) : QVariant();
    const bool implementacion = blanco(a.Encabezado(QStringLiteral("IMPLEMENTACION"))) == u"S";
    const bool costoHistorico = global.LeeVariable(QStringLiteral("GMANCOSTOHISTBAJA")) == u"S";
    // The disposal values, read for all the lines at once after their later depreciation was zeroed.
    std::map<int, double> netos;
    if (asentar && familia == Familia::Baja && !costoHistorico)
        netos = CostoNetoActivosDocumento(tr, mesDocumento, transaid);
    for (const TLineaAsiento& l : lista) {
        const QVariant servicio = asentar ? a.Encabezado(QStringLiteral("DESTINO")) : l.origen;
        const QVariant responsable = asentar ? a.Encabezado(QStringLiteral("RECIBE")) : l.respons;
        const QVariant ubicacion = asentar ? l.ubicacion : l.ubicacionOrg;
        a.Avanzar();
        const bool sinServicio = blanco(servicio).isEmpty();
        // Posting moves to the destination; a reversal whose line recorded no service writes all but it.
        if (asentar && sinServicio && (familia == Familia::Servicio || familia == Familia::Baja))
            continue;
        const auto filas = [&](bool enServicio, const QString& valorEnServicio, bool conUbicacion, bool niif) {
            TAsignaciones s;
            s.fija(QStringLiteral("DEPRECIACION = 0"));
            s.valor(QStringLiteral("SERVICIOID"), servicio);
            if (enServicio)
                s.fija(QStringLiteral("ENSERVICIO = '") + valorEnServicio + u'\'');
            s.valor(QStringLiteral("RESPONSABLE"), responsable);
            if (conUbicacion)
                s.valor(QStringLiteral("UBICACIONID"), ubicacion);
            a.ActualizarRango(QStringLiteral("SALAJUSTES"), s.texto(), s.valores, l.matId);
            anuladosLocal.insert(l.matId.toInt());
            if (niif) {
                TAsignaciones n;
                n.fija(QStringLiteral("DEPRECIACION = 0"));
                n.valor(QStringLiteral("SERVICIOID"), servicio);
                if (enServicio)
                    n.fija(QStringLiteral("ENSERVICIO = '") + valorEnServicio + u'\'');
                n.valor(QStringLiteral("RESPONSABLE"), responsable);
                a.ActualizarRango(QStringLiteral("SALAJUSTESNIIF"), n.texto(), n.valores, l.matId);
                anuladosNiif.insert(l.matId.toInt());
            }
        };
        switch (familia) {
        case Familia::Servicio: {
            const QString enServicio = asentar ? QStringLiteral("S") : QStringLiteral("N");
            filas(true, enServicio, true, true);
            if (l.principal) {
                db::Statement& c = a.Sentencia(QStringLiteral("SELECT MATID FROM MATERIALSELF WHERE MATIDCOMP = ?"));
                c.bind(l.matId);
                c.execute(tr);
                std::vector<QVariant> componentes;
                while (c.next())
                    componentes.push_back(c.value(0));
                c.close();
                for (const QVariant& componente : componentes) {
                    TAsignaciones s, n;
                    for (TAsignaciones* t : {&s, &n}) {
                        t->valor(QStringLiteral("SERVICIOID"), servicio);
                        t->fija(QStringLiteral("ENSERVICIO = '") + enServicio + u'\'');
                        t->valor(QStringLiteral("RESPONSABLE"), responsable);
                    }
                    s.valor(QStringLiteral("UBICACIONID"), ubicacion);
                    a.ActualizarRango(QStringLiteral("SALAJUSTES"), s.texto(), s.valores, componente);
                    a.ActualizarRango(QStringLiteral("SALAJUSTESNIIF"), n.texto(), n.valores, componente);
                }
            }
            ejecutar(QStringLiteral("UPDATE MATERIAL SET EXISTENCIA = 1 WHERE MATID = ?"), {l.matId});
            break;
        }
        case Familia::Baja: {
            filas(false, {}, true, true);
            QVariant valor;
            if (asentar)
                valor = costoHistorico ? l.valorComp : netos[l.matId.toInt()];
            QString sql = QStringLiteral("UPDATE MATERIAL SET FEC_BAJA = ?, BAJA_VAL = ?");
            QVariantList valores{fecha, valor};
            if (implementacion)
                sql += asentar ? QStringLiteral(", CONFIRMABAJA = 'S'") : QStringLiteral(", CONFIRMABAJA = 'N'");
            if (tipoSal == u"DO") {
                sql += QStringLiteral(", FEC_DONA = ?");
                valores << fecha;
            }
            valores << l.matId;
            ejecutar(sql + QStringLiteral(" WHERE MATID = ?"), valores);
            if (tipoSal == u"TR")
                ejecutar(QStringLiteral("UPDATE MATERIAL SET FECTRASPASO = ? WHERE MATID = ?"), {fecha, l.matId});
            break;
        }
        case Familia::Tenencia: {
            // Posting gives the asset in leasing or comodato; reversal puts back the tenure it had.
            const QVariant leasing =
                asentar ? QVariant(tipoSal == u"LS" ? QStringLiteral("EL") : QStringLiteral("EC")) : l.leasing;
            const QString enServicio =
                !sinServicio && blanco(servicio) == blanco(bodega) ? QStringLiteral("N") : QStringLiteral("S");
            TAsignaciones s;
            s.fija(QStringLiteral("DEPRECIACION = 0"));
            s.columnas << QStringLiteral("LEASING = ?");
            s.valores << leasing;
            s.valor(QStringLiteral("SERVICIOID"), servicio);
            if (!sinServicio)
                s.fija(QStringLiteral("ENSERVICIO = '") + enServicio + u'\'');
            s.valor(QStringLiteral("RESPONSABLE"), responsable);
            a.ActualizarRango(QStringLiteral("SALAJUSTES"), s.texto(), s.valores, l.matId);
            anuladosLocal.insert(l.matId.toInt());
            if (tipoSal != u"CO")
                break;
            const TRangoAsiento& r = a.Rango();
            if (asentar) {
                // The values the second statement replaces are kept for the reversal.
                db::Statement& guardar =
                    a.Sentencia(QStringLiteral("INSERT INTO DETRANSASALDOS (DETRANSAID, ANO, MES, "
                                               "AUMENTO, DISMINUCION) SELECT ?, ANO, MES, AUMENTO, "
                                               "DISMINUCION FROM SALAJUSTES WHERE MATID = ? AND ") +
                                r.Condicion());
                guardar.set(0, l.detransaId);
                guardar.set(1, l.matId);
                r.Enlazar(guardar, 2);
                guardar.execute(tr);
                a.ActualizarRango(QStringLiteral("SALAJUSTES"),
                                  QStringLiteral("DEPRECIACION = -COALESCE(SADEPRECIACION, 0), AUMENTO = "
                                                 "-(COALESCE(SAAUMENTO, 0) + COALESCE(AUMENTO, 0)), DISMINUCION = "
                                                 "-(COALESCE(SADISMINUCION, 0) + COALESCE(DISMINUCION, 0))"),
                                  {}, l.matId);
            } else {
                db::Statement& restaurar = a.Sentencia(
                    QStringLiteral("MERGE INTO SALAJUSTES S USING (SELECT ANO, MES, AUMENTO, DISMINUCION FROM "
                                   "DETRANSASALDOS WHERE DETRANSAID = ?) G ON S.MATID = ? AND S.ANO = G.ANO AND "
                                   "S.MES = G.MES WHEN MATCHED THEN UPDATE SET S.DEPRECIACION = 0, S.AUMENTO = "
                                   "G.AUMENTO, S.DISMINUCION = G.DISMINUCION"));
                restaurar.bind(l.detransaId, l.matId);
                restaurar.execute(tr);
                ejecutar(QStringLiteral("DELETE FROM DETRANSASALDOS WHERE DETRANSAID = ?"), {l.detransaId});
            }
            break;
        }
        case Familia::Venta:
            ejecutar(QStringLiteral("UPDATE MATERIAL SET FEC_BAJA = ? WHERE MATID = ?"), {fecha, l.matId});
            filas(false, {}, true, true);
            break;
        case Familia::Ninguna:
            break;
        }
    }

    // The later rows no line's writes reached.
    for (const QVariant& matid : matids) {
        if (!anuladosLocal.contains(matid.toInt()))
            a.AnularDepreciacionDespues(matid, mesDocumento);
        if (!anuladosNiif.contains(matid.toInt()))
            a.ActualizarRango(QStringLiteral("SALAJUSTESNIIF"), QStringLiteral("DEPRECIACION = 0"), {}, matid);
    }

    a.Avanzar(); // before the movement summary shows its own window
    a.CerrarProgreso();
    if (asentar) {
        a.MarcarAsentado();
        a.MovimientosImputacion(*this);
    } else {
        a.MovimientosImputacion(*this);
        ejecutar(QStringLiteral("UPDATE DETRANSA SET CONTABILIZADO = NULL WHERE TRANSAID = ?"), {transaid});
        a.MarcarAsentado();
    }
    return TResultadoAsiento::Completado;
}
