// 200 copies of an asset with 24 months of balance rows in both books, made through the copy's
// rules, against the same inserts written as prepared statements through platform/db, one
// transaction per copy, in the same run: five rounds alternating, the median ratio (at most 1.5).
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "bench/support/Bancos.h"
#include "bench/support/Entorno.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/ScriptedService.h"
#include "register/U_ReglasCopiarBien.h"
#include "schema/Structure.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <limits>
#include <memory>

namespace banco_copiar_bien {

namespace {

constexpr int kCopias = 200;
// Sixteen columns, matched by the sixteen repeated placeholders in the insert that Directa
// prepares. Adding or dropping a name here means changing that count too.
constexpr const char* kCopiadas = "DESCRIP, DESMAT, OBSMAT, GRUPMATID, OBSERV, CENID, UNIDAD, FECCOMPRA, RECURSO, "
                                  "MODELO, MARCA, SERIAL, TADQUISICION, NROCOMPRA, PROVEEDOR, TIPOBIEN";

// One company database serves both measured paths, so they write to the same tables. The member
// order matters: datos is built first and destroyed last, because global and the two datasets are
// constructed from it.
struct Empresa {
    TDatosC datos;
    TGlobalC global{datos};
    data::ClientDataSet material{datos.BDActual};
    data::ClientDataSet salajustes{datos.BDActual};
    qint64 fuente = 0;
    // Shared by Copia and Directa, so no two runs use the same code prefix.
    int vuelta = 0;

    explicit Empresa(const QTemporaryDir& dir) {
        crear(datos.BDActual, dir.filePath(QStringLiteral("EMPRESA.GDB")), schema::Database::Company);
        crear(datos.BDLog, dir.filePath(QStringLiteral("EMPRESA.LOG")), schema::Database::Log);
        global.UsuarioId = QStringLiteral("7");
        global.UsuarioNombre = QStringLiteral("ANA");
        global.AnoTrabajo = QStringLiteral("2024");
        global.MesTrabajo = QStringLiteral("01");
        // With the working month 2024-01 set above, a last created period of 12 in 2025 spans 24
        // months, the same two years that the source rows and Directa loop over.
        global.GrabaVariable(QStringLiteral("GAF_ULTPERIODOCREA"), QStringLiteral("12"));
        global.GrabaVariable(QStringLiteral("GAF_ULTANOCREA"), QStringLiteral("2025"));
        db::Attachment& b = datos.BDActual;
        b.execute(QStringLiteral("INSERT INTO USUARIOS (USUID, NOMBRE) VALUES (7, 'ANA')"));
        b.execute(QStringLiteral("INSERT INTO DEUSUARIOS (USUID, CODIGO) VALUES (7, '041')"));
        b.execute(QStringLiteral("INSERT INTO MATERIAL (CODIGO, DESMAT, DESCRIP, SERIAL, MARCA, FECCOMPRA) VALUES "
                                 "('FUENTE', 'SILLA', 'SILLA GIRATORIA', 'S-1', 'ACME', '2023-05-04')"));
        // The insert names no MATID, so the key is read back through the code.
        fuente = b.scalar(QStringLiteral("SELECT MATID FROM MATERIAL WHERE CODIGO = 'FUENTE'")).toLongLong();
        // The source's 48 balance rows (2 books, 2 years, 12 months) go in under one transaction.
        // Months are stored as two characters, so 3 is bound as 03.
        db::Transaction tr(b);
        for (const char* tabla : {"SALAJUSTES", "SALAJUSTESNIIF"}) {
            db::Statement fila(b, QStringLiteral("INSERT INTO ") + QLatin1String(tabla) +
                                      QStringLiteral(" (MATID, ANO, MES, ESTADO, VUTIL, GCMATID) VALUES (?, ?, ?, 'B', "
                                                     "60, 1)"));
            for (int ano : {2024, 2025})
                for (int mes = 1; mes <= 12; ++mes) {
                    fila.bind(fuente, ano, QString::number(mes).rightJustified(2, u'0'));
                    fila.execute(tr);
                }
        }
        tr.commit();
        // The dataset is opened once on the source asset and stays open for every round; each card
        // that Copia builds works from it.
        material.setCommandText(QStringLiteral("SELECT * FROM MATERIAL WHERE MATID = ?"), {fuente});
        material.open();
    }

    void crear(db::Attachment& base, const QString& ruta, schema::Database tipo) {
        benchsupport::CrearBase(base, datos.Credenciales(), ruta, tipo);
    }

