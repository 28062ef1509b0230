/*
 * Builds a small company database for tests of a month's depreciation, and gives them helpers to
 * insert assets, balance rows and reactivations and to read the results back. A test describes an
 * asset and its rows by the same small number, which matid() turns into the key used in every
 * table. The rows go into two parallel books, SALAJUSTES and SALAJUSTESNIIF, and the readers take
 * the table name so that one check can run over both. SetUp() leaves the services and settings
 * ready but no asset, so each test inserts its own before it calculates.
 */
#pragma once

#include "platform/db/Statement.h"
#include "posting/U_GlobalAC.h"
#include "tests/posting/ConfiguracionPrueba.h"
#include "tests/support/EmpresaPrueba.h"

#include <QDate>
#include <QFile>

// A company of type "P" working in March 2024 with February locked, its configuration complete,
// the main warehouse "BOD" (31), a service "S01" (32) and a warehouse-type service "B02" (33).
// Assets are numbered from 1 (ids 100 further on, coded "A1" ...), bought in June 2023; their
// balance rows are added by each test.
class DepreciacionMesPrueba : public EmpresaPrueba {
protected:
    // The values are the SERVICIOID keys that SetUp() inserts as literals, and BOD is also the 31
    // in Marzo(), so they change together.
    enum Servicio { BOD = 31, S01 = 32, B02 = 33 };
    static int matid(int n) { return 100 + n; }
    // What the depreciation menus hand the production dialog for March 2024.
    static QVariantMap Marzo() {
        return {{QStringLiteral("primerDia"), QDate(2024, 3, 1)},
                {QStringLiteral("ultimoDia"), QDate(2024, 3, 31)},
                {QStringLiteral("bodega"), 31}};
    }

    // The base must run first, since the rest writes through its m_global and m_datos. The two
    // variables come after the complete configuration so that their values are the ones that
    // stand.
    void SetUp() override {
        EmpresaPrueba::SetUp();
        m_global.RutaUsuario = m_folder.path() + u'/';
        GrabarConfiguracionCompleta(m_global);
        variable("GAF_SERBODEGA", "BOD");
        variable("GAF_GTIPOEMPRESA", "P");
        sql(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, BODEGA) VALUES (31, 'BOD', 'S')"));
        sql(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, BODEGA) VALUES (32, 'S01', 'N')"));
        sql(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, BODEGA) VALUES (33, 'B02', 'S')"));
    }

    // The value is read as UTF-8, so it may carry accents; the key is plain Latin-1.
    void variable(const char* clave, const char* valor) {
        m_global.GrabaVariable(QString::fromLatin1(clave), QString::fromUtf8(valor));
    }
    void sql(const QString& texto, std::initializer_list<QVariant> valores = {}) {
        m_datos.BDActual.execute(texto, valores);
    }
    // A null pointer gives an empty QVariant, for a column left NULL, while "" gives an empty
    // text.
    static QVariant texto(const char* s) { return s ? QVariant(QString::fromUtf8(s)) : QVariant(); }

