// The printing functions of the custom events: the text print handed to print programs written by
// the tests, and reports over the work areas and a dBase query, read back from their previews.
#include "tests/support/EventoPrueba.h"
#include "tests/support/ServidorCups.h"
#include "tests/support/TablaDbf.h"
#include "tests/support/VistaPdf.h"

#include "platform/script/Errors.h"
#include "platform/text/Win1252.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <signal.h>

namespace {

using testsupport::ServidorCups;

// The double that starts the programs it is asked to, as the program does, besides recording them;
// the previews are read back as VistaPdf does. What it started is ended by its process id at the
// end of the test.
class Ejecutora : public VistaPdf {
public:
    using VistaPdf::VistaPdf;
    // Only programs started through launch are listed here, as run waits for its own. The result
    // of kill is ignored because a program may have ended already.
    ~Ejecutora() override {
        for (qint64 pid : m_procesos)
            ::kill(static_cast<pid_t>(pid), SIGKILL);
    }
    // Keeps the order in which the programs were requested and leaves out the other recorded
    // calls, such as messages.
    QList<interaction::Call> programas() const {
        QList<interaction::Call> lista;
        for (const interaction::Call& c : calls())
            if (c.kind == interaction::Call::Kind::Program)
                lista << c;
        return lista;
    }

protected:
    // The base class is called first, so a program that then fails to start has still been passed
    // to the recording.
    void launch(const QString& program, const QStringList& arguments) override {
        VistaPdf::launch(program, arguments);
        qint64 pid = 0;
        // The process id is stored only after a successful start, otherwise the destructor would
        // send a signal to an id that was never given.
        if (!QProcess::startDetached(program, arguments, {}, &pid))
            throw interaction::StartError(program);
        m_procesos << pid;
    }
    // The result of the base class is discarded; what the caller gets is the outcome of really
    // running the program.
    std::optional<int> run(const QString& program, const QStringList& arguments, int timeoutMs) override {
        VistaPdf::run(program, arguments, timeoutMs);
        return interaction::runToEnd(program, arguments, timeoutMs);
    }

private:
    QList<qint64> m_procesos;
};

// The print programs: each gets the file, "1", the printer and the work folder (ending with "/").
const char* const kResponde = "#!/bin/sh\n"
                              "printf '%s\\n' \"$@\" > \"$4argumentos.txt\"\n"
                              "cp \"$1\" \"$4Tempo.txt\"\n"
                              ": > \"$4fin.txt\"\n";
// For the first second neither the output nor the end file exists, so a caller that looked too
// early would find nothing.
const char* const kRespondeTarde = "#!/bin/sh\n"
                                   "sleep 1\n"
                                   "cp \"$1\" \"$4Tempo.txt\"\n"
                                   ": > \"$4fin.txt\"\n";
// Reports a failure by leaving ERRGEN.txt, without an end file or output.
const char* const kFallaYa = "#!/bin/sh\n: > \"$4ERRGEN.txt\"\n";
const char* const kFallaTarde = "#!/bin/sh\nsleep 1\n: > \"$4ERRGEN.txt\"\n";
// It leaves its end file at once and its failure only later, before it ends.
const char* const kFinYFalla = "#!/bin/sh\n: > \"$4fin.txt\"\nsleep 1\n: > \"$4ERRGEN.txt\"\n";
// Ends with an exit code of 3 and leaves no file at all, neither for success nor for failure.
const char* const kSinRespuesta = "#!/bin/sh\nexit 3\n";
// It writes its process number and never ends.
const char* const kNoTermina = "#!/bin/sh\necho $$ > \"$4pid.txt\"\nexec sleep 30\n";

// The lines are written only if Zarn_PR_IniciarImp answers true. Zarn_PR_FinImp comes last, after
// the text and each of the style marks.
const QString kTexto = QStringLiteral("if Zarn_PR_IniciarImp then begin\n"
                                      "    Zarn_PR_N(3, 10, 'TOTAL');\n"
                                      "    Zarn_PR_enfa; Zarn_PR_N(4, 1, 'DIJO \"SÍ\"'); Zarn_PR_noenfa;\n"
                                      "    Zarn_PR_conden; Zarn_PR_normal; Zarn_PR_Extend; Zarn_PR_NoExtend;\n"
                                      "    Zarn_PR_FinImp;\n"
                                      "  end;");
// The text file expected from kTexto: each Zarn_PR_N becomes row, column and quoted text, each
// mark becomes a call such as pr_enfa(), and lines end in CR LF. The quotes inside the text are
// not doubled, and "Í" is the single byte CD of Windows-1252.
const QByteArray kLineas = "3,10,\"TOTAL\"\r\npr_enfa()\r\n4,1,\"DIJO \"S\xCD\"\"\r\npr_noenfa()\r\n"
                           "pr_conden()\r\npr_normal()\r\npr_Extend()\r\npr_NoExtend()\r\n";

// How long the print program is waited for: room for a loaded machine.
constexpr int kEspera = 30000;

class ImpresionScript : public EventoPrueba {
protected:
    void SetUp() override {
        EventoPrueba::SetUp();
        // The closing slash is required, because the print programs join the folder and a file
        // name directly, as in "$4fin.txt".
        m_trabajo = m_folder.file(QStringLiteral("usuario")) + u'/';
        ASSERT_TRUE(QDir().mkpath(m_trabajo));
        m_global.RutaUsuario = m_trabajo;
        // A generous default that the failure test replaces with 1500 for the programs that do not
        // end.
        m_global.EsperaImpresion = kEspera;
    }
    // Writes the shell script over the one of an earlier case. It is closed before it can be
    // started, so that its text is on disk and the system does not refuse to execute a file still
    // open for writing. The name defaults to lower case although the program looks for GENPRN.
    void programa(const char* texto, const QString& nombre = QStringLiteral("genprn")) {
        QFile f(m_folder.file(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // A missing file gives "(no existe)" and an empty one gives no bytes, so a test can tell the
    // two apart.
    QByteArray leer(const QString& nombre) const {
        QFile f(m_trabajo + nombre);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no existe)");
    }
    // Leaves an empty file, which is enough for files whose mere presence is the signal.
    void crear(const QString& nombre) const {
        QFile f(m_trabajo + nombre);
        f.open(QIODevice::WriteOnly);
    }
    QString texto(const QString& cuerpo) { return correr(cuerpo); }

    QString m_trabajo;
    // m_folder belongs to the base class and therefore exists by the time this path is built from
    // it.
    Ejecutora m_ejecutora{m_folder.file(QStringLiteral("vista.pdf"))};
    // Declared after m_ejecutora so that the scope ends before the service it refers to is
    // destroyed.
    interaction::ScopedService m_alcance{m_ejecutora};
};

// The print program is waited for to its end, however late it answers.
TEST_F(ImpresionScript, TheTextFileGoesToThePrintProgramAndItsOutputToAPrinterShare) {
    ServidorCups& cups = ServidorCups::instancia();
    const struct {
        const char* caso;
        const char* programa;
    } casos[] = {{"it answers at once", kResponde}, {"it answers a second later", kRespondeTarde}};
    // A printer share: its last part, Textos, is the name of the queue where the output is
    // expected.
    m_global.ProgramaTexto = QStringLiteral("\\\\PC-CAJA\\Textos");
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Set up again on each turn, because the bytes received are compared with a single copy of
        // the text both times.
        cups.cola(QStringLiteral("Textos"));
        // Clears the calls of the previous turn, without which the program count and the progress
        // list below would add up.
        m_ejecutora.clearCalls();
        programa(c.programa);
        texto(kTexto);
        EXPECT_TRUE(m_ejecutora.messageTexts().isEmpty()) << m_ejecutora.messageTexts().join(u'\n').toStdString();
        EXPECT_EQ(leer(QStringLiteral("FteRep.txt")), kLineas) << "the text unchanged, its quotes included";
        // An assertion, since the checks after it read the first element.
        ASSERT_EQ(m_ejecutora.programas().size(), 1);
        EXPECT_EQ(m_ejecutora.programas().at(0).name, m_folder.file(QStringLiteral("genprn")))
            << "found without regard to case";
        EXPECT_TRUE(m_ejecutora.programas().at(0).waited);
        EXPECT_EQ(m_ejecutora.progress(),
                  (QStringList{QStringLiteral("progress \"Procesando Reporte\" \"Un momento por favor...\" 0/1"),
                               QStringLiteral("progress hidden")}));
        EXPECT_EQ(cups.recibido(QStringLiteral("Textos")), kLineas) << "Tempo.txt copied to the share";
    }
    // Only kResponde writes this file, so it dates from the first turn and is still there after
    // the second. It holds the four arguments one per line: the text file, "1", the printer and
    // the work folder.
    EXPECT_EQ(leer(QStringLiteral("argumentos.txt")),
              (m_trabajo + QStringLiteral("FteRep.txt\n1\n\\\\PC-CAJA\\Textos\n") + m_trabajo + u'\n').toUtf8());
}

// With a port name the output stays in Tempo.txt, where the print program left it, and no message
// appears.
TEST_F(ImpresionScript, APortSettingMakesNoCopy) {
    programa(kResponde, QStringLiteral("GENPRN"));
    m_global.ProgramaTexto = QStringLiteral("LPT1");
    texto(kTexto);
    EXPECT_TRUE(m_ejecutora.messageTexts().isEmpty()) << "a copy to the missing port would have been reported";
    EXPECT_EQ(leer(QStringLiteral("Tempo.txt")), kLineas);
}

// The answer is read once the print program has ended: a failure it tells late is its failure,
// not a lost wait; one that does not end within the wait is stopped.
TEST_F(ImpresionScript, EachFailureOfThePrintProgramIsToldAndStops) {
    const QString agotado = QStringLiteral("La impresora No responde. Se agotó el Tiempo de Espera");
    const QString falla = QStringLiteral("La impresora No responde.");
    // Each row pairs a print program with the one message it must cause. In the third, fin.txt
    // appears a second before ERRGEN.txt and the result must still be the failure, so the end file
    // alone cannot settle the outcome while the program runs. The last two sleep for 30 seconds,
    // well beyond their wait of 1500 milliseconds.
    const struct {
        const char* caso;
        const char* programa;
        const char* previo; // a file left in the work folder before the print
        QString mensaje;
        int espera;
    } casos[] = {
        {"fails at once", kFallaYa, "", falla, kEspera},
        {"fails a second later", kFallaTarde, "", falla, kEspera},
        {"leaves its end file, then fails", kFinYFalla, "", falla, kEspera},
        {"ends without an answer", kSinRespuesta, "",
         QStringLiteral("La impresora No responde. El programa de impresión ") +
             m_folder.file(QStringLiteral("genprn")) + QStringLiteral(" terminó sin dar respuesta."),
         kEspera},
        {"never ends", kNoTermina, "", agotado, 1500},
        {"never ends, with an end file of an earlier job left", kNoTermina, "FIN.TXT", agotado, 1500},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        m_ejecutora.clearCalls();
        // Files from the previous case would otherwise decide this one. Both spellings of the end
        // file are removed because they are different files where the file system distinguishes
        // case.
        for (const char* viejo : {"ERRGEN.txt", "FIN.TXT", "fin.txt", "pid.txt"})
            QFile::remove(m_trabajo + QLatin1String(viejo));
        programa(c.programa);
        // An empty string means that no earlier file is planted.
        if (*c.previo)
            crear(QLatin1String(c.previo));
        m_global.EsperaImpresion = c.espera;
        texto(kTexto);
        EXPECT_EQ(m_ejecutora.messageTexts(), QStringList{c.mensaje});
        ASSERT_FALSE(m_ejecutora.messages().empty());
        EXPECT_EQ(m_ejecutora.messages().at(0).kind, interaction::MessageKind::Error);
        EXPECT_EQ(m_ejecutora.programas().size(), 1);
        EXPECT_EQ(m_ejecutora.progress(),
                  (QStringList{QStringLiteral("progress \"Procesando Reporte\" \"Un momento por favor...\" 0/1"),
                               QStringLiteral("progress hidden")}));
        // Tells most in the last case, where FIN.TXT was planted in upper case: the print has to
        // clear it away whatever its case, or it could pass for an answer to the new job.
        EXPECT_FALSE(QFile::exists(m_trabajo + QStringLiteral("FIN.TXT")));
        // Only kNoTermina leaves this file. Its shell replaces itself with sleep through exec,
        // which keeps the process number, so the number written is that of the program still
        // sleeping.
        const QByteArray pid = leer(QStringLiteral("pid.txt"));
        if (pid != "(no existe)") {
            // Signal 0 delivers nothing and only asks whether the process exists, so a result
            // other than 0 means that it is gone.
            EXPECT_NE(::kill(static_cast<pid_t>(pid.trimmed().toLongLong()), 0), 0) << "the program was stopped";
        }
    }
}

TEST_F(ImpresionScript, HandOffFilesThatCannotBeDeletedStopBeforeTheProgramStarts) {
    programa(kResponde);
    // The ending shared by the messages for the end file and the error file; the one for tempo.txt
    // has its own text.
    const QString anterior = QStringLiteral("\n\nPosiblemente se está procesando un Reporte Anterior\n"
                                            "Por Favor espere un momento y vuelva a Intentarlo");
    const struct {
        const char* archivo;
        QString mensaje;
        interaction::MessageKind caja;
    } casos[] = {
        {"Fin.txt", QStringLiteral("No se puede Borrar Archivo Fin.txt") + anterior, interaction::MessageKind::Warning},
        {"ERRGEN.TXT",
         QStringLiteral("No se puede Borrar Archivo ") + m_trabajo + QStringLiteral("ErrGen.txt") + anterior,
         interaction::MessageKind::Warning},
        {"Tempo.txt",
         QStringLiteral("Advertencia de Impresión. No puede Borrar ") + m_trabajo +
             QStringLiteral("tempo.txt\n\nReinicie el Equipo y Configure el puerto de la Impresora con Trabajos de "
                            "Impresión MS-DOS en Cola y Activar Cola de Impresión"),
         interaction::MessageKind::Error},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.archivo);
        m_ejecutora.clearCalls();
        const QString ocupado = m_trabajo + QLatin1String(c.archivo);
        // A folder with another folder inside takes the place of the file. Deleting it as a file
        // fails, and so would removing it as an empty folder, so the obstacle holds whatever the
        // user's rights.
        ASSERT_TRUE(QDir().mkpath(ocupado + QStringLiteral("/ocupado")));
        texto(kTexto);
        EXPECT_EQ(m_ejecutora.messageTexts(), QStringList{c.mensaje});
        EXPECT_EQ(m_ejecutora.messages().at(0).kind, c.caja);
        // The check comes before the start: a program launched with these files in place could be
        // judged by an old answer.
        EXPECT_TRUE(m_ejecutora.programas().isEmpty());
        // Each case must meet its own obstacle only; one left behind could stop the next case with
        // the wrong message.
        ASSERT_TRUE(QDir(ocupado).removeRecursively());
    }
}

// No print program is written in this test, so the first event fails when it tries to start one.
TEST_F(ImpresionScript, WithoutThePrintProgramOrTheOpenFileTheEventIsStopped) {
    texto(kTexto);
    EXPECT_EQ(m_ejecutora.messageTexts(), QStringList{QStringLiteral("No se puede ejecutar el programa ") +
                                                      m_folder.file(QStringLiteral("GENPRN"))});
    // The first event had opened FteRep.txt. This one writes a line without Zarn_PR_IniciarImp,
    // and the error shows that the file does not stay open from one event to the next.
    evento(QStringLiteral("SINABRIR"), QStringLiteral("begin Zarn_PR_N(1, 1, 'X'); end."));
    try {
        // Called directly on m_global so that the script error can be caught here and its message
        // read.
        m_global.EjecutarEvento(QStringLiteral("SINABRIR"));
        ADD_FAILURE() << "a line without the file written";
    } catch (const script::RuntimeError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("El archivo FteRep.txt no está abierto"));
    }
}

