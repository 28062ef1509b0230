// The purchase window's own work when a purchase of 2,000 lines with additional costs is posted:
// its additional-cost invoice (2,000 lines) and the spread of its base adjustment over the lines,
// the posting engine left out, against the same inserts and updates through prepared statements in
// one transaction, in the same run.
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "app/U_Motores.h"
#include "bench/support/Bancos.h"
#include "bench/support/Entorno.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "purchases/U_AsentarVentanaCompra.h"
#include "purchases/U_FacturaCostoAd.h"

#include <QCoreApplication>

#include <cmath>
#include <stdexcept>

namespace banco_asentar_ventana_compra {

namespace {

// 2,000 lines over 50 articles repeat each article 40 times, since line l takes article l % 50.
// Both sides write this same number of lines, and the final check compares against it, so change
// the size only here.
constexpr int kLineasVentana = 2000;
constexpr int kArticulosVentana = 50;
constexpr int kRondasVentana = 7;

// Answers that the accounting configuration is complete whatever the database holds. The bench
// seeds no accounts and sets only the additional prefix, so code that asks this question before
// working goes on instead of stopping.
class TContableVentanaBanco : public TMotorContable {
public:
    explicit TContableVentanaBanco(TGlobalC& global) : TMotorContable(global) {}
    bool ConfiguracionCompleta() const override { return true; }
};

} // namespace

int Ejecutar(int argc, char** argv) {
    // Declared first so that it is destroyed last, after the databases and statements below it
    // have closed.
    QCoreApplication app(argc, argv);
    benchsupport::Entorno entorno;
    benchsupport::EmpresaProceso empresa;
    auto& [dir, datos, global] = empresa;
    db::Attachment& b = datos.BDActual;
    TContableVentanaBanco contable{global};
    // The clean-up and the final check both pick the cost invoice by this prefix, while the
    // purchase itself carries 00. Change AD here and the seeded PREFIJO row, limpiar, the floor's
    // header and the count must change with it.
    contable.PrefijoAdicional = QStringLiteral("AD");
    QVariant compraId;
    std::vector<QVariant> articulos;
    {
        db::Transaction tr(b);
        db::Statement(b, QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('AD', 'ADICIONALES')"))
            .execute(tr);
        db::Statement(b, QStringLiteral("INSERT INTO BANCO (BCOID, CODIGO, NOMBRE) VALUES (1, 'B1', 'BANCO')"))
            .execute(tr);
        db::Statement(b, QStringLiteral("INSERT INTO GRUPMAT (CODIGO, DESCRIP) VALUES ('01', 'ACTIVOS')")).execute(tr);
        db::Statement(b, QStringLiteral("INSERT INTO TIPOIVA (CODIGO, PORCIVA) VALUES ('19', 19)")).execute(tr);
        // The group and tax type are looked up while inserting, so both rows must exist by now.
        // With no match MIN gives null, and the article would be stored without its group or tax
        // type.
        db::Statement articulo(b, QStringLiteral("INSERT INTO MATERIALCOM (CODIGO, GRUPMATID, TIPOIVAID) SELECT ?, "
                                                 "(SELECT MIN(GRUPMATID) FROM GRUPMAT WHERE CODIGO = '01'), "
                                                 "MIN(TIPOIVAID) FROM TIPOIVA RETURNING MATID"));
        for (int a = 0; a < kArticulosVentana; ++a) {
            articulo.bind(QStringLiteral("A%1").arg(a, 3, 10, QChar(u'0'))).execute(tr);
            articulos.push_back(articulo.value(0));
        }
        // AJUSTEBASE 1000 is the amount to be spread over the lines. The floor's 0.5 a line and
        // the sum tested after the measured run both depend on it.
        db::Statement cabecera(b, QStringLiteral("INSERT INTO KARDEX (SUCID, CODCOMP, NUMERO, CODPREFIJO, CENID, "
                                                 "AREADID, CLIENTE, FORMAPAGO, FECHA, PERIODO, AJUSTEBASE) SELECT 1, "
                                                 "'FC', '00000001', '00', 1, 1, MIN(TERID), 'CO', '2024-03-05', '03', "
                                                 "1000 FROM TERCEROS RETURNING KARDEXID"));
        cabecera.execute(tr);
        compraId = cabecera.value(0);
        db::Statement(b, QStringLiteral("INSERT INTO KARDEXSELF (KARDEXID, TOTALPES) VALUES (?, 123457)"))
            .bind(compraId)
            .execute(tr);
        db::Statement linea(b, QStringLiteral("INSERT INTO DEKARDEX (KARDEXID, MATID, TIPUND, CANMAT, CANLISTA, "
                                              "PARCVTA) VALUES (?, ?, 'D', ?, ?, ?)"));
        for (int l = 0; l < kLineasVentana; ++l) {
            const int cantidad = 1 + l % 3;
            linea
                .bind(compraId, articulos[static_cast<std::size_t>(l % kArticulosVentana)], cantidad, cantidad,
                      100.0 * cantidad + l)
                .execute(tr);
        }
        tr.commit();
    }
    // Read once after the commit and kept in line order, so the floor can update by key and its
    // time includes no lookup.
    const QStringList lineas = [&] {
        QStringList ids;
        db::Statement q(b, QStringLiteral("SELECT DEKARDEXID FROM DEKARDEX WHERE KARDEXID = ? ORDER BY DEKARDEXID"));
        q.bind(compraId);
        q.execute();
        while (q.next())
            ids << q.asString(0);
        return ids;
    }();
    const TFacturaCostoAd costos(global, contable);
    // Removes the invoice of either side so that each run starts with the purchase alone. The
    // purchase survives because its prefix is 00.
    const auto limpiar = [&] { b.execute(QStringLiteral("DELETE FROM KARDEX WHERE CODPREFIJO = 'AD'")); };
    // The first callback is the floor through prepared statements and the second the window's own
    // code. Each returns only its timed seconds, and cleans up after the clock has stopped.
    benchsupport::RondasContra(
        kRondasVentana, "cost invoice and spread", 2.0,
        [&] {
            // Preparing the statements and the commit are inside the clock, because the measured
            // side pays for both as well.
            const double segundos = benchsupport::Segundos([&] {
                db::Transaction tr(b);
                db::Statement cabecera(b, QStringLiteral("INSERT INTO KARDEX (SUCID, CODCOMP, NUMERO, CODPREFIJO, "
                                                         "CENID, AREADID, FORMAPAGO, CLIENTE, TOTAL) VALUES (1, 'FC', "
                                                         "'00000001', 'AD', 1, 1, 'CO', 1, 0) RETURNING KARDEXID"));
                cabecera.execute(tr);
                const QVariant costoId = cabecera.value(0);
                db::Statement linea(b, QStringLiteral("INSERT INTO DEKARDEX (KARDEXID, MATID, PRIORIDAD, TIPUND, "
                                                      "CANLISTA, CANMAT, PRECIOBASE, SOBRANTE) VALUES (?, ?, NULL, "
                                                      "'D', 0, 0, ?, ?)"));
                db::Statement ajuste(b, QStringLiteral("UPDATE DEKARDEX SET DAJUSTEBASE = ? WHERE DEKARDEXID = ?"));
                // Each line costs one insert and one update, so the floor makes 4,000 executions
                // besides the header. The 0.5 is 1000 / 2000, which makes the floor's adjustments
                // add up to the same 1000.
                for (int l = 0; l < kLineasVentana; ++l) {
                    linea.bind(costoId, articulos[static_cast<std::size_t>(l % kArticulosVentana)], 61.0 + l, 1)
                        .execute(tr);
                    ajuste.bind(0.5, lineas.at(l)).execute(tr);
                }
                tr.commit();
            });
            limpiar();
            return segundos;
        },
        [&] {
            const double segundos = benchsupport::Segundos([&] {
                // This call gets no transaction from the bench, so it comes before the one opened
                // for the spread. A null id means no invoice was made, and throwing keeps a run
                // that did nothing from counting as a fast one.
                if (costos.FacturaCostoAd(compraId).isNull())
                    throw std::runtime_error("the additional-cost invoice was not created");
                // The spread works inside the caller's transaction and leaves the commit to it, so
                // the commit belongs to the measured time.
                db::Transaction tr(b);
                TAsentarVentanaCompra::RepartirAjusteBase(tr, compraId);
                tr.commit();
            });
            // Runs after the clock and before limpiar, which would delete the rows being counted.
            // The sum is compared with a margin of 0.005 because the shares are added as
            // floating-point numbers: 999.996 passes and 999.99 does not.
            if (b.scalar(QStringLiteral("SELECT COUNT(*) FROM DEKARDEX d JOIN KARDEX k ON k.KARDEXID = d.KARDEXID "
                                        "WHERE k.CODPREFIJO = 'AD'"))
                        .toInt() != kLineasVentana ||
                std::abs(
                    b.scalar(QStringLiteral("SELECT SUM(DAJUSTEBASE) FROM DEKARDEX WHERE KARDEXID = ?"), {compraId})
                        .toDouble() -
                    1000) > 0.005)
                throw std::runtime_error("the cost invoice or the spread is not complete");
            limpiar();
            return segundos;
        });
    return 0;
}

// Initialising this constant registers the bench under its name, so no other code here has to call
// Ejecutar. Nothing reads the value, hence the attribute.
[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("asentar_ventana_compra", Ejecutar);

} // namespace banco_asentar_ventana_compra
