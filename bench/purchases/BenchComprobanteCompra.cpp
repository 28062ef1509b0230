// The voucher of a cash purchase of 1,000 lines over 50 accounting groups written into the sibling
// product's database, against the same number of voucher lines inserted through one prepared
// statement in one transaction, in the same run.
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "bench/support/Bancos.h"
#include "bench/support/ProgramaCompras.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "purchases/U_GlobalI.h"
#include "tests/support/BaseZarn.h"

#include <QCoreApplication>

#include <stdexcept>

namespace banco_comprobante_compra {

namespace {

// 1,000 lines over 50 groups put 20 lines in each. The floor writes one voucher line for each
// purchase line.
constexpr int kLineas = 1000;
constexpr int kGrupos = 50;
constexpr int kRondas = 15;

} // namespace

int Ejecutar(int argc, char** argv) {
    benchsupport::ProgramaCompras programa(argc, argv);
    auto& [dir, datos, global] = programa.empresa;
    db::Attachment& b = programa.b;
    // Must come before the transaction below, which spans this database and the company's.
    benchsupport::CrearBaseZarn(programa.empresa);
    db::Attachment& z = datos.BDZarn;
    QVariant kardexId;
    {
        db::Transaction tr(b, z);
        // Called with an account code, it gives back the id that the company's rows store, as in
        // BANCO.PUCID. It works inside tr, so the accounts are committed together with the
        // purchase.
        benchsupport::CuentasCompras cuenta(b, z, tr);
        const std::vector<QVariant> articulos = benchsupport::ArticulosConCuenta(b, tr, cuenta, kGrupos);
        db::Statement(b, QStringLiteral("INSERT INTO BANCO (CODIGO, PUCID) VALUES ('B1', ?)"))
            .bind(cuenta(QStringLiteral("1110.01")))
            .execute(tr);
        // The header totals are added up from the same prices the lines get below, so that header
        // and lines agree: base 1,499,500, tax at 19 per cent 284,905 and total 1,784,405. A
        // change in the price formula has to be made in both loops.
        double base = 0, iva = 0;
        for (int l = 0; l < kLineas; ++l) {
            base += 1000 + l;
            iva += (1000 + l) * 0.19;
        }
        // The subquery on BANCO works because exactly one bank was inserted; a second row would
        // make Firebird reject the statement. The bank must therefore already be there.
        db::Statement cabecera(
            b, QStringLiteral("INSERT INTO KARDEX (SUCID, CODCOMP, NUMERO, CODPREFIJO, CENID, AREADID, CLIENTE, "
                              "FORMAPAGO, BCOID, FECHA, FECEMI, PERIODO, VRBASE, VRIVA, TOTAL, TIPODOC, DOCUMENTO) "
                              "SELECT 1, 'FC', '00000001', '00', 1, 1, MIN(TERID), 'CO', (SELECT BCOID FROM BANCO), "
                              "'2024-03-05', '2024-03-05', '03', ?, ?, ?, 'CH', '1' FROM TERCEROS RETURNING KARDEXID"));
        cabecera.bind(base, iva, base + iva).execute(tr);
        kardexId = cabecera.value(0);
        db::Statement linea(b, QStringLiteral("INSERT INTO DEKARDEX (KARDEXID, MATID, TIPUND, CANLISTA, CANMAT, "
                                              "PRECIOLISTA, PRECIOBASE, PORCIVA, PRECIOIVA, PRECIOICO, PRECIONETO, "
                                              "PARCVTA) VALUES (?, ?, 'D', 1, 1, ?, ?, 19, ?, 0, ?, ?) RETURNING "
                                              "DEKARDEXID"));
        db::Statement unidad(b, QStringLiteral("INSERT INTO DEKARDEXACT (DEKARDEXID, CODIGOACTIV, AREADID) VALUES (?, "
                                               "?, 1)"));
        for (int l = 0; l < kLineas; ++l) {
            const double precio = 1000 + l;
            linea
                .bind(kardexId, articulos[static_cast<std::size_t>(l % kGrupos)], precio, precio, precio * 0.19,
                      precio * 1.19, precio * 1.19)
                .execute(tr);
            // Each line has quantity 1 and gets one coded unit. The unit needs the id returned by
            // the insert just before it, so the two cannot be split into separate loops without
            // keeping the ids.
            unidad.bind(linea.value(0), QStringLiteral("ACT%1").arg(l)).execute(tr);
        }
        tr.commit();
    }
    TGlobalI motor;
    // The floor charges every line to one account, so its id is read once, outside the rounds.
    const QVariant pucId = z.scalar(QStringLiteral("SELECT MIN(PUCID) FROM PLANCUENTAS"));
    benchsupport::RondasContra(
        kRondas, "voucher", 2.0,
        [&] {
            // Only the header, the account and the amount change from line to line. The rest are
            // literals in the statement, so the floor binds three values a row.
            return benchsupport::PisoMovimientosZarn(
                z,
                QStringLiteral("INSERT INTO DEMOVI (MOVID, PUCID, VALORTRA, TIPOCD, TERID, OBSTRA, TIPDOCUM, NRODOCUM, "
                               "CENID, FUENTERECID, AREADID, NROCONTROL, NROCOMVEN, FECHACOMP, IVAEXO, BSINIVA) VALUES "
                               "(?, ?, ?, 'D', 1, 'Factura de Compra No. 0000000001', 'FC', '00000001', 1, 1, NULL, "
                               "NULL, NULL, '2024-03-05', 0, 'N')"),
                kLineas,
                [&](db::Statement& linea, const QVariant& movId, int l) { linea.bind(movId, pucId, 1000.0 + l); }, &b);
        },
        [&] {
            const double segundos = benchsupport::Segundos([&] {
                // The transaction covers both databases and is committed here, not by the engine,
                // so the timed part has to include the commit for the voucher to be stored.
                db::Transaction tr(b, z);
                // The first flag chooses between writing the voucher with true and removing it
                // with false. The rest of the arguments stay the same in both calls.
                if (!motor.GenerarComprobanteCompra(global, tr, true, false, kardexId))
                    throw std::runtime_error("the voucher was not written");
                tr.commit();
            });
            // Takes the voucher away again in a transaction of its own after the clock has
            // stopped, so the next round writes it anew. A removal that fails ends the bench
            // instead of letting the next round start from another state.
            db::Transaction tr(b, z);
            if (!motor.GenerarComprobanteCompra(global, tr, false, false, kardexId))
                throw std::runtime_error("the voucher was not removed");
            tr.commit();
            return segundos;
        });
    return 0;
}

// Registration happens as a side effect of initialising this constant, under the name by which the
// bench is known.
[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("comprobante_compra", Ejecutar);

} // namespace banco_comprobante_compra
