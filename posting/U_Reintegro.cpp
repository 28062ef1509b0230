// Return to the warehouse (RE): the assets of the document come back from their services into the
// document's warehouse, out of service, under the receiver, ending any leasing or loan for use they
// were delivered under; the voucher "CC" moves their value and, for a delivered asset, its
// accumulated depreciation to the accounts of owned assets in the warehouse.
#include "posting/U_GlobalAC.h"
#include "posting/U_PasosValor.h"

#include "app/U_DatosC.h"
#include "app/U_EstadoAsiento.h"
#include "app/U_GlobalC.h"
#include "app/U_Lib.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "posting/U_Asentamiento.h"
#include "posting/U_Comprobante.h"

#include <cmath>
#include <optional>
#include <vector>

namespace {

const QString Reintegro = QStringLiteral("CC");

bool DelLeasing(const QString& t) {
    return t == u"L" || t == u"EL";
}
bool DelComodato(const QString& t) {
    return t == u"C" || t == u"EC";
}
// A tenure the return ends: delivered in leasing or in loan for use (not received).
bool TenenciaEntregada(const QString& t) {
    return !t.isEmpty() && t != u"RL" && t != u"RC";
}

// One line of the return with its asset's balance row of the posting month.
struct TLineaReintegro {
    QVariant detransaId, matId, costoU, origen, respons, vutil, vutilAnt, costoUAnt, ubicacionId, ubicacionOrgId,
        depreciacion;
    QString codigo;
    QString marcaLinea; // the tenure the line saved
    QString marcaSaldo; // the tenure of the balance row
    bool conSaldo = false;
    bool dadoDeBaja = false;
};

std::vector<TLineaReintegro> LineasReintegro(TAsiento& a) {
    db::Statement q(a.Empresa(),
                    QStringLiteral("SELECT D.DETRANSAID, D.MATID, M.CODIGO, D.COSTOU, D.ORIGEN, D.RESPONS, D.LEASING, "
                                   "S.LEASING, D.VUTIL, D.VUTILANT, D.COSTOUANT, D.UBICACIONID, D.UBICACIONORGID, "
                                   "D.DEPRECIACION, S.MATID, M.FEC_BAJA FROM DETRANSA D JOIN MATERIAL M ON M.MATID = "
                                   "D.MATID LEFT JOIN SALAJUSTES S ON S.MATID = D.MATID AND S.ANO = ? AND S.MES = ? "
                                   "WHERE D.TRANSAID = ? ORDER BY D.DETRANSAID"));
    q.bind(a.Rango().ano, a.Rango().mes, a.Transaid());
    q.execute(a.Transaccion());
    std::vector<TLineaReintegro> lineas;
    while (q.next()) {
        TLineaReintegro l;
        l.detransaId = q.value(0);
        l.matId = q.value(1);
        l.codigo = TextoColumna(q, 2);
        l.costoU = q.value(3);
        l.origen = q.value(4);
        l.respons = q.value(5);
        l.marcaLinea = TextoColumna(q, 6);
        l.marcaSaldo = TextoColumna(q, 7);
        l.vutil = q.value(8);
        l.vutilAnt = q.value(9);
        l.costoUAnt = q.value(10);
        l.ubicacionId = q.value(11);
        l.ubicacionOrgId = q.value(12);
        l.depreciacion = q.value(13);
        l.conSaldo = !q.isNull(14);
        l.dadoDeBaja = !q.isNull(15);
        lineas.push_back(std::move(l));
    }
    return lineas;
}

// The balance-row assignments of one line and their values, in the order they are bound.
struct TCambioSaldo {
    QString asignaciones;
    QVariantList valores;
    void Agregar(const char* asignacion, const QVariantList& v = {}) {
        asignaciones += QLatin1String(asignacion);
        valores += v;
    }
};

TCambioSaldo CambioAsentar(const TLineaReintegro& l, const QVariant& destino, const QVariant& recibe) {
    TCambioSaldo c;
    c.Agregar("SERVICIOID = ?, ENSERVICIO = 'N'", {destino});
    if (!recibe.isNull())
        c.Agregar(", RESPONSABLE = ?", {recibe});
    const bool ec = l.marcaSaldo == u"EC";
    if (TenenciaEntregada(l.marcaSaldo)) {
        c.Agregar(", LEASING = NULL, RECLASIFICADEPRE = COALESCE(SADEPRECIACION, 0) + COALESCE(DEPRECIACION, 0)");
        if (ec)
            c.Agregar(", VUTIL = ?", {l.vutil});
    }
    if (!l.ubicacionId.isNull())
        c.Agregar(", UBICACIONID = ?", {l.ubicacionId});
    if (ec && !l.depreciacion.isNull())
        c.Agregar(", AJUSTEADEP = ?", {l.depreciacion});
    if (ec)
        c.Agregar(", VALORCOMP = ?", {l.costoU});
    return c;
}

// The reversal gives back what the line saved at posting; a tenure the posting left as it was
// (none, or received) is left as it is.
TCambioSaldo CambioReversar(const TLineaReintegro& l) {
    TCambioSaldo c;
    c.Agregar("SERVICIOID = ?, ENSERVICIO = 'S'", {l.origen});
    if (!l.respons.isNull())
        c.Agregar(", RESPONSABLE = ?", {l.respons});
    const bool ec = l.marcaLinea == u"EC";
    if (TenenciaEntregada(l.marcaLinea)) {
        c.Agregar(", LEASING = ?, RECLASIFICADEPRE = 0", {l.marcaLinea});
        if (ec)
            c.Agregar(", VUTIL = ?", {l.vutilAnt});
    }
    if (!l.ubicacionOrgId.isNull())
        c.Agregar(", UBICACIONID = ?", {l.ubicacionOrgId});
    if (ec)
        c.Agregar(", AJUSTEADEP = 0, VALORCOMP = ?", {l.costoUAnt});
    return c;
}

// The values of the lines before the return, from their assets and balance rows of the
// posting month, inside the posting's transaction.
void GuardarValoresLineas(TAsiento& a) {
    const QVariantList conMes{a.Rango().mes, a.Rango().ano, a.Transaid()};
    // Only the lines that end up with "S" enter the voucher; a line without a balance row gets null.
    a.EjecutarSentencia(
        QStringLiteral("UPDATE DETRANSA DE SET DE.CONTABILIZADO = (SELECT IIF(M.FECEXCLUSION IS NOT NULL OR "
                       "TRIM(S.LEASING) IN ('RL', 'RC'), 'N', 'S') FROM MATERIAL M JOIN SALAJUSTES S ON S.MATID = "
                       "M.MATID AND S.MES = ? AND S.ANO = ? WHERE M.MATID = DE.MATID) WHERE DE.TRANSAID = ?"),
        conMes);
    a.ValoresOrigen({{"RESPONS", "RESPONSABLE"}, {"LEASING", "LEASING"}, {"ORIGENGC", "GCMATID"}});
    a.EjecutarSentencia(
        QStringLiteral("UPDATE DETRANSA DE SET DE.REINTEGRADO = (SELECT M.REINTEGRADO FROM MATERIAL M WHERE "
                       "M.MATID = DE.MATID) WHERE DE.TRANSAID = ?"),
        {a.Transaid()});
    a.EjecutarSentencia(
        QStringLiteral("UPDATE DETRANSA DE SET DE.COSTOUANT = COALESCE((SELECT S.VALORCOMP FROM SALAJUSTES S "
                       "WHERE S.MATID = DE.MATID AND S.MES = ? AND S.ANO = ?), 0) WHERE DE.TRANSAID = ?"),
        conMes);
    // The location the asset leaves is recorded with the posting, so that the reversal gives back
    // the one it really had.
    a.ValoresOrigen({{"VUTILANT", "VUTIL"}, {"ORIGEN", "SERVICIOID"}, {"UBICACIONORGID", "UBICACIONID"}});
}

// The voucher's line of the document with its asset, balance row and group.
enum ColumnaVoucher {
    vMarca,
    vCostoU,
    vDepreciacion,
    vValorComp,
    vCodigo,
    vDesMat,
    vAjuste,
    vGrupoId,
    vGrupo,
};

const char* const LineasComprobante =
    "SELECT D.LEASING, D.COSTOU, COALESCE(S.SADEPRECIACION, 0) + COALESCE(S.DEPRECIACION, 0), M.VALORCOMP, M.CODIGO, "
    "M.DESMAT, COALESCE(M.AJUSTEXINF, 0), S.GCMATID, G.CODIGO "
    "FROM DETRANSA D JOIN MATERIAL M ON M.MATID = D.MATID "
    "JOIN SALAJUSTES S ON S.MATID = D.MATID AND S.ANO = ? AND S.MES = ? LEFT JOIN GCMAT G ON G.GCMATID = S.GCMATID "
    "WHERE D.TRANSAID = ? AND D.CONTABILIZADO = 'S' AND M.FECEXCLUSION IS NULL ORDER BY D.DETRANSAID";

// A line of the return as its tables read it.
struct TFilaReintegro {
    const TColumnasGrupo* cuentas = nullptr;
    QString grupo;
    double costo = 0;          // absolute
    double depreciacion = 0;   // absolute, to the end of the working month
    double ajuste = 0;         // absolute
    double valorComp = 0;      // absolute, to cents
    bool noExplotados = false; // the group has the warehouse account of the assets not exploited

