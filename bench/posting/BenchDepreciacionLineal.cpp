// The straight-line depreciation of one month and the accumulated columns of both books in a
// company of 100,000 assets with 24 months of balance rows in each book, against floors measured
// in the same run that write what the work writes: as many prepared balance-row updates by key
// through platform/db as the work must write (one per asset for the depreciation, one per asset
// and book for the accumulated columns); on the month run again, where the depreciation rightly
// writes no row, one read of the month's rows with their assets. Each measure is run floor first,
// then the work, every one in a transaction of its own that is committed, in five rounds whose
// median ratio is compared (at most 2.5).
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "bench/support/Bancos.h"
#include "bench/support/Entorno.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "posting/U_GlobalAC.h"
#include "schema/Structure.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <iostream>

namespace banco_depreciacion_lineal {

namespace {

// The number of assets; the first argument, when given, takes its place for a shorter run.
int kActivos = 100000;
constexpr int kAno = 2024;

QString dosDigitos(int mes) {
    return QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
}

struct Empresa {
    TDatosC datos;
    TGlobalC global{datos};
    TGLobalAC motor{global};

    explicit Empresa(const QTemporaryDir& dir) {
        db::Attachment& b = datos.BDActual;
        benchsupport::CrearBase(b, datos.Credenciales(), dir.filePath(QStringLiteral("EMPRESA.GDB")),
                                schema::Database::Company);
        global.AnoTrabajo = QString::number(kAno);
        global.MesTrabajo = QStringLiteral("12");
        global.GrabaVariable(QStringLiteral("GAF_SERBODEGA"), QStringLiteral("BOD"));
        global.GrabaVariable(QStringLiteral("GNCALCULARDEPRE"), QStringLiteral("S"));
        global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("E"));

        db::Transaction tr(b);
        db::Statement activo(b, QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, EXISTENCIA, FECCOMPRA, VALORCOMP, "
                                               "DEPRECIACION, DEPRECIACIONNIIF) VALUES (?, ?, 1, '01/10/2022', 24000, "
                                               "0, 0)"));
        const QString columnas = QStringLiteral(" (MATID, ANO, MES, VUTIL, ENSERVICIO, AJUSTEXINF, AUMENTO, "
                                                "DISMINUCION, AJUSTEADEP, DETERIORO, DEPRECIACION, ");
        db::Statement local(b, QStringLiteral("INSERT INTO SALAJUSTES") + columnas +
                                   QStringLiteral("VALORCOMP) VALUES (?, ?, ?, 120, 'S', 0, ?, 0, 0, 0, ?, 24000)"));
        db::Statement niif(b, QStringLiteral("INSERT INTO SALAJUSTESNIIF") + columnas +
                                  QStringLiteral("VALORCOMPNIIF) VALUES (?, ?, ?, 120, 'S', 0, ?, 0, 0, 0, ?, 24000)"));
        for (int a = 0; a < kActivos; ++a) {
            const int id = 1001 + a;
            activo.bind(id, QStringLiteral("A%1").arg(id)).execute(tr);
            for (int ano : {kAno - 1, kAno})
                for (int m = 1; m <= 12; ++m) {
                    // Every month but the working one already depreciated; an increase now and then.
                    const double depreciacion = ano == kAno && m == 12 ? 0 : 200;
                    const double aumento = (a + m) % 12 == 0 ? 120 : 0;
                    local.bind(id, ano, dosDigitos(m), aumento, depreciacion).execute(tr);
                    niif.bind(id, ano, dosDigitos(m), aumento, depreciacion).execute(tr);
                }
        }
        tr.commit();
    }

    // One prepared update by key per asset of the working month's rows in the table.
    void piso(const QString& tabla) {
        db::Attachment& b = datos.BDActual;
        db::Transaction tr(b);
        db::Statement u(b, QStringLiteral("UPDATE ") + tabla +
                               QStringLiteral(" SET DEPREPARCIAL = ? WHERE MATID = ? AND ANO = ? AND MES = ?"));
        for (int a = 0; a < kActivos; ++a)
            u.bind(1.0, 1001 + a, kAno, QStringLiteral("12")).execute(tr);
        tr.commit();
    }

