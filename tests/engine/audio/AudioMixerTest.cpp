// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.hpp"

namespace velora::test {
namespace {

// The first test checks the decibel conversion by itself; the others drive a mixer with two groups
// through its exposed parameter names and read the levels back from the groups. A parameter name
// is bound to one group, and a refused call must leave the bindings and levels alone.
TEST(AudioMixerTest, DecibelsMapToLinearGainWithSilenceAtMinus80) {
    struct Case {
        float dB;
        float gain;
    };
    const Case cases[] = {{-120, 0},    {-80, 0},    {-79.9f, 1.0116e-4f},
                          {-40, 0.01f}, {-20, 0.1f}, {-6.0206f, 0.5f},
                          {0, 1},       {20, 10}};
    // The plain formula gives 10^(-80/20) = 1e-4 at -80 dB, so the zero there is a cut-off. The
    // small constant leaves some tolerance where the expected gain is 0.
    for (const Case& c : cases)
        EXPECT_NEAR(AudioMixer::DecibelsToGain(c.dB), c.gain, c.gain * 1e-3f + 1e-7f) << c.dB;
}

class ExposedMixer : public ::testing::Test {
  protected:
    void SetUp() override {
        mixer.AddGroup("Music", -10);
        mixer.AddGroup("UISFX");
        ASSERT_TRUE(mixer.ExposeParameter("volume_Music", "Music"));
        ASSERT_TRUE(mixer.ExposeParameter("volume_UISFX", "UISFX"));
    }
    AudioMixer mixer{"MasterMixer"};
};

TEST_F(ExposedMixer, ParametersSetTheirGroupsLevel) {
    EXPECT_TRUE(mixer.SetFloat("volume_Music", -20));
    float dB = 0;
    ASSERT_TRUE(mixer.GetFloat("volume_Music", dB));
    EXPECT_FLOAT_EQ(dB, -20);
    EXPECT_FLOAT_EQ(mixer.FindGroup("Music")->gain(), 0.1f);
    EXPECT_FLOAT_EQ(mixer.FindGroup("UISFX")->volume(), 0);
}

TEST_F(ExposedMixer, UnknownParametersChangeNothing) {
    EXPECT_FALSE(mixer.SetFloat("volume_Kora", -80));
    EXPECT_FALSE(mixer.ExposeParameter("volume_Kora", "Kora"));
    // The name stays bound to Music, and both groups keep the levels from SetUp.
    EXPECT_FALSE(mixer.ExposeParameter("volume_Music", "UISFX"));  // taken already
    EXPECT_EQ(mixer.ToValue(),
              Value(Value::Object{{"volume_Music", -10.0f}, {"volume_UISFX", 0.0f}}));
}

TEST_F(ExposedMixer, LevelsStayBetweenSilenceAndPlus20) {
    mixer.SetFloat("volume_Music", -300);
    mixer.SetFloat("volume_UISFX", 90);
    EXPECT_FLOAT_EQ(mixer.FindGroup("Music")->volume(), AudioMixer::kSilenceDb);
    EXPECT_FLOAT_EQ(mixer.FindGroup("UISFX")->volume(), AudioMixer::kMaxDb);
}

}  // namespace
}  // namespace velora::test
