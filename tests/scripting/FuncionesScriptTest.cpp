/*
 * Checks a library of script functions from two sides: against its own declarations, and against a
 * list of names and parameter counts kept by hand. Evento joins the library to a script object
 * whose WriteLn collects text, and correr runs the script and returns the lines joined with "|".
 * Leer splits a declaration into a Firma, from which Argumento picks literals and Respuesta picks
 * answers, so that one generated script can call everything declared. Where a test supplies bodies
 * with DefinirCuerpo, it does so before building the Evento that calls them.
 */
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
        // The handler captures this, so an Evento has to stay where it was constructed: a copied
        // or moved one would still print into the salida of the original.
        s.registerFunction(QStringLiteral("procedure WriteLn(v)"), [this](const QString&, script::Args& a) {
            salida << a[0].toString();
            return script::Value();
        });
        // Nothing is executed here. The gap before correr lets a test still add to the script
        // object, as the nested run does with the constant Nombre.
        s.setSource(fuente);
    }
    // A script error leaves through execute as an exception, and the lines printed before it stay
    // readable in salida. The list is not cleared, so a second run would add to the first.
    QString correr() {
        s.execute();
        return salida.join(QLatin1Char('|'));
    }
};

// A declaration read the way a script author reads it: its kind, name and parameters' types (a
// parameter without a type takes the type of the next one that has one, as in "a, b: String").
struct Firma {
    // Decides whether the generated call is wrapped in WriteLn or stands as a statement of its
    // own.
    bool funcion = false;
    QString nombre;
    // Lower case, one entry per parameter, in the order of the declaration.
    QStringList tipos;
    QString resultado; // a function's declared type, lower case; empty when it declares none
};
// For example, "function F(a, b: String; n: Integer): Boolean;" gives funcion true, nombre F,
// tipos string, string, integer and resultado boolean.
Firma Leer(const QString& declaracion) {
    Firma f;
    // Cutting at the parenthesis and then at the colon leaves just "function F" for both "function
    // F(a: String)" and "function F: String". Collapsing the spaces makes the name the second
    // word.
    const QString cabeza = declaracion.section(u'(', 0, 0).section(u':', 0, 0).simplified();
    f.funcion = cabeza.section(u' ', 0, 0).compare(u"function", Qt::CaseInsensitive) == 0;
    // In a declaration with neither parameters nor type, such as "procedure P;", the semicolon is
    // still attached to the name.
    f.nombre = cabeza.section(u' ', 1, 1).remove(u';');
    const qsizetype abre = declaracion.indexOf(u'(');
    const qsizetype cierra = declaracion.lastIndexOf(u')');
    // With parameters, only the text after the last parenthesis is searched for the result type,
    // otherwise the colon of a parameter could be taken for it. Without parentheses the whole
    // declaration serves.
    const QString cola = abre < 0 ? declaracion.section(u'(', 0, 0) : declaracion.mid(cierra + 1);
    if (f.funcion && cola.contains(u':'))
        f.resultado = cola.section(u':', -1).remove(u';').trimmed().toLower();
    if (abre < 0)
        return f;
    const QString dentro = declaracion.mid(abre + 1, cierra - abre - 1);
    QStringList partes;
    // Empty pieces are dropped, so "()" yields no parameters rather than one without a type.
    for (const QString& p : dentro.split(QRegularExpression(QStringLiteral("[;,]"))))
        if (!p.trimmed().isEmpty())
            partes << p.trimmed();
    QString tipo = QStringLiteral("String");
    // Going backwards lets a name without a type inherit the one on its right: with "a", "b:
    // String", the type is read at b and kept for a. Prepending restores the declared order.
    for (qsizetype i = partes.size() - 1; i >= 0; --i) {
        if (partes[i].contains(u':'))
            tipo = partes[i].section(u':', 1).trimmed();
        f.tipos.prepend(tipo.toLower());
    }
    return f;
}

