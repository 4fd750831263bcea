// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The engine's frame: input -> fixed steps -> Start -> Update -> Invoke -> routines ->
// LateUpdate -> late systems (tweens) -> render -> end of frame (destruction, scene loads).

namespace velora {

// Engine layers (physics, audio, renderer) hook into the frame through systems.
class System {
  public:
    virtual ~System() = default;
    virtual void FixedStep() {}   // after every FixedUpdate pass (the physics step)
    virtual void LateFrame() {}   // after LateUpdate (volume tweens)
    virtual void Render() {}      // before the end of the frame
    virtual void EndOfFrame() {}  // after destruction and scene activation
    virtual void OnReset() {}     // the world was cleared (tests, restarts)
};

class Runtime {
  public:
    // Advances the world by one frame of `realDelta` seconds of real time.
    static void Frame(double realDelta);
    // Destroys every object and scene and resets both clocks (tests, a new session).
    static void Reset();

    static void AddSystem(System* system);
    static void RemoveSystem(System* system);

    // Objects created inside a construction scope get Awake/OnEnable together at its end,
    // after the builder has wired their fields (scene builds, prefab recipes).
    static void BeginConstruction();
    static void EndConstruction();
    static bool constructing();
};

struct ConstructionScope {
    ConstructionScope() { Runtime::BeginConstruction(); }
    ~ConstructionScope() { Runtime::EndConstruction(); }
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;
};

}  // namespace velora
