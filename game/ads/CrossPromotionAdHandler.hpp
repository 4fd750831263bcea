// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "game/ads/CrossPromotionAd.hpp"

namespace velora {

class Button;
class Image;
class Text;

// A promotion slot that shows another app from its list, a new random pick every 31 s
// (1 s until it shows, 30 s on display), and opens the app's address when tapped.
class CrossPromotionAdHandler final : public Component {
    VELORA_COMPONENT(CrossPromotionAdHandler)
  public:
    std::vector<CrossPromotionAd> ads;
    int adIndexToShow = 0;
    bool randomShow = true;  // not consulted: the pick is always random
    Image* iconHolder = nullptr;
    Text* titleText = nullptr;
    Button* urlOpenerBtn = nullptr;

    void Start() override;
    void OnEnable() override;

    Routine DisplayAd();
    void OpenURL(const std::string& url, const std::string& gamename);
    void Describe(Reflector& r) override;

  private:
    void BeginRotation();
    void Show(const CrossPromotionAd& ad);
    void OpenShown();

    int rotation_ = 0;
    const Button* tapTarget_ = nullptr;  // the button given the tap handler; compared, never used
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);  // the handler outlives the slot
};

}  // namespace velora
