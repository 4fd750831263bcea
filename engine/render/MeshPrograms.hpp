// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lit-mesh program in one variant per number of local lights, of projector pools and fog
// mode, each built when first asked for. A software renderer runs the whole shader for every
// pixel, so a draw given only the lights that reach it costs only those.
#include <array>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/GlProgram.hpp"
#include "engine/render/Shaders.hpp"

namespace velora {

class MeshPrograms {
  public:
    struct Variant {
        GlProgram program;
        long pass = -1;  // the camera pass whose shared uniforms it holds
    };

    // Builds the plainest variant, so a driver that cannot compile the shader fails at start.
    bool Init(std::string* error);
    // Null (with one logged error) when the variant does not build.
    Variant* Get(int lights, int projectors, int fogMode);

    int built() const { return built_; }  // variants built so far

    struct Key {
        int lights, projectors, fogMode;
    };
    // A variant of at most these many lights and pools and one of these fog modes not tried
    // yet: the first fog mode's first, the fewest pools first.
    std::optional<Key> Untried(int maxLights, int maxProjectors,
                               std::initializer_list<int> fogModes) const;

  private:
    static int Index(int lights, int projectors, int fogMode);
    static constexpr int kCount =
        (shaders::kMaxLocalLights + 1) * (shaders::kMaxProjectors + 1) * shaders::kFogModes;
    std::array<std::unique_ptr<Variant>, kCount> variants_;
    std::array<bool, kCount> failed_{};
    int built_ = 0;
};

}  // namespace velora
