/*
 * Real Qt windows are opened here and operated as a user would operate them. Calls that show a
 * dialog block in an event loop of their own, so a ModalUser is set up first and its timer,
 * running inside that loop, finds the dialog and plays the next step on it. The progress tests
 * instead queue a small function and look whether it ran, which tells if the window let events
 * through. The remaining tests cover work run on another thread, dialogs registered by name and
 * access to a form's boxes through WidgetView. All of it needs a running QApplication and the
 * interface's thread.
 */
#include "platform/interaction/qt/WidgetService.h"
#include "platform/interaction/qt/ProgressWindow.h"
#include "platform/interaction/qt/Translations.h"
#include "platform/interaction/qt/WidgetView.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <deque>
#include <functional>
#include <stdexcept>
#include <thread>

using namespace interaction;

namespace {

// Plays the user: each step is given the next modal window that opens, in order. A window left
// open when the steps run out, or steps left when the test ends, fail the test.
class ModalUser {
public:
    using Step = std::function<void(QWidget&)>;

    // Has to be built before the call that opens the window: that call does not return until the
    // window closes, and only its event loop lets this timer fire.
    explicit ModalUser(std::initializer_list<Step> steps) : m_steps(steps) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start(10);
    }
    // Being checked on destruction, the steps are judged when the enclosing block ends, after the
    // call that should have used them.
    ~ModalUser() { EXPECT_TRUE(m_steps.empty()) << m_steps.size() << " modal windows never opened"; }

private:
    void poll() {
        // A window the last step closed may open again as the next one.
        if (m_handled && !m_handled->isVisible())
            m_handled = nullptr;
        // Only the topmost modal window counts, so when a question opens over a dialog, the next
        // step gets the question.
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == m_handled || !modal->isVisible()) {
            // Forgetting the candidate makes the wait start afresh: a window that comes, goes and
            // comes back has to last a whole tick again.
            m_candidate = nullptr;
            return;
        }
        // Act on a window only once it has stayed the active one for a whole tick: on a loaded
        // machine a window may be seen while it is still being shown or taken down.
        if (modal != m_candidate) {
            m_candidate = modal;
            return;
        }
        m_candidate = nullptr;
        if (m_steps.empty()) {
            ADD_FAILURE() << "an unexpected modal window: " << modal->metaObject()->className() << " "
                          << modal->windowTitle().toStdString();
            if (auto* box = qobject_cast<QMessageBox*>(modal))
                ADD_FAILURE() << box->text().toStdString();
            // The code under test is blocked until this window closes. Closing it lets the test
            // end with a failure where it would otherwise hang.
            modal->close();
            return;
        }
        // Marked before the step runs, because a step can let events through and so enter poll
        // again. The same window must not be given to the following step then.
        m_handled = modal;
        // A copy, since the next line destroys the one in the queue. It is removed before it is
        // called for the same reason as above: a nested poll has to find the following step at the
        // front.
        const Step step = m_steps.front();
        m_steps.pop_front();
        step(*modal);
        // A kept window that the step closed may open again as the next one.
        if (m_handled && !m_handled->isVisible())
            m_handled = nullptr;
    }

    std::deque<Step> m_steps;
    QTimer m_timer;
    // QPointer turns null when the window is deleted, so a new window that happens to get the same
    // address is not mistaken for one already dealt with.
    QPointer<QWidget> m_handled;
    QPointer<QWidget> m_candidate;
};

// Checks the type once for the steps, which can then use the box without a null test. Any other
// kind of window throws.
QMessageBox& asBox(QWidget& widget) {
    auto* box = qobject_cast<QMessageBox*>(&widget);
    if (!box)
        throw std::runtime_error("not a message box");
    return *box;
}

QStringList captions(const QMessageBox& box) {
    QStringList result;
    for (QAbstractButton* button : box.buttons())
        result.append(button->text());
    // The order of a box's buttons depends on the platform's style, so they are sorted and the
    // expected lists are written in sorted order too.
    result.sort();
    return result;
}

// Looks for the exact caption and returns straight after the click, as the box may be closing by
// then and its buttons should not be walked any further.
void press(QMessageBox& box, const QString& caption) {
    for (QAbstractButton* button : box.buttons())
        if (button->text() == caption)
            return button->click();
    ADD_FAILURE() << "no button " << caption.toStdString();
    // Closes the box so that the call waiting for it comes back and the reported failure can end
    // the test.
    box.close();
}

