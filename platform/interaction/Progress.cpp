/*
 * Rounds a hundredth of the maximum half to even: 250 gives step 2, 350 gives 4, and 50 or less
 * gives 0.
 */
#include "platform/interaction/Progress.h"

namespace interaction {

int progressRepaintStep(int maximum) {
    if (maximum <= 0)
        return 0;
    const int whole = maximum / 100;
    const int rest = maximum % 100;
    return rest > 50 || (rest == 50 && whole % 2 == 1) ? whole + 1 : whole;
}

bool progressRepaintDue(int positionBefore, int maximum) {
    const int step = progressRepaintStep(maximum);
    // Step 0 is tested first, which also keeps the remainder from dividing by zero.
    return step != 0 && positionBefore % step == 0;
}

} // namespace interaction
