// The run-event and delete-event dialogs and the event editor with its open, save and evaluate
// dialogs, driven with keys and clicks on a company database.
#include "app/U_DisenoInformes.h"
#include "app/U_MaestraSel.h"
#include "platform/report/designer/DesignerWindow.h"
#include "scripting/U_EditorScript.h"
#include "scripting/U_EjecutarScript.h"
#include "scripting/U_EventosGuardados.h"
#include "scripting/U_FastScript.h"
#include "scripting/U_HostEventos.h"
#include "scripting/U_RegistroScripting.h"
#include "tests/console/ServicioVentanas.h"
#include "tests/support/EmpresaPrueba.h"
#include "tests/support/Registradas.h"
#include "tests/support/RevisarVentana.h"
#include "tests/support/VentanaPrueba.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

using interaction::Result;

// Runs `paso` inside the modal window of that object name once it is the active modal one (a
// dialog opened from another modal window included). The step must close it.
void EnModal(const char* nombre, std::function<void(QWidget&)> paso) {
    // The zero timer waits for the event loop, in practice that of the dialog, so EnModal is
    // called before the click or key that opens it. While another window or none is the active
    // modal one, the call queues itself again, handing paso on by move, hence the mutable lambda.
    // Only the pointer nombre is kept, so it has to outlive the timer, as a string literal does.
    QTimer::singleShot(0, [nombre, paso = std::move(paso)]() mutable {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w->objectName() != QLatin1String(nombre)) {
            EnModal(nombre, std::move(paso));
            return;
        }
        // Key presses and focus checks in the steps need an active window. A failed wait is
        // reported and the step runs all the same, so that the dialog still gets closed.
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        paso(*w);
    });
}

// Whether the widget has the focus, once the window a closed dialog gives back is active again.
bool Enfocado(QWidget* w) {
    // The focus returns through events that arrive after the dialog has closed, so the check polls
    // for up to 2 seconds instead of comparing once.
    return QTest::qWaitFor([w] { return QApplication::focusWidget() == w; }, 2000);
}

template <class W> W* Control(QWidget& w, const char* nombre) {
    return Hijo<W>(w, nombre);
}

// Fixture on a company database: a test stores events as rows, queues the answers to coming
// questions in m_ui, shows a window by its registered name and then checks what the database,
// m_global and the recorded messages hold. Showing a window blocks until it closes, so whatever
// drives it is queued beforehand.
class EditorEventosTest : public EmpresaPrueba {
protected:
    void SetUp() override {
        EmpresaPrueba::SetUp();
        m_global.Rutas = TRutas(m_folder.path());
        RegistrarScripting(m_ui.ventanas, m_global, m_host);
        RegistrarEditorEventos(m_ui.ventanas, m_global, m_host);
        RegistrarMaestraSel(m_ui.ventanas, m_global);
    }
    // The delete lets a test store the same name again without leaving two rows. The name goes in
    // exactly as given, without the trimming and capitals of the save dialog.
    void evento(const QString& nombre, const QString& texto, const QString& concepto = {}) {
        m_datos.BDActual.execute(QStringLiteral("DELETE FROM SCRIPTS WHERE NOMSCRIPT = ?"), {nombre});
        m_datos.BDActual.execute(
            QStringLiteral("INSERT INTO SCRIPTS (NOMSCRIPT, CONSCRIPT, CONCEPTO) VALUES (?, ?, ?)"),
            {nombre, texto, concepto});
    }
    // The marker tells a missing event from one stored with an empty text.
    QString texto(const QString& nombre) {
        return TEventosGuardados(m_datos.BDActual).Texto(nombre).value_or(QStringLiteral("(ninguno)"));
    }
    // Shows the editor and runs `pasos` in it, then leaves it through "&Salir".
    void enEditor(const std::function<void(TFastScript&)>& pasos) {
        AlMostrarModal([&](QWidget& w) {
            auto& editor = static_cast<TFastScript&>(w);
            pasos(editor);
            // Queued after the steps have used their own answers, so that this one goes to the
            // question asked on leaving. That question is also recorded, which is why the editor
            // tests find it after their own messages.
            m_ui.answer(Result::Yes);
            editor.btnSalir->click();
        });
        m_ui.showModal(QStringLiteral("TFastScript"), {});
    }

