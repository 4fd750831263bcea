// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/UiRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Debug.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/Gl.hpp"
#include "engine/render/GlyphAtlas.hpp"
#include "engine/render/RenderTarget.hpp"
#include "engine/render/Shaders.hpp"
#include "engine/render/TextLayout.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/FocusNavigator.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"

namespace velora {

namespace {
// Paints the active root canvases over a finished picture of the given size. Draw sorts the
// canvases, sets up blending and sends each object tree through Visit, which turns graphics into
// quads in one shared batch. Use flushes that batch before the texture or coverage changes, so
// drawing code has to choose its texture before it adds quads. Draw also sets the stats pointer
// that Use and DrawText add to, and Init has to succeed before the first Draw. Text layouts are
// kept from frame to frame and dropped when a drawn frame does not use them.
constexpr float kTwoPi = 6.283185307179586f;
// Control states, in canvas units and shares of the control's own colour.
constexpr float kHoverLift = 0.2f;     // toward white under the mouse
constexpr float kFocusLift = 0.12f;    // toward white when focused by keys
constexpr float kPressShade = 0.7f;    // darker while held
constexpr float kHandleWidth = 30;     // a slider's handle
constexpr float kHandleOverhang = 14;  // above and below the track
constexpr float kRingGap = 8;          // the focus frame around its control
constexpr float kRingWidth = 6;
constexpr Color kRingColor{1, 1, 1, 0.95f};
constexpr Color kRingShadow{0.02f, 0.03f, 0.06f, 0.9f};
constexpr Color kHandleColor{0.97f, 0.98f, 1, 1};

// Moves each channel by `share` of its distance to white, so 0.5 at a share of 0.2 becomes 0.6 and
// a full channel stays at 1. Alpha is kept.
Color Lift(Color c, float share) {
    return {c.r + (1 - c.r) * share, c.g + (1 - c.g) * share, c.b + (1 - c.b) * share, c.a};
}

// The look of a control's own image in its state; locked controls keep the game's colours.
Color StateTint(const GameObject& o, Color c) {
    const auto* s = o.GetComponent<Selectable>();
    if (!s || !s->enabled()) return c;
    switch (s->state()) {
        case SelectionState::Highlighted:
            return Lift(c, kHoverLift);
        case SelectionState::Selected:
            return Lift(c, kFocusLift);
        case SelectionState::Pressed:
            return {c.r * kPressShade, c.g * kPressShade, c.b * kPressShade, c.a};
        case SelectionState::Normal:
        case SelectionState::Disabled:
            break;
    }
    return c;
}

Color Faded(const Graphic& g) {
    Color c = StateTint(*g.gameObject(), g.color);
    // The alpha is replaced, not multiplied: whatever StateTint passed through in `a` is dropped
    // here.
    c.a = g.EffectiveAlpha();
    return c;
}

const GameObject* RootOf(const GameObject* o) {
    const Transform* t = o->transform();
    while (t->parent()) t = t->parent();
    return t->gameObject();
}

void Quad(QuadBatch& batch, const Rect& r, Vector2 uv0, Vector2 uv1, const Color& c) {
    // The corners go round from (x, y) along +x, then +y. All lie at depth 0, inside the -1..1
    // range of the projection Draw sets.
    const Vector3 corners[4] = {{r.x, r.y, 0},
                                {r.x + r.width, r.y, 0},
                                {r.x + r.width, r.y + r.height, 0},
                                {r.x, r.y + r.height, 0}};
    batch.AddQuad(corners, uv0, uv1, c);
}

// A plain rectangle's outline of `width`, `gap` outside it.
void Outline(QuadBatch& batch, const Rect& r, float gap, float width, Vector2 uv, const Color& c) {
    // With r 100 by 40, a gap of 8 and a width of 6, the outer frame starts 14 before r and
    // measures 128 by 68.
    const float x0 = r.x - gap - width, y0 = r.y - gap - width;
    const float w = r.width + 2 * (gap + width), h = r.height + 2 * (gap + width);
    Quad(batch, {x0, y0, w, width}, uv, uv, c);
    Quad(batch, {x0, y0 + h - width, w, width}, uv, uv, c);
    // The side strips are shortened by a width at each end (68 - 12 = 56 in that example).
    // Otherwise the corners would be covered twice, which shows with a translucent colour.
    Quad(batch, {x0, y0 + width, width, h - 2 * width}, uv, uv, c);
    Quad(batch, {x0 + w - width, y0 + width, width, h - 2 * width}, uv, uv, c);
}

// The search starts at the parent, so a canvas does not find itself. A nested canvas is reached by
// Visit through its ancestors; listing it in Draw as well would paint it twice.
bool IsRootCanvas(const Canvas* c) {
    for (const Transform* t = c->transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}
}  // namespace

UiRenderer::UiRenderer(TextureCache& textures) : textures_(&textures) {}
UiRenderer::~UiRenderer() = default;

bool UiRenderer::Init(std::string* error) {
    // A program that does not build is the one failure reported to the caller; missing fonts still
    // give true.
    if (!program_.Build(shaders::QuadVertex().c_str(), shaders::QuadFragment(0).c_str(), error))
        return false;
    std::string why;
    regular_ = Font::Load(Font::FindSystemFont(false), &why);
    // Bold is tried after regular succeeds. If it fails, bold_ stays null without a log line and
    // DrawText uses the regular font for bold text.
    if (regular_) bold_ = Font::Load(Font::FindSystemFont(true), &why);
    if (!regular_) Debug::LogWarning("UI text is not drawn: " + why);
    return true;
}

void UiRenderer::Use(unsigned texture, int coverage, const GlyphAtlas* atlas) {
    if (texture == bound_ && coverage == coverage_) return;
    // The waiting quads were made for the old texture and coverage, so they have to go out before
    // either changes.
    stats_->drawCalls += batch_.Flush();
    bound_ = texture;
    coverage_ = coverage;
    boundAtlas_ = atlas;
    glBindTexture(GL_TEXTURE_2D, texture);
    program_.Set("uCoverage", coverage);
}

void UiRenderer::UsePlain() {
    // boundAtlas_ is set while a glyph texture is bound, and plain quads then join the text's
    // batch. Read PlainUv after this call, since its answer depends on what is bound.
    if (!boundAtlas_) Use(textures_->Sprite(""), 0);
}

// Full coverage of the glyphs' texture is the same white as the plain sprite anywhere.
Vector2 UiRenderer::PlainUv() const {
    return boundAtlas_ ? boundAtlas_->SolidUv() : Vector2(0.5f, 0.5f);
}

void UiRenderer::Draw(int width, int height, const Targets& targets, RenderStats& stats) {
    ++frame_;
    canvases_.clear();
    for (Canvas* c : Canvas::Live())
        if (c->isActiveAndEnabled() && IsRootCanvas(c)) canvases_.push_back(c);
    // Leaves the GL state and the kept text layouts as they are.
    if (canvases_.empty()) return;
    // Depth testing is off below, so this order alone decides which canvas covers which.
    std::sort(canvases_.begin(), canvases_.end(), Canvas::DrawnBefore);

    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the target's coverage adds up: 0.5 over 0.5 gives 0.5 +
    // 0.5 * 0.5 = 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    // One unit is one pixel, with the origin at the bottom left and y upwards.
    program_.Set("uViewProjection",
                 glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height)));
    program_.Set("uTexture", 0);
    program_.Set("uFog", 0);
    program_.Set("uCoverage", 0);
    glActiveTexture(GL_TEXTURE0);
    // These three mirror the GL state for Use. Coverage matches the uniform set above, and 0 is
    // not the name of a generated texture, so the first real texture gets bound whatever was bound
    // before Draw.
    bound_ = 0;
    coverage_ = 0;
    boundAtlas_ = nullptr;
    stats_ = &stats;
    for (const Canvas* c : canvases_) {
        // The smaller ratio makes the whole canvas fit. A 1920x1080 reference in a 1600x1200
        // picture has ratios 0.833 and 1.111; at 0.833 it is 1600x900, and the origin becomes (0,
        // 150).
        const Vector2 ref = c->referenceResolution;
        const float scale =
            std::min(static_cast<float>(width) / ref.x, static_cast<float>(height) / ref.y);
        const Placement p{scale,
                          {(static_cast<float>(width) - ref.x * scale) / 2,
                           (static_cast<float>(height) - ref.y * scale) / 2}};
        Visit(c->gameObject(), p, targets);
        DrawFocus(*c, p);
    }
    // Sends the quads left after the last texture change, while blending is still on.
    stats.drawCalls += batch_.Flush();
    ForgetUnseenTexts();
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

void UiRenderer::Visit(const GameObject* o, const Placement& p, const Targets& targets) {
    // An inactive object hides its whole subtree, while one without a RectTransform still passes
    // the walk on to its children.
    if (!o->activeSelf()) return;
    if (const auto* rt = o->GetComponent<RectTransform>()) {
        const Rect px = ToPixels(rt->CanvasRect(), p);
        if (const auto* image = o->GetComponent<Image>(); image && image->enabled()) {
            if (image->sprite.empty())
                UsePlain();
            else
                Use(textures_->Sprite(image->sprite), 0);
            DrawImage(*image, px);
        }
        if (const auto* raw = o->GetComponent<RawImage>(); raw && raw->enabled())
            DrawRawImage(*raw, px, targets);
        if (const auto* text = o->GetComponent<Text>(); text && text->enabled())
            DrawText(*text, px, p.scale);
    }
    for (const Transform* child : o->transform()->children())
        Visit(child->gameObject(), p, targets);
    // The handle comes after the children so that it lies over a fill image among them. A slider
    // that cannot be used shows no handle.
    if (const auto* slider = o->GetComponent<Slider>();
        slider && slider->enabled() && slider->IsInteractable())
        DrawHandle(*slider, p);
}

Rect UiRenderer::ToPixels(const Rect& r, const Placement& p) {
    return {p.origin.x + r.x * p.scale, p.origin.y + r.y * p.scale, r.width * p.scale,
            r.height * p.scale};
}

void UiRenderer::DrawHandle(const Slider& slider, const Placement& p) {
    const Rect track = slider.TrackRect();
    // The handle is centred on the value: a track from 100, 400 wide, at 0.25 gives x = 200 and a
    // handle from 185 to 215. At either end half of it sticks out past the track.
    const float x = track.x + track.width * slider.normalizedValue();
    const Rect handle{x - kHandleWidth / 2, track.y - kHandleOverhang, kHandleWidth,
                      track.height + 2 * kHandleOverhang};
    Color c = StateTint(*slider.gameObject(), kHandleColor);
    // The handle fades with the slider's own image; without one it keeps its full alpha.
    c.a *= slider.GetComponent<Image>() ? slider.GetComponent<Image>()->EffectiveAlpha() : 1;
    UsePlain();
    Quad(batch_, ToPixels(handle, p), PlainUv(), PlainUv(), c);
}

// The keyboard focus frame, drawn over its own canvas (and under any canvas above it).
void UiRenderer::DrawFocus(const Canvas& canvas, const Placement& p) {
    const Selectable* focused = FocusNavigator::focused();
    if (!FocusNavigator::focusVisible() || !focused) return;
    // Draw calls this for each canvas, and the frame belongs to the one whose object is the top of
    // the focused control's tree.
    if (RootOf(focused->gameObject()) != canvas.gameObject()) return;
    const auto* rt = focused->GetComponent<RectTransform>();
    if (!rt) return;
    const Rect px = ToPixels(rt->CanvasRect(), p);
    UsePlain();
    Outline(batch_, px, (kRingGap + kRingWidth) * p.scale, 3 * p.scale, PlainUv(), kRingShadow);
    Outline(batch_, px, kRingGap * p.scale, kRingWidth * p.scale, PlainUv(), kRingColor);
}

void UiRenderer::DrawImage(const Image& image, const Rect& px) {
    const Color c = Faded(image);
    if (c.a <= 0) return;
    const bool plain = image.sprite.empty();
    // A plain image samples one solid point for all corners, because the bound texture may be a
    // glyph atlas whose full 0..1 range would show letters.
    auto uv = [&](Vector2 v) { return plain ? PlainUv() : v; };
    if (image.type != ImageType::Filled) {
        Quad(batch_, px, uv({0, 0}), uv({1, 1}), c);
        return;
    }
    const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (fill <= 0) return;
    switch (image.fillMethod) {
        case FillMethod::Horizontal:
            // The texture range is cut along with the rectangle, so a sprite is uncovered and not
            // squeezed: a fill of 0.25 on 200 pixels draws 50 pixels with u from 0 to 0.25.
            Quad(batch_, {px.x, px.y, px.width * fill, px.height}, uv({0, 0}), uv({fill, 1}), c);
            return;
        case FillMethod::Vertical:
            Quad(batch_, {px.x, px.y, px.width, px.height * fill}, uv({0, 0}), uv({1, fill}), c);
            return;
        case FillMethod::Radial360:
            break;
    }
    // A pie from the bottom, clockwise, out to the rectangle's edge.
    const Vector2 centre = px.center();
    const float hw = px.width / 2, hh = px.height / 2;
    // Finds where a ray from the centre leaves the rectangle, as the nearer of its side and its
    // top or bottom. With half sizes 50 and 30, angle 0 points straight down and gives 30. The 1e9
    // rules out a side the ray runs parallel to and avoids dividing by almost zero.
    auto edge = [&](float angle) {
        const Vector2 d(std::sin(angle), -std::cos(angle));
        const float t = std::min(std::fabs(d.x) > 1e-6f ? hw / std::fabs(d.x) : 1e9f,
                                 std::fabs(d.y) > 1e-6f ? hh / std::fabs(d.y) : 1e9f);
        return centre + d * t;
    };
    auto vertex = [&](Vector2 q) {
        const Vector2 t = uv({(q.x - px.x) / px.width, (q.y - px.y) / px.height});
        return QuadBatch::Vertex{q.x, q.y, 0, t.x, t.y, c.r, c.g, c.b, c.a};
    };
    // A full turn takes 64 slices and a quarter 16. Each slice ends in a straight line, so fewer
    // slices would cut more off the rectangle's corners.
    const int steps = std::max(1, static_cast<int>(std::ceil(64 * fill)));
    for (int i = 0; i < steps; ++i) {
        // Clockwise on screen: the angle runs towards the left first.
        const float a0 = -kTwoPi * fill * static_cast<float>(i) / static_cast<float>(steps);
        // The same formula gives the next slice's a0, so neighbouring slices share their border
        // exactly.
        const float a1 = -kTwoPi * fill * static_cast<float>(i + 1) / static_cast<float>(steps);
        batch_.AddTriangle(vertex(centre), vertex(edge(a0)), vertex(edge(a1)));
    }
}

void UiRenderer::DrawRawImage(const RawImage& image, const Rect& px, const Targets& targets) {
    // Without its camera's picture (none yet, or low quality) the image stays empty.
    const auto it = targets.find(image.renderTarget);
    if (it == targets.end()) return;
    Use(it->second->texture(), 0);
    Quad(batch_, px, {0, 0}, {1, 1}, Faded(image));
}

void UiRenderer::DrawText(const Text& text, const Rect& px, float scale) {
    Font* font = text.bold && bold_ ? bold_.get() : regular_.get();
    const Color c = Faded(text);
    if (!font || text.text.empty() || c.a <= 0) return;
    // Glyphs are made at their size on screen: 36 units at a scale of 0.833 become 30 pixels. The
    // bounds keep the size at 4 to 400 whatever the scale.
    const int size = std::clamp(
        static_cast<int>(std::lround(static_cast<float>(text.fontSize) * scale)), 4, 400);
    GlyphAtlas& atlas = font->Atlas(size);
    const auto revision = atlas.revision();
    // Placing comes before the upload below because it can add glyphs to the atlas, and this text
    // needs them in the texture.
    const auto& quads = LaidOut(text, atlas, px);
    // New glyphs may have grown the atlas: draw what was placed against the old one first.
    if (atlas.revision() != revision) stats_->drawCalls += batch_.Flush();
    Use(textures_->Glyphs(atlas), 1, &atlas);
    for (const auto& q : quads)
        Quad(batch_, {q.x0, q.y0, q.x1 - q.x0, q.y1 - q.y0}, {q.u0, q.v0}, {q.u1, q.v1}, c);
}

const std::vector<TextLayout::Quad>& UiRenderer::LaidOut(const Text& text, GlyphAtlas& atlas,
                                                         const Rect& px) {
    // Creates an empty entry for a new text; its null atlas can't match, so it gets placed.
    // References into an unordered_map survive later insertions, so the returned quads stay valid
    // until the entry is placed again or erased.
    LaidOutText& e = texts_[&text];
    e.frame = frame_;
    // Every input of the layout is compared, so a different text at a reused address can't pick up
    // wrong quads. The pixel size is covered by the atlas pointer, and the rectangle is in pixels,
    // so resizing the picture also places the text again.
    const bool same = e.atlas == &atlas && e.revision == atlas.revision() && e.text == text.text &&
                      e.alignment == text.alignment && e.rect.x == px.x && e.rect.y == px.y &&
                      e.rect.width == px.width && e.rect.height == px.height;
    if (same) return e.quads;
    e.quads = TextLayout::Layout(atlas, text.text, px, text.alignment);
    e.text = text.text;
    e.atlas = &atlas;
    e.revision = atlas.revision();  // after placing: its own new glyphs do not undo it
    e.rect = px;
    e.alignment = text.alignment;
    return e.quads;
}

// Texts not drawn this frame (hidden or gone) let go of their glyphs.
void UiRenderer::ForgetUnseenTexts() {
    // LaidOut stamps the entries it serves with frame_. Draw calls this after the last canvas,
    // when no returned quads are in use any more.
    std::erase_if(texts_, [this](const auto& entry) { return entry.second.frame != frame_; });
}

}  // namespace velora
