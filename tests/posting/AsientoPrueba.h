#pragma once

#include "platform/db/Statement.h"
#include "posting/U_GlobalAC.h"
#include "tests/support/EmpresaPrueba.h"

#include <QDate>

// A company working in March 2024 with the main warehouse BOD (31), the services S1 (32) and S2
// (33), the warehouses B1 (34) and B2 (35), the third parties 41 (ANA), 42 (LUIS) and the
// inactive 43 (PEDRO), the locations 51, 52 and 53, and the asset group 61 and the accounting groups 71 and 72.
// Assets are numbered from 1 (MATID 100 + n, code "A" + n); each has balance rows in both
// books, the opening row "00" of 2024, every month of 2023 from December and of 2024, and
// January 2025, in S1, held by 42 at location 51.
class AsientoPrueba : public EmpresaPrueba {
protected:
    static constexpr int BOD = 31, S1 = 32, S2 = 33, B1 = 34, B2 = 35;
    static constexpr int ANA = 41, LUIS = 42, PEDRO = 43;
    static constexpr int U1 = 51, U2 = 52, U3 = 53;
    static int matid(int n) { return 100 + n; }

    void SetUp() override {
        EmpresaPrueba::SetUp();
        m_global.RutaUsuario = m_folder.path() + u'/';
        m_global.GrabaVariable(QStringLiteral("GAF_SERBODEGA"), QStringLiteral("BOD"));
        const struct {
            int id;
            const char *codigo, *bodega;
        } servicios[] = {{BOD, "BOD", "S"}, {S1, "S1", "N"}, {S2, "S2", "N"}, {B1, "B1", "S"}, {B2, "B2", "S"}};
        for (const auto& s : servicios)
            sql(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, NOMSERVI, BODEGA) VALUES (?, ?, ?, ?)"),
                {s.id, QString::fromLatin1(s.codigo), QString::fromLatin1(s.codigo), QString::fromLatin1(s.bodega)});
        const struct {
            int id;
            const char *nombre, *inactivo;
        } terceros[] = {{ANA, "ANA", "N"}, {LUIS, "LUIS", "N"}, {PEDRO, "PEDRO", "S"}};
        for (const auto& t : terceros)
            sql(QStringLiteral("INSERT INTO TERCEROS (TERID, NIT, NITTRI, NOMBRE, INACTIVO) VALUES (?, ?, ?, ?, ?)"),
                {t.id, QString::number(t.id), QString::number(t.id), QString::fromLatin1(t.nombre),
                 QString::fromLatin1(t.inactivo)});
        for (int u : {U1, U2, U3})
            sql(QStringLiteral("INSERT INTO UBICACION (UBICACIONID, CODUBICA) VALUES (?, ?)"), {u, QString::number(u)});
        sql(QStringLiteral("INSERT INTO GRUPMAT (GRUPMATID, CODIGO) VALUES (61, '61')"));
        sql(QStringLiteral("INSERT INTO GRUPMAT (GRUPMATID, CODIGO) VALUES (62, '62')"));
        for (int g : {71, 72})
            sql(QStringLiteral("INSERT INTO GCMAT (GCMATID, CODIGO) VALUES (?, ?)"), {g, QString::number(g)});
    }

    void sql(const QString& texto, std::initializer_list<QVariant> valores = {}) {
        m_datos.BDActual.execute(texto, valores);
    }
    QVariant uno(const QString& texto, std::initializer_list<QVariant> valores = {}) {
        return m_datos.BDActual.scalar(texto, valores);
    }

    // The months of the balance rows every asset has, as (year, month).
    static std::vector<std::pair<int, QString>> Meses() {
        std::vector<std::pair<int, QString>> meses{{2023, QStringLiteral("12")}, {2024, QStringLiteral("00")}};
        for (int m = 1; m <= 12; ++m)
            meses.emplace_back(2024, QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0')));
        meses.emplace_back(2025, QStringLiteral("01"));
        return meses;
    }
    // The asset, its balance rows and the posted entry of December 2023 it came in with.
    void activo(int n, int grupoContable = 71) {
        sql(QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, DESMAT, GRUPMATID, VALORCOMP, AUMENTO, DISMINUCION, "
                           "DEPRECIACION, AJUSTEXINF, AJUSTEADEP) VALUES (?, ?, 'BIEN', 61, 1000, 10, 5, 100, 0, 0)"),
            {matid(n), codigo(n)});
        sql(QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, CODPREFIJO, NUMERO, MES, ANO, DESTINO, "
                           "FECHASENTAD) VALUES (?, '2023-12-01', 'EN', '00', ?, '12', 2023, ?, '2023-12-01')"),
            {1000 + n, QStringLiteral("E%1").arg(n), S1});
        sql(QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID, COSTOU) VALUES (?, ?, ?, 1000)"),
            {10000 + n, 1000 + n, matid(n)});
        for (const auto& [ano, mes] : Meses()) {
            for (const char* tabla : {"SALAJUSTES", "SALAJUSTESNIIF"}) {
                const bool niif = tabla[10] == 'N';
                sql(QStringLiteral("INSERT INTO ") + QString::fromLatin1(tabla) +
                        (niif ? QStringLiteral(" (MATID, ANO, MES, SERVICIOID, RESPONSABLE, UBICACIONID, GCMATID, "
                                               "VUTIL, DEPRECIACION, VALORCOMPNIIF, AVALUO) VALUES (?, ?, ?, ?, ?, ?, "
                                               "?, 36, 0, 1000, 500)")
                              : QStringLiteral(" (MATID, ANO, MES, SERVICIOID, RESPONSABLE, UBICACIONID, GCMATID, "
                                               "VUTIL, DEPRECIACION, VALORCOMP, AVALUO, AUMENTO, SAAUMENTO) VALUES "
                                               "(?, ?, ?, ?, ?, ?, ?, 36, 25, 1000, 500, 3, 7)")),
                    {matid(n), ano, mes, S1, LUIS, U1, grupoContable});
            }
        }
    }
    static QString codigo(int n) { return QStringLiteral("A%1").arg(n); }

    // A pending document of the kind dated in March 2024, each a day after the one before; its id.
    struct Documento {
        const char* tipo = "TR";
        QVariant origen = S1, destino = S2, entrega = LUIS, recibe = ANA;
        QVariant ubicacionId = {}, ubicaDestino = {};
    };
    int documento(const Documento& d) {
        const int id = ++m_documentos;
        sql(QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, CODPREFIJO, NUMERO, MES, ANO, ORIGEN, "
                           "DESTINO, ENTREGA, RECIBE, UBICACIONID, UBICADESTINO) VALUES (?, ?, ?, '00', ?, '03', "
                           "2024, ?, ?, ?, ?, ?, ?)"),
            {id, QDate(2024, 3, id), QString::fromLatin1(d.tipo), QString::number(id), d.origen, d.destino, d.entrega,
             d.recibe, d.ubicacionId, d.ubicaDestino});
        return id;
    }
    struct Linea {
        int activo = 1;
        QVariant ubicacionId = {};
        double costo = 0;
        QVariant principal = {};
    };
    void linea(int transaid, const Linea& l) {
        sql(QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID, COSTOU, UBICACIONID, MATIDPRINCIPAL) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {++m_lineas, transaid, matid(l.activo), l.costo, l.ubicacionId, l.principal});
    }

    // A column of the document's first line.
    QVariant deLinea(int transaid, const char* columna) {
        return uno(QStringLiteral("SELECT FIRST 1 ") + QString::fromLatin1(columna) +
                       QStringLiteral(" FROM DETRANSA WHERE TRANSAID = ? ORDER BY DETRANSAID"),
                   {transaid});
    }
    bool pendiente(int transaid) {
        return uno(QStringLiteral("SELECT FECHASENTAD FROM TRANSA WHERE TRANSAID = ?"), {transaid}).isNull();
    }
    // A column of the asset's rows of a book, "year/month=value" from the first row in time,
    // "00" included.
    QStringList columna(int n, const char* col, const char* tabla = "SALAJUSTES") {
        db::Statement q(m_datos.BDActual, QStringLiteral("SELECT ANO, MES, ") + QString::fromLatin1(col) +
                                              QStringLiteral(" FROM ") + QString::fromLatin1(tabla) +
                                              QStringLiteral(" WHERE MATID = ? ORDER BY ANO, MES"));
        q.bind(matid(n)).execute();
        QStringList r;
        while (q.next())
            r << QStringLiteral("%1/%2=%3")
                     .arg(q.asString(0), q.asString(1).trimmed(), q.isNull(2) ? QStringLiteral("-") : q.asString(2));
        return r;
    }
    // What `columna` gives when the rows from (ano, mes) on, "00" left out, hold `nuevo` and the
    // others `antes`.
    static QStringList Esperada(int ano, const char* mes, const QString& antes, const QString& nuevo) {
        QStringList r;
        for (const auto& [a, m] : Meses()) {
            const bool enRango = m != u"00" && (a > ano || (a == ano && m >= QString::fromLatin1(mes)));
            r << QStringLiteral("%1/%2=%3").arg(a).arg(m, enRango ? nuevo : antes);
        }
        return r;
    }
    // A failure of the balance-row update of one asset: a trigger that refuses it.
    void fallaActualizacion(int n, const char* tabla = "SALAJUSTES") {
        sql(QStringLiteral("CREATE EXCEPTION E_PRUEBA 'actualizacion rechazada'"));
        sql(QStringLiteral("CREATE TRIGGER T_PRUEBA FOR ") + QString::fromLatin1(tabla) +
            QStringLiteral(" BEFORE UPDATE AS BEGIN IF (NEW.MATID = ") + QString::number(matid(n)) +
            QStringLiteral(") THEN EXCEPTION E_PRUEBA; END"));
    }

    TGLobalAC m_ac{m_global};
    int m_documentos = 0;
    int m_lineas = 0;
};
