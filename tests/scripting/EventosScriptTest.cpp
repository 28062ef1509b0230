/*
 * Runs stored scripts through the event runner on both the embedded and the server engine, against
 * a SCRIPTS table created for each test. The fixture gives bodies to three script functions, so
 * what a script does comes back as C++ state: its answer in `retorno`, its written lines in
 * `salida` and shown errors in `errores`. A test stores source text with `guardar` and runs it by
 * name; the result tells whether an event ran. Compile errors go to the error callback and give
 * false, while run-time errors are thrown to the test.
 */
#include "scripting/U_EventosScript.h"
#include "scripting/U_FuncionesScript.h"

#include "platform/db/Attachment.h"
#include "platform/script/Script.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

using testsupport::Engine;

// A company database holding SCRIPTS, the library with the two functions these events use
// (the calling contract's return value and running another event) and the shown errors.
class EventosScript : public ::testing::TestWithParam<Engine> {
protected:
    // Members are destroyed in reverse order: `eventos` goes before the functions and the
    // attachment it was built on, and the folder goes last.
    testsupport::TempFolder carpeta;
    std::unique_ptr<db::Attachment> base;
    TFuncionesScript funciones;
    QStringList errores;
    QString retorno;
    QStringList salida;
    std::unique_ptr<TEventosScript> eventos;

    void SetUp() override {
        base = testsupport::createDatabase(GetParam(), carpeta.path() + QStringLiteral("/EVENTOS.GDB"));
        base->execute(
            QStringLiteral("CREATE TABLE SCRIPTS (NOMSCRIPT VARCHAR(20) NOT NULL, CONSCRIPT BLOB SUB_TYPE TEXT, "
                           "CONCEPTO VARCHAR(40), CONSTRAINT PK_SCRIPTS PRIMARY KEY (NOMSCRIPT))"));
        eventos =
            std::make_unique<TEventosScript>(*base, funciones, nullptr, [this](const QString& t) { errores << t; });
        funciones.DefinirCuerpo(QStringLiteral("Zarn_GE_Retorna"), [this](script::Args& a) {
            retorno = a[0].toString();
            return script::Value();
        });
        // `eventos` is looked up when the script calls, so a nested event goes through the same
        // runner and counts towards its nesting limit.
        funciones.DefinirCuerpo(QStringLiteral("Zarn_GE_EjecutarEvento"), [this](script::Args& a) {
            eventos->EjecutarEvento(a[0].toString());
            return script::Value();
        });
        funciones.DefinirCuerpo(QStringLiteral("Zarn_GE_PlanoEscribir"), [this](script::Args& a) {
            salida << a[0].toString();
            return script::Value();
        });
    }
    // The text is bound as a parameter, so quotes inside a script need no doubling for SQL. The
    // primary key lets a test save each name only once.
    void guardar(const QString& nombre, const QString& texto) {
        base->execute(QStringLiteral("INSERT INTO SCRIPTS (NOMSCRIPT, CONSCRIPT, CONCEPTO) VALUES (?, ?, ?)"),
                      {nombre, texto, QStringLiteral("prueba")});
    }
};

TEST_P(EventosScript, AnEventIsFoundWithoutRegardToCaseAndItsAnswerReachesTheCaller) {
    guardar(QStringLiteral("ASEN_FACCOM"), QStringLiteral("begin\r\n  Zarn_GE_Retorna('N');\r\nend."));
    retorno = QStringLiteral("S");
    EXPECT_TRUE(eventos->EjecutarEvento(QStringLiteral("asen_faccom")));
    EXPECT_EQ(retorno, QStringLiteral("N"));
    EXPECT_TRUE(errores.isEmpty());
}

TEST_P(EventosScript, AMissingOrEmptyEventIsFalseSilently) {
    guardar(QStringLiteral("VACIO"), QString());
    retorno = QStringLiteral("S");
    EXPECT_FALSE(eventos->EjecutarEvento(QStringLiteral("NO_EXISTE")));
    EXPECT_FALSE(eventos->EjecutarEvento(QStringLiteral("VACIO")));
    EXPECT_EQ(retorno, QStringLiteral("S"));
    EXPECT_TRUE(errores.isEmpty());
}

TEST_P(EventosScript, ACompileErrorIsShownOnceWithoutItsPositionAndIsFalse) {
    // The `;` is missing after the first call, so the parser stops at `x`. `retorno` keeps its "S"
    // because nothing runs before the whole text compiles.
    guardar(QStringLiteral("MALO"), QStringLiteral("begin\n  Zarn_GE_Retorna('N')\n  x := 1;\nend."));
    retorno = QStringLiteral("S");
    EXPECT_FALSE(eventos->EjecutarEvento(QStringLiteral("MALO")));
    EXPECT_EQ(errores, QStringList{QStringLiteral("Se esperaba ';'")});
    EXPECT_EQ(retorno, QStringLiteral("S"));
}

TEST_P(EventosScript, AnEventRunsAnotherToItsEndAndRunTimeErrorsReachTheCaller) {
    // The outer script writes a, the inner loop writes b for i = 1 and 2, and c shows that the
    // outer one resumed.
    guardar(QStringLiteral("EXTERNO"),
            QStringLiteral("begin Zarn_GE_PlanoEscribir('a'); Zarn_GE_EjecutarEvento('interno'); "
                           "Zarn_GE_PlanoEscribir('c') end."));
    guardar(QStringLiteral("INTERNO"),
            QStringLiteral("var i: Integer; begin for i := 1 to 2 do Zarn_GE_PlanoEscribir('b') end."));
    guardar(QStringLiteral("FALLA"), QStringLiteral("begin\n  StrToInt('x');\nend."));
    EXPECT_TRUE(eventos->EjecutarEvento(QStringLiteral("Externo")));
    EXPECT_EQ(salida,
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b"), QStringLiteral("c")}));
    try {
        eventos->EjecutarEvento(QStringLiteral("FALLA"));
        FAIL();
    } catch (const script::RuntimeError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'x' no es un valor entero válido"));
        EXPECT_EQ(e.line(), 2);
    }
}

TEST_P(EventosScript, AnEventRunningItselfStopsAtTheNestingLimit) {
    guardar(QStringLiteral("BUCLE"), QStringLiteral("begin Zarn_GE_EjecutarEvento('BUCLE') end."));
    try {
        eventos->EjecutarEvento(QStringLiteral("BUCLE"));
        FAIL();
    } catch (const script::RuntimeError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Demasiados eventos anidados: el evento BUCLE excede 32 niveles"));
    }
    // A plain event must still run after the failure: a nesting count left at its limit would
    // refuse this one too.
    guardar(QStringLiteral("BIEN"), QStringLiteral("begin Zarn_GE_Retorna('ok') end."));
    EXPECT_TRUE(eventos->EjecutarEvento(QStringLiteral("BIEN")));
    EXPECT_EQ(retorno, QStringLiteral("ok"));
}

INSTANTIATE_TEST_SUITE_P(Engines, EventosScript, ::testing::Values(Engine::Embedded, Engine::Server),
                         [](const ::testing::TestParamInfo<Engine>& i) {
                             return std::string(testsupport::engineName(i.param));
                         });

} // namespace
