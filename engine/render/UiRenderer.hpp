// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Draws the canvases over the world: images (plain, sprite looks, fills), render-target
// images (the mirror) and text, in canvas order and hierarchy order, faded by canvas groups.
// Each 1920x1080 canvas is scaled to fit the picture and centred.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/render/GlProgram.hpp"
#include "engine/render/QuadBatch.hpp"
#include "engine/render/RenderStats.hpp"
#include "engine/render/TextLayout.hpp"
#include "engine/ui/RectTransform.hpp"

namespace velora {

class Canvas;
class Font;
class GlyphAtlas;
class Slider;
class GameObject;
class Image;
class RawImage;
class RenderTarget;
class Text;
class TextureCache;

class UiRenderer {
  public:
    using Targets = std::map<int, std::unique_ptr<RenderTarget>>;

    explicit UiRenderer(TextureCache& textures);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Builds the program and opens DejaVu Sans; without a font, text is left out (logged).
    bool Init(std::string* error);
    void Draw(int width, int height, const Targets& targets, RenderStats& stats);

  private:
    struct Placement {
        float scale;
        Vector2 origin;
    };
    // A text's glyphs as last placed, kept until what they were placed from changes.
    struct LaidOutText {
        std::string text;
        const GlyphAtlas* atlas = nullptr;
        std::uint64_t revision = 0;
        Rect rect;
        TextAnchor alignment{};
        std::vector<TextLayout::Quad> quads;
        std::uint64_t frame = 0;
    };
    void Visit(const GameObject* o, const Placement& p, const Targets& targets);
    void DrawImage(const Image& image, const Rect& px);
    void DrawRawImage(const RawImage& image, const Rect& px, const Targets& targets);
    void DrawText(const Text& text, const Rect& px, float scale);
    void DrawHandle(const Slider& slider, const Placement& p);
    void DrawFocus(const Canvas& canvas, const Placement& p);
    static Rect ToPixels(const Rect& canvasRect, const Placement& p);
    void Use(unsigned texture, int coverage, const GlyphAtlas* atlas = nullptr);
    // Plain quads take the bound glyph atlas's solid block when there is one: no switch.
    void UsePlain();
    Vector2 PlainUv() const;
    const std::vector<TextLayout::Quad>& LaidOut(const Text& text, GlyphAtlas& atlas,
                                                 const Rect& px);
    void ForgetUnseenTexts();

    TextureCache* textures_;
    GlProgram program_;
    QuadBatch batch_;
    std::unique_ptr<Font> regular_, bold_;
    unsigned bound_ = 0;
    const GlyphAtlas* boundAtlas_ = nullptr;
    int coverage_ = 0;
    RenderStats* stats_ = nullptr;
    std::vector<Canvas*> canvases_;
    std::unordered_map<const Text*, LaidOutText> texts_;
    std::uint64_t frame_ = 0;
};

}  // namespace velora
