// Opening a purchase invoice of 2,000 lines in the purchase window's record view (the window open on
// its list, as the menu leaves it) and scrolling its line grid from the first line to the last, page
// by page, each page drawn, against a floor measured in the same run: the same lines
// read with their article columns through one prepared statement. The goal is the window at most
// 2 times the floor. Run by hand: bench_purchases ventana_compras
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
#include <QScrollBar>

#include <iostream>

namespace banco_ventana_compras {

namespace {

constexpr int kLineas = 2000;
constexpr int kRondas = 5;

// The company in March 2024 with 2,000 purchase articles and one invoice holding one line of each.
void Preparar(benchsupport::EmpresaProceso& empresa) {
    auto& [dir, datos, global] = empresa;
    global.UsuarioId = QStringLiteral("1");
    global.UsuarioNombre = QStringLiteral("ADMIN");
    global.AnoFiscal = 2024;
    db::Attachment& b = datos.BDActual;
    b.execute(QStringLiteral("INSERT INTO USUARIOS (USUID, NOMBRE) VALUES (1, 'ADMIN')"));
    b.execute(QStringLiteral("INSERT INTO TIPOIVA (CODIGO, PORCIVA) VALUES ('19', 19)"));
    b.execute(QStringLiteral("INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE) VALUES ('900', '900', 'PROVEEDOR')"));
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
                                          "FROM MATERIALCOM"));
    linea.bind(kardexId).execute(tr);
    tr.commit();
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
    // The window as the menu leaves it: created on first use, shown on its list.
    TCompras ventana(global, globalAC, motor, compras);
    ventana.show();
    QCoreApplication::processEvents();
    int leidas = 0, recorridas = 0;
    benchsupport::RondasContra(
        kRondas, "window", 2,
        [&] {
            return benchsupport::Segundos([&] {
                db::Statement q(datos.BDActual,
                                QStringLiteral("SELECT d.*, m.CODIGO, m.DESCRIP, m.UNIDAD, m.UNIMAY FROM DEKARDEX d "
                                               "LEFT JOIN MATERIALCOM m ON m.MATID = d.MATID WHERE d.KARDEXID = "
                                               "(SELECT MIN(KARDEXID) FROM KARDEX) ORDER BY d.DEKARDEXID"));
                q.execute();
                leidas = 0;
                while (q.next()) {
                    for (int c = 0; c < q.columnCount(); ++c)
                        q.value(c);
                    ++leidas;
                }
            });
        },
        [&] {
            return benchsupport::Segundos([&] {
                // From the list, the purchase opened in record view, its lines read again.
                ventana.VerDocumento();
                QCoreApplication::processEvents();
                // The grid scrolled a page at a time from its first line to its last, each page drawn.
                QScrollBar* barra = ventana.DBGdDatosDe->verticalScrollBar();
                barra->setValue(barra->minimum());
                QCoreApplication::processEvents();
                while (barra->value() < barra->maximum()) {
                    barra->setValue(barra->value() + barra->pageStep());
                    QCoreApplication::processEvents();
                }
                compras.TDCompras.last();
                QCoreApplication::processEvents();
                recorridas = compras.TDCompras.recordCount();
                ventana.VerLista();
                QCoreApplication::processEvents();
            });
        });
    std::cout << "lines: floor " << leidas << ", window " << recorridas << std::endl;
    return leidas >= kLineas && recorridas == leidas ? 0 : 1;
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("ventana_compras", Ejecutar);

} // namespace banco_ventana_compras
