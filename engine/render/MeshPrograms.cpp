// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/MeshPrograms.hpp"

#include <algorithm>

#include "engine/core/Debug.hpp"

namespace velora {

bool MeshPrograms::Init(std::string* error) {
    auto v = std::make_unique<Variant>();
    if (!v->program.Build(shaders::kMeshVertex, shaders::MeshFragment(0, 0, 0).c_str(), error))
        return false;
    variants_[0] = std::move(v);
    return true;
}

MeshPrograms::Variant* MeshPrograms::Get(int lights, int projectors, int fogMode) {
    lights = std::clamp(lights, 0, shaders::kMaxLocalLights);
    projectors = std::clamp(projectors, 0, shaders::kMaxProjectors);
    fogMode = std::clamp(fogMode, 0, shaders::kFogModes - 1);
    const int key =
        (fogMode * (shaders::kMaxProjectors + 1) + projectors) * (shaders::kMaxLocalLights + 1) +
        lights;
    auto& slot = variants_[key];
    if (slot || failed_[key]) return slot.get();
    auto v = std::make_unique<Variant>();
    std::string error;
    const std::string fragment = shaders::MeshFragment(lights, projectors, fogMode);
    if (!v->program.Build(shaders::kMeshVertex, fragment.c_str(), &error)) {
        failed_[key] = true;
        Debug::LogError("mesh shader with " + std::to_string(lights) + " lights and " +
                        std::to_string(projectors) + " pools: " + error);
        return nullptr;
    }
    slot = std::move(v);
    return slot.get();
}

}  // namespace velora
