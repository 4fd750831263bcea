// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small builders for the game's screens: a canvas, panels, labels, buttons and sliders laid
// out on the 1920x1080 reference canvas.
#include <functional>
#include <string>

#include "engine/core/Math.hpp"

namespace velora {

class GameObject;
class Button;
class FocusScope;
class Selectable;
class Slider;
class Text;

namespace UiKit {

struct Palette {
    static constexpr Color kBackdrop{0.05f, 0.07f, 0.12f, 1};
    static constexpr Color kPanel{0.10f, 0.13f, 0.20f, 0.96f};
    static constexpr Color kAccent{1.0f, 0.55f, 0.10f, 1};
    static constexpr Color kSecondary{0.22f, 0.27f, 0.38f, 1};
    static constexpr Color kText{0.96f, 0.97f, 1.0f, 1};
    static constexpr Color kMuted{0.65f, 0.70f, 0.80f, 1};
    static constexpr Color kLink{0.45f, 0.75f, 1.0f, 1};
};

// Anchors: where a widget hangs on its parent, (0, 0) bottom-left to (1, 1) top-right.
constexpr Vector2 kCentre{0.5f, 0.5f};
constexpr Vector2 kTop{0.5f, 1};
constexpr Vector2 kBottom{0.5f, 0};
constexpr Vector2 kLeft{0, 0.5f};
constexpr Vector2 kTopLeft{0, 1};
constexpr Vector2 kTopRight{1, 1};

// The standard banner's strip along the top of the 1920x1080 canvas, with its black backdrop.
// Numbers and controls near the top move below it while a banner shows there.
constexpr float kBannerBand = 140;
// `o`, placed for a screen with no banner, moves down past the strip while a banner shows.
GameObject* BelowBanner(GameObject* o);

GameObject* Canvas(const std::string& name, int sortingOrder = 0);
// A filled rectangle anchored at `anchor` of its parent (0..1 each axis).
GameObject* Panel(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 position,
                  Vector2 size, Color color);
GameObject* FullScreen(GameObject* parent, const std::string& name, Color color);
Text* Label(GameObject* parent, const std::string& name, const std::string& text, Vector2 anchor,
            Vector2 position, Vector2 size, int fontSize, Color color = Palette::kText);
Button* MakeButton(GameObject* parent, const std::string& name, const std::string& label,
                   Vector2 anchor, Vector2 position, Vector2 size, Color color,
                   std::function<void()> onClick);
// The screen takes the keys' and pads' focus while it is the topmost one, starting on its main
// action (the way a returning player goes on).
FocusScope* TakesFocus(GameObject* screen, Selectable* mainAction);
// A progress bar: the slider's fill image follows its value.
Slider* ProgressBar(GameObject* parent, const std::string& name, Vector2 position, Vector2 size);

}  // namespace UiKit
}  // namespace velora
