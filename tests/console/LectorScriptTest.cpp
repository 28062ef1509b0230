/*
 * Runs SQL scripts through ULectorScript::Ejecutar against a test company's database and checks
 * what they leave behind. The fixture's helpers read the system tables for the outcome, while the
 * scripted interface m_ui supplies the messages and progress of the run. The tests go from single
 * rules of the reader, such as terminators, comments and tolerated refusals, to the whole company
 * script on a current and on an older structure. The last one swaps the scripted progress for real
 * windows and uses a second connection to make a statement wait.
 */
#include "console/U_LectorScript.h"
#include "platform/interaction/qt/WidgetService.h"
#include "tests/console/EstructuraPrueba.h"
#include "tests/support/EmpresaPrueba.h"

#include <QApplication>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <functional>
#include <thread>

namespace {

using ULectorScript::TOpciones;
using ULectorScript::Variante;

// Compared character by character as the end of the warning that a refused statement gives.
const QString kCierre =
    QStringLiteral("La Fecha de la Base de Datos no es Compatible. Debe Optimizar la Base de Datos.");

class LectorScriptTest : public EmpresaPrueba {
protected:
    bool leer(const QString& script, TOpciones opciones = {}) {
        // Clearing first leaves only this run's messages and progress to check, which matters in
        // tests that call leer several times.
        m_ui.clearCalls();
        return ULectorScript::Ejecutar(m_datos.BDActual, script, opciones);
    }
    // The name is bound as the query's single parameter, and a null scalar counts as "not there".
    // The comparison is exact, so names go in upper case, as the engine stores unquoted
    // identifiers.
    bool existe(const QString& consulta, const QString& nombre) {
        return !m_datos.BDActual.scalar(consulta, {nombre}).isNull();
    }
    bool tabla(const char* nombre) {
        return existe(QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"),
                      QString::fromLatin1(nombre));
    }
    bool procedimiento(const char* nombre) {
        return existe(QStringLiteral("SELECT 1 FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = ?"),
                      QString::fromLatin1(nombre));
    }
    // "TYPE LENGTH SCALE" of a column, empty when the table lacks it.
    QString columna(const char* tabla, const char* nombre) {
        db::Statement q(m_datos.BDActual,
                        QStringLiteral("SELECT f.RDB$FIELD_TYPE, COALESCE(f.RDB$CHARACTER_LENGTH, 0), "
                                       "COALESCE(f.RDB$FIELD_SCALE, 0) FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f "
                                       "ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                                       "WHERE rf.RDB$RELATION_NAME = ? AND rf.RDB$FIELD_NAME = ?"));
        q.bind(QString::fromLatin1(tabla), QString::fromLatin1(nombre));
        q.execute();
        QString r;
        // The two names identify at most one column, so one row is enough. CHAR(2) reads as "14 2
        // 0" and INTEGER as "8 0 0"; a missing column leaves r empty, which equals none of the
        // expected texts.
        if (q.next())
            r = q.asString(0) + u' ' + q.asString(1) + u' ' + q.asString(2);
        q.close();
        return r;
    }
};

// A CREATE TABLE of a table that exists brings its columns up to the statement.
TEST_F(LectorScriptTest, ACreateTableOfAnExistingTableUpgradesItsColumns) {
    // The types are the engine's own codes: 8 INTEGER, 14 CHAR, 27 DOUBLE PRECISION, 37 VARCHAR.
    // NUMERIC(15,2) is expected as "27 0 -2" because a dialect 1 database keeps decimals of more
    // than nine digits as doubles, while DECIMAL(9, 3) fits an INTEGER with scale -3.
    const struct {
        const char* caso;
        const char* existente;
        const char* script;
        // A flat list of pairs, so its size must be even.
        QStringList esperado; // column and its "TYPE LENGTH SCALE"
    } casos[] = {
        {"a column is added",
         "CREATE TABLE T (A INTEGER NOT NULL, PRIMARY KEY (A))",
         "CREATE TABLE T (A INTEGER NOT NULL, B CHAR(2), PRIMARY KEY (A));",
         {"B", "14 2 0"}},
        {"a text column is widened",
         "CREATE TABLE T (A INTEGER NOT NULL, B CHAR(1), PRIMARY KEY (A))",
         "CREATE TABLE T (A INTEGER NOT NULL, B CHAR(2), PRIMARY KEY (A));",
         {"B", "14 2 0"}},
        {"the last column is added",
         "CREATE TABLE T (A INTEGER NOT NULL)",
         "CREATE TABLE T (A INTEGER NOT NULL, B VARCHAR(30));",
         {"B", "37 30 0"}},
        {"decimals are split after their scale",
         "CREATE TABLE T (A INTEGER NOT NULL, PRIMARY KEY (A))",
         "CREATE TABLE T (A INTEGER NOT NULL, V NUMERIC(15,2), W DECIMAL(9, 3), C CHAR(1), PRIMARY KEY (A));",
         {"V", "27 0 -2", "W", "8 0 -3", "C", "14 1 0"}},
        {"a narrower declaration is refused silently",
         "CREATE TABLE T (A INTEGER NOT NULL, B VARCHAR(9))",
         "CREATE TABLE T (A INTEGER NOT NULL, B VARCHAR(4), CONSTRAINT PK_T PRIMARY KEY (A));",
         {"B", "37 9 0"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Every case builds its own T, so the one left by the case before has to go; on the first
        // pass there may be none to drop.
        if (tabla("T"))
            m_datos.BDActual.execute(QStringLiteral("DROP TABLE T"));
        m_datos.BDActual.execute(QString::fromLatin1(c.existente));
        EXPECT_TRUE(leer(QString::fromLatin1(c.script)));
        // Holds for the refused narrowing too: VARCHAR(4) over VARCHAR(9) leaves the column at 9
        // and the reader still succeeds without a message.
        EXPECT_TRUE(m_ui.messageTexts().isEmpty()) << m_ui.messageTexts().join(u'\n').toStdString();
        // Steps over the pairs: with V, W and C expected, i takes 0, 2 and 4, and i + 1 is the
        // description.
        for (qsizetype i = 0; i < c.esperado.size(); i += 2)
            EXPECT_EQ(columna("T", c.esperado.at(i).toLatin1().constData()), c.esperado.at(i + 1))
                << c.esperado.at(i).toStdString();
        // A is declared the same on both sides in every case, so upgrading its neighbours must
        // leave it alone.
        EXPECT_EQ(columna("T", "A"), QStringLiteral("8 0 0"));
    }
}

TEST_F(LectorScriptTest, ProceduresBetweenTerminatorChangesAreSentWhole) {
    // Both bodies carry semicolons that must not end the statement, and the word COMMIT where it
    // is no command: in a string literal in the first, in a comment in the second. Each script
    // restores ";" at its end and then creates a table, which can only be run if that change was
    // obeyed.
    const char* guiones[] = {
        // the update's own form
        "SET TERM !! ;\n"
        "CREATE PROCEDURE P_UNO RETURNS (R VARCHAR(30)) AS\nBEGIN\n  R = 'COMMIT; SET GENERATOR';\n  SUSPEND;\nEND!!\n"
        "SET TERM ; !!\n"
        "CREATE TABLE X_UNO (A INTEGER);\n",
        // the structure scripts' form
        "SET TERM ^ ;\n"
        "CREATE PROCEDURE P_DOS AS\nBEGIN\n  /* COMMIT */ EXIT;\nEND^\n"
        "SET TERM ; ^\n"
        "CREATE TABLE X_DOS (A INTEGER);\n",
    };
    for (const char* guion : guiones) {
        SCOPED_TRACE(guion);
        EXPECT_TRUE(leer(QString::fromLatin1(guion)));
        EXPECT_TRUE(m_ui.messageTexts().isEmpty()) << m_ui.messageTexts().join(u'\n').toStdString();
    }
    EXPECT_TRUE(procedimiento("P_UNO")) << "a procedure mentioning COMMIT is sent";
    EXPECT_TRUE(procedimiento("P_DOS"));
    EXPECT_TRUE(tabla("X_UNO")) << "\";\" ends statements again";
    EXPECT_TRUE(tabla("X_DOS"));
    // Running the procedure shows that its body arrived unaltered, including the semicolon inside
    // the literal.
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT R FROM P_UNO")).toString(),
              QStringLiteral("COMMIT; SET GENERATOR"));
}

// SET GENERATOR and COMMIT are never sent: the generator keeps its value, and a COMMIT sent as a
// statement would be refused and stop the reader.
TEST_F(LectorScriptTest, SetGeneratorAndCommitAreNotSent) {
    // COMMIT comes in lower case and with WORK as well, so recognising it can depend neither on
    // case nor on the bare word. The table at the end shows that the reader went on past them.
    EXPECT_TRUE(leer(QStringLiteral("CREATE GENERATOR G_PRUEBA;\nSET GENERATOR G_PRUEBA TO 50;\ncommit;\n"
                                    "COMMIT WORK;\nCREATE TABLE X_TRES (A INTEGER);\n")));
    EXPECT_TRUE(m_ui.messageTexts().isEmpty()) << m_ui.messageTexts().join(u'\n').toStdString();
    // A step of 0 reads the generator without moving it. A new one stands at 0, so 50 here would
    // mean that SET GENERATOR had been sent.
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT GEN_ID(G_PRUEBA, 0) FROM RDB$DATABASE")).toInt(), 0);
    EXPECT_TRUE(tabla("X_TRES"));
}

TEST_F(LectorScriptTest, CommentsAndTrailingTextDoNotMakeStatements) {
    // One comment stands before a statement and the other inside its column list, both with a
    // semicolon. The last CREATE TABLE has no terminator on purpose.
    EXPECT_TRUE(leer(QStringLiteral("/* a comment; with a terminator */\n"
                                    "CREATE TABLE X_CUATRO (A INTEGER /* one; two */, B INTEGER);\n"
                                    "CREATE TABLE X_CINCO (A INTEGER)")));
    EXPECT_TRUE(m_ui.messageTexts().isEmpty());
    EXPECT_EQ(columna("X_CUATRO", "B"), QStringLiteral("8 0 0")) << "the comment did not split the statement";
    EXPECT_FALSE(tabla("X_CINCO")) << "text after the last terminator is not run";
}

TEST_F(LectorScriptTest, RefusalsOfWhatIsInPlaceAreTolerated) {
    // Taken before the run, as the script must leave the structure as it was: the row '00', the
    // generator, the table and a primary key on USUARIOS are all in place already, and a table can
    // have only one primary key.
    const QString antes = Estructura(m_datos.BDActual).join(u'\n');
    EXPECT_TRUE(leer(QStringLiteral("INSERT INTO PREFIJO (CODPREFIJO, DESPREFIJO) VALUES ('00', 'OTRO');\n"
                                    "CREATE GENERATOR USUID_GEN;\n"
                                    "CREATE TABLE USUARIOS (USUID INTEGER NOT NULL, NOMBRE VARCHAR(12), "
                                    "CONSTRAINT PK_USUARIOS PRIMARY KEY (USUID));\n"
                                    "ALTER TABLE USUARIOS ADD CONSTRAINT PK_OTRA PRIMARY KEY (NOMBRE);\n")));
    EXPECT_TRUE(m_ui.messageTexts().isEmpty()) << m_ui.messageTexts().join(u'\n').toStdString();
    // Still the original text and not OTRO, so the refused insert did not touch the existing row.
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT DESPREFIJO FROM PREFIJO WHERE CODPREFIJO = '00'"))
                  .toString()
                  .trimmed(),
              QStringLiteral("SISTEMA"));
    EXPECT_EQ(Estructura(m_datos.BDActual).join(u'\n'), antes);
}

TEST_F(LectorScriptTest, AnotherRefusalStopsWithItsWarning) {
    // Kept apart from the script because the warning has to quote this statement exactly, without
    // its terminator.
    const QString sql = QStringLiteral("INSERT INTO NO_EXISTE (A) VALUES (1)");
    EXPECT_FALSE(leer(QStringLiteral("CREATE TABLE X_SEIS (A INTEGER);\n") + sql +
                      QStringLiteral(";\nCREATE TABLE X_SIETE (A INTEGER);\n")));
    EXPECT_TRUE(tabla("X_SEIS")) << "the statements before it stay committed";
    EXPECT_FALSE(tabla("X_SIETE"));
    // An ASSERT, since the lines below call front(), which needs a message to be there.
    ASSERT_EQ(m_ui.messages().size(), 1u);
    EXPECT_EQ(m_ui.messages().front().kind, interaction::MessageKind::Warning);
    const QString texto = m_ui.messageTexts().front();
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Error:"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("NO_EXISTE")));
    // section(0, -4) drops the last three lines of the text, and the right side puts them back as
    // they should be: the SQL line, an empty one and kCierre. The engine's own error may take any
    // number of lines before them.
    EXPECT_EQ(texto, texto.section(u'\n', 0, -4) + QStringLiteral("\nSQL  :") + sql + QStringLiteral("\n\n") + kCierre);
    EXPECT_EQ(m_ui.progress().last(), QStringLiteral("progress hidden")) << "the progress is hidden before the warning";
}

TEST_F(LectorScriptTest, TheProgressRunsOverTheScriptAndRestartsAtP01) {
    // Only the first table has P01 in its name. The script is 65 characters long, 32 for the first
    // line and 33 for the second, so the entries looked for below are "progress 0/65" and
    // "progress 64/65".
    const QString guion = QStringLiteral("CREATE TABLE X_P01 (A INTEGER);\nCREATE TABLE X_OCHO (A INTEGER);\n");
    EXPECT_TRUE(leer(guion));
    const QStringList p = m_ui.progress();
    ASSERT_FALSE(p.isEmpty());
    EXPECT_TRUE(p.front().contains(QStringLiteral("Actualizando Base de datos....")));
    EXPECT_TRUE(p.front().contains(QStringLiteral("Generando Script...")));
    const QString total = QString::number(guion.size());
    // The last statement's terminator is the last character read but the line end.
    const QString fin = QString::number(guion.size() - 1);
    // indexOf gives -1 for an absent entry and 0 for the opening one, so only a later return to 0
    // passes. The end must then come after that return, which also fails if it is absent.
    const qsizetype vuelta = p.indexOf(QStringLiteral("progress 0/") + total);
    EXPECT_GT(vuelta, 0) << "the bar went back to 0 at the statement holding P01";
    EXPECT_GT(p.indexOf(QStringLiteral("progress ") + fin + u'/' + total), vuelta) << "and ran to the end";
    EXPECT_EQ(p.last(), QStringLiteral("progress hidden"));
}

// The customer's script runs the tax-number index only with its option.
TEST_F(LectorScriptTest, TheCustomerScriptDropsTheTaxNumberIndexUnlessAsked) {
    const QString guion = QStringLiteral("CREATE UNIQUE INDEX IDX_TER_NITTRI ON TERCEROS (NITTRI);\n");
    const QString indice = QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IDX_TER_NITTRI'");
    // The index has to be gone before the first run; otherwise its absence could not show that the
    // statement was skipped.
    m_datos.BDActual.execute(QStringLiteral("DROP INDEX IDX_TER_NITTRI")); // when the structure has it
    // Skipping the statement is not a failure: the reader still returns true. This run goes before
    // the one with the option, which creates the index.
    EXPECT_TRUE(leer(guion, {.variante = Variante::Personalizado, .validarNit = false}));
    EXPECT_TRUE(m_datos.BDActual.scalar(indice).isNull());
    EXPECT_TRUE(leer(guion, {.variante = Variante::Personalizado, .validarNit = true}));
    EXPECT_FALSE(m_datos.BDActual.scalar(indice).isNull());
    // leer cleared the earlier calls, so this is the title of the last run; the customer variant
    // announces a different one from the default options.
    EXPECT_TRUE(m_ui.progress().front().contains(QStringLiteral("Actualizando Base Temporal....")));
}

// The company's own script on a company made from it changes nothing and adds no row.
TEST_F(LectorScriptTest, TheCompanyScriptOnACurrentCompanyChangesNothing) {
    const QString script = schema::builtInScript(schema::Database::Company);
    const QString antes = Estructura(m_datos.BDActual).join(u'\n');
    // Counts come in a fixed order of tables, so the two lists can be compared item by item.
    const auto filas = [this] {
        QStringList n;
        for (const char* t : {"OPERACION", "VARIOS", "TERCEROS", "SERVICIO", "MATERIAL", "PREFIJO", "CIUDANE"})
            n << QString::number(
                m_datos.BDActual.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(t)).toInt());
        return n;
    };
    const QStringList filasAntes = filas();
    // The engine records a new format when a table's definition is altered, so this count also
    // reveals an ALTER that ends in the same structure, which the snapshots cannot show.
    const int formatos = m_datos.BDActual.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$FORMATS")).toInt();
    EXPECT_TRUE(leer(script));
    EXPECT_TRUE(m_ui.messageTexts().isEmpty()) << m_ui.messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(Estructura(m_datos.BDActual).join(u'\n'), antes);
    EXPECT_EQ(filas(), filasAntes);
    EXPECT_EQ(m_datos.BDActual.scalar(QStringLiteral("SELECT COUNT(*) FROM RDB$FORMATS")).toInt(), formatos)
        << "no table took a new format";
}

// A company of an older structure: a table lacking a column, a narrower text column, a missing table
// with its generator. The company script gives it the current structure.
TEST_F(LectorScriptTest, TheCompanyScriptBringsAnOlderCompanyToTheCurrentStructure) {
    // The current structure is the goal, so it is recorded before the statements below take it
    // apart.
    const QString actual = Estructura(m_datos.BDActual).join(u'\n');
    db::Attachment& base = m_datos.BDActual;
    base.execute(QStringLiteral("ALTER TABLE PIENSA DROP AUTOR"));
    // Dropped and added again as VARCHAR(10) to get a shorter column. It ends up last in the
    // table, which Estructura does not show, so only its length counts as a difference.
    base.execute(QStringLiteral("ALTER TABLE USUARIOS DROP DESCRIPCION"));
    base.execute(QStringLiteral("ALTER TABLE USUARIOS ADD DESCRIPCION VARCHAR(10)"));
    base.execute(QStringLiteral("DROP TABLE PLANTILLA"));
    base.execute(QStringLiteral("DROP GENERATOR PLANTILLAID_GEN"));
    // If the changes above had left no trace, the final comparison would pass without proving
    // anything.
    ASSERT_NE(Estructura(base).join(u'\n'), actual);
    EXPECT_TRUE(leer(schema::builtInScript(schema::Database::Company)));
    EXPECT_TRUE(m_ui.messageTexts().isEmpty()) << m_ui.messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(Estructura(base).join(u'\n'), actual);
    // The script must have widened the column from 10 to 42 characters.
    EXPECT_EQ(columna("USUARIOS", "DESCRIPCION"), QStringLiteral("37 42 0"));
    EXPECT_EQ(base.scalar(QStringLiteral("SELECT COUNT(*) FROM PLANTILLA WHERE CODPLANTILLA = '00'")).toInt(), 1)
        << "the new table's system row";
}

// Counts the paints of the progress window ("Progreso") and of what it holds from the moment it is
// asked to paint until the row is let go.
class PintadasProgreso : public QObject {
public:
    // Atomic because the thread that lets the row go sets soltado while the event filter reads it.
    // The counter needs no such care: application event filters run on the main thread, where the
    // test reads it too.
    std::atomic<bool> pedido = false, soltado = false;
    int pintadas = 0;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        // window() climbs from a child widget to its top-level window, so the paints of the labels
        // and the bar inside count as well.
        if (evento->type() == QEvent::Paint && pedido && !soltado)
            if (auto* w = qobject_cast<QWidget*>(objeto); w && w->window()->objectName() == u"Progreso")
                ++pintadas;
        // Returning false passes the event on; true would swallow it, and here that would stop
        // every paint in the application.
        return false;
    }
};

// The scripted double whose progress and long work go to the program's own windows: the progress
// window is real, any message is the double's.
class ProgresoReal : public interaction::ScriptedService {
public:
    // All the progress calls go to the same m_ventanas, so later texts and positions reach the
    // window opened here.
    void showProgress(const QString& message, const QString& item, int maximum) override {
        m_ventanas.showProgress(message, item, maximum);
    }
    void setProgressMessage(const QString& message) override { m_ventanas.setProgressMessage(message); }
    void setProgressItem(const QString& item) override { m_ventanas.setProgressItem(item); }
    void setProgressPosition(int position) override { m_ventanas.setProgressPosition(position); }
    void hideProgress() override { m_ventanas.hideProgress(); }
    // The long work must go through the real service too, as this is the call under which the
    // window has to keep painting.
    void waitFor(const std::function<void()>& work) override { m_ventanas.waitFor(work); }

private:
    interaction::WidgetService m_ventanas;
};

// A statement of the update that lasts (here one that waits a second and a half for a row another
// connection holds) lets the progress window paint while it runs, and the script goes on after it.
TEST_F(LectorScriptTest, TheProgressWindowPaintsWhileALongStatementRuns) {
    ProgresoReal ventanas;
    // Declared after ventanas, so the scope ends before the service it refers to is destroyed.
    // Messages now reach ventanas and not m_ui, which is why the test calls Ejecutar directly and
    // reads ventanas.messageTexts().
    interaction::ScopedService alcance(ventanas);
    // The row must be held by another connection to the same database, so that the script's update
    // meets a lock that is not its own.
    db::Attachment otra(m_datos.BDActual.location(), m_datos.Credenciales());
    otra.open();
    // Stays open after the update, and that is what keeps row 7 locked until the thread below
    // rolls it back.
    auto retenida = std::make_unique<db::Transaction>(otra);
    db::Statement retener(otra, QStringLiteral("UPDATE USUARIOS SET NOMBRE = 'ANA' WHERE USUID = 7"));
    retener.execute(*retenida);
    PintadasProgreso pintadas;
    qApp->installEventFilter(&pintadas);
    // Once the statement has waited a moment the window is asked to paint; its paints are counted
    // until the row is let go.
    QTimer pedir;
    pedir.setSingleShot(true);
    // Runs only if events are handled on this thread while the statement waits. With no visible
    // window named Progreso, pedido stays false and the count stays at 0, so the test fails.
    QObject::connect(&pedir, &QTimer::timeout, [&pintadas] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == u"Progreso" && w->isVisible()) {
                pintadas.pedido = true;
                w->update();
            }
    });
    // Asking at 500 ms and letting go at 1500 ms leaves about a second in which paints count.
    pedir.start(500);
    // The release needs its own thread, since this one does not return from Ejecutar until the row
    // is free.
    std::thread soltar([&] {
        QThread::msleep(1500);
        // Set before the rollback, so that paints made once the statement can proceed are not
        // counted.
        pintadas.soltado = true;
        // A rollback discards 'ANA', so the name checked at the end can only come from the script.
        retenida->rollback();
    });
    const bool leido =
        ULectorScript::Ejecutar(m_datos.BDActual,
                                QStringLiteral("UPDATE USUARIOS SET NOMBRE = 'ANA MARIA' WHERE USUID = 7;\n"
                                               "UPDATE USUARIOS SET NOMBRE = 'LUIS ALBERTO' WHERE USUID = 8;\n"),
                                {});
    // The thread uses locals by reference and must end before they do; destroying a std::thread
    // that is still joinable terminates the program.
    soltar.join();
    qApp->removeEventFilter(&pintadas);
    EXPECT_TRUE(leido) << ventanas.messageTexts().join(u'\n').toStdString();
    EXPECT_GT(pintadas.pintadas, 0) << "the window painted while the statement waited";
    // ANA MARIA shows that the delayed update took effect, and LUIS ALBERTO that the statement
    // after it ran. The list must hold exactly these two users.
    EXPECT_EQ(PrimeraColumna(m_datos.BDActual, QStringLiteral("SELECT NOMBRE FROM USUARIOS ORDER BY USUID")),
              (QStringList{QStringLiteral("ANA MARIA"), QStringLiteral("LUIS ALBERTO")}));
}

} // namespace
