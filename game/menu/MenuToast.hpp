// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A short message on the menu canvas, for a press that cannot do what the player asked (a
// locked bike, challenge, paint, wheel or light): it plays the error sound, shows the line for
// a moment of real time (menus may run paused) and hides again. It stands just above the
// pressed control (below it when there is no room under the banner strip), so it never hides
// what was pressed. A new message replaces the one shown.
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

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

    // Beside `near` when given, else at the toast's authored place.
    void Show(const std::string& text, const GameObject* near = nullptr);
    // Shows the line through the menu's toast, when there is one.
    static void Say(const std::string& text, const GameObject* near = nullptr);

    void Describe(Reflector& r) override;

  private:
    void PlaceBeside(const GameObject& near);

    float left_ = 0;
    Vector2 home_{0, 0};  // the authored anchored position
    bool homeKept_ = false;
};

}  // namespace velora