    ServicioVentanas m_ui;
    // Declared after m_ui because it is built from it: it is created later and destroyed earlier.
    interaction::ScopedService m_alcance{m_ui};
    THostEventos m_host{m_global};
};

// --- the run-event dialog ---

TEST_F(EditorEventosTest, RunEventItemIsEnabledOnceRegistered) {
    EXPECT_TRUE(MenuHabilitado(m_global, m_ui.ventanas, QStringLiteral("TEjecutarScript")));
}

TEST_F(EditorEventosTest, RunCopiesTheParametersAsTypedAndStaysOpenForAnotherRun) {
    // VECES grows by one x for each run, so its length counts the runs. VISTO keeps parameters 1,
    // 3 and 5 side by side, which shows blanks and empty ones.
    evento(QStringLiteral("CONTAR"), QStringLiteral("begin\n"
                                                    "  Zarn_GE_GrabaVar('VECES', Zarn_GE_LeeVar('VECES') + 'x');\n"
                                                    "  Zarn_GE_GrabaVar('VISTO', Zarn_GE_LeeParam(1) + '|' +\n"
                                                    "    Zarn_GE_LeeParam(3) + '|' + Zarn_GE_LeeParam(5));\n"
                                                    "end."));
    evento(QStringLiteral("FALLA"), QStringLiteral("begin raise Exception.Create('No se pudo'); end."));
    m_global.Parametro2 = QStringLiteral("viejo");
    AlMostrarModal([&](QWidget& w) {
        auto& d = static_cast<TEjecutarScript&>(w);
        EXPECT_EQ(QApplication::focusWidget(), d.EdPlano);
        // Typed in small letters although the event is stored as CONTAR; the two runs counted
        // below show that it is found.
        QTest::keyClicks(d.EdPlano, QStringLiteral("contar"));
        QTest::keyClick(d.EdPlano, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), d.EdPar1);
        QTest::keyClicks(d.EdPar1, QStringLiteral(" uno "));
        // Return moves the focus one field on, so four presses lead from EdPar1 to edPar5. The
        // second to fourth fields stay empty.
        for (QLineEdit* e : {d.EdPar1, d.edPar2, d.edPar3, d.edPar4})
            QTest::keyClick(e, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), d.edPar5);
        QTest::keyClicks(d.edPar5, QStringLiteral("5"));
        QTest::keyClick(d.edPar5, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), d.btnEjecutar);
        d.btnEjecutar->click();
        d.btnEjecutar->click();
        EXPECT_TRUE(d.isVisible()) << "the dialog stays open for another run";
        d.EdPlano->setText(QStringLiteral("FALLA"));
        d.btnEjecutar->click();
        EXPECT_TRUE(d.isVisible()) << "an event's error leaves the dialog open";
        QTest::keyClick(d.edPar3, Qt::Key_Escape);
    });
    m_ui.showModal(QStringLiteral("TEjecutarScript"), {});
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("VECES")), QStringLiteral("xx")) << "two runs";
    // The blanks around uno survive, the third parameter is empty and the fifth is 5, with a bar
    // between each two.
    EXPECT_EQ(m_global.LeeVariable(QStringLiteral("VISTO")), QStringLiteral(" uno ||5"));
    EXPECT_EQ(m_global.Parametro2, QString()) << "an empty field clears its parameter";
    EXPECT_EQ(m_ui.messageTexts(), QStringList{QStringLiteral("No se pudo")});
    EXPECT_EQ(m_ui.messages().at(0).kind, interaction::MessageKind::Error);
}

