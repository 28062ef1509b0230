#pragma once

#include "tests/posting/ComprobantePrueba.h"

// A donation entry "01 0005" of 12 March 2024 (id 1) addressed to the service "S01" (id 32),
// received by third party 40 ("800", third party 5 in the accounting database), over assets of the
// accounting group "G1" (id 21), with integration on. The warehouse "BOD" (id 30) is GAF_SERBODEGA;
// "S02" (id 33) is another service; third party 41 LUIS and the inactive 42 PEDRO. The group's
// accounts, with the same codes in both charts: CTA_INV 1635.01, CTA_INV_BO 1635.02, CTA_EXCR
// 5805.01, ENTRADADONACR 3125.01, CTA_INV_COCR 9306.01. The periods were created up to April.
class EntradaPrueba : public ComprobantePrueba {
protected:
    enum CuentaEmpresa { INV = 10, INV_BO, EXCR, DONACR, COCR };
    static constexpr int Grupo = 21;
    static constexpr int Bodega = 30;
    static constexpr int S01 = 32;
    static constexpr int S02 = 33;
    static constexpr int Receptor = 40;
    static constexpr int Luis = 41;
    static constexpr int Pedro = 42;
    static constexpr int Documento = 1;

    void SetUp() override {
        ComprobantePrueba::SetUp();
        const struct {
            int pucId;
            const char* codigo;
        } cuentas[] = {
            {INV, "1635.01"}, {INV_BO, "1635.02"}, {EXCR, "5805.01"}, {DONACR, "3125.01"}, {COCR, "9306.01"}};
        for (const auto& c : cuentas) {
            const QString codigo = QString::fromLatin1(c.codigo);
            sql(QStringLiteral("INSERT INTO PLANCUENTAS (PUCID, CODIGO) VALUES (?, ?)"), {c.pucId, codigo});
            cuenta(codigo);
        }
        sql(QStringLiteral("INSERT INTO GCMAT (GCMATID, CODIGO, CTA_INV, CTA_INV_BO, CTA_EXCR, ENTRADADONACR, "
                           "CTA_INV_COCR) VALUES (?, 'G1', ?, ?, ?, ?, ?)"),
            {Grupo, INV, INV_BO, EXCR, DONACR, COCR});
        const struct {
            int id;
            const char *codigo, *bodega;
        } servicios[] = {{Bodega, "BOD", "S"}, {S01, "S01", "N"}, {S02, "S02", "N"}};
        for (const auto& s : servicios)
            sql(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, NOMSERVI, BODEGA) VALUES (?, ?, ?, ?)"),
                {s.id, QString::fromLatin1(s.codigo), QString::fromLatin1(s.codigo), QString::fromLatin1(s.bodega)});
        variable("GAF_SERBODEGA", "BOD");
        const struct {
            int id;
            const char *nit, *nombre, *inactivo;
        } terceros[] = {{Receptor, "800", "ANA", "N"}, {Luis, "900", "LUIS", "N"}, {Pedro, "901", "PEDRO", "S"}};
        for (const auto& t : terceros)
            sql(QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE, INACTIVO) VALUES (?, ?, ?, ?, ?)"),
                {t.id, QString::fromLatin1(t.nit), QString::fromLatin1(t.nit), QString::fromLatin1(t.nombre),
                 QString::fromLatin1(t.inactivo)});
        sql(QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('01', 'UNO')"));
        sql(QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, TIPOSAL, CODPREFIJO, NUMERO, MES, ANO, "
                           "DETALLE, DESTINO, RECIBE) VALUES (?, ?, 'EN', 'DO', '01', '0005', '03', 2024, 'Donacion', "
                           "?, ?)"),
            {Documento, QDate(2024, 3, 12), S01, Receptor});
        // The ids the postings take come after the fixtures' own.
        for (const char* generador : {"TRANSAID_GEN", "DETRANSAID_GEN", "MATID_GEN"})
            sql(QStringLiteral("SET GENERATOR ") + QString::fromLatin1(generador) + QStringLiteral(" TO 1000"));
        variable("GAF_ULTPERIODOCREA", "04");
        variable("GAF_ULTANOCREA", "2024");
        variable("GAF_INTEGRACONTA", "S");
        m_global.ContaConectada = true;
        sistemaServicio = m_global
                              .BuscarCampo(QStringLiteral("00"), QStringLiteral("SERVICIO"),
                                           QStringLiteral("SERVICIOID"), QStringLiteral("CODSERVI"))
                              .toInt();
    }
    int sistemaServicio = 0;

    static int matid(int n) { return 100 + n; }
    static int detransaid(int n) { return 10 + n; }

    struct Activo {
        int n = 1;           // MATID 100 + n, code "A<n>", line 10 + n
        double costo = 1000; // COSTOU and COSTOUNIIF of its line
        const char* tipoBien = "M";
        QVariant respons = {};   // of its line
        QVariant origen = {};    // of its line
        double depreciacion = 0; // opening depreciation of its line, both books
        QVariant principal = {}; // MATIDPRINCIPAL of a component line (COMPONENTE "S")
    };
    // The asset, waiting for its entry in the system service: balance rows of both books for the
    // opening and January to April 2024; and its line on the entry.
    void activo(const Activo& a) {
        sql(QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, DESMAT, TIPOBIEN, EXISTENCIA) VALUES (?, ?, ?, ?, 0)"),
            {matid(a.n), QStringLiteral("A%1").arg(a.n), QStringLiteral("Silla %1").arg(a.n),
             QString::fromLatin1(a.tipoBien)});
        for (const char* tabla : {"SALAJUSTES", "SALAJUSTESNIIF"})
            for (int mes = 0; mes <= 4; ++mes)
                sql(QStringLiteral("INSERT INTO ") + QString::fromLatin1(tabla) +
                        QStringLiteral(
                            " (MATID, ANO, MES, GCMATID, SERVICIOID, DEPRECIACION) VALUES (?, 2024, ?, ?, ?, "
                            "0)"),
                    {matid(a.n), QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0')), Grupo, sistemaServicio});
        sql(QStringLiteral(
                "INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID, COSTOU, COSTOUNIIF, RESPONS, ORIGEN, "
                "DEPRECIACION, DEPRECIACIONNIIF, COMPONENTE, MATIDPRINCIPAL) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                "?, ?, ?)"),
            {detransaid(a.n), Documento, matid(a.n), a.costo, a.costo, a.respons, a.origen, a.depreciacion,
             a.depreciacion, a.principal.isNull() ? QVariant() : QVariant(QStringLiteral("S")), a.principal});
    }
    // A component row of the asset's line.
    void componente(int n, const char* codigo, int porcentaje, const char* estado = "B") {
        sql(QStringLiteral("INSERT INTO DEENTRADAACTCOMP (DETRANSAID, CODIGOCOMP, PORCENTAJEVALOR, DESMAT, ESTADO, "
                           "VUTIL, VUTILNIIF) VALUES (?, ?, ?, ?, ?, 60, 72)"),
            {detransaid(n), QString::fromLatin1(codigo), porcentaje,
             QString(QStringLiteral("Pieza ") + QString::fromLatin1(codigo)), QString::fromLatin1(estado)});
    }
    void encabezado(const char* columna, const QVariant& valor) {
        sql(QStringLiteral("UPDATE TRANSA SET ") + QString::fromLatin1(columna) +
                QStringLiteral(" = ? WHERE TRANSAID = ?"),
            {valor, Documento});
    }

    bool asentar(bool asentar = true, bool interactivo = true) {
        return m_ac.AsentarEntrada(QString::number(Documento), asentar, interactivo);
    }
    QVariant uno(const QString& texto, std::initializer_list<QVariant> valores = {}) {
        return m_datos.BDActual.scalar(texto, valores);
    }
    bool asentada(int transaid = Documento) {
        return !uno(QStringLiteral("SELECT FECHASENTAD FROM TRANSA WHERE TRANSAID = ?"), {transaid}).isNull();
    }
    // Month, service, in-service mark, tenure, responsible and purchase value of the asset's rows
    // from March, in a book.
    QString filas(int n, const char* tabla = "SALAJUSTES") {
        const QString valor =
            QString::fromLatin1(tabla) == u"SALAJUSTES" ? QStringLiteral("VALORCOMP") : QStringLiteral("VALORCOMPNIIF");
        return consulta(QStringLiteral("SELECT MES, SERVICIOID, ENSERVICIO, LEASING, RESPONSABLE, ") + valor +
                            QStringLiteral(" FROM ") + QString::fromLatin1(tabla) +
                            QStringLiteral(" WHERE MATID = ? AND MES >= '03' ORDER BY MES"),
                        {matid(n)});
    }
    // The voucher lines of a voucher type as "code side amount", in the order written.
    QStringList lineasComprobante(const char* codComp = "EN") {
        QStringList r;
        db::Statement q(m_datos.BDContable,
                        QStringLiteral("SELECT P.CODIGO, D.TIPOCD, D.VALORTRA FROM DEMOVI D JOIN "
                                       "MOVI M ON M.MOVID = D.MOVID JOIN PLANCUENTAS P ON P.PUCID = "
                                       "D.PUCID WHERE M.CODCOMP = ? ORDER BY D.DMVID"));
        db::Transaction tr(m_datos.BDContable);
        q.bind(QString::fromLatin1(codComp));
        q.execute(tr);
        while (q.next())
            r << QStringList{q.asString(0).trimmed(), q.asString(1), QString::number(q.asDouble(2))}.join(u' ');
        return r;
    }
    int comprobantesDe(const char* codComp) {
        return m_datos.BDContable
            .scalar(QStringLiteral("SELECT COUNT(*) FROM MOVI WHERE CODCOMP = ?"), {QString::fromLatin1(codComp)})
            .toInt();
    }
    // The automatic exits: number, service, receiver, posted mark, registry text; by number.
    QString salidas() {
        return consulta(QStringLiteral("SELECT T.NUMERO, T.DESTINO, T.RECIBE, IIF(T.FECHASENTAD IS NULL, 'P', 'A'), "
                                       "T.TIPOSAL, CAST(T.REGISTRO AS VARCHAR(100)), T.COSTOT FROM TRANSA T JOIN "
                                       "TRANSASELF F ON F.TRANSAID = T.TRANSAID WHERE F.TRANSAPADREID = ? ORDER BY "
                                       "T.NUMERO"),
                        {Documento});
    }
    // Everything a posting or reversal of the entry changes, for before-and-after comparisons.
    QStringList estado() {
        return {consulta(QStringLiteral("SELECT DESTINO, FECHASENTAD, ELIMINAR FROM TRANSA WHERE TRANSAID = 1")),
                consulta(QStringLiteral("SELECT ORIGEN, CONTABILIZADO, ORIGENGC, REINTEGRADO FROM DETRANSA WHERE "
                                        "TRANSAID = 1 ORDER BY DETRANSAID")),
                consulta(QStringLiteral("SELECT MATID, CODIGO, VALORCOMP, EXISTENCIA, FECCOMPRA, PRINCIPAL FROM "
                                        "MATERIAL ORDER BY MATID")),
                consulta(QStringLiteral("SELECT MATID, MES, SERVICIOID, ENSERVICIO, RESPONSABLE, VALORCOMP FROM "
                                        "SALAJUSTES ORDER BY MATID, MES")),
                consulta(QStringLiteral("SELECT TRANSAID, TIPOMOV, NUMERO, FECHASENTAD FROM TRANSA ORDER BY TRANSAID")),
                consulta(QStringLiteral("SELECT TRANSAID, TRANSAPADREID FROM TRANSASELF ORDER BY TRANSAID")),
                consulta(QStringLiteral("SELECT DOCUMENTO, CODPREFIJO, CONSECUTIVO FROM CONSECUTIVO ORDER BY 1, 2")),
                QString::number(comprobantes())};
    }

    TGLobalAC m_ac{m_global};
};
