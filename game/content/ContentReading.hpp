// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small strict-reading helpers the loaders share on top of ObjectReader: enumerations by
// value name, required nested objects and lists, and value checks that name the place.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/AssetReader.hpp"

namespace velora::content {

// Loads an asset file; `path` receives the name errors use.
Value LoadFile(std::string_view relative, std::string& path);

void Check(const ObjectReader& r, bool ok, std::string_view key, const std::string& expected);

template <class F>
void RequireObject(ObjectReader& r, std::string_view key, F read) {
    const Value* v = r.Take(key);
    if (!v) r.Fail(r.Child(key), "an object (the key is missing)");
    ObjectReader o(*v, r.file(), r.Child(key));
    read(o);
    o.Finish();
}

// Every item is an object read by `read(ObjectReader&, T&)`; the list must not be empty.
template <class T, class F>
void RequireObjects(ObjectReader& r, std::string_view key, std::vector<T>& out, F read) {
    if (!r.Take(key)) r.Fail(r.Child(key), "an array (the key is missing)");
    r.List(key, out, [&](const Value& v, const std::string& path, T& item) {
        ObjectReader o(v, r.file(), path);
        read(o, item);
        o.Finish();
    });
    Check(r, !out.empty(), key, "at least one entry");
}

// An enumeration written by its value name, e.g. "Distance".
template <class E, std::size_t N>
void RequireEnum(ObjectReader& r, std::string_view key, E& out,
                 const std::array<std::string_view, N>& names) {
    std::string text;
    r.Require(key, text);
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == text) {
            out = static_cast<E>(i);
            return;
        }
    std::string list;
    for (std::string_view n : names) list += (list.empty() ? "" : ", ") + std::string(n);
    r.Fail(r.Child(key), "one of " + list);
}

// A text that must be one of `allowed`.
void RequireChoice(ObjectReader& r, std::string_view key, std::string& out,
                   const std::vector<std::string_view>& allowed);

// No authored number comes near this (the dearest bike is 80000 coins); one far beyond it is
// a typo or a hostile file, and as a count or a size it would hang start-up or exhaust memory.
inline constexpr int kLargestInt = 10'000'000;
inline constexpr float kLargestFloat = 10'000'000;

// Required numbers with a lower bound, and at most the largest above.
void RequirePositive(ObjectReader& r, std::string_view key, float& out);
void RequirePositive(ObjectReader& r, std::string_view key, int& out);
void RequireAtLeast(ObjectReader& r, std::string_view key, float& out, float minimum);
void RequireAtLeast(ObjectReader& r, std::string_view key, int& out, int minimum);
// Required numbers in minimum..maximum: counts of things built and sizes things are cut by.
void RequireRange(ObjectReader& r, std::string_view key, float& out, float minimum, float maximum);
void RequireRange(ObjectReader& r, std::string_view key, int& out, int minimum, int maximum);

// A layer mask naming exactly one layer.
void RequireSingleLayer(ObjectReader& r, std::string_view key, int& out);

// Colours with every channel in 0..1.
void RequireColor(ObjectReader& r, std::string_view key, Color& out);
void RequireColors(ObjectReader& r, std::string_view key, std::vector<Color>& out);

// A box size with three positive sides.
void RequireSize(ObjectReader& r, std::string_view key, Vector3& out);

}  // namespace velora::content
