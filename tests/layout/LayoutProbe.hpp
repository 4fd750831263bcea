// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads the screens as the UI renderer draws them, at one window size: every visible label's
// ink measured with the real DejaVu Sans (FreeType, no display needed), what covers it, and
// where the ads sit. It reports labels wider or taller than their rectangles, visible labels
// that overlap, and content under an ad.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/RectTransform.hpp"

namespace velora {

class Font;
class GameObject;
class Text;

namespace test {

class LayoutProbe {
  public:
    LayoutProbe();
    ~LayoutProbe();

    struct Label {
        const Text* text;
        std::string path;
        Rect rect;  // its rectangle, window pixels
        Rect ink;   // what its glyphs cover, window pixels
        bool visible;
    };

    // The labels of every canvas in drawing order, at a window of `width` x `height`.
    std::vector<Label> Read(int width, int height);
    // Every fault of the screen now: overflowing labels and overlapping visible ones.
    std::vector<std::string> TextFaults(int width, int height);
    // Visible labels and usable buttons under `root` that an ad on screen covers, in canvas units.
    static std::vector<std::string> UnderAds(const std::string& root);
    // The canvas rectangles of the usable buttons under `root`.
    static std::vector<std::pair<std::string, Rect>> Buttons(const std::string& root);

  private:
    std::unique_ptr<Font> regular_, bold_;
};

bool Overlap(const Rect& a, const Rect& b, float tolerance = 0);

}  // namespace test
}  // namespace velora
