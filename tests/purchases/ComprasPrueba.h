#pragma once

#include "app/U_DatosAc.h"
#include "tests/catalogs/RegistroPrueba.h"

#include <QAbstractButton>

// A catalogue's table and texts as the insert driver of the fixtures reads them.
struct ConfigSimple {
    const char* tabla;
    const char* campoCodigo;
    const char* campoNombre;
    const char* cajaNombre;
    const char* faltaCodigo;
    const char* faltaNombre;
};

// The fixture of the purchase catalogues' windows: a company of type "P" with two auxiliary accounts (1110.05, 2367.01)
// and one that is not (1110), the concept group "GC", one concept of that group, the bank "B1" on 1110.05, the third
// party 900 and the branches "01" and "02"; ANA holds every right of the purchase catalogues.
class ComprasPrueba : public RegistroPrueba {
protected:
    void SetUp() override {
        RegistroPrueba::SetUp();
        db::Attachment& b = m_datos.BDActual;
        for (const char* c : {"1110.05", "2367.01", "1110"})
            b.execute(QStringLiteral("INSERT INTO PLANCUENTAS (CODIGO, NOMBRE) VALUES (?, ?)"),
                      {QString::fromLatin1(c), QString(QStringLiteral("CUENTA ") + QString::fromLatin1(c))});
        b.execute(QStringLiteral("INSERT INTO GRUPOCONCEPTO (CODIGO, DESCRIP) VALUES ('00', 'SISTEMA')"));
        b.execute(QStringLiteral("INSERT INTO GRUPOCONCEPTO (CODIGO, DESCRIP) VALUES ('GC', 'GRUPO')"));
        b.execute(
            QStringLiteral("INSERT INTO CONCEPTO (CODIGO, TIPOIE, DESCRIP, GRUPOCONCEPTOID) "
                           "SELECT 'C1', 'E', 'COMPRAS', GRUPOCONCEPTOID FROM GRUPOCONCEPTO WHERE CODIGO = 'GC'"));
        b.execute(QStringLiteral("INSERT INTO BANCO (CODIGO, NOMBRE, PUCID) SELECT 'B1', 'BANCO UNO', PUCID "
                                 "FROM PLANCUENTAS WHERE CODIGO = '1110.05'"));
        b.execute(QStringLiteral("INSERT INTO TERCEROS (NIT, NITTRI, NOMBRE) VALUES ('900', '900', 'PROVEEDOR')"));
        for (const char* s : {"01", "02"})
            b.execute(QStringLiteral("INSERT INTO SUCURSAL (SUCID, CODSUC, NOMSUC) VALUES (?, ?, 'SUC')"),
                      {QVariant(QString::fromLatin1(s).toInt()), QVariant(QString::fromLatin1(s))});
        conceder({"301", "302", "304", "311", "312", "314", "271", "272", "274", "321", "322", "324",
                  "241", "242", "244", "251", "252", "254", "261", "262", "264", "331", "332", "334"});
        m_global.GrabaVariable(QStringLiteral("GAF_GTIPOEMPRESA"), QStringLiteral("P"));
    }
    void TearDown() override {
        m_ventana.reset();
        RegistroPrueba::TearDown();
    }

    QVariant columna(const char* tabla, const char* col, const QString& codigo) {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT ") + QString::fromLatin1(col) + QStringLiteral(" FROM ") +
                                           QString::fromLatin1(tabla) + QStringLiteral(" WHERE CODIGO = ?"),
                                       {codigo});
    }
    qint64 cuenta(const char* codigo) {
        return columna("PLANCUENTAS", "PUCID", QString::fromLatin1(codigo)).toLongLong();
    }
    void grabar() { QTest::keyClick(foco(), Qt::Key_F11); }
    void nuevo() {
        QTest::keyClick(lista(), Qt::Key_Insert);
        ASSERT_EQ(ds().state(), data::State::Insert);
    }
    void cancelar() {
        if (ds().state() != data::State::Browse)
            QTest::keyClick(foco(), Qt::Key_Escape);
    }
    void clic(const char* nombre) { caja<QAbstractButton>(nombre)->click(); }

    TDatosAc m_datosAc{m_datos};
};