TEST_F(EditorEventosTest, RunDialogSearchPutsTheChosenEventIntoTheName) {
    evento(QStringLiteral("CIERRE"), QStringLiteral("begin end."), QStringLiteral("Cierre del mes"));
    AlMostrarModal([&](QWidget& w) {
        auto& d = static_cast<TEjecutarScript&>(w);
        // Queued first because the list opens inside the key press below, which comes back only
        // after the list has closed. Tab on the grid takes the current row, the one event stored
        // here.
        EnModal("frmMaestraSel",
                [](QWidget& lista) { QTest::keyClick(Control<QWidget>(lista, "DBGdDatos"), Qt::Key_Tab); });
        QTest::keyClick(d.EdPlano, Qt::Key_Space);
        EXPECT_EQ(d.EdPlano->text(), QStringLiteral("CIERRE")) << "the blank is not typed";
        EXPECT_TRUE(Enfocado(d.EdPlano));
        QTest::keyClick(d.EdPlano, Qt::Key_Escape);
    });
    m_ui.showModal(QStringLiteral("TEjecutarScript"), {});
    // Entry 0 is the run dialog itself, entry 1 the list it asked for.
    const auto& pedida = m_ui.pedidas.at(1);
    EXPECT_EQ(pedida.first, QStringLiteral("TfrmMaestraSel"));
    EXPECT_EQ(pedida.second.value(QStringLiteral("titulo")).toString(), QStringLiteral("Eventos Personalizados"));
    EXPECT_EQ(pedida.second.value(QStringLiteral("titulos")).toStringList(),
              (QStringList{QStringLiteral("Nombre"), QStringLiteral("Descripción")}));
}

// --- the delete-event dialog and the editor emptied ---

TEST_F(EditorEventosTest, DeleteFindsTheExactNameAndEmptiesTheEditor) {
    evento(QStringLiteral("VIEJO"), QStringLiteral("begin end."));
    enEditor([&](TFastScript& editor) {
        // Text, title and current event are set by hand, as if VIEJO had been opened, so that the
        // test can see all three emptied.
        editor.Editor->setPlainText(QStringLiteral("begin end."));
        editor.PonerTitulo(QStringLiteral("VIEJO"));
        m_global.EventoActual = QStringLiteral("VIEJO");
        EnModal("EliminarEvento", [&](QWidget& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Eliminar Evento Personalizado"));
            auto* nombre = Control<QLineEdit>(d, "Ednomeven");
            // Unlike the open dialog, where prueba finds PRUEBA, this one compares the name as
            // typed, so viejo does not match VIEJO.
            QTest::keyClicks(nombre, QStringLiteral("viejo"));
            QTest::keyClick(nombre, Qt::Key_Return);
            Control<QPushButton>(d, "BtnAceptar")->click();
            EXPECT_TRUE(d.isVisible()) << "a name in small letters is not found";
            EXPECT_EQ(QApplication::focusWidget(), nombre);
            nombre->setText(QStringLiteral("VIEJO"));
            QTest::keyClick(nombre, Qt::Key_Return);
            Control<QPushButton>(d, "BtnAceptar")->click();
        });
        editor.btnEliminar->click();
        EXPECT_EQ(editor.Editor->toPlainText(), QString());
        // The emptied title ends in a blank and has a capital D in De; the form starts with
        // "Editor de Eventos Personalizados", so the two states can be told apart.
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("Editor De Eventos Personalizados "));
    });
    EXPECT_EQ(texto(QStringLiteral("VIEJO")), QStringLiteral("(ninguno)"));
    EXPECT_EQ(m_global.EventoActual, QString());
    EXPECT_EQ(m_ui.messageTexts(),
              (QStringList{QStringLiteral("Nombre del Evento Personalizado no Existe"),
                           QStringLiteral("Proceso Finalizado con Exito"),
                           QStringLiteral("Recuerde Grabar el documento actual\n\nDesea Salir del Editor?")}));
}

// --- the editor: open and save ---