class WidgetServiceTest : public ::testing::Test {
protected:
    // Both members are the same object. Tests go through the interface, and use the concrete one
    // only for what Service is not used for here, such as registering dialogs.
    WidgetService m_widgets;
    Service& m_service = m_widgets;
};

TEST_F(WidgetServiceTest, ConfirmationHasSpanishYesAndNoAndTheDefaultTheCallerGives) {
    struct Case {
        const char* name;
        Button defaultButton;
        Qt::Key key;
        bool goesOn;
    };
    // Return presses whichever button is the default, so its answer changes with it. Esc answers
    // No even where Yes is the default.
    const Case cases[] = {
        {"Return on default Yes", Button::Yes, Qt::Key_Return, true},
        {"Return on default No", Button::No, Qt::Key_Return, false},
        {"Esc", Button::Yes, Qt::Key_Escape, false},
    };
    const QString text = QStringLiteral("La versión actual de la Base de Datos no corresponde con la del programa.");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled in while the box is open and compared after confirm has returned, when the box
        // can no longer be asked.
        QString title, defaultCaption;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QStringList shown;
        // One user per case: it is destroyed at the end of each turn, so a box that did not open
        // is reported under that case's trace.
        ModalUser user{[&](QWidget& widget) {
            QMessageBox& box = asBox(widget);
            title = box.windowTitle();
            icon = box.icon();
            shown = captions(box);
            defaultCaption = box.defaultButton() ? box.defaultButton()->text() : QString();
            EXPECT_EQ(box.text(), text);
            QTest::keyClick(&box, c.key);
        }};
        EXPECT_EQ(m_service.confirm(text, c.defaultButton), c.goesOn);
        EXPECT_EQ(title, QStringLiteral("Confirmación"));
        EXPECT_EQ(icon, QMessageBox::Question);
        EXPECT_EQ(shown, QStringList({QStringLiteral("No"), QStringLiteral("Sí")}));
        EXPECT_EQ(defaultCaption, buttonCaption(c.defaultButton));
    }
}

TEST_F(WidgetServiceTest, EachKindShowsItsIconAndAcceptarAndAnyBoxAnswersTheButtonPressed) {
    const std::pair<MessageKind, QMessageBox::Icon> kinds[] = {{MessageKind::Warning, QMessageBox::Warning},
                                                               {MessageKind::Error, QMessageBox::Critical},
                                                               {MessageKind::Information, QMessageBox::Information},
                                                               {MessageKind::Custom, QMessageBox::NoIcon}};
    for (const auto& [kind, icon] : kinds) {
        SCOPED_TRACE(kindName(kind).toStdString());
        // The icon is captured by a new name of its own because C++17 does not let a lambda
        // capture a structured binding directly.
        ModalUser user{[icon = icon](QWidget& widget) {
            QMessageBox& box = asBox(widget);
            EXPECT_EQ(box.icon(), icon);
            EXPECT_EQ(captions(box), QStringList{QStringLiteral("Aceptar")});
            EXPECT_EQ(box.textFormat(), Qt::PlainText) << "a database error's text may hold <...>";
            box.defaultButton()->click();
        }};
        EXPECT_EQ(
            m_service.ask(kind, QStringLiteral("Registro de Sistema. No se puede Borrar"), Button::Ok, Button::Ok),
            Result::Ok);
    }

    ModalUser user{[](QWidget& widget) {
        QMessageBox& box = asBox(widget);
        EXPECT_EQ(box.windowTitle(), QStringLiteral("Copia"));
        EXPECT_EQ(captions(box),
                  QStringList({QStringLiteral("Anular"), QStringLiteral("Ignorar"), QStringLiteral("Reintentar")}));
        // The default is Retry and the button pressed is Ignore, so the result shows that the
        // answer comes from the press and not from the default.
        press(box, QStringLiteral("Ignorar"));
    }};
    EXPECT_EQ(m_service.ask(MessageKind::Error, QStringLiteral("Falló la copia"),
                            Button::Abort | Button::Retry | Button::Ignore, Button::Retry, QStringLiteral("Copia")),
              Result::Ignore);
}

