// SPDX-License-Identifier: GPL-3.0-or-later
// The outcome of a seeded endless ride with the built-in rider, pinned: after a fixed number of
// frames the state of the bike and of every traffic car is hashed and compared with a stored
// value, so any change to what a ride comes to (physics, rider, traffic, scoring, the use of
// the seed) is seen at once. Offline and headless, with the null audio backend.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/device/Device.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "game/bike/Zun_PlayerHandler.hpp"
#include "game/menu/SoundsManagerBuilder.hpp"
#include "game/missions/MissionManager.hpp"
#include "game/profile/LifeHandler.hpp"
#include "game/run/Zun_GamePlayHandler.hpp"
#include "game/startup/AutoPilot.hpp"
#include "game/traffic/Zun_TrafficCar.hpp"
#include "game/traffic/Zun_TrafficPooling.hpp"
#include "tests/game/GameplaySceneFixture.hpp"

namespace velora::test {
namespace {

constexpr std::uint64_t kSeed = 1;
// A minute of game time from the start signal; the traffic is out at 9 s.
constexpr int kRideFrames = 3600;

// The ride's outcome under kSeed and kRideFrames. To re-pin after a change that is meant to
// change how a ride goes, run this test, check the printed state is sound, and copy the hash
// it prints here (say so in the commit message).
constexpr std::uint64_t kPinnedHash = 0xc0070cf627a92386;

// FNV-1a over the bit patterns, in the order given. Exact bits, not values rounded to a grid:
// the ride is chaotic, so a difference of one bit grows past any grid within seconds, and a
// grid would only add flips at its cell borders. One pin serves every build type: the
// RelWithDebInfo, Debug and sanitizer builds come to the same bits (SSE arithmetic, no fused
// multiply-add on the baseline target).
class StateHash {
  public:
    void Add(float f) {
        f += 0.0f;  // -0 and +0 are the same state
        std::uint32_t bits = 0;
        std::memcpy(&bits, &f, sizeof bits);
        AddBytes(bits, sizeof bits);
    }
    void Add(std::uint32_t n) { AddBytes(n, sizeof n); }
    void Add(const Vector3& v) {
        for (int i = 0; i < 3; ++i) Add(v[i]);
    }
    void Add(const Quaternion& q) {
        for (float f : {q.x, q.y, q.z, q.w}) Add(f);
    }
    std::uint64_t value() const { return hash_; }

  private:
    void AddBytes(std::uint32_t bits, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            hash_ ^= (bits >> (8 * i)) & 0xffu;
            hash_ *= 0x100000001b3ull;
        }
    }
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

std::string Hex(std::uint64_t n) {
    std::ostringstream out;
    out << "0x" << std::hex << n;
    return out.str();
}

std::ostream& operator<<(std::ostream& out, const Vector3& v) {
    return out << '(' << v.x << ", " << v.y << ", " << v.z << ')';
}

class RideDeterminismTest : public GameplaySceneFixture {
  protected:
    void SetUp() override {
        GameplaySceneFixture::SetUp();
        SilentAudio();
        Device::OverrideOnline(false);
    }
    void TearDown() override {
        GameplaySceneFixture::TearDown();
        Device::OverrideOnline(std::nullopt);
    }

    // An endless ride from the menu's long-lived sound manager and the built-in rider, with
    // lives without end so the ride lasts, run `frames` frames past the start signal.
    static void Ride(int frames = kRideFrames) {
        Random::InitState(kSeed);
        {
            ConstructionScope scope;
            Instantiate(SoundsManagerPrefab());
            GameObject::Create("AutoPilot")->AddComponent<AutoPilot>()->endless = true;
        }
        PlayerPrefHandler::mode = PlayerPrefHandler::Mode::Endless;
        SceneManager::LoadScene(kRideScene);
        Seconds(1);
        ASSERT_NE(LifeHandler::instance, nullptr);
        LifeHandler::instance->MaxLifes = LifeHandler::instance->lifeChances = 1 << 30;
        for (int i = 0; i < 600 && !Started(); ++i) Frames(1);
        ASSERT_TRUE(Started()) << "the ride never gave the start signal";
        Frames(frames);
    }
    static bool Started() {
        const Zun_GamePlayHandler* run = Zun_GamePlayHandler::Instance();
        return run && run->gameStarted;
    }
    static const Zun_PlayerHandler& Bike() { return *MissionManager::instance->zun_PlayerHandler; }
    static const std::vector<Handle<Zun_TrafficCar>>& Cars() {
        return Zun_TrafficPooling::Instance()->_trafficCars;
    }

    // The bike, then every car of the pool in the pool's order.
    static std::uint64_t Hash() {
        StateHash h;
        const Zun_PlayerHandler& bike = Bike();
        h.Add(bike.rigid->position());
        h.Add(bike.rigid->rotation());
        h.Add(bike.rigid->velocity());
        h.Add(bike.score);
        h.Add(bike.distance);
        for (const Zun_TrafficCar* car : Cars()) {
            h.Add(car->transform()->position());
            h.Add(car->transform()->rotation());
            h.Add(std::uint32_t{car->gameObject()->activeSelf()});
        }
        return h.value();
    }
    static void ExpectPinnedOutcome() {
        const std::uint64_t hash = Hash();
        EXPECT_EQ(hash, kPinnedHash)
            << "The seeded endless ride came to a different outcome: " << Describe() << ".\n"
            << "Something changed how a ride goes (physics, the built-in rider, traffic, scoring, "
               "or the order randomness is drawn in). If that is intended, re-pin it: set "
               "kPinnedHash in "
            << __FILE__ << " to " << Hex(hash) << " and say so in the commit.";
    }
    // What a reader needs to judge a changed outcome.
    static std::string Describe() {
        const Zun_PlayerHandler& bike = Bike();
        std::ostringstream out;
        out << "bike at " << bike.rigid->position() << " moving " << bike.rigid->velocity()
            << ", score " << bike.score << ", " << bike.distance << " km, " << bike.nearMisses
            << " near misses";
        int active = 0;
        for (const Zun_TrafficCar* car : Cars()) active += car->gameObject()->activeSelf();
        out << "; " << active << " of " << Cars().size() << " cars active";
        return out.str();
    }
};

TEST_F(RideDeterminismTest, ASeededRideComesToThePinnedOutcome) {
    ASSERT_NO_FATAL_FAILURE(Ride());
    ExpectPinnedOutcome();
}

// A ride must not inherit anything from an earlier one in the same process: state left in
// statics would make the outcome depend on which tests ran before. The earlier ride is short,
// long enough for the traffic to be out.
TEST_F(RideDeterminismTest, AnEarlierRideInTheProcessLeavesTheOutcomeAlone) {
    ASSERT_NO_FATAL_FAILURE(Ride(900));
    TearDown();
    SetUp();
    ASSERT_NO_FATAL_FAILURE(Ride());
    ExpectPinnedOutcome();
}

}  // namespace
}  // namespace velora::test
