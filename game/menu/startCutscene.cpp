// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/menu/startCutscene.hpp"

#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "game/menu/SoundsManager.hpp"
#include "game/profile/PlayerPrefHandler.hpp"

namespace velora {

namespace {
// Dresses the cut-scene with the chosen rider and bike and keeps its sound in step with the game's
// pause. Enabling shows the models and stops the run music, Update pauses or resumes the sound,
// and disabling hands over to either the run music or the win sound. An index outside the list, or
// an empty entry, shows nothing.
void ShowChosen(const std::vector<GameObject*>& models, int chosen) {
    const auto i = static_cast<std::size_t>(chosen);
    if (chosen >= 0 && i < models.size() && models[i]) models[i]->SetActive(true);
}
}  // namespace

void startCutscene::OnEnable() {
    const int chosen = PlayerPrefHandler::selectedVehicle();
    ShowChosen(players, chosen);
    ShowChosen(bikes, chosen);
    if (SoundsManager::Instance) SoundsManager::Instance->StopGameplayMusic();
}

// The sound pauses with the game and goes on from where it was.
void startCutscene::Update() {
    AudioSource* sound = audioSourcecutscene;
    if (!sound || !sound->gameObject()->activeInHierarchy()) return;
    // A time scale of 0 is taken as the game being paused.
    const bool running = Time::timeScale != 0;
    if (running && !sound->isPlaying()) {
        // pausedSound_ tells a sound halted here from one that is not playing for another reason:
        // the first resumes at its position, the second is started with Play.
        if (pausedSound_)
            sound->UnPause();
        else
            sound->Play();
        pausedSound_ = false;
    } else if (!running && sound->isPlaying()) {
        sound->Pause();
        pausedSound_ = true;
    }
}

void startCutscene::OnDisable() {
    // Leaving the scene mid-intro must not start the run music in the next scene.
    if (!SoundsManager::Instance || gameObject()->destroyed()) return;
    // startScene separates the two uses: true lets the run music begin, false plays the win sound
    // instead.
    if (startScene)
        SoundsManager::Instance->PlayGameplayMusic();
    else
        SoundsManager::Instance->PlayUISFXAudioClip(SoundClip::WinSound);
}

Routine startCutscene::setPosition() {
    co_await WaitForSecondsRealtime(kMoveDelay);
    // startPosition is an offset, not a target. With an offset of 5 along z, an object at 10 moves
    // to 15, and a second call would take it to 20.
    if (mainObject)
        mainObject->transform()->SetPosition(mainObject->transform()->position() + startPosition);
}

void startCutscene::Describe(Reflector& r) {
    VELORA_FIELDS(r, startPosition, mainObject, players, bikes, startScene, audioSourcecutscene);
    r.Method("setPosition", &startCutscene::setPosition);
}

}  // namespace velora
