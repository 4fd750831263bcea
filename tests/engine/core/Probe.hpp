// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A component that writes each callback it receives as "<label>.<Callback>" into a trace,
// so a test can compare the exact order against what the engine promises.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.hpp"

namespace velora::test {

using Trace = std::vector<std::string>;

class Probe : public Component {
    VELORA_COMPONENT(Probe)
  public:
    Probe(Trace* trace, std::string label) : trace_(trace), label_(std::move(label)) {}

    // Optional behaviour; set inside a ConstructionScope when Awake must see it.
    std::function<void()> onAwake;
    std::function<void()> onUpdate;
    std::function<void()> onLateUpdate;

    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update", onUpdate); }
    void LateUpdate() override { Note("LateUpdate", onLateUpdate); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

  private:
    void Note(const char* callback, const std::function<void()>& then = {}) {
        trace_->push_back(label_ + "." + callback);
        if (then) then();
    }

    Trace* trace_;
    std::string label_;
};

}  // namespace velora::test
