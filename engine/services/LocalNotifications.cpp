// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/services/LocalNotifications.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.hpp"
#include "engine/core/Json.hpp"
#include "engine/core/Recorder.hpp"
#include "engine/device/Device.hpp"

namespace velora {

namespace {
using nlohmann::json;

// A list of a few reminders is a few KB; a file far larger is not ours to hold in memory.
constexpr std::size_t kMaxFileBytes = 1024 * 1024;

// The longest delay or interval taken: ten years, far inside the calendar.
constexpr double kMaxSeconds = 10.0 * 366 * 24 * 3600;

// The keys must match those FromJson reads; customData is kept as "data" and intervalSeconds as
// "interval".
json ToJson(const ScheduledNotification& n) {
    return json{{"id", n.id},
                {"title", n.title},
                {"text", n.text},
                {"smallIcon", n.smallIcon},
                {"largeIcon", n.largeIcon},
                {"data", n.customData},
                {"nextDue", n.nextDue.ToString()},
                {"interval", n.intervalSeconds}};
}

// Throws on anything that is not a kept reminder.
ScheduledNotification FromJson(const json& j) {
    ScheduledNotification n;
    // A missing key or a wrong type makes the JSON library throw, and Load then rejects the whole
    // file.
    n.id = j.at("id").get<int>();
    n.title = j.at("title").get<std::string>();
    n.text = j.at("text").get<std::string>();
    n.smallIcon = j.at("smallIcon").get<std::string>();
    n.largeIcon = j.at("largeIcon").get<std::string>();
    n.customData = j.at("data").get<std::string>();
    n.intervalSeconds = j.at("interval").get<std::int64_t>();
    const auto due = DateTime::Parse(j.at("nextDue").get<std::string>());
    // Ids start at 1, as 0 is what ScheduleRepeating returns for a refusal. An interval of 0 would
    // make NextAfter divide by zero.
    if (!due || n.id <= 0 || n.intervalSeconds <= 0) throw std::runtime_error("not a reminder");
    n.nextDue = *due;
    return n;
}

// The first due time after `now`, stepping by the interval.
DateTime NextAfter(const ScheduledNotification& n, const DateTime& now) {
    // A reminder due exactly now counts as past and moves on to its next time.
    if (n.nextDue > now) return n.nextDue;
    const std::int64_t behind = now - n.nextDue;
    // Whole intervals are added, so the rhythm is kept. Due at 100 with an interval of 60 and now
    // at 230: 130 behind, 130 / 60 = 2, plus 1 is 3 steps, so 280. At exactly 220 the result is
    // 280 too.
    return n.nextDue.AddSeconds((behind / n.intervalSeconds + 1) * n.intervalSeconds);
}
}  // namespace

LocalNotifications::LocalNotifications(std::filesystem::path file) : file_(std::move(file)) {}

void LocalNotifications::Initialize() {
    // A second call must not load again, which would replace the list in memory with the one on
    // disk.
    if (initialized_) return;
    initialized_ = true;
    Recorder::Record("notifications", Value::Object{{"call", "initialize"}});
    Load();
}

void LocalNotifications::Load() {
    std::error_code ec;
    // No path or no file yet is an ordinary first start: the list stays empty and nothing is
    // logged.
    if (file_.empty() || !std::filesystem::exists(file_, ec)) return;
    std::ifstream in(file_, std::ios::binary);
    // One byte more than the limit is asked for, so a file that is too large shows itself by
    // filling the text past kMaxFileBytes without being read whole.
    std::string text(kMaxFileBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    try {
        // Thrown so that an oversized file takes the same way out as a malformed one.
        if (text.size() > kMaxFileBytes) throw std::length_error("too large");
        Json::Parse(text);  // bounded nesting and numbers, as every JSON we read
        const json doc = json::parse(text);
        // Built apart from list_, so one bad entry leaves no half-loaded list behind.
        std::vector<ScheduledNotification> list;
        for (const json& j : doc.at("notifications")) list.push_back(FromJson(j));
        list_ = std::move(list);
        // New ids continue above the highest one kept: with 3 and 7 loaded, the next is 8.
        for (const auto& n : list_) nextId_ = std::max(nextId_, n.id + 1);
    } catch (const std::exception&) {
        const auto aside =
            file_.string() + ".corrupt-" + std::to_string(Device::Now().ToUnixSeconds());
        std::filesystem::rename(file_, aside, ec);
        Debug::LogError("The notification list " + file_.string() +
                        " was unreadable and was moved aside to " + aside);
    }
}

bool LocalNotifications::Save() const {
    // Without a file there is nothing to write, which counts as success.
    if (file_.empty()) return true;
    json list = json::array();
    for (const auto& n : list_) list.push_back(ToJson(n));
    // Text that is not valid UTF-8 gets replacement characters; by default dump would throw on it.
    const std::string text =
        json{{"notifications", list}}.dump(2, ' ', false, json::error_handler_t::replace);
    // Write aside and rename, so a crash leaves the old list or the new one, never half.
    const auto temp = file_.string() + ".tmp";
    {
        // The inner block closes the stream before the rename below.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text << '\n';
        // Flushed before the test, so that an error in writing buffered text shows in the stream's
        // state.
        out.flush();
        if (!out) {
            Debug::LogError("The notification list " + file_.string() + " cannot be written");
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temp, file_, ec);
    if (ec)
        Debug::LogError("The notification list " + file_.string() +
                        " cannot be replaced: " + ec.message());
    return !ec;
}

int LocalNotifications::ScheduleRepeating(const NotificationRequest& r) {
    if (!initialized_) {
        Debug::LogWarning(
            "A notification was scheduled before the notification package was initialised");
        return 0;
    }
    // Written as "not within range" so that NaN, for which every comparison is false, is refused
    // as well.
    if (!(r.intervalSeconds >= 1 && r.intervalSeconds <= kMaxSeconds) ||
        !(r.delaySeconds >= 0 && r.delaySeconds <= kMaxSeconds)) {
        Debug::LogWarning(
            "A repeating notification needs a delay of 0 or more and an interval of at least 1 s");
        return 0;
    }
    ScheduledNotification n;
    n.title = r.title;
    n.text = r.text;
    n.smallIcon = r.smallIcon;
    n.largeIcon = r.largeIcon;
    n.customData = r.customData;
    // Rounded to whole seconds, 1.5 becoming 2. The check above asks for at least 1, so the result
    // is never 0 and the file can be loaded again.
    n.intervalSeconds = std::llround(r.intervalSeconds);
    n.nextDue = Device::Now().AddSeconds(std::llround(r.delaySeconds));
    // Icons, delay and interval are not part of the match, so a reminder scheduled again with
    // other timing replaces the earlier one.
    auto same = std::find_if(list_.begin(), list_.end(), [&](const ScheduledNotification& o) {
        return o.title == n.title && o.text == n.text && o.customData == n.customData;
    });
    if (same != list_.end()) {
        // The replacement keeps the old id, so an id handed out earlier still names this reminder.
        n.id = same->id;
        *same = n;
    } else {
        n.id = nextId_++;
        list_.push_back(n);
    }
    // If the write fails, Save logs it; the reminder stays in the list and its id is still
    // returned.
    Save();
    Recorder::Record("notifications",
                     Value::Object{{"call", "schedule"},
                                   {"id", n.id},
                                   {"title", n.title},
                                   {"text", n.text},
                                   {"delay", r.delaySeconds},
                                   {"interval", static_cast<long long>(n.intervalSeconds)},
                                   {"due", n.nextDue.ToString()},
                                   {"smallIcon", n.smallIcon},
                                   {"largeIcon", n.largeIcon},
                                   {"data", n.customData}});
    return n.id;
}

std::vector<ScheduledNotification> LocalNotifications::Pending() const {
    const DateTime now = Device::Now();
    // Works on a copy: the kept due times are not advanced, and each call steps forward from them.
    std::vector<ScheduledNotification> out = list_;
    for (auto& n : out) n.nextDue = NextAfter(n, now);
    return out;
}

}  // namespace velora
