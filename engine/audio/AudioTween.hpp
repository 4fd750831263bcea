// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Volume fades: a linear move of a source's volume to a target over a time. One fade per
// source; a new request replaces the running one, so the last request wins. Fades advance
// once per frame after LateUpdate, on real time like the sound itself, so a paused game
// does not freeze a fade half way.
namespace velora {

class AudioSource;

class AudioTween {
  public:
    // A duration of 0 or less sets the volume at once.
    static void Fade(AudioSource* source, float target, float duration);
    static void Cancel(const AudioSource* source);
    static bool IsFading(const AudioSource* source);

    // Moves every fade on by `seconds`; called by the audio system each frame.
    static void Advance(float seconds);
    static void Clear();
};

}  // namespace velora