TEST_F(WidgetServiceTest, PasswordInputHidesWhatIsTypedAndCancelGivesNothing) {
    {
        // The block ends this user before the next one starts. With both alive, the first would
        // have no steps left and would report the second dialog as unexpected.
        ModalUser typed{[](QWidget& widget) {
            auto* dialog = qobject_cast<QInputDialog*>(&widget);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->textEchoMode(), QLineEdit::Password);
            EXPECT_EQ(dialog->okButtonText(), QStringLiteral("Aceptar"));
            EXPECT_EQ(dialog->labelText(), QStringLiteral("Digite la Clave"));
            QTest::keyClicks(dialog->findChild<QLineEdit*>(), QStringLiteral("m1 clave"));
            QTest::keyClick(dialog, Qt::Key_Return);
        }};
        EXPECT_EQ(m_service.inputPassword(QStringLiteral("Clave"), QStringLiteral("Digite la Clave")),
                  QStringLiteral("m1 clave"));
    }
    // Esc on an input that proposes "17" gives nothing, so a caller can tell a cancelled input
    // from an accepted proposal.
    ModalUser cancelled{[](QWidget& widget) { QTest::keyClick(&widget, Qt::Key_Escape); }};
    EXPECT_EQ(
        m_service.inputText(QStringLiteral("Consecutivo"), QStringLiteral("ingrese el numero"), QStringLiteral("17")),
        std::nullopt);
}

TEST_F(WidgetServiceTest, SaveDialogAddsTheExtensionAndAsksBeforeOverwriting) {
    testsupport::TempFolder folder;
    const QString existing = folder.file(QStringLiteral("informe.xls"));
    // Opening for writing creates the file, and the temporary object closes it at the end of the
    // statement. An empty file is enough for the overwrite question.
    QFile(existing).open(QIODevice::WriteOnly);
    FileRequest request;
    request.mode = FileMode::Save;
    request.title = QStringLiteral("Guardar Como");
    request.folder = folder.path();
    // The patterns are separated by semicolons and the first entry ends in a blank. The step below
    // expects them in Qt's form, separated by blanks and trimmed.
    request.filters = {QStringLiteral("Hojas (*.xls; *.xlsx) "), QStringLiteral("Todos (*.*)")};
    request.defaultExtension = QStringLiteral("xls");
    request.askOverwrite = true;

    // Makes a step that types the given name. The name is captured by value because the step runs
    // long after this call, when the reference it came from may be gone.
    auto choose = [&](const QString& name) {
        return [&, name](QWidget& widget) {
            auto* dialog = qobject_cast<QFileDialog*>(&widget);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Guardar Como"));
            EXPECT_EQ(dialog->nameFilters(),
                      QStringList({QStringLiteral("Hojas (*.xls *.xlsx)"), QStringLiteral("Todos (*.*)")}));
            // What the user types in the name box.
            dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
            // Called by name through the meta-object, since accept is protected in QFileDialog and
            // cannot be called directly.
            QMetaObject::invokeMethod(dialog, "accept");
        };
    };
    // The question names informe.xls even when only "informe" was typed, so the extension is added
    // before the check for an existing file. Its default is No, so a hasty Return overwrites
    // nothing.
    auto answer = [](Qt::Key key) {
        return [key](QWidget& widget) {
            QMessageBox& box = asBox(widget);
            EXPECT_EQ(box.text(), QStringLiteral("informe.xls ya existe.\n¿Desea reemplazarlo?"));
            EXPECT_EQ(box.defaultButton()->text(), QStringLiteral("No"));
            QTest::keyClick(&box, key);
        };
    };
    {
        // In steps: "informe" becomes informe.xls, which exists; Return answers No; the dialog
        // comes back; "nuevo" becomes nuevo.xls, which does not exist, so no second question
        // follows.
        ModalUser user{choose(QStringLiteral("informe")), answer(Qt::Key_Return), choose(QStringLiteral("nuevo"))};
        EXPECT_EQ(m_service.chooseFile(request), folder.file(QStringLiteral("nuevo.xls")))
            << "No to the question opens the dialog again";
    }
    {
        // A name that already has the extension is left alone and not turned into informe.xls.xls.
        // After Yes the existing path is returned.
        ModalUser user{choose(QStringLiteral("informe.xls")),
                       [](QWidget& widget) { press(asBox(widget), QStringLiteral("Sí")); }};
        EXPECT_EQ(m_service.chooseFile(request), existing);
    }
}

