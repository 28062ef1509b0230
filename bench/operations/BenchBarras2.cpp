// The command text of the configurable EPL layout of the thermal labels for 10,000 assets held in
// March 2024 (5 labels each, 2 a row, long names, company, service and NIT lines), built by the job
// builder alone, against reading the asset selection's rows through platform/db, in the same run.
#include "bench/support/Bancos.h"
#include "bench/support/Entorno.h"
#include "operations/U_ImpresionBarras2.h"

namespace banco_barras2 {

namespace {

// Also the exact number of rows the selection must return in each round.
constexpr int kActivos = 10000;
// Past the system's own asset.
constexpr int kPrimerId = 1000;

// Gives each asset one SALAJUSTES row for March 2024, all in the same service and location, so
// those two have to be inserted first.
void Llenar(db::Attachment& base) {
    base.execute(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, NOMSERVI) VALUES (41, 'S1', 'SISTEMAS')"));
    base.execute(
        QStringLiteral("INSERT INTO UBICACION (UBICACIONID, CODUBICA, NOMUBICA) VALUES (51, 'U1', 'BODEGA CENTRAL')"));
    db::Transaction tr(base);
    db::Statement activo(base, QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, DESMAT, CODBARRAS, GRUPMATID) "
                                              "VALUES (?, ?, ?, ?, (SELECT MIN(GRUPMATID) FROM GRUPMAT))"));
    db::Statement saldo(base, QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, SERVICIOID, UBICACIONID) "
                                             "VALUES (?, 2024, '03', 41, 51)"));
    for (int i = 1; i <= kActivos; ++i) {
        // Both codes are zero-padded to a fixed width: asset 1 gets A000001 and the 13-character
        // bar code 7700000000001. Fixed width also makes text order agree with numeric order.
        activo.bind(kPrimerId + i, QStringLiteral("A%1").arg(i, 6, 10, QLatin1Char('0')),
                    QStringLiteral("ESCRITORIO METALICO DE OFICINA NUMERO %1").arg(i),
                    QStringLiteral("770%1").arg(i, 10, 10, QLatin1Char('0')));
        activo.execute(tr);
        saldo.bind(kPrimerId + i);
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
    TEdicionesBarras2 e;
    // The asset codes all begin with A, so an upper bound of ZZ takes them all in; codIni is left
    // at its default.
    e.codFin = QStringLiteral("ZZ");
    e.modelo = static_cast<int>(TModeloZebra::Z2844);
    e.cantidad = QStringLiteral("5");
    // The loop goes over pointers so that the assignment reaches the fields of e themselves and
    // not copies of them.
    for (QString* v : {&e.ancho, &e.alto, &e.margenIzq, &e.entretiq, &e.margenInf, &e.fuente, &e.etiqLinea})
        *v = QStringLiteral("2");
    e.descripcion = e.nomEmp = e.nomServ = e.nitEmp = true;
    e.fecha = QStringLiteral("15/03/2024");
    // The edited texts are turned into values once, outside both measurements. An empty result
    // means they were not accepted, and the run stops before dereferencing it.
    const std::optional<TValoresBarras2> v =
        ValoresBarras2(e, QStringLiteral("MUNICIPIO DE PRUEBA"), QStringLiteral("890123456-1"));
    if (!v)
        throw std::runtime_error("the run's values were refused");
    // Shared by the two lambdas: the reading fills it and the job builder consumes it. A reading
    // therefore has to come first, and the builder's time contains no database access.
    std::vector<TArticuloEtiqueta> articulos;
    benchsupport::RondasContra(
        5, "jobs", 1.5,
        [&] {
            const double piso = benchsupport::Segundos(
                [&] { articulos = SeleccionBarras2(global, e.codIni, e.codFin, e.codigoBarras); });
            // The comparison is exact, so the selection must leave out the system's own asset, to
            // which Llenar gives no SALAJUSTES row.
            if (articulos.size() != kActivos)
                throw std::runtime_error("unexpected rows: " + std::to_string(articulos.size()));
            return piso;
        },
        [&] {
            std::size_t lineas = 0;
            const double trabajos = benchsupport::Segundos([&] {
                // Adding up the sizes makes use of each job built, and the total lets the check
                // below tell real output from an empty result.
                for (const TTrabajoEtiquetas& t : TrabajosConfigurables(*v, articulos))
                    lineas += static_cast<std::size_t>(t.size());
            });
            if (lineas == 0)
                throw std::runtime_error("no job lines");
            return trabajos;
        });
    return 0;
}

// Registered as a side effect of static initialization, under the name that identifies this bench.
[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("barras2", Ejecutar);

} // namespace banco_barras2
