/*
 * These tests start real child processes through WidgetService, used by way of the Service
 * interface, and look at what comes back: the arguments a child received, its exit code, or the
 * StartError raised when it cannot start. Which program serves a role is decided by an
 * ExternalPrograms value, built by hand or read from settings and handed over with setPrograms
 * before anything is opened. The recorder script and its caller meet through an environment
 * variable and a file. That variable and PATH belong to the whole test process, so the order of
 * setting, starting and restoring them matters.
 */
#include "platform/interaction/Programs.h"
#include "platform/interaction/qt/WidgetService.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QThread>

#include <functional>
#include <optional>

using namespace interaction;

namespace {

// A program that writes the arguments it was given, each ended by a NUL, to the file named by
// BIENOR_ARGS_OUT (written aside and renamed, so that a reader never sees half of it).
class ArgumentRecorder {
public:
    // The space in the script's name is part of the test: a program path that was split at blanks
    // on its way to the child would not start.
    ArgumentRecorder() : m_script(m_folder.file(QStringLiteral("graba argumentos.sh"))) {
        QFile script(m_script);
        script.open(QIODevice::WriteOnly);
        // The first command creates the file even when there are no arguments, so an empty list
        // still produces an answer. NUL is the one character an argument can never hold, so empty
        // arguments and ones with blanks or line breaks stay distinct.
        script.write("#!/bin/sh\n"
                     ": > \"$BIENOR_ARGS_OUT.tmp\"\n"
                     "for a in \"$@\"; do printf '%s\\0' \"$a\" >> \"$BIENOR_ARGS_OUT.tmp\"; done\n"
                     "mv \"$BIENOR_ARGS_OUT.tmp\" \"$BIENOR_ARGS_OUT\"\n");
        // The file has to be closed before it is run: Linux refuses to execute a file that is
        // still open for writing.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    const QString& program() const { return m_script; }

    // Runs start, then waits for the program to write what it got.
    QStringList argumentsOf(const std::function<void()>& start) {
        // A new name per run, since the wait below only looks for existence: with a fixed name the
        // second run would find the first run's file and read stale arguments.
        const QString out = m_folder.file(QStringLiteral("argumentos-%1").arg(++m_runs));
        // Set before start is called, because a child gets its copy of the environment at the
        // moment it is started.
        qputenv("BIENOR_ARGS_OUT", out.toLocal8Bit());
        start();
        // A detached start returns at once, so the file is polled for, up to ten seconds. A
        // program run to its end has normally written it already and costs no wait.
        QDeadlineTimer deadline(10000);
        while (!QFile::exists(out) && !deadline.hasExpired())
            QThread::msleep(10);
        QFile file(out);
        if (!file.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "the program did not run";
            return {};
        }
        QStringList arguments;
        // Each argument ends in NUL, so "a", "b" arrives as a\0b\0 and splits into "a", "b" and
        // one empty rest. An empty file splits into just that rest, which leaves an empty list
        // once it is removed.
        for (const QByteArray& argument : file.readAll().split('\0'))
            arguments.append(QString::fromLocal8Bit(argument));
        arguments.removeLast(); // after the last NUL
        return arguments;
    }

private:
    // Must stay declared before m_script: members are initialised in this order and the script's
    // path is asked of the folder.
    testsupport::TempFolder m_folder;
    QString m_script;
    int m_runs = 0;
};

// Each entry would change if a shell or a joined command line came between: blanks, both kinds of
// quotes, variables and command substitution, a wildcard, backslashes and letters outside ASCII.
// The null string in the middle would simply vanish, shifting those after it.
const QStringList kAwkward{QStringLiteral("Copia Aut. ACTIVOS-20240131-0915.ZIP"),
                           QStringLiteral("comillas \"dobles\" y 'simples'"),
                           QStringLiteral("$HOME `id` ; rm -rf / && echo"),
                           QStringLiteral("*.GDB"),
                           QString(),
                           QStringLiteral("C:\\Datos Zarn\\ACTIVOS.gdb"),
                           QStringLiteral("añadidura ñandú")};

TEST(ProgramsTest, EveryWayOfStartingPassesTheArgumentsVerbatim) {
    ArgumentRecorder recorder;
    WidgetService widgets;
    Service& service = widgets;
    ExternalPrograms programs;
    // Browser gets the recorder itself, while TextEditor is left unset, so the third case below
    // reaches the recorder by way of the opener.
    programs.setProgram(ProgramRole::Browser, recorder.program());
    programs.setOpener(recorder.program());
    service.setPrograms(programs);

    struct Case {
        const char* name;
        std::function<void()> start;
        QStringList expected;
    };
    const QString file = QStringLiteral("/tmp/Mis Documentos/advertencias \"nuevas\".log");
    const Case cases[] = {
        {"program", [&] { service.startProgram(recorder.program(), kAwkward); }, kAwkward},
        {"role", [&] { service.startRole(ProgramRole::Browser, kAwkward); }, kAwkward},
        {"file with a role that has no program", [&] { service.open(ProgramRole::TextEditor, file); }, {file}},
        {"file with the opener", [&] { service.open(file); }, {file}},
        {"bare start", [&] { startDetached(recorder.program(), kAwkward); }, kAwkward},
        {"run to its end", [&] { EXPECT_EQ(service.runProgram(recorder.program(), kAwkward, 10000), 0); }, kAwkward},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The start function is passed on uncalled, so that argumentsOf can set the output
        // variable first.
        EXPECT_EQ(recorder.argumentsOf(c.start), c.expected);
    }
}

TEST(ProgramsTest, AProgramThatCannotStartIsAnError) {
    WidgetService widgets;
    Service& service = widgets;
    try {
        service.startProgram(QStringLiteral("/no/existe/winzip32"), {QStringLiteral("-a")});
        FAIL() << "no error";
    } catch (const StartError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("No se puede ejecutar el programa /no/existe/winzip32"));
    }
    // When a file is opened, the error names both the file and the program that failed, unlike the
    // plain start above.
    ExternalPrograms programas;
    programas.setOpener(QStringLiteral("/no/existe/lector"));
    service.setPrograms(programas);
    try {
        service.open(QStringLiteral("/tmp/Mi Informe.pdf"));
        FAIL() << "no error";
    } catch (const StartError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("No se pudo abrir el archivo /tmp/Mi Informe.pdf: no se puede ejecutar "
                                              "el programa /no/existe/lector"));
    }
}