// Every text of a file dialog, its buttons' hints included, comes in Spanish once the programs'
// translations are installed: none of Qt's English ones is left.
TEST_F(WidgetServiceTest, AFileDialogSpeaksSpanishOnceTheTranslationsAreInstalled) {
    // Nothing in this test removes the translations again, so they stay with the application for
    // the tests that run after it.
    ASSERT_TRUE(installSpanishTranslations(*QCoreApplication::instance()));
    testsupport::TempFolder folder;
    FileRequest request;
    request.title = QStringLiteral("Abrir");
    request.folder = folder.path();
    request.filters = {QStringLiteral("Todos (*.*)")};
    QStringList textos;
    // The texts are gathered while the dialog is open, hints as well, because buttons that show
    // just an icon carry their words only there.
    ModalUser user{[&](QWidget& widget) {
        for (const QLabel* l : widget.findChildren<QLabel*>())
            textos << l->text();
        for (const QAbstractButton* b : widget.findChildren<QAbstractButton*>())
            textos << b->text() << b->toolTip();
        // Reaches the dialog's reject slot through the plain QWidget reference, without a cast.
        QMetaObject::invokeMethod(&widget, "reject");
    }};
    EXPECT_EQ(m_service.chooseFile(request), std::nullopt);
    textos.removeAll(QString());
    for (const char* ingles : {"Look in:", "File name:", "Files of type:", "Back", "Forward", "Parent Directory",
                               "Create New Folder", "List View", "Detail View", "&Open", "Open", "Cancel"})
        EXPECT_FALSE(textos.contains(QString::fromLatin1(ingles)))
            << ingles << " in " << textos.join(u'|').toStdString();
    // The checks above would also pass if no text had been found at all. This one proves that the
    // dialog's widgets were read and are in Spanish.
    EXPECT_TRUE(textos.contains(QStringLiteral("Cancelar"))) << textos.join(u'|').toStdString();
}

TEST_F(WidgetServiceTest, FolderChoiceGivesTheFolderOrNothing) {
    testsupport::TempFolder folder;
    {
        ModalUser user{[&](QWidget& widget) {
            auto* dialog = qobject_cast<QFileDialog*>(&widget);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Carpeta de Copias"));
            EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
            // Accepted without touching anything, so the folder the dialog started in is the one
            // that comes back.
            QMetaObject::invokeMethod(dialog, "accept");
        }};
        EXPECT_EQ(m_service.chooseFolder(QStringLiteral("Carpeta de Copias"), folder.path()), folder.path());
    }
    ModalUser user{[](QWidget& widget) { QMetaObject::invokeMethod(&widget, "reject"); }};
    EXPECT_EQ(m_service.chooseFolder(QStringLiteral("Carpeta de Copias"), folder.path()), std::nullopt);
}

TEST_F(WidgetServiceTest, ProgressWindowShowsItsTextsAndBarAndHides) {
    m_service.showProgress(QStringLiteral("Chequeando Inconsistencias...."), QStringLiteral("Un momento por favor..."),
                           5);
    // The service does not hand out its window, so it is looked for by object name among the
    // top-level windows.
    QWidget* window = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QStringLiteral("Progreso"))
            window = top;
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("lblMensaje"))->text(),
              QStringLiteral("Chequeando Inconsistencias...."));
    m_service.setProgressItem(QStringLiteral("Terceros"));
    m_service.setProgressPosition(1);
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("lblItem"))->text(), QStringLiteral("Terceros"));
    auto* bar = window->findChild<QProgressBar*>(QStringLiteral("barprogreso"));
    EXPECT_EQ(bar->maximum(), 5);
    EXPECT_EQ(bar->value(), 1);
    m_service.hideProgress();
    // The window is still there to be asked after hideProgress, so it is hidden and not deleted by
    // it.
    EXPECT_FALSE(window->isVisible());
}

