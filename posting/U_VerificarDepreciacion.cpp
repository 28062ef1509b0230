// The check before the month is locked: no depreciable asset may have been left at zero.

#include "posting/U_GlobalAC.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/Service.h"
#include "posting/U_SeleccionDepreciacion.h"

namespace {

// The check of the month's depreciation on the state module given; see
// TGLobalAC::VerificarDepreciacionCalculada.
bool VerificarDepreciacionCalculadaEn(TGlobalC& global) {
    interaction::Service& ui = interaction::service();
    // A true result means the check did not pass, so an unset service and a warnings file that
    // will not open return true just as a found asset does. Only a search that ran and found
    // nothing ends in false.
    if (global.LeeVariable(QStringLiteral("GAF_SERBODEGA")).isEmpty()) {
        ui.warning(QStringLiteral("Debe Parametrizar Un Servicio/Bodega En Configuración-Generales"));
        return true;
    }
    const TMesDepreciacion mes = MesDepreciacion(global);
    if (!global.AbrirAdvertencias()) {
        ui.warning(QStringLiteral("No se puede generar el Archivo de temporal"));
        return true;
    }
    global.HayAdvertencias = false;

    const bool soloEnServicio = global.LeeVariable(QStringLiteral("GNCALCULARDEPRE")) == u"S";
    TSeleccionDepreciacion s(mes);
    // COALESCE makes a null depreciation count as zero, so a month that was never calculated is
    // caught like one calculated as 0.
    s.donde(QStringLiteral("S.ANO = ? AND S.MES = ? AND COALESCE(S.DEPRECIACION, 0) = 0"), {mes.ano, mes.mesTexto})
        .codigoYExistencia()
        .sinComodato(QStringLiteral("S"));
    // Type P also demands a purchase date before siguienteMes and reads the service state from the
    // month's own row, S.ENSERVICIO; the other types judge it by the service the asset is assigned
    // to.
    if (global.LeeVariable(QStringLiteral("GAF_GTIPOEMPRESA")) == u"P") {
        s.donde(QStringLiteral("M.FECCOMPRA < ?"), {mes.siguienteMes});
        if (soloEnServicio)
            s.donde(QStringLiteral("S.ENSERVICIO = 'S'"));
    } else if (soloEnServicio) {
        // The defaults keep an asset with no service in the check: its null SERVICIOID becomes -1,
        // which differs from mes.bodega unless that is -1 too, and its missing BODEGA cannot equal
        // S. Assets in mes.bodega or in a service marked S drop out.
        s.donde(QStringLiteral("COALESCE(S.SERVICIOID, -1) <> ? AND COALESCE(SV.BODEGA, '') <> 'S'"), {mes.bodega});
    }
    s.primerPeriodo()
        .sinBaja()
        .donde(QStringLiteral("(M.FEC_DEPRE IS NULL OR M.FEC_DEPRE >= ?) AND (M.FECEXCLUSION IS NULL OR "
                              "M.FECEXCLUSION >= ?)"),
               {mes.siguienteMes, mes.siguienteMes})
        .donde(QStringLiteral("S.VUTIL <> 0 AND S.VALORCOMP <> 0 AND COALESCE(M.PRINCIPAL, '') = '' AND "
                              "COALESCE(S.BIEN_VTA, '') <> 'S'"))
        // A reactivation that covers the month gives the asset its month in one amount.
        .donde(QStringLiteral("NOT EXISTS (SELECT 1 FROM TRANSA T JOIN DETRANSA D ON D.TRANSAID = T.TRANSAID WHERE "
                              "D.MATID = M.MATID AND T.TIPOMOV = 'RB' AND T.FECHASENTAD IS NOT NULL AND T.FECHA > ? "
                              "AND COALESCE(D.FEC_BAJAANT, T.FECHA) < ?)"),
               {mes.primerDia, mes.siguienteMes});
    std::vector<TActivoSeleccionado> activos;
    {
        // The block ends the read transaction before the warnings are written; activos is declared
        // outside it so that the rows outlive the transaction.
        db::Transaction lectura(global.Datos().BDActual, db::Isolation::ReadCommitted, true);
        activos = SeleccionarActivos(lectura,
                                     QStringLiteral("SALAJUSTES S JOIN MATERIAL M ON M.MATID = S.MATID LEFT JOIN "
                                                    "SERVICIO SV ON SV.SERVICIOID = S.SERVICIOID"),
                                     s);
        lectura.commit();
    }
    for (const TActivoSeleccionado& a : activos)
        global.EscribirAdvertencia(QStringLiteral("Material codigo: ") + a.codigo +
                                   QStringLiteral(" no se le ha calculado depreciacion"));
    // Runs even when no asset was found, so an empty result also reaches the call that pairs with
    // AbrirAdvertencias.
    global.TerminarAdvertencias(QStringLiteral("Se han producido Advertencias"));
    return !activos.empty();
}

} // namespace

bool TMotorVerificacionDepreciacion::VerificarDepreciacionCalculada() const {
    return VerificarDepreciacionCalculadaEn(Estado());
}
