// SPDX-License-Identifier: GPL-3.0-or-later
// The count-up of a money label: from 0 to the number it showed, 1000 a second of real time,
// with its counting sound, ending exactly on the number.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Text.hpp"
#include "game/missions/Zun_CountAnimation.hpp"

namespace velora::test {
namespace {

constexpr double kFrame = 1.0 / 60;

class ResultsCountTest : public ::testing::Test {
  protected:
    void SetUp() override { Runtime::Reset(); }
    void TearDown() override {
        Runtime::Reset();
        Time::timeScale = 1;
    }
    static void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += kFrame) Runtime::Frame(kFrame);
    }
    // A label showing `shown` with a count-up and its looping sound.
    static Zun_CountAnimation* Counted(const std::string& shown, GameObject* parent = nullptr) {
        GameObject* o = GameObject::Create("Money", parent);
        o->AddComponent<Text>()->text = shown;
        auto* count = o->AddComponent<Zun_CountAnimation>();
        count->countingSound = GameObject::Create("CountSound", o)->AddComponent<AudioSource>();
        count->countingSound->clip =
            AudioClip::Create("tick", std::vector<std::int16_t>(441, 100), 1, 44100);
        count->countingSound->loop = true;
        return count;
    }
};

TEST_F(ResultsCountTest, ALabelCountsUpFromZeroInRealTimeAndEndsOnItsNumber) {
    Zun_CountAnimation* count = Counted("250");
    Run(kFrame);
    Time::timeScale = 0;  // the results count while the game clock stands
    count->GetNumber();
    const Text* label = count->GetComponent<Text>();
    EXPECT_EQ(label->text, "0");
    EXPECT_TRUE(count->countingSound->isPlaying());
    Run(0.1);
    EXPECT_EQ(label->text, "100");
    EXPECT_FALSE(count->finished);
    Run(0.2);
    EXPECT_EQ(label->text, "250");
    EXPECT_TRUE(count->finished);
    EXPECT_FALSE(count->enabled()) << "one count, then off";
    EXPECT_FALSE(count->countingSound->isPlaying());
}

TEST_F(ResultsCountTest, ALabelWithNothingToCountFinishesAtOnceAndMarksTheCountAroundIt) {
    Zun_CountAnimation* around = Counted("900");
    Zun_CountAnimation* inner = Counted("no coins", around->gameObject());
    Run(kFrame);
    inner->GetNumber();
    Run(kFrame);
    EXPECT_EQ(inner->GetComponent<Text>()->text, "0");
    EXPECT_TRUE(inner->finished);
    EXPECT_TRUE(around->finished) << "the enclosing count learns it is done";
    EXPECT_EQ(around->GetComponent<Text>()->text, "900") << "but was never started";
}

}  // namespace
}  // namespace velora::test
