// The structure update of a company holding 100,000 balance rows and an empty second book, run as
// the optimisation runs it (unattended), against a floor measured in the same run on another copy
// of the same company: the same statements sent directly, each committed on its own (the key
// generators, the repairs, every statement of the structure script with its refusals passed over,
// the data fixes, the rights of ADMIN, the version), without the script reader, its tolerance
// checks or the progress. Each round starts both from fresh copies of the company file. Run by
// hand; the ratio is printed, nothing fails on it.
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "bench/console/EmpresaSaldos.h"
#include "bench/support/Bancos.h"
#include "bench/support/Entorno.h"
#include "console/U_ActualizaBase.h"
#include "console/U_ActualizarBD.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "schema/ScriptReading.h"
#include "schema/Structure.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <iostream>

namespace banco_actualizar_bd {

namespace {

void directa(db::Attachment& b, const QString& sql, std::initializer_list<QVariant> valores = {}) {
    try {
        b.execute(sql, valores);
    } catch (const db::Error&) {
    }
}

// The floor: the update's statements sent one by one, refusals passed over.
void piso(TGlobalC& global, const QString& script) {
    db::Attachment& b = global.Datos().BDActual;
    UActualizaBase::AjustarGeneradores(b);
    directa(b, QStringLiteral("ALTER TABLE MATERIAL ALTER COLUMN CODIGO TYPE VARCHAR(40)"));
    directa(b, QStringLiteral("UPDATE MATERIAL SET CODIGO = CODIGO || '-' || TRIM(CODIGOCOMP), CODIGOCOMP = NULL "
                              "WHERE CODIGOCOMP IS NOT NULL AND TRIM(CODIGOCOMP) <> ''"));
    directa(b, QStringLiteral("UPDATE DETRANSA SET COSTOU = 0 WHERE COSTOU IS NULL"));
    for (const char* sonda : {"SELECT FIRST 1 CODPREFIJO FROM TRANSA", "SELECT FIRST 1 CODPREFIJO FROM NOVEDAD",
                              "SELECT FIRST 1 ANO FROM TRANSA"})
        b.scalar(QString::fromLatin1(sonda));
    // The statements the reader sends: not isql's settings, generator settings or commits.
    for (const schema::ScriptPiece& s : schema::splitScriptLeavingTrailing(script)) {
        const QString sql = s.sql.trimmed().toUpper();
        if (schema::isClientSetting(s.sql) || sql.startsWith(QStringLiteral("COMMIT")) ||
            sql.startsWith(QStringLiteral("SET GENERATOR")))
            continue;
        directa(b, s.sql);
    }
    for (const auto* lista : {&UActualizarBD::ArreglosDatos(), &UActualizarBD::ArreglosBodega()})
        for (const UActualizarBD::TArregloDatos& a : *lista) {
            try {
                if (!a.soloSiVacia.isEmpty() && !b.scalar(a.soloSiVacia).isNull())
                    continue;
            } catch (const db::Error&) {
                continue;
            }
            directa(b, a.sentencia);
        }
    db::Transaction tr(b);
    db::Statement borrar(b, QStringLiteral("DELETE FROM DEUSUARIOS WHERE USUID = 9"));
    borrar.execute(tr);
    db::Statement alta(b, QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) SELECT 9, CODIGO FROM OPERACION"));
    alta.execute(tr);
    tr.commit();
    global.GrabaVariable(QStringLiteral("VERSION"), global.VersionTablas);
    directa(b, QStringLiteral("UPDATE GCMAT SET CTA_TRASPASO = CTA_OTR_IN WHERE CTA_TRASPASO IS NULL AND CTA_OTR_IN IS "
                              "NOT NULL"));
    global.GrabarLog(QStringLiteral("923"), QStringLiteral("Actualiza Base de Datos"));
}

} // namespace

int Ejecutar(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchsupport::Entorno entorno;
    benchsupport::EmpresaProceso empresa;
    auto& [dir, datos, global] = empresa;
    const QString script = schema::builtInScript(schema::Database::Company);
    benchconsola::EscribirArchivo(dir.filePath(QStringLiteral("SCRIPTBIENOR.inf")), script.toUtf8());
    benchconsola::EscribirArchivo(dir.filePath(QStringLiteral("STOREPROCZARNACT.INF")), QByteArray());
    global.Rutas = TRutas(dir.path());
    global.VersionTablas = schema::structureVersion();
    benchconsola::PoblarSaldos(datos.BDActual);
    global.GrabaVariable(QStringLiteral("VERSION"), QStringLiteral("20200101"));
    const QString original = datos.BDActual.location();
    datos.BDActual.close();

    const auto enCopia = [&](const char* nombre, const std::function<void()>& trabajo) {
        const QString copia = dir.filePath(QString::fromLatin1(nombre));
        QFile::remove(copia);
        if (!QFile::copy(original, copia))
            throw std::runtime_error("cannot copy the company");
        datos.BDActual.setLocation(copia);
        datos.BDActual.open();
        const double s = benchsupport::Segundos(trabajo);
        datos.BDActual.close();
        QFile::remove(copia);
        return s;
    };
    benchsupport::RondasContra(
        5, "update", 1.5, [&] { return enCopia("PISO.GDB", [&] { piso(global, script); }); },
        [&] {
            return enCopia("ACTUALIZA.GDB", [&] {
                if (!ActualizarBaseDatos(global, true))
                    throw std::runtime_error("the update did not finish: " +
                                             entorno.ui.messageTexts().join(u'\n').toStdString());
            });
        });
    return 0;
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("actualizar_bd", Ejecutar);

} // namespace banco_actualizar_bd
