#pragma once

#include "app/U_Periodo.h"
#include "posting/U_CierrePeriodo.h"
#include "tests/posting/DepreciacionMesPrueba.h"

// The month end of a company of type "P" working in March 2024, the last created period, with
// February locked, its accounting database made. The voucher builders are the test's own: the
// month's voucher writes one `MOVI` row inside the dialog's transaction and answers what the test
// says; every call is recorded.
class CierrePeriodoPrueba : public DepreciacionMesPrueba {
protected:
    void SetUp() override {
        DepreciacionMesPrueba::SetUp();
        variable("ULTPERIODO", "03");
        variable("ULTANO", "2024");
        m_rutaContable = crearContable();
    }

    // The builders the dialog runs, recording their calls as "name prefix number month".
    TGeneradoresComprobante generadores() {
        TGeneradoresComprobante g;
        g.condiciones = [this] {
            m_llamadas << QStringLiteral("condiciones");
            if (m_condicion == TGeneradoresComprobante::Condicion::Lista && !m_global.ConectarContable())
                return TGeneradoresComprobante::Condicion::Fallida;
            return m_condicion;
        };
        g.exportacion = [this](bool exportar, const QString& archivo) {
            m_llamadas << QStringLiteral("exportar ") + (exportar ? QStringLiteral("S ") : QStringLiteral("N ")) +
                              archivo;
        };
        const auto generador = [this](const char* nombre) {
            return
                [this, nombre](db::Transaction& tr, const QString& prefijo, const QString& numero, const QString& mes) {
                    m_llamadas << QString::fromLatin1(nombre) + u' ' + prefijo + u' ' + numero + u' ' + mes;
                    db::Statement q(m_datos.BDContable,
                                    QStringLiteral("INSERT INTO MOVI (MOVID, CODCOMP, CODPREFIJO, NUMERO) "
                                                   "VALUES (1, 'CC', ?, ?)"));
                    q.bind(prefijo, numero);
                    q.execute(tr);
                    if (!m_exito)
                        tr.rollback();
                    return m_exito;
                };
        };
        g.gobierno = generador("gobierno");
        g.privada = generador("privada");
        g.uso = generador("uso");
        g.total = [this](const QString& prefijo, const QString& numero, const QString& mes) {
            m_llamadas << QStringLiteral("total ") + prefijo + u' ' + numero + u' ' + mes;
            return m_total;
        };
        return g;
    }

    // The lock as "mm/yyyy".
    QString bloqueo() {
        return m_global.LeeVariable(QStringLiteral("GAF_PERIODOCERRADO")) + u'/' +
               m_global.LeeVariable(QStringLiteral("GAF_ANOCERRADO"));
    }
    QString creado() {
        return m_global.LeeVariable(QStringLiteral("GAF_ULTPERIODOCREA")) + u'/' +
               m_global.LeeVariable(QStringLiteral("GAF_ULTANOCREA"));
    }
    void trabajo(const char* mes, const char* ano) {
        m_global.MesTrabajo = QString::fromLatin1(mes);
        m_global.AnoTrabajo = QString::fromLatin1(ano);
    }
    // A statement on the accounting database, through an attachment of its own.
    void conta(const QString& texto, std::initializer_list<QVariant> valores = {}) {
        db::Attachment base;
        base.setCredentials(m_datos.Credenciales());
        base.setLocation(m_rutaContable);
        base.open();
        base.execute(texto, valores);
    }
    // The vouchers of the accounting database as "prefix number".
    QStringList comprobantes() {
        db::Attachment base;
        base.setCredentials(m_datos.Credenciales());
        base.setLocation(m_rutaContable);
        base.open();
        return PrimeraColumna(
            base, QStringLiteral("SELECT TRIM(CODPREFIJO) || ' ' || TRIM(NUMERO) FROM MOVI ORDER BY MOVID"));
    }
    void comprobante(int movId, const char* prefijo, const char* numero) {
        conta(QStringLiteral("UPDATE OR INSERT INTO PREFIJO (CODPREFIJO) VALUES (?) MATCHING (CODPREFIJO)"),
              {texto(prefijo)});
        conta(QStringLiteral("INSERT INTO MOVI (MOVID, CODCOMP, CODPREFIJO, NUMERO) VALUES (?, 'CC', ?, ?)"),
              {movId, texto(prefijo), texto(numero)});
    }
    // A trigger of the company database that refuses inserts into the table.
    void rechazar(const QString& tabla, const QString& condicion = QStringLiteral("1 = 1")) {
        sql(QStringLiteral("CREATE EXCEPTION E_PRUEBA 'rechazado por la prueba'"));
        sql(QStringLiteral("CREATE TRIGGER T_PRUEBA FOR ") + tabla +
            QStringLiteral(" BEFORE INSERT OR UPDATE AS BEGIN IF (") + condicion +
            QStringLiteral(") THEN EXCEPTION E_PRUEBA; END"));
    }

    QString m_rutaContable;
    QStringList m_llamadas;
    TGeneradoresComprobante::Condicion m_condicion = TGeneradoresComprobante::Condicion::Lista;
    bool m_exito = true;
    std::optional<bool> m_total = true;
    int m_refrescos = 0;
    TRefrescarPeriodo m_refrescar = [this] { ++m_refrescos; };
};
