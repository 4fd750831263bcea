// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

namespace velora {

class AudioClip;
class AudioSource;
class GameObject;

// Makes configured sound players for the ride.
class Zun_CreateAudioSource {
  public:
    // A child of `object` named `name` with a player of `clip`: 3D between minDistance and
    // maxDistance, 2D when maxDistance is 0. A player made with destroyAfterFinished goes
    // away with its object once a non-looping clip has played through.
    static AudioSource* NewAudioSource(GameObject* object, const std::string& name,
                                       float minDistance, float maxDistance, float volume,
                                       AudioClip* clip, bool loop, bool playNow,
                                       bool destroyAfterFinished);
};

}  // namespace velora
