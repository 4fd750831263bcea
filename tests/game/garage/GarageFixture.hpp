// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The garage panel as the menu scene builds it, in a headless world with the shipped content,
// the null audio backend, an empty profile and a live sound manager. Open() shows the panel
// and waits until the garage has made its first selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/NullAudioBackend.hpp"
#include "engine/content/AssetReader.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Recorder.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/device/Device.hpp"
#include "engine/prefs/PreferenceStore.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/content/GameContent.hpp"
#include "game/garage/SelectedVehicleProperties.hpp"
#include "game/garage/VehicleColorManager.hpp"
#include "game/garage/VehicleCustomizationManager.hpp"
#include "game/garage/VehicleDataUnlocker.hpp"
#include "game/garage/VehicleInformation.hpp"
#include "game/garage/VehiclePropertiesHandler.hpp"
#include "game/garage/VehicleSaveDataManager.hpp"
#include "game/garage/VehicleShadowHandler.hpp"
#include "game/garage/VehicleStanceHandler.hpp"
#include "game/garage/VehicleUpgradesHandler.hpp"
#include "game/garage/VehicleVideoAdUnlocker.hpp"
#include "game/garage/VehicleWheelHandler.hpp"
#include "game/menu/SoundsManager.hpp"
#include "game/menu/SoundsManagerBuilder.hpp"
#include "game/profile/PlayerPrefHandler.hpp"
#include "game/scenes/GarageScreen.hpp"
#include "game/uikit/UiKit.hpp"
#include "tests/game/ContentFixture.hpp"

namespace velora::test {

// Gives garage tests a running panel and short helpers to drive and inspect it. A test calls
// Open() first, which fills in panel and garage; the helpers for tabs, browsing and the previewed
// bike go through garage and need it set. Actions are followed by simulated time or frames so that
// the panel can react before the test looks. Much of the state lives in static members that
// outlast a single test, so the same reset runs before and after each one.
class GarageFixture : public ContentFixture {
  protected:
    void SetUp() override {
        SilentAudio();
        Restore();
    }
    void TearDown() override { Restore(); }

    // Builds the panel on a menu canvas, shows it and lets the first selection happen.
    void Open() {
        {
            // The block ends the construction scope before the panel is activated and time moves
            // on.
            ConstructionScope scope;
            Instantiate(SoundsManagerPrefab());
            panel = BuildGarageScreen(UiKit::Canvas("MenuCanvas"));
        }
        panel->SetActive(true);
        Seconds(0.6);
        garage = panel->GetComponent<VehicleCustomizationManager>();
        // When Open() is called from a fixture's SetUp, a fatal failure here makes GoogleTest skip
        // the test body, so the test does not run on a null garage.
        ASSERT_TRUE(garage);
        // With an empty profile the first selection has to be the first bike; tests that never
        // browse count on this when they use Bike(0).
        ASSERT_EQ(VehicleCustomizationManager::selectedVehicle, garage->vehicles[0]);
    }

    // Opens tab `mode` and lets its first-frame steps run.
    void Tab(CustomizationMode mode) {
        garage->ToggleChange(static_cast<int>(mode));
        Seconds(0.3);
    }

    void Browse(int index) {
        garage->currentVehicleIndex(index);
        // Frames have to pass before the icons, preview and hand-over values are read for the new
        // bike.
        Frames(2);
    }

    template <class T>
    static T* Find() {
        // Passing true includes inactive objects, so a manager on a tab that is closed can still
        // be found.
        return FindObjectOfType<T>(true);
    }
    static GameObject* At(const std::string& path) { return FindByPath(path); }
    static std::string TextAt(const std::string& path) {
        GameObject* o = FindByPath(path);
        const Text* t = o ? o->GetComponentInChildren<Text>(true) : nullptr;
        // A missing object or label yields a text that contains the path, so a failed comparison
        // shows which path was wrong.
        return t ? t->text : "<no text at " + path + ">";
    }
    // Uses the state of the whole hierarchy: an active object under a hidden parent counts as not
    // shown, and so does null.
    static bool Shown(const GameObject* o) { return o && o->activeInHierarchy(); }

    VehicleInformation& Bike(int index) const {
        return *garage->vehicles[static_cast<std::size_t>(index)];
    }
    VehiclePropertiesHandler* Preview() const {
        // Looked up through SpawnedVehicle on each call, so a result stored before a browse is not
        // refreshed by it.
        return garage->SpawnedVehicle->GetComponent<VehiclePropertiesHandler>();
    }
    static const GarageSettings& Options() { return GameContent::Get().garage; }

    // The user-interface clips played since the test began, in order.
    static std::vector<std::string> UiSounds() {
        std::vector<std::string> out;
        // Reading from 0 is enough to mean "this test", because the recorder is cleared in
        // Restore().
        for (const Value& e : Recorder::Since("audio", 0, nullptr))
            if (e.find("action")->asString() == "oneshot")
                out.push_back(e.find("clip")->asString());
        return out;
    }
    static std::string ClipOf(SoundClip clip) {
        // Needs the sound manager that Open() creates. The first row that matches and has a clip
        // wins; rows without a clip are passed over.
        for (const AudioClipData& row : SoundsManager::Instance->audioClipData)
            if (row.soundClip == clip && row.audioClip) return row.audioClip->name();
        return "<no clip>";
    }
    static bool Played(SoundClip clip) {
        const std::vector<std::string> sounds = UiSounds();
        return std::find(sounds.begin(), sounds.end(), ClipOf(clip)) != sounds.end();
    }

    GameObject* panel = nullptr;
    VehicleCustomizationManager* garage = nullptr;

  private:
    static void Restore() {
        Runtime::Reset();
        PlayerPrefs::Bind(nullptr);
        // The store is emptied and the handler's memory reset as a pair, so coins or unlocks from
        // one test are not found by the next.
        PlayerPrefs::Store().DeleteAll();
        PlayerPrefHandler::ResetMemory();
        VehicleInformation::UnloadCatalogue();
        // This pointer and the delegate below are static, so they would otherwise keep referring
        // to bikes and listeners of the finished test.
        VehicleCustomizationManager::selectedVehicle = nullptr;
        VehicleCustomizationManager::vehicleChangeDelegate().Clear();
        Device::Reset();
        Device::OverrideOnline(true);
        Recorder::Clear();
        // A test that paused or slowed time would otherwise change how the waits in the next one
        // run.
        Time::timeScale = 1;
    }
};

}  // namespace velora::test
