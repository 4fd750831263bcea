// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A short message at the bottom of the menu canvas, for a press that cannot do what the
// player asked (a locked bike, challenge, paint, wheel or light): it plays the error sound,
// shows the line for a moment of real time (menus may run paused) and hides again. A new
// message replaces the one shown.
#include <string>

#include "engine/core/Component.hpp"

namespace velora {

class Text;

class MenuToast final : public Component {
    VELORA_COMPONENT(MenuToast)
  public:
    static inline MenuToast* Instance = nullptr;
    static constexpr float kShowTime = 2.2f;

    GameObject* panel = nullptr;
    Text* message = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void Show(const std::string& text);
    // Shows the line through the menu's toast, when there is one.
    static void Say(const std::string& text);

    void Describe(Reflector& r) override;

  private:
    float left_ = 0;
};

}  // namespace velora