// A value of the declared type, told apart by the function's name where it is text.
script::Value Respuesta(const QString& tipo, const QString& nombre) {
    // The types are compared in lower case because Leer lowers them. Whatever is not listed here,
    // an empty type included, is answered with the name. The test calls this function both in the
    // body and for the expected output, so both sides share one text form.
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
    // The literal and the value of each pair must mean the same thing, because the test writes the
    // first into the script and compares the text of the second with what the body received.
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
    // Each turn adds the body, the script line and the expected call together, so the calls
    // recorded in the run can be compared with esperadas position by position.
    for (const QString& d : TFuncionesScript::Declaraciones()) {
        const Firma firma = Leer(d);
        ASSERT_FALSE(firma.nombre.isEmpty()) << d.toStdString();
        // Upper case makes two names that differ only in case collapse into one entry, which the
        // size check after the loop then reveals.
        nombres.insert(firma.nombre.toUpper());
        // firma is captured by value because it belongs to this turn of the loop, while the body
        // runs after the loop has ended. llamadas outlives the run and is shared by reference.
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
        // A call without arguments is written as the bare name, without parentheses.
        const QString llamada =
            firma.nombre + (argumentos.isEmpty() ? QString() : u'(' + argumentos.join(u", ") + u')');
        // The answer of a function reaches the output only through WriteLn. A function F with one
        // integer parameter becomes "WriteLn(F(2));", and a procedure P becomes "P('t');" for a
        // text one.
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
    // Only functions contribute a line, since the procedures are called without WriteLn and print
    // nothing.
    for (const QString& d : TFuncionesScript::Declaraciones())
        if (const Firma firma = Leer(d); firma.funcion)
            respuestas << Respuesta(firma.resultado, firma.nombre).toString();
    EXPECT_EQ(salida, respuestas.join(u'|'));
}

// The script writes the name in lower case and passes three bare numbers. The body still sees text
// in first place and an integer in third, so the arguments have been turned into their declared
// types before the body runs.
TEST(FuncionesScript, CallsInAnyCaseReachTheBodyWithArgumentsByPositionAndDeclaredTypes) {
    TFuncionesScript f;
    QStringList llamadas;
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_Padr"), [&](script::Args& a) {
        llamadas << QStringLiteral("%1:%2:%3").arg(a[0].toString(), a[1].toString()).arg(a[2].toInt());
        EXPECT_EQ(a[0].k, script::Value::Kind::Str);
        EXPECT_EQ(a[2].k, script::Value::Kind::Int);
        QString t = a[0].toString();
        // Adds the second argument until the text is three characters long: "7", "70", "700".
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
        // Reached only when the run raised nothing.
        FAIL();
    } catch (const script::RuntimeError& err) {
        EXPECT_EQ(err.message(), QStringLiteral("La función Zarn_GE_Retorna no está disponible"));
        EXPECT_EQ(err.line(), 3);
    }
    EXPECT_EQ(e.salida, QStringList{QStringLiteral("a")});
}

// The inner Evento has its own script object and its own salida, so "interno X" must not appear in
// the outer result. Both are registered from the same library object, the inner one while a body
// of that library is still running.
TEST(FuncionesScript, TwoScriptObjectsEachGetTheWholeLibraryAndNestedRunsLeaveTheOuterIntact) {
    TFuncionesScript f;
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_EjecutarEvento"), [&](script::Args& a) {
        Evento interno(f, QStringLiteral("begin WriteLn('interno ' + Nombre) end."));
        // The constant has to be registered before correr, because the inner script reads Nombre.
        interno.s.registerConstant(QStringLiteral("Nombre"), a[0]);
        EXPECT_EQ(interno.correr(), QStringLiteral("interno X"));
        return script::Value();
    });
    // Called once before and once after the nested run: 'abc' gives "a" with 1 and "ab" with 2.
    f.DefinirCuerpo(QStringLiteral("Zarn_GE_Izq"),
                    [](script::Args& a) { return script::Value(a[0].toString().left(int(a[1].toInt()))); });
    Evento externo(
        f,
        QStringLiteral(
            "begin WriteLn(Zarn_GE_Izq('abc', 1)); Zarn_GE_EjecutarEvento('X'); WriteLn(Zarn_GE_Izq('abc', 2)) end."));
    EXPECT_EQ(externo.correr(), QStringLiteral("a|ab"));
}

