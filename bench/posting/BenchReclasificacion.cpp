// Posting a reclassification of kind "R" of 1,000 assets from the group G1 to G2, each asset with
// a posted valuation, with its voucher written in the accounting database (its 10,000 lines: the
// inventory, the depreciation of the working year on both sides, the accumulated depreciation and
// both valuation accounts moved between the groups), against a floor measured in the same run: the
// reads by key the posting cannot avoid (each line, its asset and the balance rows it changes) and
// the same row writes through prepared statements in one
// transaction over both databases (the voucher header and its lines, each asset's balance rows from
// the posting month on moved to G2, each line's saved columns, the document's header, the month's
// movement summary of four accounts). Each round runs the floor and puts its rows back in G1 and
// the movement summary at nothing (not timed), then the posting, then the reversal that
// puts the data back (not timed); the median ratio of the rounds is compared, the machine being
// shared (at most 1.6).
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "bench/support/Bancos.h"
#include "bench/support/Entorno.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "posting/U_Asientos.h"
#include "posting/U_GlobalAC.h"

#include <QDate>
#include <QTemporaryDir>

#include <array>

namespace banco_reclasificacion {

namespace {

constexpr int kActivos = 1000;
constexpr int kAno = 2024;
constexpr int kRondas = 5;
constexpr int kDocumento = 1;
constexpr int kEntrada = 2;   // the posted entry of every asset
constexpr int kValuacion = 3; // the posted valuation of every asset, in February
constexpr int kLineasPorActivo = 10;

constexpr std::array kCuentas{"CTA_INV",   "CTA_DEPEDB",   "CTA_DEPECR",   "CTA_VALCR",   "CTA_VALDB",  "CTA_DISDB",
                              "CTA_DISCR", "CTA_MEJORADB", "CTA_MEJORACR", "CTA_DISMICR", "CTA_DISMIDB"};

QString dosDigitos(int mes) {
    return QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
}

struct Empresa {
    TDatosC datos;
    TGlobalC global{datos};
    TGLobalAC ac{global};
    std::vector<int> cuentas; // accounting ids for the floor's lines

