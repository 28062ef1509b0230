#pragma once

class QWidget;

namespace ui {

// Makes a window at least as wide as its title needs in its frame, beside the frame's icon and
// buttons, so that a long title is not cut.
void makeRoomForTitle(QWidget& window);

} // namespace ui
