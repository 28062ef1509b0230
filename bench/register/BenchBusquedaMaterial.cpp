// A "Todos" search of the asset card for everything ("*") in a company of 100,000 assets, each with
// its row of the working month in both books: the card's data part opening the asset dataset on
// the search's statement with its calculated columns, against fetching the same statement's rows
// through platform/db alone, every value read: five rounds alternating, the median ratio (at most
// 2).
#include "app/U_DatosAc.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "bench/support/Bancos.h"
#include "bench/support/Entorno.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/ScriptedService.h"
#include "register/U_BusquedaMaterial.h"
#include "register/U_DatosMaterial.h"
#include "register/U_FichaMaterial.h"
#include "schema/Structure.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <limits>
#include <memory>

namespace banco_busqueda_material {

namespace {

// Each asset takes three rows, one in MATERIAL and one in each book, so the company is built with
// 300,000 inserts.
constexpr int kActivos = 100000;

// Seconds since t0 on the steady clock, which does not jump when the system time is changed.
double desde(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Holds the company and both sides of the comparison. The order of the members matters: global
// refers to datos, and tarjeta works on datasets owned by datosAc. Members are destroyed in
// reverse, so the card goes before the datasets and these before the connection.
struct Empresa {
    interaction::ScriptedService& ui;
    TDatosC datos;
    TGlobalC global{datos};
    std::unique_ptr<TDatosAc> datosAc;
    std::unique_ptr<TDatosMaterial> tarjeta;
    int filas = 0;

    // Both databases must exist before anything is inserted, and the rows are committed before the
    // datasets and the card are created over them.
    Empresa(const QTemporaryDir& dir, interaction::ScriptedService& dialogos) : ui(dialogos) {
        crear(datos.BDActual, dir.filePath(QStringLiteral("EMPRESA.GDB")), schema::Database::Company);
        crear(datos.BDLog, dir.filePath(QStringLiteral("EMPRESA.LOG")), schema::Database::Log);
        // The working year and month match the 2024 and '03' written in both books, so the search
        // finds a row of the month for each asset.
        global.AnoTrabajo = QStringLiteral("2024");
        global.MesTrabajo = QStringLiteral("03");
        global.UsuarioNombre = QStringLiteral("ADMIN");
        db::Attachment& b = datos.BDActual;
        b.execute(QStringLiteral("INSERT INTO SERVICIO (CODSERVI, NOMSERVI, BODEGA) VALUES ('S1', 'SALUD', 'N')"));
        b.execute(QStringLiteral("INSERT INTO GRUPMAT (CODIGO, DESCRIP) VALUES ('G1', 'MUEBLES')"));
        b.execute(QStringLiteral("INSERT INTO GCMAT (CODIGO, DESCRIP) VALUES ('GC1', 'GRUPO')"));
        const QVariant servicio = b.scalar(QStringLiteral("SELECT SERVICIOID FROM SERVICIO WHERE CODSERVI = 'S1'"));
        const QVariant grupo = b.scalar(QStringLiteral("SELECT GRUPMATID FROM GRUPMAT WHERE CODIGO = 'G1'"));
        const QVariant gcmat = b.scalar(QStringLiteral("SELECT GCMATID FROM GCMAT WHERE CODIGO = 'GC1'"));
        db::Transaction tr(b);
        // MATID is supplied by the loop, so the rows of the two books can be bound to it without
        // reading an id back.
        db::Statement activo(b,
                             QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, DESMAT, GRUPMATID, MESINI, ANOINI, "
                                            "VALORCOMP, TIPOBIEN) VALUES (?, ?, ?, ?, '01', 2024, 1000, 'M')"));
        // One text serves both books: %1 is the table and %2 its cost column. The question marks
        // stay as parameters, in the order asset, service, group.
        const QString fila = QStringLiteral("INSERT INTO %1 (MATID, ANO, MES, %2, SERVICIOID, GCMATID, DEPRECIACION) "
                                            "VALUES (?, 2024, '03', 1000, ?, ?, 10)");
        db::Statement local(b, fila.arg(QStringLiteral("SALAJUSTES"), QStringLiteral("VALORCOMP")));
        db::Statement niif(b, fila.arg(QStringLiteral("SALAJUSTESNIIF"), QStringLiteral("VALORCOMPNIIF")));
        // Ids clear of the system's own asset.
        for (int i = 1000; i < 1000 + kActivos; ++i) {
            // The code is padded to six digits, so asset 1000 becomes A001000 and the codes sort
            // as the numbers do.
            activo.bind(i, QStringLiteral("A%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("ACTIVO %1").arg(i),
                        grupo);
            activo.execute(tr);
            local.bind(i, servicio, gcmat);
            local.execute(tr);
            niif.bind(i, servicio, gcmat);
            niif.execute(tr);
        }
        tr.commit();
        datosAc = std::make_unique<TDatosAc>(datos);
        tarjeta = std::make_unique<TDatosMaterial>(global, datosAc->TMaterial, datosAc->QSalajustes,
                                                   datosAc->QSalajustesNIIF);
        // The card is made ready here, outside the timing, so that a round measures the search
        // alone.
        tarjeta->AbrirSistema();
        tarjeta->ElegirItem(TItemBusqueda::Todos);
    }

    void crear(db::Attachment& base, const QString& ruta, schema::Database tipo) {
        benchsupport::CrearBase(base, datos.Credenciales(), ruta, tipo);
    }

    // The card's search, its question answered Yes, every row in the list.
    double Busqueda() {
        // The answer is queued before the clock starts and before Buscar asks, one for each
        // search.
        ui.answer(interaction::Result::Yes);
        const auto t0 = std::chrono::steady_clock::now();
        tarjeta->Buscar(TItemBusqueda::Todos, QStringLiteral("*"));
        // Kept from the latest round, to be printed at the end beside the timings.
        filas = datosAc->TMaterial.recordCount();
        return desde(t0);
    }

    // The same statement's rows, every column read, through platform/db alone.
    double Lectura() {
        // The context repeats the company's working period, so the statement built here is the one
        // for the same month as the card's search. It is built before the clock starts; preparing
        // and running it are timed.
        TContextoBusqueda c;
        c.mes = global.PeriodoActual();
        c.mesTrabajo = global.MesTrabajo;
        c.ano = 2024;
        const TConsultaMaterial consulta =
            TBusquedaMaterial::Buscar({TItemBusqueda::Todos, QStringLiteral("*"), QStringLiteral("TODOS")}, c);
        const auto t0 = std::chrono::steady_clock::now();
        db::Transaction tr(datos.BDActual);
        db::Statement q(datos.BDActual, consulta.sentencia);
        for (int i = 0; i < consulta.parametros.size(); ++i)
            q.set(i, consulta.parametros.at(i));
        q.execute(tr);
        int n = 0;
        while (q.next()) {
            // Reading every column makes the floor fetch whole rows, and DoNotOptimize keeps the
            // compiler from dropping values that nobody uses.
            for (int col = 0; col < q.columnCount(); ++col)
                benchmark::DoNotOptimize(q.value(col));
            ++n;
        }
        benchmark::DoNotOptimize(n);
        // The elapsed time is computed before the statement and the transaction are destroyed, so
        // their closing is not counted.
        return desde(t0);
    }
};

// Kept at namespace level but created and released within Ejecutar, because it depends on objects
// that live only there.
std::unique_ptr<Empresa> g_empresa;

} // namespace

int Ejecutar(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchsupport::Entorno entorno;
    interaction::ScriptedService& ui = entorno.ui;
    QTemporaryDir dir;
    g_empresa = std::make_unique<Empresa>(dir, ui);
    // The plain read is the floor and comes first; the card's search may take up to twice its
    // time.
    benchsupport::RondasContra(
        5, "search", 2, [&] { return g_empresa->Lectura(); }, [&] { return g_empresa->Busqueda(); });
    std::cout << "rows listed: " << g_empresa->filas << "\n";
    std::cout << "messages shown: " << ui.messageTexts().size() << "\n";
    // Released by hand while the application, the dialogue service and the temporary directory
    // still exist. Left to static destruction, the company would outlive the service it refers to
    // and the directory holding its databases.
    g_empresa.reset();
    return 0;
}

// Storing the result in a constant lets the registration run without any call from main.
[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("busqueda_material", Ejecutar);

} // namespace banco_busqueda_material
