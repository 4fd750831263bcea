// SPDX-License-Identifier: GPL-3.0-or-later
// The run's bike wears what the garage chose: the selected bike with its brake upgrade, its
// paint, its wheels, its light colour and its stance, also when the garage was not opened this
// launch, and after a relaunch.
#include "GarageFixture.hpp"
#include "engine/graphics/Material.hpp"
#include "engine/graphics/MeshRenderer.hpp"
#include "engine/graphics/Projector.hpp"
#include "engine/graphics/SpriteRenderer.hpp"
#include "engine/vehicle/VehicleController.hpp"
#include "game/bike/Zun_ModApplier.hpp"
#include "game/run/Zun_GamePlayHandler.hpp"
#include "game/run/Zun_TarmoProperties.hpp"

namespace velora::test {
namespace {

// The tests store a choice, either through the garage panel or straight in the profile, then ride
// and read the components of the bike that was spawned. ChooseALook() and the tab calls make the
// choice; Ride() resets the runtime, builds a small gameplay scene and returns the player's bike.
// The choice crosses that reset in PlayerPrefs and in the loaded vehicle catalogue, so nothing is
// handed to the run directly. Objects found in the garage belong to the old scene and must not be
// used after Ride(), whereas catalogue entries and Options() are still read there.
class SpawnBindingTest : public GarageFixture {
  protected:
    // A gameplay scene with just the run controller; the menu scene is gone.
    GameObject* Ride() {
        Runtime::Reset();
        // The shared properties are global, so they are overwritten with the authored ones before
        // the run exists. Otherwise values changed by an earlier ride could leak into this one.
        Zun_TarmoProperties::Shared() = GameContent::Get().tarmoProperties;
        Zun_GamePlayHandler* run = nullptr;
        {
            // The spawn point is created first and assigned while the scope is open, so the run
            // controller is fully wired before the scope closes and frames start to pass.
            ConstructionScope scope;
            GameObject* spawn = GameObject::Create("Spawn");
            spawn->transform()->SetPosition({1.75f, 0, 30});
            run = GameObject::Create("Run")->AddComponent<Zun_GamePlayHandler>();
            run->spawnLocation = spawn->transform();
        }
        // The player is read only after this wait, because the run needs frames to spawn it.
        // Callers assert the result, since a run that spawned nothing would give null.
        Seconds(0.4);
        return run->player;
    }
    // The model's own tyres and what they wear.
    static std::vector<std::string> RideWheels(GameObject* bike) {
        std::vector<std::string> worn;
        for (const MeshRenderer* tyre :
             bike->GetComponent<VehiclePropertiesHandler>()->rideWheels) {
            const Transform* hub = tyre->transform();
            worn.push_back(hub->childCount() == 1 && !tyre->enabled()
                               ? hub->GetChild(0)->gameObject()->name
                           : tyre->enabled() ? "factory"
                                             : "<none>");
        }
        return worn;
    }
    // The search starts at 1, so the pick differs from index 0 and a choice that was dropped can't
    // pass as the first entry. ADD_FAILURE doesn't stop the test, which is why an index is still
    // returned.
    static int FreeWheel() {
        for (std::size_t k = 1; k < Options().Wheels.size(); ++k)
            if (!Options().Wheels[k].isWheelLocked) return static_cast<int>(k);
        ADD_FAILURE() << "no free wheel";
        return 0;
    }
    // Paint, light, wheel and stance adopted on bike 0.
    struct Look {
        // Indices into vehicleColors, vehicleLightColors and Wheels of Options(). The stance has
        // no field because ChooseALook() always sets 0.8.
        int paint, light, wheel;
    };
    // Paint, light and wheel are free options, so the change call adopts them at once. The stance
    // must be paid for, so it needs coins and a separate confirmation. Each handler is looked up
    // after its tab has been opened.
    Look ChooseALook() {
        Open();
        Look look{FreeOption(Options().vehicleColors), FreeOption(Options().vehicleLightColors),
                  FreeWheel()};
        Tab(CustomizationMode::vehicleColor);
        Find<VehicleColorManager>()->ChangeColor(look.paint);
        Tab(CustomizationMode::vehicleShadowColor);
        Find<VehicleShadowHandler>()->ChangeColor(look.light);
        Tab(CustomizationMode::vehicleTyre);
        Find<VehicleWheelHandler>()->ChangeWheels(look.wheel);
        Tab(CustomizationMode::vehicleStance);
        // This sets the balance rather than adding to it, leaving exactly enough for one stance
        // change.
        PlayerPrefHandler::coins(Find<VehicleStanceHandler>()->stancePrice);
        Find<VehicleStanceHandler>()->slider->SetValue(0.8f);
        Find<VehicleStanceHandler>()->BuyStance();
        return look;
    }
    // Same search as FreeWheel(), shared by paints and light colours because both lists hold
    // ColorData.
    static int FreeOption(const std::vector<ColorData>& options) {
        for (std::size_t k = 1; k < options.size(); ++k)
            if (!options[k].isColorLocked) return static_cast<int>(k);
        ADD_FAILURE() << "no free option";
        return 0;
    }
};

TEST_F(SpawnBindingTest, TheRunsBikeWearsThePaintLightStanceAndBrakeChosenInTheGarage) {
    Open();
    PlayerPrefs::SetInt("unlockSelectedVehicle1", 0);
    // Open() has already loaded the catalogue, so the stored flag alone would not free the bike in
    // memory. Both copies are cleared before browsing to it.
    Bike(1).entry.isVehicleLocked = false;
    Browse(1);
    Bike(1).breakingUpgradeLevel(2);
    Tab(CustomizationMode::vehicleColor);
    const int paint = FreeOption(Options().vehicleColors);
    Find<VehicleColorManager>()->ChangeColor(paint);
    Tab(CustomizationMode::vehicleShadowColor);
    const int light = FreeOption(Options().vehicleLightColors);
    Find<VehicleShadowHandler>()->ChangeColor(light);
    Tab(CustomizationMode::vehicleStance);
    PlayerPrefHandler::coins(Find<VehicleStanceHandler>()->stancePrice);
    Find<VehicleStanceHandler>()->slider->SetValue(0.8f);
    Find<VehicleStanceHandler>()->BuyStance();
    // The reference stays usable after Ride() because the catalogue is not unloaded there.
    const VehicleInformation& chosen = Bike(1);

    GameObject* bike = Ride();
    ASSERT_TRUE(bike);
    EXPECT_EQ(bike->name, chosen.entry.vehicleName) << "the selected bike is ridden";
    auto* look = bike->GetComponent<VehiclePropertiesHandler>();
    ASSERT_TRUE(look);
    const VehicleMeshColorData& painted = look->vehicleMeshColorData.front();
    EXPECT_EQ(
        painted.meshRender->materials[static_cast<std::size_t>(painted.materialIndexes[0])].color,
        Options().vehicleColors[static_cast<std::size_t>(paint)].color);
    const Color tint = Options().vehicleLightColors[static_cast<std::size_t>(light)].color;
    EXPECT_EQ(look->shadowProjector->material, look->colorShadowMaterial);
    EXPECT_EQ(look->colorShadowMaterial->color, tint);
    // The sprite takes the option's red, green and blue but a fixed alpha of 0.75, while the
    // material above must equal the whole colour, alpha included.
    EXPECT_EQ(look->shadowSprite->color, (Color{tint.r, tint.g, tint.b, 0.75f}));
    const auto* vc = bike->GetComponent<VehicleController>();
    // Camber follows the stance: 15 degrees at full stance times 0.8 gives 12.
    EXPECT_FLOAT_EQ(vc->Camber(true), 12);
    EXPECT_FLOAT_EQ(vc->SuspensionTarget(false), 0.26f);
    // Two brake levels at 400 each add 800 to the bike's base brake torque.
    EXPECT_FLOAT_EQ(vc->brakeTorque, static_cast<float>(chosen.entry.vehicleBreaking) + 800);
}

TEST_F(SpawnBindingTest, TheRunsBikeWearsTheChosenWheelOnItsOwnTyresAndTheFactoryOneOtherwise) {
    const int wheel = ChooseALook().wheel;
    const std::string fitted =
        "Wheel " + Options().Wheels[static_cast<std::size_t>(wheel)].model.name;
    GameObject* bike = Ride();
    ASSERT_TRUE(bike);
    EXPECT_EQ(RideWheels(bike), (std::vector<std::string>{fitted, fitted}));
    const float radius = Options().Wheels[static_cast<std::size_t>(wheel)].model.radius;
    const auto* look = bike->GetComponent<VehiclePropertiesHandler>();
    // The model is scaled by the bike's wheel radius over its own. For instance, a model of radius
    // 0.5 on a bike standing on 0.3 gets a scale of 0.6.
    EXPECT_FLOAT_EQ(look->rideWheels[0]->transform()->GetChild(0)->localScale.x,
                    look->rideWheelRadius / radius)
        << "the size the bike stands on";

    // Ride() replaced the garage scene, so the fixture is set up again by hand before the garage
    // is reopened for the second half.
    SetUp();
    Open();
    Tab(CustomizationMode::vehicleTyre);
    Find<VehicleWheelHandler>()->ChangeWheels(wheel);
    // A wheel is chosen before the reset, so the ride must honour the reset over an index that was
    // really picked.
    Find<VehicleWheelHandler>()->ResetTodefultWheel();
    bike = Ride();
    ASSERT_TRUE(bike);
    EXPECT_EQ(RideWheels(bike), (std::vector<std::string>{"factory", "factory"}));
}

TEST_F(SpawnBindingTest, TheChosenLookOutlastsARelaunchAndAnOldProfileReadsTheAuthoredLook) {
    const Look look = ChooseALook();
    // The name is copied because unloading the catalogue below drops the entry it comes from. The
    // authored data lives in GameContent and can be held by reference.
    const std::string name = Bike(0).entry.vehicleName;
    const VehicleInformationData& authored = GameContent::Get().vehicles[0];
    const struct {
        const char* what;
        bool oldProfile;  // written before the chosen look was kept
    } cases[] = {{"relaunch", false}, {"profile from before", true}};
    // The order matters: the plain relaunch needs the stored keys that the old-profile case then
    // deletes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.oldProfile)
            for (const char* key :
                 {"chosenColor", "chosenLightColor", "chosenWheel", "chosenStance"})
                PlayerPrefs::DeleteKey(name + key);
        VehicleInformation::UnloadCatalogue();  // a new process, the same profile
        // Fetched after the unload, so this call rebuilds the entries from the profile, and a
        // reference taken earlier would be stale.
        const VehicleInformation& bike = *VehicleInformation::Catalogue()[0];
        EXPECT_EQ(bike.entry.vehicleColor, c.oldProfile ? authored.vehicleColor : look.paint);
        EXPECT_EQ(bike.entry.lightColor, c.oldProfile ? authored.lightColor : look.light);
        EXPECT_EQ(bike.entry.selectedWheelIndex,
                  c.oldProfile ? authored.selectedWheelIndex : look.wheel);
        EXPECT_FLOAT_EQ(bike.entry.vehicleStance, c.oldProfile ? authored.vehicleStance : 0.8f);
        // The old profile is checked on the loaded entry alone; the ride below compares against
        // the chosen look, which no longer applies.
        if (c.oldProfile) continue;
        GameObject* ridden = Ride();
        ASSERT_TRUE(ridden);
        auto* props = ridden->GetComponent<VehiclePropertiesHandler>();
        const VehicleMeshColorData& painted = props->vehicleMeshColorData.front();
        EXPECT_EQ(
            painted.meshRender->materials[static_cast<std::size_t>(painted.materialIndexes[0])]
                .color,
            Options().vehicleColors[static_cast<std::size_t>(look.paint)].color);
        EXPECT_EQ(props->colorShadowMaterial->color,
                  Options().vehicleLightColors[static_cast<std::size_t>(look.light)].color);
        EXPECT_FLOAT_EQ(ridden->GetComponent<VehicleController>()->Camber(true), 12);
    }
}

TEST_F(SpawnBindingTest,
       WithoutTheGarageThisLaunchTheStoredBikeKeepsItsBrakeUpgradeAndFactoryLook) {
    // The selection and the brake level are written straight to the profile and Open() is never
    // called, so the run itself has to load the catalogue and apply both.
    PlayerPrefHandler::selectedVehicle(2);
    const VehicleInformationData& stored = GameContent::Get().vehicles[2];
    PlayerPrefs::SetInt(stored.vehicleName + "breakingUpgradeLevel", 3);

    GameObject* bike = Ride();
    ASSERT_TRUE(bike);
    EXPECT_EQ(bike->name, stored.vehicleName);
    EXPECT_FLOAT_EQ(
        bike->GetComponent<VehicleController>()->brakeTorque,
        static_cast<float>(stored.vehicleBreaking) + 3 * Zun_ModApplier::kBrakePerLevel);
    auto* look = bike->GetComponent<VehiclePropertiesHandler>();
    const VehicleMeshColorData& painted = look->vehicleMeshColorData.front();
    // With no paint chosen, the expected colour is the bike's own defaultColor and not an entry of
    // the paint list. The shadow likewise keeps its default material.
    EXPECT_EQ(
        painted.meshRender->materials[static_cast<std::size_t>(painted.materialIndexes[0])].color,
        stored.defaultColor);
    EXPECT_EQ(look->shadowProjector->material, look->defaultShadowMaterial);
    EXPECT_FLOAT_EQ(bike->GetComponent<VehicleController>()->Camber(true), 0);
}

}  // namespace
}  // namespace velora::test