// The library as a script author knows it: each function's name as declared and how many
// arguments it takes. Held here, apart from the library's own list, so that a function dropped,
// renamed, respelled or given another number of parameters shows.
struct Esperada {
    // The spelling counts, since the last test compares it with the declared name exactly.
    const char* nombre;
    // Only the number is held here; the types of the parameters are not part of this list.
    int parametros;
};
// Adding or removing a library function needs a change here and in the total checked by the last
// test. The order of the rows is free, because both lists are sorted before they are compared.
const Esperada kBiblioteca[] = {
    {"Zarn_GE_ceros_i", 2},
    {"Zarn_EXISTEDIRECTORIO", 1},
    {"Zarn_CREARDIRECTORIO", 1},
    {"Zarn_GE_input", 1},
    {"Zarn_GE_LeeVar", 1},
    {"Zarn_GE_LeeParam", 1},
    {"Zarn_GE_GrabaParam", 2},
    {"Zarn_GE_Retorna", 1},
    {"Zarn_GE_FechaLetras", 1},
    {"Zarn_GE_Fecha_mda", 1},
    {"Zarn_GE_Fecha_dd", 1},
    {"Zarn_GE_Fecha_mm", 1},
    {"Zarn_GE_Fecha_aa", 1},
    {"Zarn_GE_Izq", 2},
    {"Zarn_GE_Der", 2},
    {"Zarn_GE_EjecutarEvento", 1},
    {"Zarn_GE_Seleccionar", 8},
    {"Zarn_GE_Monto_Esc", 1},
    {"Zarn_GE_EjecutarExe", 1},
    {"Zarn_GE_PlanoEscribir", 1},
    {"Zarn_GE_PlanoEscribir2", 1},
    {"Zarn_DE_StringReplace", 3},
    {"Zarn_GE_Padr", 3},
    {"Zarn_GE_Padl", 3},
    {"Zarn_GE_GrabaVar", 2},
    {"Zarn_GE_MesLetras", 1},
    {"Zarn_GE_FecPridia", 2},
    {"Zarn_GE_FecUltdia", 2},
    {"Zarn_GE_FormatoTxt", 2},
    {"Zarn_GE_Consecutivo", 1},
    {"Zarn_GE_CopyFileTo", 2},
    {"Zarn_GE_Sleep", 1},
    {"Zarn_GE_EditarTabla", 9},
    {"Zarn_GE_EditarQTabla", 9},
    {"Zarn_GE_Consec", 2},
    {"Zarn_GE_CalValores", 1},
    {"Zarn_GE_Redondea", 2},
    {"Zarn_GE_GenCon", 2},
    {"Zarn_GE_EditarQTabla6", 15},
    {"Zarn_GE_QSeleccionar", 16},
    {"Zarn_GE_ActDkdxCombo", 2},
    {"Zarn_GE_GUSUARIO", 0},
    {"Zarn_GE_GASESOR", 0},
    {"Zarn_GE_GESTSOLUCION", 0},
    {"Zarn_GE_GPERIODO", 0},
    {"Zarn_GE_GANO", 0},
    {"Zarn_GE_AbrirCom", 4},
    {"Zarn_GE_LeerCom", 0},
    {"Zarn_GE_EscribirCom", 1},
    {"Zarn_GE_LimpiarCom", 0},
    {"Zarn_GE_CerrarCom", 0},
    {"Zarn_PR_enfa", 0},
    {"Zarn_PR_noenfa", 0},
    {"Zarn_PR_conden", 0},
    {"Zarn_PR_normal", 0},
    {"Zarn_PR_Extend", 0},
    {"Zarn_PR_NoExtend", 0},
    {"Zarn_PR_FinImp", 0},
    {"Zarn_DBF_Next", 0},
    {"Zarn_DBF_Insert", 0},
    {"Zarn_DBF_Post", 0},
    {"Zarn_DBF_First", 0},
    {"Zarn_DBF_Cerrar", 0},
    {"Zarn_GE_ActivoCom", 0},
    {"Zarn_DBF_Eof", 0},
    {"Zarn_BD_CERRARODBC", 0},
    {"Zarn_BD_eofDBF", 0},
    {"Zarn_GE_PlanoCrear", 1},
    {"Zarn_GE_PlanoAbrir", 1},
    {"Zarn_GE_PlanoCrear2", 1},
    {"Zarn_GE_PlanoAbrir2", 1},
    {"Zarn_GE_PlanoCerrar", 0},
    {"Zarn_GE_PlanoCerrar2", 0},
    {"Zarn_GE_PlanoLeer", 0},
    {"Zarn_GE_PlanoLeer2", 0},
    {"Zarn_GE_PlanoEof", 0},
    {"Zarn_GE_PlanoEof2", 0},
    {"Zarn_GE_CampoPlano", 3},
    {"Zarn_GE_ExcelAbrir", 1},
    {"Zarn_GE_ExcelCerrar", 0},
    {"Zarn_GE_ExcelNumeroFilas", 0},
    {"Zarn_GE_ExcelNumeroColumnas", 0},
    {"Zarn_GE_ExcelLeerCelda", 2},
    {"Zarn_GE_SeleccionarHoja", 1},
    {"Zarn_GE_CrearExcelDataset", 1},
    {"Zarn_GE_ExpoExcel", 1},
    {"Zarn_BD_Next", 1},
    {"Zarn_BD_Prior", 1},
    {"Zarn_BD_First", 1},
    {"Zarn_BD_Last", 1},
    {"Zarn_BD_Append", 1},
    {"Zarn_BD_Insert", 1},
    {"Zarn_BD_Edit", 1},
    {"Zarn_BD_Post", 1},
    {"Zarn_BD_Next2", 1},
    {"Zarn_BD_Prior2", 1},
    {"Zarn_BD_First2", 1},
    {"Zarn_BD_Last2", 1},
    {"Zarn_BD_Append2", 1},
    {"Zarn_BD_Insert2", 1},
    {"Zarn_BD_Edit2", 1},
    {"Zarn_BD_Post2", 1},
    {"Zarn_BD_NextODBC", 1},
    {"Zarn_BD_PriorODBC", 1},
    {"Zarn_BD_FirstODBC", 1},
    {"Zarn_BD_LastODBC", 1},
    {"Zarn_GE_ExpoExcelT", 2},
    {"Zarn_GE_ExcelEditaCelda", 3},
    {"Zarn_GE_EXCELFORMATO", 3},
    {"Zarn_GE_EXCELANCHOCELDA", 3},
    {"Zarn_GE_EXCELCOMBINACELDA", 2},
    {"Zarn_GE_EXCELNEGRILLA", 2},
    {"Zarn_GE_EXCELCOLORLETRABLANCO", 2},
    {"Zarn_GE_EXCELCOLORINTERIOR", 2},
    {"Zarn_GE_EXCELBORDENEGRO", 2},
    {"Zarn_GE_EXCELLETRACOLUMNA", 1},
    {"Zarn_PR_IniciarImp", 0},
    {"Zarn_PR_N", 3},
    {"Zarn_PR_SQLReporte", 1},
    {"Zarn_PR_Reporte", 1},
    {"Zarn_PR_ReporteDBF", 1},
    {"Zarn_PR_SQLReporteDBF", 2},
    {"Zarn_BD_SQLDBF", 2},
    {"Zarn_PR_Reportetabla", 2},
    {"Zarn_PR_ParRep", 2},
    {"Zarn_DBF_Tabla", 2},
    {"Zarn_DBF_AsignaCampo", 2},
    {"Zarn_BD_Lockup", 4},
    {"Zarn_BD_sql", 2},
    {"Zarn_BD_sql2", 2},
    {"Zarn_BD_eof", 1},
    {"Zarn_BD_eof2", 1},
    {"Zarn_BD_eofODBC", 1},
    {"Zarn_BD_Campo", 2},
    {"Zarn_BD_Campo2", 2},
    {"Zarn_BD_CampoFloat", 2},
    {"Zarn_BD_CampoFloat2", 2},
    {"Zarn_BD_CampoFloatODBC", 2},
    {"Zarn_BD_AsignaCampo", 3},
    {"Zarn_BD_AsignaCampo2", 3},
    {"Zarn_BD_Locate", 3},
    {"Zarn_BD_Locate12", 3},
    {"Zarn_BD_Locate2", 4},
    {"Zarn_BD_Locate22", 4},
    {"Zarn_BD_Locate3", 5},
    {"Zarn_BD_Locate32", 5},
    {"Zarn_BD_Conectar2", 1},
    {"Zarn_BD_ConectarODBC", 3},
    {"Zarn_BD_SQLODBC", 2},
    {"Zarn_BD_CampoODBC", 2},
    {"Zarn_BD_NextDBF", 0},
    {"Zarn_BD_PriorDBF", 0},
    {"Zarn_BD_FirstDBF", 0},
    {"Zarn_BD_LastDBF", 0},
    {"Zarn_BD_CampoDBF", 1},
};

