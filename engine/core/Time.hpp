// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two clocks. Game time advances by the real delta x timeScale; real time always runs.

namespace velora {

class Time {
  public:
    static inline double time = 0;                  // game time, seconds
    static inline double unscaledTime = 0;          // real time since start (capped frames)
    static inline double realtimeSinceStartup = 0;  // real time since start
    static inline float deltaTime = 0;              // scaled delta (fixed step inside FixedUpdate)
    static inline float unscaledDeltaTime = 0;
    static inline float timeScale = 1;
    static inline float fixedDeltaTime = 0.02f;
    static inline double fixedTime = 0;
    static inline long frameCount = 0;
    static inline float maximumDeltaTime = 1.0f / 3.0f;
    static inline bool inFixedTimeStep = false;

    static void Reset();
};

}  // namespace velora
