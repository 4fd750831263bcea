// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/GlProgram.hpp"

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Gl.hpp"

namespace velora {

namespace {
// Compiles two shader stages, links them into a program and sets its uniforms by name. Build has
// to succeed before the rest is of use, and Use has to come before Set or SetArray, because
// glUniform calls write to whichever program is current. A name's location is asked of the driver
// the first time and then kept in a map.
unsigned Compile(GLenum type, const char* source, std::string* error) {
    const GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok) return s;
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    if (error)
        *error =
            std::string(type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log;
    glDeleteShader(s);
    return 0;
}
}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* vertexSource, const char* fragmentSource, std::string* error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    // The fragment stage is skipped once the vertex stage has failed, so `error` keeps the log
    // that matters.
    const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentSource, error) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        return false;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // GL only marks an attached shader for deletion and frees it along with the program, so the
    // program is now the one thing left to track.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        if (error) *error = std::string("link: ") + log;
        glDeleteProgram(p);
        return false;
    }
    // Reached only after a good link, so a failed Build leaves id_ as it was.
    id_ = p;
    return true;
}

void GlProgram::Use() const {
    glUseProgram(id_);
}

int GlProgram::Location(const char* name) {
    auto it = locations_.find(std::string_view(name));
    if (it != locations_.end()) return it->second;
    const int loc = glGetUniformLocation(id_, name);
    // A name the linker does not know gives -1, which is kept too; GL ignores writes to location
    // -1, so setting an unused uniform does nothing.
    locations_.emplace(name, loc);
    return loc;
}

void GlProgram::Set(const char* name, int v) {
    glUniform1i(Location(name), v);
}
void GlProgram::Set(const char* name, const Vector3& v) {
    glUniform3f(Location(name), v.x, v.y, v.z);
}
void GlProgram::Set(const char* name, const glm::vec4& v) {
    glUniform4f(Location(name), v.x, v.y, v.z, v.w);
}
void GlProgram::Set(const char* name, const Color& c) {
    glUniform4f(Location(name), c.r, c.g, c.b, c.a);
}
void GlProgram::Set(const char* name, const glm::mat3& m) {
    // GLM stores matrices by column, as GL expects, hence no transpose.
    glUniformMatrix3fv(Location(name), 1, GL_FALSE, glm::value_ptr(m));
}
void GlProgram::Set(const char* name, const glm::mat4& m) {
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(m));
}
void GlProgram::SetArray(const char* name, const glm::vec4* v, int count) {
    // With a count of zero `v` is not read and the uniform keeps its earlier values.
    if (count > 0) glUniform4fv(Location(name), count, glm::value_ptr(v[0]));
}
void GlProgram::SetArray(const char* name, const glm::mat4* m, int count) {
    if (count > 0) glUniformMatrix4fv(Location(name), count, GL_FALSE, glm::value_ptr(m[0]));
}

}  // namespace velora
