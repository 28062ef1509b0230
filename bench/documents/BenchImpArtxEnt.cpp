// The checklist's writing of 2,000 ticked assets into a transfer (insertarBienes) against a floor
// measured in the same run: 2,000 inserts of DETRANSA by one prepared statement in one
// transaction. Each round runs the floor, then the checklist's writing, each followed by the
// removal of the lines it wrote; the goal is the checklist at most 2 times the floor.
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "bench/support/Bancos.h"
#include "bench/support/Entorno.h"
#include "documents/U_ReglasImpArtxEnt.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "schema/Structure.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <iostream>

namespace banco_impartxent {

namespace {

// Times the same 2,000 transfer lines written two ways into one company database. Empresa builds
// that database once, with a single transfer header and the assets; Ejecutar then prepares the
// ticked candidates and hands two closures to the round runner. Each closure times its write alone
// and empties DETRANSA afterwards, outside the clock, so the next write starts from an empty
// table. The checklist side also turns unwritten lines into an error.
constexpr int kBienes = 2000;
constexpr int kRondas = 5;
constexpr int kTransaId = 1;

// Ids run from 1001 for i = 0 to 3000 for i = 1999. The catalogue, the floor and the candidates
// all take them from here, so they name the same assets.
int matid(int i) {
    return 1001 + i;
}

struct Empresa {
    // datos must stay declared before global, since members are built in declaration order and
    // global is constructed from it.
    TDatosC datos;
    TGlobalC global{datos};

    explicit Empresa(const QTemporaryDir& dir) {
        db::Attachment& b = datos.BDActual;
        benchsupport::CrearBase(b, datos.Credenciales(), dir.filePath(QStringLiteral("EMPRESA.GDB")),
                                schema::Database::Company);
        global.AnoTrabajo = QStringLiteral("2024");
        global.MesTrabajo = QStringLiteral("03");
        global.UsuarioNombre = QStringLiteral("ADMIN");
        db::Transaction tr(b);
        // The literal id 1 has to agree with kTransaId, under which both sides write their lines.
        db::Statement(b, QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, CODPREFIJO, NUMERO, MES, ANO) "
                                        "VALUES (1, '2024-03-10', 'TR', '00', '1', '03', 2024)"))
            .execute(tr);
        db::Statement activo(b, QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, DESMAT) VALUES (?, ?, 'BIEN')"));
        for (int i = 0; i < kBienes; ++i)
            activo.bind(matid(i), QStringLiteral("A%1").arg(i, 5, 10, QLatin1Char('0'))).execute(tr);
        tr.commit();
    }

    void vaciar() { datos.BDActual.execute(QStringLiteral("DELETE FROM DETRANSA")); }
};

// The clock around this call covers the prepare, the inserts and the commit.
void Piso(Empresa& e) {
    db::Attachment& b = e.datos.BDActual;
    db::Transaction tr(b);
    db::Statement linea(b, QStringLiteral("INSERT INTO DETRANSA (TRANSAID, MATID, COSTOU) VALUES (?, ?, ?)"));
    for (int i = 0; i < kBienes; ++i)
        linea.bind(kTransaId, matid(i), 100.0).execute(tr);
    tr.commit();
}

} // namespace

int Ejecutar(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchsupport::Entorno entorno;
    QTemporaryDir dir;
    std::cout << "building the company ..." << std::endl;
    Empresa empresa(dir);
    TImportarBienes bienes(empresa.global);
    bienes.Accion = QStringLiteral("INSERTAR");
    bienes.IdDocumento = QString::number(kTransaId);
    // Built once before the rounds, so filling the vector is not charged to the checklist.
    std::vector<TCandidato> marcados;
    for (int i = 0; i < kBienes; ++i)
        marcados.push_back(
            {matid(i), QStringLiteral("A%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("BIEN"), 100.0});
    benchsupport::RondasContra(
        kRondas, "checklist", 2,
        [&] {
            const double p = benchsupport::Segundos([&] { Piso(empresa); });
            empresa.vaciar();
            return p;
        },
        [&] {
            int noEscritos = 0;
            const double l = benchsupport::Segundos([&] { noEscritos = bienes.Insertar(marcados); });
            empresa.vaciar();
            // A run that skipped lines would have done less work and looked faster, so it ends the
            // bench instead of yielding a time. The table is already emptied by then.
            if (noEscritos != 0)
                throw std::runtime_error("lines not written: " + std::to_string(noEscritos));
            return l;
        });
    return 0;
}

// Initialising this constant registers the bench by name before main runs; its value is never
// read, hence the attribute.
[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("impartxent", Ejecutar);

} // namespace banco_impartxent
