// The creation of the next period over a private company ("P") of 100,000 assets with their rows
// of the last created month in both books, measured as the user waits for it (both books, the
// settings, the commit), against a floor measured in the same run just before: a plain
// INSERT ... SELECT per book copying the same rows into another month, with the same columns, and
// the four settings of the period created, in one transaction, without the carry-forward join. The
// floor's rows are deleted and read away and its settings put back before the creation is timed. Run by hand; the ratio
// is printed, nothing fails on it.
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

// The floor: each book's March rows copied into May as they stand.
void piso(TGlobalC& global) {
    db::Attachment& b = global.Datos().BDActual;
    db::Transaction tr(b, global.Transaccion2);
    for (const auto& [tabla, valor] : {std::pair{"SALAJUSTES", "VALORCOMP, BIEN_VTA, FECHABIEN_VTA"},
                                       std::pair{"SALAJUSTESNIIF", "VALORCOMPNIIF"}}) {
        const QString columnas = kColumnas + QStringLiteral(", ") + QString::fromLatin1(valor);
        db::Statement q(b, QStringLiteral("INSERT INTO ") + QString::fromLatin1(tabla) +
                               QStringLiteral(" (MATID, ANO, MES, ") + columnas +
                               QStringLiteral(") SELECT MATID, ANO, '05', ") + columnas + QStringLiteral(" FROM ") +
                               QString::fromLatin1(tabla) + QStringLiteral(" WHERE ANO = 2024 AND MES = '03'"));
        q.execute(tr);
    }
    // The settings of the period created, as the creation writes them.
    for (const auto& [variable, valor] :
         {std::pair{"GAF_ULTPERIODOCREA", "04"}, {"GAF_ULTANOCREA", "2024"}, {"ULTPERIODO", "04"}, {"ULTANO", "2024"}})
        global.GrabaVariable(tr, QString::fromLatin1(variable), QString::fromLatin1(valor));
    tr.commit();
}

// The floor's rows deleted and read away, its settings put back on March.
void borrarPiso(TGlobalC& global) {
    for (const char* variable : {"GAF_ULTPERIODOCREA", "ULTPERIODO"})
        global.GrabaVariable(QString::fromLatin1(variable), QStringLiteral("03"));
    db::Attachment& b = global.Datos().BDActual;
    for (const char* tabla : {"SALAJUSTES", "SALAJUSTESNIIF"}) {
        b.execute(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabla) + QStringLiteral(" WHERE MES = '05'"));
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

    const double tPiso = benchsupport::Segundos([&] { piso(global); });
    borrarPiso(global);
    entorno.ui.answer(interaction::Result::Yes);
    bool creado = false;
    const double tCrear = benchsupport::Segundos([&] { creado = CrearPeriodo(global, motor, {}); });
    const int filas =
        datos.BDActual.scalar(QStringLiteral("SELECT COUNT(*) FROM SALAJUSTESNIIF WHERE ANO = 2024 AND MES = '04'"))
            .toInt();
    std::cout << "assets: " << kActivos << "  created: " << (creado ? "yes" : "no") << "  rows: " << filas << '\n'
              << "floor (plain INSERT ... SELECT, both books): " << tPiso << " s\n"
              << "period creation: " << tCrear << " s\n"
              << "ratio: " << tCrear / tPiso << " (at most 2.5)\n";
    return creado && filas == kActivos ? 0 : 1;
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("crear_periodo", Ejecutar);

} // namespace banco_crear_periodo
