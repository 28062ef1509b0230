// The creation of the next period over a private company ("P") of 100,000 assets with their rows
// of the last created month in both books, measured as the user waits for it (both books, the
// settings, the commit), against a floor measured in the same run just before: a plain
// INSERT ... SELECT per book over the same carry-forward join of the assets with the book's rows
// of the last month, the same columns and sums, into another month, and the four settings of the
// period created, in one transaction. Five rounds, each starting on the same state (the rows each
// part wrote deleted and read away, the settings put back, not timed); the median ratio is
// compared (at most 2.5). Run by hand.
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "bench/support/Bancos.h"
#include "bench/support/Entorno.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "posting/U_CierrePeriodo.h"
#include "posting/U_GlobalAC.h"
#include "tests/posting/ConfiguracionPrueba.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <iostream>
#include <tuple>
#include <utility>

namespace banco_crear_periodo {

namespace {

constexpr int kActivos = 100000;

const QString kColumnas = QStringLiteral(
    "SAAJUSTEXINF, SAAUMENTO, SADISMINUCION, SAAJUSTEADEP, SADEPRECIACION, SADETERIORO, AJUSTEXINF, AUMENTO, "
    "DISMINUCION, AJUSTEADEP, DEPRECIACION, DETERIORO, GCMATID, SERVICIOID, RESPONSABLE, INACTIVO, ESTADO, "
    "UBICACIONID, ENSERVICIO, LEASING, VUTIL, SALVAMENTO");

void poblar(TGlobalC& global) {
    db::Attachment& b = global.Datos().BDActual;
    b.execute(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, BODEGA) VALUES (32, 'S01', 'N')"));
    db::Transaction tr(b);
    db::Statement activo(b, QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, EXISTENCIA) VALUES (?, ?, 1)"));
    const QString valores = QStringLiteral(" VALUES (?, 2024, '03', 10, 0, 0, 0, 500, 0, 0, 0, 0, 0, 100, 0, 32, "
                                           "'S', 60, 50, 6000)");
    const QString columnas =
        QStringLiteral(" (MATID, ANO, MES, SAAJUSTEXINF, SAAUMENTO, SADISMINUCION, SAAJUSTEADEP, "
                       "SADEPRECIACION, SADETERIORO, AJUSTEXINF, AUMENTO, DISMINUCION, AJUSTEADEP, "
                       "DEPRECIACION, DETERIORO, SERVICIOID, ENSERVICIO, VUTIL, SALVAMENTO, ");
    db::Statement local(b,
                        QStringLiteral("INSERT INTO SALAJUSTES") + columnas + QStringLiteral("VALORCOMP)") + valores);
    db::Statement niif(b, QStringLiteral("INSERT INTO SALAJUSTESNIIF") + columnas + QStringLiteral("VALORCOMPNIIF)") +
                              valores);
    for (int a = 0; a < kActivos; ++a) {
        const int id = 1001 + a;
        activo.bind(id, QStringLiteral("A%1").arg(id, 6, 10, QLatin1Char('0'))).execute(tr);
        local.bind(id).execute(tr);
        niif.bind(id).execute(tr);
    }
    tr.commit();
}

// The floor: each book's rows of May for every asset but 1 from its March rows, carried forward by
// the same join of the assets with the book (accumulated columns adding March's movement, month
// columns at 0, attributes copied), with the four settings of the period created, in one
// transaction.
void piso(TGlobalC& global) {
    db::Attachment& b = global.Datos().BDActual;
    db::Transaction tr(b, global.Transaccion2);
    const QString acumulados = QStringLiteral(
        "COALESCE(S.SAAJUSTEXINF, 0) + COALESCE(S.AJUSTEXINF, 0), COALESCE(S.SAAUMENTO, 0) + COALESCE(S.AUMENTO, 0), "
        "COALESCE(S.SADISMINUCION, 0) + COALESCE(S.DISMINUCION, 0), COALESCE(S.SAAJUSTEADEP, 0) + "
        "COALESCE(S.AJUSTEADEP, 0), COALESCE(S.SADEPRECIACION, 0) + COALESCE(S.DEPRECIACION, 0), "
        "COALESCE(S.SADETERIORO, 0) + COALESCE(S.DETERIORO, 0), 0, 0, 0, 0, 0, 0, S.GCMATID, S.SERVICIOID, "
        "S.RESPONSABLE, S.INACTIVO, S.ESTADO, S.UBICACIONID, S.ENSERVICIO, S.LEASING, S.VUTIL, "
        "COALESCE(S.SALVAMENTO, 0)");
    for (const auto& [tabla, valor, origen] :
         {std::tuple{"SALAJUSTES", "VALORCOMP, BIEN_VTA, FECHABIEN_VTA",
                     ", COALESCE(S.VALORCOMP, 0), S.BIEN_VTA, S.FECHABIEN_VTA"},
          std::tuple{"SALAJUSTESNIIF", "VALORCOMPNIIF", ", COALESCE(S.VALORCOMPNIIF, 0)"}}) {
        db::Statement q(b, QStringLiteral("INSERT INTO ") + QString::fromLatin1(tabla) +
                               QStringLiteral(" (MATID, ANO, MES, ") + kColumnas + QStringLiteral(", ") +
                               QString::fromLatin1(valor) + QStringLiteral(") SELECT M.MATID, 2024, '05', ") +
                               acumulados + QString::fromLatin1(origen) +
                               QStringLiteral(" FROM MATERIAL M LEFT JOIN ") + QString::fromLatin1(tabla) +
                               QStringLiteral(" S ON S.MATID = M.MATID AND S.ANO = 2024 AND S.MES = '03' WHERE "
                                              "M.MATID <> 1"));
        q.execute(tr);
    }
    // The settings of the period created, as the creation writes them.
    for (const auto& [variable, valor] :
         {std::pair{"GAF_ULTPERIODOCREA", "04"}, {"GAF_ULTANOCREA", "2024"}, {"ULTPERIODO", "04"}, {"ULTANO", "2024"}})
        global.GrabaVariable(tr, QString::fromLatin1(variable), QString::fromLatin1(valor));
    tr.commit();
}

// The rows of the month deleted and read away, the settings put back on March.
void borrarMes(TGlobalC& global, const char* mes) {
    for (const char* variable : {"GAF_ULTPERIODOCREA", "ULTPERIODO"})
        global.GrabaVariable(QString::fromLatin1(variable), QStringLiteral("03"));
    db::Attachment& b = global.Datos().BDActual;
    for (const char* tabla : {"SALAJUSTES", "SALAJUSTESNIIF"}) {
        b.execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabla) + QStringLiteral(" WHERE MES = ?"),
                  {QString::fromLatin1(mes)});
        b.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(tabla)); // reads the garbage away
    }
}

} // namespace

