// Posting an entry of 1,000 assets into the warehouse, a third of them compound assets of three
// components each, with twelve created periods (January to December, the entry of January), as
// the batch posting runs it, against a floor measured in the same run: the reads by key the posting
// cannot avoid (each line, its asset and the balance rows it changes) and the same asset and
// balance-row writes through prepared statements in one transaction (each line's asset and its
// twelve balance rows of both books, each component's asset, companion row and twelve balance
// rows of both books, the principal's mark, each line's marks, each line's month row once more for
// its movement summary and the header's posting date; the lines' balance rows moved from service 1
// into the warehouse). Each round runs the floor and puts
// the assets, rows and lines back as the reversal leaves them (not timed), then the posting, then
// the reversal that puts the data back (not timed); the median ratio of the rounds is compared, the
// machine being shared (at most 1.6).
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "bench/support/Bancos.h"
#include "bench/support/Entorno.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "posting/U_GlobalAC.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>

#include <stdexcept>

namespace banco_entrada {

namespace {

constexpr int kActivos = 1000;
constexpr int kAno = 2024;
constexpr int kRondas = 5;
constexpr int kDocumento = 1;
constexpr int kBodega = 30;
constexpr int kComponentes = 3;

QString dosDigitos(int mes) {
    return QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
}
bool compuesto(int a) {
    return a % 3 == 0;
}

struct Empresa {
    TDatosC datos;
    TGlobalC global{datos};
    TGLobalAC ac{global};

    explicit Empresa(const QTemporaryDir& dir) {
        benchsupport::CrearBasesAsiento(datos, global, dir, kAno);
        global.MesTrabajo = QStringLiteral("01");
        for (const auto& [clave, valor] : {std::pair{"GAF_INTEGRACONTA", "N"},
                                           {"GAF_SERBODEGA", "BOD"},
                                           {"GAF_ULTPERIODOCREA", "12"},
                                           {"GAF_ULTANOCREA", "2024"},
                                           {"GAF_GTIPOEMPRESA", "O"}})
            global.GrabaVariable(QString::fromLatin1(clave), QString::fromLatin1(valor));
        db::Attachment& b = datos.BDActual;
        b.execute(QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('01', 'UNO')"));
        b.execute(QStringLiteral("INSERT INTO GCMAT (GCMATID, CODIGO) VALUES (21, 'G1')"));
        b.execute(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, BODEGA) VALUES (?, 'BOD', 'S')"),
                  {kBodega});
        b.execute(QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE) VALUES (40, '800', '800', 'ANA')"));
        b.execute(
            QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, TIPOSAL, CODPREFIJO, NUMERO, MES, ANO, "
                           "DESTINO, RECIBE) VALUES (?, '01/15/2024', 'EN', 'FC', '01', '0001', '01', 2024, ?, 40)"),
            {kDocumento, kBodega});
        b.execute(QStringLiteral("SET GENERATOR MATID_GEN TO 100000"));