    QVariant Cuenta(const char* columna) const { return CuentaDeGrupo(*cuentas, columna); }
    QString Grupo() const { return grupo; }
};
using TLineaVale = TLineaTabla<TFilaReintegro>;
using TTablaReintegro = TTablaComprobante<TFilaReintegro>;

double costo(const TFilaReintegro& f) {
    return f.costo;
}
double depreciacion(const TFilaReintegro& f) {
    return f.depreciacion;
}
double ajuste(const TFilaReintegro& f) {
    return f.ajuste;
}
double valorComp(const TFilaReintegro& f) {
    return f.valorComp;
}
bool nuncaReintegro(const TFilaReintegro&) {
    return false;
}
// The warehouse the asset returns to: the one of the assets not exploited when the group has it.
const char* bodega(const TFilaReintegro& f) {
    return f.noExplotados ? "CTA_INV_BONE" : "CTA_INV_BO";
}

TLineaVale linea(const char* columna, TLado lado, double (*importe)(const TFilaReintegro&), const char* falta,
                 const QString& noExiste) {
    return {
        .columna = columna, .lado = lado, .importe = importe, .falta = QString::fromUtf8(falta), .noExiste = noExiste};
}
TLineaVale requerida(TLineaVale l) {
    l.escribir = nuncaReintegro;
    return l;
}

// The cost back into the warehouse against the tenure's account, and for an asset in leasing or
// comodato the depreciation of the month moved back from the tenure's accounts: every account the
// tenure needs set in the group first, in the order given, then looked up in that order; the lines
// follow. A tenure the return does not know has the accounts of the month's depreciation checked
// and no lines: the line is refused.
struct TTablaTenencia {
    TTablaReintegro tabla;
    bool conocida = true;
};
TTablaTenencia tablaReintegro(const QString& t) {
    const TLineaVale almacen =
        linea("CTA_INV_BO", TLado::Debito, costo, "Debe parametrizar la Cuenta de Inventario en Bodega del grupo ",
              QStringLiteral("No Existe la Cuenta de Inventario en Bodega en la Base de Datos Contable "));
    TLineaVale noExplotados = almacen;
    noExplotados.columna = nullptr;
    noExplotados.elegir = bodega;
    noExplotados.noExiste =
        QStringLiteral("No Existe la Cuenta de Inventario en Bodega no Explotados en la Base de Datos Contable ");
    noExplotados.noExisteLote =
        QStringLiteral("No Existe la Cuenta de Inventario en Bodega no explotados en la Base de Datos Contable ");
    if (t.isEmpty())
        return {TTablaReintegro{
            {.faltasPrimero = true,
             .lineas = {requerida(almacen), noExplotados,
                        linea("CTA_INV", TLado::Credito, costo,
                              "Debe parametrizar la Cuenta de Inventario en Servicio del grupo ",
                              QStringLiteral("No Existe la Cuenta de Inventario en Servicio en la Base de Datos "
                                             "Contable "))}}}};
    const bool leasing = DelLeasing(t);
    const char* const faltaMes = "Debe parametrizar la Cuenta de Depreciacion del Mes del grupo ";
    const QString noExiste = QStringLiteral("No Existe la Cuenta en la Base de Datos Contable ");
    const QString leasingNoExiste =
        QStringLiteral("No Existe la Cuenta de Inventario en Servicio Leasing en la Base de Datos Contable ");
    const TLineaVale depeDb = linea("CTA_DEPEDB", TLado::Debito, depreciacion, faltaMes, noExiste);
    const TLineaVale depeCr = linea("CTA_DEPECR", TLado::Credito, depreciacion, faltaMes, noExiste);
    TBloqueTabla<TFilaReintegro> cuentas{
        .faltasPrimero = true,
        .lineas = {requerida(almacen), requerida(noExplotados), requerida(depeDb), requerida(depeCr)}};
    if (!leasing && !DelComodato(t))
        return {{cuentas}, false};
    std::vector<TLineaVale> tenencia;
    if (leasing) {
        const char* const falta = "Debe parametrizar la Cuenta de Depreciacion del Mes Leasing del grupo ";
        tenencia = {linea("CTA_INV_LE", TLado::Credito, costo,
                          "Debe parametrizar la Cuenta de Inventario en Leasing del grupo ", leasingNoExiste),
                    linea("CTA_DEPLDB", TLado::Credito, depreciacion, falta, leasingNoExiste),
                    linea("CTA_DEPLCR", TLado::Debito, depreciacion, falta, leasingNoExiste)};
    } else {
        const char* const falta = "Debe parametrizar la Cuenta de Depreciacion del Mes Comodato del grupo ";
        tenencia = {requerida(linea("CTA_INV_CO", TLado::Debito, costo,
                                    "Debe parametrizar la Cuenta de Inventario en Comodato del grupo ",
                                    QStringLiteral("No Existe la Cuenta de Inventario en Servicio Comodato en la Base "
                                                   "de Datos Contable "))),
                    linea("CTA_INGRESOCOCR", TLado::Credito, costo,
                          "Debe parametrizar la Cuenta de Ingreso Reintegro Comodato del grupo ",
                          QStringLiteral("No Existe la Cuenta de Ingreso Reintegro Comodato en la Base de Datos "
                                         "Contable ")),
                    linea("CTA_DEPCDB", TLado::Credito, depreciacion, falta, leasingNoExiste),
                    linea("CTA_DEPCCR", TLado::Debito, depreciacion, falta, leasingNoExiste)};
    }
    for (const TLineaVale& l : tenencia)
        cuentas.lineas.push_back(requerida(l));
    // The lines, their accounts found above: the cost, the depreciation of the month, the tenure's.
    TBloqueTabla<TFilaReintegro> lineas{.lineas = {noExplotados, tenencia[leasing ? 0 : 1], depeDb, depeCr}};
    for (std::size_t i = leasing ? 1 : 2; i < tenencia.size(); ++i)
        lineas.lineas.push_back(tenencia[i]);
    return {{cuentas, lineas}};
}

// The inflation adjustment moved from the service's accounts to the warehouse's, all four set in
// the group before any is looked up.
const TTablaReintegro& tablaAjuste() {
    static const TTablaReintegro tabla{
        {.faltasPrimero = true,
         .lineas = {
             linea("CTA_AJUSDB", TLado::Credito, ajuste,
                   "Debe parametrizar la Cuenta de Ajuste x Inf. Servicio del grupo ",
                   QStringLiteral("No Existe la Cuenta de Ajuste x Inf. Servicio en la Base de Datos Contable ")),
             linea("CTA_AJUSCR", TLado::Debito, ajuste,
                   "Debe parametrizar la Cuenta de Ajuste x Inf. Servicio del grupo ",
                   QStringLiteral("No Existe la Cuenta de Ajuste x Inf. Servicio en la Base de Datos Contable ")),
             linea("CTA_AJUBDB", TLado::Debito, ajuste,
                   "Debe parametrizar la Cuenta de Ajuste x Inf. Bodega del grupo ",
                   QStringLiteral("No Existe la Cuenta de Ajuste x Inf. Bodega en la Base de Datos Contable ")),
             linea("CTA_AJUBCR", TLado::Credito, ajuste,
                   "Debe parametrizar la Cuenta de Ajuste x Inf. Bodega del grupo ",
                   QStringLiteral("No Existe la Cuenta de Ajuste x Inf. Bodega en la Base de Datos Contable "))}}};
    return tabla;
}

// The comodato's memorandum pair undone, when the comodato was given as memorandum accounts.
const TTablaReintegro& tablaOrdenComodato() {
    static const TTablaReintegro tabla{
        {.lineas = {{.columna = "CTA_INV_CO",
                     .lado = TLado::Credito,
                     .importe = valorComp,
                     .noExiste = QStringLiteral("No Existe la Cuenta de Entrega comodato DB En el Grupo Contable {g} o "
                                                "en la Base de Datos Contable {c}"),
                     .saltos = TSaltos::Siempre},
                    {.columna = "CTA_ORDENTCOCR",
                     .lado = TLado::Debito,
                     .importe = valorComp,
                     .noExiste = QStringLiteral(" No Existe la Cuenta de Entrega comodato CR En el Grupo Contable o en "
                                                "la Base de Datos Contable "),
                     .saltos = TSaltos::Siempre}}}};
    return tabla;
}

// The return's voucher "CC" in the posting's context (see TGLobalAC), with the inflation adjustment's
// lines when the engine keeps it.
bool comprobanteReintegro(const TContextoAsiento& c, const QString& transaId, bool asentar, bool interactivo,
                          bool ajustexInflacion) {
    TEstadoAsiento& estado = c.estado;
    if (estado.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA")) == u"P") {
        estado.MarcarAdvertencias(true);
        return true;
    }
    if (!asentar)
        return RemoverComprobante(estado, c.transaccion, Reintegro, transaId);

    TComprobante comprobante(estado, c.transaccion,
                             {.codComp = Reintegro,
                              .textoFijo = QStringLiteral("Reintegro desde Dozaviv Izuvi Numero "),
                              .reglasTercero = {.servicio = false, .receptorNitTri = true}},
                             interactivo);
    if (!comprobante.Abrir(transaId))
        return false;
    const bool ordenComodato = estado.LeeVariable(QStringLiteral("GENTREGACOMOCTAORD")) == u"S";
    std::map<QString, TTablaTenencia> tablas; // by tenure

    db::Statement lineas(estado.Datos().BDActual, QString::fromLatin1(LineasComprobante));
    lineas.bind(estado.AnoDeTrabajo(), estado.PeriodoActual(), transaId);
    lineas.execute(c.transaccion);
    while (lineas.next()) {
        const QString t = TextoColumna(lineas, vMarca);
        auto tabla = tablas.find(t);
        if (tabla == tablas.end())
            tabla = tablas.emplace(t, tablaReintegro(t)).first;
        const TColumnasGrupo& cuentas = comprobante.CuentasGrupo(lineas.value(vGrupoId));
        const auto noExplotados = cuentas.find(QStringLiteral("CTA_INV_BONE"));
        const TFilaReintegro fila{
            .cuentas = &cuentas,
            .grupo = TextoColumna(lineas, vGrupo),
            .costo = std::fabs(lineas.isNull(vCostoU) ? 0.0 : lineas.asDouble(vCostoU)),
            .depreciacion = std::fabs(lineas.asDouble(vDepreciacion)),
            .ajuste = std::fabs(lineas.asDouble(vAjuste)),
            .valorComp = TLib::Redondear(QStringLiteral("2"),
                                         lineas.isNull(vValorComp) ? 0.0 : std::fabs(lineas.asDouble(vValorComp))),
            .noExplotados =
                noExplotados != cuentas.end() && !comprobante.CodigoEmpresa(noExplotados->second).isEmpty()};
        const TDestinoLinea destino{.terId = comprobante.Tercero(),
                                    .obs = QStringLiteral("Codigo del material ") + TextoColumna(lineas, vCodigo) +
                                           QStringLiteral(" descripcion ") + TextoColumna(lineas, vDesMat),
                                    .cenId = QStringLiteral("1")};
        if (!comprobante.Escribir(tabla->second.tabla, fila, destino) || !tabla->second.conocida)
            return false;
        if (ajustexInflacion && fila.ajuste != 0 && !comprobante.Escribir(tablaAjuste(), fila, destino))
            return false;
        if (DelComodato(t) && ordenComodato && !comprobante.Escribir(tablaOrdenComodato(), fila, destino))
            return false;
    }
    lineas.close();
    return comprobante.Cerrar();
}

// TGLobalAC::AsentarReintegro on the state module given, with the engine's checks and its voucher's
// inflation-adjustment switch.
bool AsentarReintegroEn(TGlobalC& global, const TGLobalAC& motor, const QString& transaid, bool asentar,
                        bool interactivo) {
    TAsiento asiento(global, QStringLiteral("RE"), transaid, asentar, interactivo, true);
    return NoCompletado(asiento.Ejecutar([&](TAsiento& a) {
        if (!a.AbrirAdvertencias())
            return TResultadoAsiento::Rechazado;
        if (motor.ValidarReintegro(a.Contexto(), transaid, asentar, interactivo))
            return TResultadoAsiento::Rechazado;
        const QVariant destino = a.Encabezado(QStringLiteral("DESTINO"));
        const QVariant recibe = a.Encabezado(QStringLiteral("RECIBE"));
        if (asentar && !a.TerceroActivo(recibe))
            return TResultadoAsiento::Rechazado;
        if (asentar)
            GuardarValoresLineas(a);
        const std::vector<TLineaReintegro> lineas = LineasReintegro(a);

        // Every line must be movable before anything is written or removed.
        for (const TLineaReintegro& l : lineas) {
            if (!l.conSaldo)
                return a.Error(QStringLiteral("El Activo ") + l.codigo +
                                   QStringLiteral(" no tiene saldos en el periodo. No se puede ") + a.Accion(),
                               TResultadoAsiento::Rechazado);
            if ((asentar ? destino : l.origen).isNull())
                return a.Error(QStringLiteral("El Activo ") + l.codigo +
                                   QStringLiteral(" no tiene Servicio. No se puede ") + a.Accion(),
                               TResultadoAsiento::Rechazado);
        }
        if (!asentar)
            for (const TLineaReintegro& l : lineas)
                if (l.dadoDeBaja)
                    return a.Error(QStringLiteral("Advertencia al actualizar el Material esta dado de baja : ") +
                                       l.codigo,
                                   TResultadoAsiento::Rechazado);

        a.Progreso(QString(), QStringLiteral("Asentando Reintegro"), static_cast<int>(lineas.size()) + 1);
        // The voucher, when the posting spans the accounting database and a line enters it.
        if (a.ConContable() && a.Global().LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA")) != u"P") {
            bool conVoucher = !asentar;
            if (asentar) {
                db::Statement q(a.Empresa(), QStringLiteral("SELECT COUNT(*) FROM DETRANSA D JOIN MATERIAL M ON "
                                                            "M.MATID = D.MATID WHERE D.TRANSAID = ? AND "
                                                            "D.CONTABILIZADO = 'S' AND M.FECEXCLUSION IS NULL"));
                q.bind(transaid);
                q.execute(a.Transaccion());
                conVoucher = q.next() && q.asInt(0) > 0;
            }
            if (conVoucher) {
                a.Avanzar(QStringLiteral("Generando Comprobante"));
                if (!comprobanteReintegro({global, a.Transaccion()}, transaid, asentar, interactivo,
                                          motor.AjustexInflacion))
                    return TResultadoAsiento::Rechazado;
            }
        }

        db::Statement material(a.Empresa(),
                               QStringLiteral("UPDATE MATERIAL SET EXISTENCIA = 1, REINTEGRADO = ? WHERE MATID = ?"));
        db::Statement marcaLinea(a.Empresa(),
                                 QStringLiteral("UPDATE DETRANSA SET REINTEGRADO = ? WHERE DETRANSAID = ?"));
        db::Statement otroReintegro(a.Empresa(), QStringLiteral("SELECT COUNT(*) FROM DETRANSA D JOIN TRANSA T ON "
                                                                "T.TRANSAID = D.TRANSAID WHERE D.MATID = ? AND "
                                                                "T.TIPOMOV = 'RE' AND T.FECHASENTAD IS NOT NULL AND "
                                                                "T.TRANSAID <> ?"));
        for (const TLineaReintegro& l : lineas) {
            try {
                QString marca = QStringLiteral("S");
                if (!asentar) {
                    otroReintegro.bind(l.matId, transaid);
                    otroReintegro.execute(a.Transaccion());
                    if (!(otroReintegro.next() && otroReintegro.asInt(0) > 0))
                        marca = QStringLiteral("N");
                    otroReintegro.close();
                }
                material.bind(marca, l.matId);
                material.execute(a.Transaccion());
                const TCambioSaldo cambio = asentar ? CambioAsentar(l, destino, recibe) : CambioReversar(l);
                a.ActualizarRango(QStringLiteral("SALAJUSTES"), cambio.asignaciones, cambio.valores, l.matId);
                marcaLinea.bind(marca, l.detransaId);
                marcaLinea.execute(a.Transaccion());
            } catch (const db::Error& e) {
                return a.FallarMaterial(l.codigo, e);
            }
            a.Avanzar();
        }
        a.MarcarConMovimientos(motor);
        return TResultadoAsiento::Completado;
    }));
}

} // namespace

bool TMotorReintegro::GenerarComprobanteReintegro(db::Transaction& transaccion, const QString& transaId, bool asentar,
                                                  bool interactivo) const {
    return comprobanteReintegro({Estado(), transaccion}, transaId, asentar, interactivo, AjustexInflacion);
}

bool TMotorReintegro::AsentarReintegro(const QString& transaid, bool asentar, bool interactivo) const {
    return AsentarReintegroEn(Estado(), Frente(), transaid, asentar, interactivo);
}