    // A test must set n, and a different one for each asset, because the key and the code both
    // come from it: 1 gives id 101 and code "A1".
    struct Activo {
        int n = 0;
        const char* tipoDepre = "1";
        QVariant exclusion = {}; // FECEXCLUSION
        QVariant baja = {};      // FEC_BAJA
        QVariant marca = {};     // FEC_DEPRE
        QVariant marcaNiif = {}; // FEC_DEPRENIIF
        // Left null, the name becomes "Bien" and the number.
        const char* nombre = nullptr;
        const char* codigoComp = nullptr;
    };
    // Purchase date, MESINI and ANOINI all say June 2023 and must keep agreeing. No balance row is
    // added here.
    void activo(const Activo& a) {
        sql(QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, DESMAT, CODIGOCOMP, EXISTENCIA, FECCOMPRA, MESINI, "
                           "ANOINI, TIPODEPRE, FECEXCLUSION, FEC_BAJA, FEC_DEPRE, FEC_DEPRENIIF) "
                           "VALUES (?, ?, ?, ?, 1, '2023-06-10', '06', 2023, ?, ?, ?, ?, ?)"),
            {matid(a.n), QStringLiteral("A%1").arg(a.n),
             a.nombre ? texto(a.nombre) : QVariant(QStringLiteral("Bien %1").arg(a.n)), texto(a.codigoComp),
             texto(a.tipoDepre), a.exclusion, a.baja, a.marca, a.marcaNiif});
    }

    // A balance row of a book: 1,200 over 12 months in service "S01" unless said otherwise.
    struct Fila {
        int n = 0;
        // Text of two digits, compared as text by the readers, so "3" would not find a row stored
        // as "03".
        const char* mes = "03";
        int ano = 2024;
        double valor = 1200;
        double vutil = 12;
        // A QVariant rather than a double, so that a test can store NULL as well as zero.
        QVariant depreciacion = 0.0;
        int servicio = S01;
        const char* enServicio = "S";
        QVariant produccion = {}; // SALDODEPRECIADO
        const char* leasing = nullptr;
        const char* venta = nullptr; // BIEN_VTA
    };
    // The books differ here only in the name of the value column. The table name is joined into
    // the SQL because a parameter cannot stand for an identifier.
    void fila(const char* tabla, const Fila& f) {
        const bool niif = QString::fromLatin1(tabla) == u"SALAJUSTESNIIF";
        sql(QStringLiteral("INSERT INTO ") + QString::fromLatin1(tabla) + QStringLiteral(" (MATID, ANO, MES, ") +
                (niif ? QStringLiteral("VALORCOMPNIIF") : QStringLiteral("VALORCOMP")) +
                QStringLiteral(", VUTIL, DEPRECIACION, SERVICIOID, ENSERVICIO, SALDODEPRECIADO, LEASING, BIEN_VTA) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {matid(f.n), f.ano, texto(f.mes), f.valor, f.vutil, f.depreciacion, f.servicio, texto(f.enServicio),
             f.produccion, texto(f.leasing), texto(f.venta)});
    }
    // Writes the same figures to both books; a test that needs them to differ calls fila() once
    // for each.
    void filas(const Fila& f) {
        fila("SALAJUSTES", f);
        fila("SALAJUSTESNIIF", f);
    }

    QVariant valor(const char* tabla, const char* columna, int n, int ano = 2024, const char* mes = "03") {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT ") + QString::fromLatin1(columna) +
                                           QStringLiteral(" FROM ") + QString::fromLatin1(tabla) +
                                           QStringLiteral(" WHERE MATID = ? AND ANO = ? AND MES = ?"),
                                       {matid(n), ano, texto(mes)});
    }
    // NULL reads as 0 here; a test that must tell them apart uses valor().
    double depreciacion(const char* tabla, int n, int ano = 2024, const char* mes = "03") {
        return valor(tabla, "DEPRECIACION", n, ano, mes).toDouble();
    }
    // The column is FEC_DEPRE or FEC_DEPRENIIF. An unmarked asset gives an invalid date.
    QDate marca(const char* columna, int n) {
        return m_datos.BDActual
            .scalar(QStringLiteral("SELECT ") + QString::fromLatin1(columna) +
                        QStringLiteral(" FROM MATERIAL WHERE MATID = ?"),
                    {matid(n)})
            .toDateTime()
            .date();
    }
    // Every book row and mark as one text, to see that nothing changed.
    QString estado() {
        // Joining a NULL makes the whole SQL text NULL, so each nullable figure is replaced by -1,
        // which also keeps it distinct from a stored 0. The fixed order lets two calls be compared
        // as plain text.
        QStringList partes;
        for (const char* tabla : {"SALAJUSTES", "SALAJUSTESNIIF"})
            partes << PrimeraColumna(
                          m_datos.BDActual,
                          QStringLiteral("SELECT MATID || '/' || ANO || '/' || MES || ':' || "
                                         "COALESCE(DEPRECIACION, -1) || ',' || COALESCE(SALDODEPRECIADO, -1) "
                                         "|| ',' || COALESCE(SADEPRECIACION, -1) FROM ") +
                              QString::fromLatin1(tabla) + QStringLiteral(" ORDER BY MATID, ANO, MES"))
                          .join(u' ');
        partes << PrimeraColumna(m_datos.BDActual,
                                 QStringLiteral("SELECT MATID || ':' || COALESCE(CAST(FEC_DEPRE AS VARCHAR(30)), '-') "
                                                "|| ',' || COALESCE(CAST(FEC_DEPRENIIF AS VARCHAR(30)), '-') FROM "
                                                "MATERIAL ORDER BY MATID"))
                      .join(u' ');
        return partes.join(u'\n');
    }
    // The lines of the warnings file.
    QStringList advertencias() {
        // A file that cannot be opened gives an empty list, the same as one without lines.
        QFile archivo(m_global.ArchivoAdvertencias());
        if (!archivo.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(archivo.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    // A posted reactivation of the asset dated `fecha`, undoing a write-off of `bajaAnterior`.
    void reactivacion(int n, const QDate& fecha, const QVariant& bajaAnterior) {
        // One number serves as document key, document number and detail key, which works because
        // each document has a single detail line. MES and ANO are taken from the date, so 10 March
        // 2024 gives "03" and 2024, and FECHASENTAD is what makes it posted.
        const int id = ++m_documentos;
        sql(QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, CODPREFIJO, NUMERO, FECHASENTAD, MES, ANO) "
                           "VALUES (?, ?, 'RB', '00', ?, ?, ?, ?)"),
            {id, fecha, QString::number(id), fecha, QStringLiteral("%1").arg(fecha.month(), 2, 10, QLatin1Char('0')),
             fecha.year()});
        sql(QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID, FEC_BAJAANT) VALUES (?, ?, ?, ?)"),
            {id, id, matid(n), bajaAnterior});
    }

    // Built before SetUp() runs, so the settings written there reach m_global after this object
    // exists.
    TGLobalAC m_ac{m_global};
    int m_documentos = 0;
};
