// The additional-cost voucher of an invoice of 1,000 lines over 50 accounting groups with all fifteen
// cost slots, written as a voucher of its own into the sibling product's database (45,015 lines),
// against the same number of voucher lines inserted through one prepared statement in one
// transaction, in the same run.
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Motores.h"
#include "bench/support/Bancos.h"
#include "bench/support/ProgramaCompras.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "purchases/U_GlobalI.h"
#include "tests/support/BaseZarn.h"

#include <QCoreApplication>

#include <stdexcept>

namespace banco_costo_adicional {

namespace {

// The 1,000 lines fall on 50 groups, 20 on each. Lines and slots multiply each other in the
// voucher, so raising either makes it grow quickly.
constexpr int kLineas = 1000;
constexpr int kGrupos = 50;
constexpr int kRondas = 7;
// Taken from the engine instead of written as a number, so the accounts, the third parties, the
// cost columns and the expected line count all follow it.
constexpr int kRanuras = TMotorContable::kGastosAdicionales;

// Reports a complete configuration without looking at the database. The bench fills in the prefix
// and the accounts of each slot on the object itself, so nothing has to be configured elsewhere.
class TContableBanco : public TMotorContable {
public:
    explicit TContableBanco(TGlobalC& global) : TMotorContable(global) {}
    bool ConfiguracionCompleta() const override { return true; }
};

} // namespace

int Ejecutar(int argc, char** argv) {
    benchsupport::ProgramaCompras programa(argc, argv);
    auto& [dir, datos, global] = programa.empresa;
    db::Attachment& b = programa.b;
    // The path is kept because it is stored below as a variable, besides the attachment already
    // open in datos. GenerarCostoAdicionalComprobante receives neither a transaction nor an
    // attachment and has only global to find the database with.
    const QString rutaZarn = benchsupport::CrearBaseZarn(programa.empresa);
    db::Attachment& z = datos.BDZarn;
    global.GrabaVariable(QStringLiteral("GAF_RUTAZARN"), rutaZarn);
    global.GrabaVariable(QStringLiteral("GAF_SERVIDORZARN"), QString());
    global.GrabaVariable(QStringLiteral("GGENCONTCOSTOS"), QStringLiteral("S"));
    TContableBanco contable{global};
    contable.PrefijoAdicional = QStringLiteral("AD");
    QVariant compraId, costoId;
    {
        db::Transaction tr(b, z);
        benchsupport::CuentasCompras cuenta(b, z, tr);
        // The prefix is inserted in both databases, since the cost invoice in the company's and
        // its voucher in the sibling's both carry it.
        db::Statement(b, QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('AD', 'ADICIONALES')"))
            .execute(tr);
        db::Statement(z, QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('AD', 'ADICIONALES')"))
            .execute(tr);
        const std::vector<QVariant> articulos = benchsupport::ArticulosConCuenta(b, tr, cuenta, kGrupos);
        db::Statement terceroEmpresa(b, QStringLiteral("INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE) VALUES (?, ?, ?) "
                                                       "RETURNING TERID"));
        db::Statement terceroZarn(z, QStringLiteral("INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE) VALUES (?, ?, ?)"));
        std::vector<QVariant> terceros;
        double totalPesos = 0;
        // One third party and two accounts for each slot. Slot 3 gets NIT 800003 and the accounts
        // 7305.03 and 2335.03. The third party goes into both databases under the same NIT, but
        // only the company's id is kept, because the cost columns that store it are there.
        for (int n = 0; n < kRanuras; ++n) {
            const QString nit = QStringLiteral("8000%1").arg(n, 2, 10, QChar(u'0'));
            terceroZarn.bind(nit, nit, nit).execute(tr);
            terceroEmpresa.bind(nit, nit, nit).execute(tr);
            terceros.push_back(terceroEmpresa.value(0));
            contable.CuentasCostoAdd[n] = cuenta(QStringLiteral("7305.%1").arg(n, 2, 10, QChar(u'0')));
            contable.CuentasCostoAd[n] = cuenta(QStringLiteral("2335.%1").arg(n, 2, 10, QChar(u'0')));
            // The slots cost 100, 200 and so on up to 1,500, which adds up to 12,000.
            totalPesos += 100.0 * (n + 1);
        }
        // One statement makes both documents and the prefix is its only parameter: 00 for the
        // purchase and AD for its cost invoice. The first id must be copied before the second
        // execution replaces it.
        db::Statement cabecera(
            b,
            QStringLiteral("INSERT INTO KARDEX (SUCID, CODCOMP, NUMERO, CODPREFIJO, CENID, AREADID, CLIENTE, "
                           "FORMAPAGO, FECHA, PERIODO, OBSERV, TIPODOC, DOCUMENTO) SELECT 1, 'FC', '00000001', ?, 1, "
                           "1, MIN(TERID), 'CO', '2024-03-05', '03', 'COSTOS', 'CH', '1' FROM TERCEROS RETURNING "
                           "KARDEXID"));
        cabecera.bind(QStringLiteral("00")).execute(tr);
        compraId = cabecera.value(0);
        cabecera.bind(QStringLiteral("AD")).execute(tr);
        costoId = cabecera.value(0);
        // Columns, marks and values are built side by side and must keep the same order. The
        // purchase id is value 0, slot n takes positions 2n + 1 and 2n + 2, and the total is added
        // last at position 31. TASACAM is a literal and takes no mark.
        QStringList columnas, marcas;
        QVariantList valores{compraId};
        for (int n = 0; n < kRanuras; ++n) {
            // Column suffixes count from 1 and have two digits, so slot 0 fills GASADPE01 and
            // GASADTER01, and slot 14 fills GASADPE15 and GASADTER15.
            const QString s = QString::number(n + 1).rightJustified(2, u'0');
            columnas << QStringLiteral("GASADPE") + s << QStringLiteral("GASADTER") + s;
            marcas << QStringLiteral("?") << QStringLiteral("?");
            valores << 100.0 * (n + 1) << terceros[static_cast<std::size_t>(n)];
        }
        db::Statement costos(b, QStringLiteral("INSERT INTO KARDEXSELF (KARDEXID, ") +
                                    columnas.join(QStringLiteral(", ")) +
                                    QStringLiteral(", TASACAM, TOTALPES) VALUES (?, ") +
                                    marcas.join(QStringLiteral(", ")) + QStringLiteral(", 4000, ?)"));
        valores << totalPesos;
        // The values are set one by one because their number depends on the slots and is known
        // only when the list has been built.
        for (int i = 0; i < valores.size(); ++i)
            costos.set(i, valores.at(i));
        costos.execute(tr);
        db::Statement linea(b, QStringLiteral("INSERT INTO DEKARDEX (KARDEXID, MATID, CANLISTA, PRECIOBASE) VALUES (?, "
                                              "?, 1, ?)"));
        // Each line carries 12,000 / 1,000 = 12, so the lines of the cost invoice add up to the
        // total of the slots.
        for (int l = 0; l < kLineas; ++l)
            linea.bind(costoId, articulos[static_cast<std::size_t>(l % kGrupos)], totalPesos / kLineas).execute(tr);
        tr.commit();
    }
    TGlobalI motor;
    // The purchases engine must be given the accounting one before the first round. Declared after
    // contable, motor is also destroyed before it.
    motor.AsignarMotorContable(contable);
    const QVariant pucId = z.scalar(QStringLiteral("SELECT MIN(PUCID) FROM PLANCUENTAS"));
    // Three voucher lines for each purchase line and slot, plus one for each slot: 1,000 x 15 x 3
    // + 15 = 45,015. The floor inserts this number and the measured voucher is checked against it,
    // so the two sides stay comparable.
    constexpr int kInserciones = kLineas * kRanuras * 3 + kRanuras;
    benchsupport::RondasContra(
        kRondas, "additional-cost voucher", 2.0,
        [&] {
            // The floor puts every line on the same account and changes only the amount, so its
            // time is that of the inserts and not of finding accounts.
            return benchsupport::PisoMovimientosZarn(
                z,
                QStringLiteral("INSERT INTO DEMOVI (MOVID, PUCID, VALORTRA, VALORTRANIIF, TIPOCD, TERID, OBSTRA, "
                               "TIPDOCUM, NRODOCUM, CENID, FUENTERECID, FECHACOMP) VALUES (?, ?, ?, 0, 'D', 1, "
                               "'COSTOS', 'AD', '00000001', 1, 1, '2024-03-05')"),
                kInserciones,
                [&](db::Statement& linea, const QVariant& movId, int l) { linea.bind(movId, pucId, 1.0 + l); });
        },
        [&] {
            const double segundos = benchsupport::Segundos([&] {
                // The last argument writes the voucher with true and removes it with false. No
                // transaction is passed in, so unlike the floor the bench commits nothing here.
                if (!motor.GenerarCostoAdicionalComprobante(global, compraId, costoId, true))
                    throw std::runtime_error("the additional-cost voucher was not written");
            });
            // Counts all of DEMOVI, so it also requires the floor and the earlier rounds to have
            // left no lines behind. It has to run before the removal below.
            if (z.scalar(QStringLiteral("SELECT COUNT(*) FROM DEMOVI")).toInt() != kInserciones)
                throw std::runtime_error("the additional-cost voucher has other lines");
            // Empties the voucher for the next round, after the clock has stopped. The result is
            // tested because lines left here would spoil the next count.
            if (!motor.GenerarCostoAdicionalComprobante(global, compraId, costoId, false))
                throw std::runtime_error("the additional-cost voucher was not removed");
            return segundos;
        });
    return 0;
}

// Enters the bench in the list while the program starts. Without this constant Ejecutar would
// compile but nothing here would make it known.
[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("costo_adicional", Ejecutar);

} // namespace banco_costo_adicional
