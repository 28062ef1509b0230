// The article list "*" of 100,000 articles with their group, opened through the article rules'
// search, against the bare fetch of the same statement through platform/db, in the same run.
#include "app/U_DatosAc.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "bench/support/Bancos.h"
#include "bench/support/ProgramaCompras.h"
#include "platform/data/ClientDataSet.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "purchases/U_ReglasArticulosCompras.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <iostream>
#include <memory>

namespace banco_articulos {

namespace {

// Loads groups and articles into the company's database, then has RondasContra time two ways of
// listing them. The first lambda fetches every row and column through a bare statement; the second
// runs Buscar with "*" on the installed rules. Both read the rows committed at the start, so
// loading is not timed and nothing is rebuilt between rounds. Each throws when it finds nothing,
// so an empty list cannot pass for a fast one.
constexpr int kArticulos = 100000;
constexpr int kGrupos = 50;
constexpr int kRondas = 5;

} // namespace

int Ejecutar(int argc, char** argv) {
    benchsupport::ProgramaCompras programa(argc, argv);
    auto& [dir, datos, global] = programa.empresa;
    db::Attachment& b = programa.b;
    {
        db::Transaction tr(b);
        db::Statement grupo(b, QStringLiteral("INSERT INTO GRUPMAT (CODIGO, DESCRIP) VALUES (?, ?)"));
        for (int g = 1; g <= kGrupos; ++g)
            grupo.bind(QStringLiteral("G%1").arg(g, 3, 10, QChar(u'0')), QStringLiteral("GRUPO %1").arg(g)).execute(tr);
        db::Statement articulo(b, QStringLiteral("INSERT INTO MATERIALCOM (CODIGO, CODBARRA, DESCRIP, GRUPMATID, "
                                                 "TIPOIVAID, UNIDAD, REFERENCIA, FACTOR, INACTIVO) VALUES (?, ?, ?, "
                                                 "?, 1, 'UND', ?, 1, 'N')"));
        // The group id is 2 + a % 50, so it runs from 2 to 51: a = 49 gives 51 and a = 50 wraps
        // round to 2. The insert into GRUPMAT names no id, so this relies on the ids the fifty
        // groups receive there.
        for (int a = 1; a <= kArticulos; ++a)
            articulo
                .bind(QStringLiteral("A%1").arg(a, 7, 10, QChar(u'0')),
                      QStringLiteral("77%1").arg(a, 11, 10, QChar(u'0')), QStringLiteral("ARTICULO NUMERO %1").arg(a),
                      2 + a % kGrupos, QStringLiteral("REF%1").arg(a))
                .execute(tr);
        tr.commit();
    }
    TDatosAc datosAc(datos);
    TReglasArticulo& reglas = InstalarReglasArticulo(datosAc, global);
    reglas.Abrir();
    const TConsultaArticulo todos = ConsultaArticulo(TBusquedaArticulo::Codigo, QStringLiteral("*"));
    // Taking the query and order from the rules keeps the floor on the list's own statement if
    // either changes.
    const QString sql = ConfigArticulo().consulta + QStringLiteral(" ORDER BY ") + todos.orden;

    benchsupport::RondasContra(
        kRondas, "list", 1.5,
        [&] {
            int filas = 0;
            const double t = benchsupport::Segundos([&] {
                db::Transaction tr(b);
                db::Statement q(b, sql);
                q.execute(tr);
                const int columnas = q.columnCount();
                while (q.next()) {
                    // Reading each value makes the floor pay for the columns too, not just for
                    // stepping over rows.
                    for (int c = 0; c < columnas; ++c)
                        static_cast<void>(q.value(c));
                    ++filas;
                }
            });
            if (filas == 0)
                throw std::runtime_error("the floor found nothing");
            return t;
        },
        [&] {
            return benchsupport::Segundos([&] {
                if (!reglas.Buscar(TBusquedaArticulo::Codigo, QStringLiteral("*")))
                    throw std::runtime_error("the list found nothing");
            });
        });
    return 0;
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("articulos", Ejecutar);

} // namespace banco_articulos
