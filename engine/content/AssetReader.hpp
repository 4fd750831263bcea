// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads authored JSON under assets/ strictly: unknown keys are errors, missing keys keep
// the record's default, and a bad file names the file, the place in it and what was
// expected.
#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Value.hpp"

namespace velora {

class ContentError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Assets {
  public:
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();
    static std::filesystem::path PathOf(std::string_view relative);
    // Whether a regular file is there. Never throws: a name no file system takes (too long, a
    // NUL in it) is simply not there.
    static bool IsFile(std::string_view relative);
    // Parses a JSON file under the root; throws ContentError with file, line and column.
    static Value LoadJson(std::string_view relative);
};

// One JSON object being read; call Finish() to reject keys nobody asked for.
class ObjectReader {
  public:
    ObjectReader(const Value& v, std::string file, std::string path);

    template <class T>
    void Get(std::string_view key, T& out) {
        if (const Value* v = Take(key)) Read(*v, Child(key), out);
    }
    // A required key: absent is an error.
    template <class T>
    void Require(std::string_view key, T& out) {
        const Value* v = Take(key);
        if (!v) Fail(path_, "a key \"" + std::string(key) + "\"");
        Read(*v, Child(key), out);
    }
    template <class T, class F>
    void List(std::string_view key, std::vector<T>& out, F readItem) {
        const Value* v = Take(key);
        if (!v) return;
        const std::string p = Child(key);
        if (!v->isArray()) Fail(p, "an array");
        out.clear();
        for (std::size_t i = 0; i < v->asArray().size(); ++i) {
            T item{};
            readItem(v->asArray()[i], p + "[" + std::to_string(i) + "]", item);
            out.push_back(std::move(item));
        }
    }
    const Value* Take(std::string_view key);
    void Finish() const;
    [[noreturn]] void Fail(const std::string& path, const std::string& expected) const;
    const std::string& file() const { return file_; }
    std::string Child(std::string_view key) const;

    void Read(const Value& v, const std::string& path, bool& out) const;
    void Read(const Value& v, const std::string& path, int& out) const;
    void Read(const Value& v, const std::string& path, float& out) const;
    void Read(const Value& v, const std::string& path, std::string& out) const;
    void Read(const Value& v, const std::string& path, Vector3& out) const;
    void Read(const Value& v, const std::string& path, Color& out) const;
    void Read(const Value& v, const std::string& path, std::vector<int>& out) const;
    void Read(const Value& v, const std::string& path, std::vector<float>& out) const;
    void Read(const Value& v, const std::string& path, std::vector<std::string>& out) const;
    template <class E>
    requires std::is_enum_v<E>
    void Read(const Value& v, const std::string& path, E& out) const {
        int i = 0;
        Read(v, path, i);
        out = static_cast<E>(i);
    }

  private:
    const Value& value_;
    std::string file_;
    std::string path_;
    std::set<std::string, std::less<>> taken_;
};

}  // namespace velora