// A program run to its end gives its exit code, -1 when it crashed; one still running at the time
// limit is stopped then and gives nothing; one that cannot start is an error.
TEST(ProgramsTest, AProgramRunToItsEndGivesItsExitCodeOrIsStoppedAtTheLimit) {
    WidgetService widgets;
    Service& service = widgets;
    const QString shell = QStringLiteral("/bin/sh");
    // In the third script the shell kills itself, which counts as a crash. In the last one exec
    // replaces the shell with sleep, so the process stopped at 300 ms is the sleeping one and no
    // child of it stays behind.
    const struct {
        const char* script;
        int limit;
        std::optional<int> exit;
    } cases[] = {
        {"exit 0", 10000, 0},
        {"exit 7", 10000, 7},
        {"kill -9 $$", 10000, -1},
        {"exec sleep 30", 300, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        QElapsedTimer reloj;
        reloj.start();
        EXPECT_EQ(service.runProgram(shell, {QStringLiteral("-c"), QLatin1String(c.script)}, c.limit), c.exit);
        // Five seconds lies well above the 300 ms limit and well below the 30 s sleep, so a wait
        // for the sleep's own end would show here.
        EXPECT_LT(reloj.elapsed(), 5000) << "not waited for past its limit";
    }
    try {
        service.runProgram(QStringLiteral("/no/existe/genprn"), {}, 1000);
        FAIL() << "no error";
    } catch (const StartError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("No se puede ejecutar el programa /no/existe/genprn"));
    }
}

// A calculator that is not set is the first usual one on the path; with none there, none starts.
TEST(ProgramsTest, TheCalculatorIsTheFirstUsualOneOnThePath) {
    testsupport::TempFolder folder;
    const QByteArray path = qgetenv("PATH");
    // With only the empty folder on the path, calculators installed on the machine cannot affect
    // the result.
    qputenv("PATH", folder.path().toLocal8Bit());
    EXPECT_EQ(ExternalPrograms().programFor(ProgramRole::Calculator), QString());
    // xcalc is created first and galculator is still the one expected, so the order of creation
    // does not decide.
    for (const QString& nombre : {QStringLiteral("xcalc"), QStringLiteral("galculator")}) {
        QFile programa(folder.file(nombre));
        programa.open(QIODevice::WriteOnly);
        programa.write("#!/bin/sh\n");
        programa.close();
        programa.setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    }
    EXPECT_EQ(ExternalPrograms().programFor(ProgramRole::Calculator), folder.file(QStringLiteral("galculator")));
    // Put back for the tests that follow in the same process. The checks above are EXPECTs, which
    // go on after a failure, so this line is still reached.
    qputenv("PATH", path);
}

TEST(ProgramsTest, ProgramsComeFromTheSettingsAndFilesOpenWithTheOpenerOtherwise) {
    testsupport::TempFolder folder;
    const QString path = folder.file(QStringLiteral("programas.ini"));
    {
        // The inner block ends the writer's life, and a QSettings writes its pending changes out
        // when destroyed, before the file is read below.
        QSettings settings(path, QSettings::IniFormat);
        // The blanks around this value are expected to be gone when it is read, and the empty PDF
        // reader below counts as not set.
        settings.setValue(QStringLiteral("Programas/EditorTexto"), QStringLiteral(" /usr/bin/mousepad "));
        settings.setValue(QStringLiteral("Programas/Calculadora"), QStringLiteral("galculator"));
        settings.setValue(QStringLiteral("Programas/LectorPDF"), QString());
    }
    QSettings settings(path, QSettings::IniFormat);
    ExternalPrograms programs = ExternalPrograms::fromSettings(settings);

    const std::pair<ProgramRole, QString> expected[] = {
        {ProgramRole::TextEditor, QStringLiteral("/usr/bin/mousepad")},
        {ProgramRole::Calculator, QStringLiteral("galculator")},
        {ProgramRole::PdfReader, QStringLiteral("xdg-open")},
        {ProgramRole::Browser, QStringLiteral("xdg-open")},
        {ProgramRole::Spreadsheet, QStringLiteral("xdg-open")},
        {ProgramRole::ImageViewer, QStringLiteral("xdg-open")},
    };
    for (const auto& [role, program] : expected) {
        SCOPED_TRACE(ExternalPrograms::settingKey(role).toStdString());
        EXPECT_EQ(programs.programFor(role), program);
    }
    // The opener is changed after loading and ImageViewer follows it, so a role without a program
    // must look the opener up when asked and not keep an earlier copy.
    programs.setOpener(QStringLiteral("/usr/bin/exo-open"));
    EXPECT_EQ(programs.programFor(ProgramRole::ImageViewer), QStringLiteral("/usr/bin/exo-open"));
}

} // namespace