TEST(ProgressWindowTest, LetsWindowsRepaintOnlyAtTheDuePositions) {
    struct Case {
        int maximum;
        int before;
        bool repaints;
    };
    // The position that counts is the one being left. With 1000 the step is 10, so leaving 0 or 10
    // repaints and leaving 1 does not; with 150 the step is 2, so 2 repaints and 3 does not; with
    // 50 the step is 0 and nothing is due.
    const Case cases[] = {{1000, 0, true}, {1000, 1, false}, {1000, 10, true},
                          {150, 2, true},  {150, 3, false},  {50, 0, false}};
    ProgressWindow window;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maximum << " from " << c.before);
        window.start(QStringLiteral("Exportando Datos ..."), QStringLiteral("Un momento por favor"), c.maximum);
        window.setPosition(c.before);
        // Empties the event queue, so that the function queued next can only be run by the
        // setPosition under test.
        QCoreApplication::processEvents();
        bool ran = false;
        QMetaObject::invokeMethod(
            qApp, [&ran] { ran = true; }, Qt::QueuedConnection);
        window.setPosition(c.before + 1);
        // The cases that expect no repaint also depend on time: they hold while less than a tenth
        // of a second has passed since the last repaint.
        EXPECT_EQ(ran, c.repaints);
        // Where no repaint took place the queued function is still waiting. It has to run now,
        // because it writes to ran, which goes out of scope at the end of this turn.
        QCoreApplication::processEvents();
    }
    window.finish();
}

// A process of few long steps (a maximum of 50 or less never reaches a due position) or of steps
// that jump along the bar still lets the windows repaint once a tenth of a second has passed.
TEST(ProgressWindowTest, LetsWindowsRepaintWhenTheLastRepaintIsATenthOfASecondOld) {
    struct Case {
        const char* what;
        int maximum;
        int before;
        std::function<void(ProgressWindow&)> change;
    };
    // None of these is let through by position: a maximum of 3 has step 0, and 100000 has step
    // 1000, of which 1234 is no multiple. Only the time since the last repaint can make them
    // repaint.
    const Case cases[] = {
        {"a step of three", 3, 0, [](ProgressWindow& w) { w.setPosition(1); }},
        {"a jump past the due positions", 100000, 1234, [](ProgressWindow& w) { w.setPosition(4567); }},
        {"a new item", 3, 0, [](ProgressWindow& w) { w.setItem(QStringLiteral("Proceso de Validación")); }},
        {"a new message", 3, 0,
         [](ProgressWindow& w) { w.setMessage(QStringLiteral("Optimizando Base de Datos....")); }},
    };
    ProgressWindow window;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.start(QStringLiteral("Actualizando Base de datos...."), QStringLiteral("Un momento"), c.maximum);
        window.setPosition(c.before);
        QCoreApplication::processEvents();
        bool ran = false;
        QMetaObject::invokeMethod(
            qApp, [&ran] { ran = true; }, Qt::QueuedConnection);
        // Runs out whatever the start left in the queue, the first queued function included. The
        // flag is then cleared and a fresh function queued for the change being tested.
        QTest::qWait(0);
        ran = false;
        QMetaObject::invokeMethod(
            qApp, [&ran] { ran = true; }, Qt::QueuedConnection);
        // Sleeps past the tenth of a second without running events, so the queued function is
        // still waiting when the change is made.
        QThread::msleep(120);
        c.change(window);
        EXPECT_TRUE(ran);
        QCoreApplication::processEvents();
    }
    window.finish();
}

