// Posting a write-off exit of 1,000 assets with the accounting integration on (voucher "SC" in the
// accounting database), against a floor measured in the same run: the writes the posting makes
// through prepared statements in one transaction over both databases (each line's marks, each
// asset's balance rows of both books from the working month on moved to the exit's destination,
// its MATERIAL row written off, its month row once more for the movement summary, the voucher's
// header and its five lines per asset, the document's header, the inventory account's movement
// summary) plus the reads by key it cannot avoid (each asset's line, row and balance rows it
// changes). Each round runs the floor and puts the rows back in their service, the assets, month
// rows and summary as the reversal leaves them (not timed), then the posting, then the reversal
// that puts the data back (not timed); the median ratio of the rounds is compared, the machine
// being shared (at most 1.6).
#include "bench/posting/EmpresaSalida.h"
#include "bench/support/Bancos.h"

#include <QCoreApplication>

#include <stdexcept>

namespace banco_salida {

namespace {

using namespace benchsalida;

struct Empresa : EmpresaSalida {
    using EmpresaSalida::EmpresaSalida;

    double asentar(bool asentar) {
        return benchsupport::SegundosAsiento(
            "exit", [&] { return ac.AsentarSalida(QString::number(kDocumento), asentar, false); });
    }

    double piso() {
        // The rows move to the exit's destination, the warehouse 30; each asset is written off on
        // the exit's date for its value, its month row carries the exit in its summary and the
        // inventory account its expense.
        const double segundos = MedirPiso(
            {.documento = kDocumento,
             .codComp = "SC",
             .linea = QStringLiteral("UPDATE DETRANSA SET CONTABILIZADO = 'S', REINTEGRADO = 'N', RESPONS = 40, "
                                     "ORIGEN = 31, ORIGENGC = 21, UBICACIONORGID = NULL WHERE DETRANSAID = ?"),
             .primeraLinea = 1,
             .material = QStringLiteral("UPDATE MATERIAL SET FEC_BAJA = '2024-03-12', BAJA_VAL = 980 WHERE MATID = ?"),
             .obs = [](int a) { return QStringLiteral("Codigo del material A%1 descripcion Silla").arg(a); },
             .servicio = 30,
             .movimiento = QStringLiteral("UPDATE SALAJUSTES SET SER_E = 1000 WHERE MATID = ? AND ANO = 2024 AND MES "
                                          "= '03'"),
             .imputacion = {{.pucId = 100, .egresos = 1000.0 * kActivos}}});
        // The assets, month rows and summary back as the reversal leaves them (not timed).
        datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET FEC_BAJA = NULL, BAJA_VAL = NULL"));
        datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET SER_E = 0 WHERE ANO = ? AND MES = '03'"), {kAno});
        benchsupport::ImputacionEnCero(datos.BDActual, kAno);
        return segundos;
    }
};

} // namespace

int Ejecutar(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchsupport::Entorno entorno;
    QTemporaryDir dir;
    std::cout << "building the company and its accounting database ..." << std::endl;
    Empresa empresa(dir);
    benchsupport::RondasContraPiso(
        kRondas, empresa.datos, [&] { return empresa.piso(); }, [&](bool asentar) { return empresa.asentar(asentar); });
    return 0;
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("salida", Ejecutar);

} // namespace banco_salida