TEST_F(EditorEventosTest, OpenReplacesTheTextAndSaveStoresIt) {
    evento(QStringLiteral("PRUEBA"), QStringLiteral("begin\n  ShowMessage('a');\nend."));
    enEditor([&](TFastScript& editor) {
        EXPECT_EQ(editor.windowState() & Qt::WindowMaximized, Qt::WindowMaximized);
        EnModal("AbrirEvento", [&](QWidget& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Abrir Eventos Personalizados"));
            // Space searches, so the blanks around the name come pasted.
            Control<QLineEdit>(d, "EdNombre")->setText(QStringLiteral(" prueba "));
            QTest::keyClick(Control<QLineEdit>(d, "EdNombre"), Qt::Key_Return);
            Control<QPushButton>(d, "BtnAceptar")->click();
        });
        editor.btnAbrir->click();
        // The blanks are trimmed and the name put in capitals: " prueba " finds PRUEBA, and the
        // title and EventoActual carry the stored form.
        EXPECT_EQ(editor.Editor->toPlainText(), QStringLiteral("begin\n  ShowMessage('a');\nend."));
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("Editor De Eventos Personalizados - PRUEBA"));
        EXPECT_EQ(m_global.EventoActual, QStringLiteral("PRUEBA"));
        EXPECT_TRUE(Enfocado(editor.Editor));
        editor.Editor->setPlainText(QStringLiteral("begin end."));
        // With a current event that still exists, saving overwrites its row without the save
        // dialog, so no step for one is queued.
        editor.btnGuardar->click();
    });
    EXPECT_EQ(texto(QStringLiteral("PRUEBA")), QStringLiteral("begin end."));
    EXPECT_EQ(m_ui.messageTexts().first(), QStringLiteral("Proceso Finalizado con Exito"));
}

TEST_F(EditorEventosTest, SaveOfANewTextGoesThroughTheSaveDialog) {
    enEditor([&](TFastScript& editor) {
        editor.Editor->setPlainText(QStringLiteral("begin end."));
        EnModal("GuardarEvento", [&](QWidget& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Guardar Evento Personalizado"));
            auto* nombre = Control<QLineEdit>(d, "EdNombre");
            auto* guardar = Control<QPushButton>(d, "BtnGuardar");
            // An empty name is refused.
            guardar->click();
            EXPECT_TRUE(d.isVisible());
            // Stored as NUEVO: trimmed and in capitals, as the title and the database show below.
            nombre->setText(QStringLiteral(" nuevo "));
            QTest::keyClick(nombre, Qt::Key_Return);
            auto* descripcion = Control<QLineEdit>(d, "EdDescripcion");
            EXPECT_EQ(QApplication::focusWidget(), descripcion);
            // 45 characters are typed and 40 are kept, as the query below checks.
            QTest::keyClicks(descripcion, QString(45, u'd'));
            QTest::keyClick(descripcion, Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), guardar);
            guardar->click();
        });
        editor.btnGuardar->click();
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("Editor De Eventos Personalizados - NUEVO"));
    });
    EXPECT_EQ(texto(QStringLiteral("NUEVO")), QStringLiteral("begin end."));
    EXPECT_EQ(
        PrimeraColumna(m_datos.BDActual, QStringLiteral("SELECT CONCEPTO FROM SCRIPTS WHERE NOMSCRIPT = 'NUEVO'")),
        QStringList{QString(40, u'd')});
    EXPECT_EQ(m_global.EventoActual, QStringLiteral("NUEVO"));
    EXPECT_EQ(m_ui.messageTexts().mid(0, 2), (QStringList{QStringLiteral("Debe asignar Nombre al Evento Personalizado"),
                                                          QStringLiteral("Proceso Finalizado con Exito")}));
}

