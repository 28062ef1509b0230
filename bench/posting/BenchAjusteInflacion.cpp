// The inflation adjustment of December over a government entity ("O") of 100,000 assets with
// twelve months of balance rows, measured as the user waits for it (the sums, the adjustment, the
// accumulated columns, the commit, the audit row), against a floor measured in the same run just
// before: the writes the adjustment makes plus the reads by key it cannot avoid, 98,000 prepared
// reads and UPDATEs by key of the month's rows, one per asset the adjustment writes (those out of
// the warehouse), in one transaction, then the audit row; each timed part starts on the rows with
// the old versions of the part before read away. Five rounds; the median ratio is printed against
// its limit (2.5), nothing fails on it. Run by hand, pinned to two cores as the machines may have:
// taskset -c 0,1 bench_posting ajuste_inflacion
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "bench/support/Bancos.h"
#include "bench/support/Entorno.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "posting/U_AjusteInflacion.h"
#include "posting/U_GlobalAC.h"
#include "tests/posting/ConfiguracionPrueba.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <iostream>

namespace banco_ajuste_inflacion {

namespace {

constexpr int kActivos = 100000;

// One asset in fifty stands in the warehouse, which the adjustment leaves alone.
bool enBodega(int a) {
    return a % 50 == 0;
}

void poblar(TGlobalC& global) {
    db::Attachment& b = global.Datos().BDActual;
    b.execute(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, BODEGA) VALUES (31, 'BOD', 'S')"));
    b.execute(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, BODEGA) VALUES (32, 'S01', 'N')"));
    b.execute(QStringLiteral("INSERT INTO PAAG (PAAGID, MES, ANO, FACTOR) VALUES (1, '12', 2024, 2.5)"));
    db::Transaction tr(b);
    db::Statement activo(b, QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, EXISTENCIA) VALUES (?, ?, 1)"));
    db::Statement fila(b, QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, VALORCOMP, SERVICIOID, AJUSTEXINF, "
                                         "AUMENTO, DISMINUCION, AJUSTEADEP, DEPRECIACION, DETERIORO) "
                                         "VALUES (?, 2024, ?, 1000, ?, 3, 2, 1, 4, 16.5, 0)"));
    for (int a = 0; a < kActivos; ++a) {
        const int id = 1001 + a;
        activo.bind(id, QStringLiteral("A%1").arg(id, 6, 10, QLatin1Char('0'))).execute(tr);
        const int servicio = enBodega(a) ? 31 : 32;
        for (int mes = 1; mes <= 12; ++mes)
            fila.bind(id, QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')), servicio).execute(tr);
    }
    tr.commit();
}

// The floor: the writes the adjustment makes plus the reads by key it cannot avoid. The month's row
// of every asset the adjustment writes (not those in the warehouse) read by key, then written by
// key through one prepared statement, then the run's audit row.
void piso(TGlobalC& global) {
    db::Attachment& b = global.Datos().BDActual;
    db::Transaction tr(b, global.Transaccion2);
    benchsupport::LecturasPorClave fila(
        b, {QStringLiteral("SELECT VALORCOMP, SERVICIOID, AJUSTEXINF, AUMENTO, DISMINUCION, AJUSTEADEP, DEPRECIACION, "
                           "DETERIORO FROM SALAJUSTES WHERE MATID = ? AND ANO = 2024 AND MES = '12'")});
    db::Statement q(b, QStringLiteral("UPDATE SALAJUSTES SET AJUSTEXINF = ?, AJUSTEADEP = ? WHERE MATID = ? AND "
                                      "ANO = ? AND MES = ?"));
    for (int a = 0; a < kActivos; ++a)
        if (!enBodega(a)) {
            fila.leer(tr, {1001 + a});
            q.bind(1.0, 2.0, 1001 + a, 2024, QStringLiteral("12")).execute(tr);
        }
    tr.commit();
    global.GrabarLog(QString(), QStringLiteral("Calcular Ajustes por inflación de 12/2024"));
}

} // namespace

int Ejecutar(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchsupport::Entorno entorno;
    QTemporaryDir dir;
    TDatosC datos;
    TGlobalC global(datos);
    TGLobalAC motor{global};
    benchsupport::CrearBasesEmpresa(datos, global, dir, QStringLiteral("12"));
    GrabarConfiguracionCompleta(global);
    global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("O"));
    global.GrabaVariable(QStringLiteral("GAF_SERBODEGA"), QStringLiteral("BOD"));
    poblar(global);

    // The machine is shared: floor then adjustment, five times, the median ratio kept (the
    // adjustment reads on several cores, so a busy machine slows it more than the floor). Each
    // starts on the rows with the old versions the part before it left read away (not timed): the
    // adjustment does not pay for the floor's, nor the floor for the adjustment's.
    QStringList mensajes;
    benchsupport::RondasContra(
        5, "inflation adjustment", 2.5,
        [&] {
            benchsupport::LeerBasura(datos);
            return benchsupport::Segundos([&] { piso(global); });
        },
        [&] {
            benchsupport::LeerBasura(datos);
            entorno.ui.clearCalls();
            entorno.ui.answer(interaction::Result::Yes);
            const double t = benchsupport::Segundos([&] { AjusteInflacion(global, motor); });
            mensajes = entorno.ui.messageTexts();
            return t;
        });
    const bool exito = !mensajes.isEmpty() && mensajes.last() == u"Operación Exitosa!!";
    // 2.5% of 1000 + 11 earlier months of (3 + 2 - 1) = 1044, and of 11 x (4 + 16.5) = 225.5.
    const int ajustados =
        datos.BDActual
            .scalar(QStringLiteral("SELECT COUNT(*) FROM SALAJUSTES WHERE ANO = 2024 AND MES = '12' "
                                   "AND AJUSTEXINF = 26 AND AJUSTEADEP = 6 AND SADEPRECIACION = 181.5"))
            .toInt();
    std::cout << "assets: " << kActivos << "  adjusted: " << ajustados << (exito ? "" : "  (run failed)")
              << "  floor: 98,000 prepared reads and UPDATEs by key\n";
    return exito && ajustados == kActivos - kActivos / 50 ? 0 : 1;
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("ajuste_inflacion", Ejecutar);

} // namespace banco_ajuste_inflacion