int Ejecutar(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchsupport::Entorno entorno;
    QTemporaryDir dir;
    TDatosC datos;
    TGlobalC global(datos);
    TGLobalAC motor{global};
    benchsupport::CrearBasesEmpresa(datos, global, dir, QStringLiteral("03"));
    GrabarConfiguracionCompleta(global);
    global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("P"));
    global.GrabaVariable(QStringLiteral("ULTPERIODO"), QStringLiteral("03"));
    global.GrabaVariable(QStringLiteral("ULTANO"), QStringLiteral("2024"));
    poblar(global);

    // Each round starts on March as the last created month: the floor, its rows then deleted, then
    // the creation, April's rows then deleted (neither deletion timed).
    bool creado = true;
    int filas = 0;
    benchsupport::RondasContra(
        5, "period creation", 2.5,
        [&] {
            const double t = benchsupport::Segundos([&] { piso(global); });
            borrarMes(global, "05");
            return t;
        },
        [&] {
            entorno.ui.answer(interaction::Result::Yes);
            bool hecho = false;
            const double t = benchsupport::Segundos([&] { hecho = CrearPeriodo(global, motor, {}); });
            creado = creado && hecho;
            filas = datos.BDActual
                        .scalar(QStringLiteral("SELECT COUNT(*) FROM SALAJUSTESNIIF WHERE ANO = 2024 AND MES = '04'"))
                        .toInt();
            borrarMes(global, "04");
            return t;
        });
    std::cout << "assets: " << kActivos << "  created: " << (creado ? "yes" : "no") << "  rows: " << filas << '\n';
    return creado && filas == kActivos ? 0 : 1;
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("crear_periodo", Ejecutar);

} // namespace banco_crear_periodo
