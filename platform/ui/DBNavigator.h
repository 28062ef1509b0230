#pragma once

#include "platform/data/DataSource.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>

class QToolButton;

namespace ui {

// The buttons of a navigator, in their order on the bar.
enum class NavigateButton { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };
inline constexpr int kNavigateButtons = 10;

// A bar of buttons acting on a data source's dataset. Before each action the beforeAction hook
// runs (it may throw data::Abort to stop it silently); after the action `clicked` is emitted.
// An action a dataset rule refuses (data::Abort, data::ApplyRefused) is silent and emits nothing;
// a database failure is shown as an error through the interaction service. The buttons follow
// the dataset's state. Delete asks nothing: the dataset's rules ask.
class DBNavigator : public QWidget {
    Q_OBJECT
public:
    explicit DBNavigator(QWidget* parent = nullptr);
    void setDataSource(data::DataSource* source);
    data::DataSource* dataSource() const { return m_source; }
    QToolButton* button(NavigateButton which) const { return m_buttons[static_cast<std::size_t>(which)]; }
    void setHint(NavigateButton which, const QString& hint);
    void setVisibleButtons(std::initializer_list<NavigateButton> buttons);
    bool isButtonVisible(NavigateButton which) const;
    // Runs the action as a press of the button would; true when it was done.
    bool btnClick(NavigateButton which);

    std::function<void(NavigateButton)> beforeAction;

Q_SIGNALS:
    void clicked(ui::NavigateButton which);

private:
    void updateButtons();

    QPointer<data::DataSource> m_source;
    std::array<QToolButton*, kNavigateButtons> m_buttons{};
    std::array<bool, kNavigateButtons> m_shown{};
};

// The hints of the catalogue and document navigators.
QString navigatorHint(NavigateButton which);

} // namespace ui
