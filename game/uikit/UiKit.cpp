// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/uikit/UiKit.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/FocusScope.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/ads/BannerBandShift.hpp"

namespace velora::UiKit {

// Assembles screen widgets from engine components: a builder creates a named object, gives it a
// RectTransform for its place, then adds what it draws or reacts with. Buttons and progress bars
// start from a panel and hang a child on it. The pointer returned is either the object or the
// component a caller is likely to adjust next, and nothing is kept here between calls.
GameObject* BelowBanner(GameObject* o) {
    BannerBandShift::Add(o);
    return o;
}

GameObject* Canvas(const std::string& name, int sortingOrder) {
    GameObject* o = GameObject::Create(name);
    o->layer = 5;
    o->AddComponent<RectTransform>();
    // The component needs its namespace spelled out, because inside UiKit the plain name means
    // this function.
    o->AddComponent<velora::Canvas>()->sortingOrder = sortingOrder;
    return o;
}

GameObject* Panel(GameObject* parent, const std::string& name, Vector2 anchor, Vector2 position,
                  Vector2 size, Color color) {
    GameObject* o = GameObject::Create(name, parent);
    o->layer = 5;
    o->AddComponent<RectTransform>()->Place(anchor, position, size);
    o->AddComponent<Image>()->color = color;
    return o;
}

GameObject* FullScreen(GameObject* parent, const std::string& name, Color color) {
    GameObject* o = GameObject::Create(name, parent);
    o->layer = 5;
    o->AddComponent<RectTransform>()->Stretch();
    o->AddComponent<Image>()->color = color;
    return o;
}

Text* Label(GameObject* parent, const std::string& name, const std::string& text, Vector2 anchor,
            Vector2 position, Vector2 size, int fontSize, Color color) {
    GameObject* o = GameObject::Create(name, parent);
    o->layer = 5;
    o->AddComponent<RectTransform>()->Place(anchor, position, size);
    Text* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    // The text stays out of raycasts, so a label covering a button leaves the hit to the button's
    // own image.
    t->raycastTarget = false;
    return t;
}

Button* MakeButton(GameObject* parent, const std::string& name, const std::string& label,
                   Vector2 anchor, Vector2 position, Vector2 size, Color color,
                   std::function<void()> onClick) {
    GameObject* o = Panel(parent, name, anchor, position, size, color);
    Button* b = o->AddComponent<Button>();
    // An empty function is not registered; such a button is still built, and handlers can be added
    // through the returned pointer.
    if (onClick) b->onClick.Add(std::move(onClick));
    // The label fills the button's whole size, and its font follows the height: 60 high gives
    // 25.2, cut to 25.
    Label(o, "Label", label, {0.5f, 0.5f}, {0, 0}, size, static_cast<int>(size.y * 0.42f));
    return b;
}

FocusScope* TakesFocus(GameObject* screen, Selectable* mainAction) {
    auto* scope = screen->AddComponent<FocusScope>();
    scope->mainAction = mainAction;
    return scope;
}

Slider* ProgressBar(GameObject* parent, const std::string& name, Vector2 position, Vector2 size) {
    GameObject* track = Panel(parent, name, {0.5f, 0.5f}, position, size, Palette::kSecondary);
    GameObject* fill = GameObject::Create("Fill", track);
    fill->AddComponent<RectTransform>()->Stretch(6, 6, 6, 6);
    Image* fillImage = fill->AddComponent<Image>();
    fillImage->color = Palette::kAccent;
    // A filled image shows progress through fillAmount, so the fill's rectangle keeps its size. It
    // starts at 0, an empty bar.
    fillImage->type = ImageType::Filled;
    fillImage->fillAmount = 0;
    fillImage->raycastTarget = false;
    Slider* slider = track->AddComponent<Slider>();
    // The bar only displays progress, so the player cannot drag it; code moves it through the
    // returned slider.
    slider->interactable = false;
    slider->fillImage = fillImage;
    return slider;
}

}  // namespace velora::UiKit
