// Both blocks of the assets for insurers over 10,000 assets with ten years of balance rows, read
// through their data part (one statement, the figures cumulated in memory), against one grouped sum
// of the same rows through platform/db alone, in the same run.
#include "bench/reports/BancoReporte.h"
#include "bench/support/Bancos.h"
#include "reports/U_DatosSeguros.h"

namespace banco_seguros {

int Ejecutar(int argc, char** argv) {
    benchreportes::Empresa e(argc, argv, {UDatosSeguros::kLayout});
    benchreportes::Activos(e, 10000, benchreportes::MesesEntre(2015, 2024));
    db::Attachment& b = e.datos.BDActual;
    b.execute(QStringLiteral("INSERT INTO GRUPMAT (GRUPMATID, CODIGO, DESCRIP) VALUES (1001, 'G1', 'GRUPO')"));
    b.execute(QStringLiteral("UPDATE MATERIAL SET GRUPMATID = 1001"));
    b.execute(QStringLiteral("UPDATE SALAJUSTES SET LEASING = 'C' WHERE MOD(MATID, 10) = 0"));
    const TSentencia suma{
        QStringLiteral("SELECT MATID, SUM(AUMENTO), SUM(DISMINUCION), SUM(DETERIORO), SUM(DEPRECIACION),"
                       " SUM(AJUSTEADEP) FROM SALAJUSTES GROUP BY MATID")};
    UDatosSeguros::TOpciones o;
    o.mes = e.global.PeriodoActual().toInt();
    std::size_t lineas = 0;
    const int salida = benchreportes::Rondas(
        e, 5, 1.5,
        [&] {
            const UDatosSeguros::TBloques bloques = UDatosSeguros::Leer(e.global, o);
            lineas = static_cast<std::size_t>(bloques.principal.size() + bloques.comodatos.size());
            return true;
        },
        [&] { return benchsupport::Segundos([&] { benchreportes::Leer(b, suma); }); });
    std::cout << "lines of both blocks: " << lineas << "\n";
    return salida;
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("seguros", Ejecutar);

} // namespace banco_seguros
