/*
 * Builds a small company in the test database, runs RecalcularMovimientosImputacion on it and
 * reads back the summary and the movement columns. SetUp() seeds accounts, groups, services and
 * variables; a test adds assets, balance rows, documents and lines, calls recalcular() or one of
 * its short forms, and compares resumen() or movimientos(). documento() has to come before
 * linea(), which needs the id it returns. Assets and groups are given by small numbers that
 * matid() and grupo() turn into ids, whereas services and accounts are given by their real ids.
 */
#pragma once

#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "posting/U_GlobalAC.h"
#include "posting/U_ReglaImputacion.h"
#include "tests/support/EmpresaPrueba.h"

#include <QDate>

#include <map>
#include <optional>
#include <tuple>

// A company working in March 2024 with three accounting groups, the main warehouse "BOD", a
// service "S01" and a warehouse-type service "B02"; assets, balance rows and posted documents are
// added by each test. The helpers number assets and groups from 1; their ids are 100 and 20
// further on, past the system's own records.
//   group 1: CTA_INV 10, CTA_INV_BO 11, CTA_INV_BONE 12, CTA_INV_LE 13, CTA_INV_CO 14, CTA_EXCR 15,
//            CTA_MEJORADB 16, CTA_VALDB 17, CTA_DISMICR 18, CTA_DISCR 19;
//   group 2: the same accounts plus 100;
//   group 3: those of group 1 plus 200, without CTA_INV_BONE.
class ImputacionPrueba : public EmpresaPrueba {
protected:
    // These are the SERVICIOID values that SetUp() writes as literals, so the two places have to
    // change together.
    enum Servicio { BOD = 31, S01 = 32, B02 = 33 };
    static int matid(int n) { return 100 + n; }
    static int grupo(int n) { return 20 + n; }
    // Keeps a null as null. Without the test, toInt() would give 0 and the column would hold group
    // 20, which SetUp() does not create.
    static QVariant grupo(const QVariant& n) { return n.isNull() ? n : QVariant(grupo(n.toInt())); }

