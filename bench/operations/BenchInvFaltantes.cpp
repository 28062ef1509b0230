// The rows of the shortage and surplus report over 50,000 assets held in March 2024 and 50,000
// lines of the month's posted counts (45,000 of them of held assets, 5,000 of assets the books do
// not hold), against reading the rows of the same two statements through platform/db alone, in the
// same run.
#include "bench/support/Bancos.h"
#include "bench/support/Entorno.h"
#include "operations/U_DatosRepInvFaltantes.h"

#include <QDateTime>

namespace banco_invfaltantes {

namespace {

// Assets 1 to 50,000 get a March 2024 SALAJUSTES row and so count as held.
constexpr int kTenidos = 50000;
// Assets 50,001 to 55,000 exist in MATERIAL and are counted, but get no SALAJUSTES row: these are
// the surplus.
constexpr int kSinLibros = 5000;
// Past the system's own asset.
constexpr int kPrimerId = 1000;

// Lays out three overlapping groups by asset number: 1 to 5,000 held but not counted, 5,001 to
// 50,000 held and counted, 50,001 to 55,000 counted only.
void Llenar(db::Attachment& base) {
    base.execute(QStringLiteral("INSERT INTO GCMAT (GCMATID, CODIGO, DESCRIP) VALUES (21, 'G1', 'MUEBLES')"));
    base.execute(
        QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE) VALUES (31, '100', '100', 'ANA PEREZ')"));
    base.execute(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, NOMSERVI, TERID) VALUES (41, 'S1', "
                                "'SISTEMAS', 31)"));
    db::Transaction tr(base);
    db::Statement activo(base, QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, DESMAT, SERIAL, GRUPMATID, "
                                              "EXISTENCIA, ANOINI, MESINI) VALUES (?, ?, ?, ?, (SELECT MIN(GRUPMATID) "
                                              "FROM GRUPMAT), 1, 2024, '01')"));
    db::Statement saldo(base, QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, SERVICIOID, RESPONSABLE, "
                                             "GCMATID) VALUES (?, 2024, '03', 41, 31, 21)"));
    db::Statement linea(base, QStringLiteral("INSERT INTO DEFISICO (FISICOID, MATID, ESTADO) VALUES (1, ?, 'B')"));
    // The header of the count goes in before the loop because each DEFISICO line names FISICOID 1.
    // FECASENTAD is filled in, which makes it a posted count.
    base.execute(QStringLiteral("INSERT INTO FISICO (FISICOID, NUMERO, FECHA, SERVICIOID, RESPONS, FECASENTAD) "
                                "VALUES (1, '001', '2024-03-15', 41, 31, '2024-03-16')"));
    for (int i = 1; i <= kTenidos + kSinLibros; ++i) {
        activo.bind(kPrimerId + i, QStringLiteral("A%1").arg(i, 6, 10, QLatin1Char('0')),
                    QStringLiteral("ACTIVO %1").arg(i), QStringLiteral("SER%1").arg(i));
        activo.execute(tr);
        if (i <= kTenidos) {
            saldo.bind(kPrimerId + i);
            saldo.execute(tr);
        }
        // kTenidos / 10 is 5,000, so lines are written for assets 5,001 to 55,000: 50,000 lines,
        // of which 45,000 belong to held assets. Changing either constant shifts these
        // proportions.
        if (i > kTenidos / 10) {
            linea.bind(kPrimerId + i);
            linea.execute(tr);
        }
    }
    tr.commit();
}

// Every row of the statement read through platform/db, each column as text.
int Leer(db::Attachment& base, db::Transaction& tr, const TSentencia& s) {
    db::Statement q(base, s.texto);
    // Parameters are set by zero-based position, so s.valores must be in the order of the
    // placeholders in s.texto.
    for (int i = 0; i < s.valores.size(); ++i)
        q.set(i, s.valores.at(i));
    q.execute(tr);
    int filas = 0;
    while (q.next()) {
        // Each column is converted to text and dropped, so that the floor includes the cost of
        // fetching the values and not just of stepping through the rows.
        for (int c = 0; c < q.columnCount(); ++c)
            (void)q.asString(c);
        ++filas;
    }
    q.close();
    return filas;
}

} // namespace

int Ejecutar(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchsupport::Entorno entorno;
    benchsupport::EmpresaProceso empresa;
    auto& [dir, datos, global] = empresa;
    global.UsuarioNombre = QStringLiteral("ADMIN");
    Llenar(datos.BDActual);
    // Fields not named here keep their defaults. ZZ sorts after every code that Llenar writes,
    // since they all start with A.
    const TFiltroFaltantes filtro{.articuloFin = QStringLiteral("ZZ"), .mes = 3};
    benchsupport::RondasContra(
        5, "report", 1.5,
        [&] {
            return benchsupport::Segundos([&] {
                // The statements come from the same builder the report module offers, with the
                // same filter, so the floor follows any change to their text. Building them is
                // part of the measured time.
                const TSentenciasFaltantes s = SentenciasFaltantes(global, filtro, {}, {});
                // One repeatable-read transaction covers both statements, so rows seen by the
                // first are not seen changed by the second.
                db::Transaction tr(datos.BDActual, db::Isolation::RepeatableRead, true);
                Leer(datos.BDActual, tr, s.tenidos);
                Leer(datos.BDActual, tr, s.contados);
                tr.commit();
            });
        },
        [&] {
            std::size_t filas = 0;
            // Only the size is kept; the temporary result is destroyed inside the timed lambda, so
            // releasing the rows is measured too.
            const double t = benchsupport::Segundos([&] { filas = FilasFaltantes(global, filtro).filas.size(); });
            // One row is expected per asset, 55,000 in all: an asset that is both held and counted
            // must appear once, not once for each statement.
            if (filas != kTenidos + kSinLibros)
                throw std::runtime_error("unexpected rows: " + std::to_string(filas));
            return t;
        });
    return 0;
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("invfaltantes", Ejecutar);

} // namespace banco_invfaltantes
