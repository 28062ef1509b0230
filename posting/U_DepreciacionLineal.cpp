#include "posting/U_DepreciacionLineal.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "posting/U_Asentamiento.h"
#include "posting/U_GlobalAC.h"
#include "posting/U_SeleccionDepreciacion.h"

namespace {

const QString kStraightLine = QStringLiteral("COALESCE(M.TIPODEPRE, '') IN ('', '1')");
// The balance row S is of a straight-line asset.
const QString kFilaDeLineaRecta =
    QStringLiteral(" AND EXISTS (SELECT 1 FROM MATERIAL M WHERE M.MATID = S.MATID AND ") + kStraightLine + u')';

class TCorridaDepreciacion {
public:
    TCorridaDepreciacion(TGlobalC& global, db::Transaction& transaccion, const TGLobalAC& motor,
                         const TMesDepreciacion& mes, QStringList& auditoria)
        : m_global(global), m_tr(transaccion), m_motor(motor), m_mes(mes), m_auditoria(auditoria) {}

    // The book's fully-depreciated marks within the month, of the straight-line assets.
    void limpiarMarcas(const QString& marca) {
        db::Statement q(m_tr.attachment(), QStringLiteral("UPDATE MATERIAL M SET M.") + marca +
                                               QStringLiteral(" = NULL WHERE M.") + marca +
                                               QStringLiteral(" >= ? AND M.") + marca + QStringLiteral(" < ? AND ") +
                                               kStraightLine);
        q.bind(m_mes.primerDia, m_mes.siguienteMes);
        q.execute(m_tr);
    }

    // The later months' depreciation of the straight-line assets, and the month's too with
    // `conElMes`, the opening rows left as they are.
    void limpiarDepreciacion(const QString& tabla, bool conElMes) {
        const TRangoAsiento desde{m_mes.ano, m_mes.mesTexto};
        db::Statement q(m_tr.attachment(), QStringLiteral("UPDATE ") + tabla +
                                               QStringLiteral(" S SET S.DEPRECIACION = 0 WHERE S.DEPRECIACION <> 0 "
                                                              "AND ") +
                                               desde.Condicion(QStringLiteral("S"), conElMes) + kFilaDeLineaRecta);
        desde.Enlazar(q, 0);
        q.execute(m_tr);
    }

    // The local book of a private company: its month's rows with the assets it calculates.
    const std::vector<TActivoSeleccionado>& leerLocalPrivada(TLibroCorrida& libro) {
        TSeleccionDepreciacion s(m_mes);
        s.codigoYExistencia()
            .primerPeriodo()
            .sinBaja()
            .marcaDesdeElMes(QStringLiteral("FEC_DEPRE"))
            .exclusionPosterior(QStringLiteral("S"))
            .sinComodato(QStringLiteral("S"))
            .lineal();
        return libro.leer(QStringLiteral("S"), QString(), s);
    }

    // The second book: its month's rows with the assets it calculates, those with a local row of
    // the month (of the same service in a state-owned company).
    const std::vector<TActivoSeleccionado>& leerNIIF(TLibroCorrida& libro, bool privada) {
        TSeleccionDepreciacion s(m_mes);
        s.donde(QStringLiteral("S.MATID IS NOT NULL"));
        if (privada)
            s.existencia();
        else
            s.donde(QStringLiteral("SV.SERVICIOID IS NOT NULL")).codigoYExistencia();
        s.primerPeriodo().sinBaja().marcaDesdeElMes(QStringLiteral("FEC_DEPRENIIF"));
        if (privada)
            s.exclusionPosterior(QStringLiteral("N")).sinComodato(QStringLiteral("N"));
        else
            s.donde(QStringLiteral("S.ENSERVICIO = 'S'"))
                .exclusionFueraDeBodega(QStringLiteral("S"), QStringLiteral("SV"), QStringLiteral("N"))
                .sinComodato(QStringLiteral("S"));
        s.lineal();
        const QString uniones =
            privada ? QStringLiteral(" LEFT JOIN SALAJUSTES S ON S.MATID = N.MATID AND S.ANO = N.ANO AND S.MES = N.MES")
                    : QStringLiteral(" LEFT JOIN SERVICIO SV ON SV.SERVICIOID = N.SERVICIOID LEFT JOIN SALAJUSTES S ON "
                                     "S.MATID = N.MATID AND S.ANO = N.ANO AND S.MES = N.MES AND S.SERVICIOID = "
                                     "N.SERVICIOID");
        return libro.leer(QStringLiteral("N"), uniones, s, !privada);
    }

