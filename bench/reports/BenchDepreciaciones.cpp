// The detailed monthly table of depreciation and adjustments of 100,000 assets, every lookup
// variable printed on each row (entries and reclassifications posted in the month among them),
// written to PDF through its data part, against fetching the same statement through platform/db
// alone plus rendering the same rows from memory with their variables' values at hand, in the same
// run.
#include "bench/reports/BancoReporte.h"
#include "bench/support/Bancos.h"
#include "reports/U_DatosDepreciaciones.h"

#include <QDateTime>

namespace banco_depreciaciones {

namespace {

using benchreportes::kActivos;

// The report's layout with a line of every lookup variable added to each row.
void ConTodasLasBusquedas(const QString& ruta) {
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    QString texto = QString::fromUtf8(f.readAll());
    f.close();
    const QStringList nombres = UDatosDepreciaciones::NombresBusquedas() + QStringList{QStringLiteral("vcomp")};
    QString linea;
    for (int i = 0; i < nombres.size(); ++i)
        linea +=
            QStringLiteral("<text x=\"%1\" y=\"0\" width=\"20\" height=\"4\" format=\"###,###,##0.00\">[%2]</text>")
                .arg(i * 21)
                .arg(nombres[i]);
    texto.replace(QStringLiteral("<master name=\"Lineas\" dataset=\"Data\" height=\"4\">"),
                  QStringLiteral("<master name=\"Lineas\" dataset=\"Data\" height=\"8\">") + linea);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(texto.toUtf8());
}

} // namespace

int Ejecutar(int argc, char** argv) {
    benchreportes::Empresa e(argc, argv, {UDatosDepreciaciones::kLayoutDetalle});
    ConTodasLasBusquedas(e.dir.filePath(UDatosDepreciaciones::kLayoutDetalle));
    benchreportes::Activos(e, kActivos, {{2024, 2}, {2024, 3}});
    db::Attachment& b = e.datos.BDActual;
    b.execute(QStringLiteral("INSERT INTO GCMAT (GCMATID, CODIGO, DESCRIP, CTA_INV) VALUES (1002, 'GC2', 'O', 1001)"));
    {
        // An entry of every tenth asset and a reclassification of every hundredth, posted in March.
        db::Transaction tr(b);
        db::Statement documento(b, QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, NUMERO, FECHASENTAD,"
                                                  " TIPOSAL, ORIGENGC, DESTINOGC) VALUES (?, ?, ?, ?, ?, 'N', 1002,"
                                                  " 1001)"));
        const QDateTime dia(QDate(2024, 3, 5), QTime(0, 0));
        documento.bind(1, dia, QStringLiteral("EN"), QStringLiteral("1"), dia).execute(tr);
        documento.bind(2, dia, QStringLiteral("CG"), QStringLiteral("2"), dia).execute(tr);
        db::Statement linea(b, QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID, COSTOU) VALUES (?, ?,"
                                              " ?, 900)"));
        for (int i = 0; i < kActivos; i += 10)
            linea.bind(i + 1, i % 100 == 0 ? 2 : 1, 1000 + i).execute(tr);
        tr.commit();
    }
    TOpcionesReporte o;
    o.mes = 3;
    o.nombreMes = QStringLiteral("Marzo");
    return benchreportes::Rondas(
        e, 5, 1.5,
        [&] { return UDatosDepreciaciones::Abrir(e.global, o) && UDatosDepreciaciones::Imprimir(e.global, o, e.aPdf); },
        [&] {
            return benchsupport::Segundos([&] {
                report::MemoryDataSource filas =
                    benchreportes::Leer(e.datos.BDActual, UDatosDepreciaciones::Sentencia(e.global, o));
                const QHash<QString, QVariant> valores{{QStringLiteral("vcostoajustado"), 1000.0}};
                benchreportes::Renderizar(e, UDatosDepreciaciones::kLayoutDetalle, filas,
                                          [&valores](const QString& nombre) -> std::optional<QVariant> {
                                              return valores.value(nombre, 0.0);
                                          });
            });
        });
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("depreciaciones", Ejecutar);

} // namespace banco_depreciaciones