// One call that cannot report its progress runs off the interface's thread: the windows keep
// repainting, the bar runs to and fro meanwhile and shows its position again afterwards, and a
// failure of the work comes out to the caller.
TEST_F(WidgetServiceTest, LongWorkRunsOffTheInterfaceThreadWhileTheWindowsRepaint) {
    m_service.showProgress(QStringLiteral("Optimizando Base de Datos...."), QStringLiteral("Proceso de Validación"), 3);
    m_service.setProgressPosition(1);
    QProgressBar* bar = nullptr;
    // The visibility test picks the window just shown, even if another one with the same name
    // exists.
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->objectName() == QStringLiteral("Progreso") && top->isVisible())
            bar = top->findChild<QProgressBar*>(QStringLiteral("barprogreso"));
    ASSERT_NE(bar, nullptr);
    bool repainted = false;
    int maximumAtOnce = -1;
    int maximumDuring = -1;
    std::thread::id worker;
    // Queued before the work starts and run by nothing but the event handling inside waitFor,
    // which is what repainted proves.
    QMetaObject::invokeMethod(
        qApp, [&] { repainted = true; }, Qt::QueuedConnection);
    m_service.waitFor([&] {
        worker = std::this_thread::get_id();
        // The bar may only be read on the interface's thread. The blocking call runs the reading
        // there and holds the worker until it is done, so the value is written before the work
        // goes on. If waitFor did not handle events, or did the work on its own thread, this would
        // never return.
        QMetaObject::invokeMethod(
            bar, [&] { maximumAtOnce = bar->maximum(); }, Qt::BlockingQueuedConnection);
        // Long enough for the bar to change over: Qt shows a bar whose minimum and maximum are
        // both 0 as running to and fro.
        QThread::msleep(400);
        QMetaObject::invokeMethod(
            bar, [&] { maximumDuring = bar->maximum(); }, Qt::BlockingQueuedConnection);
    });
    EXPECT_NE(worker, std::this_thread::get_id());
    EXPECT_TRUE(repainted);
    EXPECT_EQ(maximumAtOnce, 3) << "work that may end at once leaves the bar where it is";
    EXPECT_EQ(maximumDuring, 0) << "the bar runs to and fro once the work lasts";
    EXPECT_EQ(bar->maximum(), 3);
    // Restoring the maximum alone would not do. QProgressBar resets itself when its value falls
    // outside a new range, so the position has to be set again after the range.
    EXPECT_EQ(bar->value(), 1);
    // Thrown on the worker thread and caught here on the caller's, with its type kept. The bar
    // must be back to its maximum after a failure as well.
    EXPECT_THROW(m_service.waitFor([] { throw std::runtime_error("validación"); }), std::runtime_error);
    EXPECT_EQ(bar->maximum(), 3);
    m_service.hideProgress();
}

// A script of many statements runs each on its own: work that ends at once is not held back by
// the servicing of the windows (200 of them used to take four seconds at the least).
TEST_F(WidgetServiceTest, WorkThatEndsAtOnceComesBackAtOnce) {
    m_service.showProgress(QStringLiteral("Actualizando Base de datos...."), QStringLiteral("Generando Script..."),
                           200);
    QElapsedTimer clock;
    clock.start();
    int done = 0;
    // waitFor comes back only when the work is done, so the plain counter is never touched by two
    // threads at once and is complete after the loop.
    for (int i = 0; i < 200; ++i)
        m_service.waitFor([&done] { ++done; });
    EXPECT_EQ(done, 200);
    // 200 calls in under 3000 ms leaves 15 ms for each on average, so a fixed wait of 20 ms per
    // call, 4000 ms in all, would fail.
    EXPECT_LT(clock.elapsed(), 3000);
    m_service.hideProgress();
}

TEST(ProgressWindowTest, ItsCancelButtonIsHiddenAndDisabledAtEveryStart) {
    ProgressWindow window;
    auto* cancelar = window.findChild<QPushButton*>(QStringLiteral("btnCancelar"));
    ASSERT_NE(cancelar, nullptr);
    // Two rounds, because the first begins with a new window. It ends by enabling the button, and
    // the second shows that start disables it again.
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        window.start(QStringLiteral("Asentando Documentos"), QStringLiteral("Un momento..."), 3);
        EXPECT_TRUE(window.isVisible());
        EXPECT_FALSE(cancelar->isVisible());
        EXPECT_FALSE(cancelar->isEnabled());
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_TRUE(window.isVisible()) << "the window cannot be closed by the user";
        window.finish();
        cancelar->setEnabled(true);
    }
}

