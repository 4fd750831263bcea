// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/menu/Zun_CreateAudioSource.hpp"

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Runtime.hpp"

namespace velora {

// Creates a child object with a fully configured AudioSource in one call and, if asked, schedules
// its removal. The fields are set inside a construction scope, and the timed removal is arranged
// once that scope has closed.
AudioSource* Zun_CreateAudioSource::NewAudioSource(GameObject* object, const std::string& name,
                                                   float minDistance, float maxDistance,
                                                   float volume, AudioClip* clip, bool loop,
                                                   bool playNow, bool destroyAfterFinished) {
    AudioSource* s;
    {
        ConstructionScope scope;  // configured before it wakes, so playOnAwake sees the clip
        GameObject* player = GameObject::Create(name, object);
        s = player->AddComponent<AudioSource>();
        s->clip = clip;
        s->volume = volume;
        s->loop = loop;
        s->minDistance = minDistance;
        s->maxDistance = maxDistance;
        // There is no partial blend: a positive maxDistance gives full 3D, and zero or a negative
        // one gives 2D.
        s->spatialBlend = maxDistance > 0 ? 1.0f : 0.0f;
        s->playOnAwake = playNow;
    }
    // A loop has no end and a null clip has no length, so in both cases the object stays. The
    // delay counts from this call, even if playNow is false.
    if (destroyAfterFinished && clip && !loop) Destroy(s->gameObject(), clip->length());
    return s;
}

}  // namespace velora
