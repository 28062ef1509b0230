// Posting a valuation of 1,000 assets, each a decrease in both books over two years of balance
// rows (2023 and 2024, months "00" to "12"), with its voucher written in the accounting database
// (type "O"), against a floor measured in the same run: the writes the posting makes through
// prepared statements in one transaction over both databases (each asset's decrease in its March
// row and its depreciation from March on in both books, its month row once more for the movement
// summary, each line's marks, the document's header, the month's movement summary of the asset
// account, the voucher header and its 2,000 lines) plus the reads by key it cannot avoid (each
// line, its asset and the balance rows it changes). Each round runs the floor and puts the
// decreases and the movement summary back at nothing (not timed), then the posting, then the
// reversal that puts the data back (not timed); the median ratio of the rounds is compared, the
// machine being shared (at most 1.6).
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "bench/support/Bancos.h"
#include "bench/support/Entorno.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "posting/U_Asientos.h"
#include "posting/U_GlobalAC.h"
#include "schema/Structure.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>

#include <iostream>

namespace banco_aumento_disminucion {

namespace {

constexpr int kActivos = 1000;
constexpr int kAno = 2024;
constexpr int kRondas = 5;
constexpr int kDocumento = 1;
constexpr int kEntrada = 2; // the posted entry of every asset

struct Empresa {
    TDatosC datos;
    TGlobalC global{datos};
    TGLobalAC ac{global};
    int debito = 0, credito = 0; // accounting ids of the decrease's accounts

    explicit Empresa(const QTemporaryDir& dir) {
        ConectarAsientos(global);
        benchsupport::CrearBasesAsiento(datos, global, dir, kAno);
        for (const auto& [clave, valor] : {std::pair{"GAF_INTEGRACONTA", "S"}, {"GAF_GTIPOEMPRESA", "O"}})
            global.GrabaVariable(QString::fromLatin1(clave), QString::fromLatin1(valor));

        db::Attachment& conta = datos.BDContable;
        db::Attachment& b = datos.BDActual;
        for (db::Attachment* base : {&b, &conta})
            base->execute(QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('01', 'UNO')"));
        b.execute(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO) VALUES (10, '5345.01')"));
        b.execute(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO) VALUES (11, '1999.02')"));
        debito =
            conta.scalar(QStringLiteral("INSERT INTO PLANCUENTAS (CODIGO) VALUES ('5345.01') RETURNING PUCID")).toInt();
        credito =
            conta.scalar(QStringLiteral("INSERT INTO PLANCUENTAS (CODIGO) VALUES ('1999.02') RETURNING PUCID")).toInt();
        b.execute(
            QStringLiteral("INSERT INTO GCMAT (GCMATID, CODIGO, CTA_DISDB, CTA_DISCR) VALUES (21, 'G1', 10, 11)"));
        b.execute(QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, CODPREFIJO, NUMERO, MES, ANO) "
                                 "VALUES (?, '03/12/2024', 'VD', '01', '0001', '03', 2024)"),
                  {kDocumento});
        b.execute(
            QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, CODPREFIJO, NUMERO, MES, ANO, FECHASENTAD) "
                           "VALUES (?, '01/05/2023', 'EN', '01', '0001', '01', 2023, '01/05/2023')"),
            {kEntrada});

