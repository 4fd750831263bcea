// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/Time.hpp"

namespace velora {

// Puts the clocks, frame counter and time settings back to their starting values, except
// maximumDeltaTime, which is left alone.
void Time::Reset() {
    time = unscaledTime = realtimeSinceStartup = fixedTime = 0;
    deltaTime = unscaledDeltaTime = 0;
    timeScale = 1;
    fixedDeltaTime = 0.02f;
    frameCount = 0;
    inFixedTimeStep = false;
}

}  // namespace velora
