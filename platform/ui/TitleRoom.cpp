/*
 * Raises a window's minimum width to its measured title plus four title-bar heights: a 200-pixel
 * title and a 30-pixel bar need 320; a larger minimum stays.
 */
#include "platform/ui/TitleRoom.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace ui {

void makeRoomForTitle(QWidget& window) {
    const int title = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(window.windowTitle());
    const int frame = 4 * window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    window.setMinimumWidth(std::max(window.minimumWidth(), title + frame));
}

} // namespace ui
