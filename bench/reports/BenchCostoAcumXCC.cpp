// The detailed accumulated cost of 10,000 assets with ten years of monthly balance rows, written to
// PDF through its data part, against one grouped read of those balance rows (their sums per asset)
// through platform/db plus rendering the result rows from memory with the same layout, in the same
// run.
#include "bench/reports/BancoReporte.h"
#include "bench/support/Bancos.h"
#include "reports/U_DatosCostoAcumXCC.h"

namespace banco_costoacumxcc {

int Ejecutar(int argc, char** argv) {
    benchreportes::Empresa e(argc, argv, {UDatosCostoAcumXCC::kLayoutDetalle});
    std::vector<std::pair<int, int>> meses;
    for (int ano = 2015; ano <= 2024; ++ano)
        for (const auto& mes : benchreportes::MesesDe(ano))
            meses.push_back(mes);
    benchreportes::Activos(e, 10000, meses);
    TOpcionesReporte o;
    o.mes = 3;
    o.nombreMes = QStringLiteral("Marzo");
    const UDatosCostoAcumXCC::TOpcionesCosto costo{.infoActivo = false};
    const TSentencia sumas{QStringLiteral("SELECT MATID, SUM(AJUSTEXINF) ajustexinf, SUM(AUMENTO) aumento,"
                                          " SUM(DISMINUCION) disminucion, SUM(AJUSTEADEP) ajusteadep,"
                                          " SUM(DEPRECIACION) depreciacion, SUM(DETERIORO) deterioro FROM SALAJUSTES"
                                          " GROUP BY MATID")};
    return benchreportes::Rondas(
        e, 5, 2,
        [&] {
            return UDatosCostoAcumXCC::Abrir(e.global, o, costo) &&
                   UDatosCostoAcumXCC::Imprimir(e.global, o, costo, e.aPdf);
        },
        [&] { return benchreportes::Piso(e, sumas, UDatosCostoAcumXCC::kLayoutDetalle); });
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("costoacumxcc", Ejecutar);

} // namespace banco_costoacumxcc
