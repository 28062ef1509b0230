/*
 * Builds the small company that movement import tests start from and gives them short ways to run
 * an import and read what it left. SetUp inserts the master rows first, then the balances that
 * refer to them by id, then the document counters. A test then writes its rows as a workbook
 * through importar, and compares documents, counters, row counts and warnings as plain text or
 * numbers. All reads go to the same attachment, m_datos.BDActual, that SetUp filled.
 */
#pragma once

#include "exchange/U_ImportaMovimientos.h"
#include "tests/support/EmpresaPrueba.h"
#include "tests/support/LibroPrueba.h"

#include <QFile>

// A company in March 2024 for the movement import: the third parties 100 (second identification
// 900), 200 and the inactive 300; the services S1, S2, the warehouse B1 and the main warehouse BP
// (named by GAF_SERBODEGA, not flagged as a warehouse); the assets A001 and A002, standing in S1 in
// March with purchase values 1000 and 2000, and A003 with no balance row; the location U1, the
// account 1670, the accounting groups G1 and G2, the prefix 01; every kind's counter of prefix
// "00" at "007".
class MovimientosPrueba : public EmpresaPrueba {
protected:
    void SetUp() override {
        // The base set-up runs first, since all the inserts below need the company database in
        // m_datos.
        EmpresaPrueba::SetUp();
        db::Attachment& b = m_datos.BDActual;
        // Only the first entry names std::tuple; the others take its type, so each needs the same
        // three strings. Third party 100 is the one whose two identifications differ, which lets a
        // test tell a lookup by NIT from one by NITTRI.
        for (const auto& [nit, nitTri, inactivo] :
             {std::tuple{"100", "900", "N"}, {"200", "200", "N"}, {"300", "300", "S"}})
            b.execute(QStringLiteral("INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE, INACTIVO) VALUES (?, ?, ?, ?)"),
                      {QString::fromLatin1(nit), QString::fromLatin1(nitTri),
                       QString(QStringLiteral("TERCERO ") + QString::fromLatin1(nit)), QString::fromLatin1(inactivo)});
        for (const auto& [codigo, bodega] : {std::pair{"S1", "N"}, {"S2", "N"}, {"B1", "S"}, {"BP", "N"}})
            b.execute(QStringLiteral("INSERT INTO SERVICIO (CODSERVI, NOMSERVI, BODEGA) VALUES (?, ?, ?)"),
                      {QString::fromLatin1(codigo), QString::fromLatin1(codigo), QString::fromLatin1(bodega)});
        m_global.GrabaVariable(QStringLiteral("GAF_SERBODEGA"), QStringLiteral("BP"));
        for (const char* codigo : {"A001", "A002", "A003"})
            b.execute(QStringLiteral("INSERT INTO MATERIAL (CODIGO, DESMAT) VALUES (?, ?)"),
                      {QString::fromLatin1(codigo), QString::fromLatin1(codigo)});
        // The balances store ids, not codes, so the assets and services must already be inserted
        // when id() looks them up here.
        for (const auto& [codigo, valor] : {std::pair{"A001", 1000.0}, {"A002", 2000.0}})
            b.execute(
                QStringLiteral("INSERT INTO SALAJUSTES (MATID, ANO, MES, SERVICIOID, VALORCOMP) VALUES (?, 2024, "
                               "'03', ?, ?)"),
                {id("MATERIAL", "MATID", "CODIGO", codigo), id("SERVICIO", "SERVICIOID", "CODSERVI", "S1"), valor});
        b.execute(QStringLiteral("INSERT INTO UBICACION (CODUBICA, NOMUBICA) VALUES ('U1', 'PISO 1')"));
        b.execute(QStringLiteral("INSERT INTO PLANCUENTAS (CODIGO, NOMBRE) VALUES ('1670', 'EQUIPOS')"));
        for (const char* codigo : {"G1", "G2"})
            b.execute(QStringLiteral("INSERT INTO GCMAT (CODIGO, DESCRIP) VALUES (?, ?)"),
                      {QString::fromLatin1(codigo), QString::fromLatin1(codigo)});
        b.execute(QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('01', 'UNO')"));
        // Deleting before inserting leaves one '00' counter per kind, whatever the base company
        // held, so the next document of a kind is 008.
        for (const char* tipo : {"SA", "RE", "TR", "TB", "VD", "EN", "CG", "AV"}) {
            b.execute(QStringLiteral("DELETE FROM CONSECUTIVO WHERE DOCUMENTO = ? AND CODPREFIJO = '00'"),
                      {QString::fromLatin1(tipo)});
            b.execute(QStringLiteral("INSERT INTO CONSECUTIVO (DOCUMENTO, CODPREFIJO, CONSECUTIVO) VALUES (?, '00', "
                                     "'007')"),
                      {QString::fromLatin1(tipo)});
        }
    }

    // Table and column names are joined into the statement because SQL cannot bind them; pass only
    // literals. The value itself is bound.
    QVariant id(const char* tabla, const char* columna, const char* llave, const char* valor) {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT ") + QString::fromLatin1(columna) +
                                           QStringLiteral(" FROM ") + QString::fromLatin1(tabla) +
                                           QStringLiteral(" WHERE ") + QString::fromLatin1(llave) +
                                           QStringLiteral(" = ?"),
                                       {QString::fromLatin1(valor)});
    }

