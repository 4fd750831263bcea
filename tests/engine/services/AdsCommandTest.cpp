// SPDX-License-Identifier: GPL-3.0-or-later
#include <memory>

#include "ServicesFixture.hpp"
#include "engine/services/AdMobSdk.hpp"
#include "engine/services/SimulatedAdNetwork.hpp"

namespace velora::test {
namespace {

class AdsCommandTest : public ServicesFixture {
  protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        network = std::make_unique<SimulatedAdNetwork>(AdsSettings::Defaults());
    }
    void TearDown() override {
        network.reset();
        ServicesFixture::TearDown();
    }
    Value Command(Value::Object fields, std::string& error) {
        fields.emplace_back("cmd", "ads");
        return network->HandleAdsCommand(Value(std::move(fields)), error);
    }

    std::unique_ptr<SimulatedAdNetwork> network;
};

TEST_F(AdsCommandTest, ChangesTheNamedFormatAndTheNextLoadFollowsIt) {
    std::string error;
    const Value reply = Command(
        {{"network", "admob"}, {"format", "interstitial"}, {"fill", 0}, {"latency", 2}}, error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(reply.find("behaviour")->asArray().size(), 1u);
    EXPECT_EQ(reply.find("behaviour")->asArray()[0].find("fill")->asDouble(), 0);
    EXPECT_TRUE(reply.find("showing")->isNull());
    EXPECT_EQ(network->behaviour(AdNetwork::AdMob, AdFormat::Rewarded).fill, 1)
        << "other formats unchanged";
    EXPECT_EQ(network->behaviour(AdNetwork::Vanta, AdFormat::Interstitial).fill, 1)
        << "other network unchanged";

    auto ad = network->admob().CreateInterstitialAd("unit");
    int failed = 0;
    ad->OnAdFailedToLoad.Add([&](const AdError& e) { failed += e.code == AdErrorCode::NoFill; });
    ad->LoadAd({});
    Advance(1.9);
    EXPECT_EQ(failed, 0);
    Advance(0.2);
    EXPECT_EQ(failed, 1);
}

TEST_F(AdsCommandTest, WithoutAFormatItChangesEveryFormatOfTheNetwork) {
    std::string error;
    const Value reply = Command({{"network", "vanta"}, {"show", "skip"}}, error);
    ASSERT_TRUE(error.empty()) << error;
    EXPECT_EQ(reply.find("behaviour")->asArray().size(), 2u);
    EXPECT_EQ(network->behaviour(AdNetwork::Vanta, AdFormat::Interstitial).show, ShowOutcome::Skip);
    EXPECT_EQ(network->behaviour(AdNetwork::Vanta, AdFormat::Rewarded).show, ShowOutcome::Skip);
    EXPECT_EQ(network->behaviour(AdNetwork::AdMob, AdFormat::Rewarded).show, ShowOutcome::Complete);
}

TEST_F(AdsCommandTest, AWrongFieldFailsAndChangesNothing) {
    const Value::Object bad[] = {
        {{"network", "unity"}},
        {{"network", "vanta"}, {"format", "banner"}},
        {{"format", "video"}},
        {{"fill", 1.5}},
        {{"fill", "full"}},
        {{"latency", -1}},
        {{"showSeconds", 0}},
        {{"show", "watch"}},
        {{"close", "yes"}},
        {{"fill", 0}, {"latency", 700}},  // a good field does not apply when another is bad
    };
    for (const Value::Object& fields : bad) {
        std::string error;
        Command(fields, error);
        EXPECT_FALSE(error.empty()) << "accepted field " << fields.front().first;
    }
    for (AdNetwork n : {AdNetwork::AdMob, AdNetwork::Vanta})
        for (AdFormat f : {AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded,
                           AdFormat::RewardedInterstitial, AdFormat::AppOpen}) {
            const AdBehaviour& b = network->behaviour(n, f);
            EXPECT_EQ(b.fill, 1);
            EXPECT_EQ(b.latency, 0.5f);
        }
}

TEST_F(AdsCommandTest, CloseEndsTheAdOnScreenAndTheReplyShowsIt) {
    auto ad = network->admob().CreateRewardedAd("unit");
    int rewards = 0, closed = 0;
    ad->OnUserEarnedReward.Add([&](const Reward&) { ++rewards; });
    ad->OnAdClosed.Add([&] { ++closed; });
    ad->LoadAd({});
    Advance(1);
    ad->Show();
    Frames(1);
    std::string error;
    const Value during = Command({}, error);
    ASSERT_FALSE(during.find("showing")->isNull());
    EXPECT_EQ(during.find("showing")->find("format")->asString(), "rewarded");
    const Value reply = Command({{"close", true}}, error);
    EXPECT_TRUE(reply.find("closed")->asBool());
    Frames(1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(rewards, 0);
}

}  // namespace
}  // namespace velora::test
