#pragma once

#include "platform/interaction/Service.h"
#include "platform/interaction/qt/ModalWindows.h"

#include <memory>

namespace interaction {

class ProgressWindow;

// The interaction service of the programs, over Qt Widgets. Boxes and dialogs are modal to the
// window that is active when they are asked, and speak Spanish.
class WidgetService : public Service {
public:
    WidgetService();
    ~WidgetService() override;

    ModalWindows& windows() noexcept { return m_windows; }

    void showProgress(const QString& message, const QString& item, int maximum) override;
    void setProgressMessage(const QString& message) override;
    void setProgressItem(const QString& item) override;
    void setProgressPosition(int position) override;
    void hideProgress() override;
    // The work runs on a thread of its own while this thread keeps painting; the bar of a progress
    // window runs to and fro only once the work has lasted a moment, and the call ends as soon as
    // the work does.
    void waitFor(const std::function<void()>& work) override;
    ModalResult showModal(const QString& name, const QVariantMap& arguments = {}) override;
    bool hasModal(const QString& name) const override { return m_windows.contains(name); }

protected:
    Result showMessage(const MessageRequest& request) override;
    std::optional<QString> askText(const TextRequest& request) override;
    std::optional<QString> askFile(const FileRequest& request) override;
    std::optional<QString> askFolder(const QString& title, const QString& folder) override;
    void launch(const QString& program, const QStringList& arguments) override;
    // On a thread of its own (waitFor).
    std::optional<int> run(const QString& program, const QStringList& arguments, int timeoutMs) override;

private:
    ProgressWindow& progressWindow();

    std::unique_ptr<ProgressWindow> m_progress;
    ModalWindows m_windows;
};

// The caption of a button and of a box of each kind with no title of its own.
QString buttonCaption(Button button);
QString kindCaption(MessageKind kind);
// A filter entry "Text (patterns)" with the patterns separated by ";" or blanks, in Qt's form.
QString qtNameFilter(const QString& filter);
// A file name with the default extension added when it has none.
QString withDefaultExtension(const QString& fileName, const QString& extension);
// The question asked before a save dialog gives back a file that exists.
QString overwriteQuestion(const QString& fileName);

} // namespace interaction