    // Earlier calls are cleared first, so the messages a test reads afterwards belong to this
    // import. Each call writes to the same file name in the test's folder.
    void importar(TTipoImportacion tipo, const TFilasLibro& filas) {
        m_ui.clearCalls();
        ImportarMovimientos(m_global, EscribirLibro(m_folder.file(QStringLiteral("movimientos.xlsx")), filas), tipo);
    }
    QStringList advertencias() { return LineasAdvertencias(m_global); }
    // The text is trimmed so that padding in the column cannot spoil a comparison with a value
    // such as "008".
    QString contador(const char* tipo, const char* prefijo = "00") {
        return m_datos.BDActual
            .scalar(QStringLiteral("SELECT CONSECUTIVO FROM CONSECUTIVO WHERE DOCUMENTO = ? AND CODPREFIJO = ?"),
                    {QString::fromLatin1(tipo), QString::fromLatin1(prefijo)})
            .toString()
            .trimmed();
    }
    // Each document: kind, prefix, number, year, month, sub-kind, detail, record, total, pending.
    QStringList documentos() {
        // In SQL, joining NULL to a text gives NULL, so one empty column would lose the whole
        // line; hence the COALESCE around the optional ones. COSTOT passes through INTEGER to keep
        // decimals out of the text. A document without FECHASENTAD ends in P, any other in A.
        // Ordering by TRANSAID keeps the lines in a stable order.
        return PrimeraColumna(
            m_datos.BDActual,
            QStringLiteral("SELECT TIPOMOV || '|' || CODPREFIJO || '|' || NUMERO || '|' || ANO || '|' || MES || '|' || "
                           "COALESCE(TIPOSAL, '') || '|' || COALESCE(DETALLE, '') || '|' || "
                           "COALESCE(CAST(REGISTRO AS VARCHAR(100)), '') || '|' || COALESCE(CAST(CAST(COSTOT AS "
                           "INTEGER) AS VARCHAR(20)), '') || '|' || "
                           "IIF(FECHASENTAD IS NULL, 'P', 'A') FROM TRANSA ORDER BY TRANSAID"));
    }
    // Counts the whole table, including the rows SetUp put there; the name is joined into the
    // statement, so pass a literal.
    int filas(const char* tabla) {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(tabla)).toInt();
    }
    static const QString kAviso;
};
// Defined as inline because several test sources may include this header, and a plain definition
// in each would clash at link time.
inline const QString MovimientosPrueba::kAviso = QStringLiteral("Se Produjeron Advertencias al recalcular Saldos.");