// The text the installation's own text printer makes of kTexto: rows and columns from 0, the
// marks passed over, the page ended with a form feed, the bytes WIN1252.
const QByteArray kImpreso = "\r\n\r\n\r\n          TOTAL\r\n DIJO \"S\xCD\"\r\n\f";

class TextoInstalado : public ImpresionScript {
protected:
    void SetUp() override {
        ImpresionScript::SetUp();
        const QString destino = m_folder.file(QStringLiteral("GENPRN"));
        // The copy fails if the destination exists, which cannot happen in the new folder of each
        // test. It takes the name GENPRN, so the inherited tests' shell scripts are replaced by
        // the real program.
        ASSERT_TRUE(QFile::copy(QStringLiteral(BIENOR_GENPRN), destino));
        QFile(destino).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The print server is obtained from instancia() and not created by the fixture, so queues
        // left by other tests are removed first. Textos is then the only one, and a name such as
        // NoExiste is really missing.
        m_cups.borrarColas();
        m_cups.cola(QStringLiteral("Textos"));
    }
    ServidorCups& m_cups = ServidorCups::instancia();
};

// Row 3 and column 10 of the first line become three line ends and ten spaces before TOTAL; row 4
// and column 1 become one more line end and a single space. The same bytes must arrive whether the
// setting names a queue or a share.
TEST_F(TextoInstalado, TheTextGoesToAQueueOrAShareAndFinIsLeft) {
    const struct {
        const char* caso;
        QString impresora;
        QByteArray tempo; // what Tempo.txt holds after the print
    } casos[] = {
        {"a queue of the spooler", QStringLiteral("Textos"), "(no existe)"},
        {"a printer share: its text left for the program's copy", QStringLiteral("\\\\PC-CAJA\\Textos"), kImpreso},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        m_ejecutora.clearCalls();
        m_global.ProgramaTexto = c.impresora;
        texto(kTexto);
        EXPECT_TRUE(m_ejecutora.messageTexts().isEmpty()) << m_ejecutora.messageTexts().join(u'\n').toStdString();
        EXPECT_EQ(m_cups.recibido(QStringLiteral("Textos")), kImpreso) << "one job, printed once";
        // Present but empty: a missing file would read as "(no existe)".
        EXPECT_EQ(leer(QStringLiteral("Fin.txt")), QByteArray());
        EXPECT_EQ(leer(QStringLiteral("ERRGEN.txt")), QByteArray("(no existe)"));
        // For a queue no Tempo.txt is left, so there is nothing to copy; for a share it holds the
        // text that is then copied.
        EXPECT_EQ(leer(QStringLiteral("Tempo.txt")), c.tempo);
        // Prepares the queue for the next case, whose bytes are again compared with one job.
        m_cups.cola(QStringLiteral("Textos"));
    }
}