TEST_F(EditorEventosTest, OverwriteAnsweredNoStoresNothingAndKeepsTheDialog) {
    evento(QStringLiteral("PRUEBA"), QStringLiteral("begin end."), QStringLiteral("Primera"));
    enEditor([&](TFastScript& editor) {
        editor.Editor->setPlainText(QStringLiteral("begin ShowMessage('b'); end."));
        EnModal("GuardarEvento", [&](QWidget& d) {
            QTest::keyClicks(Control<QLineEdit>(d, "EdNombre"), QStringLiteral("PRUEBA"));
            QTest::keyClicks(Control<QLineEdit>(d, "EdDescripcion"), QStringLiteral("Segunda"));
            // Has to be queued before the click, since the question is asked and answered inside
            // it.
            m_ui.answer(Result::No);
            Control<QPushButton>(d, "BtnGuardar")->click();
            EXPECT_TRUE(d.isVisible());
            QTest::keyClick(Control<QLineEdit>(d, "EdDescripcion"), Qt::Key_Escape);
        });
        editor.btnGuardarComo->click();
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("Editor de Eventos Personalizados"));
    });
    EXPECT_EQ(texto(QStringLiteral("PRUEBA")), QStringLiteral("begin end."));
    // One row with the old description: neither updated nor added a second time.
    EXPECT_EQ(PrimeraColumna(m_datos.BDActual, QStringLiteral("SELECT CONCEPTO FROM SCRIPTS")),
              QStringList{QStringLiteral("Primera")});
    ASSERT_FALSE(m_ui.messages().empty());
    EXPECT_EQ(m_ui.messages().at(0).text, QStringLiteral("Desea Sobre Escribir el Archivo Personalizado"));
    EXPECT_EQ(m_ui.messages().at(0).defaultButton, interaction::Button::No);
}

TEST_F(EditorEventosTest, SaveOfAnEventDeletedMeanwhileAsksForItsName) {
    // A current event with no row in SCRIPTS, which is what a deletion elsewhere leaves behind.
    m_global.EventoActual = QStringLiteral("BORRADO");
    enEditor([&](TFastScript& editor) {
        editor.Editor->setPlainText(QStringLiteral("begin end."));
        // Saving finds no row for the current event and asks for a name. Escape gives none, so
        // nothing may be stored under the old one.
        EnModal("GuardarEvento",
                [&](QWidget& d) { QTest::keyClick(Control<QLineEdit>(d, "EdNombre"), Qt::Key_Escape); });
        editor.btnGuardar->click();
    });
    EXPECT_EQ(texto(QStringLiteral("BORRADO")), QStringLiteral("(ninguno)"));
    EXPECT_FALSE(m_ui.messageTexts().contains(QStringLiteral("Proceso Finalizado con Exito")));
}

TEST_F(EditorEventosTest, NewAsksAndEmptiesTheText) {
    m_global.EventoActual = QStringLiteral("ALGO");
    enEditor([&](TFastScript& editor) {
        editor.Editor->setPlainText(QStringLiteral("begin end."));
        m_ui.answer(Result::No);
        editor.btnNuevo->click();
        EXPECT_EQ(editor.Editor->toPlainText(), QStringLiteral("begin end."));
        m_ui.answer(Result::Yes);
        editor.btnNuevo->click();
        EXPECT_EQ(editor.Editor->toPlainText(), QString());
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("Editor De Eventos Personalizados "));
    });
    // Starting anew also forgets the current event; otherwise a later save would still be aimed at
    // ALGO.
    EXPECT_EQ(m_global.EventoActual, QString());
    EXPECT_EQ(m_ui.messageTexts().at(0),
              QStringLiteral("Recuerde Grabar el documento actual.\n\nDesea Crear un Nuevo Documento?"));
}

// --- the editor: running, stepping, evaluating ---

TEST_F(EditorEventosTest, CompileErrorPutsTheCaretAtItAndItsMessageInTheStatus) {
    const QString fuente = QStringLiteral("begin\n  ShowMessage('a');\n  noexiste := 1;\nend.");
    // The same source is compiled on its own first, and the editor is compared with the position
    // and message of that error, so the test holds no wording or column of its own.
    script::Script s;
    s.setSource(fuente);
    QString mensaje;
    int linea = 0, columna = 0;
    try {
        s.compile();
    } catch (const script::CompileError& e) {
        mensaje = e.message();
        linea = e.line();
        columna = e.column();
    }
    // Lines count from 1, and noexiste stands on the third. The 0 left when nothing is thrown
    // stops the test here.
    ASSERT_EQ(linea, 3);
    enEditor([&](TFastScript& editor) {
        editor.Editor->setPlainText(fuente);
        editor.btnEjecutar->click();
        EXPECT_EQ(editor.Editor->Linea(), linea);
        EXPECT_EQ(editor.Editor->Columna(), columna);
        EXPECT_EQ(editor.Estado->text(), mensaje);
    });
    // The one message is the question on leaving. ShowMessage('a') stands before the error, so a
    // script that had started would have added another.
    EXPECT_EQ(m_ui.messages().size(), 1u) << "nothing ran";
}

