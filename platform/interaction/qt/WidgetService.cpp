/*
 * Carries out the service's requests with Qt widgets: message boxes, input and file dialogs, the
 * progress window, registered modal windows and outside programs. Each request for a box or dialog
 * builds it on the stack, runs it modally and turns the outcome into a result or an empty
 * optional. The progress window is instead created on first use and kept. Long work, including a
 * program run to its end, goes to another thread while this one keeps painting, so the calls
 * belong on the window thread.
 */
#include "platform/interaction/qt/WidgetService.h"

#include "platform/interaction/qt/ProgressWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

#include <chrono>
#include <future>

namespace interaction {

namespace {

// An open modal window comes first as parent: it blocks the windows below it, so a box must belong
// to it to stay above it. The result may be null, which leaves the box without a parent.
QWidget* dialogParent() {
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

struct KindLook {
    MessageKind kind;
    QMessageBox::Icon icon;
    const char* caption; // nullptr: the program's name
};

constexpr KindLook kKinds[] = {
    {MessageKind::Warning, QMessageBox::Warning, "Advertencia"},
    {MessageKind::Error, QMessageBox::Critical, "Error"},
    {MessageKind::Information, QMessageBox::Information, "Información"},
    {MessageKind::Confirmation, QMessageBox::Question, "Confirmación"},
    {MessageKind::Custom, QMessageBox::NoIcon, nullptr},
};

// The role decides where the box places the button, following the platform's layout; which button
// was pressed is told by the widget, not by its role, since several share one.
struct ButtonLook {
    Button button;
    QMessageBox::ButtonRole role;
    const char* caption;
};

constexpr ButtonLook kButtons[] = {
    {Button::Yes, QMessageBox::YesRole, "Sí"},
    {Button::No, QMessageBox::NoRole, "No"},
    {Button::Ok, QMessageBox::AcceptRole, "Aceptar"},
    {Button::Cancel, QMessageBox::RejectRole, "Cancelar"},
    {Button::Abort, QMessageBox::RejectRole, "Anular"},
    {Button::Retry, QMessageBox::AcceptRole, "Reintentar"},
    {Button::Ignore, QMessageBox::AcceptRole, "Ignorar"},
    {Button::All, QMessageBox::YesRole, "Todos"},
    {Button::NoToAll, QMessageBox::NoRole, "No a todos"},
    {Button::YesToAll, QMessageBox::YesRole, "Sí a todos"},
    {Button::Help, QMessageBox::HelpRole, "Ayuda"},
};

const KindLook& kindLook(MessageKind kind) {
    for (const KindLook& look : kKinds)
        if (look.kind == kind)
            return look;
    // A kind without a row falls back to the first one, so the reference returned is valid for any
    // value.
    return kKinds[0];
}

const ButtonLook& buttonLook(Button button) {
    for (const ButtonLook& look : kButtons)
        if (look.button == button)
            return look;
    return kButtons[0];
}

// Esc and the close box answer Cancel, else No, else OK.
std::optional<Button> escapeOf(Buttons buttons) {
    // The order of this list is the priority: with Yes, No and Cancel, Esc means Cancel; with Yes
    // and No it means No. A set such as Abort, Retry and Ignore has no entry here and gets no
    // escape button from this code.
    for (Button button : {Button::Cancel, Button::No, Button::Ok})
        if (buttons.testFlag(button))
            return button;
    return std::nullopt;
}

void setSpanishLabels(QFileDialog& dialog, const QString& accept) {
    // Qt's own dialog is used because a native one may ignore these labels.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Buscar en:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nombre:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
    dialog.setLabelText(QFileDialog::Accept, accept);
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Cancelar"));
}

} // namespace

QString buttonCaption(Button button) {
    return QString::fromUtf8(buttonLook(button).caption);
}

QString kindCaption(MessageKind kind) {
    const char* caption = kindLook(kind).caption;
    return caption ? QString::fromUtf8(caption) : QCoreApplication::applicationName();
}

// Rewrites a filter in the form Qt expects, with blanks between patterns: "Text (*.txt;*.csv)"
// becomes "Text (*.txt *.csv)". The last parentheses are taken, so earlier ones stay part of the
// description. An entry without a proper pair comes back merely trimmed.
QString qtNameFilter(const QString& filter) {
    const QString entry = filter.trimmed();
    const qsizetype open = entry.lastIndexOf(u'(');
    const qsizetype close = entry.lastIndexOf(u')');
    if (open < 0 || close < open)
        return entry;
    static const QRegularExpression separators(QStringLiteral("[;\\s]+"));
    const QStringList patterns = entry.mid(open + 1, close - open - 1).split(separators, Qt::SkipEmptyParts);
    return entry.left(open).trimmed() + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

QString withDefaultExtension(const QString& fileName, const QString& extension) {
    // Any suffix counts, not just the expected one: with "txt", "report" becomes "report.txt" but
    // "report.v2" stays as it is.
    if (extension.isEmpty() || !QFileInfo(fileName).suffix().isEmpty())
        return fileName;
    return fileName + u'.' + extension;
}

QString overwriteQuestion(const QString& fileName) {
    return QFileInfo(fileName).fileName() + QStringLiteral(" ya existe.\n¿Desea reemplazarlo?");
}

WidgetService::WidgetService() = default;

WidgetService::~WidgetService() = default;

Result WidgetService::showMessage(const MessageRequest& request) {
    QMessageBox box(kindLook(request.kind).icon, request.title.isEmpty() ? kindCaption(request.kind) : request.title,
                    request.text, QMessageBox::NoButton, dialogParent());
    box.setTextFormat(Qt::PlainText); // the text is shown as written, even when it looks like markup
    // Links each widget to its button, because the box reports the answer as a widget pointer.
    QHash<QAbstractButton*, Button> pressed;
    const std::optional<Button> escape = escapeOf(request.buttons);
    for (Button button : buttonsInOrder(request.buttons)) {
        QPushButton* widget = box.addButton(buttonCaption(button), buttonLook(button).role);
        pressed.insert(widget, button);
        if (button == request.defaultButton)
            box.setDefaultButton(widget);
        // An empty optional equals no button, so nothing is set when escapeOf found none.
        if (escape == button)
            box.setEscapeButton(widget);
    }
    box.exec();
    // When the box closes without one of these widgets as the clicked one, the lookup fails and
    // the answer is Result::None.
    const auto it = pressed.constFind(box.clickedButton());
    return it == pressed.cend() ? Result::None : resultOf(*it);
}

std::optional<QString> WidgetService::askText(const TextRequest& request) {
    QInputDialog dialog(dialogParent());
    dialog.setWindowTitle(request.title);
    dialog.setLabelText(request.prompt);
    dialog.setTextValue(request.initial);
    dialog.setTextEchoMode(request.password ? QLineEdit::Password : QLineEdit::Normal);
    dialog.setOkButtonText(buttonCaption(Button::Ok));
    dialog.setCancelButtonText(buttonCaption(Button::Cancel));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // An accepted empty text is returned as an empty string, which differs from the empty optional
    // of a cancelled dialog.
    return dialog.textValue();
}

std::optional<QString> WidgetService::askFile(const FileRequest& request) {
    const bool save = request.mode == FileMode::Save;
    QFileDialog dialog(dialogParent(), request.title, request.folder);
    setSpanishLabels(dialog, save ? QStringLiteral("Guardar") : QStringLiteral("Abrir"));
    // Qt's own overwrite question is turned off because the loop below asks it, and only when the
    // request wants it; otherwise the user could be asked twice.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    QStringList filters;
    for (const QString& filter : request.filters)
        filters.append(qtNameFilter(filter));
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(request.defaultExtension);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // Each turn shows the same dialog object again, so refusing to overwrite leads back to the
    // choice of a name. The loop ends with a name or with a cancel.
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        // The extension is completed before the existence test, so the question concerns the file
        // that will really be given back.
        const QString name = withDefaultExtension(dialog.selectedFiles().constFirst(), request.defaultExtension);
        if (save && request.askOverwrite && QFileInfo::exists(name) &&
            ask(MessageKind::Warning, overwriteQuestion(name), Button::Yes | Button::No, Button::No, request.title) !=
                Result::Yes)
            continue;
        return name;
    }
}

std::optional<QString> WidgetService::askFolder(const QString& title, const QString& folder) {
    QFileDialog dialog(dialogParent(), title, folder);
    setSpanishLabels(dialog, QStringLiteral("Seleccionar"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

void WidgetService::launch(const QString& program, const QStringList& arguments) {
    startDetached(program, arguments);
}

std::optional<int> WidgetService::run(const QString& program, const QStringList& arguments, int timeoutMs) {
    std::optional<int> exit;
    // The lambda writes to a local by reference from another thread; this holds because waitFor
    // returns only after the work has ended. A failure to start, thrown there, comes out of
    // waitFor here.
    waitFor([&] { exit = runToEnd(program, arguments, timeoutMs); });
    return exit;
}

ProgressWindow& WidgetService::progressWindow() {
    if (!m_progress)
        m_progress = std::make_unique<ProgressWindow>();
    return *m_progress;
}

void WidgetService::showProgress(const QString& message, const QString& item, int maximum) {
    progressWindow().start(message, item, maximum);
}

void WidgetService::setProgressMessage(const QString& message) {
    progressWindow().setMessage(message);
}

void WidgetService::setProgressItem(const QString& item) {
    progressWindow().setItem(item);
}

void WidgetService::setProgressPosition(int position) {
    progressWindow().setPosition(position);
}

void WidgetService::hideProgress() {
    // Hiding does not create the window when none has been shown yet.
    if (m_progress)
        m_progress->finish();
}

// Runs the work on another thread and keeps this one painting until it ends. User input is left
// out, so no click or key can start a second action in the middle, though timers and other events
// still run.
void WidgetService::waitFor(const std::function<void()>& work) {
    // Only a window already showing is switched to busy; the wait never opens one.
    ProgressWindow* window = m_progress && m_progress->isVisible() ? m_progress.get() : nullptr;
    // Work that ends at once (most statements of a script) leaves the bar where it is; work that
    // lasts runs the bar to and fro until it ends.
    constexpr std::chrono::milliseconds kBusyAfter{200};
    constexpr std::chrono::milliseconds kServiced{20};
    QElapsedTimer clock;
    clock.start();
    // The async policy is essential: a deferred task would start only at get(), and the loop below
    // would never see it ready.
    std::future<void> result = std::async(std::launch::async, work);
    bool busy = false;
    while (result.wait_for(kServiced) != std::future_status::ready) {
        // With these values, work of 100 ms never touches the bar, while work of one second turns
        // it busy at the first check at or after 200 ms.
        if (window && !busy && clock.elapsed() >= kBusyAfter.count()) {
            window->setBusy(true);
            busy = true;
        }
        // Each round waits up to 20 ms for the result, then handles events for about as long at
        // most, so finished work is noticed soon.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, static_cast<int>(kServiced.count()));
    }
    if (busy)
        window->setBusy(false);
    // An exception from the work is rethrown here, after the bar has its position back.
    result.get();
}

ModalResult WidgetService::showModal(const QString& name, const QVariantMap& arguments) {
    return m_windows.show(name, arguments);
}

} // namespace interaction