// The script shows the same short message for all three settings, and the precise reason is found
// only in ERRGEN.txt, in Windows-1252 and ended with CR LF. Neither an end file nor output may be
// left beside it.
TEST_F(TextoInstalado, AMissingPrinterLeavesTheReasonAndTheScriptIsTold) {
    const struct {
        QString impresora;
        QString motivo;
    } casos[] = {
        {QStringLiteral("NoExiste"),
         QStringLiteral("La impresora \"NoExiste\" no existe en el servidor de impresión.")},
        {QStringLiteral("\\\\PC-CAJA\\NoExiste"),
         QStringLiteral("La impresora compartida \\\\PC-CAJA\\NoExiste no existe en el servidor de impresión.")},
        {QString(), QStringLiteral("No hay una impresora de texto configurada.")},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.impresora.toStdString());
        m_ejecutora.clearCalls();
        m_global.ProgramaTexto = c.impresora;
        texto(kTexto);
        EXPECT_EQ(m_ejecutora.messageTexts(), QStringList{QStringLiteral("La impresora No responde.")});
        EXPECT_EQ(leer(QStringLiteral("ERRGEN.txt")), text::toWin1252(c.motivo) + "\r\n");
        EXPECT_EQ(leer(QStringLiteral("Fin.txt")), QByteArray("(no existe)"));
        EXPECT_EQ(leer(QStringLiteral("Tempo.txt")), QByteArray("(no existe)"));
    }
    // Textos still exists throughout, so an empty queue shows that a wrong or empty setting does
    // not fall back on another printer.
    EXPECT_EQ(m_cups.recibido(QStringLiteral("Textos")), QByteArray()) << "nothing printed elsewhere";
}

