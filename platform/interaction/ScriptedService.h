#pragma once

#include "platform/interaction/Service.h"

#include <QHash>
#include <QSet>

#include <deque>
#include <stdexcept>
#include <vector>

namespace interaction {

// The double was asked something it has no answer for, or given an answer that does not fit.
class UnexpectedCall : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The first phrase of the database engine, the mail library or the printer system found in a
// message's text (their own English words, which no message of ours holds); empty when none.
QString foreignPhrase(const QString& text);

// Tells every double of the process that no message may show this text (the engine's own words of
// a failure met during the run, which the failure's message does not hold). Texts shorter than a
// phrase are ignored.
void refuseInMessages(const QString& text);
// The first text refused by refuseInMessages that the message's text holds; empty when none.
QString refusedText(const QString& text);
// The messages a double refused since the last call, as the refusals said them: the test that
// showed them fails even where the code it runs caught the refusal.
QStringList takeRefusedMessages();

// One call made to the double, as it was made.
struct Call {
    enum class Kind { Message, Text, File, Folder, Progress, Modal, Program };

    Kind kind = Kind::Message;
    MessageRequest message;       // Message
    TextRequest text;             // Text
    FileRequest file;             // File; Folder uses its title and folder
    QString name;                 // Modal: the window; Program: the program; Progress: what changed
    QVariantMap arguments;        // Modal
    QStringList programArguments; // Program
    bool waited = false;          // Program: run to its end rather than started
    QString progressText;         // Progress: message or item, or the position as "3/5"
    QString progressItem;         // Progress: the item a show starts with
    int number = 0;               // Progress: maximum or position

    // One line for transcripts, for example
    // `confirmation [Yes No] default No: ¿Desea ...?` or `progress 3/5`.
    QString toString() const;
};

// The interaction service of tests. It records every call in order and answers from queues:
// message answers for boxes that offer more than OK, texts, file names, folders, and modal
// results by window name. A call it has no answer for throws UnexpectedCall; boxes with only OK
// need none. Programs are recorded, never started (one to be run to its end ends at once with
// code 0). A message that shows the engine's, the mail library's or the printer system's own words
// (foreignPhrase) throws UnexpectedCall: the user reads Spanish.
class ScriptedService : public Service {
public:
    ScriptedService() = default;

    // Answers, used in the order they are queued. An empty optional stands for a cancel.
    ScriptedService& answer(Result result);
    ScriptedService& answerText(const std::optional<QString>& text);
    ScriptedService& answerFile(const std::optional<QString>& fileName);
    ScriptedService& answerFolder(const std::optional<QString>& folder);
    ScriptedService& answerModal(const QString& name, const ModalResult& result);
    // Names the double says it has a window for, without queuing an answer; a name with answers
    // queued counts as well.
    ScriptedService& offerModal(const QString& name);

    const std::vector<Call>& calls() const noexcept { return m_calls; }
    // Every call as one line, in order.
    QStringList transcript() const;
    // The message boxes only, as they were asked, and their texts.
    std::vector<MessageRequest> messages() const;
    QStringList messageTexts() const;
    // The progress calls only, as transcript lines.
    QStringList progress() const;
    // Answers queued and never asked for, as lines; empty when every answer was used.
    QStringList unusedAnswers() const;
    // Forgets the calls (not the answers).
    void clearCalls() { m_calls.clear(); }

    void showProgress(const QString& message, const QString& item, int maximum) override;
    void setProgressMessage(const QString& message) override;
    void setProgressItem(const QString& item) override;
    void setProgressPosition(int position) override;
    void hideProgress() override;
    ModalResult showModal(const QString& name, const QVariantMap& arguments = {}) override;
    bool hasModal(const QString& name) const override;

protected:
    Result showMessage(const MessageRequest& request) override;
    std::optional<QString> askText(const TextRequest& request) override;
    std::optional<QString> askFile(const FileRequest& request) override;
    std::optional<QString> askFolder(const QString& title, const QString& folder) override;
    void launch(const QString& program, const QStringList& arguments) override;
    // Recorded as a program call that waited, ended at once with exit code 0.
    std::optional<int> run(const QString& program, const QStringList& arguments, int timeoutMs) override;

private:
    const Call& record(Call call);
    void recordProgram(const QString& program, const QStringList& arguments, bool waited);
    void recordProgress(const QString& what, const QString& text, int number, const QString& item = {});
    template <class T> T take(std::deque<T>& queue, const Call& call);

    std::vector<Call> m_calls;
    std::deque<Result> m_results;
    std::deque<std::optional<QString>> m_texts;
    std::deque<std::optional<QString>> m_files;
    std::deque<std::optional<QString>> m_folders;
    QHash<QString, std::deque<ModalResult>> m_modals;
    QSet<QString> m_offered;
    int m_progressMaximum = 0;
};

} // namespace interaction
