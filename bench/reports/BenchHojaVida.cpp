// The technology life sheet's "DataHV" over 10,000 technology assets of 40 computer items each,
// opened through its data part (statement, fetch and one read of the listed assets' items),
// against fetching their HOJAVIDA and balance rows through platform/db alone, in the same run.
#include "app/U_DatosAc.h"
#include "bench/reports/BancoReporte.h"
#include "bench/support/Bancos.h"
#include "reports/U_DatosHojaVida.h"

namespace banco_hojavida {

int Ejecutar(int argc, char** argv) {
    benchreportes::Empresa e(argc, argv, {UDatosHojaVida::kLayoutLista});
    benchreportes::Activos(e, 10000, {{2024, 3}});
    db::Attachment& b = e.datos.BDActual;
    b.execute(QStringLiteral("UPDATE MATERIAL SET TIPOHOJAVIDA = 'RT'"));
    {
        db::Transaction tr(b);
        db::Statement item(b, QStringLiteral("INSERT INTO HOJAVIDA (MATID, CODIGO, DESCRIPCION) VALUES (?, ?, ?)"));
        for (int i = 0; i < 10000; ++i)
            for (int c = 0; c < 40; ++c)
                item.bind(1000 + i, CodigosHojaVidaPC().at(c), QStringLiteral("VALOR %1").arg(c)).execute(tr);
        tr.commit();
    }
    const TSentencia saldos{
        QStringLiteral("SELECT m.*, s.* FROM SALAJUSTES s INNER JOIN MATERIAL m ON m.MATID = s.MATID"
                       " WHERE s.ANO = ? AND s.MES = ?"),
        {e.global.AnoTrabajo.toInt(), e.global.PeriodoActual()}};
    const TSentencia items{QStringLiteral("SELECT MATID, CODIGO, DESCRIPCION FROM HOJAVIDA")};
    UDatosHojaVida::TItemsListados leidos;
    return benchreportes::Rondas(
        e, 5, 1.5, [&] { return UDatosHojaVida::AbrirLista(e.global, UDatosHojaVida::TOpciones{}, leidos); },
        [&] {
            return benchsupport::Segundos([&] {
                benchreportes::Leer(b, saldos);
                benchreportes::Leer(b, items);
            });
        });
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("hojavida", Ejecutar);

} // namespace banco_hojavida
