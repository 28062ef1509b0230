#pragma once

#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace interaction {

// The progress window of long processes: its message, the current item and the bar. It is not
// modal; while the bar moves it lets every window repaint (without taking the user's input) as
// often as the maximum asks, and also whenever its texts or its bar change a tenth of a second or
// more after the last repaint, so that a process of few long steps, or of steps that jump along
// the bar, shows what it does. Its cancel button is hidden and disabled at every start: a process
// cannot be stopped from it.
class ProgressWindow : public QWidget {
public:
    explicit ProgressWindow(QWidget* parent = nullptr);

    void start(const QString& message, const QString& item, int maximum);
    void setMessage(const QString& message);
    void setItem(const QString& item);
    void setPosition(int position);
    // The bar runs to and fro without a position while a step that cannot report its progress
    // works; it shows its position again when that ends.
    void setBusy(bool busy);
    void finish();

private:
    // Lets every window repaint, without the user's input, at once.
    void repaintWindows();
    // Repaints when the last repaint is a tenth of a second old or older.
    void repaintWhenDue();

    QLabel* m_message;
    QLabel* m_item;
    QProgressBar* m_bar;
    QPushButton* m_cancel;
    int m_maximum = 0;
    int m_position = 0;
    QElapsedTimer m_sinceRepaint;
};

} // namespace interaction