        db::Transaction tr(b);
        db::Statement activo(b, QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, DESMAT, EXISTENCIA) VALUES (?, ?, "
                                               "'Silla', 1)"));
        db::Statement saldo(b,
                            QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, GCMATID, VALORCOMP, DEPRECIACION) "
                                           "VALUES (?, ?, ?, 21, 1000, 10)"));
        db::Statement saldoNiif(b,
                                QStringLiteral("INSERT INTO SALAJUSTESNIIF (MATID, ANO, MES, GCMATID, VALORCOMPNIIF, "
                                               "DEPRECIACION) VALUES (?, ?, ?, 21, 1000, 10)"));
        db::Statement linea(b, QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID, COSTOU, COSTOUNIIF) "
                                              "VALUES (?, ?, ?, ?, ?)"));
        for (int a = 1; a <= kActivos; ++a) {
            activo.bind(1000 + a, QStringLiteral("A%1").arg(a)).execute(tr);
            for (int ano : {kAno - 1, kAno})
                for (int m = 0; m <= 12; ++m) {
                    const QString mes = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
                    saldo.bind(1000 + a, ano, mes).execute(tr);
                    saldoNiif.bind(1000 + a, ano, mes).execute(tr);
                }
            linea.bind(a, kDocumento, 1000 + a, -50.0, -50.0).execute(tr);
            linea.bind(kActivos + a, kEntrada, 1000 + a, 1000.0, 1000.0).execute(tr);
        }
        tr.commit();
    }

    // The posting (or its reversal) as the batch posting runs it.
    double asentar(bool asentar) {
        return benchsupport::SegundosAsientoDocumento("valuation", ac, &TGLobalAC::AsentarAumentoDisminucion,
                                                      kDocumento, asentar);
    }

    // The writes the posting makes, by prepared statements in one transaction over both databases,
    // plus the reads by key it cannot avoid: each line, its asset and the balance rows it changes.
    double piso() {
        int movId = 0;
        const double segundos = benchsupport::Segundos([&] {
            db::Attachment& b = datos.BDActual;
            db::Attachment& conta = datos.BDContable;
            db::Transaction tr(b, conta, db::Isolation::RepeatableRead);
            db::Statement mes[] = {{b, QStringLiteral("UPDATE SALAJUSTES SET DISMINUCION = 50 WHERE MATID = ? "
                                                      "AND ANO = ? AND MES = '03'")},
                                   {b, QStringLiteral("UPDATE SALAJUSTESNIIF SET DISMINUCION = 50 WHERE MATID = ? "
                                                      "AND ANO = ? AND MES = '03'")}};
            db::Statement rango[] = {
                {b,
                 QStringLiteral("UPDATE SALAJUSTES SET DEPRECIACION = 10 WHERE MATID = ? AND ANO = ? AND MES >= '03'")},
                {b, QStringLiteral("UPDATE SALAJUSTESNIIF SET DEPRECIACION = 10 WHERE MATID = ? AND ANO = ? AND MES >= "
                                   "'03'")}};
            db::Statement movimiento(b,
                                     QStringLiteral("UPDATE SALAJUSTES SET VALORCOMP = VALORCOMP WHERE MATID = ? AND "
                                                    "ANO = ? AND MES = '03'"));
            db::Statement marcas(b,
                                 QStringLiteral("UPDATE DETRANSA SET ORIGENGC = 21, REINTEGRADO = 'N', CONTABILIZADO = "
                                                "'S' WHERE DETRANSAID = ?"));
            benchsupport::LecturasPorClave lineas = benchsupport::LecturasLinea(b);
            benchsupport::LecturasPorClave activos = benchsupport::LecturasActivo(b);
            for (int a = 1; a <= kActivos; ++a) {
                lineas.leer(tr, {a});
                activos.leer(tr, {1000 + a, kAno, QStringLiteral("03")});
                for (int libro = 0; libro < 2; ++libro) {
                    mes[libro].bind(1000 + a, kAno).execute(tr);
                    rango[libro].bind(1000 + a, kAno).execute(tr);
                }
                movimiento.bind(1000 + a, kAno).execute(tr);
                marcas.bind(a).execute(tr);
            }
            db::Statement documento(b,
                                    QStringLiteral("UPDATE TRANSA SET ELIMINAR = ELIMINAR, FECHASENTAD = FECHASENTAD "
                                                   "WHERE TRANSAID = ?"));
            documento.bind(kDocumento).execute(tr);
            // The month's movement summary: the decrease out of the asset account.
            benchsupport::ImputacionPiso(b, tr, kAno, {{.pucId = 11, .egresos = 50.0 * kActivos}});
            db::Statement cabecera(conta, QStringLiteral("INSERT INTO MOVI (CODCOMP, CODPREFIJO, NUMERO, FECHA, OBS, "
                                                         "PERIODO, SUCID, AREADID, IMPORTADO) VALUES ('AU', '01', "
                                                         "'9999', ?, 'piso', '03', 1, 1, 'S') RETURNING MOVID"));
            cabecera.bind(QDate(kAno, 3, 12)).execute(tr);
            movId = cabecera.asInt(0);
            db::Statement linea(conta,
                                QStringLiteral("INSERT INTO DEMOVI (MOVID, PUCID, VALORTRA, TIPOCD, TERID, OBSTRA, "
                                               "CENID, FUENTERECID, TIPDOCUM, NRODOCUM, VALORTRANIIF) VALUES (?, "
                                               "?, 50, ?, 1, ?, 1, 1, 'AU', '019999', 0)"));
            for (int a = 1; a <= kActivos; ++a) {
                const QString obs = QStringLiteral("Codigo del material A%1 descripcion Silla").arg(a);
                linea.bind(movId, credito, "C", obs).execute(tr);
                linea.bind(movId, debito, "D", obs).execute(tr);
            }
            db::Statement totales(conta, QStringLiteral("UPDATE MOVI SET TOTDB = 1, TOTCR = 1 WHERE MOVID = ?"));
            totales.bind(movId).execute(tr);
            tr.commit();
        });
        datos.BDContable.execute(QStringLiteral("DELETE FROM MOVI WHERE MOVID = ?"), {movId});
        benchsupport::ImputacionEnCero(datos.BDActual, kAno);
        for (const char* libro : {"SALAJUSTES", "SALAJUSTESNIIF"})
            datos.BDActual.execute(QStringLiteral("UPDATE ") + QLatin1String(libro) +
                                       QStringLiteral(" SET DISMINUCION = 0 WHERE ANO = ? AND MES = '03'"),
                                   {kAno});
        return segundos;
    }
};

} // namespace

int Ejecutar(int argc, char** argv) {
    return benchsupport::CorrerContraPiso<Empresa>(argc, argv, kRondas);
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("aumento_disminucion", Ejecutar);

} // namespace banco_aumento_disminucion
