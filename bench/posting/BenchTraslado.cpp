// Posting a transfer between services of 1,000 lines, each asset with its balance rows of the
// posting month and twelve later months, against a floor measured in the same run: the reads by
// key the posting cannot avoid (each line, its asset and the balance rows it changes) and the same
// balance-row updates (one per asset over its months) and line writes (the location each asset
// had) done with prepared statements in one transaction. Each round measures both on fresh
// companies; the goal is a posting at most 1.6 times the floor.
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "bench/support/Bancos.h"
#include "bench/support/Entorno.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "posting/U_GlobalAC.h"
#include "schema/Structure.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>

#include <algorithm>
#include <iostream>

namespace banco_traslado {

namespace {

constexpr int kLineas = 1000;
constexpr int kAno = 2024;
constexpr int kRondas = 5;
constexpr int kTransaId = 1;
constexpr int kOrigen = 901, kDestino = 902, kUbicacion = 902;

int matid(int linea) {
    return 1001 + linea;
}

// The months of every asset's rows: the opening, January to December of the year and the first
// three months of the next; the posting month is March.
std::vector<std::pair<int, QString>> Meses() {
    std::vector<std::pair<int, QString>> meses{{kAno, QStringLiteral("00")}};
    for (int m = 1; m <= 15; ++m)
        meses.emplace_back(kAno + (m - 1) / 12, QStringLiteral("%1").arg((m - 1) % 12 + 1, 2, 10, QLatin1Char('0')));
    return meses;
}

struct Empresa {
    TDatosC datos;
    TGlobalC global{datos};

    explicit Empresa(const QTemporaryDir& dir) {
        db::Attachment& b = datos.BDActual;
        benchsupport::CrearBase(b, datos.Credenciales(), dir.filePath(QStringLiteral("EMPRESA.GDB")),
                                schema::Database::Company);
        global.AnoTrabajo = QString::number(kAno);
        global.MesTrabajo = QStringLiteral("03");

        db::Transaction tr(b);
        // Services, third parties and locations 901 (origin) and 902 (destination).
        for (const char* sql : {"INSERT INTO SERVICIO (SERVICIOID, CODSERVI, BODEGA) VALUES (901, 'S901', 'N')",
                                "INSERT INTO SERVICIO (SERVICIOID, CODSERVI, BODEGA) VALUES (902, 'S902', 'N')",
                                "INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE) VALUES (901, '901', '901', 'UNO')",
                                "INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE) VALUES (902, '902', '902', 'DOS')",
                                "INSERT INTO UBICACION (UBICACIONID, CODUBICA) VALUES (901, '901')",
                                "INSERT INTO UBICACION (UBICACIONID, CODUBICA) VALUES (902, '902')",
                                "INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, CODPREFIJO, NUMERO, MES, ANO, ORIGEN, "
                                "DESTINO, ENTREGA, RECIBE) VALUES (1, '2024-03-10', 'TR', '00', '1', '03', 2024, 901, "
                                "902, 901, 902)",
                                // The posted entry the assets came in with, which the transfer's checks look for.
                                "INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, CODPREFIJO, NUMERO, MES, ANO, DESTINO, "
                                "FECHASENTAD) VALUES (2, '2023-12-01', 'EN', '00', '1', '12', 2023, 901, "
                                "'2023-12-01')"})
            db::Statement(b, QString::fromLatin1(sql)).execute(tr);
        db::Statement activo(b, QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO) VALUES (?, ?)"));
        db::Statement fila(b, QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, SERVICIOID, RESPONSABLE, "
                                             "UBICACIONID) VALUES (?, ?, ?, 901, 901, 901)"));
        db::Statement linea(b, QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID, COSTOU, UBICACIONID) "
                                              "VALUES (?, 1, ?, 0, ?)"));
        db::Statement entrada(b, QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID, COSTOU) VALUES "
                                                "(?, 2, ?, 1000)"));
        for (int i = 0; i < kLineas; ++i) {
            activo.bind(matid(i), QStringLiteral("A%1").arg(i)).execute(tr);
            for (const auto& [ano, mes] : Meses())
                fila.bind(matid(i), ano, mes).execute(tr);
            linea.bind(i + 1, matid(i), kUbicacion).execute(tr);
            entrada.bind(kLineas + i + 1, matid(i)).execute(tr);
        }
        tr.commit();
    }
};

// The writes the posting makes plus the reads by key it cannot avoid (each line, its asset and the
// balance rows it changes), each statement prepared once, in one transaction.
void Piso(Empresa& e) {
    db::Attachment& b = e.datos.BDActual;
    db::Transaction tr(b);
    db::Statement origen(b, QStringLiteral("UPDATE DETRANSA SET UBICACIONORGID = ? WHERE DETRANSAID = ?"));
    db::Statement filas(b, QStringLiteral("UPDATE SALAJUSTES SET SERVICIOID = ?, RESPONSABLE = ?, UBICACIONID = ? "
                                          "WHERE MATID = ? AND MES <> '00' AND (ANO > ? OR (ANO = ? AND MES >= ?))"));
    db::Statement fecha(b, QStringLiteral("UPDATE TRANSA SET FECHASENTAD = ? WHERE TRANSAID = ?"));
    benchsupport::LecturasPorClave lineas = benchsupport::LecturasLinea(b);
    benchsupport::LecturasPorClave activos = benchsupport::LecturasActivo(b);
    for (int i = 0; i < kLineas; ++i) {
        lineas.leer(tr, {i + 1});
        activos.leer(tr, {matid(i), kAno, QStringLiteral("03")});
        origen.bind(kOrigen, i + 1).execute(tr);
        filas.bind(kDestino, kDestino, kUbicacion, matid(i), kAno, kAno, QStringLiteral("03")).execute(tr);
    }
    fecha.bind(QDateTime(QDate::currentDate(), QTime(0, 0)), kTransaId).execute(tr);
    tr.commit();
}

} // namespace

int Ejecutar(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchsupport::Entorno entorno;
    const QString transaid = QString::number(kTransaId);
    // Each measure on a company of its own, fresh from its building, so that neither runs on the
    // row versions the other left.
    benchsupport::RondasContra(
        kRondas, "posting", 1.6,
        [&] {
            QTemporaryDir dirPiso;
            std::cout << "building the floor's company ..." << std::endl;
            Empresa paraPiso(dirPiso);
            return benchsupport::Segundos([&] { Piso(paraPiso); });
        },
        [&] {
            QTemporaryDir dirAsiento;
            std::cout << "building the posting's company ..." << std::endl;
            Empresa paraAsiento(dirAsiento);
            TGLobalAC ac{paraAsiento.global};
            bool fallo = false;
            const double a = benchsupport::Segundos([&] { fallo = ac.AsentarTraslado(transaid, true, false); });
            const double c = benchsupport::Segundos([&] { ac.ValidarTraslado(transaid, true, false); });
            if (fallo)
                throw std::runtime_error("the posting failed: " + entorno.ui.transcript().join(u'\n').toStdString());
            std::cout << "its checks alone: " << c << " s\n";
            return a;
        });
    return 0;
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("traslado", Ejecutar);

} // namespace banco_traslado