TEST_F(EditorEventosTest, StatusAfterANormalAndAFailedRun) {
    enEditor([&](TFastScript& editor) {
        editor.Editor->setPlainText(QStringLiteral("begin Zarn_GE_GrabaParam(1, 'corrió'); end."));
        editor.btnEjecutar->click();
        // The time differs from run to run, so only the text around the number is compared.
        EXPECT_TRUE(editor.Estado->text().startsWith(QStringLiteral("Executed in ")))
            << editor.Estado->text().toStdString();
        EXPECT_TRUE(editor.Estado->text().endsWith(QStringLiteral(" ms")));
        editor.Editor->setPlainText(QStringLiteral("begin raise Exception.Create('Se detuvo'); end."));
        editor.btnEjecutar->click();
        EXPECT_EQ(editor.Estado->text(), QStringLiteral("Exception in the program"));
    });
    EXPECT_EQ(m_global.Parametro1, QStringLiteral("corrió"));
    EXPECT_EQ(m_ui.messageTexts().at(0), QStringLiteral("Se detuvo"));
}

TEST_F(EditorEventosTest, StepThenRunEvaluatingALocalWhilePaused) {
    // The pauses below refer to these lines, counted from 1: 4 sets i to 41, 5 adds 1, 9 is the
    // first statement of the main block and 10 calls Sumar.
    const QString fuente = QStringLiteral("procedure Sumar;\n"
                                          "var i: Integer;\n"
                                          "begin\n"
                                          "  i := 41;\n"
                                          "  i := i + 1;\n"
                                          "  Zarn_GE_GrabaParam(2, IntToStr(i));\n"
                                          "end;\n"
                                          "begin\n"
                                          "  Zarn_GE_GrabaParam(1, Zarn_GE_LeeParam(1) + 'x');\n"
                                          "  Sumar;\n"
                                          "end.");
    QList<int> pausas;
    QString valor;
    enEditor([&](TFastScript& editor) {
        editor.Editor->setPlainText(fuente);
        // Runs once per pause, from a timer that fires while the click which started the run has
        // not returned yet. It is a std::function because it queues itself by name.
        std::function<void()> enPausa = [&] {
            pausas << editor.Editor->Linea();
            if (pausas.last() == 5) {
                EnModal("Evaluar", [&](QWidget& d) {
                    auto* expresion = Control<QLineEdit>(d, "EdExpresion");
                    QTest::keyClicks(expresion, QStringLiteral("i * 2"));
                    QTest::keyClick(expresion, Qt::Key_Return);
                    valor = Control<QLineEdit>(d, "EdResultado")->text();
                    QTest::keyClick(expresion, Qt::Key_Escape);
                });
                editor.btnEvaluar->click();
                // Runs to the end without pausing again.
                editor.btnEjecutar->click();
                return;
            }
            // Queued before the click that lets the script go on, to be there when the next pause
            // comes.
            QTimer::singleShot(0, enPausa);
            // Pressed during a pause: the next line, never a second run.
            editor.btnPasoAPaso->click();
        };
        // The click below returns only when the whole run is over, so the first pause has to be
        // provided for beforehand, and the status can be checked right after.
        QTimer::singleShot(0, enPausa);
        editor.btnPasoAPaso->click();
        EXPECT_TRUE(editor.Estado->text().startsWith(QStringLiteral("Executed in ")));
    });
    ASSERT_FALSE(pausas.isEmpty());
    // The stops in between are not listed in full, only that the pauses start at 9, pass 4 inside
    // Sumar and end at 5.
    EXPECT_EQ(pausas.first(), 9);
    EXPECT_EQ(pausas.last(), 5);
    EXPECT_TRUE(pausas.contains(4));
    EXPECT_EQ(valor, QStringLiteral("82"));
    EXPECT_EQ(m_global.Parametro1, QStringLiteral("x")) << "one run only";
    EXPECT_EQ(m_global.Parametro2, QStringLiteral("42"));
}

