// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/content/AssetReader.hpp"

#include <climits>
#include <fstream>
#include <sstream>

#include "engine/core/Json.hpp"

namespace velora {

namespace {
// Loads JSON files below one root folder and reads them strictly, so that a mistake in a file is
// reported with its place. Assets finds and parses a file into a Value, and an ObjectReader then
// wraps one JSON object of it. Keys are fetched with Take, converted by the Read overloads, and
// Finish rejects whatever was never taken, so it has to come last. Loading and reading failures
// are thrown as ContentError. The root is shared by all Assets calls, so SetRoot must run before
// any load that depends on it.
std::filesystem::path g_root = "assets";

// Our largest file is a few tens of KB; a file far beyond that is not ours to read.
constexpr std::uintmax_t kMaxAssetBytes = 4 * 1024 * 1024;

// Line and column of a byte offset, for error messages people can act on.
std::string Where(const std::string& text, std::size_t offset) {
    int line = 1, col = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}
}  // namespace

void Assets::SetRoot(std::filesystem::path root) {
    g_root = std::move(root);
}
const std::filesystem::path& Assets::Root() {
    return g_root;
}
std::filesystem::path Assets::PathOf(std::string_view relative) {
    return g_root / relative;
}

bool Assets::IsFile(std::string_view relative) {
    // A string_view may hold a NUL, but the system call would stop at it and test a shorter name
    // than the one asked about.
    if (relative.find('\0') != std::string_view::npos) return false;
    std::error_code ec;
    // The error_code overload makes a missing or unreachable path a plain false instead of an
    // exception.
    return std::filesystem::is_regular_file(PathOf(relative), ec);
}

Value Assets::LoadJson(std::string_view relative) {
    const std::filesystem::path file = PathOf(relative);
    std::error_code ec;
    // The size is checked before reading, so an oversized file is never pulled into memory. On
    // failure file_size returns the largest possible value, so `ec` must be tested first or a
    // missing file would be reported as too big.
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (!ec && size > kMaxAssetBytes)
        throw ContentError(file.string() + ": " + std::to_string(size) +
                           " bytes (expected an asset file of at most " +
                           std::to_string(kMaxAssetBytes) + " bytes)");
    std::ifstream in(file);
    if (ec || !in)
        throw ContentError(file.string() + ": cannot be read (expected an asset file there)");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    try {
        return Json::Parse(text);
    } catch (const JsonError& e) {
        // The parser gives only a byte offset; Where turns it into a line and column using the
        // same text.
        throw ContentError(file.string() + ": " + Where(text, e.byte()) +
                           ": malformed JSON (expected valid JSON: " + e.what() + ")");
    }
}

ObjectReader::ObjectReader(const Value& v, std::string file, std::string path)
    : value_(v), file_(std::move(file)), path_(std::move(path)) {
    // Checked in the body, once the members are set, because Fail needs file_ for its message.
    if (!v.isObject()) Fail(path_, "an object");
}

// Gives "bike.mass" for key "mass" under "bike", and just "mass" at the top level, with no leading
// dot.
std::string ObjectReader::Child(std::string_view key) const {
    return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

const Value* ObjectReader::Take(std::string_view key) {
    // Recorded even when the key is absent. Null then means the key was not given, and the caller
    // decides whether that is allowed.
    taken_.insert(std::string(key));
    return value_.find(key);
}

// Run it after every Take: a key not yet taken counts as unknown. It stops at the first one found.
void ObjectReader::Finish() const {
    for (const auto& [k, v] : value_.asObject())
        if (!taken_.count(k)) Fail(Child(k), "no such key (unknown key \"" + k + "\")");
}

// Always throws. The Read overloads count on this, since they use the value right after the check
// with no return in between.
void ObjectReader::Fail(const std::string& path, const std::string& expected) const {
    throw ContentError(file_ + ": at " + (path.empty() ? "the top level" : path) + ": expected " +
                       expected);
}

void ObjectReader::Read(const Value& v, const std::string& p, bool& out) const {
    if (!v.isBool()) Fail(p, "true or false");
    out = v.asBool();
}
void ObjectReader::Read(const Value& v, const std::string& p, int& out) const {
    const auto i = v.numberAs<int>();
    // Both tests are needed: isInt turns away fractions, and the empty optional marks an integer
    // outside the range of int.
    if (!v.isInt() || !i)
        Fail(p, "an integer from " + std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX));
    out = *i;
}
void ObjectReader::Read(const Value& v, const std::string& p, float& out) const {
    const auto f = v.numberAs<float>();
    if (!f) Fail(p, "a number a float holds (below 3.4e38 in size)");
    out = *f;
}
void ObjectReader::Read(const Value& v, const std::string& p, std::string& out) const {
    if (!v.isString()) Fail(p, "a text");
    out = v.asString();
}
void ObjectReader::Read(const Value& v, const std::string& p, Vector3& out) const {
    if (!v.isArray() || v.asArray().size() != 3) Fail(p, "an array of 3 numbers [x, y, z]");
    // Collected here first, so `out` is unchanged when an element is bad. The index goes into the
    // path, as in "pos[1]".
    float f[3];
    for (int i = 0; i < 3; ++i) Read(v.asArray()[i], p + "[" + std::to_string(i) + "]", f[i]);
    out = {f[0], f[1], f[2]};
}
void ObjectReader::Read(const Value& v, const std::string& p, Color& out) const {
    if (!v.isArray() || (v.asArray().size() != 3 && v.asArray().size() != 4))
        Fail(p, "a colour [r, g, b] or [r, g, b, a] with values 0..1");
    // Alpha starts at 1, so [1, 0, 0] gives an opaque red, while a fourth element replaces it.
    float f[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < v.asArray().size(); ++i)
        Read(v.asArray()[i], p + "[" + std::to_string(i) + "]", f[i]);
    out = {f[0], f[1], f[2], f[3]};
}
template <class T>
static void ReadVector(const ObjectReader& r, const Value& v, const std::string& p,
                       std::vector<T>& out) {
    if (!v.isArray()) r.Fail(p, "an array");
    // The array replaces the old content instead of adding to it. A bad element throws midway and
    // leaves the items before it in `out`.
    out.clear();
    for (std::size_t i = 0; i < v.asArray().size(); ++i) {
        T item{};
        // T selects the matching scalar overload, so elements follow the same rules as single
        // values and an error names the element's index.
        r.Read(v.asArray()[i], p + "[" + std::to_string(i) + "]", item);
        out.push_back(item);
    }
}
void ObjectReader::Read(const Value& v, const std::string& p, std::vector<int>& out) const {
    ReadVector(*this, v, p, out);
}
void ObjectReader::Read(const Value& v, const std::string& p, std::vector<float>& out) const {
    ReadVector(*this, v, p, out);
}
void ObjectReader::Read(const Value& v, const std::string& p, std::vector<std::string>& out) const {
    ReadVector(*this, v, p, out);
}

}  // namespace velora
