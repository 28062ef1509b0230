// The detailed monthly depreciation summary of 100,000 assets written to PDF through its data part
// (rows opened in QGeneral, sorted on the client, printed with its variables), against fetching the
// same statement through platform/db alone plus rendering those rows from memory with the same
// layout, in the same run.
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "bench/support/Entorno.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/report/DataSource.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"
#include "reports/U_DatosResumenDepre.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <limits>

namespace {

constexpr int kActivos = 100000;
constexpr int kVueltas = 3;

double desde(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchsupport::Entorno entorno;
    QTemporaryDir dir;
    TDatosC datos;
    TGlobalC global(datos);
    benchsupport::CrearBasesEmpresa(datos, global, dir, QStringLiteral("03"), true);
    global.UsuarioNombre = QStringLiteral("ADMIN");
    global.Rutas = TRutas(dir.path());
    global.RutaUsuario = dir.path() + u'/';
    const QString layout = UDatosResumenDepre::kLayoutDetalle;
    QFile::copy(QStringLiteral(BIENOR_LAYOUTS "/") + layout, dir.filePath(layout));
    db::Attachment& b = datos.BDActual;
    b.execute(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO, NOMBRE) VALUES (1001, '168501', 'DEP')"));
    b.execute(
        QStringLiteral("INSERT INTO GCMAT (GCMATID, CODIGO, DESCRIP, CTA_DEPECR) VALUES (1001, 'GC1', 'G', 1001)"));
    b.execute(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, NOMSERVI) VALUES (1001, 'S1', 'SALUD')"));
    {
        db::Transaction tr(b);
        db::Statement activo(b, QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, DESMAT, MESINI, ANOINI, VALORCOMP,"
                                               " EXISTENCIA, TIPOBIEN) VALUES (?, ?, ?, '01', 2023, 1000, 1, 'M')"));
        db::Statement saldo(b, QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, VALORCOMP, SERVICIOID, GCMATID,"
                                              " ENSERVICIO, DEPRECIACION, SADEPRECIACION) VALUES (?, 2024, '03', 1000,"
                                              " 1001, 1001, 'S', 10, 20)"));
        for (int i = 1000; i < 1000 + kActivos; ++i) {
            activo.bind(i, QStringLiteral("A%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("ACTIVO %1").arg(i))
                .execute(tr);
            saldo.bind(i).execute(tr);
        }
        tr.commit();
    }
    TOpcionesReporte o;
    o.mes = 3;
    o.nombreMes = QStringLiteral("Marzo");
    const QString pdf = dir.filePath(QStringLiteral("resumen.pdf"));
    const TDestinoReporte aPdf = [&](const report::PreparedReport& p) {
        report::exportPdf(p, pdf);
        return true;
    };

    double mejorReporte = std::numeric_limits<double>::max();
    double mejorPiso = std::numeric_limits<double>::max();
    int filas = 0;
    for (int v = 0; v < kVueltas; ++v) {
        auto t0 = std::chrono::steady_clock::now();
        if (!UDatosResumenDepre::Abrir(global, o) || !UDatosResumenDepre::Imprimir(global, o, aPdf)) {
            std::cerr << "the report failed: " << entorno.ui.transcript().join(u'\n').toStdString() << "\n";
            return 1;
        }
        mejorReporte = std::min(mejorReporte, desde(t0));
        filas = datos.QGeneral.recordCount();

        // The floor: the same statement fetched through platform/db, then the same layout
        // rendered from those rows in memory.
        t0 = std::chrono::steady_clock::now();
        const TSentencia s = UDatosResumenDepre::Sentencia(global, o);
        db::Transaction tr(b);
        db::Statement q(b, s.texto);
        for (int i = 0; i < s.valores.size(); ++i)
            q.set(i, s.valores.at(i));
        q.execute(tr);
        QStringList columnas;
        for (int c = 0; c < q.columnCount(); ++c)
            columnas << q.layout().column(c).name;
        report::MemoryDataSource memoria(columnas);
        while (q.next()) {
            QVariantList fila;
            for (int c = 0; c < q.columnCount(); ++c)
                fila << q.value(c);
            memoria.append(std::move(fila));
        }
        report::Report r = report::Report::load(dir.filePath(layout));
        r.bind(QStringLiteral("Data"), memoria);
        r.setVariables([](const QString&) -> std::optional<QVariant> { return QVariant(QStringLiteral("X")); });
        report::exportPdf(r.prepare(), pdf);
        mejorPiso = std::min(mejorPiso, desde(t0));
    }
    std::cout << "rows listed: " << filas << "\n";
    std::cout << "best report to PDF: " << mejorReporte << " s, fetch and render floor: " << mejorPiso << " s\n";
    std::cout << "time ratio report/floor: " << mejorReporte / mejorPiso << " (goal <= 1.5)\n";
    return 0;
}