    // The month run again, where the run rightly writes no row: the working month's rows of the
    // table read once with their assets, every value taken.
    void lecturaDelMes(const QString& tabla) {
        db::Attachment& b = datos.BDActual;
        db::Transaction tr(b);
        db::Statement q(b, QStringLiteral("SELECT S.MATID, M.CODIGO, M.FECCOMPRA, M.VALORCOMP, S.VUTIL, S.ENSERVICIO, "
                                          "S.AUMENTO, S.DEPRECIACION FROM ") +
                               tabla +
                               QStringLiteral(" S JOIN MATERIAL M ON M.MATID = S.MATID WHERE S.ANO = ? AND S.MES = "
                                              "'12'"));
        q.bind(kAno).execute(tr);
        benchsupport::LeerValores(q);
        tr.commit();
    }

    // Reads every balance row once, untimed, so that the old versions the last writes left are
    // collected now and not by the next measure.
    void recogerVersiones() {
        for (const char* tabla : {"SALAJUSTES", "SALAJUSTESNIIF"})
            datos.BDActual.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(tabla));
    }

    // The working month as built: no depreciation in the local book, no accumulated columns.
    void mesSinDepreciacion() {
        datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET DEPRECIACION = 0 WHERE ANO = ? AND MES = '12'"),
                               {kAno});
    }
    void sinAcumulados() {
        for (const char* tabla : {"SALAJUSTES", "SALAJUSTESNIIF"})
            datos.BDActual.execute(QStringLiteral("UPDATE ") + QString::fromLatin1(tabla) +
                                       QStringLiteral(" SET SAAJUSTEXINF = NULL, SAAUMENTO = NULL, SADISMINUCION = "
                                                      "NULL, SAAJUSTEADEP = NULL, SADETERIORO = NULL, SADEPRECIACION "
                                                      "= NULL WHERE ANO = ? AND MES = '12'"),
                                   {kAno});
    }

    int depreciar() {
        db::Transaction tr(datos.BDActual);
        QStringList auditoria;
        motor.CalcularDepreciacionLineal(tr, QStringLiteral("0"), auditoria);
        tr.commit();
        return static_cast<int>(auditoria.size());
    }

    void acumulados() {
        db::Transaction tr(datos.BDActual);
        motor.RecalcularAcumuladosTodos(tr, QStringLiteral("0"));
        tr.commit();
    }
};

} // namespace

int Ejecutar(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc > 1)
        kActivos = std::max(1, QString::fromLocal8Bit(argv[1]).toInt());
    benchsupport::Entorno entorno;
    QTemporaryDir dir;
    std::cout << "building the company ..." << std::endl;
    Empresa empresa(dir);

    // The machine is shared: each measure is taken five times, floor then work, and the median
    // ratio kept. Before each round the month is put back as it was built (not timed): no depreciation
    // in it for the first calculation, no accumulated columns for their refresh.
    int activos = 0;
    const auto rondas = [&](const char* nombre, const std::function<void()>& antes, const std::function<void()>& piso,
                            const std::function<void()>& trabajo) {
        benchsupport::RondasContra(
            5, "work", 2.5,
            [&] {
                antes();
                empresa.recogerVersiones();
                return benchsupport::Segundos(piso);
            },
            [&] {
                // What the interaction double recorded of the rounds before (two progress calls
                // per asset) is let go, not timed, as a run in the program keeps none of it.
                entorno.ui.clearCalls();
                empresa.recogerVersiones();
                return benchsupport::Segundos(trabajo);
            },
            false, nombre);
    };
    const auto pisoLocal = [&] { empresa.piso(QStringLiteral("SALAJUSTES")); };
    const auto depreciar = [&] { activos = empresa.depreciar(); };
    const auto nada = [] {};
    // The first calculation of the month, then a second one over the month it left.
    rondas(
        "depreciation of the month", [&] { empresa.mesSinDepreciacion(); }, pisoLocal, depreciar);
    rondas(
        "depreciation of the month again", nada, [&] { empresa.lecturaDelMes(QStringLiteral("SALAJUSTES")); },
        depreciar);
    std::cout << "  (" << activos << " assets depreciated)\n";
    rondas(
        "accumulated columns of both books", [&] { empresa.sinAcumulados(); },
        [&] {
            empresa.piso(QStringLiteral("SALAJUSTES"));
            empresa.piso(QStringLiteral("SALAJUSTESNIIF"));
        },
        [&] { empresa.acumulados(); });
    return 0;
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("depreciacion_lineal", Ejecutar);

} // namespace banco_depreciacion_lineal
