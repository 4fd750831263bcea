// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/content/ContentReading.hpp"

#include <bit>

namespace velora::content {

namespace {
// Reads one required value at a time and refuses it, with its key and the expected form, when it
// falls outside its limits. The Require functions share one pattern: read into the output, then
// let Check fail at the key's place. The output has thus already been written when a check fails,
// so a caller must not use it after an error. The numeric lower-bound readers pass through
// RequireRange, which makes the shared largest values their upper limit.
bool InUnitRange(const Color& c) {
    for (float f : {c.r, c.g, c.b, c.a})
        if (f < 0 || f > 1) return false;
    return true;
}

// to_string writes six decimals, so 0.5 comes as "0.500000" and is cut to "0.5". For 10.0 the
// trimming stops at the point, which keeps the zero of the 10, and the point is then dropped.
std::string Number(float v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
}
}  // namespace

Value LoadFile(std::string_view relative, std::string& path) {
    path = Assets::PathOf(relative).string();
    return Assets::LoadJson(relative);
}

void Check(const ObjectReader& r, bool ok, std::string_view key, const std::string& expected) {
    if (!ok) r.Fail(r.Child(key), expected);
}

// The list for the message grows while the choices are compared, and a match returns before it is
// used. An empty `allowed` refuses every text.
void RequireChoice(ObjectReader& r, std::string_view key, std::string& out,
                   const std::vector<std::string_view>& allowed) {
    r.Require(key, out);
    std::string list;
    for (std::string_view a : allowed) {
        if (a == out) return;
        list += (list.empty() ? "\"" : ", \"") + std::string(a) + "\"";
    }
    r.Fail(r.Child(key), "one of " + list);
}

// The test states what is accepted, so a NaN fails it too: each comparison with NaN is false.
void RequirePositive(ObjectReader& r, std::string_view key, float& out) {
    r.Require(key, out);
    Check(r, out > 0 && out <= kLargestFloat, key,
          "a number above 0 and at most " + Number(kLargestFloat));
}

void RequirePositive(ObjectReader& r, std::string_view key, int& out) {
    r.Require(key, out);
    Check(r, out > 0 && out <= kLargestInt, key,
          "an integer above 0 and at most " + std::to_string(kLargestInt));
}

void RequireAtLeast(ObjectReader& r, std::string_view key, float& out, float minimum) {
    RequireRange(r, key, out, minimum, kLargestFloat);
}

void RequireAtLeast(ObjectReader& r, std::string_view key, int& out, int minimum) {
    RequireRange(r, key, out, minimum, kLargestInt);
}

// Both ends are accepted.
void RequireRange(ObjectReader& r, std::string_view key, float& out, float minimum, float maximum) {
    r.Require(key, out);
    Check(r, out >= minimum && out <= maximum, key,
          "a number from " + Number(minimum) + " to " + Number(maximum));
}

void RequireRange(ObjectReader& r, std::string_view key, int& out, int minimum, int maximum) {
    r.Require(key, out);
    Check(r, out >= minimum && out <= maximum, key,
          "an integer from " + std::to_string(minimum) + " to " + std::to_string(maximum));
}

void RequireSingleLayer(ObjectReader& r, std::string_view key, int& out) {
    r.Require(key, out);
    // 8 (1 << 3) passes, while 6 has two bits and fails. The sign test also stops the lowest int,
    // whose unsigned form has a single bit.
    Check(r, out > 0 && std::has_single_bit(static_cast<unsigned>(out)), key,
          "a layer mask with exactly one layer's bit set (1 << layer)");
}

void RequireColor(ObjectReader& r, std::string_view key, Color& out) {
    r.Require(key, out);
    Check(r, InUnitRange(out), key, "a colour with every channel in 0..1");
}

// Reads item by item so that an error can name the index of the bad colour. The list must have at
// least one entry, and whatever `out` held before is dropped.
void RequireColors(ObjectReader& r, std::string_view key, std::vector<Color>& out) {
    const Value* v = r.Take(key);
    if (!v) r.Fail(r.Child(key), "an array of colours (the key is missing)");
    if (!v->isArray() || v->asArray().empty()) r.Fail(r.Child(key), "a non-empty array of colours");
    out.clear();
    for (std::size_t i = 0; i < v->asArray().size(); ++i) {
        const std::string path = r.Child(key) + "[" + std::to_string(i) + "]";
        Color c;
        r.Read(v->asArray()[i], path, c);
        if (!InUnitRange(c)) r.Fail(path, "a colour with every channel in 0..1");
        out.push_back(c);
    }
}

void RequireSize(ObjectReader& r, std::string_view key, Vector3& out) {
    r.Require(key, out);
    Check(r, out.x > 0 && out.y > 0 && out.z > 0, key, "a size [x, y, z] with every side above 0");
}

}  // namespace velora::content
