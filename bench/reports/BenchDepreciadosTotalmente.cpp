// The fully depreciated assets with the depreciation of the month it ended in and of the month
// before, over 100,000 assets with 24 months of balance rows, written to PDF through its data part,
// against fetching the same statement, those two columns included, through platform/db alone plus
// rendering its rows from memory with the same layout, in the same run: the median ratio of five
// rounds (at most 1.5).
#include "bench/reports/BancoReporte.h"
#include "bench/support/Bancos.h"
#include "reports/U_DatosDepreciadosTotalmente.h"

#include <QDateTime>

namespace banco_depreciadostotalmente {

using benchreportes::kActivos;

int Ejecutar(int argc, char** argv) {
    benchreportes::Empresa e(argc, argv, {UDatosDepreciadosTotalmente::kLayoutDepreciacion});
    std::vector<std::pair<int, int>> meses = benchreportes::MesesDe(2023);
    for (const auto& mes : benchreportes::MesesDe(2024))
        meses.push_back(mes);
    benchreportes::Activos(e, kActivos, meses,
                           [](int i) { return QDateTime(QDate(2024, 1 + i % 12, 28), QTime(0, 0)); });
    TOpcionesReporte o;
    o.fechaInicial = QStringLiteral("01/01/2024");
    o.fechaFinal = QStringLiteral("31/12/2024");
    o.mostrarDepreciacion = true;
    return benchreportes::Rondas(
        e, 5, 1.5,
        [&] {
            return UDatosDepreciadosTotalmente::Abrir(e.global, o) &&
                   UDatosDepreciadosTotalmente::Imprimir(e.global, o, e.aPdf);
        },
        [&] {
            return benchreportes::Piso(e, UDatosDepreciadosTotalmente::Sentencia(e.global, o),
                                       UDatosDepreciadosTotalmente::kLayoutDepreciacion);
        });
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("depreciadostotalmente", Ejecutar);

} // namespace banco_depreciadostotalmente
