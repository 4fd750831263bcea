// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the simulated ad networks put on screen, drawn over the game the way a phone shows a
// test ad: the full-screen ad with its close control and the seconds it has left, and every
// visible banner as a labelled box at its place (a tap opens it). It looks at the networks ten
// times a second of real time, so it runs on while the game is paused.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"

namespace velora {

class Text;

class TestAdOverlay final : public Component {
    VELORA_COMPONENT(TestAdOverlay)
  public:
    static constexpr float kLookInterval = 0.1f;  // real seconds

    GameObject* fullScreen = nullptr;
    Text* detail = nullptr;                // network and format
    Text* closesIn = nullptr;              // seconds left on screen
    std::vector<GameObject*> bannerBoxes;  // reused, oldest banner first

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // The full-screen ad's close control: before its end the ad counts as skipped.
    void Close();
    // A tap on the banner shown in box `box`.
    void ClickBanner(int box);
    void Describe(Reflector& r) override;

    // The overlay's canvas, built under `parent` (the long-lived ad manager).
    static TestAdOverlay* Build(GameObject* parent);

  private:
    void Look();
    void ShowFullScreen();
    void ShowBanners();

    float sinceLook_ = kLookInterval;
    // Escape closes the ad on the next frame, so the screen under it does not also hear it.
    bool closeOnNextFrame_ = false;
    EventHandle back_;
    std::vector<int> bannerIds_;  // per box, the banner it shows
};

}  // namespace velora
