// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A linked GLSL program with its uniform locations looked up once.
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Math.hpp"

namespace velora {

class GlProgram {
  public:
    GlProgram() = default;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    // False with the compiler's or linker's log in `error`.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string* error);
    void Use() const;

    void Set(const char* name, int v);
    void Set(const char* name, const Vector3& v);
    void Set(const char* name, const glm::vec4& v);
    void Set(const char* name, const Color& c);
    void Set(const char* name, const glm::mat3& m);
    void Set(const char* name, const glm::mat4& m);
    void SetArray(const char* name, const glm::vec4* v, int count);
    void SetArray(const char* name, const glm::mat4* m, int count);

  private:
    int Location(const char* name);

    // Looked up by the name as given, without making a string of it on every draw.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const {
            return std::hash<std::string_view>{}(name);
        }
    };
    unsigned id_ = 0;
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> locations_;
};

}  // namespace velora
