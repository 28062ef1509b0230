/*
 * Brings a company database up to the program's version in a fixed order. ActualizarBaseDatos
 * checks versions, asks for consent, sets generators, repairs old data and columns, runs the
 * structure script, and only then the data fixes, which name columns of the new structure.
 * Procedures and ADMIN's rights follow, and the new version is recorded after them, so a run
 * stopped earlier keeps the old number. The function does not undo finished steps when a later one
 * fails; many statements therefore test whether their work is still needed.
 */
#include "console/U_ActualizarBD.h"

#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Rutas.h"
#include "console/U_ActualizaBase.h"
#include "console/U_LectorScript.h"
#include "platform/db/Attachment.h"
#include "platform/db/Error.h"
#include "platform/files/ReplaceFile.h"
#include "platform/interaction/Service.h"

#include <QFile>

#include <initializer_list>
#include <optional>

namespace {

// A fix whose refusal is passed over.
void guardado(db::Attachment& base, const QString& sql, std::initializer_list<QVariant> valores = {}) {
    // Only database errors are swallowed; any other exception goes on to the caller.
    try {
        base.execute(sql, valores);
    } catch (const db::Error&) {
    }
}

bool vacia(db::Attachment& base, const QString& consulta) {
    // Counts on a null value when no row is found. The queries used with it select the constant 1,
    // so a row that exists never looks like a missing one.
    return base.scalar(consulta).isNull();
}

// A column a probe finds missing is added, with the fill of its rows; true when nothing failed.
bool sonda(db::Attachment& base, const QString& prueba, const QStringList& reparacion) {
    // The error itself is the signal: a query naming an absent column is refused, while an empty
    // table answers without error and counts as in order. Any other database error also leads to
    // the repair, whose own failure is then shown.
    try {
        base.scalar(prueba);
        return true;
    } catch (const db::Error&) {
    }
    try {
        // The order matters: the column has to exist before the next statement can fill it.
        for (const QString& sql : reparacion)
            base.execute(sql);
    } catch (const db::Error& e) {
        interaction::service().error(e.message());
        return false;
    }
    return true;
}

void reparaciones(db::Attachment& base) {
    // Asset codes: the component code joined to the code, unless the code carries it already (as
    // the entry posting writes component assets).
    try {
        // Widening comes first because the joined code can be longer than the old column. Both
        // statements share one try, so if the widening is refused the codes are not joined either.
        if (!ULectorScript::TieneTipo(base, QStringLiteral("MATERIAL"), QStringLiteral("CODIGO"),
                                      QStringLiteral("VARCHAR(40)")))
            base.execute(QStringLiteral("ALTER TABLE MATERIAL ALTER COLUMN CODIGO TYPE VARCHAR(40)"));
        // Code "A100" with component "02" becomes "A100-02" and the component is set to null. With
        // "A100-02" already stored, the last 2 + 1 characters are "-02", so the row is left alone
        // and the suffix is not added twice.
        base.execute(QStringLiteral("UPDATE MATERIAL SET CODIGO = CODIGO || '-' || TRIM(CODIGOCOMP), CODIGOCOMP = NULL "
                                    "WHERE CODIGOCOMP IS NOT NULL AND TRIM(CODIGOCOMP) <> '' "
                                    "AND RIGHT(CODIGO, CHAR_LENGTH(TRIM(CODIGOCOMP)) + 1) <> '-' || TRIM(CODIGOCOMP)"));
    } catch (const db::Error&) {
    }
    guardado(base, QStringLiteral("UPDATE DETRANSA SET COSTOU = 0 WHERE COSTOU IS NULL"));
}

} // namespace

// The checks are chained, so the first repair that fails ends the series, its message already
// shown by sonda. A row dated in March 2009 gets ANO 2009.
bool UActualizarBD::ReparacionesColumnas(db::Attachment& base) {
    return sonda(base, QStringLiteral("SELECT FIRST 1 CODPREFIJO FROM TRANSA"),
                 {QStringLiteral("ALTER TABLE TRANSA ADD CODPREFIJO CHAR(2)"),
                  QStringLiteral("UPDATE TRANSA SET CODPREFIJO = '00' WHERE CODPREFIJO IS NULL")}) &&
           sonda(base, QStringLiteral("SELECT FIRST 1 CODPREFIJO FROM NOVEDAD"),
                 {QStringLiteral("ALTER TABLE NOVEDAD ADD CODPREFIJO CHAR(2)"),
                  QStringLiteral("UPDATE NOVEDAD SET CODPREFIJO = '00' WHERE CODPREFIJO IS NULL")}) &&
           sonda(base, QStringLiteral("SELECT FIRST 1 ANO FROM TRANSA"),
                 {QStringLiteral("ALTER TABLE TRANSA ADD ANO INTEGER"),
                  QStringLiteral("UPDATE TRANSA SET ANO = EXTRACT(YEAR FROM FECHA) WHERE ANO IS NULL")});
}