// --- reports ---

QByteArray Disposicion(const char* titulo, const char* fila) {
    // A layout with one title and one band repeated for each row of the dataset called Data. Both
    // texts are inserted without escaping, so callers have to pass text that is valid inside XML.
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><report format=\"bienor-report\" version=\"1\" "
                      "name=\"Script\"><page paper=\"A4\"/><title height=\"6\"><text x=\"0\" y=\"0\" width=\"150\" "
                      "height=\"5\">") +
           titulo +
           "</text></title><master dataset=\"Data\" height=\"6\"><text x=\"0\" y=\"0\" width=\"150\" height=\"5\">" +
           fila + "</text></master></report>";
}

class ReporteScript : public ImpresionScript {
protected:
    void SetUp() override {
        ImpresionScript::SetUp();
        // Leaves exactly two known zones, whatever the template database brought with it, so the
        // expected rows can be written out in full.
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM ZONAS"));
        for (const char* fila : {"(1, 'Z1', 'NORTE')", "(2, 'Z2', 'SUR')"})
            m_datos.BDActual.execute(QStringLiteral("INSERT INTO ZONAS (ZONAID, CODIGO, NOMBRE) VALUES ") +
                                     QLatin1String(fila));
        disposicion(QStringLiteral("Zonas.fr3"), "ZONAS DEL PROGRAMA");
    }
    void disposicion(const QString& ruta, const char* titulo) {
        // Needed for layouts in a subfolder, such as Especificos/ZONAS.FR3, since opening a file
        // does not create its folder.
        QDir().mkpath(QFileInfo(m_folder.file(ruta)).path());
        QFile f(m_folder.file(ruta));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The word FILA marks the lines that filas later picks out of the printed page. The file
        // is closed, and its text written out, when f goes out of scope.
        f.write(Disposicion(titulo, "FILA [Data.CODIGO] [Data.NOMBRE]"));
    }
    // The rows printed, one per line, simplified.
    QStringList filas(const QString& pagina) const {
        // Title and blank lines are left out, and runs of spaces between columns shrink to one, so
        // the result does not depend on the page layout.
        QStringList lineas;
        for (const QString& l : pagina.split(u'\n'))
            if (l.contains(QStringLiteral("FILA")))
                lineas << l.simplified();
        return lineas;
    }
};

