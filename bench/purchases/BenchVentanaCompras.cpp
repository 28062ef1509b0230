// The purchase window over an invoice of 2,000 lines, two figures against floors measured in the
// same run, each the median ratio of five rounds (at most 2): scrolling its line grid in record view
// from the first line to the last, page by page, each page drawn, against the same paging through
// a plain QTableView over a QStandardItemModel holding the same rows and columns at the same size;
// and opening the purchase from the list in record view with its first page drawn, against one
// prepared read of its lines plus one page of that plain table drawn. Run by hand:
// bench_purchases ventana_compras
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "bench/support/Bancos.h"
#include "bench/support/Entorno.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/interaction/ScriptedService.h"
#include "platform/ui/DBGrid.h"
#include "posting/U_GlobalAC.h"
#include "purchases/U_Compras.h"
#include "purchases/U_DatosCompras.h"
#include "purchases/U_GlobalI.h"

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>

#include <iostream>

namespace banco_ventana_compras {

namespace {

constexpr int kLineas = 2000;
constexpr int kRondas = 5;

// The company in March 2024 with 2,000 purchase articles of the benchmark's own and one invoice
// holding one line of each of them (the articles the new company already has stay out of it).
void Preparar(benchsupport::EmpresaProceso& empresa) {
    auto& [dir, datos, global] = empresa;
    global.UsuarioId = QStringLiteral("1");
    global.UsuarioNombre = QStringLiteral("ADMIN");
    global.AnoFiscal = 2024;
    db::Attachment& b = datos.BDActual;
    b.execute(QStringLiteral("INSERT INTO USUARIOS (USUID, NOMBRE) VALUES (1, 'ADMIN')"));
    b.execute(QStringLiteral("INSERT INTO TIPOIVA (CODIGO, PORCIVA) VALUES ('19', 19)"));
    b.execute(QStringLiteral("INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE) VALUES ('900', '900', 'PROVEEDOR')"));
    const QVariant antes = b.scalar(QStringLiteral("SELECT COALESCE(MAX(MATID), 0) FROM MATERIALCOM"));
    db::Transaction tr(b);
    db::Statement articulo(b, QStringLiteral("INSERT INTO MATERIALCOM (CODIGO, DESCRIP, UNIDAD, UNIMAY, TIPOIVAID) "
                                             "SELECT ?, ?, 'UNIDAD', 'CAJA', MIN(TIPOIVAID) FROM TIPOIVA"));
    for (int i = 0; i < kLineas; ++i)
        articulo.bind(QStringLiteral("A%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("ARTICULO %1").arg(i))
            .execute(tr);
    db::Statement cabecera(b, QStringLiteral("INSERT INTO KARDEX (SUCID, CODCOMP, NUMERO, CODPREFIJO, CENID, AREADID, "
                                             "CLIENTE, VENDEDOR, FORMAPAGO, FECHA, PERIODO, FACTORCONV) SELECT 1, "
                                             "'FC', '00000001', '00', 1, 1, MIN(TERID), MIN(TERID), 'CO', "
                                             "'2024-03-05', '03', 1 FROM TERCEROS WHERE NIT = '900' RETURNING "
                                             "KARDEXID"));
    cabecera.execute(tr);
    const QVariant kardexId = cabecera.value(0);
    db::Statement linea(b, QStringLiteral("INSERT INTO DEKARDEX (KARDEXID, MATID, TIPUND, CANLISTA, CANMAT, "
                                          "PRECIOLISTA, PRECIOBASE, PORCIVA, PRECIOIVA, PRECIOICO, PRECIONETO, "
                                          "PARCVTA) SELECT ?, MATID, 'D', 2, 2, 1000, 1000, 19, 190, 0, 1190, 2380 "
                                          "FROM MATERIALCOM WHERE MATID > ?"));
    linea.bind(kardexId, antes).execute(tr);
    tr.commit();
}

// The seconds a table takes to be paged through from its first line to its last, its scroll bar
// moved a page at a time and each page drawn; it starts on its first page (not timed).
double Paginar(QTableView& tabla) {
    QScrollBar* barra = tabla.verticalScrollBar();
    barra->setValue(barra->minimum());
    QCoreApplication::processEvents();
    return benchsupport::Segundos([&] {
        while (barra->value() < barra->maximum()) {
            barra->setValue(barra->value() + barra->pageStep());
            QCoreApplication::processEvents();
        }
    });
}

// A plain table over a standard item model holding what the grid shows, row by row and column by
// column, with the grid's size, column widths and row height, shown on its first page.
struct TablaLlana {
    QStandardItemModel modelo;
    QTableView tabla;
    explicit TablaLlana(const QTableView& grid) {
        const QAbstractItemModel& origen = *grid.model();
        modelo.setRowCount(origen.rowCount());
        modelo.setColumnCount(origen.columnCount());
        for (int c = 0; c < origen.columnCount(); ++c)
            modelo.setHorizontalHeaderItem(c, new QStandardItem(origen.headerData(c, Qt::Horizontal).toString()));
        for (int r = 0; r < origen.rowCount(); ++r)
            for (int c = 0; c < origen.columnCount(); ++c)
                modelo.setItem(r, c, new QStandardItem(origen.index(r, c).data().toString()));
        tabla.setModel(&modelo);
        tabla.resize(grid.size());
        tabla.verticalHeader()->setVisible(grid.verticalHeader()->isVisible());
        tabla.verticalHeader()->setDefaultSectionSize(grid.verticalHeader()->defaultSectionSize());
        for (int c = 0; c < origen.columnCount(); ++c)
            tabla.horizontalHeader()->resizeSection(c, grid.horizontalHeader()->sectionSize(c));
        tabla.show();
        QCoreApplication::processEvents();
    }
};

// The lines of the purchase read once with their article columns through one prepared statement,
// every value taken; their number.
int LeerLineas(db::Attachment& b) {
    db::Statement q(b, QStringLiteral("SELECT d.*, m.CODIGO, m.DESCRIP, m.UNIDAD, m.UNIMAY FROM DEKARDEX d LEFT JOIN "
                                      "MATERIALCOM m ON m.MATID = d.MATID WHERE d.KARDEXID = (SELECT MIN(KARDEXID) "
                                      "FROM KARDEX) ORDER BY d.DEKARDEXID"));
    q.execute();
    return benchsupport::LeerValores(q);
}

} // namespace

int Ejecutar(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchsupport::Entorno entorno;
    std::cout << "building the company ..." << std::endl;
    benchsupport::EmpresaProceso empresa;
    Preparar(empresa);
    auto& [dir, datos, global] = empresa;
    interaction::ScriptedService ui;
    interaction::ScopedService alcance(ui);
    TGLobalAC globalAC{global};
    TGlobalI motor;
    TDatosCompras compras(global, motor);
    // The window as the menu leaves it: created on first use, shown on its list; the plain table
    // made once from what its grid shows of the purchase.
    TCompras ventana(global, globalAC, motor, compras);
    ventana.show();
    QCoreApplication::processEvents();
    ventana.VerDocumento();
    QCoreApplication::processEvents();
    TablaLlana llana(*ventana.DBGdDatosDe);
    const int filas = llana.modelo.rowCount();
    std::cout << "lines shown: " << filas << ", columns " << llana.modelo.columnCount() << std::endl;
    // Scrolling end to end, the window in record view, against the same paging of the plain table.
    benchsupport::RondasContra(
        kRondas, "window", 2, [&] { return Paginar(llana.tabla); }, [&] { return Paginar(*ventana.DBGdDatosDe); },
        false, "scrolling");
    ventana.VerLista();
    QCoreApplication::processEvents();
    // Opening the purchase from the list in record view, its first page drawn, against one
    // prepared read of its lines and one page of the plain table drawn; each round back on the
    // list (not timed).
    int leidas = 0, registros = 0;
    benchsupport::RondasContra(
        kRondas, "window", 2,
        [&] {
            llana.tabla.scrollToTop();
            QCoreApplication::processEvents();
            return benchsupport::Segundos([&] {
                leidas = LeerLineas(datos.BDActual);
                llana.tabla.viewport()->repaint();
            });
        },
        [&] {
            const double t = benchsupport::Segundos([&] {
                ventana.VerDocumento();
                QCoreApplication::processEvents();
            });
            registros = compras.TDCompras.recordCount();
            ventana.VerLista();
            QCoreApplication::processEvents();
            return t;
        },
        false, "opening");
    std::cout << "lines: read " << leidas << ", in the window " << registros << ", rows of its grid " << filas
              << std::endl;
    return leidas == kLineas && registros == leidas && filas == leidas ? 0 : 1;
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("ventana_compras", Ejecutar);

} // namespace banco_ventana_compras
