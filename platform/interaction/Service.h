#pragma once

#include "platform/interaction/Message.h"
#include "platform/interaction/Programs.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace interaction {

// A one-line input box. A password box hides what is typed.
struct TextRequest {
    QString title;
    QString prompt;
    QString initial;
    bool password = false;
};

enum class FileMode { Open, Save };

// An open or save dialog. Filters are entries "Text (patterns)", the patterns separated by ";" or
// blanks; the default extension (without the dot) is added to a name chosen without one; the
// overwrite question is asked before an existing file is given back by a save dialog.
struct FileRequest {
    FileMode mode = FileMode::Open;
    QString title;
    QString folder;
    QString fileName;
    QStringList filters;
    QString defaultExtension;
    bool askOverwrite = false;
};

// Which pictures a picture dialog offers besides drawings, bitmaps, PNG, pixmaps and icons.
enum class Pictures { WithJpeg, WithoutJpeg };
// The filters of a dialog that picks a picture: all of them first, then one entry per kind.
QStringList pictureFilters(Pictures pictures = Pictures::WithJpeg);

// What a modal window shown by name gives back: whether it was accepted, and its values by name.
struct ModalResult {
    bool accepted = false;
    QVariantMap values;
};

// Everything the system says to the person at the keyboard and asks of him goes through here:
// message boxes, input boxes, file dialogs, the progress window, the modal windows that
// non-window code opens by name, and the outside programs it starts. The program sets one at
// start-up (setService); tests put the scripted double in its place (ScopedService).
class Service {
public:
    Service() = default;
    virtual ~Service() = default;
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    // The four kinds of message box: warning, error and information with OK, and a confirmation
    // with Yes and No of which only Yes goes on.
    void warning(const QString& text);
    void error(const QString& text);
    void information(const QString& text);
    bool confirm(const QString& text, Button defaultButton = Button::Yes);
    // A plain message with OK and no icon.
    void message(const QString& text);
    // A warning with Yes and No; true only for Yes.
    bool warningYesNo(const QString& text, Button defaultButton = Button::Yes);
    // Any box: its kind, buttons and default; the answer is the button pressed. The default must
    // be one of the buttons (std::invalid_argument otherwise).
    Result ask(MessageKind kind, const QString& text, Buttons buttons, Button defaultButton, const QString& title = {});

    // Input boxes: the text accepted, or nothing when cancelled.
    std::optional<QString> inputText(const QString& title, const QString& prompt, const QString& initial = {});
    std::optional<QString> inputPassword(const QString& title, const QString& prompt);
    // File and folder dialogs: the full name chosen, or nothing when cancelled.
    std::optional<QString> chooseFile(const FileRequest& request);
    std::optional<QString> chooseFolder(const QString& title, const QString& folder = {});

    // The progress window, shown and hidden by the process that works: its message, the current
    // item, the bar's maximum and position. Showing it puts the bar at 0.
    virtual void showProgress(const QString& message, const QString& item, int maximum) = 0;
    virtual void setProgressMessage(const QString& message) = 0;
    virtual void setProgressItem(const QString& item) = 0;
    virtual void setProgressPosition(int position) = 0;
    virtual void hideProgress() = 0;
    // Runs one piece of long work that cannot report its progress (a single call to the server
    // that lasts): meanwhile a progress window that shows keeps its texts and runs its bar to and
    // fro, and every window keeps painting. The work must touch no window; what it throws comes
    // out of here. By default it simply runs.
    virtual void waitFor(const std::function<void()>& work);

    // Shows the modal window registered under the name with the given arguments.
    virtual ModalResult showModal(const QString& name, const QVariantMap& arguments = {}) = 0;
    // Whether a modal window is registered under the name (menus enable their items by it).
    virtual bool hasModal(const QString& name) const = 0;

    // Outside programs, always given an argument vector. StartError when one cannot be started.
    void startProgram(const QString& program, const QStringList& arguments = {});
    void startRole(ProgramRole role, const QStringList& arguments = {});
    // Opens a file or address with the role's program, or with the opener; the StartError then
    // names the file.
    void open(ProgramRole role, const QString& fileOrAddress);
    void open(const QString& fileOrAddress);
    // Runs an outside program to its end, at most `timeoutMs` milliseconds, the windows painting
    // meanwhile: its exit code (-1 when it crashed), or nothing when it had not ended by then and
    // was stopped. StartError when it cannot be started.
    std::optional<int> runProgram(const QString& program, const QStringList& arguments, int timeoutMs);
    const ExternalPrograms& programs() const noexcept { return m_programs; }
    void setPrograms(const ExternalPrograms& programs) { m_programs = programs; }

protected:
    virtual Result showMessage(const MessageRequest& request) = 0;
    virtual std::optional<QString> askText(const TextRequest& request) = 0;
    virtual std::optional<QString> askFile(const FileRequest& request) = 0;
    virtual std::optional<QString> askFolder(const QString& title, const QString& folder) = 0;
    virtual void launch(const QString& program, const QStringList& arguments) = 0;
    virtual std::optional<int> run(const QString& program, const QStringList& arguments, int timeoutMs) = 0;

private:
    void openWith(const QString& program, const QString& fileOrAddress);

    ExternalPrograms m_programs;
};

// The service of the running program. std::logic_error when none has been set.
Service& service();
// Sets the current service (nullptr for none); the caller keeps it alive while it is current.
void setService(Service* current);

// Makes a service current for a scope and puts the previous one back at its end.
class ScopedService {
public:
    explicit ScopedService(Service& current);
    ~ScopedService();
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

private:
    Service* m_previous;
};

// One run of the progress window on the current service: shown when made, hidden when it ends,
// also when the work fails.
class ProgressRun {
public:
    ProgressRun(const QString& message, const QString& item, int maximum);
    ~ProgressRun();
    ProgressRun(const ProgressRun&) = delete;
    ProgressRun& operator=(const ProgressRun&) = delete;

    void setItem(const QString& item);
    // Moves the bar one position on, with the new item when one is given.
    void step();
    void step(const QString& item);
    // Moves the bar to the given position with its item, for a long run that reports every so
    // many items rather than each one.
    void moveTo(int position, const QString& item);
    int position() const noexcept { return m_position; }

private:
    Service& m_service;
    int m_position = 0;
};

} // namespace interaction
