// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/layout/LayoutProbe.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/GlyphAtlas.hpp"
#include "engine/render/TextLayout.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "game/ads/AdSpace.hpp"

namespace velora::test {

namespace {
// Rebuilds what the UI draws, as a back-to-front list of active objects with their window
// rectangles, and judges the layout from it. Read lays out the text in that list with real fonts,
// measures its ink and marks labels covered by a later solid image; TextFaults then compares those
// labels with their rectangles and each other. UnderAds and Buttons need no fonts, so they are
// static and use the list directly at 1920x1080, where a canvas of that reference size has scale 1
// and pixels equal canvas units.
constexpr float kOpaque = 0.9f;    // an image this solid hides what it covers
constexpr float kSlack = 1.5f;     // pixels of rounding between the sizes
constexpr float kTouching = 2.0f;  // overlaps smaller than this in a direction are touches

struct Drawn {
    const GameObject* object;
    Rect px;
};

// The walk starts at the parent, so a canvas does not disqualify itself. Nested canvases are left
// out because the walk from their root already reaches their objects, which would otherwise be
// listed twice.
bool IsRootCanvas(const Canvas* c) {
    for (const Transform* t = c->transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<Canvas>()) return false;
    return true;
}

bool Contains(const Rect& outer, const Rect& inner) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f &&
           inner.x + inner.width <= outer.x + outer.width + 0.5f &&
           inner.y + inner.height <= outer.y + outer.height + 0.5f;
}

std::string Describe(const Rect& r) {
    std::ostringstream s;
    s << "[" << std::lround(r.x) << "," << std::lround(r.y) << " " << std::lround(r.width) << "x"
      << std::lround(r.height) << "]";
    return s.str();
}

// Every active object with a rectangle, in the order the renderer draws them.
std::vector<Drawn> DrawOrder(int width, int height) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : FindObjectsOfType<Canvas>())
        if (c->enabled() && IsRootCanvas(c) && c->gameObject()->activeInHierarchy())
            canvases.push_back(c);
    // Stable, so canvases with equal sortingOrder keep the order in which they were found.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    std::vector<Drawn> out;
    for (const Canvas* c : canvases) {
        const Vector2 ref = c->referenceResolution;
        // The smaller ratio fits the whole canvas in the window, and the spare space is split
        // evenly on both sides. A 1920x1080 canvas in a 1024x768 window gets scale 0.533, is 576
        // high and starts at y = 96.
        const float scale =
            std::min(static_cast<float>(width) / ref.x, static_cast<float>(height) / ref.y);
        const Vector2 origin{(static_cast<float>(width) - ref.x * scale) / 2,
                             (static_cast<float>(height) - ref.y * scale) / 2};
        std::vector<const GameObject*> stack{c->gameObject()};
        while (!stack.empty()) {
            const GameObject* o = stack.back();
            stack.pop_back();
            // Skipping here drops the whole subtree, since the children are not pushed yet.
            if (!o->activeSelf()) continue;
            // An object without a RectTransform is not listed, but its children are still visited.
            if (const auto* rt = o->GetComponent<RectTransform>()) {
                const Rect r = rt->CanvasRect();
                out.push_back({o,
                               {origin.x + r.x * scale, origin.y + r.y * scale, r.width * scale,
                                r.height * scale}});
            }
            const auto& children = o->transform()->children();
            // Pushed in reverse so that the first child is popped first: a parent comes before its
            // children, and a child's whole subtree before the next sibling.
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                stack.push_back((*it)->gameObject());
        }
    }
    return out;
}

// Both alphas count: 0.95 * 0.95 = 0.9025 hides, 0.9 * 0.95 = 0.855 does not. Image types other
// than Simple are not taken as hiding anything.
bool Hides(const GameObject* o) {
    const auto* image = o->GetComponent<Image>();
    return image && image->enabled() && image->type == ImageType::Simple &&
           image->EffectiveAlpha() * image->color.a >= kOpaque;
}

// The added slash keeps "MenuCanvas2" from counting as under "MenuCanvas"; the root itself does
// count.
bool Under(const GameObject* o, const std::string& root) {
    const std::string path = PathOf(o);
    return path == root || path.rfind(root + "/", 0) == 0;
}

bool Shown(const Text& t) {
    return t.enabled() && !t.text.empty() && t.EffectiveAlpha() * t.color.a > 0.05f;
}
}  // namespace

// A gap makes w or h negative, so rectangles that are apart, or that only share an edge, do not
// overlap even at tolerance 0.
bool Overlap(const Rect& a, const Rect& b, float tolerance) {
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > tolerance && h > tolerance;
}

// A missing font fails the running test without stopping it. Read copes afterwards: without the
// regular font it returns no labels, and without the bold one it measures bold text in regular.
LayoutProbe::LayoutProbe() {
    std::string error;
    regular_ = Font::Load(Font::FindSystemFont(false), &error);
    bold_ = Font::Load(Font::FindSystemFont(true), &error);
    if (!regular_ || !bold_) ADD_FAILURE() << "no DejaVu Sans: " << error;
}

// Defined here, where Font is a complete type; the header only declares it, and unique_ptr needs
// the full type to delete it.
LayoutProbe::~LayoutProbe() = default;

