// The console's compressed copy of a company holding 100,000 balance rows, as the user waits for
// it ("Aceptar" of the copy: the other-connections check, the connection closed, the archive of
// the database, its log and the specifics folder, the connection opened again, the date of the
// copy and its audit row), against a floor measured in the same run: the same two files
// compressed directly with libzip into an archive of their own. The median ratio of five rounds
// is printed against its limit; nothing fails on it.
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "bench/console/EmpresaSaldos.h"
#include "bench/support/Bancos.h"
#include "bench/support/Entorno.h"
#include "console/U_Copias.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

#include <iostream>

namespace banco_copia_comprimida {

namespace {

// The floor: the database and its log into one archive with libzip.
void piso(const QString& archivo, const QString& base, const QString& log) {
    int error = 0;
    zip_t* zip = zip_open(QFile::encodeName(archivo).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        throw std::runtime_error("cannot open the floor's archive");
    for (const auto& [ruta, nombre] : {std::pair{base, "Copia.ZARN"}, std::pair{log, "Copia.LOG"}}) {
        zip_source_t* fuente = zip_source_file(zip, QFile::encodeName(ruta).constData(), 0, -1);
        if (!fuente || zip_file_add(zip, nombre, fuente, ZIP_FL_OVERWRITE) < 0)
            throw std::runtime_error("cannot add to the floor's archive");
    }
    if (zip_close(zip) != 0)
        throw std::runtime_error("cannot close the floor's archive");
}

} // namespace

int Ejecutar(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchsupport::Entorno entorno;
    benchsupport::EmpresaProceso empresa;
    auto& [dir, datos, global] = empresa;
    global.Rutas = TRutas(dir.path());
    global.RutaUsuario = dir.path() + u'/';
    QDir().mkpath(dir.filePath(QStringLiteral("Especificos")));
    benchconsola::EscribirArchivo(dir.filePath(QStringLiteral("Especificos/propio.txt")), "del cliente");
    benchconsola::PoblarSaldos(datos.BDActual);
    const QString base = datos.BDActual.location();
    const QString log = datos.BDLog.location();

    int ronda = 0;
    benchsupport::RondasContra(
        5, "copy", 1.3,
        [&] {
            const QString archivoPiso = dir.filePath(QStringLiteral("piso.zip"));
            datos.BDActual.close();
            const double p = benchsupport::Segundos([&] { piso(archivoPiso, base, log); });
            datos.BDActual.open();
            QFile::remove(archivoPiso);
            return p;
        },
        [&] {
            const QString archivoCopia = dir.filePath(QStringLiteral("copia%1.zip").arg(++ronda));
            const double c = benchsupport::Segundos([&] {
                if (!UCopias::HacerCopia(global, archivoCopia))
                    throw std::runtime_error("the copy was not made: " +
                                             entorno.ui.messageTexts().join(u'\n').toStdString());
            });
            QFile::remove(archivoCopia);
            return c;
        });
    return 0;
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("copia_comprimida", Ejecutar);

} // namespace banco_copia_comprimida
