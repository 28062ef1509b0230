// The import of 2,000 pending lines of a posted purchase order into an invoice, against inserting the
// same 2,000 lines and 2,000 companion rows into it through prepared statements in one transaction,
// in the same run.
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "bench/support/Bancos.h"
#include "bench/support/Entorno.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "purchases/U_GlobalI.h"
#include "purchases/U_ImportarPedidos.h"

#include <QCoreApplication>

#include <stdexcept>

namespace banco_importar_art {

namespace {

// The count serves the order, the floor's inserts and the check on the import's result, so all
// three change together.
constexpr int kLineas = 2000;
constexpr int kRondas = 5;

} // namespace

// Builds a posted order and an empty invoice in one transaction, then fills the invoice in turn by
// hand and by the import. Each side empties the invoice after its clock has stopped, so every
// round starts from the same state.
int Ejecutar(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchsupport::Entorno entorno;
    benchsupport::EmpresaProceso empresa;
    auto& [dir, datos, global] = empresa;
    db::Attachment& b = datos.BDActual;
    global.RutaUsuario = dir.path() + u'/';
    QVariant factura, matId;
    {
        db::Transaction tr(b);
        db::Statement(b, QStringLiteral("INSERT INTO TIPOIVA (CODIGO, PORCIVA) VALUES ('19', 19)")).execute(tr);
        // The factor of 12 is the one the order's lines use below to turn quantities in 'D' into
        // quantities in 'M'.
        db::Statement(b, QStringLiteral("INSERT INTO MATERIALCOM (CODIGO, TIPOIVAID, FACTOR) SELECT 'A1', "
                                        "MIN(TIPOIVAID), 12 FROM TIPOIVA"))
            .execute(tr);
        // FECASENTAD is filled in here and left out of the invoice further down, which is what
        // makes this document the posted one. Its prefix '00' and number '00000001' are the values
        // the import is later given to find it.
        db::Statement cabecera(
            b, QStringLiteral("INSERT INTO KARDEX (SUCID, CODCOMP, NUMERO, CODPREFIJO, CENID, AREADID, CLIENTE, "
                              "FORMAPAGO, FECHA, PERIODO, FECASENTAD, FACTORCONV) SELECT 1, 'PC', '00000001', '00', "
                              "1, 1, MIN(TERID), 'CO', '2024-03-05', '03', '2024-03-05', 1 FROM TERCEROS RETURNING "
                              "KARDEXID"));
        cabecera.execute(tr);
        const QVariant pedido = cabecera.value(0);
        // REMTOTFAC receives l % 3, so 0, 1 or 2, while CANMAT is at least 12; it therefore stays
        // below the line's quantity on all of them.
        db::Statement linea(b, QStringLiteral("INSERT INTO DEKARDEX (KARDEXID, MATID, TIPUND, PRIORIDAD, CANLISTA, "
                                              "CANMAT, REMTOTFAC, PRECIOLISTA, DESCUENTO, PORCIVA) SELECT ?, "
                                              "MIN(MATID), ?, '0', ?, ?, ?, ?, 5, 19 FROM MATERIALCOM RETURNING "
                                              "DEKARDEXID"));
        db::Statement self(b, QStringLiteral("INSERT INTO DEKARDEXSELF (DEKARDEXID, OBSMAT) VALUES (?, ?)"));
        for (int l = 0; l < kLineas; ++l) {
            // One line in four is in 'M'. For l = 4 the quantity is 12 * 5 = 60, giving CANLISTA 5
            // and CANMAT 60; for l = 5 it is 72 in both columns. Starting from multiples of 12
            // keeps the division exact.
            const bool mayor = l % 4 == 0;
            const double cantidad = 12.0 * (1 + l % 7);
            linea
                .bind(pedido, QString(mayor ? QStringLiteral("M") : QStringLiteral("D")),
                      mayor ? cantidad / 12 : cantidad, cantidad, l % 3, 1000.0 + l)
                .execute(tr);
            // The companion row needs the DEKARDEXID just returned, so it is read before the line
            // statement is executed again.
            self.bind(linea.value(0), QStringLiteral("OBSERVACION %1").arg(l)).execute(tr);
        }
        // The invoice shares prefix and number with the order and differs from it in CODCOMP, 'FC'
        // against 'PC'.
        db::Statement compra(b,
                             QStringLiteral("INSERT INTO KARDEX (SUCID, CODCOMP, NUMERO, CODPREFIJO, CENID, AREADID, "
                                            "CLIENTE, FORMAPAGO, FECHA, PERIODO, FACTORCONV, RETFTE) SELECT 1, "
                                            "'FC', '00000001', '00', 1, 1, MIN(TERID), 'CO', '2024-03-20', '03', "
                                            "1, 2.5 FROM TERCEROS RETURNING KARDEXID"));
        compra.execute(tr);
        factura = compra.value(0);
        tr.commit();
        // Read after the commit because scalar is not given the transaction. It selects the same
        // lowest MATID that the order's lines used.
        matId = b.scalar(QStringLiteral("SELECT MIN(MATID) FROM MATERIALCOM"));
    }
    TGlobalI motor;
    // Removes the lines by the invoice's KARDEXID, which leaves the order's own lines in place for
    // the next round. It commits on its own, outside both timed parts.
    const auto vaciar = [&] {
        db::Transaction tr(b);
        db::Statement(b, QStringLiteral("DELETE FROM DEKARDEX WHERE KARDEXID = ?")).bind(factura).execute(tr);
        tr.commit();
    };
    // The first function is the floor and the second the import, which is held to a ratio of 2.
    benchsupport::RondasContra(
        kRondas, "import", 2.0,
        [&] {
            const double segundos = benchsupport::Segundos([&] {
                db::Transaction tr(b);
                db::Statement linea(b, QStringLiteral("INSERT INTO DEKARDEX (KARDEXID, MATID, PRIORIDAD, TIPUND, "
                                                      "CANLISTA, CANMAT, PORCIVA, PORCICO, PRECIOTASA, PARCTASA, "
                                                      "DESCUENTO, DCTOADIC, DESCUENTO3, DESCUENTO4, PRECIOLISTA, "
                                                      "PRECIOVTA, PRECIOBASE, PRECIOIVA, PRECIOICO, PRECIONETO, "
                                                      "PARCOSTO, PARCVTA, DAJUSTEBASE, REMTOTFAC) VALUES (?, ?, '2', "
                                                      "'D', ?, ?, 19, 0, ?, ?, 5, 0, 0, 0, ?, ?, ?, ?, 0, ?, ?, ?, "
                                                      "0, 0) RETURNING DEKARDEXID"));
                db::Statement self(b, QStringLiteral("INSERT INTO DEKARDEXSELF (DEKARDEXID, PEDIDOID, OBSMAT) VALUES "
                                                     "(?, ?, ?)"));
                for (int l = 0; l < kLineas; ++l) {
                    // The 0.95 and 0.19 match the discount of 5 and the tax of 19 written in the
                    // statement. For l = 1 the price is 1001 and the quantity 2: base 950.95, tax
                    // 180.68, net 1131.63, and line amounts of 1901.90 and 2263.26.
                    const double precio = 1000.0 + l, cantidad = 1 + l % 7, base = precio * 0.95;
                    linea
                        .bind(factura, matId, cantidad, cantidad, precio, precio * cantidad, precio, base, base,
                              base * 0.19, base * 1.19, base * cantidad, base * 1.19 * cantidad)
                        .execute(tr);
                    self.bind(linea.value(0), l + 1, QStringLiteral("OBSERVACION %1").arg(l)).execute(tr);
                }
                // The commit falls inside the timed part, so the floor pays for making its 4,000
                // rows durable.
                tr.commit();
            });
            vaciar();
            return segundos;
        },
        [&] {
            const double segundos = benchsupport::Segundos([&] {
                const TResultadoImportacion r = ImportarPendientes(
                    global, motor, factura, {.prefijo = QStringLiteral("00"), .numero = QStringLiteral("00000001")});
                // An import that was refused or brought in fewer lines would look fast, so it ends
                // the benchmark instead of giving a time.
                if (r.rechazo || r.lineas != kLineas)
                    throw std::runtime_error("the order's lines were not imported");
            });
            vaciar();
            return segundos;
        });
    return 0;
}

// Registration happens before Ejecutar can be looked up by this name.
[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("importar_art", Ejecutar);

} // namespace banco_importar_art