// The five declared without a body: a call yields an empty value rather than an error.
const char* const kSinCuerpo[] = {"Zarn_GE_CALVALORES", "Zarn_GE_GENCON", "Zarn_GE_ACTDKDXCOMBO", "Zarn_GE_GASESOR",
                                  "Zarn_GE_GESTSOLUCION"};

// Every function of the list compiles in a script called by its name in another case with its
// number of arguments, and with no body given the run stops on the error that names it as
// declared (the five without a body run through).
TEST(FuncionesScript, EachFunctionAScriptAuthorKnowsIsDeclaredWithItsNameAndArity) {
    // Both sides are put in upper case because the two lists spell some names differently, such as
    // Zarn_GE_CalValores and Zarn_GE_CALVALORES.
    const QSet<QString> sinCuerpo = [] {
        QSet<QString> s;
        for (const char* n : kSinCuerpo)
            s.insert(QString::fromLatin1(n).toUpper());
        return s;
    }();
    TFuncionesScript f;
    for (const Esperada& e : kBiblioteca) {
        const QString nombre = QString::fromLatin1(e.nombre);
        QStringList ceros;
        // A zero is passed whatever the declared type, so it is the count that is tested:
        // Zarn_GE_Izq becomes "zarn_ge_izq(0, 0)".
        for (int i = 0; i < e.parametros; ++i)
            ceros << QStringLiteral("0");
        const QString llamada = nombre.toLower() + (ceros.isEmpty() ? QString() : u'(' + ceros.join(u", ") + u')');
        const bool vacia = sinCuerpo.contains(nombre.toUpper());
        // Reaching 'fin' is right only for the functions in sinCuerpo, and a runtime error only
        // for the others. A compile error means an unknown name or a different number of
        // parameters, and it is recorded without ending the loop, so the remaining functions are
        // still checked.
        try {
            Evento ev(f, QStringLiteral("begin\n  ") + llamada + QStringLiteral(";\n  WriteLn('fin');\nend."));
            EXPECT_EQ(ev.correr(), QStringLiteral("fin")) << llamada.toStdString();
            EXPECT_TRUE(vacia) << llamada.toStdString() << " ran without a body";
        } catch (const script::CompileError& err) {
            ADD_FAILURE() << llamada.toStdString() << ": " << err.message().toStdString();
        } catch (const script::RuntimeError& err) {
            EXPECT_FALSE(vacia) << llamada.toStdString();
            // The message must carry the declared spelling although the script called the function
            // in lower case.
            EXPECT_EQ(err.message(), QStringLiteral("La función %1 no está disponible").arg(nombre));
            EXPECT_EQ(err.line(), 2);
        }
    }
}

// The library declares nothing the list does not hold, and no name twice.
TEST(FuncionesScript, TheLibraryDeclaresExactlyTheFunctionsAScriptAuthorKnows) {
    QStringList esperadas, declaradas;
    for (const Esperada& e : kBiblioteca)
        esperadas << QString::fromLatin1(e.nombre);
    for (const QString& d : TFuncionesScript::Declaraciones())
        declaradas << TFuncionesScript::Nombre(d);
    // Sorting without regard to case pairs up names that differ only in spelling, and the exact
    // comparison below then fails on that pair.
    esperadas.sort(Qt::CaseInsensitive);
    declaradas.sort(Qt::CaseInsensitive);
    // Guards the list itself: a function removed from both the library and the list would pass the
    // comparison alone.
    EXPECT_EQ(esperadas.size(), 155);
    EXPECT_EQ(declaradas, esperadas);
}

} // namespace
