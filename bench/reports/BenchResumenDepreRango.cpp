// The detailed depreciation summary between January and December of 100,000 assets with twelve
// months of balance rows, written to PDF through its data part, against fetching the same statement
// (the months' depreciation grouped per asset within it) through platform/db alone plus rendering
// those rows from memory with the same layout, in the same run.
#include "bench/reports/BancoReporte.h"
#include "bench/support/Bancos.h"
#include "reports/U_DatosResumenDepreRango.h"

namespace banco_resumendeprerango {

using benchreportes::kActivos;

int Ejecutar(int argc, char** argv) {
    benchreportes::Empresa e(argc, argv, {UDatosResumenDepreRango::kLayoutDetalle}, QStringLiteral("12"));
    benchreportes::Activos(e, kActivos, benchreportes::MesesDe(2024));
    e.global.GrabaVariable(QStringLiteral("GAF_ULTPERIODOCREA"), QStringLiteral("12"));
    e.global.GrabaVariable(QStringLiteral("GAF_ULTANOCREA"), QStringLiteral("2024"));
    TOpcionesReporte o;
    o.mes = 1;
    o.nombreMes = QStringLiteral("Enero");
    o.mesFinal = 12;
    o.nombreMesFinal = QStringLiteral("Diciembre");
    return benchreportes::Rondas(
        e, 5, 1.5,
        [&] {
            return UDatosResumenDepreRango::Abrir(e.global, o) &&
                   UDatosResumenDepreRango::Imprimir(e.global, o, e.aPdf);
        },
        [&] {
            return benchreportes::Piso(e, UDatosResumenDepreRango::Sentencia(e.global, o),
                                       UDatosResumenDepreRango::kLayoutDetalle);
        });
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("resumendeprerango", Ejecutar);

} // namespace banco_resumendeprerango
