// Posting an exclusion of 1,000 assets with its voucher written and posted in the accounting
// database (type "O", GASENTARDOCAF "S"), against a floor measured in the same run: the reads by
// key the posting cannot avoid (each line, its asset and the balance rows it changes) and the same
// row writes through prepared statements in one transaction over both databases (the voucher header
// and its 6,000 lines, each asset's exclusion date, its balance rows from the posting month on and
// its month row's movement summary, each line's marks, the document's header, the month's movement
// summary of the two accounts moved, one balance row of SALCUENTAS for each of the 17 accounts and
// parents touched), each row written once, then the voucher's audit row in the accounting log. Each
// round runs the floor and puts the exclusion dates, the month rows' summary and the movement
// summary back as the reversal leaves them (not timed), then the posting,
// then the reversal that puts the data back (not timed); the median ratio of the rounds is
// compared, the machine being shared (at most 1.6).
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "bench/support/Bancos.h"
#include "bench/support/Entorno.h"
#include "platform/db/Services.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "posting/U_Asientos.h"
#include "posting/U_GlobalAC.h"
#include "schema/Structure.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>

namespace banco_exclusion {

namespace {

constexpr int kActivos = 1000;
constexpr int kAno = 2024;
constexpr int kRondas = 5;
constexpr int kDocumento = 1;
constexpr int kEntrada = 2; // the posted entry of every asset

// The group's accounts: company chart id and code; the same codes in the accounting chart.
const struct {
    int pucId;
    const char* codigo;
    const char* columna;
} Cuentas[] = {{10, "1635.01", "CTA_INV"},    {11, "1635.02", "CTA_INV_BO"},  {12, "1635.03", "CTA_INV_BONE"},
               {13, "1635.04", "CTA_INV_CO"}, {14, "5805.01", "CTA_EXCR"},    {15, "1685.01", "CTA_DEPECR"},
               {16, "5360.01", "CTA_DEPEDB"}, {17, "8315.01", "CTA_EXORDDB"}, {18, "8915.01", "CTA_EXORDCR"}};

QString dosDigitos(int mes) {
    return QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
}

struct Empresa {
    TDatosC datos;
    TGlobalC global{datos};
    TGLobalAC ac{global};
    std::vector<int> cuentas; // six accounting ids for the floor's lines

    explicit Empresa(const QTemporaryDir& dir) {
        ConectarAsientos(global);
        benchsupport::CrearBasesAsiento(datos, global, dir, kAno);
        for (const auto& [clave, valor] :
             {std::pair{"GAF_INTEGRACONTA", "S"}, {"GASENTARDOCAF", "S"}, {"GAF_GTIPOEMPRESA", "O"}})
            global.GrabaVariable(QString::fromLatin1(clave), QString::fromLatin1(valor));
        global.TerceroSistema = global.BuscarCampo(QStringLiteral("00"), QStringLiteral("TERCEROS"),
                                                   QStringLiteral("TERID"), QStringLiteral("NIT"));

        db::Attachment& conta = datos.BDContable;
        conta.execute(QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('01', 'UNO')"));
        db::Attachment& b = datos.BDActual;
        b.execute(QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('01', 'UNO')"));
        QStringList columnas, valores;
        for (const auto& c : Cuentas) {
            b.execute(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO) VALUES (?, ?)"),
                      {c.pucId, QString::fromLatin1(c.codigo)});
            conta.execute(QStringLiteral("INSERT INTO PLANCUENTAS (CODIGO) VALUES (?)"),
                          {QString::fromLatin1(c.codigo)});
            columnas << QString::fromLatin1(c.columna);
            valores << QString::number(c.pucId);
        }
        for (const char* padre : {"1635", "5805", "1685", "5360", "8315", "8915", "16", "58", "53", "83", "89"})
            conta.execute(QStringLiteral("INSERT INTO PLANCUENTAS (CODIGO) VALUES (?)"), {QString::fromLatin1(padre)});
        b.execute(QStringLiteral("INSERT INTO GCMAT (GCMATID, CODIGO, %1) VALUES (21, 'G1', %2)")
                      .arg(columnas.join(u','), valores.join(u',')));
        b.execute(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, BODEGA) VALUES (32, 'S01', 'N')"));
        b.execute(QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, CODPREFIJO, NUMERO, MES, ANO, ORIGEN) "
                                 "VALUES (?, '03/12/2024', 'EX', '01', '0001', '03', 2024, 32)"),
                  {kDocumento});
        b.execute(
            QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, CODPREFIJO, NUMERO, MES, ANO, FECHASENTAD) "
                           "VALUES (?, '01/05/2024', 'EN', '01', '0001', '01', 2024, '01/05/2024')"),
            {kEntrada});

