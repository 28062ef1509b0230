#include "scripting/U_FuncionesScript.h"

#include "platform/script/Script.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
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

// A declaration read the way a script author reads it: its kind, name and parameters' types (a
// parameter without a type takes the type of the next one that has one, as in "a, b: String").
struct Firma {
    bool funcion = false;
    QString nombre;
    QStringList tipos;
    QString resultado; // a function's declared type, lower case; empty when it declares none
};
Firma Leer(const QString& declaracion) {
    Firma f;
    const QString cabeza = declaracion.section(u'(', 0, 0).section(u':', 0, 0).simplified();
    f.funcion = cabeza.section(u' ', 0, 0).compare(u"function", Qt::CaseInsensitive) == 0;
    f.nombre = cabeza.section(u' ', 1, 1).remove(u';');
    const qsizetype abre = declaracion.indexOf(u'(');
    const qsizetype cierra = declaracion.lastIndexOf(u')');
    const QString cola = abre < 0 ? declaracion.section(u'(', 0, 0) : declaracion.mid(cierra + 1);
    if (f.funcion && cola.contains(u':'))
        f.resultado = cola.section(u':', -1).remove(u';').trimmed().toLower();
    if (abre < 0)
        return f;
    const QString dentro = declaracion.mid(abre + 1, cierra - abre - 1);
    QStringList partes;
    for (const QString& p : dentro.split(QRegularExpression(QStringLiteral("[;,]"))))
        if (!p.trimmed().isEmpty())
            partes << p.trimmed();
    QString tipo = QStringLiteral("String");
    for (qsizetype i = partes.size() - 1; i >= 0; --i) {
        if (partes[i].contains(u':'))
            tipo = partes[i].section(u':', 1).trimmed();
        f.tipos.prepend(tipo.toLower());
    }
    return f;
}

// A value of the declared type, told apart by the function's name where it is text.
script::Value Respuesta(const QString& tipo, const QString& nombre) {
    if (tipo == u"boolean")
        return script::Value(true);
    if (tipo == u"integer")
        return script::Value(qint64(7));
    if (tipo == u"real" || tipo == u"double")
        return script::Value(2.5);
    return script::Value(nombre);
}

// A literal of the parameter's type, and the value a body receives for it.
std::pair<QString, script::Value> Argumento(const QString& tipo) {
    if (tipo == u"integer")
        return {QStringLiteral("2"), script::Value(qint64(2))};
    if (tipo == u"real" || tipo == u"double")
        return {QStringLiteral("1.5"), script::Value(1.5)};
    if (tipo == u"boolean")
        return {QStringLiteral("True"), script::Value(true)};
    return {QStringLiteral("'t'"), script::Value(QStringLiteral("t"))};
}

// Every declared function can be called from a script by its name, with arguments of its declared
// types, and the call reaches the body given for that name (no two declarations share one), with
// its arguments in order; a function answers what its body answers.
TEST(FuncionesScript, EveryDeclaredFunctionIsCallableFromAScriptAndReachesItsOwnBody) {
    TFuncionesScript f;
    QStringList llamadas;
    QString fuente = QStringLiteral("begin\n");
    QStringList esperadas;
    QSet<QString> nombres;
    for (const QString& d : TFuncionesScript::Declaraciones()) {
        const Firma firma = Leer(d);
        ASSERT_FALSE(firma.nombre.isEmpty()) << d.toStdString();
        nombres.insert(firma.nombre.toUpper());
        f.DefinirCuerpo(firma.nombre, [&llamadas, firma](script::Args& a) {
            QStringList valores;
            for (const script::Value& v : a)
                valores << v.toString();
            llamadas << firma.nombre + u'(' + valores.join(u',') + u')';
            return Respuesta(firma.resultado, firma.nombre);
        });
        QStringList argumentos, valores;
        for (const QString& t : firma.tipos) {
            const auto [literal, valor] = Argumento(t);
            argumentos << literal;
            valores << valor.toString();
        }
        const QString llamada =
            firma.nombre + (argumentos.isEmpty() ? QString() : u'(' + argumentos.join(u", ") + u')');
        fuente += firma.funcion ? QStringLiteral("  WriteLn(") + llamada + QStringLiteral(");\n")
                                : QStringLiteral("  ") + llamada + QStringLiteral(";\n");
        esperadas << firma.nombre + u'(' + valores.join(u',') + u')';
    }
    EXPECT_EQ(nombres.size(), TFuncionesScript::Declaraciones().size()) << "one body per name";
    fuente += QStringLiteral("end.");
    Evento e(f, fuente);
    const QString salida = e.correr();
    EXPECT_EQ(llamadas, esperadas);
    QStringList respuestas;
    for (const QString& d : TFuncionesScript::Declaraciones())
        if (const Firma firma = Leer(d); firma.funcion)
            respuestas << Respuesta(firma.resultado, firma.nombre).toString();
    EXPECT_EQ(salida, respuestas.join(u'|'));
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
