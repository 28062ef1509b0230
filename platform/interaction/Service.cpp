/*
 * Turns the calls the application makes into a few overridable ones: message boxes meet in ask,
 * which hands them to showMessage, and programs meet in launch or run. Arguments are checked here
 * first, so an implementation gets neither an empty program nor a default button outside its box.
 * The service in use is one pointer for the process, set directly or for the length of a scope. A
 * progress run finds its service through that pointer when it is made, and hides the progress when
 * it is destroyed.
 */
#include "platform/interaction/Service.h"

#include <stdexcept>

namespace interaction {

namespace {

// Not owned: whoever sets a service must keep it alive while it is current.
Service* g_current = nullptr;

} // namespace

void Service::warning(const QString& text) {
    ask(MessageKind::Warning, text, Button::Ok, Button::Ok);
}

void Service::error(const QString& text) {
    ask(MessageKind::Error, text, Button::Ok, Button::Ok);
}

void Service::information(const QString& text) {
    ask(MessageKind::Information, text, Button::Ok, Button::Ok);
}

void Service::waitFor(const std::function<void()>& work) {
    work();
}

void Service::message(const QString& text) {
    ask(MessageKind::Custom, text, Button::Ok, Button::Ok);
}

// Any answer but Yes is a no. A default button other than Yes or No makes ask throw before a box
// is shown.
bool Service::confirm(const QString& text, Button defaultButton) {
    return ask(MessageKind::Confirmation, text, Button::Yes | Button::No, defaultButton) == Result::Yes;
}

bool Service::warningYesNo(const QString& text, Button defaultButton) {
    return ask(MessageKind::Warning, text, Button::Yes | Button::No, defaultButton) == Result::Yes;
}

Result Service::ask(MessageKind kind, const QString& text, Buttons buttons, Button defaultButton,
                    const QString& title) {
    if (!buttons.testFlag(defaultButton))
        throw std::invalid_argument("the default button is not one of the box's buttons");
    return showMessage(MessageRequest{kind, title, text, buttons, defaultButton});
}

std::optional<QString> Service::inputText(const QString& title, const QString& prompt, const QString& initial) {
    return askText(TextRequest{title, prompt, initial, false});
}

std::optional<QString> Service::inputPassword(const QString& title, const QString& prompt) {
    return askText(TextRequest{title, prompt, QString(), true});
}

std::optional<QString> Service::chooseFile(const FileRequest& request) {
    return askFile(request);
}

std::optional<QString> Service::chooseFolder(const QString& title, const QString& folder) {
    return askFolder(title, folder);
}

void Service::startProgram(const QString& program, const QStringList& arguments) {
    if (program.isEmpty())
        throw StartError(program);
    launch(program, arguments);
}

std::optional<int> Service::runProgram(const QString& program, const QStringList& arguments, int timeoutMs) {
    if (program.isEmpty())
        throw StartError(program);
    return run(program, arguments, timeoutMs);
}

void Service::startRole(ProgramRole role, const QStringList& arguments) {
    const QString program = m_programs.programFor(role);
    // There is no program name to report, so the error carries the role's settings key, for
    // instance "Calculadora" when no calculator was found.
    if (program.isEmpty())
        throw StartError(ExternalPrograms::settingKey(role));
    launch(program, arguments);
}

void Service::open(ProgramRole role, const QString& fileOrAddress) {
    openWith(m_programs.programFor(role), fileOrAddress);
}

void Service::open(const QString& fileOrAddress) {
    openWith(m_programs.opener(), fileOrAddress);
}

void Service::openWith(const QString& program, const QString& fileOrAddress) {
    if (program.isEmpty())
        throw StartError(program, fileOrAddress);
    try {
        launch(program, {fileOrAddress});
    } catch (const StartError&) {
        // The error from launch is replaced by one that also names the file or address; other
        // exceptions pass through unchanged.
        throw StartError(program, fileOrAddress);
    }
}

QStringList pictureFilters(Pictures pictures) {
    const bool jpeg = pictures == Pictures::WithJpeg;
    QStringList filters{jpeg ? QStringLiteral("Todos (*.jpg;*.ddw;*.bmp;*.png;*.xpm;*.ico)")
                             : QStringLiteral("Todos (*.ddw;*.bmp;*.png;*.xpm;*.ico)")};
    if (jpeg)
        filters << QStringLiteral("JPG (*.jpeg)");
    filters << QStringLiteral("Drawing (*.ddw)") << QStringLiteral("Bitmaps (*.bmp)") << QStringLiteral("PINGs (*.png)")
            << QStringLiteral("Pixmaps (*.xpm)") << QStringLiteral("Icons (*.ico)");
    return filters;
}

Service& service() {
    if (!g_current)
        throw std::logic_error("no interaction service has been set");
    return *g_current;
}

// A null pointer leaves no service, and service() then throws until another is set.
void setService(Service* current) {
    g_current = current;
}

// Scopes may be nested: each remembers the service it replaced, so they must end in the reverse
// order of their making.
ScopedService::ScopedService(Service& current) : m_previous(g_current) {
    g_current = &current;
}

ScopedService::~ScopedService() {
    g_current = m_previous;
}

ProgressRun::ProgressRun(const QString& message, const QString& item, int maximum) : m_service(service()) {
    // If this throws, the object was never completed and its destructor does not run, so
    // hideProgress is not called.
    m_service.showProgress(message, item, maximum);
}

ProgressRun::~ProgressRun() {
    try {
        m_service.hideProgress();
    } catch (...) {
    }
}

void ProgressRun::setItem(const QString& item) {
    m_service.setProgressItem(item);
}

void ProgressRun::step() {
    // Counts on from the last position, wherever it was set: after moveTo(7) the next step reports
    // 8.
    m_service.setProgressPosition(++m_position);
}

void ProgressRun::moveTo(int position, const QString& item) {
    m_service.setProgressItem(item);
    m_position = position;
    m_service.setProgressPosition(m_position);
}

void ProgressRun::step(const QString& item) {
    // The item is sent before the position, as in moveTo, so the new item is already in place when
    // the bar moves.
    m_service.setProgressItem(item);
    step();
}

} // namespace interaction
