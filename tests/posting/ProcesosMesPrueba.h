#pragma once

#include "posting/U_GlobalAC.h"
#include "tests/posting/ConfiguracionPrueba.h"
#include "tests/support/EmpresaPrueba.h"

// A government entity ("O") working in March 2024 with a complete configuration and February
// locked: the warehouse "BOD" (service 31) and the service "S01" (32) beside the schema's own
// service 1, asset "00" and third party of tax number "00". Assets are added with their balance
// rows by each test.
class ProcesosMesPrueba : public EmpresaPrueba {
protected:
    void SetUp() override {
        EmpresaPrueba::SetUp();
        GrabarConfiguracionCompleta(m_global);
        variable("GAF_SERBODEGA", "BOD");
        variable("GAF_GTIPOEMPRESA", "O");
        sql(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, BODEGA) VALUES (31, 'BOD', 'S')"));
        sql(QStringLiteral("INSERT INTO SERVICIO (SERVICIOID, CODSERVI, BODEGA) VALUES (32, 'S01', 'N')"));
    }
    void TearDown() override { m_global.CerrarAdvertencias(); }

    void sql(const QString& s, std::initializer_list<QVariant> valores = {}) { m_datos.BDActual.execute(s, valores); }
    void variable(const char* clave, const char* valor) {
        m_global.GrabaVariable(QString::fromLatin1(clave), QString::fromLatin1(valor));
    }
    QVariant valor(const QString& s, std::initializer_list<QVariant> valores = {}) {
        return m_datos.BDActual.scalar(s, valores);
    }

    // An asset of the code given (its MATID from 11 on) of kind "M" or "I"; its id.
    int activo(const char* codigo, const char* tipoBien = "M", QVariant baja = {}) {
        const int matId = ++m_ultimo;
        sql(QStringLiteral("INSERT INTO MATERIAL (MATID, CODIGO, DESMAT, EXISTENCIA, TIPOBIEN, FEC_BAJA) "
                           "VALUES (?, ?, 'BIEN', 1, ?, ?)"),
            {matId, QString::fromLatin1(codigo), QString::fromLatin1(tipoBien), baja});
        return matId;
    }

    // A whole local-book state, "column=value ..." of the asset's row of the month.
    QString columnas(int matId, const QStringList& nombres, const char* mes = "03") {
        db::Statement q(m_datos.BDActual,
                        QStringLiteral("SELECT ") + nombres.join(u',') +
                            QStringLiteral(" FROM SALAJUSTES WHERE MATID = ? AND ANO = 2024 AND MES = ?"));
        q.bind(matId, QString::fromLatin1(mes)).execute();
        QStringList r;
        if (q.next())
            for (int i = 0; i < nombres.size(); ++i)
                r << nombres[i] + u'=' + (q.isNull(i) ? QStringLiteral("null") : q.asString(i).trimmed());
        q.close();
        return r.join(u' ');
    }

    // Every row of a table as text, in its key order, to compare a state before and after.
    QStringList tabla(const QString& consulta) {
        QStringList filas;
        db::Statement q(m_datos.BDActual, consulta);
        q.execute();
        while (q.next()) {
            QStringList valores;
            for (int i = 0; i < q.columnCount(); ++i)
                valores << (q.isNull(i) ? QStringLiteral("null") : q.asString(i).trimmed());
            filas << valores.join(u'|');
        }
        return filas;
    }

    // A trigger that refuses the update of the asset's balance rows, to make a run fail midway.
    void fallarAlEscribir(const char* tabla, const char* evento, int matId) {
        sql(QStringLiteral("CREATE EXCEPTION FALLA_PRUEBA 'falla de prueba'"));
        sql(QStringLiteral("CREATE TRIGGER T_FALLA_PRUEBA FOR ") + QLatin1String(tabla) + QStringLiteral(" BEFORE ") +
            QLatin1String(evento) + QStringLiteral(" AS BEGIN IF (NEW.MATID = ") + QString::number(matId) +
            QStringLiteral(") THEN EXCEPTION FALLA_PRUEBA; END"));
    }

    TGLobalAC m_ac{m_global};
    int m_ultimo = 10;
};
