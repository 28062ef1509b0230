#pragma once

#include "tests/posting/ComprobantePrueba.h"

#include <QFile>

// A valuation "01 0009" (id 1, kind VD) and an impairment "01 0010" (id 3, kind DE) of 12 March
// 2024, delivered by third party 40 (tax number "800", also the assets' responsible), over
// assets of group "G1" (id 21), each on the posted entry "01 0001" of 5 January (id 2). The
// group's accounts carry the same codes in both charts; the NIIF account of an improvement's
// decrease is left empty.
class ValorPrueba : public ComprobantePrueba {
protected:
    static constexpr int Grupo = 21;
    static constexpr int Responsable = 40;
    static constexpr int Valorizacion = 1;
    static constexpr int Entrada = 2;
    static constexpr int Deterioro = 3;

    void SetUp() override {
        ComprobantePrueba::SetUp();
        const struct {
            const char* columna;
            const char* codigo;
        } cuentas[] = {{"CTA_VALDB", "1999.01"},         {"CTA_VALCR", "3115.01"},    {"CTA_VALNIIFDB", "1640.01"},
                       {"CTA_MEJORADB", "1640.02"},      {"CTA_MEJORACR", "3115.02"}, {"CTA_MEJORANIIFDB", "1640.05"},
                       {"CTA_DISDB", "5345.01"},         {"CTA_DISCR", "1999.02"},    {"CTA_DISNIIFCR", "1640.03"},
                       {"CTA_DISMIDB", "5345.02"},       {"CTA_DISMICR", "1640.04"},  {"CTA_COSTOSADMINDB", "5110.01"},
                       {"CTA_COSTOSADMINCR", "2335.01"}, {"CTA_DETEDB", "5350.01"},   {"CTA_DETECR", "1695.01"}};
        sql(QStringLiteral("INSERT INTO GCMAT (GCMATID, CODIGO) VALUES (?, 'G1')"), {Grupo});
        int pucId = 10;
        for (const auto& c : cuentas) {
            const QString codigo = QString::fromLatin1(c.codigo);
            sql(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO) VALUES (?, ?)"), {pucId, codigo});
            sql(QStringLiteral("UPDATE GCMAT SET ") + QLatin1String(c.columna) + QStringLiteral(" = ?"), {pucId++});
            cuenta(codigo);
        }
        sql(QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE) VALUES (?, '800', '800', 'ANA')"),
            {Responsable});
        sql(QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('01', 'UNO')"));
        const auto documento = [&](int id, const char* tipo, const char* numero) {
            sql(QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, CODPREFIJO, NUMERO, MES, ANO, DETALLE, "
                               "ENTREGA, REGISTRO) VALUES (?, ?, ?, '01', ?, '03', 2024, 'Avaluo anual', ?, 'R-77')"),
                {id, QDate(2024, 3, 12), QString::fromLatin1(tipo), QString::fromLatin1(numero), Responsable});
        };
        documento(Valorizacion, "VD", "0009");
        documento(Deterioro, "DE", "0010");
        sql(QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, CODPREFIJO, NUMERO, MES, ANO, FECHASENTAD) "
                           "VALUES (?, ?, 'EN', '01', '0001', '01', 2024, ?)"),
            {Entrada, QDate(2024, 1, 5), QDate(2024, 1, 5)});
        variable("GAF_INTEGRACONTA", "S");
        m_global.ContaConectada = true;
    }

    // Asset 100 + n, code "A<n>", with balance rows "00" to "04" of 2024 in both books: purchase
    // value 1000 (NIIF 1200), depreciation 100 in the opening row, 7 in February (before the
    // posting range) and 7 in April (inside it); its local net cost in March is 886, its NIIF one
    // 1086. `filas` false: no balance rows at all.
    void activo(int n, bool filas = true) {
        const int matId = 100 + n;
        sql(QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, DESMAT, EXISTENCIA) VALUES (?, ?, ?, 1)"),
            {matId, QStringLiteral("A%1").arg(n), QStringLiteral("Silla %1").arg(n)});
        sql(QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID, COSTOU) VALUES (?, ?, ?, 1000)"),
            {1000 + n, Entrada, matId});
        if (!filas)
            return;
        for (int mes = 0; mes <= 4; ++mes) {
            const QString m = QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
            const double dep = mes == 0 ? 100 : (mes == 2 || mes == 4 ? 7 : 0);
            sql(QStringLiteral(
                    "INSERT INTO SALAJUSTES (MATID, ANO, MES, GCMATID, RESPONSABLE, VALORCOMP, DEPRECIACION) "
                    "VALUES (?, 2024, ?, ?, ?, 1000, ?)"),
                {matId, m, Grupo, Responsable, dep});
            sql(QStringLiteral("INSERT INTO SALAJUSTESNIIF (MATID, ANO, MES, GCMATID, RESPONSABLE, VALORCOMPNIIF, "
                               "DEPRECIACION) VALUES (?, 2024, ?, ?, ?, 1200, ?)"),
                {matId, m, Grupo, Responsable, dep});
        }
    }
    // A valuation line of asset n.
    void valor(int n, double costoU, double costoNiif, const char* mejora = nullptr, double admin = 0) {
        sql(QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID, COSTOU, COSTOUNIIF, MEJORA, COSTOADMIN) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {++m_lineas, Valorizacion, 100 + n, costoU, costoNiif,
             mejora ? QVariant(QString::fromLatin1(mejora)) : QVariant(), admin});
    }
    // An impairment line of asset n.
    void deterioro(int n, double valor) {
        sql(QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID, VALDETE) VALUES (?, ?, ?, ?)"),
            {++m_lineas, Deterioro, 100 + n, valor});
    }
    // The March row of asset n in a book as "AUMENTO DISMINUCION DETERIORO".
    QString marzo(const char* tabla, int n = 1) {
        db::Statement q(m_datos.BDActual, QStringLiteral("SELECT AUMENTO, DISMINUCION, DETERIORO FROM ") +
                                              QLatin1String(tabla) +
                                              QStringLiteral(" WHERE MATID = ? AND ANO = 2024 AND MES = '03'"));
        db::Transaction tr(m_datos.BDActual);
        q.bind(100 + n);
        q.execute(tr);
        if (!q.next())
            return {};
        QStringList r;
        for (int i = 0; i < 3; ++i)
            r << QString::number(q.isNull(i) ? 0.0 : q.asDouble(i));
        return r.join(u' ');
    }
    // The depreciation of asset n by month "00".."04" in a book.
    QString depreciaciones(const char* tabla, int n = 1) {
        return PrimeraColumna(m_datos.BDActual, QStringLiteral("SELECT CAST(DEPRECIACION AS INTEGER) FROM ") +
                                                    QLatin1String(tabla) +
                                                    QStringLiteral(" WHERE MATID = %1 ORDER BY MES").arg(100 + n))
            .join(u' ');
    }
    QVariant fechaAsentado(int documento) {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT FECHASENTAD FROM TRANSA WHERE TRANSAID = ?"),
                                       {documento});
    }
    QStringList contabilizado(int documento) {
        return PrimeraColumna(m_datos.BDActual,
                              QStringLiteral("SELECT COALESCE(CONTABILIZADO, '-') FROM DETRANSA WHERE "
                                             "TRANSAID = %1 ORDER BY DETRANSAID")
                                  .arg(documento));
    }
    // The voucher's lines as "code side local NIIF third", in the order written.
    QStringList lineas() {
        QStringList r;
        db::Statement q(m_datos.BDContable,
                        QStringLiteral("SELECT P.CODIGO, D.TIPOCD, D.VALORTRA, D.VALORTRANIIF, D.TERID FROM DEMOVI D "
                                       "JOIN PLANCUENTAS P ON P.PUCID = D.PUCID ORDER BY D.DMVID"));
        db::Transaction tr(m_datos.BDContable);
        q.execute(tr);
        while (q.next())
            r << QStringList{q.asString(0), q.asString(1), QString::number(q.asDouble(2)),
                             QString::number(q.asDouble(3)), q.asString(4)}
                     .join(u' ');
        return r;
    }
    int comprobantes() { return m_datos.BDContable.scalar(QStringLiteral("SELECT COUNT(*) FROM MOVI")).toInt(); }
    QStringList advertencias() {
        QFile f(m_global.ArchivoAdvertencias());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    // Warnings written to the file from here on.
    void enLote() {
        m_global.RutaUsuario = m_folder.file(QString());
        ASSERT_TRUE(m_global.AbrirAdvertencias());
    }
    // Everything both databases hold of a posting, to compare before and after a refusal.
    QStringList estado(int documento) {
        QStringList r = contabilizado(documento);
        r << fechaAsentado(documento).toString() << marzo("SALAJUSTES") << marzo("SALAJUSTESNIIF")
          << depreciaciones("SALAJUSTES") << depreciaciones("SALAJUSTESNIIF") << lineas()
          << QString::number(comprobantes());
        return r;
    }

    TGLobalAC m_ac{m_global};
    int m_lineas = 0;
};
