// The posting of a purchase of 500 coded units (50 lines of 10) whose assets take their balance
// rows for 24 periods, in a company of 50,000 assets with 24 months of rows, against writing the
// same assets, balance rows and entry lines through prepared statements in one transaction, in
// the same run.
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "bench/support/Bancos.h"
#include "bench/support/ProgramaCompras.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "purchases/U_GlobalI.h"

#include <QCoreApplication>

#include <stdexcept>

namespace banco_asentar_compra {

namespace {

// Prepares one unposted purchase in a company already full of assets, then times two ways of
// turning it into assets. The floor lambda inserts the entry, assets, balance rows and lines
// itself and deletes them again; the other posts the purchase through TGlobalI and then reverses
// it. Every round therefore works on the same kardexId, and each lambda must undo its work before
// returning or the next round would start from different data. Only the writing or posting is
// timed, never the undoing.
constexpr int kActivos = 50000;
constexpr int kLineas = 50;
constexpr int kUnidades = 10;
constexpr int kRondas = 5;

// The 24 periods of 2023 and 2024.
QString Mes(int p) {
    // Periods count from 0, January 2023: p = 13 gives month "02" here and 2024 in Ano, and p = 23
    // is December 2024. The zero padding keeps the two-character form MES uses.
    return QStringLiteral("%1").arg(p % 12 + 1, 2, 10, QChar(u'0'));
}
int Ano(int p) {
    return 2023 + p / 12;
}

} // namespace

int Ejecutar(int argc, char** argv) {
    benchsupport::ProgramaCompras programa(argc, argv);
    auto& [dir, datos, global] = programa.empresa;
    db::Attachment& b = programa.b;
    global.RutaUsuario = dir.path() + u'/';
    // These two values name December 2024, the same period as p = 23, so they must move together
    // with the 24 in the loops below if the span changes.
    global.GrabaVariable(QStringLiteral("GAF_ULTPERIODOCREA"), QStringLiteral("12"));
    global.GrabaVariable(QStringLiteral("GAF_ULTANOCREA"), QStringLiteral("2024"));
    global.GrabaVariable(QStringLiteral("GAF_SERBODEGA"), QStringLiteral("00"));
    QVariant kardexId;
    {
        db::Transaction tr(b);
        db::Statement activo(b, QStringLiteral("INSERT INTO MATERIAL (CODIGO) VALUES (?) RETURNING MATID"));
        db::Statement saldo(b, QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES) VALUES (?, ?, ?)"));
        // The existing stock comes to 50,000 assets times 24 periods, 1,200,000 balance rows. The
        // first letter of a code tells the sets apart: E for this stock, N for the purchase's
        // units and P for the floor's assets, which the floor later deletes by that letter.
        for (int a = 0; a < kActivos; ++a) {
            activo.bind(QStringLiteral("E%1").arg(a, 6, 10, QChar(u'0'))).execute(tr);
            const QVariant matId = activo.value(0);
            for (int p = 0; p < 24; ++p)
                saldo.bind(matId, Ano(p), Mes(p)).execute(tr);
        }
        db::Statement(b, QStringLiteral("INSERT INTO TIPOIVA (CODIGO, PORCIVA) VALUES ('19', 19)")).execute(tr);
        db::Statement(b, QStringLiteral("INSERT INTO MATERIALCOM (CODIGO, TIPOIVAID) SELECT 'A1', MIN(TIPOIVAID) FROM "
                                        "TIPOIVA"))
            .execute(tr);
        // MIN without a grouping makes the SELECT yield exactly one row, so one header is inserted
        // and RETURNING has a single id to give back. The line insert below uses the same device.
        db::Statement cabecera(
            b, QStringLiteral("INSERT INTO KARDEX (SUCID, CODCOMP, NUMERO, CODPREFIJO, CENID, AREADID, CLIENTE, "
                              "FORMAPAGO, FECHA, FECEMI, PERIODO) SELECT 1, 'FC', '00000001', '00', 1, 1, MIN(TERID), "
                              "'CO', '2023-01-05', '2023-01-05', '01' FROM TERCEROS RETURNING KARDEXID"));
        cabecera.execute(tr);
        kardexId = cabecera.value(0);
        db::Statement linea(
            b, QStringLiteral("INSERT INTO DEKARDEX (KARDEXID, MATID, TIPUND, CANLISTA, CANMAT, "
                              "PRECIOLISTA, PORCIVA) SELECT ?, MIN(MATID), 'D', ?, ?, ?, 19 FROM MATERIALCOM "
                              "RETURNING DEKARDEXID"));
        db::Statement unidad(b, QStringLiteral("INSERT INTO DEKARDEXACT (DEKARDEXID, CODIGOACTIV) VALUES (?, ?)"));
        for (int l = 0; l < kLineas; ++l) {
            linea.bind(kardexId, kUnidades, kUnidades, 1000.0 + l).execute(tr);
            for (int u = 0; u < kUnidades; ++u)
                unidad.bind(linea.value(0), QStringLiteral("N%1").arg(l * kUnidades + u, 6, 10, QChar(u'0')))
                    .execute(tr);
        }
        tr.commit();
    }
    TGlobalI motor;
    // Looked up once, before the rounds, so that the floor's time does not include it.
    const QVariant proveedor = b.scalar(QStringLiteral("SELECT MIN(TERID) FROM TERCEROS"));
    benchsupport::RondasContra(
        kRondas, "posting", 2.0,
        [&] {
            // Preparing the statements and committing are inside the timed part. The loop writes
            // 500 assets, 500 * 24 = 12,000 balance rows in each of the two tables, and 500 entry
            // lines.
            const double segundos = benchsupport::Segundos([&] {
                db::Transaction tr(b);
                db::Statement entrada(b, QStringLiteral("INSERT INTO TRANSA (FECHA, TIPOMOV, CODPREFIJO, NUMERO, "
                                                        "IMPORTADO) VALUES ('2023-01-05', 'EN', '00', 'PISO', 'S') "
                                                        "RETURNING TRANSAID"));
                entrada.execute(tr);
                const QVariant transaId = entrada.value(0);
                db::Statement activo(b, QStringLiteral("INSERT INTO MATERIAL (CODIGO, TADQUISICION, MESINI, ANOINI) "
                                                       "VALUES (?, 'FC', '01', 2023) RETURNING MATID"));
                const QString columnas = QStringLiteral(" (MATID, ANO, MES, AJUSTEXINF, AUMENTO, DISMINUCION, "
                                                        "SERVICIOID) VALUES (?, ?, ?, 0, 0, 0, 1)");
                db::Statement local(b, QStringLiteral("INSERT INTO SALAJUSTES") + columnas);
                db::Statement niif(b, QStringLiteral("INSERT INTO SALAJUSTESNIIF") + columnas);
                // The cost 1190 is the first line's price of 1000 plus its 19 percent. The floor
                // uses that one figure for every asset, although the purchase's prices rise by 1
                // from line to line.
                db::Statement detalle(b, QStringLiteral("INSERT INTO DETRANSA (TRANSAID, MATID, COSTOU, COSTOUNIIF, "
                                                        "PROVEE) VALUES (?, ?, 1190, 1190, ?)"));
                for (int a = 0; a < kLineas * kUnidades; ++a) {
                    activo.bind(QStringLiteral("P%1").arg(a, 6, 10, QChar(u'0'))).execute(tr);
                    const QVariant matId = activo.value(0);
                    for (int p = 0; p < 24; ++p) {
                        local.bind(matId, Ano(p), Mes(p)).execute(tr);
                        niif.bind(matId, Ano(p), Mes(p)).execute(tr);
                    }
                    detalle.bind(transaId, matId, proveedor).execute(tr);
                }
                tr.commit();
            });
            // A second transaction, after the clock has stopped, takes out what the floor
            // committed, because the next round inserts the same number PISO and the same P codes
            // again.
            db::Transaction tr(b);
            db::Statement(b, QStringLiteral("DELETE FROM TRANSA WHERE NUMERO = 'PISO'")).execute(tr);
            db::Statement(b, QStringLiteral("DELETE FROM MATERIAL WHERE CODIGO STARTING WITH 'P'")).execute(tr);
            tr.commit();
            return segundos;
        },
        [&] {
            const double segundos = benchsupport::Segundos([&] {
                // The third argument chooses between posting (true) and reversing (false). A true
                // result means success here, the opposite of AsentarTraslado in the transfer
                // benchmark, whose result is kept as a failure flag.
                if (!motor.AsentarCompra(global, kardexId, true, false))
                    throw std::runtime_error("the purchase was not posted: " +
                                             programa.entorno.ui.messageTexts().join(u'\n').toStdString());
            });
            // The reversal runs untimed and has to succeed, since the next round posts this same
            // purchase again.
            if (!motor.AsentarCompra(global, kardexId, false, false))
                throw std::runtime_error("the purchase was not reversed");
            return segundos;
        });
    return 0;
}

// Initialising this constant is what registers the benchmark under its name; nothing reads the
// value afterwards, hence maybe_unused.
[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("asentar_compra", Ejecutar);

} // namespace banco_asentar_compra
