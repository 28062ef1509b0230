// The rebuild of a company holding 100,000 balance rows (and its 5,000 assets) into a fresh
// database of the program's structure, every table of the program tables file copied, against a
// floor measured in the same run: the assets and their balance rows read from the company and
// inserted by one prepared statement per row, in one transaction, into a database of the same
// structure. Both
// targets are copies of one database made once, so that neither pays for making it. Run by hand;
// the ratio is printed, nothing fails on it.
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "bench/console/EmpresaSaldos.h"
#include "bench/support/Bancos.h"
#include "bench/support/Entorno.h"
#include "console/U_Reconstruccion.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "schema/Structure.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <iostream>

namespace banco_reconstruccion {

namespace {

// A copy of the made database at `ruta`, opened on `base`.
void copiaAbierta(db::Attachment& base, const QString& plantilla, const QString& ruta) {
    base.close();
    QFile::remove(ruta);
    if (!QFile::copy(plantilla, ruta))
        throw std::runtime_error("cannot copy the new structure");
    base.setLocation(ruta);
    base.open();
}

} // namespace

int Ejecutar(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchsupport::Entorno entorno;
    benchsupport::EmpresaProceso empresa;
    auto& [dir, datos, global] = empresa;
    global.Rutas = TRutas(dir.path());
    benchconsola::EscribirArchivo(dir.filePath(QStringLiteral("TABLASBIENOR.inf")),
                                  schema::programTablesFile().toUtf8());
    global.GrabaVariable(QStringLiteral("GRUTAUSUADMIN"), dir.path());
    benchconsola::PoblarSaldos(datos.BDActual);

    const QString plantilla = dir.filePath(QStringLiteral("NUEVA.GDB"));
    {
        db::Attachment p;
        benchsupport::CrearBase(p, datos.Credenciales(), plantilla, schema::Database::Company);
    }

    const auto piso = [&] {
        db::Attachment destino(QString(), datos.Credenciales());
        copiaAbierta(destino, plantilla, dir.filePath(QStringLiteral("PISO.GDB")));
        return benchsupport::Segundos([&] {
            db::Transaction lectura(datos.BDActual, db::Isolation::RepeatableRead, true);
            db::Transaction escritura(destino);
            destino.execute(QStringLiteral("DELETE FROM MATERIAL"));
            for (const char* tabla : {"MATERIAL", "SALAJUSTES"}) {
                db::Statement leer(datos.BDActual, QStringLiteral("SELECT * FROM ") + QLatin1String(tabla));
                leer.execute(lectura);
                QStringList columnas, marcas;
                for (int i = 0; i < leer.columnCount(); ++i) {
                    columnas << leer.layout().column(i).name;
                    marcas << QStringLiteral("?");
                }
                db::Statement insertar(destino, QStringLiteral("INSERT INTO ") + QLatin1String(tabla) +
                                                    QStringLiteral(" (") + columnas.join(u',') +
                                                    QStringLiteral(") VALUES (") + marcas.join(u',') + u')');
                while (leer.next()) {
                    for (int i = 0; i < leer.columnCount(); ++i)
                        insertar.set(i, leer.value(i));
                    insertar.execute(escritura);
                }
            }
            escritura.commit();
            lectura.commit();
        });
    };
    const auto reconstruir = [&] {
        TReconstruccion r(global, [&](db::Attachment& temporal) {
            copiaAbierta(temporal, plantilla, global.Rutas.Datos() + QStringLiteral("ACTTEMPO.GDB"));
        });
        if (!r.ConectarTemporal())
            throw std::runtime_error("cannot make the temporary database");
        const double s = benchsupport::Segundos([&] {
            if (!r.Reconstruir(false) || r.HayErrores())
                throw std::runtime_error("the rebuild did not finish whole: " +
                                         entorno.ui.messageTexts().join(u'\n').toStdString());
        });
        entorno.ui.clearCalls();
        return s;
    };
    benchsupport::RondasContra(5, "rebuild", 2.0, piso, reconstruir);
    return 0;
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("reconstruccion", Ejecutar);

} // namespace banco_reconstruccion
