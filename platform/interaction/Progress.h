#pragma once

namespace interaction {

// How often a progress window lets the screen repaint: every step positions, step being the
// maximum / 100 rounded to the nearest whole number, halves to the even one. 0 never.
int progressRepaintStep(int maximum);
// Whether the screen is repainted as the bar leaves this position.
bool progressRepaintDue(int positionBefore, int maximum);

} // namespace interaction
