// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What renders the voices. The engine keeps the play state (what plays, where, how loud);
// a backend only turns each frame's list of voices into sound, so the null backend and
// OpenAL see exactly the same facts.
#include <cstddef>
#include <vector>

#include "engine/core/Math.hpp"

namespace velora {

class AudioClip;

// One voice as it should sound this frame.
struct VoiceFrame {
    int id = 0;  // stable for the life of the voice
    const AudioClip* clip = nullptr;
    float gain = 1;  // mixer, listener and source volume, mute applied
    float pitch = 1;
    bool loop = false;
    bool held = false;  // paused by its source or by the listener
    double time = 0;    // play position in seconds
    bool seek = false;  // the position jumped since the last frame
    // Listener space (+x right, +y up, +z ahead), already pulled toward the listener by
    // (1 - spatialBlend), so a 2D voice sits at the origin.
    Vector3 position{0, 0, 0};
    float minDistance = 1;
    float maxDistance = 500;
};

// Voices the engine keeps room for from the start, well above the twenty-odd of the busiest ride,
// so a new high of voices in a ride does not allocate.
inline constexpr std::size_t kVoiceRoom = 64;

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // Every live voice, once per frame. A voice missing from the list has ended.
    virtual void Render(const std::vector<VoiceFrame>& voices) = 0;
};

}  // namespace velora
