/*
 * Stands in for the user in tests: a call is turned into a Call record, appended to a list, and
 * answered from the front of a queue filled beforehand. Recording comes before the answer is
 * looked for, so a call that fails for want of an answer still shows in the transcript. Messages
 * pass a check for foreign wording first, and a refused one is never recorded as a call. The
 * refused texts and the refusals belong to the whole process, shared by the doubles under one
 * lock, while calls and answers belong to a single double.
 */
#include "platform/interaction/ScriptedService.h"

#include <QSet>

#include <mutex>
#include <utility>

namespace interaction {

namespace {

QString quoted(const QString& text) {
    return u'"' + text + u'"';
}

// Cancel is written without quotes, so it differs from a queued text that happens to read
// "cancel".
QString optionalText(const std::optional<QString>& text) {
    return text ? quoted(*text) : QStringLiteral("cancel");
}

// The set must be exactly Ok. A box with Ok and Help does not count, so it needs a queued answer
// and its buttons are listed in the transcript.
bool onlyOk(const MessageRequest& request) {
    return request.buttons == Buttons(Button::Ok);
}

// The refused texts of the process, and the most it keeps: beyond that a run is only checked
// against the phrases it already holds.
constexpr qsizetype kShortestRefused = 16;
constexpr qsizetype kMostRefused = 4000;

// One lock guards both the refused texts and the refused messages. It is not recursive, so no
// function here may call another that takes it while holding it. Being a local static, it is made
// on first use.
std::mutex& refusedLock() {
    static std::mutex lock;
    return lock;
}

QSet<QString>& refusedTexts() {
    static QSet<QString> texts;
    return texts;
}

QStringList& refusedMessages() {
    static QStringList messages;
    return messages;
}

} // namespace

void refuseInMessages(const QString& text) {
    const QString t = text.trimmed();
    // The length is measured after trimming: 15 characters are ignored, 16 are kept. A short text
    // could turn up by chance inside an ordinary message.
    if (t.size() < kShortestRefused)
        return;
    const std::lock_guard<std::mutex> hold(refusedLock());
    if (refusedTexts().size() < kMostRefused)
        refusedTexts().insert(t);
}

QString refusedText(const QString& text) {
    const std::lock_guard<std::mutex> hold(refusedLock());
    // The match respects case, unlike the one in foreignPhrase. The set has no fixed order, so
    // when several texts match, which one comes back is not settled.
    for (const QString& t : std::as_const(refusedTexts()))
        if (text.contains(t))
            return t;
    return {};
}

QStringList takeRefusedMessages() {
    const std::lock_guard<std::mutex> hold(refusedLock());
    // Reading and emptying happen under the same hold of the lock, so a refusal added by another
    // thread is neither lost nor returned twice.
    return std::exchange(refusedMessages(), {});
}

QString Call::toString() const {
    switch (kind) {
    case Kind::Message: {
        QString line = kindName(message.kind);
        if (!message.title.isEmpty())
            line += u' ' + quoted(message.title);
        // A plain OK box leaves out its buttons and default, giving for instance `warning: text`;
        // a title, when there is one, comes quoted after the kind.
        if (!onlyOk(message)) {
            QStringList names;
            for (Button button : buttonsInOrder(message.buttons))
                names.append(buttonName(button));
            line += QStringLiteral(" [") + names.join(u' ') + QStringLiteral("] default ") +
                    buttonName(message.defaultButton);
        }
        return line + QStringLiteral(": ") + message.text;
    }
    case Kind::Text:
        return (text.password ? QStringLiteral("password ") : QStringLiteral("input ")) + quoted(text.title) + u' ' +
               quoted(text.prompt) + (text.initial.isEmpty() ? QString() : u' ' + quoted(text.initial));
    case Kind::File:
        return (file.mode == FileMode::Save ? QStringLiteral("save file ") : QStringLiteral("open file ")) +
               quoted(file.title);
    case Kind::Folder:
        return QStringLiteral("folder ") + quoted(file.title);
    case Kind::Progress:
        // For a show, number holds the maximum, so a run of 5 starts as `progress "message" "item"
        // 0/5`.
        if (name == u"show")
            return QStringLiteral("progress ") + quoted(progressText) + u' ' + quoted(progressItem) +
                   QStringLiteral(" 0/") + QString::number(number);
        // The text was already made as "3/5" when the position was recorded, so it is written
        // without quotes.
        if (name == u"position")
            return QStringLiteral("progress ") + progressText;
        if (name == u"hide")
            return QStringLiteral("progress hidden");
        return QStringLiteral("progress ") + name + u' ' + quoted(progressText);
    case Kind::Modal:
        return QStringLiteral("modal ") + name;
    case Kind::Program: {
        QStringList args;
        // Each argument is quoted on its own, so one argument with a space, `["a b"]`, can be told
        // from two, `["a", "b"]`. Quotes inside an argument are not escaped.
        for (const QString& argument : programArguments)
            args.append(quoted(argument));
        return (waited ? QStringLiteral("run ") : QStringLiteral("start ")) + name + QStringLiteral(" [") +
               args.join(QStringLiteral(", ")) + u']';
    }
    }
    return {};
}

ScriptedService& ScriptedService::answer(Result result) {
    m_results.push_back(result);
    return *this;
}

ScriptedService& ScriptedService::answerText(const std::optional<QString>& text) {
    m_texts.push_back(text);
    return *this;
}

ScriptedService& ScriptedService::answerFile(const std::optional<QString>& fileName) {
    m_files.push_back(fileName);
    return *this;
}

ScriptedService& ScriptedService::answerFolder(const std::optional<QString>& folder) {
    m_folders.push_back(folder);
    return *this;
}

ScriptedService& ScriptedService::answerModal(const QString& name, const ModalResult& result) {
    // Each window name has its own queue, made here on first use, so answers for different windows
    // may be queued in any order relative to each other.
    m_modals[name].push_back(result);
    return *this;
}

QStringList ScriptedService::transcript() const {
    QStringList lines;
    for (const Call& call : m_calls)
        lines.append(call.toString());
    return lines;
}

std::vector<MessageRequest> ScriptedService::messages() const {
    std::vector<MessageRequest> result;
    for (const Call& call : m_calls)
        if (call.kind == Call::Kind::Message)
            result.push_back(call.message);
    return result;
}

QStringList ScriptedService::messageTexts() const {
    // messages() returns a new vector, which the loop keeps alive until it ends.
    QStringList texts;
    for (const MessageRequest& request : messages())
        texts.append(request.text);
    return texts;
}

QStringList ScriptedService::progress() const {
    QStringList lines;
    for (const Call& call : m_calls)
        if (call.kind == Call::Kind::Progress)
            lines.append(call.toString());
    return lines;
}

// Lists what is left without taking it, so it can be called at any point. The order is messages,
// texts, files, folders, then windows.
QStringList ScriptedService::unusedAnswers() const {
    QStringList lines;
    for (Result result : m_results)
        lines.append(QStringLiteral("answer ") + resultName(result));
    for (const auto& text : m_texts)
        lines.append(QStringLiteral("text ") + optionalText(text));
    for (const auto& file : m_files)
        lines.append(QStringLiteral("file ") + optionalText(file));
    for (const auto& folder : m_folders)
        lines.append(QStringLiteral("folder ") + optionalText(folder));
    for (auto it = m_modals.cbegin(); it != m_modals.cend(); ++it)
        for (std::size_t i = 0; i < it->size(); ++i)
            lines.append(QStringLiteral("modal ") + it.key());
    return lines;
}

// The reference points into the vector of calls, so it holds only until the next call is recorded
// or the calls are cleared. Use it at once and do not keep it.
const Call& ScriptedService::record(Call call) {
    m_calls.push_back(std::move(call));
    return m_calls.back();
}

// Takes the oldest answer out of the queue. The call serves only to say in the error what was
// being asked.
template <class T> T ScriptedService::take(std::deque<T>& queue, const Call& call) {
    if (queue.empty())
        throw UnexpectedCall("the scripted interaction has no answer for: " + call.toString().toStdString());
    // The value is moved out before the pop, which destroys the front element.
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
}

QString foreignPhrase(const QString& text) {
    // Words of the database engine, of the mail library and of the printer system that no message of
    // ours contains: their presence means a failure's own text reached the user untranslated.
    static const QStringList phrases = {
        QStringLiteral("arithmetic exception"),
        QStringLiteral("string right truncation"),
        QStringLiteral("numeric value is out of range"),
        QStringLiteral("conversion error from string"),
        QStringLiteral("violation of PRIMARY or UNIQUE KEY"),
        QStringLiteral("violation of FOREIGN KEY"),
        QStringLiteral("attempt to store duplicate value"),
        QStringLiteral("lock conflict on no wait"),
        QStringLiteral("update conflicts with concurrent update"),
        QStringLiteral("deadlock"),
        QStringLiteral("Dynamic SQL Error"),
        QStringLiteral("SQL error code"),
        QStringLiteral("Token unknown"),
        QStringLiteral("Column unknown"),
        QStringLiteral("Table unknown"),
        QStringLiteral("validation error for column"),
        QStringLiteral("expected length"),
        QStringLiteral("I/O error during"),
        QStringLiteral("Missing crypt plugin"),
        QStringLiteral("appears corrupt"),
        QStringLiteral("is not a valid database"),
        QStringLiteral("consistency check"),
        QStringLiteral("Unable to complete network request"),
        QStringLiteral("Error reading data from the connection"),
        QStringLiteral("Your user name and password are not defined"),
        QStringLiteral("no permission for"),
        QStringLiteral("Login denied"),
        QStringLiteral("SSL certificate problem"),
        QStringLiteral("RCPT failed"),
        QStringLiteral("MAIL FROM failed"),
        QStringLiteral("Timeout was reached"),
        QStringLiteral("Couldn't connect to server"),
        QStringLiteral("Could not resolve host"),
        QStringLiteral("Failure when receiving data"),
        QStringLiteral("client-error-"),
        QStringLiteral("server-error-"),
        QStringLiteral("CopyFile("),
    };
    // Case does not matter here, so "Deadlock" matches "deadlock". The phrase returned is the
    // first in the list's order, not the first in the text.
    for (const QString& phrase : phrases)
        if (text.contains(phrase, Qt::CaseInsensitive))
            return phrase;
    return {};
}

// Works in a fixed order: the wording is checked, the call recorded, a plain OK box answered by
// itself, and only then is a queued answer taken and compared with the buttons offered. An OK box
// therefore never uses up an answer meant for a later question.
Result ScriptedService::showMessage(const MessageRequest& request) {
    QString foreign = foreignPhrase(request.text);
    // The fixed phrases go first; the texts refused during the run are searched only when none of
    // them matched.
    if (foreign.isEmpty())
        foreign = refusedText(request.text);
    if (!foreign.isEmpty()) {
        const QString refusal = QStringLiteral("a message shows the words of the engine, the mail library or the "
                                               "printer system (\"%1\"): %2")
                                    .arg(foreign, request.text);
        {
            // The refusal is stored before the throw, so takeRefusedMessages still reports it if
            // the calling code catches the exception. The inner block releases the lock before the
            // exception leaves.
            const std::lock_guard<std::mutex> hold(refusedLock());
            refusedMessages().append(refusal);
        }
        throw UnexpectedCall(refusal.toStdString());
    }
    Call call;
    call.kind = Call::Kind::Message;
    call.message = request;
    const Call& made = record(std::move(call));
    if (onlyOk(request))
        return Result::Ok;
    // The answer leaves the queue even when it turns out not to fit the box.
    const Result result = take(m_results, made);
    for (Button button : buttonsInOrder(request.buttons))
        if (resultOf(button) == result && result != Result::None)
            return result;
    throw UnexpectedCall("the answer " + resultName(result).toStdString() +
                         " is not a button of: " + made.toString().toStdString());
}

std::optional<QString> ScriptedService::askText(const TextRequest& request) {
    Call call;
    call.kind = Call::Kind::Text;
    call.text = request;
    // The call is recorded while the arguments of take are worked out, before the queue is looked
    // at. The file and folder questions do the same.
    return take(m_texts, record(std::move(call)));
}

std::optional<QString> ScriptedService::askFile(const FileRequest& request) {
    Call call;
    call.kind = Call::Kind::File;
    call.file = request;
    return take(m_files, record(std::move(call)));
}

std::optional<QString> ScriptedService::askFolder(const QString& title, const QString& folder) {
    Call call;
    call.kind = Call::Kind::Folder;
    call.file.title = title;
    call.file.folder = folder;
    return take(m_folders, record(std::move(call)));
}

void ScriptedService::launch(const QString& program, const QStringList& arguments) {
    recordProgram(program, arguments, false);
}

// The time limit has no name because nothing runs; the result is always 0, never the empty value
// of a run that was stopped.
std::optional<int> ScriptedService::run(const QString& program, const QStringList& arguments, int) {
    recordProgram(program, arguments, true);
    return 0;
}

void ScriptedService::recordProgram(const QString& program, const QStringList& arguments, bool waited) {
    Call call;
    call.kind = Call::Kind::Program;
    call.name = program;
    call.programArguments = arguments;
    call.waited = waited;
    record(std::move(call));
}

void ScriptedService::recordProgress(const QString& what, const QString& text, int number, const QString& item) {
    Call call;
    call.kind = Call::Kind::Progress;
    call.name = what;
    call.progressText = text;
    call.progressItem = item;
    call.number = number;
    record(std::move(call));
}

void ScriptedService::showProgress(const QString& message, const QString& item, int maximum) {
    // Kept because later position calls carry only the position, and their line needs the maximum
    // too.
    m_progressMaximum = maximum;
    recordProgress(QStringLiteral("show"), message, maximum, item);
}

void ScriptedService::setProgressMessage(const QString& message) {
    recordProgress(QStringLiteral("message"), message, 0);
}

void ScriptedService::setProgressItem(const QString& item) {
    recordProgress(QStringLiteral("item"), item, 0);
}

void ScriptedService::setProgressPosition(int position) {
    // After a show with maximum 5, position 3 is recorded as "3/5". The maximum stays until the
    // next show, as hiding does not reset it.
    recordProgress(QStringLiteral("position"), QString::number(position) + u'/' + QString::number(m_progressMaximum),
                   position);
}

void ScriptedService::hideProgress() {
    recordProgress(QStringLiteral("hide"), QString(), 0);
}

ModalResult ScriptedService::showModal(const QString& name, const QVariantMap& arguments) {
    Call call;
    call.kind = Call::Kind::Modal;
    call.name = name;
    call.arguments = arguments;
    const Call& made = record(std::move(call));
    // find is used rather than the index operator, which would add an empty queue for an unknown
    // name. A window named only through offerModal has no result either, so showing it throws.
    auto it = m_modals.find(name);
    if (it == m_modals.end() || it->empty())
        throw UnexpectedCall("the scripted interaction has no answer for: " + made.toString().toStdString());
    return take(*it, made);
}

bool ScriptedService::hasModal(const QString& name) const {
    // An offered name counts for good. A name known only by its answers stops counting once the
    // last of them is taken, so the reply may change during a test.
    if (m_offered.contains(name))
        return true;
    const auto it = m_modals.constFind(name);
    return it != m_modals.cend() && !it->empty();
}

ScriptedService& ScriptedService::offerModal(const QString& name) {
    m_offered.insert(name);
    return *this;
}

} // namespace interaction
