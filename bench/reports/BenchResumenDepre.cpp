// The detailed monthly depreciation summary of 100,000 assets written to PDF through its data part
// (rows opened in QGeneral, sorted on the client, printed with its variables), against fetching the
// same statement through platform/db alone plus rendering those rows from memory with the same
// layout, in the same run.
#include "bench/reports/BancoReporte.h"
#include "bench/support/Bancos.h"
#include "reports/U_DatosResumenDepre.h"

namespace banco_resumendepre {

using benchreportes::kActivos;

int Ejecutar(int argc, char** argv) {
    benchreportes::Empresa e(argc, argv, {UDatosResumenDepre::kLayoutDetalle});
    benchreportes::Activos(e, kActivos, {{2024, 2}, {2024, 3}});
    TOpcionesReporte o;
    o.mes = 3;
    o.nombreMes = QStringLiteral("Marzo");
    return benchreportes::Rondas(
        e, 5, 1.5,
        [&] { return UDatosResumenDepre::Abrir(e.global, o) && UDatosResumenDepre::Imprimir(e.global, o, e.aPdf); },
        [&] {
            return benchreportes::Piso(e, UDatosResumenDepre::Sentencia(e.global, o),
                                       UDatosResumenDepre::kLayoutDetalle);
        });
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("resumendepre", Ejecutar);

} // namespace banco_resumendepre
