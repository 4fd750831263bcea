// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small JSON-like value: what components show to, and take from, the automation protocol.
// Kept here so that widely included headers never pull in a JSON library.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace velora {

class Value {
  public:
    using Array = std::vector<Value>;
    using Object = std::vector<std::pair<std::string, Value>>;  // keeps insertion order

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool b) : v_(b) {}
    Value(int i) : v_(static_cast<std::int64_t>(i)) {}
    Value(long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(long long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(unsigned i) : v_(static_cast<std::int64_t>(i)) {}
    Value(unsigned long i) : v_(static_cast<std::int64_t>(i)) {}
    Value(double d) : v_(d) {}
    Value(float f) : v_(Shortest(f)) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(Array a) : v_(std::move(a)) {}
    Value(Object o) : v_(std::move(o)) {}

    bool isNull() const { return v_.index() == 0; }
    bool isBool() const { return std::holds_alternative<bool>(v_); }
    bool isInt() const { return std::holds_alternative<std::int64_t>(v_); }
    bool isDouble() const { return std::holds_alternative<double>(v_); }
    bool isNumber() const { return isInt() || isDouble(); }
    bool isString() const { return std::holds_alternative<std::string>(v_); }
    bool isArray() const { return std::holds_alternative<Array>(v_); }
    bool isObject() const { return std::holds_alternative<Object>(v_); }

    bool asBool() const { return std::get<bool>(v_); }
    // A double outside 64 bits saturates (NaN gives 0); use numberAs to refuse such values.
    std::int64_t asInt() const {
        if (isInt()) return std::get<std::int64_t>(v_);
        const double d = std::get<double>(v_);
        if (std::isnan(d)) return 0;
        if (d >= 0x1p63) return std::numeric_limits<std::int64_t>::max();
        if (d < -0x1p63) return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(d);
    }
    double asDouble() const {
        return isDouble() ? std::get<double>(v_) : static_cast<double>(std::get<std::int64_t>(v_));
    }
    const std::string& asString() const { return std::get<std::string>(v_); }
    const Array& asArray() const { return std::get<Array>(v_); }
    const Object& asObject() const { return std::get<Object>(v_); }
    Array& asArray() { return std::get<Array>(v_); }
    Object& asObject() { return std::get<Object>(v_); }

    // The number as a T when T holds it: an integer type takes a whole number inside its range,
    // a floating type a finite number inside its range. A fraction into an int, 1e300 into a
    // float, -1 into an unsigned or a text give nullopt: never a wrap or a narrowing.
    template <class T>
    requires std::is_arithmetic_v<T> &&(!std::is_same_v<T, bool>)std::optional<T> numberAs() const;

    // Object access: returns nullptr when absent.
    const Value* find(std::string_view key) const;
    void set(std::string key, Value v);

    bool operator==(const Value&) const = default;

  private:
    // The shortest decimal that reads back as the same float: 0.02f shows as 0.02.
    static double Shortest(float f);
    std::variant<std::monostate, bool, std::int64_t, double, std::string, Array, Object> v_;
};

template <class T>
requires std::is_arithmetic_v<T> &&
    (!std::is_same_v<T, bool>)std::optional<T> Value::numberAs() const {
    using limits = std::numeric_limits<T>;
    if constexpr (std::is_integral_v<T>) {
        if (isInt()) {
            const std::int64_t i = std::get<std::int64_t>(v_);
            if (std::in_range<T>(i)) return static_cast<T>(i);
            return std::nullopt;
        }
        if (!isDouble()) return std::nullopt;
        const double d = std::get<double>(v_);
        // 2^digits is exact as a double; the maximum itself may not be.
        const bool inside =
            d >= static_cast<double>(limits::min()) && d < std::ldexp(1.0, limits::digits);
        if (!inside || d != std::trunc(d)) return std::nullopt;
        return static_cast<T>(d);
    } else {
        if (!isNumber()) return std::nullopt;
        const double d = asDouble();
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(limits::max()))
            return std::nullopt;
        return static_cast<T>(d);
    }
}

}  // namespace velora
