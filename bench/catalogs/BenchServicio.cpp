// Saving an edit of a service through its record rules (code boxes looked up, the warehouse check
// against the movement documents, the apply and its audit row) in a company with 200,000
// movement documents that name its services, against the same save in a company with none.
#include "app/U_DatosAc.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "bench/support/Bancos.h"
#include "bench/support/Entorno.h"
#include "catalogs/U_ReglasServicio.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Client.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/ScriptedService.h"
#include "platform/interaction/StubView.h"
#include "schema/Structure.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <limits>
#include <memory>

namespace banco_servicio {

namespace {

constexpr int kServicios = 50;
constexpr int kDocumentos = 200000;

// One company: its databases, the state module, the asset data module with the services' rules,
// and the boxes of the services window as the save reads them.
struct Empresa {
    TDatosC datos;
    TGlobalC global{datos};
    std::unique_ptr<TDatosAc> datosAc;
    interaction::StubView vista;
    double mejor = std::numeric_limits<double>::max();

    Empresa(const QTemporaryDir& dir, const QString& nombre, int documentos) {
        crear(datos.BDActual, dir.filePath(nombre + QStringLiteral(".GDB")), schema::Database::Company);
        crear(datos.BDLog, dir.filePath(nombre + QStringLiteral(".LOG")), schema::Database::Log);
        global.UsuarioNombre = QStringLiteral("ANA");
        db::Attachment& b = datos.BDActual;
        b.execute(QStringLiteral("INSERT INTO GRUPOSER (CODIGO, DESCRIPCION) VALUES ('G1', 'ADMINISTRATIVOS')"));
        b.execute(QStringLiteral("INSERT INTO UNIDADF (CODIGO, NOMBRE) VALUES ('U1', 'GERENCIA')"));
        b.execute(QStringLiteral("INSERT INTO TERCEROS (NIT, TIPODOCIDEN, NITTRI, NOMBRE) VALUES ('100', 'C', '900', "
                                 "'ANA PEREZ')"));
        db::Transaction tr(b);
        db::Statement servicio(b, QStringLiteral("INSERT INTO SERVICIO (CODSERVI, NOMSERVI, TERID, UNIDADFID, "
                                                 "GRUPOSERID, BODEGA) VALUES (?, ?, (SELECT TERID FROM TERCEROS "
                                                 "WHERE NIT = '100'), (SELECT UNIDADFID FROM UNIDADF WHERE CODIGO = "
                                                 "'U1'), (SELECT GRUPOSERID FROM GRUPOSER WHERE CODIGO = 'G1'), 'S')"));
        for (int i = 1; i <= kServicios; ++i) {
            servicio.bind(QStringLiteral("S%1").arg(i, 3, 10, QChar(u'0')), QStringLiteral("SERVICIO %1").arg(i));
            servicio.execute(tr);
        }
        // The documents move assets between the services (the system's own "00" is id 1).
        db::Statement documento(b, QStringLiteral("INSERT INTO TRANSA (FECHA, TIPOMOV, NUMERO, ORIGEN, DESTINO) "
                                                  "VALUES ('03/01/2024', 'TR', ?, ?, ?)"));
        for (int d = 0; d < documentos; ++d) {
            documento.bind(QString::number(d), 2 + d % kServicios, 2 + (d / kServicios) % kServicios);
            documento.execute(tr);
        }
        tr.commit();

        datosAc = std::make_unique<TDatosAc>(datos);
        TReglasServicio& reglas = InstalarReglasServicios(*datosAc, global).Servicio;
        vista.addBox(QStringLiteral("Edunidadf"), QStringLiteral("U1"))
            .addBox(QStringLiteral("Edcedservi"), QStringLiteral("900"))
            .addBox(QStringLiteral("EdTerComp"))
            .addBox(QStringLiteral("EdGrupoSer"), QStringLiteral("G1"))
            .addBox(QStringLiteral("EdExOrdDB"))
            .addBox(QStringLiteral("EdExOrdCR"));
        reglas.AsignarVista(&vista);
        reglas.Abrir();
        datosAc->TServicio.locate(QStringLiteral("CODSERVI"), {QStringLiteral("S025")});
    }

    void crear(db::Attachment& base, const QString& ruta, schema::Database tipo) {
        base.setCredentials(datos.Credenciales());
        base.setLocation(ruta);
        schema::createDatabase(base, schema::builtInScript(tipo));
    }

    // One edit of the service's name, saved.
    void Grabar(int vez) {
        data::ClientDataSet& ds = datosAc->TServicio;
        const auto t0 = std::chrono::steady_clock::now();
        ds.edit();
        ds.setValue(u"NOMSERVI", QStringLiteral("SERVICIO EDITADO %1").arg(vez));
        ds.post();
        mejor = std::min(mejor, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
};

std::unique_ptr<Empresa> g_sin, g_con;

void Guardar(benchmark::State& state, Empresa* empresa) {
    int vez = 0;
    for (auto _ : state)
        empresa->Grabar(++vez);
}

} // namespace

int Ejecutar(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchsupport::Entorno entorno;
    QTemporaryDir dir;
    g_sin = std::make_unique<Empresa>(dir, QStringLiteral("SIN"), 0);
    g_con = std::make_unique<Empresa>(dir, QStringLiteral("CON"), kDocumentos);
    benchmark::RegisterBenchmark("SaveServiceEdit/NoDocuments", Guardar, g_sin.get())
        ->Iterations(50)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SaveServiceEdit/200kDocuments", Guardar, g_con.get())
        ->Iterations(50)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::cout << "best save without documents: " << g_sin->mejor << " s, with " << kDocumentos
              << " documents: " << g_con->mejor << " s\n";
    std::cout << "time ratio with/without: " << g_con->mejor / g_sin->mejor << " (goal <= 1.5)\n";
    std::cout << "messages shown: " << entorno.ui.messageTexts().size() << "\n";
    g_con.reset();
    g_sin.reset();
    return 0;
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("servicio", Ejecutar);

} // namespace banco_servicio
