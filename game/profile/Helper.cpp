// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/profile/Helper.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/core/Component.hpp"
#include "engine/core/Format.hpp"
#include "engine/device/Device.hpp"
#include "engine/ui/Text.hpp"

namespace velora {

namespace {

// Past the calendar's range either way; keeps a wild float from overflowing the count.
constexpr double kMinutesLimit = 6e9;

// Runs once per real second until the span is used up. The count drops before it is shown: with a
// start 100 s ago and 1440 minutes, 86300 s remain and the first text is "23:58:19". The last text
// is "0:0:0", which stands for a second before onEnd. A span already over writes no text and goes
// straight to onEnd.
Routine Countdown(DateTime start, std::int64_t minutes, std::string format, Text* ui,
                  std::function<void()> onEnd) {
    std::int64_t remaining = minutes * 60 - (Device::Now() - start);
    while (remaining > 0) {
        --remaining;
        if (ui) ui->text = Format::String(format, {Helper::Clock(remaining)});
        co_await WaitForSecondsRealtime(1);
    }
    if (onEnd) onEnd();
}

}  // namespace

// Hours wrap at 24, so exactly 86400 s reads "0:0:0".
std::string Helper::Clock(long long seconds) {
    return std::to_string(seconds / 3600 % 24) + ":" + std::to_string(seconds / 60 % 60) + ":" +
           std::to_string(seconds % 60);
}

int Helper::StartRealtimeCountdown(Component* owner, DateTime countdownStartTime,
                                   float totalCountdownDurationInMinutes,
                                   std::string stringToConcat, Text* countdownUi,
                                   std::function<void()> onCountdownEnd) {
    if (!owner) return 0;
    const double whole = std::isfinite(totalCountdownDurationInMinutes)
                             ? std::trunc(totalCountdownDurationInMinutes)
                             : 0;
    // Clamped before the cast, because converting a double outside the range of int64 is
    // undefined. A fraction of a minute is dropped: 1.9 counts as 1.
    const auto minutes =
        static_cast<std::int64_t>(std::clamp(whole, -kMinutesLimit, kMinutesLimit));
    return owner->StartCoroutine(Countdown(countdownStartTime, minutes, std::move(stringToConcat),
                                           countdownUi, std::move(onCountdownEnd)));
}

}  // namespace velora