        db::Transaction tr(b);
        db::Statement activo(b, QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, DESMAT, TIPOBIEN, EXISTENCIA) "
                                               "VALUES (?, ?, 'Silla', 'I', 0)"));
        db::Statement saldo(b, QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, GCMATID, SERVICIOID) VALUES "
                                              "(?, ?, ?, 21, 1)"));
        db::Statement saldoNiif(b, QStringLiteral("INSERT INTO SALAJUSTESNIIF (MATID, ANO, MES, GCMATID, SERVICIOID) "
                                                  "VALUES (?, ?, ?, 21, 1)"));
        db::Statement linea(b, QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID, COSTOU, COSTOUNIIF, "
                                              "DEPRECIACION) VALUES (?, ?, ?, 1000.01, 900, 30)"));
        db::Statement componente(b,
                                 QStringLiteral("INSERT INTO DEENTRADAACTCOMP (DETRANSAID, CODIGOCOMP, "
                                                "PORCENTAJEVALOR, DESMAT, ESTADO, VUTIL, VUTILNIIF) VALUES (?, ?, ?, "
                                                "'Pieza', 'B', 60, 60)"));
        for (int a = 1; a <= kActivos; ++a) {
            activo.bind(1000 + a, QStringLiteral("A%1").arg(a)).execute(tr);
            for (int m = 0; m <= 12; ++m) {
                saldo.bind(1000 + a, kAno, dosDigitos(m)).execute(tr);
                saldoNiif.bind(1000 + a, kAno, dosDigitos(m)).execute(tr);
            }
            linea.bind(a, kDocumento, 1000 + a).execute(tr);
            if (compuesto(a))
                for (int c = 1; c <= kComponentes; ++c)
                    componente.bind(a, QStringLiteral("C%1").arg(c), c == kComponentes ? 34 : 33).execute(tr);
        }
        tr.commit();
    }

    // The posting (or its reversal) as the batch posting runs it.
    double asentar(bool asentar) {
        return benchsupport::Segundos([&] {
            if (ac.AsentarEntrada(QString::number(kDocumento), asentar, false))
                throw std::runtime_error("the entry was not posted");
        });
    }

    // The same rows written by prepared statements in one transaction.
    double piso() {
        db::Attachment& b = datos.BDActual;
        const double segundos = benchsupport::Segundos([&] {
            db::Transaction tr(b, db::Isolation::RepeatableRead);
            db::Statement material(b, QStringLiteral("UPDATE MATERIAL SET FECCOMPRA = ?, NROCOMPRA = NULL, PROVEEDOR = "
                                                     "NULL, VALORCOMP = 1000.01, EXISTENCIA = 1, AJUSTEXINF = 0, "
                                                     "AUMENTO = 0, DISMINUCION = 0, AJUSTEADEP = 0, DEPRECIACION = 30, "
                                                     "DEPRECIACIONNIIF = 0, VALORCOMPNIIF = 900, CONTRATO = NULL WHERE "
                                                     "MATID = ?"));
            const QString lugar = QStringLiteral(" SET SERVICIOID = 30, ENSERVICIO = 'N', LEASING = NULL, RESPONSABLE "
                                                 "= 40, AREADID = NULL, ");
            db::Statement filas(b, QStringLiteral("UPDATE SALAJUSTES") + lugar +
                                       QStringLiteral("VALORCOMP = 1000.01 WHERE MATID = ? AND MES <> '00' AND ANO = ? "
                                                      "AND MES >= '01'"));
            db::Statement filasNiif(b, QStringLiteral("UPDATE SALAJUSTESNIIF") + lugar +
                                           QStringLiteral("VALORCOMPNIIF = 900 WHERE MATID = ? AND MES <> '00' AND "
                                                          "ANO = ? AND MES >= '01'"));
            db::Statement nuevo(b, QStringLiteral("INSERT INTO MATERIAL (CODIGO, CODIGOCOMP, DESMAT, EXISTENCIA, "
                                                  "TADQUISICION, FECCREACION, MESINI, ANOINI, DELSISTEMA, VALORCOMP, "
                                                  "VALORCOMPNIIF, DEPRECIACION) VALUES (?, 'C', 'Pieza', 1, 'FC', ?, "
                                                  "'01', 2024, 'N', 330, 297, 9.9) RETURNING MATID"));
            db::Statement companero(b, QStringLiteral("INSERT INTO MATERIALSELF (MATID, MATIDCOMP) VALUES (?, ?)"));
            const QString columnas = QStringLiteral(
                " (MATID, ANO, MES, AJUSTEXINF, AUMENTO, DISMINUCION, AJUSTEADEP, DEPRECIACION, SAAJUSTEXINF, "
                "SAAUMENTO, SADISMINUCION, SAAJUSTEADEP, SADEPRECIACION, GCMATID, SERVICIOID, RESPONSABLE, "
                "ESTADO, ENSERVICIO, VUTIL, MATIDCOMPONENTE, ");
            const QString valores = QStringLiteral(") VALUES (?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 21, 30, 40, 'B', "
                                                   "'N', 60, ?, 330)");
            db::Statement saldo(b, QStringLiteral("INSERT INTO SALAJUSTES") + columnas + QStringLiteral("VALORCOMP") +
                                       valores);
            db::Statement saldoNiif(b, QStringLiteral("INSERT INTO SALAJUSTESNIIF") + columnas +
                                           QStringLiteral("VALORCOMPNIIF") + valores);
            db::Statement principal(b, QStringLiteral("UPDATE MATERIAL SET PRINCIPAL = 'S' WHERE MATID = ?"));
            db::Statement linea(b, QStringLiteral("UPDATE DETRANSA SET ORIGENGC = 21, LEASING = NULL, REINTEGRADO = "
                                                  "'N', CONTABILIZADO = 'S' WHERE DETRANSAID = ?"));
            db::Statement movimiento(b,
                                     QStringLiteral("UPDATE SALAJUSTES SET DEP_I = 1000.01 WHERE MATID = ? AND ANO = "
                                                    "? AND MES = '01'"));
            benchsupport::LecturasPorClave lineas = benchsupport::LecturasLinea(b);
            benchsupport::LecturasPorClave activos = benchsupport::LecturasActivo(b);
            for (int a = 1; a <= kActivos; ++a) {
                lineas.leer(tr, {a});
                activos.leer(tr, {1000 + a, kAno, QStringLiteral("01")});
                material.bind(QDate(kAno, 1, 15), 1000 + a).execute(tr);
                filas.bind(1000 + a, kAno).execute(tr);
                filasNiif.bind(1000 + a, kAno).execute(tr);
                if (compuesto(a)) {
                    for (int c = 1; c <= kComponentes; ++c) {
                        nuevo.bind(QStringLiteral("F%1-C%2").arg(a).arg(c), QDate(kAno, 1, 15)).execute(tr);
                        const int id = nuevo.asInt(0);
                        companero.bind(id, 1000 + a).execute(tr);
                        for (int m = 1; m <= 12; ++m) {
                            saldo.bind(id, kAno, dosDigitos(m), 1000 + a).execute(tr);
                            saldoNiif.bind(id, kAno, dosDigitos(m), 1000 + a).execute(tr);
                        }
                    }
                    principal.bind(1000 + a).execute(tr);
                }
                linea.bind(a).execute(tr);
                movimiento.bind(1000 + a, kAno).execute(tr);
            }
            db::Statement documento(b,
                                    QStringLiteral("UPDATE TRANSA SET FECHASENTAD = FECHASENTAD WHERE TRANSAID = ?"));
            documento.bind(kDocumento).execute(tr);
            tr.commit();
        });
        b.execute(QStringLiteral("DELETE FROM MATERIAL WHERE CODIGO STARTING WITH 'F'"));
        // The assets, their balance rows and lines back as the reversal leaves them, for the posting
        // to write them as the floor did (the rows moved into the warehouse, the values set).
        b.execute(QStringLiteral("UPDATE MATERIAL SET PRINCIPAL = NULL, FECCOMPRA = NULL, VALORCOMP = 0, EXISTENCIA = "
                                 "0, DEPRECIACION = 0, VALORCOMPNIIF = 0"));
        for (const char* libro : {"SALAJUSTES SET VALORCOMP", "SALAJUSTESNIIF SET VALORCOMPNIIF"})
            b.execute(QStringLiteral("UPDATE ") + QLatin1String(libro) +
                          QStringLiteral(" = 0, SERVICIOID = 1, RESPONSABLE = NULL WHERE ANO = ? AND MES <> '00'"),
                      {kAno});
        b.execute(QStringLiteral("UPDATE SALAJUSTES SET DEP_I = 0 WHERE ANO = ? AND MES = '01'"), {kAno});
        b.execute(QStringLiteral("UPDATE DETRANSA SET CONTABILIZADO = NULL WHERE TRANSAID = ?"), {kDocumento});
        return segundos;
    }
};

} // namespace

int Ejecutar(int argc, char** argv) {
    return benchsupport::CorrerContraPiso<Empresa>(argc, argv, kRondas);
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("entrada", Ejecutar);

} // namespace banco_entrada
