// The month's depreciation run over a company of 100,000 straight-line assets with balance rows
// in both books (two earlier months and the working month), for a private company ("P") and a
// state-owned one ("E"), measured as the user waits for it (the clearings, both books, the
// accumulated columns, the commit and the audit rows), against a floor measured in the same run
// just before that writes what the run writes: on a fresh month one prepared UPDATE by key through
// platform/db per asset and book, in one transaction, writing the run's 100 in the month; on a
// month run again, where the run rightly writes no balance row, one read of each book's month with
// its assets instead; then the run's audit row of each asset and book and its own through one
// prepared INSERT in a transaction of the log database. The month is then put back to what it held
// (0 before a fresh run, 100 before a run again), the floor's audit rows removed and the garbage
// the floor leaves read away, not timed, so that the run finds the month as before. Five rounds of
// each case; the median ratio is compared (at most 2.5).
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "bench/support/Bancos.h"
#include "bench/support/Entorno.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "posting/U_DepreciacionLineal.h"
#include "posting/U_GlobalAC.h"
#include "schema/Structure.h"
#include "tests/posting/ConfiguracionPrueba.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <iostream>

namespace banco_depreciacion_mes {

namespace {

constexpr int kActivos = 100000;
constexpr int kAno = 2024;
constexpr double kDepreciacionMes = 100; // what the run writes in the month of every asset
constexpr int kLibros = 2;               // the books, each with an audit row per asset

struct Empresa {
    TDatosC datos;
    TGlobalC global{datos};
    TGLobalAC motor{global};

    explicit Empresa(const QTemporaryDir& dir) {
        crear(datos.BDActual, dir.filePath(QStringLiteral("EMPRESA.GDB")), schema::Database::Company);
        crear(datos.BDLog, dir.filePath(QStringLiteral("EMPRESA.LOG")), schema::Database::Log);
        global.UsuarioNombre = QStringLiteral("BENCH");
        global.AnoTrabajo = QString::number(kAno);
        global.MesTrabajo = QStringLiteral("03");
        GrabarConfiguracionCompleta(global);
        global.GrabaVariable(QStringLiteral("GAF_SERBODEGA"), QStringLiteral("BOD"));
        db::Attachment& b = datos.BDActual;
        b.execute(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, BODEGA) VALUES (31, 'BOD', 'S')"));
        b.execute(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, BODEGA) VALUES (32, 'S01', 'N')"));
        db::Transaction tr(b);
        db::Statement activo(b, QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, EXISTENCIA, FECCOMPRA, MESINI, "
                                               "ANOINI, VALORCOMP, TIPODEPRE) VALUES (?, ?, 1, '2023-10-01', '10', "
                                               "2023, 6000, '1')"));
        const QString columnas = QStringLiteral(" (MATID, ANO, MES, VUTIL, DEPRECIACION, SERVICIOID, ENSERVICIO, ");
        db::Statement local(b, QStringLiteral("INSERT INTO SALAJUSTES") + columnas +
                                   QStringLiteral("VALORCOMP) VALUES (?, ?, ?, 60, ?, 32, 'S', 6000)"));
        db::Statement niif(b, QStringLiteral("INSERT INTO SALAJUSTESNIIF") + columnas +
                                  QStringLiteral("VALORCOMPNIIF) VALUES (?, ?, ?, 60, ?, 32, 'S', 6000)"));
        for (int a = 0; a < kActivos; ++a) {
            const int id = 1001 + a;
            activo.bind(id, QStringLiteral("A%1").arg(id, 6, 10, QLatin1Char('0'))).execute(tr);
            for (const char* mes : {"01", "02", "03"}) {
                const double depreciacion = QString::fromLatin1(mes) == u"03" ? 0.0 : 100.0;
                local.bind(id, kAno, QString::fromLatin1(mes), depreciacion).execute(tr);
                niif.bind(id, kAno, QString::fromLatin1(mes), depreciacion).execute(tr);
            }
        }
        tr.commit();
    }

    void crear(db::Attachment& base, const QString& ruta, schema::Database tipo) {
        benchsupport::CrearBase(base, datos.Credenciales(), ruta, tipo);
    }