TEST_F(ReporteScript, ReportsOverAreaFiveAreaSixAndADbaseQuery) {
    const QString carpeta = m_folder.file(QStringLiteral("viejo"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    using testsupport::CampoDbf;
    // Three articles for the dBase case, whose query leaves out A2 and so must print A1 and A3.
    testsupport::EscribirDbf(carpeta + QStringLiteral("/ARTIC.DBF"), "LDID/87",
                             {{"CODIGO", FTString, 4}, {"NOMBRE", FTString, 12}},
                             {{"A1", "MESA"}, {"A2", "SILLA"}, {"A3", "ARCHIVADOR"}});
    // Each row fills its data in a different way before showing the same layout. In area 5 the
    // descending order puts Z2 before Z1. In area 6 the edit falls on Z1, the first row of the
    // query, and the appended Z9 is printed last although it was never sent to the database.
    const struct {
        const char* caso;
        const char* cuerpo;
        QStringList filas;
    } casos[] = {
        {"area 5 with its statement as written",
         "Zarn_PR_SQLReporte('select codigo, nombre from zonas where nombre = ''SUR'' or codigo = ''Z1'' order by "
         "codigo desc'); Zarn_PR_Reporte('zonas.fr3');",
         {QStringLiteral("FILA Z2 SUR"), QStringLiteral("FILA Z1 NORTE")}},
        {"area 6 with a row edited and one added in memory",
         "Zarn_BD_sql(6, 'select codigo, nombre from zonas order by codigo');\n"
         "  Zarn_BD_Edit(6); Zarn_BD_AsignaCampo(6, 'NOMBRE', 'CAMBIADO'); Zarn_BD_Post(6);\n"
         "  Zarn_BD_Append(6); Zarn_BD_AsignaCampo(6, 'CODIGO', 'Z9'); Zarn_BD_AsignaCampo(6, 'NOMBRE', 'NUEVO');\n"
         "  Zarn_BD_Post(6); Zarn_PR_Reportetabla('Zonas.fr3', True);",
         {QStringLiteral("FILA Z1 CAMBIADO"), QStringLiteral("FILA Z2 SUR"), QStringLiteral("FILA Z9 NUEVO")}},
        {"a dBase query of its own",
         "Zarn_PR_SQLReporteDBF('SELECT codigo, nombre FROM artic WHERE codigo <> ''A2'' ORDER BY codigo', "
         "'viejo'); Zarn_PR_ReporteDBF('Zonas.fr3');",
         {QStringLiteral("FILA A1 MESA"), QStringLiteral("FILA A3 ARCHIVADOR")}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Cleared on each turn so that one preview per case can be required.
        m_ejecutora.m_textos.clear();
        texto(QString::fromUtf8(c.cuerpo));
        EXPECT_TRUE(m_ejecutora.messageTexts().isEmpty());
        ASSERT_EQ(m_ejecutora.m_textos.size(), 1);
        EXPECT_TRUE(m_ejecutora.m_textos.at(0).contains(QStringLiteral("ZONAS DEL PROGRAMA")));
        EXPECT_EQ(filas(m_ejecutora.m_textos.at(0)), c.filas);
    }
    EXPECT_EQ(PrimeraColumna(m_datos.BDActual, QStringLiteral("SELECT TRIM(NOMBRE) FROM ZONAS ORDER BY ZONAID")),
              (QStringList{QStringLiteral("NORTE"), QStringLiteral("SUR")}))
        << "the edits of area 6 stay in memory";
}

TEST_F(ReporteScript, TheSpecificsLayoutIsPreferredAndAMissingOneEndsTheEvent) {
    // Both layouts now exist with different titles, so the printed title tells which one was
    // chosen. The name differs in case from the one the script asks for.
    disposicion(QStringLiteral("Especificos/ZONAS.FR3"), "ZONAS DE LA INSTALACION");
    texto(QStringLiteral("Zarn_PR_SQLReporte('select codigo, nombre from zonas'); Zarn_PR_Reporte('Zonas.fr3');"));
    ASSERT_EQ(m_ejecutora.m_textos.size(), 1);
    EXPECT_TRUE(m_ejecutora.m_textos.at(0).contains(QStringLiteral("ZONAS DE LA INSTALACION")));

    // Without this the preview of the first report would still be there for the final check.
    m_ejecutora.m_textos.clear();
    evento(QStringLiteral("FALTA"), QStringLiteral("begin Zarn_PR_SQLReporte('select codigo from zonas');\n"
                                                   "  Zarn_PR_Reporte('NoEsta.fr3');\n"
                                                   "  Zarn_GE_Retorna('siguio'); end."));
    // A known answer before the run: had the script continued past the missing layout, it would
    // have become "siguio".
    m_global.Retorno = QStringLiteral("S");
    // The end of the event reaches the caller as an exception, after the warning has been shown to
    // the user.
    EXPECT_THROW(m_global.EjecutarEvento(QStringLiteral("FALTA")), script::Abort);
    EXPECT_EQ(m_ejecutora.messageTexts(), QStringList{QStringLiteral("No se encuentra el archivo NoEsta.fr3")});
    EXPECT_EQ(m_ejecutora.messages().at(0).kind, interaction::MessageKind::Warning);
    EXPECT_EQ(m_global.Retorno, QStringLiteral("S")) << "the event ended at the missing layout";
    EXPECT_TRUE(m_ejecutora.m_textos.isEmpty());
}

// Each report names the function that should have supplied its statement, in the order of the
// calls. Neither message stops the event, so two previews are still shown, and the first lacks
// even the title of the layout.
TEST_F(ReporteScript, AReportWithoutItsStatementSaysSoAndShowsAnEmptyPreview) {
    texto(QStringLiteral("Zarn_PR_Reporte('Zonas.fr3'); Zarn_PR_ReporteDBF('Zonas.fr3');"));
    EXPECT_EQ(m_ejecutora.messageTexts(),
              (QStringList{QStringLiteral("Zarn_PR_SQLReporte no tiene asignada ninguna consulta Zonas.fr3"),
                           QStringLiteral("Zarn_PR_SQLReporteDBF no tiene asignada ninguna consulta Zonas.fr3")}));
    ASSERT_EQ(m_ejecutora.m_textos.size(), 2);
    EXPECT_FALSE(m_ejecutora.m_textos.at(0).contains(QStringLiteral("ZONAS")));
}

TEST_F(ReporteScript, ADirectPrintGoesToTheDefaultPrinterAndLaterPreviewsStayPreviews) {
    ServidorCups& cups = ServidorCups::instancia();
    cups.cola(QStringLiteral("Reportes"));
    // The script names no printer for the direct print, so the job is expected in the queue made
    // the default here.
    cups.predeterminada(QStringLiteral("Reportes"));
    // The second argument chooses the way out: False prints directly and True opens a preview.
    // Calling them in this order shows that the first choice does not carry over to the next
    // report.
    texto(QStringLiteral("Zarn_BD_sql(6, 'select codigo, nombre from zonas order by codigo');\n"
                         "  Zarn_PR_Reportetabla('Zonas.fr3', False); Zarn_PR_Reportetabla('Zonas.fr3', True);"));
    EXPECT_TRUE(m_ejecutora.messageTexts().isEmpty()) << m_ejecutora.messageTexts().join(u'\n').toStdString();
    EXPECT_EQ(m_ejecutora.m_textos.size(), 1) << "the direct print shows no preview, the next call does";
    // The bytes of the job are saved as a PDF and turned back into text, so the printed rows can
    // be checked like those of a preview.
    const QByteArray impreso = cups.recibido(QStringLiteral("Reportes"));
    const QString pdf = m_folder.file(QStringLiteral("impreso.pdf"));
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(impreso);
    // Closed before the external reader starts, so that it finds the whole document on disk.
    f.close();
    QProcess lector;
    // The final "-" sends the text to standard output, from where it is read below.
    lector.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(lector.waitForFinished(60000));
    EXPECT_EQ(filas(QString::fromUtf8(lector.readAllStandardOutput())),
              (QStringList{QStringLiteral("FILA Z1 NORTE"), QStringLiteral("FILA Z2 SUR")}));
}

TEST_F(ReporteScript, ReportParametersOneToFiftyAreStoredAndOthersIgnored) {
    // Tries both ends of the accepted range, 1 and 50, and the values just outside it, 0 and 51,
    // besides a negative one. The event must run through all five calls.
    texto(QStringLiteral("Zarn_PR_ParRep(0, 'CARPETA'); Zarn_PR_ParRep(1, 'uno'); Zarn_PR_ParRep(50, 'cincuenta');\n"
                         "  Zarn_PR_ParRep(51, 'no'); Zarn_PR_ParRep(-1, 'no');"));
    EXPECT_EQ(m_global.ParametroReporte(0), QString()) << "parameter 0 is never set by a script";
    EXPECT_EQ(m_global.ParametroReporte(1), QStringLiteral("uno"));
    EXPECT_EQ(m_global.ParametroReporte(50), QStringLiteral("cincuenta"));
    // Indexes 0 to 50 make 51 places; the attempt with 51 must not have made the list longer.
    EXPECT_EQ(m_global.ParRep.size(), 51);
}

} // namespace
