// The document totals of a purchase invoice of 5,000 lines with concept lines and payment forms,
// against the same aggregate reads and one update written by hand through prepared statements, in the
// same run.
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "bench/support/Bancos.h"
#include "bench/support/ProgramaCompras.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "purchases/U_TotalesCompra.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <iostream>

namespace banco_totales_compra {

namespace {

// Enough lines for the aggregate reads to weigh; the concepts and payments stay few beside them.
constexpr int kLineas = 5000;
constexpr int kConceptos = 20;
constexpr int kPagos = 10;
constexpr int kRondas = 15;

} // namespace

// Fills one invoice with the three kinds of detail the totals draw on, then times both sides over
// it. Each side only overwrites the totals of the same KARDEX row, so the detail stays unchanged
// and nothing has to be restored between rounds.
int Ejecutar(int argc, char** argv) {
    benchsupport::ProgramaCompras programa(argc, argv);
    db::Attachment& b = programa.b;
    QVariant kardexId;
    {
        db::Transaction tr(b);
        db::Statement(b, QStringLiteral("INSERT INTO TIPOIVA (CODIGO, PORCIVA) VALUES ('19', 19)")).execute(tr);
        db::Statement(b, QStringLiteral("INSERT INTO MATERIALCOM (CODIGO, DESCRIP, TIPOIVAID) SELECT 'A1', 'ART', "
                                        "MIN(TIPOIVAID) FROM TIPOIVA"))
            .execute(tr);
        db::Statement(b, QStringLiteral("INSERT INTO GRUPOCONCEPTO (CODIGO, DESCRIP) VALUES ('GC', 'GRUPO')"))
            .execute(tr);
        db::Statement(b, QStringLiteral("INSERT INTO CONCEPTO (CODIGO, TIPOIE, DESCRIP, RETTIPO, GRUPOCONCEPTOID) "
                                        "SELECT 'RR', 'I', 'RET', 'R', MIN(GRUPOCONCEPTOID) FROM GRUPOCONCEPTO"))
            .execute(tr);
        // The two forms differ in TIPO because the sums split on it: '2' goes to credit and other
        // values to cash.
        for (const char* f : {"INSERT INTO FORMAPAGO (CODIGO, DESCRIP, TIPO) VALUES ('EF', 'EFECTIVO', '1')",
                              "INSERT INTO FORMAPAGO (CODIGO, DESCRIP, TIPO) VALUES ('CR', 'CREDITO', '2')"})
            db::Statement(b, QString::fromLatin1(f)).execute(tr);
        // FECASENTAD is not given a value, and the floor's first read fetches that column along
        // with the sums.
        db::Statement cabecera(b, QStringLiteral("INSERT INTO KARDEX (SUCID, CODCOMP, NUMERO, CODPREFIJO, CENID, "
                                                 "AREADID, CLIENTE, FORMAPAGO, FECHA) SELECT 1, 'FC', '00000001', "
                                                 "'00', 1, 1, MIN(TERID), 'MU', '2024-03-05' FROM TERCEROS "
                                                 "RETURNING KARDEXID"));
        cabecera.execute(tr);
        kardexId = cabecera.value(0);
        db::Statement linea(b, QStringLiteral("INSERT INTO DEKARDEX (KARDEXID, MATID, TIPUND, CANLISTA, CANMAT, "
                                              "PRECIOLISTA, PRECIOBASE, PORCIVA, PRECIOIVA, PRECIOICO, DAJUSTEBASE) "
                                              "SELECT ?, MIN(MATID), 'D', ?, ?, ?, ?, 19, ?, 0, 0 FROM MATERIALCOM"));
        // Every seventh line, starting with l = 0, carries only a value: quantity and list price
        // 0, base 500, tax 95. The sums have to count it once instead of multiplying by 0. An
        // ordinary line such as l = 8 has quantity 4, price and base 1008 and tax 191.52.
        for (int l = 0; l < kLineas; ++l) {
            const double cantidad = l % 7 == 0 ? 0 : 1 + l % 5;
            const double precio = l % 7 == 0 ? 0 : 1000 + l;
            const double base = l % 7 == 0 ? 500 : precio;
            linea.bind(kardexId, cantidad, cantidad, precio, base, base * 0.19).execute(tr);
        }
        db::Statement concepto(b, QStringLiteral("INSERT INTO DEKARDEXDTO (KARDEXID, CONCID, VALORDTO) SELECT ?, "
                                                 "MIN(CONCID), ? FROM CONCEPTO"));
        // The values run from 10 to 29, so the concepts add up to 390.
        for (int c = 0; c < kConceptos; ++c)
            concepto.bind(kardexId, 10.0 + c).execute(tr);
        db::Statement pago(b, QStringLiteral("INSERT INTO DEKARDEXFP (KARDEXID, FORMAPAGOID, VALOR) SELECT ?, "
                                             "FORMAPAGOID, ? FROM FORMAPAGO WHERE CODIGO = ?"));
        // Even payments are cash and odd ones credit. The amounts go from 1000.5 to 1009.5, which
        // makes 5022.5 in cash and 5027.5 on credit.
        for (int p = 0; p < kPagos; ++p)
            pago.bind(kardexId, 1000.5 + p, p % 2 ? QStringLiteral("CR") : QStringLiteral("EF")).execute(tr);
        tr.commit();
    }
    // Only the recalculation uses these rates; the floor writes zeros in the withholding columns.
    // The designated names must keep the order in which the struct declares its fields.
    const TTasasCompra tasas{.retIca = 9.66, .retIva = 15, .retFte = 2.5};
    // The limit is 1.5, tighter than in a benchmark where the measured side may take twice the
    // floor.
    benchsupport::RondasContra(
        kRondas, "totals", 1.5,
        [&] {
            return benchsupport::Segundos([&] {
                db::Transaction tr(b);
                double suma = 0;
                // The same sums: the header with its payment forms by kind and its concepts, and the lines
                // with a value-only line counted once.
                for (const char* sql :
                     {"SELECT k.FECASENTAD, (SELECT SUM(IIF(f.TIPO = '2', df.VALOR, NULL)) FROM DEKARDEXFP df JOIN "
                      "FORMAPAGO f ON f.FORMAPAGOID = df.FORMAPAGOID WHERE df.KARDEXID = k.KARDEXID), (SELECT "
                      "SUM(IIF(f.TIPO <> '2', df.VALOR, NULL)) FROM DEKARDEXFP df JOIN FORMAPAGO f ON f.FORMAPAGOID = "
                      "df.FORMAPAGOID WHERE df.KARDEXID = k.KARDEXID), (SELECT SUM(d.VALORDTO) FROM DEKARDEXDTO d JOIN "
                      "CONCEPTO c ON c.CONCID = d.CONCID WHERE d.KARDEXID = k.KARDEXID) FROM KARDEX k WHERE k.KARDEXID "
                      "= ?",
                      "SELECT SUM((PRECIOBASE + COALESCE(DAJUSTEBASE, 0)) * IIF(CANLISTA = 0 AND PRECIOLISTA = 0, 1, "
                      "CANLISTA)), SUM(PRECIOIVA * IIF(CANLISTA = 0 AND PRECIOLISTA = 0, 1, CANLISTA)), SUM(PRECIOICO "
                      "* "
                      "IIF(CANLISTA = 0 AND PRECIOLISTA = 0, 1, CANLISTA)) FROM DEKARDEX WHERE KARDEXID = ?"}) {
                    // Each statement is prepared again in every round, so its preparation is part
                    // of the floor's time.
                    db::Statement q(b, QString::fromLatin1(sql));
                    q.bind(kardexId);
                    q.execute(tr);
                    // Columns count from 0, so index 1 is the credit payments in the first read
                    // and the tax in the second. Their sum is merely a number to write; the floor
                    // reproduces the work of the totals and not their values.
                    if (q.next())
                        suma += q.asDouble(1);
                }
                // One update sets all the total columns of the header. The amounts it leaves do
                // not last, because the recalculation stores its own over them.
                db::Statement u(b,
                                QStringLiteral("UPDATE KARDEX SET VRBASE = ?, VRIVA = ?, VRICONSUMO = ?, VRRFTE = ?, "
                                               "VRRIVA = ?, VRRICA = ?, TOTAL = ?, AJUSTEIVA = 0, AJUSTENETO = ?, "
                                               "FPCONTADO = ?, FPCREDITO = ?, AJUSTEBASE = 0 WHERE KARDEXID = ?"));
                u.bind(suma, suma, 0.0, 0.0, 0.0, 0.0, suma, 0.0, suma, 0.0, kardexId).execute(tr);
                tr.commit();
            });
        },
        [&] {
            return benchsupport::Segundos([&] {
                // A false result stops the run, since a time for totals that were not stored would
                // mean nothing.
                if (!RecalcularTotalesCompra(b, kardexId, QStringLiteral("FC"), tasas, false))
                    throw std::runtime_error("the totals were not stored");
            });
        });
    return 0;
}

// The name given here is the one under which the benchmark is registered; the constant exists only
// so that the call runs at start-up.
[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("totales_compra", Ejecutar);

} // namespace banco_totales_compra
