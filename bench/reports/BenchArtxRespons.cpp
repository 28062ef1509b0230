// The inventory by responsible with its net value, over 10,000 assets with ten years of balance
// rows, opened through its data part (statement, fetch and client order), against fetching the
// working period's balance rows with their assets through platform/db alone, in the same run.
#include "bench/reports/BancoReporte.h"
#include "bench/support/Bancos.h"
#include "reports/U_DatosArtxRespons.h"

namespace banco_artxrespons {

int Ejecutar(int argc, char** argv) {
    benchreportes::Empresa e(argc, argv, {UDatosArtxRespons::kLayout});
    benchreportes::Activos(e, 10000, benchreportes::MesesEntre(2015, 2024));
    db::Attachment& b = e.datos.BDActual;
    b.execute(QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE, EMPLEADO) VALUES (1001, '1001', '1001',"
                             " 'RESPONSABLE', 'S')"));
    b.execute(QStringLiteral("UPDATE SALAJUSTES SET RESPONSABLE = 1001 WHERE ANO = ? AND MES = ?"),
              {e.global.AnoTrabajo.toInt(), e.global.PeriodoActual()});
    UDatosArtxRespons::TOpciones o;
    o.valorNeto = true;
    const TSentencia periodo{
        QStringLiteral("SELECT m.*, s.* FROM SALAJUSTES s INNER JOIN MATERIAL m ON m.MATID = s.MATID"
                       " WHERE s.ANO = ? AND s.MES = ?"),
        {e.global.AnoTrabajo.toInt(), e.global.PeriodoActual()}};
    return benchreportes::Rondas(
        e, 5, 2, [&] { return UDatosArtxRespons::Abrir(e.global, o); },
        [&] { return benchsupport::Segundos([&] { benchreportes::Leer(b, periodo); }); });
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("artxrespons", Ejecutar);

} // namespace banco_artxrespons
