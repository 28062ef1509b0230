/*
 * Shows the message, item and bar of a long process that runs on the window thread, and pumps
 * events itself because the loop gets no turn meanwhile. A run begins with start(), which resets
 * the position and the bar, and ends with finish(), which merely hides the window so it can be
 * reused. Text and position changes repaint at most every tenth of a second, apart from the
 * repaints the maximum calls for.
 */
#include "platform/interaction/qt/ProgressWindow.h"

#include "platform/interaction/Progress.h"

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace interaction {

ProgressWindow::ProgressWindow(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_message(new QLabel(this)),
      m_item(new QLabel(this)), m_bar(new QProgressBar(this)),
      m_cancel(new QPushButton(QStringLiteral("Cancelar"), this)) {
    setObjectName(QStringLiteral("Progreso"));
    setWindowTitle(QStringLiteral("Progreso"));
    m_message->setObjectName(QStringLiteral("lblMensaje"));
    m_message->setWordWrap(true);
    m_item->setObjectName(QStringLiteral("lblItem"));
    m_bar->setObjectName(QStringLiteral("barprogreso"));
    m_bar->setTextVisible(false);
    m_cancel->setObjectName(QStringLiteral("btnCancelar"));
    m_cancel->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_message);
    layout->addWidget(m_item);
    layout->addWidget(m_bar);
    layout->addWidget(m_cancel, 0, Qt::AlignRight);
    setMinimumWidth(360);
}

void ProgressWindow::start(const QString& message, const QString& item, int maximum) {
    m_maximum = maximum;
    m_position = 0;
    m_message->setText(message);
    m_item->setText(item);
    // A range of 0 to 0 would turn the bar into a busy indicator.
    m_bar->setRange(0, qMax(maximum, 1));
    m_bar->setValue(0);
    m_cancel->setEnabled(false);
    // The size is settled before the move, since centring uses the window's own rectangle.
    adjustSize();
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    repaintWindows();
}

void ProgressWindow::setMessage(const QString& message) {
    m_message->setText(message);
    repaintWhenDue();
}

void ProgressWindow::setItem(const QString& item) {
    m_item->setText(item);
    repaintWhenDue();
}

void ProgressWindow::setPosition(int position) {
    // This tests the value the bar still has, so a repaint due for it happens before the new
    // position replaces it.
    if (progressRepaintDue(m_bar->value(), m_maximum))
        repaintWindows();
    // Out-of-range positions are clamped: with a maximum of 10, 12 becomes 10 and -1 becomes 0.
    m_position = qBound(0, position, qMax(m_maximum, 1));
    m_bar->setValue(m_position);
    repaintWhenDue();
}

void ProgressWindow::setBusy(bool busy) {
    if (busy) {
        m_bar->setRange(0, 0);
    } else {
        m_bar->setRange(0, qMax(m_maximum, 1));
        // The bar loses its value in the 0 to 0 range, so it is restored from m_position.
        m_bar->setValue(m_position);
    }
    repaintWindows();
}

void ProgressWindow::finish() {
    hide();
}

void ProgressWindow::repaintWindows() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_sinceRepaint.start();
}

void ProgressWindow::repaintWhenDue() {
    // A timer never started counts as due; a hidden window never pumps events from here.
    if (isVisible() && (!m_sinceRepaint.isValid() || m_sinceRepaint.elapsed() >= 100))
        repaintWindows();
}

} // namespace interaction
