// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/profile/LifeHandler.hpp"

#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/ui/Text.hpp"
#include "game/profile/PlayerPrefHandler.hpp"

namespace velora {

// Keeps the life count of a ride together with what follows from it: the number on screen, the
// mass of the traffic and the visibility of the life pickup. A short wait after Start fills the
// stock for the current mode, and gains and losses then change the count before passing it on to
// the traffic and the text. The pickup is handed in from outside and is shown at once or by a
// delayed call, depending on that count. The hooks into the run are optional and tested before
// each call.
void LifeHandler::Awake() {
    instance = this;
}

void LifeHandler::OnDestroy() {
    // Another handler may have taken the slot in its own Awake; its pointer must survive this
    // one's end.
    if (instance == this) instance = nullptr;
}

void LifeHandler::Start() {
    StartCoroutine(RideStart());
}

Routine LifeHandler::RideStart() {
    // Whatever is done to lifeChances during this wait is overwritten by the refill below.
    co_await WaitForSecondsRealtime(0.1f);
    MaxLifes =
        PlayerPrefHandler::mode == PlayerPrefHandler::Mode::Level ? LevelMaxLifes : EndlessMaxLifes;
    lifeChances = MaxLifes;
    UpdateDisplayValues();
}

void LifeHandler::IncreaseLife() {
    // At the full stock nothing happens at all: no sound, no effect, no change of mass.
    if (lifeChances >= MaxLifes) return;
    ++lifeChances;
    if (playLifepickup) playLifepickup();
    ChangeTrafficCarsMass();
    UpdateDisplayValues();
    if (playHealthUp) playHealthUp();
}

void LifeHandler::LifeDecrease() {
    --lifeChances;
    // Comes after the decrement, so the step from 1 to 0 is already judged as having no lives
    // left.
    ChangeTrafficCarsMass();
    UpdateDisplayValues();
}

void LifeHandler::SetTrafficMass() {
    if (changeTrafficMass) changeTrafficMass(kTrafficMass);
}

// Both branches set the same mass; only the moment differs. With a life left or the booster on it
// is applied at once, otherwise after a delay of 2. An unset boosterEnabled counts as no booster.
void LifeHandler::ChangeTrafficCarsMass() {
    const bool booster = boosterEnabled && boosterEnabled();
    if (lifeChances > 0 || booster)
        SetTrafficMass();
    else
        Invoke("SetTrafficMass", 2, [this] { SetTrafficMass(); });
}

void LifeHandler::UpdateDisplayValues() {
    if (displayLifeText) displayLifeText->text = std::to_string(lifeChances);
}

void LifeHandler::ResetLivesToZero() {
    lifeChances = 0;
    canLifeSpawn = false;
    UpdateDisplayValues();
}

void LifeHandler::UpdateLifePickupReference(GameObject* pickup) {
    lifePickup = pickup;
    if (!canLifeSpawn || lifeChances < MaxLifes) {
        EnablePickup(true);
    } else {
        EnablePickup(false);
        EnableAfterTimeDelay();
    }
}

void LifeHandler::EnablePickup(bool status) {
    if (!lifePickup) return;
    lifePickup->SetActive(status);
    if (lifePickupPooling) lifePickupPooling->SetEnabled(status);
}

void LifeHandler::EnableAfterTimeDelay() {
    Invoke("EnableAfterTime", static_cast<float>(Random::Range(90, 120)),
           [this] { EnableAfterTime(); });
}

// Acts on whichever pickup is referenced when the delay ends, and does not look at the life count
// again.
void LifeHandler::EnableAfterTime() {
    EnablePickup(true);
}

void LifeHandler::Describe(Reflector& r) {
    VELORA_FIELDS(r, instance, LevelMaxLifes, EndlessMaxLifes, MaxLifes, lifeChances,
                  displayLifeText, lifePickup, canLifeSpawn, lifePickupPooling);
    r.Method("IncreaseLife", &LifeHandler::IncreaseLife);
    r.Method("LifeDecrease", &LifeHandler::LifeDecrease);
    r.Method("ChangeTrafficCarsMass", &LifeHandler::ChangeTrafficCarsMass);
    r.Method("UpdateDisplayValues", &LifeHandler::UpdateDisplayValues);
    r.Method("ResetLivesToZero", &LifeHandler::ResetLivesToZero);
    r.Method("UpdateLifePickupReference", &LifeHandler::UpdateLifePickupReference);
    r.Method("EnablePickup", &LifeHandler::EnablePickup);
    r.Method("EnableAfterTimeDelay", &LifeHandler::EnableAfterTimeDelay);
    r.Method("EnableAfterTime", &LifeHandler::EnableAfterTime);
}

}  // namespace velora
