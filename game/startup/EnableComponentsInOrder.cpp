// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/startup/EnableComponentsInOrder.hpp"

#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"

namespace velora {

// Two timed helpers: one switches on a list of objects in turn and then destroys its own object,
// the other hides its object some time after it is enabled. The reveal builds its wait from
// delayValue at Start, so later changes to that value have no effect on it.
void EnableComponentsInOrder::Start() {
    delay = WaitForSecondsRealtime(delayValue);
    StartCoroutine(Reveal());
}

Routine EnableComponentsInOrder::Reveal() {
    co_await delay;
    for (GameObject* o : componentsToEnableWithDelay) {
        if (o) o->SetActive(true);
        // An empty slot still takes its turn. Three entries at 0.02 s make five waits, 0.1 s in
        // all, before the destruction is requested.
        co_await delay;
    }
    co_await delay;
    Destroy(gameObject(), 0.2f);
}

void EnableComponentsInOrder::Describe(Reflector& r) {
    VELORA_FIELDS(r, componentsToEnableWithDelay, delayValue);
}

void autoClose::OnEnable() {
    // A close still pending from an earlier showing would cut this one short.
    CancelInvoke("CloseObject");
    Invoke("CloseObject", time, [this] { CloseObject(); });
}

void autoClose::CloseObject() {
    gameObject()->SetActive(false);
}

void autoClose::Describe(Reflector& r) {
    VELORA_FIELDS(r, time);
    r.Method("CloseObject", &autoClose::CloseObject);
}

}  // namespace velora