    // One book's calculation of the list it read, with its progress.
    void calcular(TLibroCorrida& libro, const QString& mensaje, const std::vector<TActivoSeleccionado>& lista,
                  const QSet<int>& refrescados) {
        interaction::ProgressRun progreso(mensaje, QString(), static_cast<int>(lista.size()));
        TOpcionesCalculo opciones;
        opciones.avance = [&](std::size_t i) { progreso.step(lista[i].codigo); };
        opciones.mesLimpio = true;
        libro.calcular(m_global, m_motor, m_auditoria, opciones, refrescados);
    }

private:
    TGlobalC& m_global;
    db::Transaction& m_tr;
    const TGLobalAC& m_motor;
    const TMesDepreciacion& m_mes;
    QStringList& m_auditoria;
};

QSet<int> claves(const std::vector<TActivoSeleccionado>& lista) {
    QSet<int> c;
    c.reserve(static_cast<int>(lista.size()));
    for (const TActivoSeleccionado& a : lista)
        c.insert(a.activo.matId);
    return c;
}

} // namespace

void DepreciacionLineal(TGlobalC& global, TGLobalAC& motor) {
    global.DepreciarCostoNeto = global.LeeVariable(QStringLiteral("GDEPCOSTONETO")) == u"S";
    const std::optional<TMesDepreciacion> mes = ValidarMesDepreciacion(global, motor);
    if (!mes)
        return;
    interaction::Service& ui = interaction::service();
    const QString tipo = global.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA"));
    const bool privada = tipo == u"P";
    const bool conNIIF = privada || tipo == u"E";
    const QString nombreNIIF = privada ? QStringLiteral("NIIF") : QStringLiteral("NICSP");
    const QString calculando = QStringLiteral("Calculando depreciación bienes");
    QStringList auditoria;
    try {
        db::Transaction transaccion(global.Datos().BDActual, global.Transaccion2);
        TCorridaDepreciacion corrida(global, transaccion, motor, *mes, auditoria);
        corrida.limpiarMarcas(QStringLiteral("FEC_DEPRE"));
        // The month and the later months of the straight-line assets start from nothing. The
        // later months are cleared at once; a month's row that a book's calculation writes is
        // cleared by that write. The local book of a company that is not private is cleared by
        // its own calculation.
        if (privada)
            corrida.limpiarDepreciacion(QStringLiteral("SALAJUSTES"), false);
        if (tipo != u"O")
            corrida.limpiarDepreciacion(QStringLiteral("SALAJUSTESNIIF"), !conNIIF);
        // Each book's month is read once, with the assets it calculates; both are read before
        // either is calculated, since each asset calculated in a book has the accumulated columns
        // of both books refreshed.
        std::optional<TLibroCorrida> libroLocal;
        std::vector<TActivoSeleccionado> local;
        if (privada) {
            libroLocal.emplace(transaccion, TCalculador::ActivoP, mes->ano, mes->mes);
            local = corrida.leerLocalPrivada(*libroLocal);
        } else {
            motor.CalcularDepreciacionLineal(transaccion, QStringLiteral("0"), auditoria);
        }
        std::optional<TLibroCorrida> libroNIIF;
        std::vector<TActivoSeleccionado> niif;
        if (conNIIF) {
            corrida.limpiarMarcas(QStringLiteral("FEC_DEPRENIIF"));
            libroNIIF.emplace(transaccion, privada ? TCalculador::ActivoNIIFP : TCalculador::ActivoNIIF, mes->ano,
                              mes->mes);
            niif = corrida.leerNIIF(*libroNIIF, privada);
        }
        QSet<int> refrescados = claves(local);
        refrescados.unite(claves(niif));
        if (privada)
            corrida.calcular(*libroLocal, calculando + QStringLiteral("..."), local, refrescados);
        else if (conNIIF)
            libroNIIF->refrescarLocales(refrescados);
        if (conNIIF)
            corrida.calcular(*libroNIIF, calculando + u' ' + nombreNIIF + QStringLiteral("..."), niif, refrescados);
        transaccion.commit();
    } catch (const db::Error& e) {
        ui.error(e.message());
        return;
    }
    motor.NombreNIIF = nombreNIIF;
    motor.GrabarAuditoria(auditoria);
    global.GrabarLog(QString(),
                     QStringLiteral("Calcular Depreciación de ") + global.MesTrabajo + u'/' + global.AnoTrabajo);
    ui.information(QStringLiteral("Operación Exitosa!!"));
}
