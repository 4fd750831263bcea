// SPDX-License-Identifier: GPL-3.0-or-later
// What a headless player would hear, through the recorded audio events.
#include "tests/acceptance/AcceptanceTest.hpp"

namespace velora::acceptance {
namespace {

using SoundTest = AcceptanceTest;

TEST_F(SoundTest, MenuMusicFadesInWhenTheMenuStarts) {
    auto game = Launch();
    ConsentGivenBefore(*game);
    ASSERT_GT(AdvanceToScene(*game, 2, 10), 0);
    const int since = Ok(*game, {{"cmd", "events"}, {"kind", "audio"}})["next"];
    Advance(*game, 0.2);  // the main menu hands the music over 0.1 s into its start

    const json events =
        Ok(*game, {{"cmd", "events"}, {"kind", "audio"}, {"since", since}})["events"];
    const json* fade = nullptr;
    for (const json& e : events)
        if (e["action"] == "fade" &&
            e["source"].get<std::string>().find("MenuMusic") != std::string::npos)
            fade = &e;
    ASSERT_NE(fade, nullptr) << events.dump();
    EXPECT_GT((*fade)["volume"].get<double>(), 0);
    EXPECT_GT((*fade)["duration"].get<double>(), 0);

    // The fade rises over its time on the real clock: louder later, never above its target.
    const double target = (*fade)["volume"];
    const double duration = (*fade)["duration"];
    const auto menuVolume = [&] {
        return Ok(*game, {{"cmd", "inspect"},
                          {"path", "SoundsManager/MenuMusic"},
                          {"component", "AudioSource"}})["fields"]["volume"]
            .get<double>();
    };
    const double early = menuVolume();
    Advance(*game, duration / 2);
    const double middle = menuVolume();
    Advance(*game, duration);
    EXPECT_LT(early, middle);
    EXPECT_NEAR(menuVolume(), target, 1e-4);
    Ok(*game, {{"cmd", "quit"}});
    EXPECT_EQ(game->Wait(), 0);
}

}  // namespace
}  // namespace velora::acceptance