namespace {

// The structure script: the program's, or the program's followed by the customer's additions.
bool guion(TGlobalC& global) {
    interaction::Service& ui = interaction::service();
    const QString instalacion = global.Rutas.Instalacion();
    const QString cliente = TRutas::Unir(instalacion, QStringLiteral("Especificos/SCRIPZARN.txt"));
    // This script runs alone when the customer has no additions. Otherwise SCRIPZARN.inf and the
    // additions are joined into SCRIPUNI.INF, and that file runs instead.
    QString ruta = TRutas::Unir(instalacion, QStringLiteral("SCRIPTBIENOR.inf"));
    if (QFile::exists(cliente)) {
        const std::optional<QStringList> programa =
            ULectorScript::LineasArchivo(TRutas::Unir(instalacion, QStringLiteral("SCRIPZARN.inf")));
        if (!programa) {
            ui.warning(QStringLiteral("Error al abrir el archivo SCRIPZARN.inf"));
            return false;
        }
        const std::optional<QStringList> propio = ULectorScript::LineasArchivo(cliente);
        if (!propio) {
            ui.warning(QStringLiteral("Error al abrir el archivo SCRIPZARN.txt"));
            return false;
        }
        ruta = TRutas::Unir(instalacion, QStringLiteral("SCRIPUNI.INF"));
        try {
            // The program's lines go first so that the additions can build on its structure. The
            // closing line end also terminates the last line.
            files::writeReplacing(ruta, (*programa + *propio).join(u'\n').toUtf8() + '\n');
        } catch (const files::Error&) {
            ui.warning(QStringLiteral("No se Puede Abrir el archivo SCRIPTBIENOR.inf"));
            return false;
        }
    }
    return ULectorScript::EjecutarArchivo(global.Datos().BDActual, ruta,
                                          QStringLiteral("No se Puede Abrir el archivo SCRIPTBIENOR.inf"), {});
}

// Each data fix guarded on its own, a failure passed over.
void arreglos(db::Attachment& base, const std::vector<UActualizarBD::TArregloDatos>& lista) {
    for (const UActualizarBD::TArregloDatos& arreglo : lista) {
        // The try covers the probe as well as the statement: if either is refused, this fix is
        // skipped and the next one still runs. A fix without a probe is attempted on each update.
        try {
            if (arreglo.soloSiVacia.isEmpty() || vacia(base, arreglo.soloSiVacia))
                base.execute(arreglo.sentencia);
        } catch (const db::Error&) {
        }
    }
}

} // namespace

namespace UActualizarBD {

const std::vector<TArregloDatos>& ArreglosDatos() {
    static const std::vector<TArregloDatos> lista = [] {
        // The one list serves both the INSERT and the SELECT, which keeps the columns of the two
        // sides in the same order.
        const QString columnas = QStringLiteral(
            "MATID, ANO, MES, AJUSTEXINF, AUMENTO, DISMINUCION, AJUSTEADEP, DEPRECIACION, SAAJUSTEXINF, SAAUMENTO, "
            "SADISMINUCION, SAAJUSTEADEP, SADEPRECIACION, GCMATID, SERVICIOID, RESPONSABLE, INACTIVO, ESTADO, "
            "UBICACIONID, ENSERVICIO, LEASING, VUTIL, SALVAMENTO");
        // The probes keep a later update from repeating the first copies. The one on DETRANSA
        // matters most: its UPDATE has no WHERE and would reset every row, so a single row with
        // FISCAL filled is enough to hold it back. The remaining fixes limit themselves to rows
        // whose target is still null.
        std::vector<TArregloDatos> l = {
            {.sentencia = QStringLiteral("INSERT INTO SALAJUSTESNIIF (") + columnas + QStringLiteral(") SELECT ") +
                          columnas + QStringLiteral(" FROM SALAJUSTES"),
             .soloSiVacia = QStringLiteral("SELECT FIRST 1 1 FROM SALAJUSTESNIIF")},
            {.sentencia = QStringLiteral("UPDATE MATERIAL SET FEC_DEPRENIIF = FEC_DEPRE WHERE FEC_DEPRE IS NOT NULL"),
             .soloSiVacia = QStringLiteral("SELECT FIRST 1 1 FROM MATERIAL WHERE FEC_DEPRENIIF IS NOT NULL")},
            {.sentencia = QStringLiteral("UPDATE DETRANSA SET FISCAL = 'S', NIIF = 'N'"),
             .soloSiVacia = QStringLiteral("SELECT FIRST 1 1 FROM DETRANSA WHERE FISCAL IS NOT NULL")},
            {.sentencia = QStringLiteral("UPDATE MATERIALCOM SET TIPOICOID = 1 WHERE TIPOICOID IS NULL")},
            {.sentencia = QStringLiteral("UPDATE DEKARDEX SET PORCICO = 0, PRECIOICO = 0 WHERE PORCICO IS NULL")},
            {.sentencia = QStringLiteral("UPDATE MATERIAL SET VALORCOMPNIIF = VALORCOMP WHERE VALORCOMPNIIF IS NULL")},
        };
        // For AUMENTO this builds an UPDATE that sets AUMENTONIIF = AUMENTO where AUMENTONIIF is
        // null and AUMENTO is not, so values already present are kept.
        for (const char* columna : {"DEPRECIACION", "AUMENTO", "DISMINUCION"}) {
            const QString primera = QString::fromLatin1(columna);
            const QString segunda = primera + QStringLiteral("NIIF");
            l.push_back({.sentencia = QStringLiteral("UPDATE MATERIAL SET ") + segunda + QStringLiteral(" = ") +
                                      primera + QStringLiteral(" WHERE ") + segunda + QStringLiteral(" IS NULL AND ") +
                                      primera + QStringLiteral(" IS NOT NULL")});
        }
        return l;
    }();
    return lista;
}

// These run after ArreglosDatos because the last one copies MATERIAL.VALORCOMPNIIF, which that
// list fills from VALORCOMP. The first needs the BODEGA mark that ActualizarBaseDatos sets just
// before.
const std::vector<TArregloDatos>& ArreglosBodega() {
    static const std::vector<TArregloDatos> lista = {
        {.sentencia =
             QStringLiteral("UPDATE SERVICIO SET TIPOBODEGA = 'Disponible' WHERE BODEGA = 'S' AND TIPOBODEGA IS NULL")},
        {.sentencia = QStringLiteral("UPDATE SALAJUSTES s SET VALORCOMP = (SELECT m.VALORCOMP FROM MATERIAL m WHERE "
                                     "m.MATID = s.MATID) WHERE s.VALORCOMP IS NULL")},
        {.sentencia = QStringLiteral("UPDATE SALAJUSTESNIIF s SET VALORCOMPNIIF = (SELECT m.VALORCOMPNIIF FROM "
                                     "MATERIAL m WHERE m.MATID = s.MATID) WHERE s.VALORCOMPNIIF IS NULL")},
    };
    return lista;
}

} // namespace UActualizarBD

