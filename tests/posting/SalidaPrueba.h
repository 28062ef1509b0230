#pragma once

#include "tests/posting/ComprobantePrueba.h"

// An exit "01 0007" of 12 March 2024 (id 1) to the receiver 40 (tax number "800", third party 5 in
// the accounting database), over assets of group "G1" (id 21). Every account column of the group
// has its own account, whose code in both charts is the column's name without "CTA_" ("INV",
// "DEPECR", "ORDSINIESDB" ...). Services: the warehouse "BOD" (id 30, GAF_SERBODEGA), the service
// "S01" (id 32) and the warehouse-flagged "B02" (id 33).
class SalidaPrueba : public ComprobantePrueba {
protected:
    static constexpr int Grupo = 21;
    static constexpr int Bodega = 30;
    static constexpr int Servicio = 32;
    static constexpr int OtraBodega = 33;
    static constexpr int Receptor = 40;
    static constexpr int Documento = 1;

    static QStringList Columnas() {
        return {
            QStringLiteral("CTA_INV"),         QStringLiteral("CTA_INV_BO"),        QStringLiteral("CTA_INV_BONE"),
            QStringLiteral("CTA_INV_LE"),      QStringLiteral("CTA_INV_CO"),        QStringLiteral("CTA_DEPECR"),
            QStringLiteral("CTA_DEPLCR"),      QStringLiteral("CTA_DEPCCR"),        QStringLiteral("CTA_BAJDB"),
            QStringLiteral("CTA_BAJCR"),       QStringLiteral("CTA_BAJPDB"),        QStringLiteral("CTA_SINIESDB"),
            QStringLiteral("CTA_TRASPASO"),    QStringLiteral("CTA_TRANSFERENCIA"), QStringLiteral("CTA_SUBVENCION"),
            QStringLiteral("CTA_DONADB"),      QStringLiteral("CTA_DONACR"),        QStringLiteral("CTA_VALDB"),
            QStringLiteral("CTA_VALCR"),       QStringLiteral("CTA_MEJORADB"),      QStringLiteral("CTA_MEJORACR"),
            QStringLiteral("CTA_DISMIDB"),     QStringLiteral("CTA_DISMICR"),       QStringLiteral("CTA_DISDB"),
            QStringLiteral("CTA_DISCR"),       QStringLiteral("CTA_DETEDB"),        QStringLiteral("CTA_DETECR"),
            QStringLiteral("CTA_BNINSDB"),     QStringLiteral("CTA_BNINSCR"),       QStringLiteral("CTA_BNPERDDB"),
            QStringLiteral("CTA_BNPERCR"),     QStringLiteral("CTA_ORDSINIESDB"),   QStringLiteral("CTA_ORDSINIESCR"),
            QStringLiteral("CTA_ORDENDONADB"), QStringLiteral("CTA_ORDENDONACR"),   QStringLiteral("CTA_ORDENTCOCR"),
            QStringLiteral("CTA_AJUSDB"),      QStringLiteral("CTA_AJUSCR"),        QStringLiteral("CTA_AJUBDB"),
            QStringLiteral("CTA_AJUBCR"),      QStringLiteral("CTA_AJULDB"),        QStringLiteral("CTA_AJULCR"),
            QStringLiteral("CTA_AJDEDB"),      QStringLiteral("CTA_AJDECR"),        QStringLiteral("CTA_AJDCDB"),
            QStringLiteral("CTA_AJDCCR")};
    }

    void SetUp() override {
        ComprobantePrueba::SetUp();
        const QStringList columnas = Columnas();
        for (int i = 0; i < columnas.size(); ++i) {
            const QString codigo = columnas[i].mid(4);
            sql(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO) VALUES (?, ?)"), {1000 + i, codigo});
            cuenta(codigo);
        }
        grupoCompleto();
        sql(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, BODEGA) VALUES (?, 'BOD', 'S')"), {Bodega});
        sql(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, BODEGA) VALUES (?, 'S01', NULL)"), {Servicio});
        sql(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, BODEGA) VALUES (?, 'B02', 'S')"), {OtraBodega});
        variable("GAF_SERBODEGA", "BOD");
        sql(QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE) VALUES (?, '800', '800', 'ANA')"),
            {Receptor});
        sql(QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('01', 'UNO')"));
        sql(QStringLiteral(
                "INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, TIPOSAL, CODPREFIJO, NUMERO, MES, ANO, DETALLE, "
                "RECIBE) VALUES (?, ?, 'SA', 'BJ', '01', '0007', '03', 2024, 'Sillas rotas', ?)"),
            {Documento, QDate(2024, 3, 12), Receptor});
        variable("GAF_INTEGRACONTA", "S");
        m_global.ContaConectada = true;
    }

