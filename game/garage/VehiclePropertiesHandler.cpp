// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/garage/VehiclePropertiesHandler.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/graphics/Material.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/graphics/Projector.hpp"
#include "engine/graphics/SpriteRenderer.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/content/GameContent.hpp"
#include "game/garage/SelectedVehicleProperties.hpp"
#include "game/garage/VehicleInformation.hpp"
#include "game/garage/WheelBuilder.hpp"

namespace velora {

// Applies a bike's look to its model: paint on the listed material slots, shadow, stance and
// wheels. UpdateVehicleValues gathers the saved choices of the bike returned by RunVehicle and
// passes them to the single setters, which the garage tabs can also call one by one for a preview.
// Wheels have two routes: ChangeWheelModel goes through the vehicle controller, while
// FitRideWheels hangs a wheel on each tyre renderer in rideWheels. Parts that are not assigned are
// skipped.
void VehiclePropertiesHandler::ChangeColor(Color color) {
    for (const VehicleMeshColorData& entry : vehicleMeshColorData) {
        if (!entry.meshRender) continue;
        for (int slot : entry.materialIndexes) entry.meshRender->SetColor(slot, color);
    }
}

// With firstIndex set, the color is ignored and the default shadow returns. Otherwise the color
// tints both the projector's material and the sprite; the sprite takes kShadowAlpha in either
// case, not the alpha passed in.
void VehiclePropertiesHandler::ChangeShadow(Color color, bool firstIndex) {
    if (firstIndex) {
        if (shadowProjector) shadowProjector->material = defaultShadowMaterial;
        if (shadowSprite) shadowSprite->color = {0, 0, 0, kShadowAlpha};
        return;
    }
    if (colorShadowMaterial) colorShadowMaterial->color = color;
    if (shadowSprite) shadowSprite->color = {color.r, color.g, color.b, kShadowAlpha};
    if (shadowProjector) shadowProjector->material = colorShadowMaterial;
}

void VehiclePropertiesHandler::ChangeStance(float value) {
    if (!controllerV3) return;
    // Both settings are linear in value: 0 gives no camber and the suspension at kRestTarget, 1
    // gives kMaxCamber and a target lower by kStanceDrop. The value is not clamped here.
    const float camber = kMaxCamber * value;
    const float target = kRestTarget - kStanceDrop * value;
    controllerV3->SetFrontCamber(camber);
    controllerV3->SetRearCamber(camber);
    controllerV3->SetFrontSuspensionTarget(target);
    controllerV3->SetRearSuspensionTarget(target);
}

void VehiclePropertiesHandler::ChangeWheelModel(const Prefab& wheelModel, bool applyRadius) {
    if (controllerV3) controllerV3->ChangeWheels(wheelModel, applyRadius);
}

void VehiclePropertiesHandler::ChangeWheelToDefault(bool applyRadius) {
    // Without a default wheel the current wheels stay on.
    if (defaultVehicleWheel) ChangeWheelModel(*defaultVehicleWheel, applyRadius);
}

void VehiclePropertiesHandler::FitRideWheels(int option) {
    const auto& options = GameContent::Get().garage.Wheels;
    if (option < 0 || option >= static_cast<int>(options.size())) return;
    const float radius = options[static_cast<std::size_t>(option)].model.radius;
    for (MeshRenderer* tyre : rideWheels) {
        if (!tyre) continue;
        Transform* hub = tyre->transform();
        // Removes wheels from an earlier fitting so they do not pile up. Counting down keeps the
        // remaining indexes valid even if a child leaves the list at once.
        for (int i = hub->childCount() - 1; i >= 0; --i) Destroy(hub->GetChild(i)->gameObject());
        GameObject* wheel = Instantiate(WheelPrefab(option), hub->position(), hub->rotation(), hub);
        if (!wheel) continue;
        // Scales the model to this bike's wheel size: a rideWheelRadius of 0.3 and a model radius
        // of 0.4 give a scale of 0.75. A radius of 0 or less leaves the prefab's own scale and
        // avoids the division.
        if (radius > 0) wheel->transform()->localScale = Vector3(rideWheelRadius / radius);
        // Reached only once the new wheel exists, so a failed Instantiate does not hide the tyre.
        // Just the renderer is switched off, because the wheel is a child of the same object.
        tyre->SetEnabled(false);
    }
}

void VehiclePropertiesHandler::UpdateVehicleValues() {
    const VehicleInformation* bike = SelectedVehicleProperties::RunVehicle();
    if (!bike) return;
    ChangeColor(bike->isVehicleDefaultColor() ? bike->entry.defaultColor
                                              : SelectedVehicleProperties::SelectedVehicleColor);
    // Default wheels need no fitting here, as the model's own tyres are used.
    if (!bike->isVehicleDefaultWheel()) FitRideWheels(bike->entry.selectedWheelIndex);
    // Light color 0 stands for the default shadow, so SelectedLightColor matters only for the
    // other options.
    ChangeShadow(SelectedVehicleProperties::SelectedLightColor, bike->entry.lightColor == 0);
    ChangeStance(bike->entry.vehicleStance);
}

void VehiclePropertiesHandler::Describe(Reflector& r) {
    VELORA_FIELDS(r, vehicleMeshColorData, shadowProjector, defaultShadowMaterial,
                  colorShadowMaterial, controllerV3);
    r.Computed("defaultVehicleWheel",
               [this] { return defaultVehicleWheel ? defaultVehicleWheel->name : std::string(); });
    VELORA_FIELDS(r, shadowSprite, rideWheels, rideWheelRadius);
    r.Method("ChangeColor", &VehiclePropertiesHandler::ChangeColor);
    r.Method("ChangeShadow", &VehiclePropertiesHandler::ChangeShadow);
    r.Method("ChangeStance", &VehiclePropertiesHandler::ChangeStance);
    // Automation names a wheel by its option in the wheel tab.
    r.Method("ChangeWheelModel", [this](int option, bool applyRadius) {
        ChangeWheelModel(WheelPrefab(option), applyRadius);
    });
    r.Method("ChangeWheelToDefault", &VehiclePropertiesHandler::ChangeWheelToDefault);
    r.Method("FitRideWheels", &VehiclePropertiesHandler::FitRideWheels);
    r.Method("UpdateVehicleValues", &VehiclePropertiesHandler::UpdateVehicleValues);
}

}  // namespace velora
