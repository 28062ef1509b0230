/*
 * The tests script a ScriptedService with answers, make it the current service and run code that
 * finds it through service(), as application code would. Answers are queued beforehand and used up
 * by the calls that need one, while the calls are recorded and compared afterwards as transcript
 * lines or as full requests. A question without a fitting answer throws UnexpectedCall. The same
 * tests cover putting services in place for a scope, refusing messages that carry foreign error
 * texts, and the arithmetic that spaces out progress repaints. The current service and the refused
 * messages are shared by the whole process, so tests have to put back or take what they leave
 * there.
 */
#include "platform/interaction/ScriptedService.h"
#include "platform/interaction/Progress.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace interaction;

namespace {

const QString kPregunta = QStringLiteral("Desea Eliminar los Registros Seleccionados?");

// Stands for a record rule: asks before it deletes and reports when it is done.
void purge(QStringList& rows) {
    // The rows are touched only after a Yes. If confirm throws, the function is left here too,
    // with the rows as they were.
    if (!service().confirm(kPregunta, Button::No))
        return;
    rows.clear();
    service().information(QStringLiteral("Proceso Terminado"));
}

// The double is declared before the scope that makes it current, so destruction runs the other way
// round: the former service is put back while the double still exists.
class ScriptedServiceTest : public ::testing::Test {
protected:
    ScriptedService m_double;
    ScopedService m_current{m_double};
};

TEST_F(ScriptedServiceTest, OnlyYesLetsAConfirmedOperationGoOn) {
    struct Case {
        Result answer;
        QStringList rowsAfter;
        QStringList transcript;
    };
    // A question is recorded with its kind, its buttons in brackets, the default and then the
    // text, so a changed default also shows up as a changed transcript.
    const QString asked = QStringLiteral("confirmation [Yes No] default No: ") + kPregunta;
    const Case cases[] = {
        {Result::No, {QStringLiteral("01"), QStringLiteral("02")}, {asked}},
        {Result::Yes, {}, {asked, QStringLiteral("information: Proceso Terminado")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(resultName(c.answer).toStdString());
        // One double serves both cases, so the calls of the first have to go before the second is
        // compared.
        m_double.clearCalls();
        m_double.answer(c.answer);
        QStringList rows{QStringLiteral("01"), QStringLiteral("02")};
        purge(rows);
        EXPECT_EQ(rows, c.rowsAfter);
        EXPECT_EQ(m_double.transcript(), c.transcript);
        // Nothing left over proves that the queued answer was really used, and not that purge got
        // its result some other way.
        EXPECT_TRUE(m_double.unusedAnswers().isEmpty());
    }
}

TEST_F(ScriptedServiceTest, RecordsEveryKindOfBoxWithItsExactTextInOrder) {
    // Only the two questions at the end use these answers, No for the first and Retry for the
    // second. The four plain boxes before them take none; otherwise the queue would be empty too
    // early.
    m_double.answer(Result::No).answer(Result::Retry);
    service().warning(QStringLiteral("Debe Digitar la Fecha Inicial"));
    service().error(QStringLiteral("No se Encontro el Reporte RepAF_Novedades.fr3"));
    service().information(QStringLiteral("Archivo generado con Exito"));
    service().message(QStringLiteral("Proceso cancelado."));
    EXPECT_FALSE(service().warningYesNo(QStringLiteral("Desea sin embargo Abrir la Empresa?"), Button::No));
    EXPECT_EQ(service().ask(MessageKind::Error, QStringLiteral("Falló la copia"),
                            Button::Abort | Button::Retry | Button::Ignore, Button::Retry, QStringLiteral("Copia")),
              Result::Retry);

    // A box with just an Ok button is written without a button list, and a title appears in quotes
    // only where the caller gave one.
    EXPECT_EQ(m_double.transcript(),
              QStringList({QStringLiteral("warning: Debe Digitar la Fecha Inicial"),
                           QStringLiteral("error: No se Encontro el Reporte RepAF_Novedades.fr3"),
                           QStringLiteral("information: Archivo generado con Exito"),
                           QStringLiteral("message: Proceso cancelado."),
                           QStringLiteral("warning [Yes No] default No: Desea sin embargo Abrir la Empresa?"),
                           QStringLiteral("error \"Copia\" [Abort Retry Ignore] default Retry: Falló la copia")}));
    // The transcript leaves out an empty title and a lone Ok button, so the fourth call, at index
    // 3, is also compared as a whole request. It shows that message() is a box of kind Custom.
    const MessageRequest plain{MessageKind::Custom, QString(), QStringLiteral("Proceso cancelado."), Button::Ok,
                               Button::Ok};
    EXPECT_EQ(m_double.messages().at(3), plain);
}

TEST_F(ScriptedServiceTest, FailsOnAQuestionItHasNoAnswerFor) {
    QStringList rows{QStringLiteral("01")};
    try {
        purge(rows);
        FAIL() << "no failure for a confirmation without an answer";
    } catch (const UnexpectedCall& e) {
        EXPECT_NE(std::string(e.what()).find(kPregunta.toStdString()), std::string::npos) << e.what();
    }
    // The exception leaves purge before it reaches the clearing, so an unanswered question never
    // counts as a Yes.
    EXPECT_EQ(rows, QStringList{QStringLiteral("01")});
    EXPECT_EQ(m_double.messageTexts(), QStringList{kPregunta}) << "the question is recorded all the same";
}

TEST_F(ScriptedServiceTest, FailsOnAnAnswerThatIsNotABoxButton) {
    // A confirmation offers Yes and No. Cancel is neither, so it raises an error and is not
    // quietly taken as a No.
    m_double.answer(Result::Cancel);
    EXPECT_THROW(service().confirm(kPregunta), UnexpectedCall);
}

TEST_F(ScriptedServiceTest, RefusesADefaultButtonTheBoxDoesNotHave) {
    // This is the caller's mistake and not a gap in the script, hence the other exception type. It
    // is thrown before anything is recorded, whereas a question without an answer is recorded
    // first.
    EXPECT_THROW(service().ask(MessageKind::Warning, kPregunta, Button::Yes | Button::No, Button::Ok),
                 std::invalid_argument);
    EXPECT_TRUE(m_double.calls().empty());
}

TEST_F(ScriptedServiceTest, AnswersInputsFilesAndFoldersInOrderAndReportsTheUnused) {
    // Text and password inputs draw on the same answers in order, so the third one serves the
    // password. An answer of nullopt plays the user who cancels.
    m_double.answerText(QStringLiteral("1.25")).answerText(std::nullopt).answerText(QStringLiteral("secreta"));
    m_double.answerFile(QStringLiteral("/tmp/informe.xls")).answerFolder(std::nullopt);
    m_double.answerFile(QStringLiteral("/tmp/sobra.txt"));

    EXPECT_EQ(service().inputText(QStringLiteral("Agregar Tasa de Cambio"), QStringLiteral("Digite la Tasa de Cambio")),
              QStringLiteral("1.25"));
    // The proposed text "17" must not come back when the user cancels: the result is nothing, not
    // the default.
    EXPECT_EQ(
        service().inputText(QStringLiteral("Consecutivo"), QStringLiteral("ingrese el numero"), QStringLiteral("17")),
        std::nullopt);
    EXPECT_EQ(service().inputPassword(QStringLiteral("Clave"), QStringLiteral("Digite la Clave")),
              QStringLiteral("secreta"));
    FileRequest save;
    save.mode = FileMode::Save;
    save.title = QStringLiteral("Guardar Como");
    save.defaultExtension = QStringLiteral("xls");
    save.askOverwrite = true;
    EXPECT_EQ(service().chooseFile(save), QStringLiteral("/tmp/informe.xls"));
    EXPECT_EQ(service().chooseFolder(QStringLiteral("Carpeta de Copias")), std::nullopt);

    EXPECT_EQ(
        m_double.transcript(),
        QStringList({QStringLiteral("input \"Agregar Tasa de Cambio\" \"Digite la Tasa de Cambio\""),
                     QStringLiteral("input \"Consecutivo\" \"ingrese el numero\" \"17\""),
                     QStringLiteral("password \"Clave\" \"Digite la Clave\""),
                     QStringLiteral("save file \"Guardar Como\""), QStringLiteral("folder \"Carpeta de Copias\"")}));
    // The transcript line for a file shows only its mode and title, so the overwrite flag is read
    // from the recorded request. Three inputs came before it, hence index 3.
    EXPECT_TRUE(m_double.calls().at(3).file.askOverwrite);
    EXPECT_EQ(m_double.unusedAnswers(), QStringList{QStringLiteral("file \"/tmp/sobra.txt\"")});
    // A file answer is still queued at this point, and the folder question fails all the same:
    // answers are not lent from one kind of question to another.
    EXPECT_THROW(service().chooseFolder(QStringLiteral("Otra")), UnexpectedCall);
}

// Stands for a long process: one step per record, the item naming the record.
void check(const QStringList& records) {
    // The run shows the progress when it is built and hides it when it is destroyed, so leaving
    // the function by an exception hides it as well.
    ProgressRun run(QStringLiteral("Chequeando Inconsistencias...."), QStringLiteral("Un momento por favor..."),
                    int(records.size()));
    for (const QString& record : records) {
        if (record.isEmpty())
            throw std::runtime_error("registro vacío");
        // One step records two things in this order, first the item and then the position. For the
        // first of two records that gives item "A1" and then 1/2.
        run.step(record);
    }
}

TEST_F(ScriptedServiceTest, RecordsAProgressRunAndHidesItAlsoWhenTheWorkFails) {
    check({QStringLiteral("A1"), QStringLiteral("A2")});
    EXPECT_EQ(
        m_double.progress(),
        QStringList({QStringLiteral("progress \"Chequeando Inconsistencias....\" \"Un momento por favor...\" 0/2"),
                     QStringLiteral("progress item \"A1\""), QStringLiteral("progress 1/2"),
                     QStringLiteral("progress item \"A2\""), QStringLiteral("progress 2/2"),
                     QStringLiteral("progress hidden")}));

    m_double.clearCalls();
    // The first record passes and the empty one throws inside the loop. Unwinding destroys the
    // run, which is why the last entry is still the hiding.
    EXPECT_THROW(check({QStringLiteral("B1"), QString()}), std::runtime_error);
    EXPECT_EQ(m_double.progress().last(), QStringLiteral("progress hidden"));
}

TEST_F(ScriptedServiceTest, AnswersModalWindowsByName) {
    // The answers are queued in the opposite order to the showings below, so they have to be found
    // by window name and not by place in one common queue.
    m_double.answerModal(QStringLiteral("TfrmMaestraSel"),
                         {true,
                          {{QStringLiteral("CodigoSeleccionado"), QStringLiteral("0101")},
                           {QStringLiteral("NombreSeleccionado"), QStringLiteral("BODEGA")}}});
    m_double.answerModal(QStringLiteral("TSelPeriodo"), {false, {}});

    const ModalResult period = service().showModal(QStringLiteral("TSelPeriodo"));
    const ModalResult chosen = service().showModal(QStringLiteral("TfrmMaestraSel"),
                                                   {{QStringLiteral("titulo"), QStringLiteral("Servicios")}});

    EXPECT_FALSE(period.accepted);
    EXPECT_TRUE(chosen.accepted);
    EXPECT_EQ(chosen.values.value(QStringLiteral("CodigoSeleccionado")).toString(), QStringLiteral("0101"));
    EXPECT_EQ(m_double.transcript(),
              QStringList({QStringLiteral("modal TSelPeriodo"), QStringLiteral("modal TfrmMaestraSel")}));
    // The arguments are not part of the transcript line, so they are checked on the recorded call.
    EXPECT_EQ(m_double.calls().back().arguments.value(QStringLiteral("titulo")).toString(),
              QStringLiteral("Servicios"));
    // The single answer for this window was used up above. Its name being known does not help:
    // each showing needs an answer of its own.
    EXPECT_THROW(service().showModal(QStringLiteral("TfrmMaestraSel")), UnexpectedCall);
}

// A window is available while answers are queued for it, or for good once offered.
TEST_F(ScriptedServiceTest, SaysWhichModalWindowsItHas) {
    m_double.answerModal(QStringLiteral("TSelPeriodo"), {true, {}});
    m_double.offerModal(QStringLiteral("TPiensa"));
    EXPECT_TRUE(service().hasModal(QStringLiteral("TSelPeriodo")));
    EXPECT_TRUE(service().hasModal(QStringLiteral("TPiensa")));
    EXPECT_FALSE(service().hasModal(QStringLiteral("TMaterial")));
    // Showing the window uses up its one queued answer, which makes it unavailable, while the
    // offered one stays.
    service().showModal(QStringLiteral("TSelPeriodo"));
    EXPECT_FALSE(service().hasModal(QStringLiteral("TSelPeriodo")));
    EXPECT_TRUE(service().hasModal(QStringLiteral("TPiensa")));
}

TEST_F(ScriptedServiceTest, RecordsProgramsWithTheirArgumentVectors) {
    ExternalPrograms programs;
    programs.setProgram(ProgramRole::TextEditor, QStringLiteral("/usr/bin/gedit"));
    m_double.setPrograms(programs);

    // TextEditor has a program of its own. PdfReader has none, and an address has no role, so both
    // end at the default opener, xdg-open. The file or address is passed as a single argument,
    // blanks included.
    service().open(ProgramRole::TextEditor, QStringLiteral("/home/ana/advertencias.log"));
    service().open(ProgramRole::PdfReader, QStringLiteral("/opt/bienor/Manual del Usuario.pdf"));
    service().open(QStringLiteral("https://example.org/soporte"));
    EXPECT_EQ(service().runProgram(QStringLiteral("/opt/bienor/GENPRN"), {QStringLiteral("FteRep.txt")}, 1000), 0)
        << "a program run to its end ends at once";

    EXPECT_EQ(m_double.transcript(),
              QStringList({QStringLiteral("start /usr/bin/gedit [\"/home/ana/advertencias.log\"]"),
                           QStringLiteral("start xdg-open [\"/opt/bienor/Manual del Usuario.pdf\"]"),
                           QStringLiteral("start xdg-open [\"https://example.org/soporte\"]"),
                           QStringLiteral("run /opt/bienor/GENPRN [\"FteRep.txt\"]")}));
    // No calculator is set and none of the usual ones is on the path.
    const QByteArray path = qgetenv("PATH");
    // With a path that leads nowhere the search for a usual calculator ends empty. There is then
    // no program to name, and the error names the role's Spanish word.
    qputenv("PATH", "/nonexistent");
    try {
        service().startRole(ProgramRole::Calculator);
        // Not FAIL here: that would return from the test at once and leave the whole process with
        // the broken PATH.
        ADD_FAILURE() << "a calculator that is not set was started";
    } catch (const StartError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("No se puede ejecutar el programa Calculadora"));
    }
    qputenv("PATH", path);
}

TEST(CurrentServiceTest, IsReplacedForAScopeAndPutBack) {
    // Starts from a known state without a current service, in which asking for one throws and does
    // not hand out a null reference.
    setService(nullptr);
    EXPECT_THROW(service(), std::logic_error);
    ScriptedService outer;
    ScriptedService inner;
    {
        ScopedService useOuter(outer);
        {
            ScopedService useInner(inner);
            service().warning(QStringLiteral("uno"));
        }
        // The inner scope has ended and gave back what was current when it began, which is the
        // outer double and not nothing.
        service().warning(QStringLiteral("dos"));
    }
    EXPECT_THROW(service(), std::logic_error);
    EXPECT_EQ(inner.messageTexts(), QStringList{QStringLiteral("uno")});
    EXPECT_EQ(outer.messageTexts(), QStringList{QStringLiteral("dos")});
}

// A message that shows the own words of the database engine, the mail library or the printer
// system is refused and fails its test; our Spanish messages, paths and values in them pass.
TEST_F(ScriptedServiceTest, RefusesAMessageThatShowsAFailuresOwnWords) {
    // The refused texts carry the foreign words in different places: at the start, after a blank
    // line, behind a colon, and once in capitals. The last accepted one shows that a server's
    // reply code and an address may appear as long as the words are Spanish.
    const struct {
        const char* text;
        bool refused;
    } cases[] = {
        {"Error:Dynamic SQL Error\n-SQL error code = -104\n-Token unknown - line 1, column 1", true},
        {"No se pudo Importar\n\nconversion error from string \"3.7\"", true},
        {"Advertencia al actualizar el Material : 0001\n\nLOCK CONFLICT ON NO WAIT TRANSACTION", true},
        {"No se pudo enviar el correo: Login denied", true},
        {"La impresora Etiquetas rechazó el trabajo: client-error-not-possible", true},
        {"Advertencia de Impresión. CopyFile(/tmp/FteRep.txt)", true},
        {"No se pudo leer o escribir el archivo /Datos/Empresa/ACTIVOS.gdb.", false},
        {"Otro usuario está modificando el mismo registro. Espere un momento e intente de nuevo.", false},
        {"El servidor de correo rechazó la dirección ana@ejemplo.co: 550 5.1.1 Usuario desconocido", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        m_double.clearCalls();
        const QString text = QString::fromUtf8(c.text);
        if (c.refused) {
            EXPECT_THROW(service().warning(text), UnexpectedCall);
            // Taking the refusals also empties the list. The next case expects exactly one or
            // none, and a refusal left lying would fail the test that caused it.
            const QStringList refusals = takeRefusedMessages();
            // ASSERT and not EXPECT, because front() on an empty list is not allowed.
            ASSERT_EQ(refusals.size(), 1);
            EXPECT_TRUE(refusals.front().endsWith(text));
            // A refused message is turned away before it is recorded, so it leaves no call behind.
            EXPECT_TRUE(m_double.calls().empty());
        } else {
            EXPECT_NO_THROW(service().warning(text));
            EXPECT_TRUE(takeRefusedMessages().isEmpty());
            EXPECT_EQ(m_double.messageTexts(), QStringList{text});
        }
    }
}

// A text refused for the run (the engine's words of a failure met) is refused inside any message.
TEST_F(ScriptedServiceTest, RefusesATextRefusedForTheRun) {
    // These registrations last for the run and are not withdrawn here, so the tests that come
    // later in the same process have them too.
    refuseInMessages(QStringLiteral("Unsuccessful execution caused by an unavailable resource"));
    refuseInMessages(QStringLiteral("short one")); // too short to tell, never refused
    // The refused text stands in the middle, after a Spanish line and before a full stop, so it
    // has to be searched for inside the message and not compared with it.
    EXPECT_THROW(service().error(QStringLiteral("No se pudo abrir\n\nUnsuccessful execution caused by an "
                                                "unavailable resource.")),
                 UnexpectedCall);
    EXPECT_EQ(takeRefusedMessages().size(), 1);
    EXPECT_NO_THROW(service().error(QStringLiteral("Falló: short one")));
    EXPECT_EQ(m_double.messageTexts(), QStringList{QStringLiteral("Falló: short one")});
}

TEST(ProgressRepaintTest, StepIsAHundredthOfTheMaximumRoundedHalfToEven) {
    // Exact halves go to the even neighbour: 50 gives 0.5 and so 0, 150 gives 1.5 and so 2, 250
    // gives 2.5 and also 2, 350 gives 3.5 and so 4. Next to a half it rounds as usual, 51 to 1 and
    // 149 to 1.
    const std::pair<int, int> steps[] = {{0, 0}, {50, 0}, {51, 1}, {149, 1}, {150, 2}, {250, 2}, {350, 4}, {1000, 10}};
    for (const auto& [maximum, step] : steps) {
        SCOPED_TRACE(maximum);
        EXPECT_EQ(progressRepaintStep(maximum), step);
    }
    int repaints = 0;
    // A maximum of 1000 makes the step 10, so from 0 to 99 the positions 0, 10, 20 up to 90 are
    // due, ten in all.
    for (int position = 0; position < 100; ++position)
        repaints += progressRepaintDue(position, 1000) ? 1 : 0;
    EXPECT_EQ(repaints, 10);
    // The step for 50 is 0. No position is due then, and that case has to be told apart before
    // dividing, since a remainder by zero is undefined.
    for (int position = 0; position < 50; ++position)
        EXPECT_FALSE(progressRepaintDue(position, 50));
}

} // namespace
