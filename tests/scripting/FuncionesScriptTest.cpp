#include "scripting/U_FuncionesScript.h"

#include "platform/script/Script.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

// A script object prepared with the library, printing through WriteLn.
struct Evento {
    script::Script s;
    QStringList salida;
    Evento(const TFuncionesScript& funciones, const QString& fuente) {
        funciones.Registrar(s);
        s.registerFunction(QStringLiteral("procedure WriteLn(v)"), [this](const QString&, script::Args& a) {
            salida << a[0].toString();
            return script::Value();
        });
        s.setSource(fuente);
    }
    QString correr() {
        s.execute();
        return salida.join(QLatin1Char('|'));
    }
};

TEST(FuncionesScript, TheLibraryHasItsDeclarationsWithUniqueNames) {
    const QStringList& d = TFuncionesScript::Declaraciones();
    ASSERT_EQ(d.size(), 155);
    QSet<QString> nombres;
    for (const QString& texto : d) {
        QString nombre = texto.section(QLatin1Char('('), 0, 0)
                             .section(QLatin1Char(':'), 0, 0)
                             .section(QLatin1Char(';'), 0, 0)
                             .simplified()
                             .section(QLatin1Char(' '), 1, 1)
                             .toUpper();
        nombres.insert(nombre);
    }
    EXPECT_EQ(nombres.size(), 155);
    EXPECT_TRUE(d.contains(QStringLiteral("function  Zarn_GE_Izq(valor:String,vvar:Integer):String")));
    EXPECT_TRUE(d.contains(QStringLiteral("procedure Zarn_GE_GenCon(vmodulo:string;vmodo:string;);")));
    EXPECT_TRUE(d.contains(QStringLiteral("function  Zarn_CREARDIRECTORIO(vruta:String):boolean")));
    EXPECT_TRUE(d.contains(QStringLiteral("procedure Zarn_BD_LastODBC(varea:Integer)")));
    EXPECT_TRUE(d.contains(QStringLiteral("function  Zarn_GE_CalValores(vkdxid:String)")));
}

TEST(FuncionesScript, FunctionsWithoutBodyCompileRunAndYieldEmpty) {
    TFuncionesScript f;
    Evento e(f,
             QStringLiteral("begin WriteLn('[' + Zarn_GE_GASESOR() + ']'); WriteLn('[' + zarn_ge_gestsolucion + ']');\n"
                            "Zarn_GE_GenCon('a', 'b'); WriteLn(VarToStr(Zarn_GE_CalValores('1')) = '');\n"
                            "WriteLn('[' + Zarn_GE_ActDkdxCombo('1', '2') + ']') end."));
    EXPECT_EQ(e.correr(), QStringLiteral("[]|[]|True|[]"));
}

TEST(FuncionesScript, CallsInAnyCaseReachTheBodyWithArgumentsByPositionAndDeclaredTypes) {
    TFuncionesScript f;
    QStringList llamadas;
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_Padr"), [&](script::Args& a) {
        llamadas << QStringLiteral("%1:%2:%3").arg(a[0].toString(), a[1].toString()).arg(a[2].toInt());
        EXPECT_EQ(a[0].k, script::Value::Kind::Str);
        EXPECT_EQ(a[2].k, script::Value::Kind::Int);
        QString t = a[0].toString();
        while (t.size() < a[2].toInt())
            t += a[1].toString();
        return script::Value(t);
    });
    Evento e(f, QStringLiteral("begin WriteLn(zarn_ge_padr(7, 0, 3)) end."));
    EXPECT_EQ(e.correr(), QStringLiteral("700"));
    EXPECT_EQ(llamadas, QStringList{QStringLiteral("7:0:3")});
}

TEST(FuncionesScript, AFunctionWhoseBodyIsNotBuiltRaisesAnErrorNamingIt) {
    TFuncionesScript f;
    Evento e(f, QStringLiteral("begin\n  WriteLn('a');\n  Zarn_GE_Retorna('N');\nend."));
    try {
        e.correr();
        FAIL();
    } catch (const script::RuntimeError& err) {
        EXPECT_EQ(err.message(), QStringLiteral("La función Zarn_GE_Retorna no está disponible"));
        EXPECT_EQ(err.line(), 3);
    }
    EXPECT_EQ(e.salida, QStringList{QStringLiteral("a")});
}

TEST(FuncionesScript, TwoScriptObjectsEachGetTheWholeLibraryAndNestedRunsLeaveTheOuterIntact) {
    TFuncionesScript f;
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_EjecutarEvento"), [&](script::Args& a) {
        Evento interno(f, QStringLiteral("begin WriteLn('interno ' + Nombre) end."));
        interno.s.registerConstant(QStringLiteral("Nombre"), a[0]);
        EXPECT_EQ(interno.correr(), QStringLiteral("interno X"));
        return script::Value();
    });
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_Izq"),
                    [](script::Args& a) { return script::Value(a[0].toString().left(int(a[1].toInt()))); });
    Evento externo(
        f,
        QStringLiteral(
            "begin WriteLn(Zarn_GE_Izq('abc', 1)); Zarn_GE_EjecutarEvento('X'); WriteLn(Zarn_GE_Izq('abc', 2)) end."));
    EXPECT_EQ(externo.correr(), QStringLiteral("a|ab"));
}

} // namespace
