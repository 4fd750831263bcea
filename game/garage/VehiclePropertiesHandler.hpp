// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// On every bike model, the garage's preview bikes and the run's bike: applies paint, light
// colour, stance and wheels to this bike.
#include <memory>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "game/garage/VehicleMeshColorData.hpp"

namespace velora {

class Material;
class MeshRenderer;
class Projector;
class SpriteRenderer;
class VehicleController;
struct Prefab;

class VehiclePropertiesHandler final : public Component {
    VELORA_COMPONENT(VehiclePropertiesHandler)
  public:
    static constexpr float kShadowAlpha = 0.75f;
    static constexpr float kMaxCamber = 15;  // degrees at stance 1
    static constexpr float kRestTarget = 0.5f;
    static constexpr float kStanceDrop = 0.3f;

    std::vector<VehicleMeshColorData> vehicleMeshColorData;
    Projector* shadowProjector = nullptr;
    std::shared_ptr<Material> defaultShadowMaterial;
    std::shared_ptr<Material> colorShadowMaterial;
    VehicleController* controllerV3 = nullptr;
    const Prefab* defaultVehicleWheel = nullptr;  // null: the bike's own wheels stay
    SpriteRenderer* shadowSprite = nullptr;
    // The run's bike: its model's own tyres, which lean, steer and roll with it. A fitted wheel
    // takes their place, scaled to `rideWheelRadius` so the bike stands as it did.
    std::vector<MeshRenderer*> rideWheels;
    float rideWheelRadius = 0.3f;

    void ChangeColor(Color color);
    void ChangeShadow(Color color, bool firstIndex);
    void ChangeStance(float value);
    void ChangeWheelModel(const Prefab& wheelModel, bool applyRadius);
    // Puts the factory wheel back.
    void ChangeWheelToDefault(bool applyRadius);
    // Wheel option `option` in place of the model's own tyres (the run's bike).
    void FitRideWheels(int option);
    // Applies the selected bike's remembered paint, wheels, light colour and stance.
    void UpdateVehicleValues();

    void Describe(Reflector& r) override;
};

}  // namespace velora
