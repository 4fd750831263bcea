/*
 * Looks up a transition name in a fixed table and calls the matching sound manager method once, as
 * the component starts. The table pairs names with member function pointers, so a transition can
 * be chosen by text but only from the rows listed here. With no sound manager alive nothing
 * happens, and an unknown name only logs a warning.
 */
#include "game/menu/SceneMusic.hpp"

#include <string_view>

#include "engine/core/Debug.hpp"
#include "engine/core/Reflect.hpp"
#include "game/menu/SoundsManager.hpp"

namespace velora {

namespace {
struct Transition {
    std::string_view name;
    // A pointer to member, since the manager it is called on is known only at run time.
    void (SoundsManager::*play)();
};

constexpr Transition kTransitions[] = {
    {"PlayMainMenuMusic", &SoundsManager::PlayMainMenuMusic},
    {"StopMainMenuMusic", &SoundsManager::StopMainMenuMusic},
    {"PlayManuMusicFromGameplay", &SoundsManager::PlayManuMusicFromGameplay},
    {"PlayManuMusicFromVehicleSelection", &SoundsManager::PlayManuMusicFromVehicleSelection},
    {"PlayVehicleSelectionMusic", &SoundsManager::PlayVehicleSelectionMusic},
    {"StopVehicleSelectionMusic", &SoundsManager::StopVehicleSelectionMusic},
    {"PlayVehicleSelectionMusicFromMenu", &SoundsManager::PlayVehicleSelectionMusicFromMenu},
    {"PlayVehicleSelectionMusicFromGameplay",
     &SoundsManager::PlayVehicleSelectionMusicFromGameplay},
    {"DecreaseVehicleSelectionSound", &SoundsManager::DecreaseVehicleSelectionSound},
    {"PlayGameplayMusic", &SoundsManager::PlayGameplayMusic},
    {"StopGameplayMusic", &SoundsManager::StopGameplayMusic},
    {"PlayGameplayMusicFromVehicleSelection",
     &SoundsManager::PlayGameplayMusicFromVehicleSelection},
    {"PlayGameplayMusicFromMenu", &SoundsManager::PlayGameplayMusicFromMenu},
};
}  // namespace

void SceneMusic::Start() {
    if (!SoundsManager::Instance) return;
    for (const Transition& t : kTransitions) {
        // The comparison is exact and case-sensitive, so the stored text has to match the table's
        // spelling, "Manu" included.
        if (t.name != transition) continue;
        (SoundsManager::Instance->*t.play)();
        return;
    }
    Debug::LogWarning("SceneMusic: no music transition named \"" + transition + "\"");
}

void SceneMusic::Describe(Reflector& r) {
    r.Field("transition", transition);
}

}  // namespace velora