TEST_F(WidgetServiceTest, ModalWindowIsCreatedOnFirstUseKeptAndAnswersByName) {
    int created = 0;
    // A dialog is registered with three functions: one that creates it, one that takes the
    // arguments before a showing, and one that reads the values after it.
    m_widgets.windows().addDialog<QDialog>(
        QStringLiteral("TfrmMaestraSel"),
        [&created] {
            ++created;
            // The returned pointer hands the dialog over to its new owner. The line edit is the
            // dialog's child and is deleted along with it.
            auto dialog = std::make_unique<QDialog>();
            auto* code = new QLineEdit(dialog.get());
            code->setObjectName(QStringLiteral("EdCodigo"));
            return dialog;
        },
        [](QDialog& dialog, const QVariantMap& arguments) {
            // Runs for each showing, not only at creation: the one dialog is titled "Servicios"
            // the first time and "Bodegas" the second.
            dialog.setWindowTitle(arguments.value(QStringLiteral("titulo")).toString());
        },
        [](QDialog& dialog) {
            return QVariantMap{{QStringLiteral("CodigoSeleccionado"),
                                dialog.findChild<QLineEdit*>(QStringLiteral("EdCodigo"))->text()}};
        });

    // Both steps get the same QDialog object. The second is reached only because ModalUser forgets
    // a handled window once it is hidden.
    ModalUser user{[](QWidget& widget) {
                       EXPECT_EQ(widget.windowTitle(), QStringLiteral("Servicios"));
                       widget.findChild<QLineEdit*>(QStringLiteral("EdCodigo"))->setText(QStringLiteral("0101"));
                       qobject_cast<QDialog*>(&widget)->accept();
                   },
                   [](QWidget& widget) {
                       EXPECT_EQ(widget.windowTitle(), QStringLiteral("Bodegas"));
                       qobject_cast<QDialog*>(&widget)->reject();
                   }};
    const ModalResult first = m_service.showModal(QStringLiteral("TfrmMaestraSel"),
                                                  {{QStringLiteral("titulo"), QStringLiteral("Servicios")}});
    const ModalResult second =
        m_service.showModal(QStringLiteral("TfrmMaestraSel"), {{QStringLiteral("titulo"), QStringLiteral("Bodegas")}});

    EXPECT_TRUE(first.accepted);
    EXPECT_EQ(first.values.value(QStringLiteral("CodigoSeleccionado")).toString(), QStringLiteral("0101"));
    EXPECT_FALSE(second.accepted);
    // The values are read after a rejection too, so a caller has to look at accepted before using
    // them.
    EXPECT_EQ(second.values.value(QStringLiteral("CodigoSeleccionado")).toString(), QStringLiteral("0101"))
        << "the kept window keeps what was typed";
    EXPECT_EQ(created, 1);
    // A name that was not registered is an error for the caller, not a window that was cancelled.
    EXPECT_THROW(m_service.showModal(QStringLiteral("TNoExiste")), std::invalid_argument);
}

TEST(WidgetViewTest, ReadsAndSetsBoxesMovesTheFocusAndTurnsPages) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* nit = new QLineEdit(QStringLiteral("800"), &window);
    nit->setObjectName(QStringLiteral("EdNitResponsable"));
    auto* kind = new QComboBox(&window);
    kind->setObjectName(QStringLiteral("cboxTipo"));
    kind->addItems({QStringLiteral("Todos"), QStringLiteral("Baja")});
    auto* tabs = new QTabWidget(&window);
    // Created without a parent: addTab makes the page a child of the tab widget, so the window on
    // the stack ends up owning everything built here.
    auto* general = new QWidget;
    general->setObjectName(QStringLiteral("tabGeneral"));
    auto* detail = new QWidget;
    detail->setObjectName(QStringLiteral("tabDetalle"));
    tabs->addTab(general, QStringLiteral("General"));
    tabs->addTab(detail, QStringLiteral("Detalle"));
    layout->addWidget(nit);
    layout->addWidget(kind);
    layout->addWidget(tabs);
    window.show();
    // A widget has the keyboard focus only inside the active window, so without this wait the
    // focus check at the end could fail for reasons outside WidgetView.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    WidgetView widgets(window);
    View& view = widgets;
    // The same call works on both kinds of box: in the combo box it selects the entry with this
    // text, in the line edit it replaces the content.
    view.setText(QStringLiteral("cboxTipo"), QStringLiteral("Baja"));
    view.setText(QStringLiteral("EdNitResponsable"), QStringLiteral("900"));
    // The page is named by the object name of its widget, not by the caption on its tab.
    view.showPage(QStringLiteral("tabDetalle"));
    view.focus(QStringLiteral("EdNitResponsable"));

    EXPECT_EQ(view.text(QStringLiteral("EdNitResponsable")), QStringLiteral("900"));
    EXPECT_EQ(view.text(QStringLiteral("cboxTipo")), QStringLiteral("Baja"));
    EXPECT_EQ(tabs->currentWidget(), detail);
    EXPECT_TRUE(nit->hasFocus());
    // "EdNit" is the beginning of a name that exists, so names must match in full.
    EXPECT_THROW(view.text(QStringLiteral("EdNit")), std::invalid_argument);
    // This widget exists but is no page of a tab widget, which is refused just like an unknown
    // name.
    EXPECT_THROW(view.showPage(QStringLiteral("cboxTipo")), std::invalid_argument);
}

} // namespace
