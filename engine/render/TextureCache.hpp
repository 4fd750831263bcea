// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// GPU textures of the sprite looks and of the glyph atlases, made on first use.
#include <cstdint>
#include <string>
#include <unordered_map>

namespace velora {

class GlyphAtlas;

class TextureCache {
  public:
    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

    unsigned Sprite(const std::string& look);
    // Uploads the atlas again whenever it gained glyphs.
    unsigned Glyphs(const GlyphAtlas& atlas);

  private:
    struct AtlasTexture {
        unsigned id = 0;
        std::uint64_t revision = 0;
    };
    std::unordered_map<std::string, unsigned> sprites_;
    std::unordered_map<const GlyphAtlas*, AtlasTexture> atlases_;
};

}  // namespace velora
