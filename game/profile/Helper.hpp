// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A countdown on the device clock, shown once per second of real time.
#include <functional>
#include <string>

#include "engine/core/DateTime.hpp"

namespace velora {

class Component;
class Text;

class Helper {
  public:
    // Counts down to countdownStartTime + the whole minutes of the duration, writing
    // String.Format(stringToConcat, "H:M:S") to countdownUi (hours of the day, no leading
    // zeros) each real second, then calls onCountdownEnd. The count reads the clock once, at
    // the start. It is a routine of `owner` and ends with it; countdownUi must live as long.
    // Returns the routine's id, 0 when nothing was started.
    static int StartRealtimeCountdown(Component* owner, DateTime countdownStartTime,
                                      float totalCountdownDurationInMinutes,
                                      std::string stringToConcat, Text* countdownUi,
                                      std::function<void()> onCountdownEnd = {});

    // "H:M:S" of a span in seconds, days dropped: 90061 gives "1:1:1".
    static std::string Clock(long long seconds);
};

}  // namespace velora
