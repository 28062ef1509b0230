#pragma once

#include "tests/posting/SalidaPrueba.h"

#include <functional>

// The texts given, as a list.
inline QStringList Textos(std::initializer_list<const char*> textos) {
    QStringList r;
    for (const char* t : textos)
        r << QString::fromLatin1(t);
    return r;
}

// An exit "BJ" (id 1, the fixture of the exit vouchers) and the document that confirms or
// reactivates it: "01 0009" of 20 March 2024 (id 2), received by the receiver 40 into the service
// "S01". Each asset comes in by a posted entry of January, is written off on 12 March for its
// value less its depreciation, is held by the receiver in its balance rows and is on both
// documents; its purchase value in the balance rows is its cost.
class ReactivacionPrueba : public SalidaPrueba {
protected:
    static constexpr int Confirmacion = 2;
    static constexpr int Entrada = 3;

    void documento(const char* tipoMov, const char* tipoSal) {
        sql(QStringLiteral("INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, CODPREFIJO, NUMERO, MES, ANO, DETALLE, "
                           "FECHASENTAD) VALUES (?, ?, 'EN', '01', '0001', '01', 2024, 'Compra', ?)"),
            {Entrada, QDate(2024, 1, 5), QDate(2024, 1, 5)});
        sql(QStringLiteral(
                "INSERT INTO TRANSA (TRANSAID, FECHA, TIPOMOV, TIPOSAL, CODPREFIJO, NUMERO, MES, ANO, DETALLE, "
                "RECIBE, DESTINO) VALUES (?, ?, ?, ?, '01', '0009', '03', 2024, 'Confirmadas', ?, ?)"),
            {Confirmacion, QDate(2024, 3, 20), QString::fromLatin1(tipoMov), QString::fromLatin1(tipoSal), Receptor,
             Servicio});
        variable("GASENMOVMISMAFECHA", "S");
    }
    // The asset (see SalidaPrueba::activo) written off and on both documents.
    void activoDado(const Activo& a) {
        activo(a);
        const int matId = 100 + a.n;
        sql(QStringLiteral("UPDATE SALAJUSTES SET RESPONSABLE = ?, VALORCOMP = ? WHERE MATID = ?"),
            {Receptor, a.costo, matId});
        sql(QStringLiteral("UPDATE MATERIAL SET FEC_BAJA = ?, BAJA_VAL = ? WHERE MATID = ?"),
            {QDate(2024, 3, 12), a.costo - 3 * a.depreciacion, matId});
        sql(QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID, COSTOU) VALUES (?, ?, ?, ?)"),
            {++m_lineas, Entrada, matId, a.costo});
        sql(QStringLiteral("INSERT INTO DETRANSA (DETRANSAID, TRANSAID, MATID, COSTOU) VALUES (?, ?, ?, ?)"),
            {++m_lineas, Confirmacion, matId, a.costo});
    }
    QVariant fechaAsentado() {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT FECHASENTAD FROM TRANSA WHERE TRANSAID = ?"),
                                       {Confirmacion});
    }
    QVariant material(const char* columna, int n = 1) {
        return m_datos.BDActual.scalar(QStringLiteral("SELECT ") + QString::fromLatin1(columna) +
                                           QStringLiteral(" FROM MATERIAL WHERE MATID = ?"),
                                       {100 + n});
    }
    // A fault injected in the accounting database at the voucher line of the account `ultima`, then
    // one in the company database at the assets' update after the voucher: each posting fails with
    // one box starting with `prefijo` and leaves `estado` as it was.
    void fallasEnAmbasBases(const char* ultima, const std::function<bool()>& asentar, const QString& prefijo,
                            const std::function<QStringList()>& estado) {
        const QStringList antes = estado();
        const std::pair<char, QString> fallas[] = {
            {'C', QStringLiteral("CREATE TRIGGER T_PRUEBA FOR DEMOVI BEFORE INSERT AS BEGIN IF (NEW.PUCID = (SELECT "
                                 "PUCID FROM PLANCUENTAS WHERE CODIGO = '%1')) THEN EXCEPTION E_PRUEBA; END")
                      .arg(QString::fromLatin1(ultima))},
            {'E',
             QStringLiteral("CREATE TRIGGER T_PRUEBA FOR MATERIAL BEFORE UPDATE AS BEGIN EXCEPTION E_PRUEBA; END")},
        };
        for (const auto& [base, trigger] : fallas) {
            SCOPED_TRACE(trigger.toStdString());
            const auto ejecutar = [&](const QString& t) { base == 'E' ? sql(t) : conta(t); };
            ejecutar(QStringLiteral("CREATE EXCEPTION E_PRUEBA 'falla de la prueba'"));
            ejecutar(trigger);
            m_ui.clearCalls();
            EXPECT_FALSE(asentar());
            ASSERT_EQ(m_ui.messageTexts().size(), 1);
            EXPECT_TRUE(m_ui.messageTexts().front().startsWith(prefijo));
            EXPECT_EQ(estado(), antes);
            ejecutar(QStringLiteral("DROP TRIGGER T_PRUEBA"));
            ejecutar(QStringLiteral("DROP EXCEPTION E_PRUEBA"));
        }
    }
};