bool ActualizarBaseDatos(TGlobalC& global, bool desatendido) {
    interaction::Service& ui = interaction::service();
    db::Attachment& base = global.Datos().BDActual;
    const QString programa = global.VersionTablas;
    // An empty VersionTablas skips this check, and further down it also leaves the stored VERSION
    // as it was.
    if (!programa.isEmpty() && programa < global.LeeVariable(QStringLiteral("VERSION"))) {
        ui.error(QStringLiteral("La Versión de la BD Guia es Inferior a la Versión de la BD Actual.\nDebe Instalar la "
                                "última versión de Corvana Dozaviv Izuvi"));
        return false;
    }
    // An unattended run gets neither this question nor the closing message, but errors are still
    // shown. No is the default button.
    if (!desatendido && !ui.confirm(QStringLiteral("Recuerde Realizar una copia de Seguridad antes de Ejecutar este "
                                                   "proceso.\n\rDesea Actualizar la Base de Datos?"),
                                    interaction::Button::No))
        return false;
    try {
        UActualizaBase::AjustarGeneradores(base);
        // The type is written before the flag is turned to "N", so a failure between the two
        // leaves the flag set and the change is made on the next run.
        if (global.LeeVariable(QStringLiteral("GAF_GEMPESTADO")) == u"S") {
            global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("E"));
            global.GrabaVariable(QStringLiteral("GAF_GEMPESTADO"), QStringLiteral("N"));
        }
        reparaciones(base);
        if (!UActualizarBD::ReparacionesColumnas(base) || !guion(global))
            return false;
        arreglos(base, UActualizarBD::ArreglosDatos());
        const QString bodega = global.LeeVariable(QStringLiteral("GAF_SERBODEGA"));
        // Marks the service named by the variable before ArreglosBodega looks for rows with BODEGA
        // = 'S'. Unlike the guarded fixes, a refusal here ends the update.
        if (!bodega.isEmpty())
            base.execute(QStringLiteral("UPDATE SERVICIO SET BODEGA = 'S' WHERE CODSERVI = ?"), {bodega});
        arreglos(base, UActualizarBD::ArreglosBodega());
        // No message is added on failure, since EjecutarProcedimientos has already shown one.
        if (!UActualizaBase::EjecutarProcedimientos(
                base, TRutas::Unir(global.Rutas.Instalacion(), QStringLiteral("STOREPROCZARNACT.INF"))))
            return false;
        UActualizaBase::ActualizarAdmin(base);
        if (!programa.isEmpty())
            global.GrabaVariable(QStringLiteral("VERSION"), programa);
        // Guarded and placed after the version is stored, so a refusal here does not make the
        // update fail.
        guardado(base, QStringLiteral("UPDATE GCMAT SET CTA_TRASPASO = CTA_OTR_IN WHERE CTA_TRASPASO IS NULL AND "
                                      "CTA_OTR_IN IS NOT NULL"));
        global.GrabarLog(QStringLiteral("923"), QStringLiteral("Actualiza Base de Datos"));
    } catch (const db::Error& e) {
        ui.error(e.message());
        return false;
    }
    if (!desatendido)
        ui.information(QStringLiteral("Actualización Finalizada con Exito."));
    return true;
}
