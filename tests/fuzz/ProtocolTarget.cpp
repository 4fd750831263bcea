// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/fuzz/ProtocolTarget.hpp"

#include "engine/app/Application.hpp"
#include "engine/app/Host.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/automation/AutomationServer.hpp"
#include "engine/content/AssetReader.hpp"
#include "engine/core/Debug.hpp"
#include "engine/core/Json.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/device/Device.hpp"
#include "engine/services/Services.hpp"
#include "engine/services/SimulatedAdNetwork.hpp"
#include "engine/vehicle/VehicleInput.hpp"
#include "game/content/GameContent.hpp"
#include "game/scenes/Scenes.hpp"

namespace velora::fuzz {

namespace {
// A line may ask for an hour of play, which is allowed but would stall the fuzzing for
// minutes; the bound itself is tested elsewhere.
bool TooLong(const std::string& line) {
    // A line that does not parse counts as short, so malformed input still reaches the server.
    try {
        const Value v = Json::Parse(line);
        const Value* frames = v.find("frames");
        const Value* seconds = v.find("seconds");
        // Seconds count only when there is no frames key, and a value that yields no number counts
        // as 0. So 120 frames pass, 121 do not, and 5 frames with 99 seconds pass.
        return (frames && frames->numberAs<int>().value_or(0) > 120) ||
               (!frames && seconds && seconds->numberAs<float>().value_or(0) > 2);
    } catch (const JsonError&) {
        return false;
    }
}
}  // namespace

// Members are built in this order and destroyed in reverse, so the host exists before the
// application that takes it and outlives it.
struct ProtocolTarget::World {
    World() : services(AdsSettings::Load(), ServicesSettings::Load(), {}), app(host) {}
    HeadlessHost host;
    Services services;
    Application app;
};

// The asset root is set before the content is loaded, and the scenes are registered before scene 0
// is requested. The fixed random state and the forced offline device give each target the same
// start.
ProtocolTarget::ProtocolTarget(const std::filesystem::path& assets) {
    Debug::SetQuiet(true);
    Assets::SetRoot(assets);
    GameContent::Load();
    Runtime::Reset();
    Random::InitState(1);
    Device::OverrideOnline(false);
    AudioSystem::Start(false);
    world_ = std::make_unique<World>();
    RegisterScenes({});
    SceneManager::LoadScene(0);
    world_->app.Step();
}

// The world goes first, while the runtime and audio are still up; left to the member's own
// destructor, it would go after both.
ProtocolTarget::~ProtocolTarget() {
    world_.reset();
    Runtime::Reset();
    AudioSystem::Shutdown();
}

void ProtocolTarget::Run(const std::string& line) {
    if (TooLong(line)) return;
    AutomationServer server(world_->app);  // a fresh one, so a fuzzed quit ends nothing
    // The server is new for each line, so its commands are registered again before the line is
    // handled. The world is kept, so what one line changes is there for the next.
    server.Register(world_->services.adNetwork().AdsCommand());
    server.Register(VehicleInput::InputCommand());
    server.HandleLine(line);
}

}  // namespace velora::fuzz
