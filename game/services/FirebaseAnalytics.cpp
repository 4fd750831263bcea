// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/services/FirebaseAnalytics.hpp"

#include "engine/core/Debug.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/services/AnalyticsSdk.hpp"
#include "engine/services/Services.hpp"

namespace velora {

namespace {
// Brings up the analytics SDK and passes events and user properties to it. Start runs a coroutine
// that waits, then asks the SDK to check its dependencies; the callback switches collection on and
// sets isReady, the flag that sending depends on. Events wait in a coroutine on the instance,
// while user properties go out at once. The SDK is looked up anew for each use, and the call is
// skipped when there is no Services object.
AnalyticsSdk* Sdk() {
    Services* services = Services::Instance();
    return services ? &services->analytics() : nullptr;
}

void DependenciesChecked(DependencyStatus status) {
    if (status != DependencyStatus::Available) {
        Debug::LogError(
            Format::String("Could not resolve all Firebase dependencies: {0}", {NameOf(status)}));
        // Returning here leaves isReady unset, so events go on being dropped.
        return;
    }
    if (AnalyticsSdk* sdk = Sdk()) sdk->SetAnalyticsCollectionEnabled(true);
    FirebaseAnalytics::isReady = true;  // after collection is on, so no send finds it off
}
}  // namespace

void FirebaseAnalytics::Awake() {
    if (!instance) instance = this;
    DontDestroyOnLoad(gameObject());
}

void FirebaseAnalytics::Start() {
    StartCoroutine(StartUp());
}

void FirebaseAnalytics::OnDestroy() {
    // A later copy being destroyed must not clear the state that the first one still uses.
    if (instance != this) return;
    // Only a world reset ends the instance; the next one starts as a new process would.
    instance = nullptr;
    isReady = false;
}

Routine FirebaseAnalytics::StartUp() {
    co_await WaitForSecondsRealtime(0.6f);
    if (AnalyticsSdk* sdk = Sdk()) sdk->CheckAndFixDependenciesAsync(DependenciesChecked);
}

void FirebaseAnalytics::Event(const std::string& name, const std::string& parameterName,
                              const std::string& parameterValue) {
    if (instance)
        instance->StartCoroutine(instance->EventDelay(name, parameterName, parameterValue));
}

// The strings are taken by value because the coroutine outlives the call to Event, whose
// references may be gone after the wait.
Routine FirebaseAnalytics::EventDelay(std::string name, std::string parameterName,
                                      std::string parameterValue) {
    co_await wait;
    // Tested after the wait, so an event requested shortly before the SDK became ready still goes
    // out.
    if (!isReady) co_return;  // not queued for later
    if (AnalyticsSdk* sdk = Sdk()) sdk->LogEvent(name, parameterName, parameterValue);
}

void FirebaseAnalytics::SetUserProperty(const std::string& name, const std::string& property) {
    if (!isReady) return;
    if (AnalyticsSdk* sdk = Sdk()) sdk->SetUserProperty(name, property);
}

void FirebaseAnalytics::Describe(Reflector& r) {
    r.Computed("instance", [] { return instance; });
    VELORA_FIELDS(r, isReady);
    r.Computed("wait", [] { return wait.waitTime; });
    r.Method("Event", [](std::string name, std::string parameterName, std::string value) {
        Event(name, parameterName, value);
    });
    r.Method("EventDelay", &FirebaseAnalytics::EventDelay);
    r.Method("SetUserProperty",
             [](std::string name, std::string property) { SetUserProperty(name, property); });
}

}  // namespace velora