        db::Transaction tr(b);
        db::Statement activo(b, QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, DESMAT, EXISTENCIA) VALUES (?, ?, "
                                               "'Silla', 1)"));
        db::Statement saldo(b,
                            QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, GCMATID, SERVICIOID, ENSERVICIO, "
                                           "VALORCOMP, DEPRECIACION) VALUES (?, ?, ?, 21, 32, 'S', 1000, 10)"));
        db::Statement linea(b,
                            QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID, COSTOU) VALUES (?, ?, "
                                           "?, 1000)"));
        for (int a = 1; a <= kActivos; ++a) {
            activo.bind(1000 + a, QStringLiteral("A%1").arg(a)).execute(tr);
            for (int m = 0; m <= 12; ++m)
                saldo.bind(1000 + a, kAno, dosDigitos(m)).execute(tr);
            linea.bind(a, kDocumento, 1000 + a).execute(tr);
            linea.bind(kActivos + a, kEntrada, 1000 + a).execute(tr);
        }
        tr.commit();
        for (int i = 0; i < 6; ++i)
            cuentas.push_back(conta
                                  .scalar(QStringLiteral("SELECT PUCID FROM PLANCUENTAS WHERE CODIGO = ?"),
                                          {QString::fromLatin1(Cuentas[i + 4 > 8 ? 0 : i + 4].codigo)})
                                  .toInt());
    }

    // The posting (or its reversal) as the batch posting runs it.
    double asentar(bool asentar) {
        return benchsupport::SegundosAsientoDocumento("exclusion", ac, &TGLobalAC::AsentarExclusion, kDocumento,
                                                      asentar);
    }

    // The same rows written by prepared statements in one transaction per database.
    double piso() {
        int movId = 0;
        const double segundos = benchsupport::Segundos([&] {
            db::Attachment& b = datos.BDActual;
            db::Attachment& conta = datos.BDContable;
            db::Transaction empresa(b, conta, db::Isolation::RepeatableRead);
            db::Transaction& contable = empresa;
            db::Statement cabecera(conta, QStringLiteral("INSERT INTO MOVI (CODCOMP, CODPREFIJO, NUMERO, FECHA, OBS, "
                                                         "PERIODO, SUCID, AREADID, IMPORTADO) VALUES ('EX', '01', "
                                                         "'9999', ?, 'piso', '03', 1, 1, 'S') RETURNING MOVID"));
            cabecera.bind(QDate(kAno, 3, 12)).execute(contable);
            movId = cabecera.asInt(0);
            db::Statement linea(conta,
                                QStringLiteral("INSERT INTO DEMOVI (MOVID, PUCID, VALORTRA, TIPOCD, TERID, OBSTRA, "
                                               "CENID, FUENTERECID, TIPDOCUM, NRODOCUM, VALORTRANIIF) VALUES (?, "
                                               "?, ?, ?, 1, ?, 1, 1, 'EX', '019999', 0)"));
            for (int a = 1; a <= kActivos; ++a)
                for (int l = 0; l < 6; ++l)
                    linea
                        .bind(movId, cuentas[static_cast<std::size_t>(l)], 1000.0, l % 2 ? "D" : "C",
                              QStringLiteral("Codigo del material A%1").arg(a))
                        .execute(contable);
            db::Statement material(b, QStringLiteral("UPDATE MATERIAL SET FECEXCLUSION = ? WHERE MATID = ?"));
            db::Statement filas(b, QStringLiteral("UPDATE SALAJUSTES SET DEPRECIACION = 10 WHERE MATID = ? AND ANO = ? "
                                                  "AND MES >= '03'"));
            benchsupport::LecturasPorClave lineas = benchsupport::LecturasLinea(b);
            benchsupport::LecturasPorClave activos = benchsupport::LecturasActivo(b);
            for (int a = 1; a <= kActivos; ++a) {
                lineas.leer(empresa, {a});
                activos.leer(empresa, {1000 + a, kAno, QStringLiteral("03")});
                material.bind(QDate(kAno, 3, 12), 1000 + a).execute(empresa);
                filas.bind(1000 + a, kAno).execute(empresa);
            }
            // Each line once with every mark the posting gives it, each asset's month row once more
            // with its movement summary, the header's posting date and voucher mark.
            db::Statement linea2(b,
                                 QStringLiteral("UPDATE DETRANSA SET ORIGENGC = 21, REINTEGRADO = 'N', CONTABILIZADO = "
                                                "'S', ORIGEN = 32, LEASING = NULL WHERE DETRANSAID = ?"));
            db::Statement movimiento(b,
                                     QStringLiteral("UPDATE SALAJUSTES SET EXC_I = 1000, SER_E = 1000 WHERE MATID = ? "
                                                    "AND ANO = ? AND MES = '03'"));
            for (int a = 1; a <= kActivos; ++a) {
                linea2.bind(a).execute(empresa);
                movimiento.bind(1000 + a, kAno).execute(empresa);
            }
            db::Statement documento(b,
                                    QStringLiteral("UPDATE TRANSA SET ELIMINAR = ELIMINAR, FECHASENTAD = FECHASENTAD "
                                                   "WHERE TRANSAID = ?"));
            documento.bind(kDocumento).execute(empresa);
            // The month's movement summary: the inventory account out, the exclusion's account in.
            benchsupport::ImputacionPiso(
                b, empresa, kAno,
                {{.pucId = 10, .egresos = 1000.0 * kActivos}, {.pucId = 14, .ingresos = 1000.0 * kActivos}});
            db::Statement totales(conta, QStringLiteral("UPDATE MOVI SET TOTDB = 1, TOTCR = 1, FECASENT = NULL WHERE "
                                                        "MOVID = ?"));
            totales.bind(movId).execute(contable);
            // The balance rows the posting touches: the six accounts and their parents.
            db::Statement saldo(conta, QStringLiteral("UPDATE OR INSERT INTO SALCUENTAS (SUCID, AREADID, CENID, TERID, "
                                                      "PUCID, TOTDB03) VALUES (1, 1, 1, 1, ?, 0) MATCHING (SUCID, "
                                                      "AREADID, CENID, TERID, PUCID)"));
            for (int p = 0; p < 17; ++p)
                saldo.bind(100000 + p).execute(contable);
            empresa.commit();
            // The voucher's posting in the accounting log, as the posting records it after its commit.
            datos.BDLogCont.execute(
                QStringLiteral("INSERT INTO LOGAUDI (USUARIO, DOCUMENTO, TERMINAL) VALUES (?, ?, ?)"),
                {global.UsuarioNombre, QStringLiteral("Asentar Comprobante No. EX 01 9999"), global.Terminal});
        });
        datos.BDContable.execute(QStringLiteral("DELETE FROM DEMOVI WHERE MOVID = ?"), {movId});
        datos.BDContable.execute(QStringLiteral("DELETE FROM MOVI WHERE MOVID = ?"), {movId});
        benchsupport::ImputacionEnCero(datos.BDActual, kAno);
        datos.BDActual.execute(QStringLiteral("UPDATE MATERIAL SET FECEXCLUSION = NULL"));
        datos.BDActual.execute(
            QStringLiteral("UPDATE SALAJUSTES SET EXC_I = 0, SER_E = 0 WHERE ANO = ? AND MES = '03'"), {kAno});
        return segundos;
    }
};

} // namespace

int Ejecutar(int argc, char** argv) {
    return benchsupport::CorrerContraPiso<Empresa>(argc, argv, kRondas);
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("exclusion", Ejecutar);

} // namespace banco_exclusion