    void SetUp() override {
        EmpresaPrueba::SetUp();
        // The position in this list fixes the account number, so a column inserted in the middle
        // would renumber those after it. The loop below counts its 10 names by hand.
        static const char* const cuentas[] = {"CTA_INV",  "CTA_INV_BO",   "CTA_INV_BONE", "CTA_INV_LE",  "CTA_INV_CO",
                                              "CTA_EXCR", "CTA_MEJORADB", "CTA_VALDB",    "CTA_DISMICR", "CTA_DISCR"};
        for (int g = 1; g <= 3; ++g) {
            // The column list is built anew for each group because group 3 has one column fewer.
            QStringList columnas{QStringLiteral("GCMATID"), QStringLiteral("CODIGO")};
            QStringList valores{QString::number(grupo(g)), QStringLiteral("'G%1'").arg(g)};
            for (int i = 0; i < 10; ++i) {
                // For example, group 2 and i = 3 give 10 + 3 + 100 = 113, the CTA_INV_LE of that
                // group.
                const int pucid = 10 + i + (g - 1) * 100;
                sql(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO) VALUES (?, ?)"),
                    {pucid, QString::number(pucid)});
                // The skip comes after the account is inserted: 212 exists in PLANCUENTAS, but
                // group 3 leaves its CTA_INV_BONE null.
                if (g == 3 && i == 2)
                    continue;
                columnas << QString::fromLatin1(cuentas[i]);
                valores << QString::number(pucid);
            }
            sql(QStringLiteral("INSERT INTO GCMAT (%1) VALUES (%2)").arg(columnas.join(u','), valores.join(u',')));
        }
        sql(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, BODEGA) VALUES (31, 'BOD', 'S')"));
        sql(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, BODEGA) VALUES (32, 'S01', 'N')"));
        sql(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, BODEGA) VALUES (33, 'B02', 'S')"));
        // The main warehouse is named by its code, not its id. B02 also has BODEGA 'S', so only
        // this variable sets BOD apart from it.
        m_global.GrabaVariable(QStringLiteral("GAF_SERBODEGA"), QStringLiteral("BOD"));
        // Seeding months away from the working month unless a test says otherwise.
        m_global.GrabaVariable(QStringLiteral("GAF_REPMESUSOAUMENT"), QStringLiteral("01/01/2023"));
        m_global.GrabaVariable(QStringLiteral("GAF_REPMESUSOLEASING"), QStringLiteral("01/01/2023"));
    }

    // The values fill the question marks in order, so each list must follow the order of the
    // columns in its text.
    void sql(const QString& texto, std::initializer_list<QVariant> valores = {}) {
        m_datos.BDActual.execute(texto, valores);
    }

    struct Activo {
        // The test's number, not the id: 1 is stored as MATID 101 and code "A1".
        int matid = 0;
        double valor = 1000;
        QDate compra = QDate(2023, 6, 10);
        // An empty text is stored as null.
        QString reintegrado = {};
        int existencia = 1;
        QVariant baja = {};      // FEC_BAJA
        QVariant exclusion = {}; // FECEXCLUSION
    };
    // MESINI and ANOINI are fixed at June 2023, which matches the default purchase date; giving
    // another date in compra does not move them.
    void activo(const Activo& a) {
        sql(QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, EXISTENCIA, FECCOMPRA, MESINI, ANOINI, VALORCOMP, "
                           "REINTEGRADO, FEC_BAJA, FECEXCLUSION) VALUES (?, ?, ?, ?, '06', 2023, ?, ?, ?, ?)"),
            {matid(a.matid), QStringLiteral("A%1").arg(a.matid), a.existencia, a.compra, a.valor,
             a.reintegrado.isEmpty() ? QVariant() : QVariant(a.reintegrado), a.baja, a.exclusion});
    }

    // A balance row of the asset; the month's values default to none.
    struct Fila {
        int matid = 0;
        int ano = 2024;
        // Two-digit text, as the queries compare it: "3" would not be found by a search for "03".
        const char* mes = "03";
        int grupo = 1;
        double valor = 1000;
        // nullptr stores a null, which is a different case from "N"; leasing works the same way.
        const char* enServicio = "S";
        const char* leasing = nullptr;
        // These are written as 0, not as null, when a test leaves them alone.
        double aumento = 0, disminucion = 0, saAumento = 0, saDisminucion = 0;
    };
    void fila(const Fila& f) {
        sql(QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, GCMATID, VALORCOMP, ENSERVICIO, LEASING, "
                           "AUMENTO, DISMINUCION, SAAUMENTO, SADISMINUCION) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {matid(f.matid), f.ano, QString::fromLatin1(f.mes), grupo(f.grupo), f.valor,
             f.enServicio ? QVariant(QString::fromLatin1(f.enServicio)) : QVariant(),
             f.leasing ? QVariant(QString::fromLatin1(f.leasing)) : QVariant(), f.aumento, f.disminucion, f.saAumento,
             f.saDisminucion});
    }

    // A document, posted unless said otherwise; its id.
    struct Documento {
        const char* tipo = "";
        // Also used as the posting date, so a posted document is dated and posted on the same day.
        QDate fecha = QDate(2024, 3, 12);
        const char* tipoSal = nullptr;
        // Origin and destination take service ids such as S01 and are stored unchanged, unlike the
        // two group fields below.
        QVariant origen = {};
        QVariant destino = {};
        bool asentado = true;
        // Group numbers from 1, or null for none: 2 is stored as 22.
        QVariant origenGc = {}, destinoGc = {};
    };
    int documento(const Documento& d) {
        // Ids start at 1 and double as the document's number, so 0 is free to mean a rebuild in
        // reconstruir().
        const int id = ++m_documentos;
        sql(QStringLiteral(
                "INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, CODPREFIJO, NUMERO, TIPOSAL, ORIGEN, DESTINO, "
                "FECHASENTAD, ORIGENGC, DESTINOGC) VALUES (?, ?, ?, '00', ?, ?, ?, ?, ?, ?, ?)"),
            {id, d.fecha, QString::fromLatin1(d.tipo), QString::number(id),
             d.tipoSal ? QVariant(QString::fromLatin1(d.tipoSal)) : QVariant(), d.origen, d.destino,
             d.asentado ? QVariant(d.fecha) : QVariant(), grupo(d.origenGc), grupo(d.destinoGc)});
        return id;
    }

    struct Linea {
        int matid = 0;
        double costo = 0;
        // A real id, stored as it is, while origenGc is a group number that grupo() converts.
        QVariant origen = {};
        const char* leasing = nullptr;
        QVariant origenGc = {};
        const char* mejora = nullptr;
        // True stores 'S' and false stores null, not 'N'.
        bool contabilizado = true;
    };
    // transaid is the value returned by documento() and is not converted. The line ids run on
    // across documents, so they never repeat within a test.
    void linea(int transaid, const Linea& l) {
        sql(QStringLiteral(
                "INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID, COSTOU, ORIGEN, LEASING, ORIGENGC, MEJORA, "
                "CONTABILIZADO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {++m_lineas, transaid, matid(l.matid), l.costo, l.origen,
             l.leasing ? QVariant(QString::fromLatin1(l.leasing)) : QVariant(), grupo(l.origenGc),
             l.mejora ? QVariant(QString::fromLatin1(l.mejora)) : QVariant(),
             l.contabilizado ? QVariant(QStringLiteral("S")) : QVariant()});
    }

