#pragma once

#include "scripting/U_HostEventos.h"
#include "tests/support/EmpresaPrueba.h"

// Events run through the state module and its script host on a company database: `correr` runs a
// body as the event PRUEBA, whose variable s it leaves in Retorno.
class EventoPrueba : public EmpresaPrueba {
protected:
    void SetUp() override {
        EmpresaPrueba::SetUp();
        m_global.Rutas = TRutas(m_folder.path());
    }
    void evento(const QString& nombre, const QString& texto) {
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM SCRIPTS WHERE NOMSCRIPT = ?"), {nombre});
        m_datos.BDActual.execute(QStringLiteral("INSERT INTO SCRIPTS (NOMSCRIPT, CONSCRIPT) VALUES (?, ?)"),
                                 {nombre, texto});
    }
    // The body starts at line 4 of the event.
    QString correr(const QString& cuerpo) {
        evento(QStringLiteral("PRUEBA"), QStringLiteral("var s: String;\nbegin\n  s := '';\n") + cuerpo +
                                             QStringLiteral("\n  Zarn_GE_Retorna(s);\nend."));
        m_global.Retorno.clear();
        EXPECT_TRUE(m_global.EjecutarEvento(QStringLiteral("PRUEBA")));
        return m_global.Retorno;
    }

    THostEventos m_host{m_global};
};
