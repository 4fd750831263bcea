// SPDX-License-Identifier: GPL-3.0-or-later
// The settings panel of the real menu: volumes reach the mixer and the profile at once, the
// quality choice wraps and is what the engine draws, and the panel shows the stored controls
// without clicking.
#include "MenuFixture.hpp"
#include "engine/audio/AudioMixer.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/vehicle/KeyBindings.hpp"
#include "game/menu/KeyBindingsPanel.hpp"
#include "game/menu/SettingsHandler.hpp"
#include "game/menu/SoundsManager.hpp"

namespace velora::test {
namespace {

// Each test starts with a fresh menu from MenuFixture. The helpers below open the settings panel
// and read back what reached the mixer.
class SettingsTest : public MenuFixture {
  protected:
    // Goes through OpenMenu on every call, so a test stores its preferences or sets the device
    // level first and then calls this to see what the panel makes of them.
    SettingsHandler* OpenSettings() {
        MainMenuManager* menu = OpenMenu();
        menu->EnableSettings();
        Seconds(0.2);  // its listeners are attached 0.1 s of real time after it starts
        return FindObjectOfType<SettingsHandler>();
    }
    // The start value of 1000 dB lies far from any level tested here, so a lookup that writes
    // nothing cannot pass for a real one. The check is an EXPECT because gtest's fatal ASSERT
    // cannot be used in a function that returns a value.
    static float Level(const char* parameter) {
        float dB = 1000;
        EXPECT_TRUE(SoundsManager::Instance->MasterMixer->GetFloat(parameter, dB));
        return dB;
    }
};

TEST_F(SettingsTest, QualityWrapsBothWaysAndTheEngineDrawsTheChoice) {
    SettingsHandler* settings = OpenSettings();
    ASSERT_NE(settings, nullptr);
    struct Case {
        int from, step, to;
    };
    // The levels run from 0 to 2. The first two rows step over an end, 0 - 1 giving 2 and 2 + 1
    // giving 0, and the rest are plain steps inside the range.
    const Case cases[] = {{0, -1, 2}, {2, 1, 0}, {0, 1, 1}, {1, 1, 2}, {1, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " + " + std::to_string(c.step));
        settings->qualityLevel = c.from;
        // Puts the device at 0 before each step, so a level of 1 or 2 read back afterwards can
        // only come from ChangeQualitySettings.
        Device::SetQualityLevel(0);
        settings->ChangeQualitySettings(c.step);
        EXPECT_EQ(settings->qualityLevel, c.to);
        EXPECT_EQ(PlayerPrefHandler::qualitySettings(), c.to);
        EXPECT_EQ(Device::GetQualityLevel(), c.to);
        EXPECT_EQ(TextAt("MenuCanvas/SettingPanel/QualityText"),
                  GameContent::Get().menu.qualityNames[static_cast<std::size_t>(c.to)]);
    }
    // The last row left the level at 0, so one click down wraps to 2. This also covers the
    // button's wiring, which the direct calls above bypass.
    Click("MenuCanvas/SettingPanel/QualityDown");  // from 0
    EXPECT_EQ(PlayerPrefHandler::qualitySettings(), 2);
}

// Before any choice the panel shows the level in use and stores nothing new by opening.
TEST_F(SettingsTest, APanelOpenedBeforeAnyChoiceShowsTheLevelInUse) {
    Device::SetQualityLevel(2);
    OpenSettings();
    EXPECT_EQ(TextAt("MenuCanvas/SettingPanel/QualityText"),
              GameContent::Get().menu.qualityNames[2]);
    EXPECT_EQ(Device::GetQualityLevel(), 2);
    // Asks whether a value is stored at all, because the level shown alone would not tell a stored
    // 2 from the device's own 2.
    EXPECT_FALSE(PlayerPrefHandler::hasQualitySettings()) << "the memory still decides";
}

TEST_F(SettingsTest, MovingAVolumeSliderChangesTheMixerAndStoresTheValueAtOnce) {
    OpenSettings();
    SoundsManager* sounds = SoundsManager::Instance;
    FindByPath("MenuCanvas/SettingPanel/SfxSlider")->GetComponent<Slider>()->SetValue(-40);
    EXPECT_FLOAT_EQ(PlayerPrefHandler::sfxVolume(), -40);
    // -40 is halfway between -80 and 0, so the mixer must land halfway between -80 and the group's
    // ceiling. With a ceiling of -10, for example, that is 0.5 * 70 - 80 = -45 dB. The profile
    // keeps the slider's own -40, not the scaled level.
    EXPECT_FLOAT_EQ(Level("volume_UISFX"),
                    0.5f * (sounds->ceilings.maxVolumeUiSfxAudioMixer + 80) - 80);
    // At the bottom the scaling adds nothing, so the expected level is -80 whatever the ceiling
    // is.
    FindByPath("MenuCanvas/SettingPanel/MusicSlider")->GetComponent<Slider>()->SetValue(-80);
    EXPECT_FLOAT_EQ(PlayerPrefHandler::musicVolume(), -80);
    EXPECT_FLOAT_EQ(Level("volume_MenuMusic"), -80);
}

TEST_F(SettingsTest, ThePanelShowsTheStoredChoices) {
    struct Case {
        int controls;
        bool buttons, steering, tilt;
    };
    // Each stored value from 0 to 2 lights exactly one of the three control toggles.
    const Case cases[] = {
        {0, true, false, false}, {1, false, true, false}, {2, false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controls);
        PlayerPrefHandler::controlsValue(c.controls);
        // Auto race is on only in the row for 1, so both race toggles are seen in both states.
        PlayerPrefHandler::autoRace(c.controls == 1 ? 1 : 0);
        SettingsHandler* s = OpenSettings();
        EXPECT_EQ(s->buttonToggle->isOn(), c.buttons);
        EXPECT_EQ(s->steeringToggle->isOn(), c.steering);
        EXPECT_EQ(s->gyroToggle->isOn(), c.tilt);
        EXPECT_EQ(s->autoRaceToggle->isOn(), c.controls == 1);
        EXPECT_EQ(s->manualRaceToggle->isOn(), c.controls != 1);
        // A click on one of these toggles stores a choice, so this makes sure that setting them
        // from the profile does not write another value back.
        EXPECT_EQ(PlayerPrefHandler::controlsValue(), c.controls)
            << "showing it stores nothing new";
    }
}

// The value 5 matches none of the three toggles, so all stay off and the stored number is neither
// corrected nor overwritten.
TEST_F(SettingsTest, AStoredControlTypeOutsideTheThreeLeavesTheTogglesAsBuilt) {
    PlayerPrefHandler::controlsValue(5);
    SettingsHandler* s = OpenSettings();
    EXPECT_FALSE(s->buttonToggle->isOn());
    EXPECT_FALSE(s->steeringToggle->isOn());
    EXPECT_FALSE(s->gyroToggle->isOn());
    EXPECT_EQ(PlayerPrefHandler::controlsValue(), 5);
}

TEST_F(SettingsTest, TogglesStoreTheChoiceAndClickOnlyAfterThePanelSettled) {
    SettingsHandler* s = OpenSettings();
    EXPECT_TRUE(s->delaySoundPlay) << "the panel is still setting its own toggles";
    // The clicks come before the one second wait below, so the choices must be stored without
    // waiting for the panel to settle.
    Click("MenuCanvas/SettingPanel/TiltToggle");
    EXPECT_EQ(PlayerPrefHandler::controlsValue(), 2);
    Click("MenuCanvas/SettingPanel/AutoToggle");
    EXPECT_EQ(PlayerPrefHandler::autoRace(), 1);
    Seconds(1.0);
    EXPECT_FALSE(s->delaySoundPlay);
}

// The keys panel over the settings: a press on a row waits for the next key, Escape cancels
// the wait and then closes the panel only, and the reset puts every key back.
class KeysPanelTest : public SettingsTest {
  protected:
    static constexpr const char* kPanel = "MenuCanvas/SettingPanel/KeysPanel";
    // The bindings are reached through static calls rather than an object owned by the test, so
    // they are reset on both sides of it. A key changed here then cannot carry over into another
    // test.
    void SetUp() override {
        SettingsTest::SetUp();
        KeyBindings::ResetToDefaults();
    }
    void TearDown() override {
        KeyBindings::ResetToDefaults();
        SettingsTest::TearDown();
    }
    static std::string Row(const char* id) { return std::string(kPanel) + "/Dialog/Key_" + id; }
    // Holds the key for one frame and leaves it up for another, so the press and the release are
    // each seen. Without the second frame, two taps of the same key in a row could look like one
    // long press.
    static void Tap(const char* key) {
        Input::SetKey(key, true);
        Frames(1);
        Input::SetKey(key, false);
        Frames(1);
    }
    using Keys = std::vector<std::string>;
};

TEST_F(KeysPanelTest, ARowTakesTheNextKeyAndEscapeCancelsThenCloses) {
    OpenSettings();
    Click("MenuCanvas/SettingPanel/KeysButton");
    Frames(1);
    ASSERT_TRUE(Shown(kPanel));
    EXPECT_EQ(TextAt(Row("throttle") + "/Label"), "W / UP");
    EXPECT_EQ(TextAt(Row("camera") + "/Label"), "C");

    Input::SetKey("Return", true);  // the press that opened the wait is not the new key
    Click(Row("throttle"));
    EXPECT_EQ(TextAt(Row("throttle") + "/Label"), "PRESS A KEY");
    // This frame runs with Return still down. A wait that accepted held keys would end here and
    // bind Return.
    Frames(1);
    Input::SetKey("Return", false);
    Tap("I");
    // Only the first key of the action is replaced, and Up keeps its place as the second.
    EXPECT_EQ(KeyBindings::Keys(KeyBindings::Action::Throttle), (Keys{"I", "Up"}));
    EXPECT_EQ(TextAt(Row("throttle") + "/Label"), "I / UP");

    Click(Row("brake"));
    Frames(1);
    Tap("I");  // taken from the throttle, which gets the brake's old key
    EXPECT_EQ(TextAt(Row("brake") + "/Label"), "I / DOWN / SPACE");
    EXPECT_EQ(TextAt(Row("throttle") + "/Label"), "S / UP");

    Click(Row("horn"));
    Frames(1);
    Tap("Escape");
    EXPECT_EQ(KeyBindings::Keys(KeyBindings::Action::Horn), Keys{"H"});
    EXPECT_EQ(TextAt(Row("horn") + "/Label"), "H");
    EXPECT_TRUE(Shown(kPanel)) << "Escape only ended the wait";
    // No row is waiting now, so the same key that cancelled the wait closes the panel.
    Tap("Escape");
    EXPECT_FALSE(Shown(kPanel));
    EXPECT_TRUE(Shown("MenuCanvas/SettingPanel")) << "the settings stay open";

    // The second Escape closed the panel, so it has to be opened again to reach the reset button.
    Click("MenuCanvas/SettingPanel/KeysButton");
    Frames(1);
    Click(std::string(kPanel) + "/Dialog/ResetButton");
    EXPECT_EQ(KeyBindings::Keys(KeyBindings::Action::Throttle), (Keys{"W", "Up"}));
    // The label is read with the panel still open, so the reset must refresh the rows as well as
    // the bindings.
    EXPECT_EQ(TextAt(Row("brake") + "/Label"), "S / DOWN / SPACE");
}

}  // namespace
}  // namespace velora::test