    // The group as SetUp made it, every account in both charts.
    void grupoCompleto() {
        const QStringList columnas = Columnas();
        QStringList marcas;
        for (int i = 0; i < columnas.size(); ++i)
            marcas << QString::number(1000 + i);
        // The purchase articles' system row refers to the system group: it goes first.
        sql(QStringLiteral("DELETE FROM MATERIALCOM"));
        sql(QStringLiteral("DELETE FROM GCMAT"));
        sql(QStringLiteral("INSERT INTO GCMAT (GCMATID, CODIGO, ") + columnas.join(u',') +
            QStringLiteral(") VALUES (") + QString::number(Grupo) + QStringLiteral(", 'G1', ") + marcas.join(u',') +
            QStringLiteral(")"));
    }
    // No line, asset or voucher left, for the next case of a table.
    void sinSalida() {
        sql(QStringLiteral("DELETE FROM DETRANSA"));
        sql(QStringLiteral("DELETE FROM SALAJUSTES"));
        sql(QStringLiteral("DELETE FROM MATERIAL"));
        conta(QStringLiteral("DELETE FROM MOVI"));
    }
    void tipo(const char* tipoSal) {
        sql(QStringLiteral("UPDATE TRANSA SET TIPOSAL = ? WHERE TRANSAID = ?"),
            {QString::fromLatin1(tipoSal), Documento});
    }
    // The account code of a group column.
    static QString codigo(const char* columna) { return QString::fromLatin1(columna).mid(4); }
    // The group without that account.
    void sinCuenta(const char* columna) {
        sql(QStringLiteral("UPDATE GCMAT SET ") + QString::fromLatin1(columna) + QStringLiteral(" = NULL"));
    }

    struct Activo {
        int n = 1;               // MATID 100 + n, code "A<n>", description "Silla <n>"
        double costo = 1000;     // COSTOU of its line
        double depreciacion = 0; // of each of January, February and March
        const char* leasing = nullptr;
        int servicio = Servicio; // of its balance rows
        int origen = Servicio;   // of its line
        const char* reintegrado = nullptr;
        double ajustexInf = 0;  // of each of January, February and March
        double aumento = 0;     // of February
        double disminucion = 0; // of February
    };
    // The asset, its balance rows of the opening and of January to April 2024 (the opening's
    // depreciation 100 and April's 7 out of every sum) and its line on the exit.
    void activo(const Activo& a) {
        const int matId = 100 + a.n;
        sql(QStringLiteral(
                "INSERT INTO MATERIAL (MATID, CODIGO, DESMAT, EXISTENCIA, REINTEGRADO) VALUES (?, ?, ?, 1, ?)"),
            {matId, QStringLiteral("A%1").arg(a.n), QStringLiteral("Silla %1").arg(a.n),
             a.reintegrado ? QVariant(QString::fromLatin1(a.reintegrado)) : QVariant()});
        for (int mes = 0; mes <= 4; ++mes) {
            const bool enSuma = mes >= 1 && mes <= 3;
            sql(QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, GCMATID, SERVICIOID, LEASING, DEPRECIACION, "
                               "AJUSTEXINF, AUMENTO, DISMINUCION) VALUES (?, 2024, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {matId, QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')), Grupo, a.servicio,
                 a.leasing ? QVariant(QString::fromLatin1(a.leasing)) : QVariant(),
                 mes == 4 ? 7.0 : (mes == 0 ? 100.0 : a.depreciacion), enSuma ? a.ajustexInf : 0.0,
                 mes == 2 ? a.aumento : 0.0, mes == 2 ? a.disminucion : 0.0});
        }
        sql(QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID, COSTOU, ORIGEN, CONTABILIZADO) "
                           "VALUES (?, ?, ?, ?, ?, 'S')"),
            {++m_lineas, Documento, matId, a.costo, a.origen});
    }
    // A posted valuation ("VD") or impairment ("DE") line of the asset.
    void movimiento(const char* tipoMov, int n, double costo, const char* mejora = nullptr, double deterioro = 0) {
        const int transa = 50 + ++m_movimientos;
        sql(QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, FECHASENTAD, TIPOMOV, CODPREFIJO, NUMERO, MES, ANO) "
                           "VALUES (?, ?, ?, ?, '01', ?, '02', 2024)"),
            {transa, QDate(2024, 2, 10), QDate(2024, 2, 10), QString::fromLatin1(tipoMov), QString::number(transa)});
        sql(QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID, COSTOU, MEJORA, VALDETE) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {500 + m_movimientos, transa, 100 + n, costo, mejora ? QVariant(QString::fromLatin1(mejora)) : QVariant(),
             deterioro});
    }

    // The voucher's lines as "code side amount", in the order written.
    QStringList lineas() { return lineasComprobante(); }
    QString obs() { return m_datos.BDContable.scalar(QStringLiteral("SELECT OBS FROM MOVI")).toString(); }
    int lineasContables() { return m_datos.BDContable.scalar(QStringLiteral("SELECT COUNT(*) FROM DEMOVI")).toInt(); }
    void abrirAdvertencias() {
        m_global.RutaUsuario = m_folder.file(QString());
        ASSERT_TRUE(m_global.AbrirAdvertencias());
    }

    int m_lineas = 0;
    int m_movimientos = 0;
};
