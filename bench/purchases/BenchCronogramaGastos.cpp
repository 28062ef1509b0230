// The schedule of an expense provision of 360 instalments rewritten by its calculation, against
// the same delete and 360 inserts through one prepared statement in one transaction, in the same
// run.
#include "app/U_DatosAc.h"
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "bench/support/Bancos.h"
#include "bench/support/ProgramaCompras.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "purchases/U_ReglasProvisionGastos.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cmath>
#include <stdexcept>

namespace banco_cronograma_gastos {

namespace {

// The 360 instalments are also the figure checked once the rounds are over.
constexpr int kCuotas = 360;
constexpr int kRondas = 15;
constexpr double kValor = 2500000;
constexpr double kTasa = 18.5;

} // namespace

// Stores one provision, opens the rules over the committed row and then times both ways of
// rewriting its schedule. Both work on the same GASTOID and replace its rows, so no clearing is
// needed between rounds.
int Ejecutar(int argc, char** argv) {
    benchsupport::ProgramaCompras programa(argc, argv);
    auto& [dir, datos, global] = programa.empresa;
    global.AnoFiscal = 2024;
    db::Attachment& b = programa.b;
    const QDate fecha(2024, 3, 10);
    // PagoGasto gives the payment date and the amount to accrue. They are stored in the provision
    // and also handed to the floor's CronogramaGastos, so the two sides start from the same
    // figures.
    const TPagoGasto pago = PagoGasto(kValor, kTasa, kCuotas, fecha);
    QVariant gastoId;
    {
        db::Transaction tr(b);
        db::Statement(b, QStringLiteral("UPDATE OR INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('00', "
                                        "'GENERAL') MATCHING (CODPREFIJO)"))
            .execute(tr);
        db::Statement(b, QStringLiteral("INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE, TIPOT) VALUES ('900', '900', "
                                        "'PROVEEDOR', 'E')"))
            .execute(tr);
        db::Statement(b, QStringLiteral("INSERT INTO PLANCUENTAS (CODIGO, NOMBRE) VALUES ('5105', 'GASTO')"))
            .execute(tr);
        // The ids are picked with MIN because an aggregate without grouping yields exactly one
        // row, so RETURNING gives back a single GASTOID.
        db::Statement gasto(
            b, QStringLiteral("INSERT INTO GASTOS (TIPOMOV, CODPREFIJO, NUMERO, FECHA, CUOTAS, FECPAGO, TASA, VALOR, "
                              "TERID, VALCAUSAR, PERIODO, CTAD, CTAC) SELECT 'CG', '00', '001', ?, ?, ?, ?, ?, "
                              "MIN(T.TERID), ?, '03', MIN(P.PUCID), MIN(P.PUCID) FROM TERCEROS T, PLANCUENTAS P "
                              "RETURNING GASTOID"));
        gasto.bind(QDateTime(fecha, QTime(0, 0)), kCuotas, QDateTime(pago.fecPago, QTime(0, 0)), kTasa, kValor,
                   pago.valCausar);
        gasto.execute(tr);
        gastoId = gasto.value(0);
        tr.commit();
    }
    TDatosAc datosAc(datos);
    TReglasProvisionGastos reglas(datosAc, global);
    reglas.Abrir();
    // CalcularGastos takes no id, so a single listed row is what ties it to the provision inserted
    // above.
    if (datosAc.TGastos.recordCount() != 1)
        throw std::runtime_error("the provision is not listed");
    benchsupport::RondasContra(
        kRondas, "schedule", 2,
        [&] {
            return benchsupport::Segundos([&] {
                // The instalments are computed inside the timed part, since the calculation under
                // test has to compute them too.
                const std::vector<TCuotaGasto> cuotas =
                    CronogramaGastos(kValor, kTasa, kCuotas, fecha, pago.fecPago, pago.valCausar);
                db::Transaction tr(b);
                db::Statement borrar(b, QStringLiteral("DELETE FROM DEGASTOS WHERE GASTOID = ?"));
                // The delete comes before the inserts, so each round leaves 360 rows instead of
                // adding to those already there.
                borrar.bind(gastoId).execute(tr);
                db::Statement insertar(
                    b, QStringLiteral("INSERT INTO DEGASTOS (GASTOID, VALOR, FECHA, VALORCAUSAR) VALUES (?, ?, ?, ?)"));
                // Amounts are rounded to cents: 2500000 / 360 = 6944.444... would be stored as
                // 6944.44. The accrual loses its sign before rounding.
                for (const TCuotaGasto& c : cuotas)
                    insertar
                        .bind(gastoId, std::round(c.valor * 100) / 100, QDateTime(c.fecha, QTime(0, 0)),
                              std::round(std::fabs(c.causar) * 100) / 100)
                        .execute(tr);
                tr.commit();
            });
        },
        [&] {
            return benchsupport::Segundos([&] {
                if (!reglas.CalcularGastos())
                    throw std::runtime_error("the schedule was not written");
            });
        });
    // After 15 rounds the count must still be 360; a multiple of it would mean that a rewrite had
    // left old rows behind.
    const int lineas = b.scalar(QStringLiteral("SELECT COUNT(*) FROM DEGASTOS WHERE GASTOID = ?"), {gastoId}).toInt();
    if (lineas != kCuotas)
        throw std::runtime_error("the schedule has not its instalments");
    return 0;
}

// The initialiser runs during static initialisation and registers the benchmark by name; the
// variable itself is not read.
[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("cronograma_gastos", Ejecutar);

} // namespace banco_cronograma_gastos
