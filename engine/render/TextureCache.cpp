// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/TextureCache.hpp"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/Gl.hpp"
#include "engine/render/GlyphAtlas.hpp"
#include "engine/render/SpriteLook.hpp"

namespace velora {

namespace {
// Making a texture binds it; put back what the caller had bound so its pending batch keeps it.
class KeepBinding {
  public:
    KeepBinding() { glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous_); }
    ~KeepBinding() { glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous_)); }
    KeepBinding(const KeepBinding&) = delete;
    KeepBinding& operator=(const KeepBinding&) = delete;

  private:
    GLint previous_ = 0;
};

void Filtering() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}
}  // namespace

TextureCache::~TextureCache() {
    for (auto& [name, id] : sprites_) glDeleteTextures(1, &id);
    for (auto& [atlas, t] : atlases_) glDeleteTextures(1, &t.id);
}

unsigned TextureCache::Sprite(const std::string& look) {
    if (auto it = sprites_.find(look); it != sprites_.end()) return it->second;
    const KeepBinding keep;
    const auto pixels = SpriteLook::Pixels(look);
    unsigned id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, SpriteLook::kSize, SpriteLook::kSize, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels.data());
    Filtering();
    sprites_.emplace(look, id);
    return id;
}

unsigned TextureCache::Glyphs(const GlyphAtlas& atlas) {
    AtlasTexture& t = atlases_[&atlas];
    if (t.id && t.revision == atlas.revision()) return t.id;
    const KeepBinding keep;
    if (!t.id) glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    // Coverage in all four channels: text then has the format of every other UI texture, so
    // llvmpipe builds one shader variant for both, not a second in the first window frame.
    const std::vector<std::uint8_t>& coverage = atlas.pixels();
    std::vector<std::uint8_t> rgba(coverage.size() * 4);
    for (std::size_t i = 0; i < coverage.size(); ++i)
        std::fill_n(rgba.begin() + static_cast<std::ptrdiff_t>(4 * i), 4, coverage[i]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlas.width(), atlas.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, rgba.data());
    Filtering();
    t.revision = atlas.revision();
    return t.id;
}

}  // namespace velora
