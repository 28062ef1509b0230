#pragma once

#include "tests/posting/ComprobantePrueba.h"

// A reclassification "01 0009" of 15 March 2024 (id 1) from the accounting group "G1" (21) to
// "G2" (22), whose lines the tests add, in a company with the main warehouse "BOD" (31) and the
// service "S01" (32), the responsible third party 40 (tax number "800", third party 5 of the
// accounting database). Every account column of the groups used here holds its own account,
// "1.<k>" in G1 and "2.<k>" in G2 (company ids 100 + k and 200 + k), with the same codes in both
// charts. Each asset (MATID 100 + n, code "A<n>") is worth 1,200 over 12 months, came in on a
// posted entry of June 2023 and has the balance rows "00" to "04" of 2024 in G1, with 100 of
// depreciation a month and its accumulated columns.
class ReclasificacionPrueba : public ComprobantePrueba {
protected:
    static constexpr int G1 = 21, G2 = 22, BOD = 31, S01 = 32, Responsable = 40, Documento = 1;
    static inline const char* const Columnas[] = {
        "CTA_INV",     "CTA_INV_BO", "CTA_INV_BONE",   "CTA_DEPEDB",   "CTA_DEPECR",   "CTA_VALCR",
        "CTA_VALDB",   "CTA_DISDB",  "CTA_DISCR",      "CTA_MEJORADB", "CTA_MEJORACR", "CTA_DISMICR",
        "CTA_DISMIDB", "CTA_DETECR", "CTA_INGRESOVTA", "CTA_INV_LE",   "CTA_DEPLDB",   "CTA_DEPLCR"};
    static int columna(const char* nombre) {
        for (int k = 0; k < int(std::size(Columnas)); ++k)
            if (qstrcmp(Columnas[k], nombre) == 0)
                return k;
        return -1;
    }
    // The code of a group's account: "1.<k>" or "2.<k>".
    static QString codigo(int grupo, const char* nombre) {
        return QStringLiteral("%1.%2").arg(grupo == G1 ? 1 : 2).arg(columna(nombre));
    }

