// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/ads/CrossPromotionSlot.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/services/AdsSettings.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Text.hpp"
#include "game/ads/CrossPromotionAdHandler.hpp"
#include "game/uikit/UiKit.hpp"

namespace velora {

// Assembles a 300x360 promotion panel and wires it to the handler that fills it. The panel itself
// is the button, while the icon and title are children that the handler updates with each
// promotion. The games are copied into the handler's own list, so the caller's vector need not
// outlive the call.
CrossPromotionAdHandler* BuildCrossPromotionSlot(GameObject* parent, Vector2 anchor,
                                                 Vector2 position,
                                                 const std::vector<PromotedGame>& games) {
    using namespace UiKit;
    GameObject* slot =
        Panel(parent, "CrossPromotion", anchor, position, {300, 360}, Palette::kPanel);
    Button* tap = slot->AddComponent<Button>();
    Image* icon =
        Panel(slot, "Icon", {0.5f, 1}, {0, -140}, {240, 240}, {1, 1, 1, 1})->GetComponent<Image>();
    // Otherwise the icon would catch taps meant for the button on the panel behind it.
    icon->raycastTarget = false;
    Text* title = Label(slot, "Title", "", {0.5f, 0}, {0, 50}, {290, 70}, 30);

    CrossPromotionAdHandler* handler = slot->AddComponent<CrossPromotionAdHandler>();
    for (const PromotedGame& g : games) handler->ads.push_back({g.title, g.icon, g.url});
    handler->iconHolder = icon;
    handler->titleText = title;
    handler->urlOpenerBtn = tap;
    return handler;
}

}  // namespace velora