    explicit Empresa(const QTemporaryDir& dir) {
        ConectarAsientos(global);
        benchsupport::CrearBasesAsiento(datos, global, dir, kAno);
        global.GrabaVariable(QStringLiteral("GAF_INTEGRACONTA"), QStringLiteral("S"));
        global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("O"));
        global.TerceroSistema = global.BuscarCampo(QStringLiteral("00"), QStringLiteral("TERCEROS"),
                                                   QStringLiteral("TERID"), QStringLiteral("NIT"));
        db::Attachment& b = datos.BDActual;
        db::Attachment& conta = datos.BDContable;
        conta.execute(QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('01', 'UNO')"));
        b.execute(QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('01', 'UNO')"));
        benchsupport::GrupoConCuentas(b, conta, kCuentas);
        // G2: the same columns on accounts of its own ("2" before the code).
        QStringList asignaciones;
        int i = 0;
        for (const char* cuenta : kCuentas) {
            const QString codigo = QStringLiteral("2") + QString::fromLatin1(cuenta).mid(4);
            b.execute(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO) VALUES (?, ?)"), {200 + i, codigo});
            conta.execute(QStringLiteral("INSERT INTO PLANCUENTAS (CODIGO, NOMBRE) VALUES (?, ?)"), {codigo, codigo});
            asignaciones << QString::fromLatin1(cuenta) + QStringLiteral(" = ") + QString::number(200 + i);
            ++i;
        }
        b.execute(QStringLiteral("INSERT INTO GCMAT (GCMATID, CODIGO) VALUES (22, 'G2')"));
        b.execute(QStringLiteral("UPDATE GCMAT SET ") + asignaciones.join(u',') +
                  QStringLiteral(" WHERE GCMATID = 22"));
        b.execute(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, BODEGA) VALUES (32, 'S01', 'N')"));
        b.execute(
            QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, CODPREFIJO, NUMERO, MES, ANO, ORIGENGC, "
                           "DESTINOGC, TIPOSAL) VALUES (?, '03/12/2024', 'CG', '01', '0001', '03', 2024, 21, 22, "
                           "'R')"),
            {kDocumento});
        b.execute(
            QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, CODPREFIJO, NUMERO, MES, ANO, FECHASENTAD) "
                           "VALUES (?, '01/05/2024', 'EN', '01', '0001', '01', 2024, '01/05/2024')"),
            {kEntrada});
        b.execute(
            QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, CODPREFIJO, NUMERO, MES, ANO, FECHASENTAD) "
                           "VALUES (?, '02/10/2024', 'VD', '01', '0001', '02', 2024, '02/10/2024')"),
            {kValuacion});

        db::Transaction tr(b);
        db::Statement activo(b,
                             QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, DESMAT, EXISTENCIA, ANOINI) VALUES "
                                            "(?, ?, 'Silla', 1, 2024)"));
        db::Statement saldo(b,
                            QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, GCMATID, SERVICIOID, ENSERVICIO, "
                                           "VALORCOMP, DEPRECIACION, SADEPRECIACION) VALUES (?, ?, ?, 21, 32, 'S', "
                                           "1000, 10, ?)"));
        db::Statement linea(b,
                            QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID, COSTOU) VALUES (?, ?, "
                                           "?, ?)"));
        for (int a = 1; a <= kActivos; ++a) {
            activo.bind(1000 + a, QStringLiteral("A%1").arg(a)).execute(tr);
            for (int m = 0; m <= 12; ++m)
                saldo.bind(1000 + a, kAno, dosDigitos(m), m == 0 ? 0.0 : 10.0 * (m - 1)).execute(tr);
            linea.bind(a, kDocumento, 1000 + a, 1000.0).execute(tr);
            linea.bind(kActivos + a, kEntrada, 1000 + a, 1000.0).execute(tr);
            linea.bind(2 * kActivos + a, kValuacion, 1000 + a, 50.0).execute(tr);
        }
        tr.commit();
        for (const char* cuenta :
             {"INV", "2INV", "DEPEDB", "2DEPEDB", "DEPECR", "2DEPECR", "VALDB", "2VALDB", "VALCR", "2VALCR"})
            cuentas.push_back(conta
                                  .scalar(QStringLiteral("SELECT PUCID FROM PLANCUENTAS WHERE CODIGO = ?"),
                                          {QString::fromLatin1(cuenta)})
                                  .toInt());
    }

    // The posting (or its reversal) as the batch posting runs it.
    double asentar(bool asentar) {
        return benchsupport::SegundosAsientoDocumento("reclassification", ac, &TGLobalAC::AsentarReclasificacion,
                                                      kDocumento, asentar);
    }

    // The same rows written by prepared statements in one transaction over both databases.
    double piso() {
        int movId = 0;
        const double segundos = benchsupport::Segundos([&] {
            db::Attachment& b = datos.BDActual;
            db::Attachment& conta = datos.BDContable;
            db::Transaction tr(b, conta, db::Isolation::RepeatableRead);
            movId = benchsupport::CabeceraPiso(conta, tr, "CC", "RE9999", QDate(kAno, 3, 12));
            db::Statement linea(conta,
                                QStringLiteral("INSERT INTO DEMOVI (MOVID, PUCID, VALORTRA, TIPOCD, TERID, OBSTRA, "
                                               "CENID, FUENTERECID, TIPDOCUM, NRODOCUM, VALORTRANIIF) VALUES (?, "
                                               "?, ?, ?, 1, ?, 1, 1, 'CC', '00032024', 0)"));
            for (int a = 1; a <= kActivos; ++a)
                for (int l = 0; l < kLineasPorActivo; ++l)
                    linea
                        .bind(movId, cuentas[static_cast<std::size_t>(l)], 1000.0, l % 2 ? "D" : "C",
                              QStringLiteral("Reclasificacion del Activo: A%1").arg(a))
                        .execute(tr);
            db::Statement filas(b, QStringLiteral("UPDATE SALAJUSTES SET GCMATID = 22 WHERE MATID = ? AND ANO = ? AND "
                                                  "MES >= '03'"));
            db::Statement guardar(b,
                                  QStringLiteral("UPDATE DETRANSA SET ORIGENGC = 21, ORIGEN = 32, CONTABILIZADO = "
                                                 "'S', AUMENTO = 0, DISMINUCION = 0, AJUSTEXINF = 0, AJUSTEADEP = 0, "
                                                 "DEPRECIACION = 20, COSTOU = 1000 WHERE DETRANSAID = ?"));
            benchsupport::LecturasPorClave lineas = benchsupport::LecturasLinea(b);
            benchsupport::LecturasPorClave activos = benchsupport::LecturasActivo(b);
            for (int a = 1; a <= kActivos; ++a) {
                lineas.leer(tr, {a});
                activos.leer(tr, {1000 + a, kAno, QStringLiteral("03")});
                filas.bind(1000 + a, kAno).execute(tr);
                guardar.bind(a).execute(tr);
            }
            db::Statement documento(b,
                                    QStringLiteral("UPDATE TRANSA SET ELIMINAR = ELIMINAR, FECHASENTAD = FECHASENTAD "
                                                   "WHERE TRANSAID = ?"));
            documento.bind(kDocumento).execute(tr);
            // The month's movement summary: the inventory out of G1 and into G2, and the improvements
            // account of each group.
            benchsupport::ImputacionPiso(b, tr, kAno,
                                         {{.pucId = 100, .egresos = 1000.0 * kActivos},
                                          {.pucId = 107},
                                          {.pucId = 200, .ingresos = 1000.0 * kActivos},
                                          {.pucId = 207}});
            db::Statement totales(conta, QStringLiteral("UPDATE MOVI SET TOTDB = 1, TOTCR = 1 WHERE MOVID = ?"));
            totales.bind(movId).execute(tr);
            tr.commit();
        });
        datos.BDContable.execute(QStringLiteral("DELETE FROM MOVI WHERE MOVID = ?"), {movId});
        // The rows back in G1, for the posting to move them as the floor did.
        datos.BDActual.execute(QStringLiteral("UPDATE SALAJUSTES SET GCMATID = 21 WHERE ANO = ? AND MES >= '03'"),
                               {kAno});
        benchsupport::ImputacionEnCero(datos.BDActual, kAno);
        return segundos;
    }
};

} // namespace

int Ejecutar(int argc, char** argv) {
    return benchsupport::CorrerContraPiso<Empresa>(argc, argv, kRondas);
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("reclasificacion", Ejecutar);

} // namespace banco_reclasificacion