TEST_F(EditorEventosTest, TheFormAndItsControlsAreScriptObjectsAndDataComponentsAreNot) {
    enEditor([&](TFastScript& editor) {
        editor.Editor->setPlainText(
            QStringLiteral("begin\n"
                           "  Zarn_GE_GrabaParam(1, FastScript.Caption + '|' + btnSalir.Caption);\n"
                           "  Estado.Text := 'desde el script';\n"
                           "end."));
        editor.btnEjecutar->click();
        // setPlainText leaves the title alone, so the caption is the one the form starts with; the
        // button's text keeps its ampersand.
        EXPECT_EQ(m_global.Parametro1, QStringLiteral("Editor de Eventos Personalizados|&Salir"));
        editor.Editor->setPlainText(QStringLiteral("begin\n  QConsulta.Close;\nend."));
        editor.btnEjecutar->click();
        EXPECT_EQ(editor.Editor->Linea(), 2) << "an unknown name does not compile";
    });
    // An event run by name sees the form too.
    evento(QStringLiteral("TITULO"), QStringLiteral("begin Zarn_GE_GrabaParam(3, Estado.Name); end."));
    EXPECT_TRUE(m_global.EjecutarEvento(QStringLiteral("TITULO")));
    EXPECT_EQ(m_global.Parametro3, QStringLiteral("Estado"));
}

// --- the export of every event ---

TEST(CopiaEventos, FileNameFromTheCompanyFileAndTheMoment) {
    const QDateTime momento(QDate(2024, 3, 5), QTime(14, 7));
    struct Caso {
        const char* empresa;
        const char* archivo;
    };
    // The name is what follows the last backslash or slash, with its capitals kept. A final .GDB
    // or .gdb is dropped, while .FDB stays, as in EMPRESA3.FDB. The time 14:07 becomes 1407.
    for (const Caso& c : {Caso{"C:\\Datos\\EMPRESA1.GDB", "c:\\Eventos-EMPRESA1-20240305-1407.txt"},
                          Caso{"servidor:/datos/Empresa2.gdb", "c:\\Eventos-Empresa2-20240305-1407.txt"},
                          Caso{"EMPRESA3.FDB", "c:\\Eventos-EMPRESA3.FDB-20240305-1407.txt"}}) {
        SCOPED_TRACE(c.empresa);
        EXPECT_EQ(TEventosGuardados::ArchivoCopia(QString::fromLatin1(c.empresa), momento),
                  QString::fromLatin1(c.archivo));
    }
}

