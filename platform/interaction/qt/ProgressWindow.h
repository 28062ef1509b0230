#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace interaction {

// The progress window of long processes: its message, the current item and the bar. It is not
// modal; while the bar moves it lets every window repaint (without taking the user's input) as
// often as the maximum asks. Its cancel button is hidden and disabled at every start: a process
// cannot be stopped from it.
class ProgressWindow : public QWidget {
public:
    explicit ProgressWindow(QWidget* parent = nullptr);

    void start(const QString& message, const QString& item, int maximum);
    void setMessage(const QString& message);
    void setItem(const QString& item);
    void setPosition(int position);
    void finish();

private:
    static void repaintWindows();

    QLabel* m_message;
    QLabel* m_item;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
    int m_maximum = 0;
};

} // namespace interaction
