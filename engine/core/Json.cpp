// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/core/Json.hpp"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_set>
#include <vector>

namespace velora {

namespace {
using json = nlohmann::json;

// Builds the Value straight from the parser's events, so no recursion runs over the input.
class ValueBuilder : public nlohmann::json_sax<json> {
  public:
    explicit ValueBuilder(std::size_t maxDepth) : maxDepth_(maxDepth) {}

    // In each handler, returning true lets the parser go on and false ends the parse.
    bool null() override { return Put(Value()); }
    bool boolean(bool b) override { return Put(b); }
    bool number_integer(number_integer_t i) override { return Put(static_cast<long long>(i)); }
    bool number_unsigned(number_unsigned_t u) override {
        // 9223372036854775807 still fits a signed 64-bit integer and stays exact;
        // 9223372036854775808 becomes a double and may lose low digits.
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
            return Put(static_cast<long long>(u));
        return Put(static_cast<double>(u));
    }
    bool number_float(number_float_t d, const string_t&) override {
        return Put(static_cast<double>(d));
    }
    bool string(string_t& s) override { return Put(std::move(s)); }
    bool binary(binary_t&) override { return Stop("binary values are not JSON"); }
    bool start_object(std::size_t) override { return Open(Value::Object{}); }
    bool key(string_t& k) override {
        // Names are compared within one object only: {"a":1,"a":2} stops here, while {"a":{"a":1}}
        // passes because the inner object has its own set.
        if (!keys_.back().insert(k).second) return Stop("duplicate key \"" + k + "\"");
        // One pending key is enough, since Place uses it up before the parser can report another.
        key_ = std::move(k);
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(Value::Array{}); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) override {
        position_ = position;
        error_ = e.what();
        parserFailed_ = true;
        return false;
    }

    bool parserFailed() const { return parserFailed_; }
    const std::string& error() const { return error_; }
    std::size_t position() const { return position_; }
    Value Take() { return std::move(root_); }

  private:
    // Leaves parserFailed_ false, which tells Parse to take the error's place from the bytes read
    // instead of position_.
    bool Stop(std::string why) {
        error_ = std::move(why);
        return false;
    }
    // Places a finished value into the open container, or makes it the document.
    Value* Place(Value v) {
        if (open_.empty()) {
            root_ = std::move(v);
            return &root_;
        }
        Value& parent = *open_.back();
        if (parent.isArray()) {
            parent.asArray().push_back(std::move(v));
            return &parent.asArray().back();
        }
        // Members are appended, so the object keeps the order of the text.
        parent.asObject().emplace_back(std::move(key_), std::move(v));
        return &parent.asObject().back().second;
    }
    bool Put(Value v) {
        Place(std::move(v));
        return true;
    }
    bool Open(Value container) {
        // Checked before the container is added: with a limit of 2, "[[1]]" parses and the third
        // bracket of "[[[1]]]" fails.
        if (open_.size() >= maxDepth_)
            return Stop("nesting deeper than " + std::to_string(maxDepth_) + " levels");
        // The empty container goes into its parent first and is filled there through the pointer,
        // so closing it moves nothing.
        open_.push_back(Place(std::move(container)));
        // Arrays get a set too, though they have no keys, so that both stacks stay level and
        // keys_.back() belongs to the innermost container.
        keys_.emplace_back();
        return true;
    }
    bool Close() {
        open_.pop_back();
        keys_.pop_back();
        return true;
    }

    std::size_t maxDepth_;
    Value root_;
    // Containers being filled; a pointer stays valid because only the innermost one grows.
    std::vector<Value*> open_;
    std::vector<std::unordered_set<std::string>> keys_;
    std::string key_;
    std::string error_;
    std::size_t position_ = 0;
    bool parserFailed_ = false;
};

// Notes how far the parser has read, so errors raised by our handler have a place too.
struct CountingIterator {
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    const char* p;
    // Points at a variable in Parse that all copies of the iterator share, since the parser works
    // on its own copies.
    const char** furthest;
    reference operator*() const {
        *furthest = p;
        return *p;
    }
    CountingIterator& operator++() {
        ++p;
        return *this;
    }
    CountingIterator operator++(int) {
        CountingIterator old = *this;
        ++p;
        return old;
    }
    bool operator==(const CountingIterator& o) const { return p == o.p; }
    bool operator!=(const CountingIterator& o) const { return p != o.p; }
};

// Recurses once per level of nesting, so the depth of the Value bounds the stack used. Parse
// limits that depth; a Value built in code has no such check here.
json ToJson(const Value& v) {
    if (v.isBool()) return v.asBool();
    if (v.isInt()) return v.asInt();
    if (v.isDouble()) return std::isfinite(v.asDouble()) ? json(v.asDouble()) : json(nullptr);
    if (v.isString()) return v.asString();
    if (v.isArray()) {
        json a = json::array();
        for (const auto& e : v.asArray()) a.push_back(ToJson(e));
        return a;
    }
    if (v.isObject()) {
        json o = json::object();
        // Should the Value hold the same key twice, the later entry replaces the earlier one.
        for (const auto& [k, e] : v.asObject()) o[k] = ToJson(e);
        return o;
    }
    return nullptr;
}
}  // namespace

Value Json::Parse(std::string_view text, std::size_t maxDepth) {
    ValueBuilder builder(maxDepth);
    const char* furthest = text.data();
    const bool ok =
        json::sax_parse(CountingIterator{text.data(), &furthest},
                        CountingIterator{text.data() + text.size(), &furthest}, &builder);
    if (!ok) {
        // The parser names its own errors' place; ours stop at the last byte it read.
        const std::size_t read = builder.position();
        // The parser counts the characters read, so its position is one past the offending byte:
        // position 4 becomes byte 3. Zero stays zero, as subtracting would wrap the unsigned
        // value.
        const std::size_t byte = builder.parserFailed()
                                     ? (read > 0 ? read - 1 : 0)
                                     : static_cast<std::size_t>(furthest - text.data());
        throw JsonError(builder.error(), byte);
    }
    return builder.Take();
}

std::string Json::Dump(const Value& value) {
    return ToJson(value).dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace velora
