// The asset list of 10,000 assets with ten years of balance rows (2015 to 2024), with
// characteristics and net value: the statement opened through its data part and every variable
// of its layout answered for every row, against fetching the month's balance rows joined to their
// assets through platform/db alone, in the same run.
#include "bench/reports/BancoReporte.h"
#include "bench/support/Bancos.h"
#include "reports/U_DatosBasArticulos.h"

namespace banco_basarticulos {

int Ejecutar(int argc, char** argv) {
    constexpr int kListados = 10000;
    benchreportes::Empresa e(argc, argv, {});
    std::vector<std::pair<int, int>> meses;
    for (int ano = 2015; ano <= 2024; ++ano)
        for (const auto& m : benchreportes::MesesDe(ano))
            meses.push_back(m);
    benchreportes::Activos(e, kListados, meses);
    UDatosBasArticulos::TOpcionesBas o;
    o.base.cuentaFin.clear();
    o.base.servicioFin.clear();
    o.caracteristicas = true;
    o.vidaUtil = true;
    const QStringList nombres{"vtitulo",   "vnomemp",  "vnitemp",    "vfiltros",     "vfiltros2", "vano",
                              "vcaract",   "vestado",  "vubicacion", "vcostoneto",   "vcomp",     "vdescripcion",
                              "vimpcarac", "vdetcomp", "Vhoriz",     "vbandavisible"};
    const TSentencia piso(QStringLiteral("SELECT m.*, sa.* FROM SALAJUSTES sa INNER JOIN MATERIAL m ON m.MATID ="
                                         " sa.MATID WHERE sa.ANO = ? AND sa.MES = ?"),
                          {2024, QStringLiteral("03")});
    return benchreportes::Rondas(
        e, 5, 2.0,
        [&] {
            if (!UDatosBasArticulos::Abrir(e.global, o))
                return false;
            TDatasetReporte filas(e.datos.QGeneral);
            const report::VariableHandler v = UDatosBasArticulos::Variables(e.global, o, filas);
            qint64 largo = 0;
            for (filas.first(); !filas.eof(); filas.next())
                for (const QString& n : nombres)
                    largo += v(n).value_or(QVariant()).toString().size();
            return largo > 0;
        },
        [&] { return benchsupport::Segundos([&] { benchreportes::Leer(e.datos.BDActual, piso); }); });
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("basarticulos", Ejecutar);

} // namespace banco_basarticulos
