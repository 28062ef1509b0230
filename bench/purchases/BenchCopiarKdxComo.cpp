// The copy of a purchase order of 2,000 lines (each with its companion row) as a new invoice,
// against inserting the same header, lines and companion rows through prepared statements in one
// transaction, in the same run.
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "bench/support/Bancos.h"
#include "bench/support/ProgramaCompras.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "purchases/U_CopiaDocumentoCompra.h"
#include "purchases/U_GlobalI.h"

#include <QCoreApplication>

#include <stdexcept>

namespace banco_copiar_kdx_como {

namespace {

// The number of lines of the order and of the floor's invoice. Each line has one companion row, so
// either way 4,000 rows are written below the header.
constexpr int kLineas = 2000;
constexpr int kRondas = 5;

} // namespace

int Ejecutar(int argc, char** argv) {
    benchsupport::ProgramaCompras programa(argc, argv);
    auto& [dir, datos, global] = programa.empresa;
    db::Attachment& b = programa.b;
    // The temporary directory serves as the user's folder. The slash is added because
    // QTemporaryDir gives the path without one.
    global.RutaUsuario = dir.path() + u'/';
    QVariant pedido, matId;
    {
        db::Transaction tr(b);
        db::Statement(b, QStringLiteral("INSERT INTO TIPOIVA (CODIGO, PORCIVA) VALUES ('19', 19)")).execute(tr);
        db::Statement(b, QStringLiteral("INSERT INTO MATERIALCOM (CODIGO, TIPOIVAID) SELECT 'A1', MIN(TIPOIVAID) FROM "
                                        "TIPOIVA"))
            .execute(tr);
        // The source is a PC document, while both sides create FC ones. The deletion between runs
        // relies on that difference to leave the order alone.
        db::Statement cabecera(
            b, QStringLiteral("INSERT INTO KARDEX (SUCID, CODCOMP, NUMERO, CODPREFIJO, CENID, AREADID, CLIENTE, "
                              "FORMAPAGO, FECHA, PERIODO, RETFTE) SELECT 1, 'PC', '00000001', '00', 1, 1, MIN(TERID), "
                              "'CO', '2024-03-05', '03', 2.5 FROM TERCEROS RETURNING KARDEXID"));
        cabecera.execute(tr);
        pedido = cabecera.value(0);
        db::Statement(b, QStringLiteral("INSERT INTO KARDEXSELF (KARDEXID, PEDIDO) VALUES (?, 'R1')"))
            .bind(pedido)
            .execute(tr);
        // The article is taken with MIN from the only one there is, so the floor can use the same
        // id, read once after the commit.
        db::Statement linea(b, QStringLiteral("INSERT INTO DEKARDEX (KARDEXID, MATID, TIPUND, PRIORIDAD, CANLISTA, "
                                              "CANMAT, PRECIOLISTA, PRECIOVTA, PORCIVA, REMTOTFAC) SELECT ?, "
                                              "MIN(MATID), 'D', '0', ?, ?, ?, ?, 19, 0 FROM MATERIALCOM RETURNING "
                                              "DEKARDEXID"));
        db::Statement self(b, QStringLiteral("INSERT INTO DEKARDEXSELF (DEKARDEXID, OBSMAT) VALUES (?, ?)"));
        for (int l = 0; l < kLineas; ++l) {
            linea.bind(pedido, 1 + l % 7, 1 + l % 7, 1000.0 + l, 1190.0 + l).execute(tr);
            // Every line gets an observation of its own in the companion row, which needs the id
            // just returned by the insert of the line.
            self.bind(linea.value(0), QStringLiteral("OBSERVACION %1").arg(l)).execute(tr);
        }
        tr.commit();
        // Read through the attachment after the commit, when the article is already visible
        // outside tr.
        matId = b.scalar(QStringLiteral("SELECT MIN(MATID) FROM MATERIALCOM"));
    }
    TGlobalI motor;
    const QVariant proveedor = b.scalar(QStringLiteral("SELECT MIN(TERID) FROM TERCEROS"));
    // Shared by both callbacks, but only the copy advances it. The floor uses the current value
    // behind the text PISO, so the two never produce the same number.
    int numero = 100;
    // Deletes one invoice by type and number, so both sides can use it, each with the number it
    // has just written. The order stays as the source for the next round.
    const auto borrar = [&](const QString& numeroCopia) {
        db::Transaction tr(b);
        db::Statement(b, QStringLiteral("DELETE FROM KARDEX WHERE CODCOMP = 'FC' AND NUMERO = ?"))
            .bind(numeroCopia)
            .execute(tr);
        tr.commit();
    };
    benchsupport::RondasContra(
        kRondas, "copy", 2.0,
        [&] {
            // The first floor run writes PISO100. Running it again before a copy would give the
            // same number, which works because borrar has removed the earlier invoice.
            const QString n = QStringLiteral("PISO%1").arg(numero);
            const double segundos = benchsupport::Segundos([&] {
                db::Transaction tr(b);
                db::Statement cabecera(b, QStringLiteral("INSERT INTO KARDEX (SUCID, CODCOMP, NUMERO, CODPREFIJO, "
                                                         "CENID, AREADID, CLIENTE, FORMAPAGO, FECHA, PERIODO) VALUES "
                                                         "(1, 'FC', ?, '00', 1, 1, ?, 'CO', '2024-03-20', '03') "
                                                         "RETURNING KARDEXID"));
                cabecera.bind(n, proveedor).execute(tr);
                const QVariant id = cabecera.value(0);
                db::Statement(b, QStringLiteral("INSERT INTO KARDEXSELF (KARDEXID, PEDIDO) VALUES (?, 'R1')"))
                    .bind(id)
                    .execute(tr);
                // The statement names the calculated columns too, such as PRECIOIVA, PRECIONETO
                // and PARCVTA, which the seeded order leaves out. The floor thus writes rows as
                // wide as those of an invoice rather than those of the order.
                db::Statement linea(b, QStringLiteral("INSERT INTO DEKARDEX (KARDEXID, MATID, PRIORIDAD, REMTOTFAC, "
                                                      "TIPUND, PORCIVA, DESCUENTO, CANLISTA, CANMAT, PRECIOLISTA, "
                                                      "PRECIOVTA, PRECIOBASE, PRECIOIVA, PRECIONETO, PARCVTA, "
                                                      "PARCOSTO, DCTOADIC, DAJUSTEBASE, PRECIOTASA) VALUES "
                                                      "(?,?,'2',0,'D',19,0,?,?,?,?,?,?,?,?,0,0,0,?) RETURNING "
                                                      "DEKARDEXID"));
                db::Statement self(b, QStringLiteral("INSERT INTO DEKARDEXSELF (DEKARDEXID, PEDIDOID, REMISIONID, "
                                                     "OBSMAT) VALUES (?, NULL, NULL, ?)"));
                for (int l = 0; l < kLineas; ++l) {
                    const double precio = 1190.0 + l;
                    linea
                        .bind(id, matId, 1 + l % 7, 1 + l % 7, 1000.0 + l, precio, precio, precio * 0.19, precio * 1.19,
                              (1 + l % 7) * precio * 1.19, precio)
                        .execute(tr);
                    self.bind(linea.value(0), QStringLiteral("OBSERVACION %1").arg(l)).execute(tr);
                }
                tr.commit();
            });
            // Outside the clock, so that deleting 2,000 lines does not weigh on the floor.
            borrar(n);
            return segundos;
        },
        [&] {
            // Advances before use, so the first copy is 00000101. A fresh number each round
            // matters because the copy is also asked to update the consecutive.
            const QString n = QStringLiteral("%1").arg(++numero, 8, 10, QChar(u'0'));
            // The request names the source and the header data of the new document; its lines are
            // not listed here and have to come from the order. Designated initialisers must keep
            // the order in which the fields are declared.
            const TCopiaDocumento copia{.origen = pedido,
                                        .tipo = QStringLiteral("FC"),
                                        .prefijo = QStringLiteral("00"),
                                        .numero = n,
                                        .fecha = QDate(2024, 3, 20),
                                        .actualizarConsecutivo = true};
            const double segundos = benchsupport::Segundos([&] {
                db::Transaction tr(b, global.Transaccion);
                // The copy works inside the transaction it is given and returns the id of the new
                // document. A null id throws before the commit, so an incomplete copy is not
                // confirmed.
                if (CopiarDocumentoCompra(global, motor, tr, copia).isNull())
                    throw std::runtime_error("the order was not copied");
                tr.commit();
            });
            borrar(n);
            return segundos;
        });
    return 0;
}

// Ties the name to Ejecutar at start-up. A bench with another name needs its own constant like
// this one.
[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("copiar_kdx_como", Ejecutar);

} // namespace banco_copiar_kdx_como
