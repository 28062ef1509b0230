#pragma once
// The company of the exit benchmarks: 1,000 assets of group "G1" in service "S01" held by the
// third party 40, each with its balance rows of 2024 in both books (purchase value 1,000, a
// depreciation of 10 a month), on the write-off exit "SA" "BJ" 1 and the posted entry 2 of
// January, with the accounting integration on over a connected accounting database; and the
// measurement of a posting against its floor, round after round.
#include "app/U_DatosC.h"
#include "app/U_GlobalC.h"
#include "bench/support/Entorno.h"
#include "platform/db/Services.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "posting/U_Asientos.h"
#include "posting/U_GlobalAC.h"
#include "schema/Structure.h"

#include <QDate>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <iostream>
#include <optional>
#include <vector>

namespace benchsalida {

inline constexpr int kActivos = 1000;
inline constexpr int kAno = 2024;
inline constexpr int kRondas = 5;
inline constexpr int kDocumento = 1;
inline constexpr int kEntrada = 2;
inline const char* const kCuentas[] = {"CTA_INV",   "CTA_INV_BO",  "CTA_DEPECR", "CTA_BAJCR",
                                       "CTA_BAJDB", "CTA_BNINSDB", "CTA_BNINSCR"};

inline QString dosDigitos(int mes) {
    return QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
}

struct EmpresaSalida {
    TDatosC datos;
    TGlobalC global{datos};
    TGLobalAC ac{global};