    void SetUp() override {
        ComprobantePrueba::SetUp();
        m_global.RutaUsuario = m_folder.path() + u'/';
        variable("GAF_SERBODEGA", "BOD");
        QStringList asignaciones;
        for (int g : {1, 2}) {
            for (int k = 0; k < int(std::size(Columnas)); ++k) {
                const QString cod = QStringLiteral("%1.%2").arg(g).arg(k);
                sql(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO) VALUES (?, ?)"), {g * 100 + k, cod});
                cuenta(cod);
            }
        }
        for (int g : {G1, G2}) {
            sql(QStringLiteral("INSERT INTO GCMAT (GCMATID, CODIGO) VALUES (?, ?)"), {g, g == G1 ? "G1" : "G2"});
            for (int k = 0; k < int(std::size(Columnas)); ++k)
                sql(QStringLiteral("UPDATE GCMAT SET ") + QString::fromLatin1(Columnas[k]) +
                        QStringLiteral(" = ? WHERE GCMATID = ?"),
                    {(g == G1 ? 100 : 200) + k, g});
        }
        sql(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, BODEGA) VALUES (?, 'BOD', 'S')"), {BOD});
        sql(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, BODEGA) VALUES (?, 'S01', 'N')"), {S01});
        sql(QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE) VALUES (?, '800', '800', 'ANA')"),
            {Responsable});
        sql(QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('01', 'UNO')"));
        sql(QStringLiteral(
                "INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, CODPREFIJO, NUMERO, MES, ANO, DETALLE, "
                "ORIGENGC, DESTINOGC, TIPOSAL) VALUES (?, ?, 'CG', '01', '0009', '03', 2024, 'Cambio', ?, ?, "
                "'R')"),
            {Documento, QDate(2024, 3, 15), G1, G2});
        sql(QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, CODPREFIJO, NUMERO, MES, ANO, FECHASENTAD) "
                           "VALUES (2, ?, 'EN', '01', '0001', '06', 2023, ?)"),
            {QDate(2023, 6, 10), QDate(2023, 6, 10)});
        variable("GAF_INTEGRACONTA", "S");
        m_global.ContaConectada = true;
    }

    void tipo(const char* t) {
        sql(QStringLiteral("UPDATE TRANSA SET TIPOSAL = ? WHERE TRANSAID = 1"), {QString::fromLatin1(t)});
    }

    struct Activo {
        int n = 1;
        int servicio = S01;
        const char* leasing = nullptr;
        const char* venta = nullptr; // BIEN_VTA of every row
        QVariant fechaVenta = {};    // FECHABIEN_VTA of every row
        double deterioro = 0;        // of February
    };
    void activo(const Activo& a) {
        const int matId = 100 + a.n;
        sql(QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, DESMAT, EXISTENCIA, FECCOMPRA, MESINI, ANOINI, "
                           "TIPODEPRE, VALORCOMP) VALUES (?, ?, ?, 1, '2023-06-10', '06', 2023, '1', 1200)"),
            {matId, QStringLiteral("A%1").arg(a.n), QStringLiteral("Bien %1").arg(a.n)});
        for (int mes = 0; mes <= 4; ++mes)
            sql(QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, GCMATID, SERVICIOID, RESPONSABLE, ENSERVICIO, "
                               "LEASING, VALORCOMP, VUTIL, DEPRECIACION, SADEPRECIACION, DETERIORO, BIEN_VTA, "
                               "FECHABIEN_VTA, SAAJUSTEXINF, SAAUMENTO, SADISMINUCION, SAAJUSTEADEP, SADETERIORO) "
                               "VALUES (?, 2024, ?, ?, ?, ?, 'S', ?, 1200, 12, ?, ?, ?, ?, ?, 0, 0, 0, 0, ?)"),
                {matId, QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')), G1, a.servicio, Responsable,
                 a.leasing ? QVariant(QString::fromLatin1(a.leasing)) : QVariant(), mes == 0 ? 0.0 : 100.0,
                 mes == 0 ? 0.0 : 100.0 * (mes - 1), mes == 2 ? a.deterioro : 0.0,
                 a.venta ? QVariant(QString::fromLatin1(a.venta)) : QVariant(), a.fechaVenta,
                 mes > 2 ? a.deterioro : 0.0});
        sql(QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID, COSTOU) VALUES (?, 1, ?, 1200)"),
            {a.n, matId});
        sql(QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID, COSTOU) VALUES (?, 2, ?, 1200)"),
            {1000 + a.n, matId});
    }
    // A posted valuation of February for the asset: COSTOU, improvement mark.
    void valuacion(int n, double costo, const char* mejora = nullptr) {
        ++m_valuaciones;
        sql(QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, CODPREFIJO, NUMERO, MES, ANO, FECHASENTAD) "
                           "VALUES (?, ?, 'VD', '01', ?, '02', 2024, ?)"),
            {10 + m_valuaciones, QDate(2024, 2, 10), QStringLiteral("V%1").arg(m_valuaciones), QDate(2024, 2, 10)});
        sql(QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID, COSTOU, MEJORA) VALUES (?, ?, ?, ?, ?)"),
            {2000 + m_valuaciones, 10 + m_valuaciones, 100 + n, costo,
             mejora ? QVariant(QString::fromLatin1(mejora)) : QVariant()});
    }
    int m_valuaciones = 0;

    // The voucher's lines as "code side amount third", in the order written.
    QStringList lineas() {
        QStringList r;
        db::Statement q(m_datos.BDContable,
                        QStringLiteral("SELECT P.CODIGO, D.TIPOCD, D.VALORTRA, D.TERID FROM DEMOVI D "
                                       "JOIN PLANCUENTAS P ON P.PUCID = D.PUCID ORDER BY D.DMVID"));
        db::Transaction tr(m_datos.BDContable);
        q.execute(tr);
        while (q.next())
            r << q.asString(0) + u' ' + q.asString(1) + u' ' + QString::number(q.asDouble(2), 'f', 2) + u' ' +
                     q.asString(3);
        return r;
    }
    // A balance column of the asset by month "00".."04", as text ("-" for null).
    QString columnaSaldo(const char* columna, int n = 1) {
        QStringList r;
        db::Statement q(m_datos.BDActual, QStringLiteral("SELECT ") + QString::fromLatin1(columna) +
                                              QStringLiteral(" FROM SALAJUSTES WHERE MATID = ? ORDER BY MES"));
        db::Transaction tr(m_datos.BDActual);
        q.bind(100 + n);
        q.execute(tr);
        while (q.next()) {
            const QVariant v = q.value(0);
            r << (v.isNull()                        ? QStringLiteral("-")
                  : v.typeId() == QMetaType::Double ? QString::number(v.toDouble())
                                                    : v.toString());
        }
        return r.join(u' ');
    }
    // Every balance row of the asset, every column.
    QStringList filas(int n = 1) {
        QStringList r;
        db::Statement q(m_datos.BDActual, QStringLiteral("SELECT * FROM SALAJUSTES WHERE MATID = ? ORDER BY ANO, MES"));
        db::Transaction tr(m_datos.BDActual);
        q.bind(100 + n);
        q.execute(tr);
        while (q.next()) {
            QStringList valores;
            for (int i = 0; i < q.columnCount(); ++i)
                valores << (q.isNull(i) ? QStringLiteral("-") : q.asString(i));
            r << valores.join(u'|');
        }
        return r;
    }
    QVariant fechaAsentado() {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT FECHASENTAD FROM TRANSA WHERE TRANSAID = 1"));
    }
};