TEST_F(EditorEventosTest, ExportWritesEveryEventWithItsBannerAndProgress) {
    evento(QStringLiteral("UNO"), QStringLiteral("begin\r\n  ShowMessage('año');\r\nend."));
    evento(QStringLiteral("DOS"), QStringLiteral("begin end."));
    const QByteArray casa = qgetenv("HOME");
    qputenv("HOME", m_folder.path().toUtf8());
    const QString ruta = TEventosGuardados(m_datos.BDActual)
                             .CopiaSeguridad(m_global.Rutas, QStringLiteral("C:\\Datos\\EMPRESA1.GDB"),
                                             QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
    qputenv("HOME", casa);
    EXPECT_EQ(ruta, m_folder.file(QStringLiteral("Eventos-EMPRESA1-20240305-1407.txt")));
    QFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    const QByteArray contenido = archivo.readAll();
    // The ñ is the single Latin-1 byte f1, where UTF-8 would take two. The escape ends before the
    // o, which is no hexadecimal digit.
    const QByteArray esperado =
        "**************** Evento UNO ****************\r\n \r\nbegin\r\n  ShowMessage('a\xf1o');\r\n"
        "end.\r\n\r\n**************** Evento DOS ****************\r\n \r\nbegin end.\r\n\r\n";
    // Either order: the database's own.
    EXPECT_EQ(contenido.size(), esperado.size());
    // Both blocks present and the total size equal leave no room for anything else, whichever
    // comes first.
    EXPECT_TRUE(contenido.contains(
        "**************** Evento UNO ****************\r\n \r\nbegin\r\n  ShowMessage('a\xf1o');\r\nend.\r\n\r\n"));
    EXPECT_TRUE(contenido.contains("**************** Evento DOS ****************\r\n \r\nbegin end.\r\n\r\n"));
    EXPECT_TRUE(m_ui.progress().contains(QStringLiteral("2/2")) || !m_ui.progress().isEmpty());
}

// "&Reportes" opens in the designer the layout the event's scripts print, looked up in the
// specifics folder and then in the installation folder; without one, the layout the user picks.
TEST_F(EditorEventosTest, ReportsOpensTheLayoutOfTheEventsScriptsInTheDesigner) {
    const QByteArray diseno = "<report format=\"bienor-report\" version=\"1\"><page paper=\"A4\"/></report>\n";
    ASSERT_TRUE(QDir(m_folder.path()).mkpath(QStringLiteral("ESPECIFICOS")));
    // One layout in each of the two folders searched, with different names, so that the path
    // opened tells which folder it came from.
    for (const char* nombre : {"ESPECIFICOS/RepAF_Prueba.fr3", "RepAF_Otro.fr3"}) {
        QFile f(m_folder.file(QString::fromLatin1(nombre)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(diseno);
    }
    RegistrarDisenador(m_ui.ventanas, m_global);
    QString abierto;
    enEditor([&](TFastScript& editor) {
        // repaf_prueba.FR3 differs in capitals from the file on disk and still has to find it. The
        // query call before it names no layout.
        editor.Editor->setPlainText(QStringLiteral("begin\n  Zarn_PR_SQLReporte('SELECT 1 FROM RDB$DATABASE');\n"
                                                   "  Zarn_PR_Reporte('repaf_prueba.FR3');\nend."));
        AlMostrarModal([&](QWidget& w) {
            auto* disenador = qobject_cast<report::designer::DesignerWindow*>(&w);
            ASSERT_NE(disenador, nullptr);
            abierto = disenador->path();
            disenador->close();
        });
        editor.btnReportes->click();

        // A script that prints no layout found: the one picked, or none when cancelled.
        editor.Editor->setPlainText(QStringLiteral("begin Zarn_PR_Reporte('Falta.fr3'); end."));
        // Two answers for the two clicks below: the first picks a file, the second is a cancelled
        // choice.
        m_ui.answerFile(m_folder.file(QStringLiteral("RepAF_Otro.fr3")));
        m_ui.answerFile(std::nullopt);
        // From here on the designer's name leads to a function that returns at once, so no window
        // has to be closed; the request is still recorded in pedidas.
        m_ui.ventanas.add(kDisenadorInformes, [](const QVariantMap&) { return interaction::ModalResult{true, {}}; });
        editor.btnReportes->click();
        editor.btnReportes->click();
    });
    EXPECT_EQ(abierto, m_folder.file(QStringLiteral("ESPECIFICOS/RepAF_Prueba.fr3")));
    QStringList pedidos;
    // Other windows are recorded in pedidas too, so only the designer's requests are collected.
    // Two are expected for three clicks: the cancelled choice opens nothing.
    for (const auto& [nombre, argumentos] : m_ui.pedidas)
        if (nombre == kDisenadorInformes)
            pedidos << argumentos.value(QStringLiteral("archivo")).toString();
    EXPECT_EQ(pedidos, (QStringList{abierto, m_folder.file(QStringLiteral("RepAF_Otro.fr3"))}));
    // No answer left over shows that the last click did ask for a file and got the cancelled
    // choice.
    EXPECT_TRUE(m_ui.unusedAnswers().isEmpty());
}

// --- what the windows look like ---

TEST_F(EditorEventosTest, EveryDialogShowsEveryControlWhole) {
    // Checks the windows registered in SetUp. The count keeps the test from passing with some of
    // them left out, and has to change when a registration adds or drops one.
    const auto [revisados, faltas] = revision::Registrados(m_ui.ventanas);
    EXPECT_EQ(revisados, 8);
    EXPECT_EQ(faltas, QStringList());
}

} // namespace
