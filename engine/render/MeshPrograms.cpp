// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/MeshPrograms.hpp"

#include <algorithm>

#include "engine/core/Debug.hpp"

namespace velora {

// Builds mesh shader variants on demand and keeps them in one flat table, indexed by light count,
// pool count and fog mode. Init fills slot 0, which has no lights, no pools and fog mode 0, and
// hands a build error back to its caller. Get clamps its arguments, then returns the stored
// variant or builds it, and a failed build is marked so that neither Get nor Untried picks it
// again. Untried only names a candidate; building it takes a call to Get.
bool MeshPrograms::Init(std::string* error) {
    auto v = std::make_unique<Variant>();
    if (!v->program.Build(shaders::MeshVertex(0, 0).c_str(), shaders::MeshFragment(0, 0, 0).c_str(),
                          error))
        return false;
    variants_[0] = std::move(v);
    return true;
}

// Lights step by 1, pools by kMaxLocalLights + 1 and fog modes by the product of both sizes, so
// each combination in range has its own slot. Callers clamp first, since a larger count would run
// into another slot.
int MeshPrograms::Index(int lights, int projectors, int fogMode) {
    return (fogMode * (shaders::kMaxProjectors + 1) + projectors) * (shaders::kMaxLocalLights + 1) +
           lights;
}

std::optional<MeshPrograms::Key> MeshPrograms::Untried(int maxLights, int maxProjectors,
                                                       std::initializer_list<int> fogModes) const {
    maxLights = std::clamp(maxLights, 0, shaders::kMaxLocalLights);
    maxProjectors = std::clamp(maxProjectors, 0, shaders::kMaxProjectors);
    for (int mode : fogModes) {
        const int fog = std::clamp(mode, 0, shaders::kFogModes - 1);
        for (int pools = 0; pools <= maxProjectors; ++pools)
            for (int lights = 0; lights <= maxLights; ++lights) {
                const int i = Index(lights, pools, fog);
                if (!variants_[i] && !failed_[i]) return Key{lights, pools, fog};
            }
    }
    return std::nullopt;
}

MeshPrograms::Variant* MeshPrograms::Get(int lights, int projectors, int fogMode) {
    lights = std::clamp(lights, 0, shaders::kMaxLocalLights);
    projectors = std::clamp(projectors, 0, shaders::kMaxProjectors);
    fogMode = std::clamp(fogMode, 0, shaders::kFogModes - 1);
    const int key = Index(lights, projectors, fogMode);
    auto& slot = variants_[key];
    // After a failed build the slot is still null, so this returns null without compiling or
    // logging again.
    if (slot || failed_[key]) return slot.get();
    auto v = std::make_unique<Variant>();
    std::string error;
    const std::string fragment = shaders::MeshFragment(lights, projectors, fogMode);
    if (!v->program.Build(shaders::MeshVertex(lights, projectors).c_str(), fragment.c_str(),
                          &error)) {
        failed_[key] = true;
        Debug::LogError("mesh shader with " + std::to_string(lights) + " lights and " +
                        std::to_string(projectors) + " pools: " + error);
        return nullptr;
    }
    slot = std::move(v);
    ++built_;
    return slot.get();
}

}  // namespace velora
