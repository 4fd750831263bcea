// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The paint tab: swatches that are free or locked per bike with a price. A free or unlocked
// swatch repaints and is adopted; a locked one is previewed with the buy button. The reset
// goes back to the factory paint.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Event.hpp"
#include "engine/core/Math.hpp"
#include "game/garage/ColorData.hpp"

namespace velora {

class Text;
class VehicleCustomizationManager;
class VehicleInformation;
class VehiclePropertiesHandler;

class VehicleColorManager final : public Component {
    VELORA_COMPONENT(VehicleColorManager)
  public:
    static constexpr float kStartDelay = 0.2f;  // game time

    VehicleCustomizationManager* vehicleCustomizationManager = nullptr;
    std::vector<ColorData> vehicleColors;
    int selectedColor = 0;
    GameObject* BuyButton = nullptr;
    Text* priceText = nullptr;
    bool isDebugMode = false;
    bool checkingColor = false;
    Color color = Color::White();
    int lastIndex = 0;

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    void ChangeColor(int Index);
    void BuyColor();
    void ResetTodefultColor();
    void ChangeColorInStart();
    void UpdateColor();
    void SaveColor(int index);
    void UpdatevehicleColorIndex(int Index);

    // True when swatch `index` is locked for the shown bike.
    bool IsLocked(int index) const;

    void Describe(Reflector& r) override;

  private:
    // Lock icons follow the shown bike.
    void ShowLocks();
    VehiclePropertiesHandler* Preview() const;

    EventHandle changed_;
};

}  // namespace velora
