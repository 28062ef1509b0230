// The label rows of the laser sheet for 20,000 assets held in March 2024 (four labels a row, three
// an asset): the assets read and the rows built (their values are answered as they are read), against reading the asset
// statement's rows through platform/db alone, in the same run.
#include "bench/support/Bancos.h"
#include "bench/support/Entorno.h"
#include "operations/U_DatosRepLisArtBarras.h"

#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <optional>

namespace banco_lisartbarras {

namespace {

constexpr int kActivos = 20000;
// Past the system's own asset.
constexpr int kPrimerId = 1000;

void Llenar(db::Attachment& base) {
    db::Transaction tr(base);
    db::Statement activo(base, QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, DESMAT, CODBARRAS, GRUPMATID) "
                                              "VALUES (?, ?, ?, ?, (SELECT MIN(GRUPMATID) FROM GRUPMAT))"));
    db::Statement saldo(base, QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, VALORCOMP) "
                                             "VALUES (?, 2024, '03', ?)"));
    for (int i = 1; i <= kActivos; ++i) {
        activo.bind(kPrimerId + i, QStringLiteral("A%1").arg(i, 6, 10, QLatin1Char('0')),
                    QStringLiteral("ESCRITORIO METALICO DE OFICINA NUMERO %1").arg(i),
                    QStringLiteral("770%1").arg(i, 10, 10, QLatin1Char('0')));
        activo.execute(tr);
        saldo.bind(kPrimerId + i, 1000.0 + i);
        saldo.execute(tr);
    }
    tr.commit();
}

} // namespace

int Ejecutar(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchsupport::Entorno entorno;
    benchsupport::EmpresaProceso empresa;
    auto& [dir, datos, global] = empresa;
    Llenar(datos.BDActual);
    const TFiltroLisArtBarras filtro{.porLinea = QStringLiteral("4"), .porArticulo = QStringLiteral("3")};
    benchsupport::RondasContra(
        5, "label rows", 1.5,
        [&] {
            int filas = 0;
            const double piso = benchsupport::Segundos([&] {
                db::Attachment& base = datos.BDActual;
                db::Transaction tr(base, db::Isolation::ReadCommitted, true);
                db::Statement q(base, QStringLiteral("SELECT M.CODIGO, M.CODBARRAS, M.DESMAT, S.VALORCOMP FROM "
                                                     "MATERIAL M LEFT JOIN SALAJUSTES S ON S.MATID = M.MATID AND "
                                                     "S.ANO = ? AND S.MES = ? ORDER BY M.CODIGO"));
                q.bind(2024, QStringLiteral("03"));
                q.execute(tr);
                while (q.next()) {
                    const QString codigo = q.asString(0), barras = q.asString(1), nombre = q.asString(2);
                    const double valor = q.isNull(3) ? 0.0 : q.asDouble(3);
                    filas += !codigo.isEmpty() && !barras.isEmpty() && !nombre.isEmpty() && valor >= 0;
                }
            });
            if (filas < kActivos)
                throw std::runtime_error("unexpected rows: " + std::to_string(filas));
            return piso;
        },
        [&] {
            std::optional<TFilasLaser> f;
            const double trabajo = benchsupport::Segundos([&] { f.emplace(ArticulosLaser(global, filtro), 4, 3); });
            // Checked outside the time: the rows' values are answered as the report reads them.
            const int filas = f->rowCount();
            f->seek(filas - 1);
            if (filas != ((kActivos + 1) * 3 + 3) / 4 || f->value(QStringLiteral("codigo1")).toString() != u"A020000" ||
                !f->value(QStringLiteral("codigo4")).toString().isEmpty()) // the system's own asset among them
                throw std::runtime_error("unexpected label rows: " + std::to_string(filas));
            return trabajo;
        });
    return 0;
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("lisartbarras", Ejecutar);

} // namespace banco_lisartbarras