public:
    // A summary row as (SALANTERIOR, INGRESOS, EGRESOS, SALACTUAL).
    using Saldo = std::tuple<double, double, double, double>;

protected:
    // pucid is the account's real id, for example 110 for the CTA_INV of group 2. The four amounts
    // are stored as given, with no check that they add up.
    void saldo(int pucid, int ano, const char* mes, const Saldo& s) {
        sql(QStringLiteral("INSERT INTO IMPUTACI (PUCID, MES, ANO, SALANTERIOR, INGRESOS, EGRESOS, SALACTUAL) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {pucid, QString::fromLatin1(mes), ano, std::get<0>(s), std::get<1>(s), std::get<2>(s), std::get<3>(s)});
    }
    // The summary of a month, by account, amounts rounded to cents.
    std::map<int, Saldo> resumen(int ano, const char* mes) {
        db::Statement q(m_datos.BDActual, QStringLiteral("SELECT PUCID, SALANTERIOR, INGRESOS, EGRESOS, SALACTUAL "
                                                         "FROM IMPUTACI WHERE ANO = ? AND MES = ?"));
        q.bind(ano, QString::fromLatin1(mes)).execute();
        // An account without a row is missing from the map, which is not the same as an account
        // whose amounts are all zero.
        std::map<int, Saldo> r;
        // Rounding lets a test compare exactly with a literal: 83.3333 becomes 8333 / 100 = 83.33.
        const auto v = [&q](int i) { return std::round(q.asDouble(i) * 100) / 100; };
        while (q.next())
            r[q.asInt(0)] = {v(1), v(2), v(3), v(4)};
        return r;
    }
    // The asset's movement columns of the month as text, "DEP_E=250 SER_I=250", zeros and nulls
    // left out.
    QString movimientos(int activo, int ano = 2024, const char* mes = "03") {
        QStringList columnas;
        // The names come from the routine's own list, so a column added there is read here too,
        // and the text follows the order of that list.
        for (const char* c : NombresColumnasMovimiento)
            columnas << QString::fromLatin1(c);
        db::Statement q(m_datos.BDActual,
                        QStringLiteral("SELECT ") + columnas.join(u',') +
                            QStringLiteral(" FROM SALAJUSTES WHERE MATID = ? AND ANO = ? AND MES = ?"));
        q.bind(matid(activo), ano, QString::fromLatin1(mes)).execute();
        QStringList r;
        // A missing row gives an empty text, the same as a row whose movements are all zero, so an
        // empty result does not prove that the row exists.
        if (q.next()) {
            // Column i of the query is name i of the list. QString::number keeps six significant
            // digits, so 1234.567 reads as 1234.57 and 1234567 as 1.23457e+06.
            for (int i = 0; i < columnas.size(); ++i)
                if (q.asDouble(i) != 0)
                    r << columnas[i] + u'=' + QString::number(q.asDouble(i));
        }
        q.close();
        return r.join(u' ');
    }

    // Runs the routine in a transaction of its own and commits it.
    void recalcular(const QString& transaid, const QString& accion = QStringLiteral("asentar")) {
        db::Transaction t(m_datos.BDActual);
        // A false result marks the test as failed but does not stop it, so the commit below still
        // runs.
        EXPECT_TRUE(m_ac.RecalcularMovimientosImputacion(t, transaid, accion));
        t.commit();
    }
    // "0" matches no document of documento() and goes with the default action, "asentar".
    void reconstruir() { recalcular(QStringLiteral("0")); }
    void asentar(int id) { recalcular(QString::number(id)); }
    // The document keeps its rows and its posting date here; only the action passed to the routine
    // differs from asentar().
    void reversar(int id) { recalcular(QString::number(id), QStringLiteral("reversar")); }

    // Built from the inherited m_global, which exists by then because base members are constructed
    // before those of this class.
    TGLobalAC m_ac{m_global};
    int m_documentos = 0;
    int m_lineas = 0;
};