std::vector<LayoutProbe::Label> LayoutProbe::Read(int width, int height) {
    const std::vector<Drawn> drawn = DrawOrder(width, height);
    const float scale =
        std::min(static_cast<float>(width) / 1920, static_cast<float>(height) / 1080);
    std::vector<Label> labels;
    std::vector<std::size_t> order;  // index in `drawn` of each label
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const auto* text = drawn[i].object->GetComponent<Text>();
        if (!text || !Shown(*text) || !regular_) continue;
        Font& font = text->bold && bold_ ? *bold_ : *regular_;
        // Font size follows the window for a 1920x1080 canvas: 30 at 1280x720 becomes 20.
        const int size = std::clamp(
            static_cast<int>(std::lround(static_cast<float>(text->fontSize) * scale)), 4, 400);
        const auto quads =
            TextLayout::Layout(font.Atlas(size), text->text, drawn[i].px, text->alignment);
        // Text that yields no glyph quads has no ink to judge, and quads[0] below needs at least
        // one.
        if (quads.empty()) continue;
        Rect ink{quads[0].x0, quads[0].y0, 0, 0};
        float right = quads[0].x1, top = quads[0].y1;
        for (const auto& q : quads) {
            ink.x = std::min(ink.x, q.x0);
            ink.y = std::min(ink.y, q.y0);
            right = std::max(right, q.x1);
            top = std::max(top, q.y1);
        }
        // Taken only after the loop, because ink.x and ink.y may still move while quads are added.
        ink.width = right - ink.x;
        ink.height = top - ink.y;
        // Pushed together with its index, so labels[k] and order[k] describe the same object. The
        // label only borrows the Text, which must outlive it.
        labels.push_back({text, PathOf(drawn[i].object), drawn[i].px, ink, true});
        order.push_back(i);
    }
    // A label is hidden when a solid image drawn after it covers all of its ink.
    for (std::size_t k = 0; k < labels.size(); ++k)
        for (std::size_t j = order[k] + 1; j < drawn.size() && labels[k].visible; ++j)
            if (Hides(drawn[j].object) && Contains(drawn[j].px, labels[k].ink))
                labels[k].visible = false;
    return labels;
}

std::vector<std::string> LayoutProbe::TextFaults(int width, int height) {
    const std::vector<Label> labels = Read(width, height);
    std::vector<std::string> faults;
    const std::string at = " at " + std::to_string(width) + "x" + std::to_string(height);
    // Hidden labels are checked for overflow too; only the overlap check below asks for
    // visibility.
    for (const Label& l : labels) {
        // What a player sees is the ink: it must stay inside the label's rectangle.
        const float wide = l.ink.width - l.rect.width;
        // The size is checked besides the edges, as ink may pass two opposite edges by a little
        // each: 1.2 px on both sides is within the slack per edge, yet 2.4 px too wide.
        const float tall = l.ink.height - l.rect.height;
        if (wide > kSlack || tall > kSlack || l.ink.x < l.rect.x - kSlack ||
            l.ink.x + l.ink.width > l.rect.x + l.rect.width + kSlack ||
            l.ink.y < l.rect.y - kSlack ||
            l.ink.y + l.ink.height > l.rect.y + l.rect.height + kSlack)
            faults.push_back(l.path + " \"" + l.text->text + "\" ink " + Describe(l.ink) +
                             " leaves its rectangle " + Describe(l.rect) + at);
    }
    for (std::size_t a = 0; a < labels.size(); ++a)
        for (std::size_t b = a + 1; b < labels.size(); ++b)
            if (labels[a].visible && labels[b].visible &&
                Overlap(labels[a].ink, labels[b].ink, kTouching))
                faults.push_back(labels[a].path + " \"" + labels[a].text->text + "\" overlaps " +
                                 labels[b].path + " \"" + labels[b].text->text + "\"" + at);
    return faults;
}

std::vector<std::string> LayoutProbe::UnderAds(const std::string& root) {
    const std::vector<Rect> ads = AdSpace::Covered();
    std::vector<std::string> out;
    for (const Drawn& d : DrawOrder(1920, 1080)) {
        if (!Under(d.object, root)) continue;
        const auto* text = d.object->GetComponent<Text>();
        const auto* button = d.object->GetComponent<Button>();
        // Plain pictures and disabled buttons may lie under an ad; only readable text and usable
        // buttons count.
        const bool content = (text && Shown(*text)) || (button && button->IsInteractable());
        if (!content) continue;
        for (const Rect& ad : ads)
            if (Overlap(d.px, ad)) {
                out.push_back(PathOf(d.object) + " " + Describe(d.px) + " is under the ad " +
                              Describe(ad));
                // One report per object, even when several ads cover it.
                break;
            }
    }
    return out;
}

// A button counts by being interactable, even if something is drawn over it.
std::vector<std::pair<std::string, Rect>> LayoutProbe::Buttons(const std::string& root) {
    std::vector<std::pair<std::string, Rect>> out;
    for (const Drawn& d : DrawOrder(1920, 1080))
        if (const auto* b = d.object->GetComponent<Button>();
            b && b->IsInteractable() && Under(d.object, root))
            out.emplace_back(PathOf(d.object), d.px);
    return out;
}

}  // namespace velora::test