    explicit EmpresaSalida(const QTemporaryDir& dir) {
        ConectarAsientos(global);
        benchsupport::CrearBasesAsiento(datos, global, dir, kAno);
        for (const auto& [clave, valor] :
             {std::pair{"GAF_INTEGRACONTA", "S"}, {"GAF_GTIPOEMPRESA", "O"}, {"GAF_SERBODEGA", "BOD"}})
            global.GrabaVariable(QString::fromLatin1(clave), QString::fromLatin1(valor));

        db::Attachment& b = datos.BDActual;
        db::Attachment& c = datos.BDContable;
        benchsupport::GrupoConCuentas(b, c, kCuentas);
        b.execute(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, BODEGA) VALUES (30, 'BOD', 'S')"));
        b.execute(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI) VALUES (31, 'S01')"));
        b.execute(QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE) VALUES (40, '800', '800', 'ANA')"));
        c.execute(QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NOMBRE) VALUES (5, '800', 'ANA')"));
        b.execute(QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('01', 'UNO')"));
        c.execute(QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO, PREIMP) VALUES ('01', 'UNO', '01')"));
        b.execute(
            QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, TIPOSAL, CODPREFIJO, NUMERO, MES, ANO, "
                           "DESTINO, RECIBE) VALUES (?, '2024-03-12', 'SA', 'BJ', '01', '0001', '03', 2024, 30, 40)"),
            {kDocumento});
        b.execute(QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, FECHASENTAD, TIPOMOV, CODPREFIJO, NUMERO, MES, "
                                 "ANO) VALUES (?, '2024-01-05', '2024-01-05', 'EN', '01', '0002', '01', 2024)"),
                  {kEntrada});
        db::Transaction tr(b);
        db::Statement activo(b, QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, DESMAT, EXISTENCIA) VALUES (?, ?, "
                                               "'Silla', 1)"));
        db::Statement fila(b,
                           QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, GCMATID, SERVICIOID, RESPONSABLE, "
                                          "VALORCOMP, DEPRECIACION) VALUES (?, ?, ?, 21, 31, 40, 1000, 10)"));
        db::Statement filaNiif(b, QStringLiteral("INSERT INTO SALAJUSTESNIIF (MATID, ANO, MES, GCMATID, SERVICIOID, "
                                                 "RESPONSABLE, DEPRECIACION) VALUES (?, ?, ?, 21, 31, 40, 10)"));
        db::Statement linea(b,
                            QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID, COSTOU) VALUES (?, ?, "
                                           "?, 1000)"));
        for (int a = 1; a <= kActivos; ++a) {
            activo.bind(1000 + a, QStringLiteral("A%1").arg(a)).execute(tr);
            for (int m = 0; m <= 12; ++m) {
                fila.bind(1000 + a, kAno, dosDigitos(m)).execute(tr);
                filaNiif.bind(1000 + a, kAno, dosDigitos(m)).execute(tr);
            }
            linea.bind(a, kDocumento, 1000 + a).execute(tr);
            linea.bind(kActivos + a, kEntrada, 1000 + a).execute(tr);
        }
        tr.commit();
    }

    // What a floor writes of one posting besides the balance rows and the voucher.
    struct Piso {
        int documento;       // TRANSAID of the header touched
        const char* codComp; // the voucher's code
        QString linea;       // the line's update, by DETRANSAID (`primeraLinea` + the asset's number - 1)
        int primeraLinea;
        QString material;                // the asset's update, by MATID
        std::function<QString(int)> obs; // OBSTRA of the asset's voucher lines
        QStringList lecturas = {};       // further reads by the asset's MATID and the year
        int servicio = 31;               // the service the balance rows are moved to (31 is where they are)
        QString movimiento = {};         // the month row's movement summary, by MATID, when the posting writes it
        std::vector<benchsupport::FilaImputacion> imputacion = {}; // the month's summary by account
    };
    // The floor of a posting: the writes it makes plus the reads by key it cannot avoid. Per asset
    // the rows it changes read by key (its line, its MATERIAL row, its balance rows of both books
    // from March on) and the further reads of the kind, then its line, its balance rows, its
    // MATERIAL row and five voucher lines written; then the voucher's totals and the header, in one
    // transaction over both databases; the voucher is deleted afterwards (not timed).
    double MedirPiso(const Piso& p) {
        int movId = 0;
        const double segundos = benchsupport::Segundos([&] {
            db::Attachment& b = datos.BDActual;
            db::Attachment& c = datos.BDContable;
            db::Transaction tr(b, c, db::Isolation::RepeatableRead);
            benchsupport::LecturasPorClave leerLinea = benchsupport::LecturasLinea(b);
            benchsupport::LecturasPorClave leerActivo = benchsupport::LecturasActivo(b);
            benchsupport::LecturasPorClave otras(b, p.lecturas);
            db::Statement linea(b, p.linea);
            db::Statement filas(b,
                                QStringLiteral("UPDATE SALAJUSTES SET DEPRECIACION = 10, SERVICIOID = ?, RESPONSABLE "
                                               "= 40 WHERE MATID = ? AND ANO = ? AND MES >= '03'"));
            db::Statement filasNiif(b, QStringLiteral("UPDATE SALAJUSTESNIIF SET DEPRECIACION = 10, SERVICIOID = ?, "
                                                      "RESPONSABLE = 40 WHERE MATID = ? AND ANO = ? AND MES >= '03'"));
            db::Statement material(b, p.material);
            std::optional<db::Statement> movimiento;
            if (!p.movimiento.isEmpty())
                movimiento.emplace(b, p.movimiento);
            db::Statement cabecera(c,
                                   QStringLiteral("INSERT INTO MOVI (CODCOMP, CODPREFIJO, NUMERO, FECHA, OBS, PERIODO, "
                                                  "SUCID, AREADID, IMPORTADO) VALUES (?, '01', '9999', ?, 'piso', "
                                                  "'03', 1, 1, 'S') RETURNING MOVID"));
            cabecera.bind(p.codComp, QDate(kAno, 3, 12)).execute(tr);
            movId = cabecera.asInt(0);
            db::Statement demovi(
                c, QStringLiteral("INSERT INTO DEMOVI (MOVID, PUCID, VALORTRA, TIPOCD, TERID, OBSTRA, "
                                  "CENID, FUENTERECID, TIPDOCUM, NRODOCUM, VALORTRANIIF) VALUES (?, 1, ?, "
                                  "?, 5, ?, 1, 1, ?, '019999', 0)"));
            for (int a = 1; a <= kActivos; ++a) {
                leerLinea.leer(tr, {p.primeraLinea + a - 1});
                leerActivo.leer(tr, {1000 + a, kAno, QStringLiteral("03")});
                otras.leer(tr, {1000 + a, kAno});
                linea.bind(p.primeraLinea + a - 1).execute(tr);
                filas.bind(p.servicio, 1000 + a, kAno).execute(tr);
                filasNiif.bind(p.servicio, 1000 + a, kAno).execute(tr);
                material.bind(1000 + a).execute(tr);
                if (movimiento)
                    movimiento->bind(1000 + a).execute(tr);
                for (int l = 0; l < 5; ++l)
                    demovi.bind(movId, 1000.0, l % 2 ? "D" : "C", p.obs(a), p.codComp).execute(tr);
            }
            db::Statement totales(c, QStringLiteral("UPDATE MOVI SET TOTDB = 1, TOTCR = 1 WHERE MOVID = ?"));
            totales.bind(movId).execute(tr);
            db::Statement documento(b, QStringLiteral("UPDATE TRANSA SET COSTOT = COSTOT, FECHASENTAD = FECHASENTAD "
                                                      "WHERE TRANSAID = ?"));
            documento.bind(p.documento).execute(tr);
            benchsupport::ImputacionPiso(b, tr, kAno, p.imputacion);
            tr.commit();
        });
        datos.BDContable.execute(QStringLiteral("DELETE FROM DEMOVI WHERE MOVID = ?"), {movId});
        datos.BDContable.execute(QStringLiteral("DELETE FROM MOVI WHERE MOVID = ?"), {movId});
        // The rows back in their service, for the posting to move them as the floor did.
        if (p.servicio != 31)
            for (const char* tabla : {"SALAJUSTES", "SALAJUSTESNIIF"})
                datos.BDActual.execute(QStringLiteral("UPDATE ") + QLatin1String(tabla) +
                                           QStringLiteral(" SET SERVICIOID = 31 WHERE ANO = ? AND MES >= '03'"),
                                       {kAno});
        return segundos;
    }
};

} // namespace benchsalida
