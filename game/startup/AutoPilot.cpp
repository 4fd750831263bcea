#include "game/startup/AutoPilot.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/ui/EventSystem.hpp"

namespace velora {

void AutoPilot::Awake() {
    Instance = this;
    DontDestroyOnLoad(gameObject());
}

void AutoPilot::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

bool AutoPilot::Press(const char* path) {
    GameObject* o = FindByPath(path);
    return o && o->activeInHierarchy() && EventSystem::Click(o, nullptr);
}

void AutoPilot::Update() {
    if (!consentAnswered && Press("ConsentCanvas/Dialog/YesButton")) consentAnswered = true;
}

void AutoPilot::Describe(Reflector& r) { r.Field("consentAnswered", consentAnswered); }

}  // namespace velora