    // What the run writes: one prepared update by key per asset and book writing the run's value
    // (on a month run again, where the run writes no row, the month's rows of each book read once
    // instead), and the audit row of each, timed alone; then (not timed) the month put back to what it held, the
    // floor's audit rows removed and the garbage of both read away, so that the run finds the month as before and
    // changes it as the floor did.
    double piso(double antes) {
        db::Attachment& b = datos.BDActual;
        const double segundos = benchsupport::Segundos([&] {
            db::Transaction tr(b, global.Transaccion2);
            for (const char* tabla : {"SALAJUSTES", "SALAJUSTESNIIF"}) {
                if (antes == kDepreciacionMes) {
                    // Run again, the month already holds the run's values and no row is written:
                    // the month's rows read once with their assets, every value taken.
                    db::Statement q(b, QStringLiteral("SELECT S.MATID, M.CODIGO, M.FECCOMPRA, M.VALORCOMP, S.VUTIL, "
                                                      "S.DEPRECIACION, S.SERVICIOID, S.ENSERVICIO FROM ") +
                                           QString::fromLatin1(tabla) +
                                           QStringLiteral(" S JOIN MATERIAL M ON M.MATID = S.MATID WHERE S.ANO = ? "
                                                          "AND S.MES = '03'"));
                    q.bind(kAno).execute(tr);
                    benchsupport::LeerValores(q);
                    continue;
                }
                db::Statement u(b, QStringLiteral("UPDATE ") + QString::fromLatin1(tabla) +
                                       QStringLiteral(" SET DEPRECIACION = ? WHERE MATID = ? AND ANO = ? AND MES = ?"));
                for (int a = 0; a < kActivos; ++a)
                    u.bind(kDepreciacionMes, 1001 + a, kAno, QStringLiteral("03")).execute(tr);
            }
            tr.commit();
            db::Transaction log(datos.BDLog);
            db::Statement auditoria(datos.BDLog, QStringLiteral("INSERT INTO LOGAUDI (USUARIO, DOCUMENTO, TERMINAL) "
                                                                "VALUES ('PISO', ?, NULL)"));
            for (int libro = 0; libro < kLibros; ++libro)
                for (int a = 0; a < kActivos; ++a)
                    auditoria
                        .bind(QStringLiteral("Calcular Depreciación de Artículo: A%1 03/%2")
                                  .arg(1001 + a, 6, 10, QLatin1Char('0'))
                                  .arg(kAno))
                        .execute(log);
            // and the run's own row
            auditoria.bind(QStringLiteral("Calcular Depreciación del mes 03/%1").arg(kAno)).execute(log);
            log.commit();
        });
        datos.BDLog.execute(QStringLiteral("DELETE FROM LOGAUDI WHERE USUARIO = 'PISO'"));
        datos.BDLog.scalar(QStringLiteral("SELECT COUNT(*) FROM LOGAUDI"));
        for (const char* tabla : {"SALAJUSTES", "SALAJUSTESNIIF"}) {
            if (antes != kDepreciacionMes)
                b.execute(QStringLiteral("UPDATE ") + QString::fromLatin1(tabla) +
                              QStringLiteral(" SET DEPRECIACION = ? WHERE ANO = ? AND MES = '03'"),
                          {antes, kAno});
            b.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(tabla));
        }
        return segundos;
    }

    // The rows of the audit log.
    int filasAuditoria() { return datos.BDLog.scalar(QStringLiteral("SELECT COUNT(*) FROM LOGAUDI")).toInt(); }

    // What the run left in the books: the total of the month in each.
    QString totales() {
        QStringList t;
        for (const char* tabla : {"SALAJUSTES", "SALAJUSTESNIIF"})
            t << datos.BDActual
                     .scalar(QStringLiteral("SELECT SUM(DEPRECIACION) FROM ") + QString::fromLatin1(tabla) +
                                 QStringLiteral(" WHERE ANO = ? AND MES = '03'"),
                             {kAno})
                     .toString();
        return t.join(QStringLiteral(" / "));
    }
};

} // namespace

int Ejecutar(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchsupport::Entorno entorno;
    QTemporaryDir dir;
    std::cout << "building " << kActivos << " assets with three months in both books ..." << std::endl;
    Empresa empresa(dir);

    const struct {
        const char* tipo;
        const char* caso;
        double mes; // what the month holds before the run
    } corridas[] = {{"P", "private, fresh month", 0},
                    {"P", "private, month run again", 100},
                    {"E", "state-owned, fresh month", 0},
                    {"E", "state-owned, month run again", 100}};
    // The machine is shared: each case is measured in five rounds, floor then run, and the median
    // ratio kept.
    for (const auto& c : corridas) {
        QStringList mensajes;
        int auditadas = 0;
        benchsupport::RondasContra(
            5, "run", 2.5, [&] { return empresa.piso(c.mes); },
            [&] {
                empresa.global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QString::fromLatin1(c.tipo));
                entorno.ui.clearCalls();
                entorno.ui.answer(interaction::Result::Yes);
                const int antes = empresa.filasAuditoria();
                const double r = benchsupport::Segundos([&] { DepreciacionLineal(empresa.global, empresa.motor); });
                auditadas = empresa.filasAuditoria() - antes;
                mensajes = entorno.ui.messageTexts();
                return r;
            },
            false, c.caso);
        std::cout << c.caso << ": month totals " << empresa.totales().toStdString() << "; audit rows of the run "
                  << auditadas << ", of the floor " << kLibros * kActivos
                  << "; last message: " << (mensajes.isEmpty() ? std::string() : mensajes.back().toStdString())
                  << std::endl;
    }
    return 0;
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("depreciacion_mes", Ejecutar);

} // namespace banco_depreciacion_mes