    static double desde(std::chrono::steady_clock::time_point t0) {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    // Each call uses up a number, giving V1-, then V2-, so a run must call it once and keep the
    // result.
    QString prefijo() { return QStringLiteral("V%1-").arg(++vuelta); }

    // Through the copy's rules, as "Aceptar" makes them.
    double Copia() {
        // The card and the first code are made before the clock starts; only the call to Copiar is
        // timed.
        TBienTarjeta tarjeta{material, salajustes};
        const QString inicial = prefijo() + QStringLiteral("0001");
        const auto t0 = std::chrono::steady_clock::now();
        if (!UCopiarBien::Copiar(global, tarjeta, inicial, QString::number(kCopias), nullptr, {}, {}))
            std::cerr << "the copy stopped\n";
        return desde(t0);
    }

    // The same rows: the source read once, then per copy one transaction with its asset row and
    // 24 rows in each book.
    double Directa() {
        db::Attachment& b = datos.BDActual;
        const QString p = prefijo();
        // The clock starts before anything is prepared, so reading the source and preparing the
        // three inserts count towards the direct time.
        const auto t0 = std::chrono::steady_clock::now();
        db::Statement leer(b, QStringLiteral("SELECT ") + QLatin1String(kCopiadas) +
                                  QStringLiteral(" FROM MATERIAL WHERE MATID = ?"));
        leer.bind(fuente);
        leer.execute();
        leer.next();
        // The values are kept in the order of kCopiadas, because they are bound by position
        // further down.
        QVariantList valores;
        for (int i = 0; i < leer.columnCount(); ++i)
            valores << leer.value(i);
        leer.close();
        // Five values set for the copy plus the sixteen copied ones make 21 parameters. RETURNING
        // hands back the new key, which the balance rows need.
        db::Statement activo(b, QStringLiteral("INSERT INTO MATERIAL (CODIGO, ANOINI, MESINI, FECCREACION, "
                                               "FECACTUALIZA, ") +
                                    QLatin1String(kCopiadas) + QStringLiteral(") VALUES (?, ?, ?, ?, ?") +
                                    QStringLiteral(", ?").repeated(16) + QStringLiteral(") RETURNING MATID"));
        // One insert per book, prepared once and reused for every copy: 200 copies with 24 months
        // make 4,800 executions of each. The two texts differ only in the table and the name of
        // its cost column.
        std::vector<std::unique_ptr<db::Statement>> filas;
        for (const auto& [tabla, costo] : {std::pair{"SALAJUSTES", "VALORCOMP"}, {"SALAJUSTESNIIF", "VALORCOMPNIIF"}})
            filas.push_back(std::make_unique<db::Statement>(
                b, QStringLiteral("INSERT INTO ") + QLatin1String(tabla) + QStringLiteral(" (MATID, ANO, MES, ") +
                       QLatin1String(costo) +
                       QStringLiteral(", AJUSTEXINF, AUMENTO, DISMINUCION, AJUSTEADEP, DEPRECIACION, DETERIORO, "
                                      "SAAJUSTEXINF, SAAUMENTO, SADISMINUCION, SAAJUSTEADEP, SADEPRECIACION, "
                                      "SADETERIORO, SERVICIOID, GCMATID, RESPONSABLE, ESTADO, UBICACIONID, VUTIL, "
                                      "SALVAMENTO) VALUES (?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, NULL, "
                                      "'B', NULL, 60, NULL)")));
        QString codigo = p + QStringLiteral("0001");
        for (int c = 0; c < kCopias; ++c) {
            // Opened inside the loop so that each copy commits by itself, its asset row together
            // with its 48 balance rows. A single transaction around the loop would make the direct
            // side cheaper and the ratio would no longer compare like with like.
            db::Transaction tr(b);
            // The index runs on through both loops: 0 to 4 are the copy's own values, 5 to 20 the
            // columns read from the source.
            int i = 0;
            for (const QVariant& v : {QVariant(codigo), QVariant(2024), QVariant(QStringLiteral("01")),
                                      QVariant(QDate::currentDate()), QVariant(QDate::currentDate())})
                activo.set(i++, v);
            for (const QVariant& v : valores)
                activo.set(i++, v);
            activo.execute(tr);
            // Taken right after the insert, before the next copy executes the same statement
            // again.
            const QVariant id = activo.value(0);
            for (auto& fila : filas)
                for (int ano : {2024, 2025})
                    for (int mes = 1; mes <= 12; ++mes) {
                        fila->bind(id, ano, QString::number(mes).rightJustified(2, u'0'));
                        fila->execute(tr);
                    }
            tr.commit();
            // The next code is derived from the previous one by the application's own numbering
            // function, starting at the one ending in 0001.
            codigo = TGlobalC::SiguienteCodigoLargo(codigo);
        }
        return desde(t0);
    }
};

// Held at namespace level but released explicitly at the end of Ejecutar, so the databases are
// closed while the application object, the environment and the temporary folder still exist. Left
// to static destruction, it would outlive all three.
std::unique_ptr<Empresa> g_empresa;

} // namespace

int Ejecutar(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchsupport::Entorno entorno;
    interaction::ScriptedService& ui = entorno.ui;
    QTemporaryDir dir;
    g_empresa = std::make_unique<Empresa>(dir);
    // Alternated, so that both meet the database grown alike.
    std::cout << "200 copies through the rules against the same inserts prepared through platform/db" << std::endl;
    // The direct inserts go first as the floor and the rules second as the side measured against
    // it. Each direct run leaves 200 more assets and 9,600 more balance rows in the database,
    // which is why the order of the runs matters.
    benchsupport::RondasContra(
        5, "copy", 1.5, [&] { return g_empresa->Directa(); }, [&] { return g_empresa->Copia(); });
    std::cout << "messages shown: " << ui.messageTexts().size() << "\n";
    g_empresa.reset();
    return 0;
}

// The variable exists for its initialiser, which registers Ejecutar under this name at program
// start; nothing else in the code calls Ejecutar.
[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("copiar_bien", Ejecutar);

} // namespace banco_copiar_bien
