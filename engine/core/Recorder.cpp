// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/Recorder.hpp"

#include <deque>
#include <map>

namespace velora {

namespace {
// Keeps a bounded queue of events per kind and hands them out by a running index that stays valid
// when old events drop off the front. Record appends while recording is enabled; Since copies out
// what is still held and reports where to resume.
struct Stream {
    std::deque<Value> events;
    std::size_t dropped = 0;  // index of events.front()
};
std::map<std::string, Stream, std::less<>>& Streams() {
    static std::map<std::string, Stream, std::less<>> streams;
    return streams;
}

bool& Enabled() {
    static bool enabled = true;
    return enabled;
}
}  // namespace

void Recorder::SetEnabled(bool enabled) {
    Enabled() = enabled;
}
bool Recorder::enabled() {
    return Enabled();
}

void Recorder::Record(std::string_view kind, Value event) {
    if (!Enabled()) return;
    auto it = Streams().find(kind);
    if (it == Streams().end()) it = Streams().emplace(std::string(kind), Stream{}).first;
    Stream& s = it->second;
    s.events.push_back(std::move(event));
    if (s.events.size() > kMaxPerKind) {
        s.events.pop_front();
        // Counting drops keeps indices stable: after 20001 events dropped is 1, and event 5 sits
        // at events[4].
        ++s.dropped;
    }
}

std::vector<Value> Recorder::Since(std::string_view kind, std::size_t since, std::size_t* next) {
    std::vector<Value> out;
    auto it = Streams().find(kind);
    if (it == Streams().end()) {
        if (next) *next = since;
        return out;
    }
    const Stream& s = it->second;
    const std::size_t end = s.dropped + s.events.size();
    // A reader that fell behind starts at the oldest event still held.
    for (std::size_t i = std::max(since, s.dropped); i < end; ++i)
        out.push_back(s.events[i - s.dropped]);
    if (next) *next = end;
    return out;
}

void Recorder::Clear() {
    Streams().clear();
}

}  // namespace velora
