#pragma once

// What the report benchmarks share: a company made in a temporary folder with the layouts copied
// in, the floor (a statement fetched through platform/db alone, then a layout rendered from those
// rows in memory) and the rounds that time a report against it, the medians printed with the
// median ratio, the machine being shared.
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "bench/support/Entorno.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/report/DataSource.h"
#include "platform/report/PreparedReport.h"
#include "platform/report/Report.h"
#include "platform/report/ReportOutput.h"
#include "reports/U_MarcoReporte.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <iostream>
#include <limits>

namespace benchreportes {

// The assets of a report benchmark.
constexpr int kActivos = 100000;

// The program of a report benchmark: its offscreen application, then its company.
struct Empresa {
    struct Pantalla {
        Pantalla() { qputenv("QT_QPA_PLATFORM", "offscreen"); }
    };
    Empresa(int& argc, char** argv, const QStringList& layouts, const QString& mes = QStringLiteral("03"))
        : app(argc, argv) {
        benchsupport::CrearBasesEmpresa(datos, global, dir, mes);
        global.UsuarioNombre = QStringLiteral("ADMIN");
        global.Rutas = TRutas(dir.path());
        global.RutaUsuario = dir.path() + u'/';
        for (const QString& layout : layouts)
            QFile::copy(QStringLiteral(BIENOR_LAYOUTS "/") + layout, dir.filePath(layout));
        pdf = dir.filePath(QStringLiteral("reporte.pdf"));
        aPdf = [this](const report::PreparedReport& p) {
            report::exportPdf(p, pdf);
            return true;
        };
    }
    Pantalla pantalla;
    QGuiApplication app;
    benchsupport::Entorno entorno;
    QTemporaryDir dir;
    TDatosC datos;
    TGlobalC global{datos};
    QString pdf;
    TDestinoReporte aPdf;
};

// `n` assets of the group GC1 (its depreciation credit, memorandum and inventory accounts set),
// in the service S1, each with a balance row of value 1000 and depreciation 10 for each (year,
// month) of `meses`, accumulating 10 a month; FEC_DEPRE as `finDepreciacion` gives it for the
// asset's position (none without it).
inline void Activos(Empresa& e, int n, const std::vector<std::pair<int, int>>& meses,
                    const std::function<QVariant(int)>& finDepreciacion = {}) {
    db::Attachment& b = e.datos.BDActual;
    b.execute(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO, NOMBRE) VALUES (1001, '168501', 'DEP')"));
    b.execute(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO, NOMBRE) VALUES (1002, '831510', 'ORDEN')"));
    b.execute(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO, NOMBRE) VALUES (1003, '167001', 'EQUIPO')"));
    b.execute(QStringLiteral("INSERT INTO GCMAT (GCMATID, CODIGO, DESCRIP, CTA_DEPECR, CTA_ORDDB, CTA_INV)"
                             " VALUES (1001, 'GC1', 'G', 1001, 1002, 1003)"));
    b.execute(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, NOMSERVI) VALUES (1001, 'S1', 'SALUD')"));
    db::Transaction tr(b);
    db::Statement activo(b, QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, DESMAT, MESINI, ANOINI, VALORCOMP,"
                                           " EXISTENCIA, TIPOBIEN, FEC_DEPRE) VALUES (?, ?, ?, '01', 2023, 1000, 1,"
                                           " 'M', ?)"));
    db::Statement saldo(b, QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, VALORCOMP, SERVICIOID, GCMATID,"
                                          " ENSERVICIO, DEPRECIACION, SADEPRECIACION) VALUES (?, ?, ?, 1000, 1001,"
                                          " 1001, 'S', 10, ?)"));
    for (int i = 0; i < n; ++i) {
        const int id = 1000 + i;
        activo
            .bind(id, QStringLiteral("A%1").arg(id, 6, 10, QLatin1Char('0')), QStringLiteral("ACTIVO %1").arg(id),
                  finDepreciacion ? finDepreciacion(i) : QVariant())
            .execute(tr);
        for (std::size_t m = 0; m < meses.size(); ++m)
            saldo
                .bind(id, meses[m].first, QStringLiteral("%1").arg(meses[m].second, 2, 10, QLatin1Char('0')),
                      10.0 * static_cast<double>(m))
                .execute(tr);
    }
    tr.commit();
}

// The months of a year, January to December.
inline std::vector<std::pair<int, int>> MesesDe(int ano) {
    std::vector<std::pair<int, int>> meses;
    for (int m = 1; m <= 12; ++m)
        meses.emplace_back(ano, m);
    return meses;
}

// The months of the years `desde` to `hasta`, January to December of each.
inline std::vector<std::pair<int, int>> MesesEntre(int desde, int hasta) {
    std::vector<std::pair<int, int>> meses;
    for (int ano = desde; ano <= hasta; ++ano)
        for (const auto& mes : MesesDe(ano))
            meses.push_back(mes);
    return meses;
}

// The statement's rows fetched through platform/db into memory.
inline report::MemoryDataSource Leer(db::Attachment& b, const TSentencia& s) {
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
    return memoria;
}

// The layout rendered to PDF over rows in memory, every variable answered by `variables` (by
// default an "X" for each).
inline void Renderizar(Empresa& e, const QString& layout, report::MemoryDataSource& filas,
                       report::VariableHandler variables = {}) {
    report::Report r = report::Report::load(e.dir.filePath(layout));
    r.bind(QStringLiteral("Data"), filas);
    if (!variables)
        variables = [](const QString&) -> std::optional<QVariant> { return QVariant(QStringLiteral("X")); };
    r.setVariables(std::move(variables));
    report::exportPdf(r.prepare(), e.pdf);
}

// The floor of most reports: the statement fetched, then the layout rendered from its rows.
inline double Piso(Empresa& e, const TSentencia& s, const QString& layout) {
    return benchsupport::Segundos([&] {
        report::MemoryDataSource filas = Leer(e.datos.BDActual, s);
        Renderizar(e, layout, filas);
    });
}

// The rounds: the report (false when it failed, its messages then shown) against the floor; the
// rows the report left open, the medians and the median ratio against `meta`. The answer is the
// program's exit code.
inline int Rondas(Empresa& e, int vueltas, double meta, const std::function<bool()>& reporte,
                  const std::function<double()>& piso) {
    try {
        benchsupport::RondasContra(
            vueltas, "report to PDF", meta, piso,
            [&] {
                bool bien = true;
                const double t = benchsupport::Segundos([&] { bien = reporte(); });
                if (!bien)
                    throw std::runtime_error("the report failed: " +
                                             e.entorno.ui.transcript().join(u'\n').toStdString());
                return t;
            },
            true);
    } catch (const std::runtime_error& fallo) {
        std::cerr << fallo.what() << "\n";
        return 1;
    }
    std::cout << "rows listed: " << e.datos.QGeneral.recordCount() << "\n";
    return 0;
}

} // namespace benchreportes
